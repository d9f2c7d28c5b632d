/*
 * Hosts the lighting form. The operator panel's four change signals are passed outward unchanged,
 * and device data is fed back into the panel. slot_SetLightParameter loads a whole light record
 * and decides from m_mouseType whether the wheel zone is offered. The Refreash slots only update
 * the panel's stored copy of a zone. Zone selections in the panel redraw the mouse picture, and
 * zone clicks on the picture select the zone in the panel.
 */
#include "pages/lighting/LightMain.h"

#include "device/common/CurrentMouseType.h"
#include "pages/lighting/LightOperator.h"
#include "pages/lighting/MouseLightWidget.h"
#include "profile/MouseType.h"
#include "profile/WidgetStyling.h"
#include "ui_LightMain.h"

LightMain::LightMain(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::LightMain)
{
    styleWidgetsWhenFirstShown(this);
    ui->setupUi(this);
    LightOperator *panel = ui->widget_operater;
    // Signal-to-signal connections re-emit the panel's arguments as they are.
    connect(panel, &LightOperator::sig_MouseColor, this, &LightMain::sig_MouseColor);
    connect(panel, &LightOperator::sig_MouseLightMode, this, &LightMain::sig_MouseLightMode);
    connect(panel, &LightOperator::sig_MouseContinueLightDegree, this, &LightMain::sig_MouseContinueLightDegree);
    connect(panel, &LightOperator::sig_MouseBreathSpeed, this, &LightMain::sig_MouseBreathSpeed);
    connect(panel, &LightOperator::sig_CurrentLightState, this, &LightMain::slot_CurrentLightState);
    // Clicking a zone on the picture switches the panel to that zone.
    connect(ui->widget_mouse, &MouseLightWidget::sig_LightStateChange, panel,
            &LightOperator::slot_LogoOrWheelButtonClick);
}

LightMain::~LightMain()
{
    delete ui;
}

void LightMain::setMouseType(int mouseType)
{
    m_mouseType = mouseType;
}

void LightMain::slot_SetLightParameter(LightColorParam tmpParameter)
{
    // This reads m_mouseType, so setMouseType must run first; until then the type is 0.
    const bool hasWheelZone = !isLogoLightOnlyMouse(m_mouseType);
    ui->widget_mouse->setWheelButtonVisible(hasWheelZone);
    ui->widget_operater->setLightParameter(tmpParameter, hasWheelZone);
}

void LightMain::slot_RefreashMouseColorOnPage(bool isWheelLightChange, COLORREF color)
{
    // Only the stored record changes. The controls show the new value the next time that zone is
    // selected.
    ui->widget_operater->storeColor(isWheelLightChange, color);
}

void LightMain::slot_RefreashMouseLightModeOnPage(bool isWheelLightChange, int value)
{
    ui->widget_operater->storeLightMode(isWheelLightChange, value);
}

void LightMain::slot_RefreashMouseContinueLightDegreeOnPage(bool isWheelLightChange, int value)
{
    ui->widget_operater->storeBrightness(isWheelLightChange, value);
}

void LightMain::slot_RefreashMouseBreathRateOnPage(bool isWheelLightChange, int value)
{
    ui->widget_operater->storeBreathSpeed(isWheelLightChange, value);
}

void LightMain::slot_CurrentLightState(bool isWheelLight)
{
    // The picture is chosen by currentMouseType.
    ui->widget_mouse->changeMouse(currentMouseType, isWheelLight);
}
