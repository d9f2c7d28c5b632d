/*
 * A single controller for the busy spinner. startIndicator and stopIndicator only emit signals,
 * and these are queued to the controller's own slots. That keeps all widget work on the
 * controller's thread, which is moved to the GUI thread if the controller is created on another
 * thread. A single-shot limit timer stops the spinner after the start's delay if no stop comes
 * first. Starts and stops do nothing until setIndicator has stored a spinner.
 */
#include "shell/QProgressIndicatorCtl.h"

#include "shell/QProgressIndicator.h"

#include <QCoreApplication>

QProgressIndicatorCtl *QProgressIndicatorCtl::instance()
{
    // Created on the first call and never deleted.
    static QProgressIndicatorCtl *single = new QProgressIndicatorCtl(); // lives until the process ends
    return single;
}

QProgressIndicatorCtl::QProgressIndicatorCtl()
{
    m_limitTimer.setSingleShot(true);
    // The spinner is a widget: whichever thread asks first, the work belongs to the GUI thread.
    if (QCoreApplication::instance() && thread() != QCoreApplication::instance()->thread()) {
        // moveToThread moves an object and its children only, and the member timer has no parent,
        // so it has to be moved by itself.
        m_limitTimer.moveToThread(QCoreApplication::instance()->thread());
        moveToThread(QCoreApplication::instance()->thread());
    }
    // The connections are queued even when the caller is on the GUI thread, so starts and stops
    // always run later, in the order they were emitted.
    connect(this, &QProgressIndicatorCtl::sigStartIndicator, this, &QProgressIndicatorCtl::slotStartIndicator,
            Qt::QueuedConnection);
    connect(this, &QProgressIndicatorCtl::sigStopIndicator, this, &QProgressIndicatorCtl::slotStopIndicator,
            Qt::QueuedConnection);
    connect(&m_limitTimer, &QTimer::timeout, this, &QProgressIndicatorCtl::loopTimeout);
}

void QProgressIndicatorCtl::setIndicator(QProgressIndicator *indicator)
{
    // This is a QPointer, so a spinner that has been destroyed reads as null and the slots then do
    // nothing.
    m_pIndicator = indicator;
    // The flag stays true even when a null spinner is passed in.
    m_indicatorSet = true;
    if (m_pIndicator)
        m_pIndicator->hide();
}

QProgressIndicator *QProgressIndicatorCtl::getIndicator() const
{
    return m_pIndicator;
}

void QProgressIndicatorCtl::startIndicator(int delayTime)
{
    emit sigStartIndicator(delayTime);
}

void QProgressIndicatorCtl::stopIndicator()
{
    emit sigStopIndicator();
}

void QProgressIndicatorCtl::slotStartIndicator(int delayTime)
{
    if (!m_indicatorSet || !m_pIndicator)
        return;
    m_pIndicator->show();
    m_pIndicator->startAnimation();
    // Each start restarts the limit at delayTime ms; with zero, the spinner stops as soon as
    // events are next processed.
    m_limitTimer.start(delayTime);
    m_running = true;
}

void QProgressIndicatorCtl::slotStopIndicator()
{
    if (!m_indicatorSet || !m_pIndicator)
        return;
    m_pIndicator->hide();
    m_pIndicator->stopAnimation();
    m_limitTimer.stop();
    m_running = false;
}

void QProgressIndicatorCtl::loopTimeout()
{
    // m_running keeps a late timeout from hiding a spinner that has already stopped.
    if (m_indicatorSet && m_running)
        slotStopIndicator();
}
