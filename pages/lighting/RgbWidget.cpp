/*
 * Builds three stepped spin boxes for red, green and blue (0 to 255) and turns the user's edits
 * into one opaque colour. Each channel slot stores its channel and reports the whole colour made
 * from the three stored channels. An edit to red therefore carries the last green and blue too.
 * setColor refreshes the stored channels and the boxes without emitting anything itself.
 */
#include "pages/lighting/RgbWidget.h"

#include "pages/controls/StepSpinBoxes.h"
#include "ui_RgbWidget.h"

RgbWidget::RgbWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::RgbWidget)
{
    ui->setupUi(this);
    // All boxes sit at x 48 and are 68 by 20 pixels; only their vertical positions differ: 9, 48
    // and 86.
    m_redBox = makeBox(9);
    m_greenBox = makeBox(48);
    m_blueBox = makeBox(86);
    connect(m_redBox, &USpinBox::sig_SpinBoxValueChange, this, &RgbWidget::slot_textChange_red);
    connect(m_greenBox, &USpinBox::sig_SpinBoxValueChange, this, &RgbWidget::slot_textChange_green);
    connect(m_blueBox, &USpinBox::sig_SpinBoxValueChange, this, &RgbWidget::slot_textChange_blue);
}

RgbWidget::~RgbWidget()
{
    delete ui;
}

OneKindStepUSpinBox *RgbWidget::makeBox(int y)
{
    // Range 0 to 255 with a step of 1, parented to this widget so Qt deletes it with the widget.
    auto *box = new OneKindStepUSpinBox(this, 0, 255, 1);
    box->setGeometry(48, y, 68, 20);
    box->setSpinBoxEnabled(true);
    return box;
}

void RgbWidget::setColor(const QColor &color)
{
    // Stored before the boxes are set, so a later single-channel edit combines with this colour's
    // other two channels.
    m_red = color.red();
    m_green = color.green();
    m_blue = color.blue();
    m_redBox->setSpinBoxValue(m_red);
    m_greenBox->setSpinBoxValue(m_green);
    m_blueBox->setSpinBoxValue(m_blue);
}

void RgbWidget::slot_textChange_red(int inputValue)
{
    m_red = inputValue;
    reportColor();
}

void RgbWidget::slot_textChange_green(int inputValue)
{
    m_green = inputValue;
    reportColor();
}

void RgbWidget::slot_textChange_blue(int inputValue)
{
    m_blue = inputValue;
    reportColor();
}

void RgbWidget::reportColor()
{
    // Alpha is fixed at 255; for example red 255, green 128, blue 0 reports QColor(255, 128, 0,
    // 255).
    emit signal_colorChanged(QColor::fromRgb(m_red, m_green, m_blue, 255));
}
