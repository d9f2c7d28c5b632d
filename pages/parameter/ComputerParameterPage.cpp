/*
 * Builds the computer parameter page. A pointer-speed slider and a wheel-lines spin box read their
 * starting values from SysParameterControll and write each change straight back through it. Four
 * report-rate radios send their index out as sig_SendReportRate. Every user change also sends an
 * analytics event. setupUi must run before the builders and setStyles, since they use and style
 * the widgets it creates.
 */
#include "pages/parameter/ComputerParameterPage.h"

#include "shell/SysParameterControll.h"
#include "shell/analytics/GAnalytics.h"
#include "pages/controls/StepSliders.h"
#include "pages/controls/StepSpinBoxes.h"
#include "style/StyleSheetHelpers.h"
#include "profile/AnalyticsEvents.h"
#include "profile/TextFitting.h"
#include "profile/WidgetStyling.h"
#include "ui_ComputerParameterPage.h"

#include <QDebug>
#include <QThread>

namespace {

// Pointer-parameter kinds of SysParameterControll.
constexpr int PointerSpeedKind = 0;
// Kind numbers given to getSysParameter and setSysParameter to select the pointer speed or the
// wheel lines.
constexpr int WheelLinesKind = 1;
// Wheel lines value for one screen per notch.
constexpr int OneScreenPerNotch = -1;

// Analytics value sent in place of -1 for one screen per notch.
const QString OneScreenLabel = QStringLiteral("整屏滚动");

} // namespace

ComputerParameterPage::ComputerParameterPage(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ComputerParameterPage)
{
    // A sub-page of the main settings page: styled when first shown, not with its neighbours.
    styleWidgetsWhenFirstShown(this);
    ui->setupUi(this);
    buildPointerSpeedSlider();
    buildWheelLinesField();
    setStyles();
    setTexts(false);
    runWhenFirstShown(this, [this] { setTexts(true); });
}

ComputerParameterPage::~ComputerParameterPage()
{
    delete ui;
}

void ComputerParameterPage::buildPointerSpeedSlider()
{
    // The slider's value is passed unchanged to setSysParameter as the pointer speed.
    m_pointerSpeedSlider = new OneKindSingleStepOfMySlider_Double(this, 1, 20, 1);
    m_pointerSpeedSlider->setGeometry(93, 67, 238, 9);
    m_pointerSpeedSlider->setStyleSheet(getSliderStyleSheet());
    int speed = 0;
    // When the read fails, the slider keeps its initial value and nothing is written back.
    if (SysParameterControll::instance()->getSysParameter(PointerSpeedKind, &speed))
        m_pointerSpeedSlider->setValue(speed);
    connect(m_pointerSpeedSlider, &MySlider::sig_SliderValueChange, this,
            &ComputerParameterPage::slot_ChangePointSpeedValue);
    // The handle style is used while dragging, and the plain style returns on release.
    connect(m_pointerSpeedSlider, &MySlider::sig_IsMovingSlider, this, [this](bool moving) {
        m_pointerSpeedSlider->setStyleSheet(moving ? getHandleSliderStyleSheet() : getSliderStyleSheet());
    });
}

void ComputerParameterPage::buildWheelLinesField()
{
    // The field starts enabled; the stored setting may disable it below.
    m_wheelLinesField = new OneKindStepOfComputerParameterUSpinBox(this, 1, 1000, 1);
    m_wheelLinesField->setGeometry(219, 229, 69, 22);
    m_wheelLinesField->setSpinBoxEnabled(true);
    connect(m_wheelLinesField, &USpinBox::sig_SpinBoxValueChange, this,
            &ComputerParameterPage::slot_changeTrolleySpeedValue);

    // The controller writes 32 unsigned bits; all bits set is one screen per notch.
    quint32 lines = 0;
    // On a failed read, neither scroll radio is ticked and the field stays enabled at its initial
    // value.
    if (!SysParameterControll::instance()->getSysParameter(WheelLinesKind, &lines))
        return;
    // All 32 bits set converts to -1; for example 0xFFFFFFFF selects one screen per notch, while 3
    // ticks the by-number radio and shows 3.
    if (int(lines) == OneScreenPerNotch) {
        ui->ScrollOneScreenRadioButton->setChecked(true);
        // Lines per notch mean nothing while a notch scrolls a screen, as after a change.
        m_wheelLinesField->setSpinBoxEnabled(false);
    } else {
        ui->ScrollByNumberRadioButton->setChecked(true);
        m_wheelLinesField->setSpinBoxValue(int(lines));
        m_wheelLinesField->setSpinBoxEnabled(true);
    }
}

