/*
 * Spin boxes with fixed part layouts and step rules. The one-step boxes keep USpinBox's plain
 * stepping. The two-step box overrides both step slots and gridValueAtOrBelow so that buttons and
 * typed commits land on a grid: the low step below the threshold and the high step from it. All of
 * them commit through USpinBox::applyValue.
 */
#include "pages/controls/StepSpinBoxes.h"

#include "style/StyleSheetHelpers.h"

#include <QDebug>
#include <QLineEdit>

#include <algorithm>

namespace {

// Shared DPI layout: the buttons are stacked to the right of the edit, and placeParts sizes the
// box to their union, 65 by 21.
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

// The two-step box keeps to its grid (multiples of the low step below the threshold, of the
// high step from it): the Corvo firmware has a code for each grid value only, and an
// off-grid value would be written as a disabled level.
int TwoKindsStepUSpinBox::gridValueAtOrBelow(int value) const
{
    // Example with low 50, high 100, threshold 2000: 1975 gives 1950, and 2150 gives 2100. A
    // result never drops below the threshold from above, never drops below the minimum, and a zero
    // step leaves the value as it is.
    int grid = value;
    if (value >= m_threshold)
        grid = std::max(m_threshold, m_highStep > 0 ? value - value % m_highStep : value);
    else if (m_step > 0)
        grid = value - value % m_step;
    return std::max(grid, m_minimum);
}

int TwoKindsStepUSpinBox::gridValueAbove(int value) const
{
    // Example with the same grid: 1950 and an off-grid 1975 both give 2000, and 2000 gives 2100.
    // In the low part the result is capped at the threshold so it cannot skip over it, and every
    // result is capped at the maximum.
    int next = value + 1;
    if (value < m_threshold) {
        if (m_step > 0)
            next = (value / m_step + 1) * m_step;
        next = std::min(next, m_threshold);
    } else if (m_highStep > 0) {
        next = (value / m_highStep + 1) * m_highStep;
    }
    return std::min(next, m_maximum);
}

void TwoKindsStepUSpinBox::slot_UpButtonClicked()
{
    qDebug() << "TwoKindsStepUSpinBox slot_UpButtonClicked";
    const int value = spinBoxValue();
    if (value < m_maximum)
        applyValue(gridValueAbove(value));
}

void TwoKindsStepUSpinBox::slot_DownButtonClicked()
{
    qDebug() << "TwoKindsStepUSpinBox slot_DownButtonClicked";
    const int value = spinBoxValue();
    // Stepping down from value - 1 always moves to a grid point strictly below. Example: 2000 goes
    // to 1999, which snaps to 1950, and 2100 goes to 2099, which snaps to 2000.
    if (value > m_minimum)
        applyValue(gridValueAtOrBelow(value - 1));
}

OneKindStepOfComputerParameterUSpinBox::OneKindStepOfComputerParameterUSpinBox(QWidget *parent, int minimum,
                                                                               int maximum, int step)
    : USpinBox(parent)
{
    // These wider parts give the box a size of 69 by 22.
    placeParts(QRect(0, 0, 49, 22), QRect(53, 0, 16, 11), QRect(53, 11, 16, 11));
    m_minimum = minimum;
    m_maximum = maximum;
    m_step = step;
    m_lineEdit->setText(QString::number(minimum));
    setStyleSheet(getSpinBoxStyleSheet());
}
