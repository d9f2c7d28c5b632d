/*
 * A spinning wheel of twelve capsules drawn around the widget's centre. A QObject timer turns the
 * angle by 30 degrees on each tick and asks for a repaint. m_timerId set to -1 marks the wheel as
 * stopped, and paintEvent checks this through isAnimated to decide whether to draw a stopped
 * wheel.
 */
#include "shell/QProgressIndicator.h"

#include <QPainter>

QProgressIndicator::QProgressIndicator(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

QSize QProgressIndicator::sizeHint() const
{
    // A default of 20 by 20; with the fixed size policy, layouts keep that size.
    return QSize(20, 20);
}

int QProgressIndicator::heightForWidth(int w) const
{
    // Keeps the widget square.
    return w;
}

void QProgressIndicator::startAnimation()
{
    // Every start puts the angle back to the top, even on a running wheel, without starting a
    // second timer.
    m_angle = 0;
    if (m_timerId == -1)
        m_timerId = startTimer(m_delay, Qt::CoarseTimer);
}

void QProgressIndicator::stopAnimation()
{
    if (m_timerId != -1)
        killTimer(m_timerId);
    m_timerId = -1;
    // The repaint makes a stopped wheel either vanish or freeze, depending on
    // m_displayedWhenStopped.
    update();
}

void QProgressIndicator::setAnimationDelay(int delay)
{
    const bool running = m_timerId != -1;
    if (running)
        killTimer(m_timerId);
    m_delay = delay;
    // A new timer is started only if the wheel was already running, so a stopped wheel stays
    // stopped with the new delay stored.
    m_timerId = running ? startTimer(m_delay, Qt::CoarseTimer) : -1;
}

void QProgressIndicator::setDisplayedWhenStopped(bool state)
{
    m_displayedWhenStopped = state;
    update();
}

void QProgressIndicator::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void QProgressIndicator::timerEvent(QTimerEvent *)
{
    // Twelve 30-degree steps make one full turn, and the angle stays between 0 and 330.
    m_angle = (m_angle + 30) % 360;
    update();
}

void QProgressIndicator::paintEvent(QPaintEvent *)
{
    if (!m_displayedWhenStopped && !isAnimated())
        return;

    // Uses the side of the largest square that fits. For 20 px: the outer radius is 9, the inner
    // is int(9.5*0.38)=3, the capsule height is 6, and the capsule width is int(6*0.35)=2 with
    // radius 1.
    const int width = qMin(this->width(), this->height());
    const int outerRadius = int((width - 1) * 0.5);
    const int innerRadius = int((width - 1) * 0.5 * 0.38);
    const int capsuleHeight = outerRadius - innerRadius;
    // Slimmer capsules on a large wheel, so it does not look heavy.
    const int capsuleWidth = width > 32 ? int(capsuleHeight * 0.23) : int(capsuleHeight * 0.35);
    const int capsuleRadius = capsuleWidth / 2;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
        QColor capsule = m_color;
        // Capsule 0 is fully opaque and capsule 11 has alpha 1/12. Each capsule trails the leader
        // by i*30 degrees, so the wheel fades behind its brightest capsule.
        capsule.setAlphaF(1.0 - i / 12.0);
        painter.setBrush(capsule);
        painter.save();
        // The translation is redone on every pass because restore undoes it.
        painter.translate(rect().center());
        painter.rotate(m_angle - i * 30.0);
        // Before rotation, the capsule stands straight above the centre and runs from the inner
        // radius out to the outer radius.
        painter.drawRoundedRect(QRectF(-capsuleWidth * 0.5, -(innerRadius + capsuleHeight), capsuleWidth,
                                       capsuleHeight),
                                capsuleRadius, capsuleRadius);
        painter.restore();
    }
}
