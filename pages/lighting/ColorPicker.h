#pragma once

#include <QColor>
#include <QtMath>
#include <QPointF>
#include <QWidget>

// Double colour ring drawn by the widget itself: the outer ring picks the hue, the inner ring
// runs from black at the top through the pure hue (left and right) to white at the bottom.
// Pressing or dragging on a ring moves its handle; the colour is reported through
// signal_colorChanged. Angles are about the centre, counter-clockwise from the positive x axis
// with screen y pointing down (straight up is pi/2).
class ColorPicker : public QWidget
{
    Q_OBJECT
public:
    explicit ColorPicker(QWidget *parent = nullptr);

    QColor color() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    // Angle of a point about the ring centre, in (0, 2pi]; 0 for the centre itself.
    double angleOfPoint(const QPointF &point) const;
    // Colour of the shade ring at a point between its radii; invalid elsewhere.
    QColor colorFromPointOnColorRing(const QPointF &point) const;

    // Pure colour of a hue of the ring (0 to 360, 360 being red again).
    static QColor hueColor(int hue);
    // The hue the hue ring shows at an angle, 1 to 360, growing clockwise from the top.
    static int hueOfAngle(double angle);
    // The angle at which the hue ring shows a hue.
    static double angleOfHue(int hue);

public slots:
    // Adopts a colour: the hue handle follows its hue (a grey keeps the hue), the shade handle
    // stays. Emits signal_colorChanged unless the colour is the current one.
    void setColor(const QColor &col);

signals:
    void signal_colorChanged(const QColor &col);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum DragMode { NoDrag = 0, HueDrag = 1, ShadeDrag = 2 };

    QPoint centre() const;
    void updateGeometryValues();
    void updateHandlePositions();
    QPointF handlePosition(double angle, double innerRadius) const;
    void moveHueHandle(const QPoint &point, bool emitAlways);
    void moveShadeHandle(const QPoint &point);
    void paintHueRing(QPainter &painter);
    void paintShadeRing(QPainter &painter);
    void paintHandles(QPainter &painter);

    double m_hueAngle = M_PI / 2;
    // Before the first press on the shade ring the shade handle stands on the pure hue at the
    // left, where the shade ring shows the colour the hue ring picks.
    double m_shadeAngle = M_PI;
    QColor m_color;
    int m_hue = 0;
    int m_penWidth = 1;
    int m_ringWidth = 0;
    double m_hueOuterRadius = 0;
    double m_hueInnerRadius = 0;
    double m_shadeOuterRadius = 0;
    double m_shadeInnerRadius = 0;
    QPointF m_shadeHandlePos;
    QPointF m_hueHandlePos;
    int m_dragMode = NoDrag;
};
