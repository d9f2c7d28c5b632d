/*
 * Panel that edits the logo and wheel zones of a copied LightColorParam. The colour is adjusted in
 * three linked widgets: the ring picker, the RGB widget and the preset swatches, all of which
 * update m_adjustColor. The colour is sent only on confirm, whereas the mode list and the slider
 * send at once. Each send goes through sendToZones, which emits for the selected zone and, when
 * syncing, for the other zone as well. The slider and confirm wait for a loaded record
 * (m_hasRecord), and the mode list is created only when a record arrives. Usage events carry the
 * zone they concern.
 */
#include "pages/lighting/LightOperator.h"

#include "shell/analytics/GAnalytics.h"
#include "pages/PagesResources.h"
#include "pages/controls/ListComboBoxes.h"
#include "pages/controls/StepSliders.h"
#include "pages/lighting/ColorPicker.h"
#include "pages/lighting/RgbWidget.h"
#include "pages/lighting/SpareColorWidget.h"
#include "style/StyleSheetHelpers.h"
#include "profile/AnalyticsEvents.h"
#include "profile/ConfigVocabulary.h"
#include "profile/KeyEnums.h"
#include "profile/WidgetStyling.h"
#include "profile/stores/MouseConfigControl.h"
#include "ui_LightOperator.h"

#include <QDebug>
#include <QLabel>

#include <cstdlib>

namespace {

// Usage events of the panel; each is completed by the zone it concerns.
const QString EventSyncLight = QStringLiteral("同步灯光按钮");
const QString EventConfirmColor = QStringLiteral("确定取色按钮");
const QString EventWheelLight = QStringLiteral("滚轮灯光按钮");
const QString EventLogoLight = QStringLiteral("logo灯光按钮");
const QString EventSpinBoxColor = QStringLiteral("spinbox修改颜色");
const QString EventBreathSpeedSlider = QStringLiteral("呼吸模式速度滑动条");
const QString EventBrightnessSlider = QStringLiteral("灯光常亮模式亮度滑动条");

// Light-mode list ids of the two modes that use the slider.
constexpr int SteadyLightId = 0;
constexpr int BreathingId = 1;

const QColor PanelBackground(6, 26, 31);

COLORREF toColorRef(const QColor &color)
{
    // QColor components are 0 to 255, so they fit the BYTE casts.
    return makeColorRef(BYTE(color.red()), BYTE(color.green()), BYTE(color.blue()));
}

QColor fromColorRef(COLORREF color)
{
    return QColor(colorRefRed(color), colorRefGreen(color), colorRefBlue(color));
}

void paintSwatch(QLabel *label, const QColor &color)
{
    // The swatch goes over the palette that styling gives the label.
    styleIfWindowStyled(label);
    // A Window palette colour with auto-fill is what paints the label's background.
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, color);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}

} // namespace

LightOperator::LightOperator(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::LightOperator)
{
    initPagesResources();
    ui->setupUi(this);
    // Dark like the window around the panel, so that the frame's rounded corners blend in.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, PanelBackground);
    setPalette(palette);
    setAutoFillBackground(true);
    // Until a light record selects a zone, the form shows the logo zone.
    ui->pushButton_logo->setStyleSheet(getSettingButtonSelectedStyleSheet());
    ui->pushButton_wheel->setStyleSheet(getSettingButtonStyleSheet());
    paintSwatch(ui->label_curUsingColor, PanelBackground);

    connect(ui->widget_colorPicker, &ColorPicker::signal_colorChanged, this,
            &LightOperator::slot_ColorChangedFromPicker);
    connect(ui->widget_rgb, &RgbWidget::signal_colorChanged, this, &LightOperator::slot_ColorChangedFromRgb);
    // Seeded from the picker's starting colour, so the swatch, picker and RGB widget agree before
    // any record arrives.
    m_adjustColor = ui->widget_colorPicker->color();
    paintSwatch(ui->label_curColor, m_adjustColor);
    ui->widget_rgb->setColor(m_adjustColor);

    // This 1 to 10 range is replaced by setupSlider for each mode.
    m_slider = new OneKindSingleStepOfMySlider_Double(this, 1, 10, 1);
    m_slider->setGeometry(139, 179, 183, 9);
    connect(ui->widget_spareColor, &SpareColorWidget::signal_colorClicked, this,
            &LightOperator::SpareColorClicked);
    connect(m_slider, &MySlider::sig_SliderValueChange, this, &LightOperator::slot_SliderValueChanged);
    connect(m_slider, &MySlider::sig_IsMovingSlider, this, &LightOperator::slot_SliderMoving);
}

LightOperator::~LightOperator()
{
    delete ui;
}

LightColorZone &LightOperator::zone(bool isWheel)
{
    return isWheel ? m_parameter.wheel : m_parameter.logo;
}

