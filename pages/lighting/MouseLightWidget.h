#pragma once

#include <QWidget>

namespace Ui {
class MouseLightWidget;
}

// Picture of the mouse with a button on each light zone; the picture shows the chosen zone
// lit. A click on the other zone's button tells the operator panel to switch zones.
class MouseLightWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MouseLightWidget(QWidget *parent = nullptr);
    ~MouseLightWidget() override;

    // Shows the model's picture with the wheel or the logo zone lit.
    void changeMouse(int mouseType, bool isWheel);
    void setWheelButtonVisible(bool visible);

signals:
    // true: the user chose the logo zone on the picture.
    void sig_LightStateChange(bool state);

private slots:
    void on_pushButton_logo_clicked();
    void on_pushButton_wheel_clicked();

private:
    Ui::MouseLightWidget *ui;
    int m_mouseType = 0;
    bool m_isWheel = true;
};
