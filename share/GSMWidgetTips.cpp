/*
 * Shows one notice at a time in a box that grows open, stays for the notice's time, then folds and
 * hides. A notice that arrives while another is shown is queued under the mutex, and the oldest
 * waiting one is dropped beyond maxWaiting. When the fold ends, the next waiting notice is shown.
 * sigShowTips is connected to slotShowTips, so emitting the signal posts a notice.
 */
#include "share/GSMWidgetTips.h"

#include "ui_GSMWidgetTips.h"

#include <QApplication>
#include <QDebug>
#include <QMainWindow>

// The icons live in a static library: register them before the first use. Must stand
// outside any namespace.
static void initTipsResources()
{
    Q_INIT_RESOURCE(tips);
}

namespace {

QWidget *findMainWindow()
{
    // Returns the first QMainWindow among the top-level widgets, or null if there is none.
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops) {
        if (auto *main = qobject_cast<QMainWindow *>(w))
            return main;
    }
    return nullptr;
}

} // namespace

GSMWidgetTips::GSMWidgetTips(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::GSMWidgetTips)
    , m_centerWidget(parent)
{
    initTipsResources();
    // The types are registered by name so that they can travel as signal arguments over queued
    // connections.
    qRegisterMetaType<GSMDialogTipsType>("GSMDialogTipsType");
    qRegisterMetaType<TipsModel>("TipsModel");
    ui->setupUi(this);

    m_openAnimation = new QPropertyAnimation(ui->mMainWidget, "geometry", this);
    m_openAnimation->setDuration(m_animationTime);
    // Opening grows the box from 0 to 110 high at the top; closing keeps the width of 165 and
    // shrinks the box to 0 toward its bottom.
    m_openAnimation->setStartValue(QRect(0, 0, 165, 0));
    m_openAnimation->setEndValue(QRect(0, 0, 165, 110));
    m_closeAnimation = new QPropertyAnimation(ui->mMainWidget, "geometry", this);
    m_closeAnimation->setDuration(m_animationTime);
    m_closeAnimation->setStartValue(QRect(0, 0, 165, 110));
    m_closeAnimation->setEndValue(QRect(0, 110, 165, 0));
    connect(m_closeAnimation, &QPropertyAnimation::finished, this, &GSMWidgetTips::on_closedAnimation);
    connect(&m_timer, &QTimer::timeout, this, &GSMWidgetTips::slot_timeout);
    connect(this, &GSMWidgetTips::sigShowTips, this, &GSMWidgetTips::slotShowTips);
    // Stays hidden until the first notice.
    hide();
}

GSMWidgetTips::~GSMWidgetTips() = default;

QString GSMWidgetTips::logoStyleSheet(int type)
{
    // Types 1 and 2 pick their own icons; any other value gets the success icon.
    switch (type) {
    case 1:
        return QStringLiteral("background-color: transparent;border-image: url(:/logo_fail.png);border-radius: 2px;");
    case 2:
        return QStringLiteral("background-color: transparent;border-image: url(:/2.png);border-radius: 2px;");
    default:
        return QStringLiteral("background-color: transparent;border-image: url(:/logo_success.png);border-radius: 2px;");
    }
}

bool GSMWidgetTips::isShowingTip() const
{
    QMutexLocker lock(&m_lock);
    return m_showing;
}

QStringList GSMWidgetTips::waitingTexts() const
{
    QMutexLocker lock(&m_lock);
    QStringList texts;
    for (const TipsModel &m : m_queue)
        texts << m.msg;
    return texts;
}

QString GSMWidgetTips::currentText() const
{
    return m_msg;
}

void GSMWidgetTips::slotShowTips(QString msg, GSMDialogTipsType type, int msec)
{
    TipsModel model;
    model.msg = msg;
    model.type = type;
    model.msec = msec;
    slotShowTipsByModel(model);
}

void GSMWidgetTips::slotShowTipsByModel(TipsModel model)
{
    {
        QMutexLocker lock(&m_lock);
        // The check and the claim of m_showing happen under one lock. With maxWaiting at 2, a
        // queue of A and B that gets C becomes B and C.
        if (m_showing) {
            if (m_queue.size() >= maxWaiting)
                m_queue.removeFirst();
            m_queue.append(model);
            qDebug() << "GSMWidgetTips queued" << model.msg << m_queue.size();
            return;
        }
        m_showing = true;
        m_msg = model.msg;
        m_type = model.type;
        m_msec = model.msec;
    }
    ui->mLogo->setStyleSheet(logoStyleSheet(model.type));
    ui->mTitle->setText(model.msg);

    // Without a parent, the main window found among the top-level widgets is used for centring and
    // kept for later notices; if none exists, the box stays where it is.
    if (!m_centerWidget)
        m_centerWidget = findMainWindow();
    if (m_centerWidget)
        move(m_centerWidget->geometry().center() - rect().center());
    // Over whatever panel or dialog came up among its siblings since the last notice.
    raise();

    // A notice taken from the queue arrives after the fold has hidden the box, so it opens again;
    // the timer restarts with this notice's time.
    if (isHidden())
        showTipByAnimation();
    m_timer.start(model.msec);
}

void GSMWidgetTips::slot_timeout()
{
    m_timer.stop();
    // The end of the fold, not the timeout itself, frees the box for the next notice.
    hideTipByAnimation();
}

void GSMWidgetTips::on_closedAnimation()
{
    hide();
    TipsModel next;
    bool haveNext = false;
    {
        QMutexLocker lock(&m_lock);
        m_showing = false;
        if (!m_queue.isEmpty()) {
            next = m_queue.takeFirst();
            haveNext = true;
        }
    }
    if (haveNext)
        slotShowTipsByModel(next);
}

void GSMWidgetTips::showTipByAnimation()
{
    if (isHidden())
        show();
    m_openAnimation->start();
}

void GSMWidgetTips::hideTipByAnimation()
{
    m_closeAnimation->start();
}
