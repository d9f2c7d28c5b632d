#include "pages/controls/StepSpinBoxes.h"

#include "pages/style/StyleSheetHelpers.h"

#include <QDebug>
#include <QLineEdit>

namespace {

const QRect dpiEdit(0, 0, 49, 21);
const QRect dpiUp(50, 0, 15, 10);
const QRect dpiDown(50, 10, 15, 10);

} // namespace

OneKindStepUSpinBox::OneKindStepUSpinBox(QWidget *parent, int minimum, int maximum, int step)
    : USpinBox(parent)
{
    placeParts(dpiEdit, dpiUp, dpiDown);
    m_minimum = minimum;
    m_maximum = maximum;
    m_step = step;
    m_lineEdit->setText(QString::number(minimum));
}

TwoKindsStepUSpinBox::TwoKindsStepUSpinBox(QWidget *parent, int minimum, int maximum, int lowStep, int highStep,
                                           int threshold)
    : USpinBox(parent)
{
    placeParts(dpiEdit, dpiUp, dpiDown);
    m_minimum = minimum;
    m_maximum = maximum;
    m_step = lowStep;
    m_highStep = highStep;
    m_threshold = threshold;
    m_lineEdit->setText(QString::number(minimum));
}

void TwoKindsStepUSpinBox::slot_UpButtonClicked()
{
    qDebug() << "TwoKindsStepUSpinBox slot_UpButtonClicked";
    const int value = spinBoxValue();
    if (value < m_maximum)
        applyValue(value + (value < m_threshold ? m_step : m_highStep));
}

void TwoKindsStepUSpinBox::slot_DownButtonClicked()
{
    qDebug() << "TwoKindsStepUSpinBox slot_DownButtonClicked";
    const int value = spinBoxValue();
    if (value > m_minimum)
        applyValue(value - (value > m_threshold ? m_highStep : m_step));
}

OneKindStepOfComputerParameterUSpinBox::OneKindStepOfComputerParameterUSpinBox(QWidget *parent, int minimum,
                                                                               int maximum, int step)
    : USpinBox(parent)
{
    placeParts(QRect(0, 0, 49, 22), QRect(53, 0, 16, 11), QRect(53, 11, 16, 11));
    m_minimum = minimum;
    m_maximum = maximum;
    m_step = step;
    m_lineEdit->setText(QString::number(minimum));
    setStyleSheet(getSpinBoxStyleSheet());
}
