/*
 * Base drag handling for the settings sliders. A left press emits sig_IsMovingSlider(true) and
 * calls the virtual setValueFromPosition, each move repeats that call while the drag lasts, and
 * the release ends the drag, emits false and calls the virtual adjustValue. All three hooks do
 * nothing in this class, so a subclass supplies the value mapping and the snap.
 */
#include "pages/controls/MySlider.h"

#include <QDebug>
#include <QMouseEvent>

MySlider::MySlider(QWidget *parent)
    : QSlider(parent)
{
    setOrientation(Qt::Horizontal);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

int MySlider::returnValue()
{
    return 200;
}

void MySlider::setValueFromPosition(QMouseEvent *event)
{
    Q_UNUSED(event);
}

void MySlider::adjustValue()
{
}

double MySlider::positionValue(const QMouseEvent *event) const
{
    // For example, width 188, x 94 and range 100..2100 give 100 + 0.5 * 2000 = 1100. An x outside
    // the widget gives a value past either end.
    return minimum() + event->localPos().x() / width() * (maximum() - minimum());
}

void MySlider::mousePressEvent(QMouseEvent *event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    emit sig_IsMovingSlider(true);
    m_dragging = true;
    setValueFromPosition(event);
}

void MySlider::mouseMoveEvent(QMouseEvent *event)
{
    if (isEnabled() && m_dragging)
        setValueFromPosition(event);
}

void MySlider::mouseReleaseEvent(QMouseEvent *event)
{
    qDebug() << "mouseReleaseEvent" << event->button();
    // A disabled slider ignores the release, so the event goes on to its parent.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    // A release without a drag, such as one CPIForm forwards, changes nothing and reports nothing.
    if (!m_dragging)
        return;
    emit sig_IsMovingSlider(false);
    m_dragging = false;
    adjustValue();
}

// Both key handlers drop their events, so Qt's arrow and page stepping never runs.
void MySlider::keyPressEvent(QKeyEvent *event)
{
    Q_UNUSED(event);
}

void MySlider::keyReleaseEvent(QKeyEvent *event)
{
    Q_UNUSED(event);
}
