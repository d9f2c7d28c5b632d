/*
 * Draws a hue ring around a shade ring, with one handle on each, and converts between pointer
 * positions, angles, hues and colours. Radii, ring width and pen width are recomputed from the
 * contents rect on every resize, and handle positions follow from the stored angles. m_hue drives
 * both the hue handle and the shade ring's gradient. A left press chooses the ring under the
 * pointer and records it in m_dragMode; later moves follow that ring's angle until the left button
 * is released. Changes that alter the colour are reported through signal_colorChanged.
 */
#include "pages/lighting/ColorPicker.h"

#include <QConicalGradient>
#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double TwoPi = 2 * M_PI;

// The handles are drawn white on dark colours and black on light ones.
bool isDarkColor(const QColor &color)
{
    // The weights add up to 100, so the sum is 100 times a weighted brightness, and anything at or
    // below 128 counts as dark. Pure red gives 30 × 255 = 7650 and gets a white handle; yellow
    // gives 7650 + 15045 = 22695 and gets a black one.
    return 30 * color.red() + 59 * color.green() + 11 * color.blue() < 12801;
}

QRectF circleSquare(const QPoint &centre, double radius)
{
    // Gives the bounding square of a circle, 2r + 1 wide. For example, radius 10 about (50, 50)
    // gives (40, 40, 21, 21).
    return QRectF(centre.x() - radius, centre.y() - radius, 2 * radius + 1, 2 * radius + 1);
}

