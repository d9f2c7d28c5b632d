/*
 * A single DPI level row. setMouseType rebuilds a matched slider and spin box pair for the type's
 * range and grid. The slider's valueChanged is mirrored silently into the spin box, and a
 * committed spin box value moves the slider. Only finished actions report: a snapped slider
 * release, a spin box commit or a check box click emits a signal and sends analytics. Until the
 * first setMouseType, cpiValue returns 200 and setCPIValue only sets the check box.
 */
#include "pages/dpi/CPIForm.h"

#include "shell/analytics/GAnalytics.h"
#include "pages/controls/StepSliders.h"
#include "pages/controls/StepSpinBoxes.h"
#include "style/StyleSheetHelpers.h"
#include "profile/AnalyticsEvents.h"
#include "profile/MouseType.h"
#include "ui_CPIForm.h"

#include <QDebug>
#include <QMouseEvent>

#include <algorithm>

CPIForm::CPIForm(QWidget *parent, int level)
    : QWidget(parent)
    , ui(new Ui::CPIForm)
    , m_level(level)
{
    ui->setupUi(this);
    // The level is 0-based and the label is 1-based, so level 0 shows "1".
    ui->NumberLabel->setText(QString::number(level + 1));
    // The labels' sheets change with the drag state; the size lives in the font so that it
    // survives every restyle.
    for (QLabel *label : {ui->LeftLabel, ui->RightLabel}) {
        QFont font = label->font();
        font.setPixelSize(13);
        label->setFont(font);
    }
}

CPIForm::~CPIForm()
{
    delete ui;
}

void CPIForm::setMouseType(int mouseType)
{
    // Deleting the old controls also removes their connections, so the new pair is the only source
    // of signals. Deleting a null pointer on the first call does nothing.
    delete m_slider;
    delete m_spinBox;
    m_slider = nullptr;
    m_spinBox = nullptr;

    buildValueControls(mouseType);
    // The slider needs an explicit show because it is created after the row may already be
    // visible. The spin box shows itself in its own constructor when its parent is visible.
    m_slider->move(57, 0);
    m_slider->show();
    // This replaces the 65 by 21 size that placeParts gave the spin box.
    m_spinBox->resize(65, 20);
    m_spinBox->move(264, 2);
    connectValueControls();
    // The new controls follow the check box state, which survives the rebuild.
    setControlsEnabled(ui->CPICheckBox->isChecked());
    // The idle style sheets are applied to the freshly built controls.
    slot_ValueChanging(false);
}

void CPIForm::buildValueControls(int mouseType)
{
    if (isOneStepDPIMouse(mouseType)) {
        int step = 0;
        getOneStepDPIRange(mouseType, m_minimum, m_maximum, step);
        m_slider = new OneKindSingleStepOfMySlider(this, m_minimum, m_maximum, step);
        m_spinBox = new OneKindStepUSpinBox(this, m_minimum, m_maximum, step);
    } else {
        int lowStep = 0;
        int highStep = 0;
        int threshold = 0;
        getTwoStepDPIRange(mouseType, m_minimum, m_maximum, lowStep, highStep, threshold);
        m_slider = new TwoKindStepOfMySlider(this, m_minimum, m_maximum, lowStep, highStep, threshold);
        m_spinBox = new TwoKindsStepUSpinBox(this, m_minimum, m_maximum, lowStep, highStep, threshold);
    }
    // The end labels show the range that the range lookup left in m_minimum and m_maximum.
    ui->LeftLabel->setText(QString::number(m_minimum));
    ui->RightLabel->setText(QString::number(m_maximum));
}

void CPIForm::connectValueControls()
{
    // A spin box shown through valueChanged does not emit, so the mirroring cannot loop.
    connect(m_slider, &QSlider::valueChanged, this, &CPIForm::slot_SetCPISpinboxValue);
    // Qt calls slots in connection order, so the slider already holds the committed value when the
    // report slot below reads cpiValue().
    connect(m_spinBox, &USpinBox::sig_SpinBoxValueChange, this, &CPIForm::slot_SetCPISliderValue);
    connect(m_slider, &MySlider::sig_SliderValueChange, this, &CPIForm::slot_ToSigCPISliderValue);
    connect(m_spinBox, &USpinBox::sig_SpinBoxValueChange, this, &CPIForm::slot_ToSigCPISpinboxValue);
    connect(m_slider, &MySlider::sig_IsMovingSlider, this, &CPIForm::slot_ValueChanging);
}

void CPIForm::setControlsEnabled(bool enabled)
{
    if (m_slider)
        m_slider->setEnabled(enabled);
    if (m_spinBox)
        m_spinBox->setSpinBoxEnabled(enabled);
    ui->NumberLabel->setEnabled(enabled);
}

