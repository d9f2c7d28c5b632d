#pragma once

#include "platform/WinTypes.h"
#include "profile/MouseCommonStruct.h"

#include <QWidget>

namespace Ui {
class LightMain;
}

// The lighting page: the operator panel and the mouse picture. It never talks to the mouse:
// the four signals go, queued, to the device controller, whose light record and echoes come
// back through the slots.
class LightMain : public QWidget
{
    Q_OBJECT
public:
    explicit LightMain(QWidget *parent = nullptr);
    ~LightMain() override;

    // The type of the opened mouse; decides whether the wheel zone is offered. Set before the
    // device controller pushes the light record.
    void setMouseType(int mouseType);

signals:
    void sig_MouseColor(bool setIsWheelLightChangeState, COLORREF color);
    void sig_MouseLightMode(bool setIsWheelLightChangeState, int value);
    void sig_MouseContinueLightDegree(bool setIsWheelLightChangeState, int value);
    void sig_MouseBreathSpeed(bool setIsWheelLightChangeState, int value);

public slots:
    void slot_SetLightParameter(LightColorParam tmpParameter);
    void slot_RefreashMouseColorOnPage(bool isWheelLightChange, COLORREF color);
    void slot_RefreashMouseLightModeOnPage(bool isWheelLightChange, int value);
    void slot_RefreashMouseContinueLightDegreeOnPage(bool isWheelLightChange, int value);
    void slot_RefreashMouseBreathRateOnPage(bool isWheelLightChange, int value);

private slots:
    void slot_CurrentLightState(bool isWheelLight);

private:
    Ui::LightMain *ui;
    int m_mouseType = 0;
};