double distance(const QPointF &a, const QPointF &b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

ColorPicker::ColorPicker(QWidget *parent)
    : QWidget(parent)
{
    updateGeometryValues();
    // m_color is still invalid at this point, so setColor does not take its early return: it sets
    // m_hue, places the hue handle and emits once, before anyone can be connected.
    setColor(QColor(186, 85, 211));
}

QColor ColorPicker::color() const
{
    return m_color;
}

QSize ColorPicker::sizeHint() const
{
    return QSize(100, 100);
}

bool ColorPicker::hasHeightForWidth() const
{
    return true;
}

int ColorPicker::heightForWidth(int width) const
{
    // Keeps the widget square in layouts, which the ring geometry assumes.
    return width;
}

QColor ColorPicker::hueColor(int hue)
{
    // setHsv, unlike fromHsv, takes 360 and treats it as 0.
    QColor color;
    color.setHsv(hue, 255, 255);
    return color;
}

int ColorPicker::hueOfAngle(double angle)
{
    // Top (pi/2) gives f = 0 and hue 360. Right (0) wraps to f = 3pi/2 and gives hue 90. Bottom
    // gives 180 and left (pi) gives 270, so hue grows clockwise from the top.
    double f = angle - M_PI / 2;
    if (f < 0)
        f += TwoPi;
    // The small allowance keeps an angle computed from a hue on that hue, so that the hue ring
    // and angleOfHue agree; it is far below one pixel of the ring.
    return 360 - int(f * 360 / TwoPi + 1e-9);
}

double ColorPicker::angleOfHue(int hue)
{
    // Hue 0 gives 5pi/2, which is wrapped to pi/2 at the top. Hue 90 gives exactly 2pi and is not
    // wrapped: that is the right edge.
    double angle = (360 - hue) * TwoPi / 360 + M_PI / 2;
    if (angle > TwoPi)
        angle -= TwoPi;
    return angle;
}

QPoint ColorPicker::centre() const
{
    return contentsRect().center();
}

double ColorPicker::angleOfPoint(const QPointF &point) const
{
    const QPointF c = centre();
    const double dx = point.x() - c.x();
    const double dy = point.y() - c.y();
    const double r = std::sqrt(dx * dx + dy * dy);
    if (r == 0)
        return 0;
    // acos yields 0 to pi. Points at or below the centre in screen terms are mirrored to 2pi minus
    // that, so straight up is pi/2 and straight down is 3pi/2.
    double angle = std::acos(dx / r);
    if (dy >= 0)
        angle = TwoPi - angle;
    return angle;
}

QColor ColorPicker::colorFromPointOnColorRing(const QPointF &point) const
{
    const QPointF c = centre();
    const double d = distance(point, c);
    // Outside the shade ring an invalid colour comes back. moveShadeHandle passes the mid-ring
    // handle position, not the raw pointer.
    if (!(d > m_shadeInnerRadius && d <= m_shadeOuterRadius)) {
        qDebug() << "colorFromPointOnColorRing()" << " not in color ring";
        return QColor();
    }
    // The quadrant comes from the position, the blend from the angle.
    const double a = angleOfPoint(point);
    const QColor base = hueColor(m_hue);
    const int r = base.red();
    const int g = base.green();
    const int b = base.blue();
    const double quarter = M_PI / 2;
    // Top-left quarter, where the angle runs from pi/2 to pi. At 3pi/4, t = 0.5, so a red base of
    // (255, 0, 0) gives (127, 0, 0).
    if (point.x() <= c.x() && point.y() <= c.y()) {
        const double t = (a - quarter) / quarter; // black at the top, base at the left
        return QColor(int(r * t), int(g * t), int(b * t), 255);
    }
    if (point.x() <= c.x()) {
        // Bottom-left quarter, where the angle runs from pi to 3pi/2 and t blends the base toward
        // white.
        const double t = (a - M_PI) / quarter; // base at the left, white at the bottom
        return QColor(int(r + (255 - r) * t), int(g + (255 - g) * t), int(b + (255 - b) * t), 255);
    }
    // Bottom-right quarter, where the angle runs from 3pi/2 to 2pi and t goes from white back to
    // the base.
    if (point.y() > c.y()) {
        const double t = (a - 3 * quarter) / quarter; // white at the bottom, base at the right
        return QColor(int(255 - (255 - r) * t), int(255 - (255 - g) * t),
                      int(255 - (255 - b) * t), 255);
    }
    const double t = a / quarter; // base at the right, black at the top
    return QColor(int(r - r * t), int(g - g * t), int(b - b * t), 255);
}

void ColorPicker::setColor(const QColor &col)
{
    // An identical colour returns without emitting. This ends the round trip when LightOperator
    // feeds a colour back into the picker that reported it.
    if (m_color.isValid() && col.rgba() == m_color.rgba())
        return;
    m_color = col;
    // Greys have hsvHue -1 in Qt, so the ring keeps its previous hue instead of jumping.
    const int hue = col.hsvHue();
    if (hue != -1)
        m_hue = hue;
    m_hueAngle = angleOfHue(m_hue);
    m_hueHandlePos = handlePosition(m_hueAngle, m_hueInnerRadius);

    const QColor pure = hueColor(m_hue);
    qDebug() << QStringLiteral("hueColor rgb(%1,%2,%3)").arg(pure.red()).arg(pure.green()).arg(pure.blue());
    qDebug() << QStringLiteral("col rgb(%1,%2,%3)").arg(col.red()).arg(col.green()).arg(col.blue());
    update();
    emit signal_colorChanged(m_color);
}

void ColorPicker::updateGeometryValues()
{
    const QRect contents = contentsRect();
    const int s = qMin(contents.width(), contents.height());
    // For a 128 × 128 contents rect: hue ring 46.5 to 58.5, ring width 12, shade ring 25.5 to
    // 37.5, a 9 px gap between the rings, and pen width floor(58.5 / 40) = 1.
    m_hueOuterRadius = s * 58.5 / 128;
    m_ringWidth = int(s * 3 / 32.0);
    m_hueInnerRadius = m_hueOuterRadius - m_ringWidth;
    m_shadeOuterRadius = s * 37.5 / 128;
    m_shadeInnerRadius = m_shadeOuterRadius - m_ringWidth;
    m_penWidth = int(std::floor(m_hueOuterRadius / 40));
    updateHandlePositions();
}

void ColorPicker::updateHandlePositions()
{
    m_hueHandlePos = handlePosition(m_hueAngle, m_hueInnerRadius);
    m_shadeHandlePos = handlePosition(m_shadeAngle, m_shadeInnerRadius);
}

QPointF ColorPicker::handlePosition(double angle, double innerRadius) const
{
    const QPointF c = centre();
    // Handles sit at mid-ring, for example 46.5 + 6 = 52.5. Sine is subtracted because screen y
    // grows downward.
    const double radius = m_ringWidth * 0.5 + innerRadius;
    return QPointF(c.x() + std::cos(angle) * radius, c.y() - std::sin(angle) * radius);
}

void ColorPicker::moveHueHandle(const QPoint &point, bool emitAlways)
{
    m_hueAngle = angleOfPoint(point);
    const int hue = hueOfAngle(m_hueAngle);
    const bool hueChanged = hue != m_hue;
    m_hue = hue;
    // Saturation and value are kept, so only the hue of the current colour moves.
    if (hue != m_color.hsvHue()) {
        QColor shifted;
        shifted.setHsv(hue, m_color.hsvSaturation(), m_color.value(), 255);
        m_color = shifted;
    }
    updateHandlePositions();
    // A press always reports, even on the current hue. A drag reports only when the integer hue
    // changes.
    if (emitAlways || hueChanged)
        emit signal_colorChanged(m_color);
}

void ColorPicker::moveShadeHandle(const QPoint &point)
{
    m_shadeAngle = angleOfPoint(point);
    m_shadeHandlePos = handlePosition(m_shadeAngle, m_shadeInnerRadius);
    const QColor shade = colorFromPointOnColorRing(m_shadeHandlePos);
    // Emits only for a real change. An invalid result, from a handle off the ring, is ignored.
    if (shade.isValid() && shade.rgba() != m_color.rgba()) {
        m_color = shade;
        emit signal_colorChanged(m_color);
    }
}

void ColorPicker::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const double d = distance(event->pos(), centre());
    // The hue ring is tested first. A press between the rings or outside them starts no drag, so
    // later moves do nothing until the next press on a ring.
    if (d > m_hueInnerRadius && d <= m_hueOuterRadius) {
        m_dragMode = HueDrag;
        moveHueHandle(event->pos(), true);
    } else if (d >= m_shadeInnerRadius && d <= m_shadeOuterRadius) {
        m_dragMode = ShadeDrag;
        moveShadeHandle(event->pos());
    }
    update();
}