// During a drag, the end labels, spin box and slider switch to their active sheets. The number
// label and check box are restyled only when the drag ends.
void CPIForm::slot_ValueChanging(bool moving)
{
    if (moving) {
        ui->LeftLabel->setStyleSheet(getDPIValueLabelStyleSheet());
        ui->RightLabel->setStyleSheet(getDPIValueLabelStyleSheet());
        if (m_spinBox)
            m_spinBox->setStyleSheet(getSpinBoxActiveStyleSheet());
        if (m_slider)
            m_slider->setStyleSheet(getHandleSliderStyleSheet());
        return;
    }
    ui->NumberLabel->setStyleSheet(getDPIValueLabelStyleSheet());
    ui->LeftLabel->setStyleSheet(getDarkLabelStyleSheet());
    ui->RightLabel->setStyleSheet(getDarkLabelStyleSheet());
    if (m_spinBox)
        m_spinBox->setStyleSheet(getSpinBoxStyleSheet());
    ui->CPICheckBox->setStyleSheet(getCheckBoxHoverStyleSheet());
    if (m_slider)
        m_slider->setStyleSheet(getSliderStyleSheet());
}

void CPIForm::setCPIValue(int value, bool enabled)
{
    ui->CPICheckBox->setChecked(enabled);
    setControlsEnabled(enabled);
    qDebug() << "CPIForm setCPIValue" << value;
    if (!m_slider)
        return;
    // A value of 0 keeps the slider's own value, which the subclass's returnValue gives as
    // value().
    if (value == 0)
        value = m_slider->returnValue();
    // Example with range 400..16000: 200 is shown as 400. Neither control reports the value,
    // because setSpinBoxValue is silent and valueChanged only mirrors into the spin box.
    value = std::clamp(value, m_minimum, m_maximum);
    m_slider->setValue(value);
    m_spinBox->setSpinBoxValue(value);
}

int CPIForm::cpiValue() const
{
    // The value is read from the slider only; the spin box text is not consulted.
    return m_slider ? m_slider->returnValue() : 200;
}

bool CPIForm::isCPIEnabled() const
{
    return ui->CPICheckBox->isChecked();
}

void CPIForm::setCPIEnabled(bool enabled)
{
    ui->CPICheckBox->setChecked(enabled);
}

void CPIForm::mouseReleaseEvent(QMouseEvent *event)
{
    // The event is forwarded whether or not a drag is running; the slider itself ignores a release
    // without a drag.
    if (m_slider)
        m_slider->mouseReleaseEvent(event);
}

void CPIForm::on_CPICheckBox_stateChanged(int state)
{
    // This also runs when setCPIEnabled or setCPIValue changes the state, so the controls always
    // follow the box. Qt::PartiallyChecked changes nothing.
    if (state == Qt::Checked)
        setControlsEnabled(true);
    else if (state == Qt::Unchecked)
        setControlsEnabled(false);
}

void CPIForm::on_CPICheckBox_clicked()
{
    qDebug() << "on_CPICheckBox_clicked";
    // This handler runs only on a user click, because setChecked does not emit clicked. An uncheck
    // only passes the level on in the signal and reports no value.
    if (!ui->CPICheckBox->isChecked()) {
        emit sig_CheckIsLastOneCPI(m_level);
    } else {
        // A check re-applies the slider's value, clamped, to both controls before it is reported.
        setCPIValue(cpiValue(), true);
        emit sig_CurrentCPIValue();
    }
    // The analytics event is sent for both checking and unchecking.
    GAnalytics::instance()->sendUIEvent(GA_ChangeCPI_CheckBox, GA_Mouse, GA_MainSettings);
}

void CPIForm::slot_ToSigCPISliderValue()
{
    emit sig_CurrentCPIValue();
    GAnalytics::instance()->sendUIEvent(GA_ChangeCPI_Slider, GA_Mouse, GA_MainSettings);
    // The operation event carries the value read after the snap and the 1-based level.
    GAnalytics::instance()->sendOperationEvent(GA_ChangeCPI_, QString::number(cpiValue()),
                                               QString::number(m_level + 1));
}

void CPIForm::slot_ToSigCPISpinboxValue()
{
    emit sig_CurrentCPIValue();
    // The spin box path counts as a slider change too.
    GAnalytics::instance()->sendUIEvent(GA_ChangeCPI_Slider, GA_Mouse, GA_MainSettings);
}

void CPIForm::slot_SetCPISliderValue(int value)
{
    // setValue fires valueChanged, which writes the same value back to the spin box without a
    // report.
    if (m_slider)
        m_slider->setValue(value);
}

void CPIForm::slot_SetCPISpinboxValue(int value)
{
    if (m_spinBox)
        m_spinBox->setSpinBoxValue(value);
}