void ComputerParameterPage::setStyles()
{
    // The texts are fitted to the widths in the fonts these give.
    const QString titleSheet = QStringLiteral("QLabel{font-family:Source Han Sans CN Regular;font-size:14px;}");
    // Each title gets its base sheet plus the shared font sheet, so fitting measures the same 14
    // px font.
    for (QLabel *title : {ui->ponitSpeedLabel, ui->TrolleySpeedLabel, ui->USBReportLabel})
        title->setStyleSheet(getLabelStyleSheet() + titleSheet);
    ui->SensorLabel->setStyleSheet(getDimLabelStyleSheet() + titleSheet);
    ui->SlowLabel->setStyleSheet(getDarkLabelStyleSheet());
    ui->FastLabel->setStyleSheet(getDarkLabelStyleSheet());
    // Every radio on the page, the report-rate ones included, gets a 13 px font and the radio
    // sheet.
    for (QRadioButton *radio : findChildren<QRadioButton *>()) {
        QFont font = radio->font();
        font.setPixelSize(13);
        radio->setFont(font);
        radio->setStyleSheet(getRadioButtonStyleSheet());
    }
}

void ComputerParameterPage::setTexts(bool fitted)
{
    setLabelText(ui->ponitSpeedLabel, tr("Windows指针速度设置"), fitted);
    setLabelText(ui->SensorLabel, tr("Sensor静默高度"), fitted);
    setLabelText(ui->TrolleySpeedLabel, tr("Windows滚轮速度设置"), fitted);
    setLabelText(ui->USBReportLabel, tr("USB报告率"), fitted);
    setAbstractButtonText(ui->ScrollByNumberRadioButton, tr("一次按设置的行数滚动"), fitted);
    setAbstractButtonText(ui->ScrollOneScreenRadioButton, tr("一次滚动一个屏幕"), fitted);
    // Slow and fast are set unfitted in both passes.
    ui->SlowLabel->setText(tr("慢"));
    ui->FastLabel->setText(tr("快"));
}

void ComputerParameterPage::setReportRateOnPage(int index)
{
    // Same order as the indexes the Hz slots send: 0 is 125 Hz and 3 is 1000 Hz.
    QRadioButton *const radios[] = {ui->Hz125RadioButton, ui->Hz250RadioButton, ui->Hz500RadioButton,
                                    ui->Hz1000RadioButton};
    // setChecked from code emits no clicked signal, so showing the device's rate sends nothing
    // back.
    if (index >= 0 && index < 4)
        radios[index]->setChecked(true);
}

void ComputerParameterPage::slot_ChangePointSpeedValue(int value)
{
    qDebug() << "slot_ChangePointSpeedValue" << QThread::currentThread();
    // Applied at once on each value change, with no batching.
    SysParameterControll::instance()->setSysParameter(PointerSpeedKind, value);
    GAnalytics::instance()->sendOperationEvent(GA_ChangePointerSpeed, QString::number(value), GA_Empty);
}

void ComputerParameterPage::slot_changeTrolleySpeedValue(int value)
{
    // A value of -1 passes one screen per notch through unchanged; only its analytics label
    // differs.
    SysParameterControll::instance()->setSysParameter(WheelLinesKind, value);
    GAnalytics::instance()->sendOperationEvent(
        GA_ChangeWheelSpeed, value == OneScreenPerNotch ? OneScreenLabel : QString::number(value), GA_Empty);
}

void ComputerParameterPage::on_ScrollByNumberRadioButton_clicked()
{
    m_wheelLinesField->setSpinBoxEnabled(true);
    // Re-applies the value still in the field; for example, a field showing 5 writes 5 lines
    // again.
    slot_changeTrolleySpeedValue(m_wheelLinesField->spinBoxValue());
    GAnalytics::instance()->sendUIEvent(GA_MainSettings, QStringLiteral("一次按设置的行数滚动") + GA_Button, GA_Computer);
}

void ComputerParameterPage::on_ScrollOneScreenRadioButton_clicked()
{
    // The field is only disabled, so its number is still there if the by-number radio is chosen
    // again.
    m_wheelLinesField->setSpinBoxEnabled(false);
    slot_changeTrolleySpeedValue(OneScreenPerNotch);
    GAnalytics::instance()->sendUIEvent(GA_MainSettings, QStringLiteral("一次滚动一个屏幕") + GA_Button, GA_Computer);
}

void ComputerParameterPage::sendReportRate(int index, const QString &rateName)
{
    // The device change goes out before the analytics event.
    emit sig_SendReportRate(index);
    GAnalytics::instance()->sendUIEvent(GA_MainSettings, GA_ChangeUSBReportRate + rateName + GA_Button, GA_Mouse);
}

void ComputerParameterPage::on_Hz125RadioButton_clicked()
{
    // Index 0 matches the first entry of the radio array in setReportRateOnPage.
    sendReportRate(0, QStringLiteral("Hz125"));
}

void ComputerParameterPage::on_Hz250RadioButton_clicked()
{
    sendReportRate(1, QStringLiteral("Hz250"));
}

void ComputerParameterPage::on_Hz500RadioButton_clicked()
{
    sendReportRate(2, QStringLiteral("Hz500"));
}

void ComputerParameterPage::on_Hz1000RadioButton_clicked()
{
    sendReportRate(3, QStringLiteral("Hz1000"));
}