void ColorPicker::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Once a drag has started the handle follows the pointer's angle wherever it goes.
    if (m_dragMode == HueDrag)
        moveHueHandle(event->pos(), false);
    else if (m_dragMode == ShadeDrag)
        moveShadeHandle(event->pos());
    update();
}

void ColorPicker::mouseReleaseEvent(QMouseEvent *event)
{
    // Only the left button's release ends a drag, matching the left-only press.
    if (event->button() == Qt::LeftButton)
        m_dragMode = NoDrag;
}

void ColorPicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateGeometryValues();
    update();
}

void ColorPicker::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Clipping is needed only when the repainted area reaches into the margins.
    if (!contentsRect().contains(event->rect()))
        painter.setClipRect(contentsRect());
    paintHueRing(painter);
    paintShadeRing(painter);
    paintHandles(painter);
}

void ColorPicker::paintHueRing(QPainter &painter)
{
    const QPoint c = centre();
    // Qt's conical gradient runs counter-clockwise from its start angle, here 90° (the top). Stops
    // every 0.1 give hue 360 at the top and 270 a quarter turn to the left, as hueOfAngle expects.
    QConicalGradient gradient(c, 90);
    for (double position = 0; position <= 1; position += 0.1)
        gradient.setColorAt(position, hueColor(int(360 - 360 * position)));

    QPainterPath ring;
    // Odd-even filling of two concentric ellipses leaves only the annulus.
    ring.setFillRule(Qt::OddEvenFill);
    ring.addEllipse(circleSquare(c, m_hueOuterRadius));
    ring.addEllipse(circleSquare(c, m_hueInnerRadius));
    painter.save();
    painter.setClipPath(ring, Qt::IntersectClip);
    painter.fillPath(ring, gradient);
    painter.restore();

    // Edges lit from one side so that the ring looks rounded.
    painter.save();
    // Below 400 px of width this is 0, which Qt draws as a one-pixel cosmetic pen.
    const int penWidth = contentsRect().width() / 400;
    // Arc angles are in sixteenths of a degree: 5760 is a full turn, 1440 is the top, and each
    // step covers 1.25°. As e grows, the arcs move clockwise from the top, and h follows the same
    // hue the ring shows there.
    for (int e = 0; e <= 5760; e += 20) {
        const double g = std::cos((e - 1800) / 5760.0 * 2 * M_PI);
        const int l = int((g * 0.5 + 0.5) * 255);
        const int h = int(e / 5760.0 * 360);
        QColor inner;
        // The inner edge uses 255 − l where the outer uses l, so the two edges are shaded in
        // opposite ways at each angle.
        inner.setHsv(h, (255 - l) / 2 + 128, 255 - (255 - l) / 4);
        QColor outer;
        outer.setHsv(h, l / 2 + 128, 255 - l / 4);
        painter.setPen(QPen(inner, penWidth));
        painter.drawArc(circleSquare(c, m_hueInnerRadius), 1440 - e, 20);
        painter.setPen(QPen(outer, penWidth));
        painter.drawArc(circleSquare(c, m_hueOuterRadius), 1440 - e, 20);
    }
    painter.restore();
}