void LightOperator::setLightParameter(const LightColorParam &parameter, bool hasWheelZone)
{
    // The list is rebuilt for every record, for the type MouseConfigControl reports, and the
    // previous one is deleted.
    delete m_lightModeList;
    m_lightModeList = new LightModeComboBox(this, MouseConfigControl::instance()->getMouseType());
    m_lightModeList->show();
    m_lightModeList->setGeometry(110, 128, 250, 28);
    m_lightModeList->setStyleSheet(getComboBoxStyleSheet());
    connect(m_lightModeList, &MyComboBox::sig_ComBoxValueChanged, this, &LightOperator::slot_ChangeLightMode);

    // Later store calls edit this copy; the visible controls reread it on each zone switch.
    m_parameter = parameter;
    m_hasRecord = true;
    m_brightnessMinimum = 1;
    m_brightnessMaximum = 10;
    m_speedMinimum = 1;
    m_speedMaximum = 5;

    ui->pushButton_wheel->setVisible(hasWheelZone);
    ui->checkbox_synchronous->setVisible(hasWheelZone);

    // Each record lands on the logo zone; the emit below tells LightMain to draw the logo picture.
    slot_LogoOrWheelButtonClick(true);
    emit sig_CurrentLightState(false);
}

void LightOperator::storeColor(bool isWheel, COLORREF color)
{
    zone(isWheel).color = color;
}

void LightOperator::storeLightMode(bool isWheel, int mode)
{
    // Narrowed to the record's byte-sized field.
    zone(isWheel).mode = std::uint8_t(mode);
}

void LightOperator::storeBrightness(bool isWheel, int value)
{
    zone(isWheel).brightness = std::uint8_t(value);
}

void LightOperator::storeBreathSpeed(bool isWheel, int value)
{
    zone(isWheel).speed = std::uint8_t(value);
}

void LightOperator::slot_LogoOrWheelButtonClick(bool isLogoButtonClick)
{
    // The checkbox names the zone that would receive the copy.
    ui->checkbox_synchronous->setText(isLogoButtonClick ? tr("同步至滚轮灯光") : tr("同步至LOGO灯光"));
    m_isWheel = !isLogoButtonClick;

    ui->pushButton_logo->setChecked(isLogoButtonClick);
    ui->pushButton_wheel->setChecked(!isLogoButtonClick);
    ui->pushButton_logo->setStyleSheet(isLogoButtonClick ? getSettingButtonSelectedStyleSheet()
                                                         : getSettingButtonStyleSheet());
    ui->pushButton_wheel->setStyleSheet(isLogoButtonClick ? getSettingButtonStyleSheet()
                                                          : getSettingButtonSelectedStyleSheet());

    const LightColorZone &current = zone(m_isWheel);
    const int listId = lightModeToComboIndex(current.mode);
    setupSlider(listId);
    // Null until the first record, since the list is created only in setLightParameter.
    if (m_lightModeList)
        m_lightModeList->setCurrentId(listId);

    // The in-use swatch shows the stored colour, and through the picker's echo the adjusted colour
    // follows it.
    setLightColor(fromColorRef(current.color));
}

void LightOperator::setLightColor(const QColor &color)
{
    paintSwatch(ui->label_curUsingColor, color);
    // The ring reports the colour back (slot_ColorChangedFromPicker) unless it already has it.
    ui->widget_colorPicker->setColor(color);
    ui->widget_rgb->setColor(color);
}

void LightOperator::setupSlider(int listId)
{
    const LightColorZone &current = zone(m_isWheel);
    if (listId == SteadyLightId) {
        m_slider->show();
        ui->label_LightHead->setText(tr("亮度"));
        ui->label_Left->setText(tr("暗"));
        ui->label_Right->setText(tr("亮"));
        m_slider->setRangeAndStep(m_brightnessMinimum, m_brightnessMaximum, 1);
        // Brightness is shown on the same scale as it is stored.
        m_slider->setValue(current.brightness);
    } else if (listId == BreathingId) {
        m_slider->show();
        ui->label_LightHead->setText(tr("速度"));
        ui->label_Left->setText(tr("慢"));
        ui->label_Right->setText(tr("快"));
        m_slider->setRangeAndStep(m_speedMinimum, m_speedMaximum, 1);
        // The device counts 0 as fastest; the slider shows fast on the right. A new Varen mouse
        // reports 5, which lands on 0: setValue bounds it to the slow end, and the mouse keeps
        // its 5 until the user moves the slider.
        m_slider->setValue(std::abs(m_speedMaximum - current.speed));
    } else {
        m_slider->hide();
        ui->label_LightHead->clear();
        ui->label_Left->clear();
        ui->label_Right->clear();
    }
}

bool LightOperator::isMirroring() const
{
    // isHidden, not isVisible, so only the explicit hide for one-zone mice counts. A tick left
    // over from a two-zone mouse is then ignored.
    return !ui->checkbox_synchronous->isHidden() && ui->checkbox_synchronous->isChecked();
}

