#pragma once

#include <QSlider>

// Horizontal slider of the settings pages. A left press jumps to the pressed place and starts
// a drag; the release snaps the value to the subclass's grid and reports it once through
// sig_SliderValueChange, which is what the pages send to the mouse. Qt's valueChanged still
// fires while the value moves (and for the wheel, which keeps Qt's handling). Keys do nothing.
class MySlider : public QSlider
{
    Q_OBJECT
public:
    explicit MySlider(QWidget *parent = nullptr);

    virtual int returnValue();
    virtual void setValueFromPosition(QMouseEvent *event);
    virtual void adjustValue();

    // Public: a page hands over a release it received itself, which ends a drag released
    // outside the slider.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

signals:
    void sig_SliderValueChange(int value);
    void sig_IsMovingSlider(bool state);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

    // minimum + x / width * (maximum - minimum), in double precision.
    double positionValue(const QMouseEvent *event) const;

    bool m_dragging = false;
    int m_unused = 0;
};