void ColorPicker::paintShadeRing(QPainter &painter)
{
    const QPoint c = centre();
    const QColor base = hueColor(m_hue);
    const int rgb[3] = {base.red(), base.green(), base.blue()};
    auto blend = [&rgb](auto component) {
        return QColor(component(rgb[0]), component(rgb[1]), component(rgb[2]));
    };
    // Eleven stops per quarter, starting at the top: black to the base at the left (0.25), to
    // white at the bottom (0.5), to the base at the right (0.75), and back to black. These match
    // colorFromPointOnColorRing.
    QConicalGradient gradient(QPointF(c) + QPointF(0.5, 0.5), 90);
    for (int i = 0; i <= 10; ++i) {
        const double t = i / 10.0;
        gradient.setColorAt(i / 40.0, blend([t](int v) { return int(v * t); }));
        gradient.setColorAt(0.25 + i / 40.0, blend([t](int v) { return int(v + (255 - v) * t); }));
        gradient.setColorAt(0.5 + i / 40.0, blend([t](int v) { return int(255 - (255 - v) * t); }));
        gradient.setColorAt(0.75 + i / 40.0, blend([t](int v) { return int(v - v * t); }));
    }
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addEllipse(circleSquare(c, m_shadeOuterRadius));
    ring.addEllipse(circleSquare(c, m_shadeInnerRadius));
    painter.fillPath(ring, gradient);
}

void ColorPicker::paintHandles(QPainter &painter)
{
    // The handle's diameter equals the ring width. The hue handle contrasts with the pure hue
    // beneath it, and the shade handle with the current colour.
    const int radius = m_ringWidth / 2;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(isDarkColor(hueColor(m_hue)) ? Qt::white : Qt::black, m_penWidth));
    painter.drawEllipse(m_hueHandlePos, radius, radius);
    painter.setPen(QPen(isDarkColor(m_color) ? Qt::white : Qt::black, m_penWidth));
    painter.drawEllipse(m_shadeHandlePos, radius, radius);
}
