#pragma once

#include "platform/WinTypes.h"
#include "profile/MouseCommonStruct.h"

#include <QColor>
#include <QWidget>

class LightModeComboBox;
class OneKindSingleStepOfMySlider_Double;

namespace Ui {
class LightOperator;
}

// The lighting page's operator panel: zone buttons, light-mode list, brightness or speed
// slider, colour ring, RGB boxes, presets and the both-zones box. It keeps its own copy of the
// light record; every confirmed change leaves as one of the four device signals, for the
// current zone and, while the both-zones box is shown and ticked, for the other zone too.
// Nothing is sent before the first light record has arrived.
class LightOperator : public QWidget
{
    Q_OBJECT
public:
    explicit LightOperator(QWidget *parent = nullptr);
    ~LightOperator() override;

    // A light record of the selected configuration: rebuilds the light-mode list, takes the
    // record, shows or hides the wheel zone's controls and selects the logo zone.
    void setLightParameter(const LightColorParam &parameter, bool hasWheelZone);

    // Echoes of writes: stored in the panel's copy, nothing changes on screen.
    void storeColor(bool isWheel, COLORREF color);
    void storeLightMode(bool isWheel, int mode);
    void storeBrightness(bool isWheel, int value);
    void storeBreathSpeed(bool isWheel, int value);

    // Shows a colour as the zone's colour in use and makes it the adjusted colour.
    void setLightColor(const QColor &color);

signals:
    void sig_MouseColor(bool setIsWheelLightChangeState, COLORREF color);
    void sig_MouseLightMode(bool setIsWheelLightChangeState, int value);
    void sig_MouseContinueLightDegree(bool setIsWheelLightChangeState, int value);
    void sig_MouseBreathSpeed(bool setIsWheelLightChangeState, int value);
    void sig_CurrentLightState(bool isWheelLight);

public slots:
    void slot_LogoOrWheelButtonClick(bool isLogoButtonClick);

private slots:
    void on_pushButton_logo_clicked();
    void on_pushButton_wheel_clicked();
    void on_pushButton_comfirm_clicked();
    void on_checkbox_synchronous_clicked();
    void slot_ColorChangedFromPicker(const QColor &color);
    void slot_ColorChangedFromRgb(const QColor &color);
    void slot_SliderValueChanged(int value);
    void SpareColorClicked(int colorId);
    void slot_ChangeLightMode(int mode);
    void slot_SliderMoving(bool moving);

private:
    LightColorZone &zone(bool isWheel);
    void setupSlider(int listId);
    void showAdjustedColor(const QColor &color);
    bool isMirroring() const;
    // Emits for the current zone, then for the other one when mirroring.
    template <typename Emit>
    void sendToZones(Emit emitFor);
    void sendUIEvent(const QString &event);

    Ui::LightOperator *ui;
    QColor m_adjustColor;
    LightColorParam m_parameter{};
    bool m_isWheel = true;
    int m_brightnessMinimum = 0;
    int m_brightnessMaximum = 10;
    int m_speedMinimum = 0;
    int m_speedMaximum = 10;
    LightModeComboBox *m_lightModeList = nullptr;
    OneKindSingleStepOfMySlider_Double *m_slider;
    bool m_hasRecord = false;
};