template <typename Emit>
void LightOperator::sendToZones(Emit emitFor)
{
    // The selected zone is always sent first, then the mirrored one.
    emitFor(m_isWheel);
    if (isMirroring())
        emitFor(!m_isWheel);
}

void LightOperator::sendUIEvent(const QString &event)
{
    const QString action = event + (m_isWheel ? QStringLiteral("_滚轮") : QStringLiteral("_Logo"));
    GAnalytics::instance()->sendUIEvent(action, GA_Normal, GA_Normal);
}

void LightOperator::slot_SliderValueChanged(int value)
{
    // Before the first light record there is no mode to act on and no zone worth writing.
    if (!m_hasRecord)
        return;
    // Non-null here, because m_hasRecord and the list are both set in setLightParameter.
    const int listId = m_lightModeList->currentId();
    if (listId == SteadyLightId) {
        sendToZones([this, value](bool isWheel) { emit sig_MouseContinueLightDegree(isWheel, value); });
        sendUIEvent(EventBrightnessSlider);
    } else if (listId == BreathingId) {
        // Inverse of the mapping in setupSlider: slider 5 sends speed 0 (fastest) and slider 1
        // sends 4. Modes without a slider send nothing.
        const int speed = std::abs(m_speedMaximum - value);
        sendToZones([this, speed](bool isWheel) { emit sig_MouseBreathSpeed(isWheel, speed); });
        sendUIEvent(EventBreathSpeedSlider);
    }
}

void LightOperator::slot_SliderMoving(bool moving)
{
    // A separate style while the handle is held.
    m_slider->setStyleSheet(moving ? getHandleSliderStyleSheet() : getSliderStyleSheet());
}

void LightOperator::slot_ChangeLightMode(int mode)
{
    setupSlider(mode);
    // The list id is converted to the device's mode number. m_parameter is not changed here; the
    // stored mode changes only when the echo reaches storeLightMode.
    const int lightMode = comboIndexToLightMode(mode);
    sendToZones([this, lightMode](bool isWheel) { emit sig_MouseLightMode(isWheel, lightMode); });
}

void LightOperator::on_pushButton_comfirm_clicked()
{
    if (!m_hasRecord)
        return;
    // The in-use swatch changes at once, before any echo from the device.
    paintSwatch(ui->label_curUsingColor, m_adjustColor);
    const COLORREF color = toColorRef(m_adjustColor);
    sendToZones([this, color](bool isWheel) { emit sig_MouseColor(isWheel, color); });
    sendUIEvent(EventConfirmColor);
}

void LightOperator::on_checkbox_synchronous_clicked()
{
    // The usage event is sent even when the box is being unticked or no record is loaded.
    sendUIEvent(EventSyncLight);
    if (!m_hasRecord || !ui->checkbox_synchronous->isChecked())
        return;
    // The other zone takes what the current zone stores, not the colour being adjusted.
    const LightColorZone current = zone(m_isWheel);
    const bool other = !m_isWheel;
    emit sig_MouseColor(other, current.color);
    emit sig_MouseLightMode(other, current.mode);
    emit sig_MouseContinueLightDegree(other, current.brightness);
    emit sig_MouseBreathSpeed(other, current.speed);
}

void LightOperator::on_pushButton_wheel_clicked()
{
    slot_LogoOrWheelButtonClick(false);
    // Selects the wheel picture in LightMain; nothing is sent to the mouse.
    emit sig_CurrentLightState(true);
    sendUIEvent(EventWheelLight);
}

void LightOperator::on_pushButton_logo_clicked()
{
    slot_LogoOrWheelButtonClick(true);
    emit sig_CurrentLightState(false);
    sendUIEvent(EventLogoLight);
}

void LightOperator::showAdjustedColor(const QColor &color)
{
    m_adjustColor = color;
    paintSwatch(ui->label_curColor, color);
}

void LightOperator::slot_ColorChangedFromPicker(const QColor &color)
{
    showAdjustedColor(color);
    // Picker changes are mirrored into the RGB widget; RGB edits go into the picker, whose
    // setColor stops on an identical colour.
    ui->widget_rgb->setColor(color);
}

void LightOperator::slot_ColorChangedFromRgb(const QColor &color)
{
    showAdjustedColor(color);
    ui->widget_colorPicker->setColor(color);
    // Only edits from the RGB widget log a usage event.
    sendUIEvent(EventSpinBoxColor);
}

void LightOperator::SpareColorClicked(int colorId)
{
    qDebug() << "colorId:" << colorId;
    const QColor color = SpareColorWidget::presetColor(colorId);
    // An id with no preset gives an invalid colour and is ignored.
    if (!color.isValid())
        return;
    showAdjustedColor(color);
    ui->widget_rgb->setColor(color);
    // If the picker does not already hold this colour, it reports it back and
    // slot_ColorChangedFromPicker repeats the update with the same value.
    ui->widget_colorPicker->setColor(color);
}
