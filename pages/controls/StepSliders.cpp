/*
 * Concrete DPI and brightness sliders. A press or move sets a raw value from the pointer through
 * positionValue, and on release adjustValue snaps that value to the grid. adjustValue then stores
 * the snapped value and reports it once with sig_SliderValueChange. The _Double variant only
 * changes how the raw position is turned into an integer.
 */
#include "pages/controls/StepSliders.h"

#include "style/StyleSheetHelpers.h"
#include "profile/MouseType.h"

#include <QDebug>
#include <cmath>

TwoKindStepOfMySlider::TwoKindStepOfMySlider(QWidget *parent, int minimum, int maximum, int lowStep, int highStep,
                                             int threshold)
    : MySlider(parent)
{
    // The size is fixed; the page only moves the slider.
    resize(188, 20);
    setStyleSheet(getSliderStyleSheet());
    setRange(minimum, maximum);
    setSingleStep(lowStep);
    m_lowStep = lowStep;
    m_highStep = highStep;
    m_threshold = threshold;
}

int TwoKindStepOfMySlider::returnValue()
{
    qDebug() << "TwoKindStepCPISlider::returnValue" << value();
    return value();
}

void TwoKindStepOfMySlider::setValueFromPosition(QMouseEvent *event)
{
    // The value is cut, not rounded: 1099.7 becomes 1099. The grid is only applied on release.
    setValue(int(positionValue(event)));
}

void TwoKindStepOfMySlider::adjustValue()
{
    // The step sizes and threshold stored by the constructor, together with the current range,
    // feed the two-step snap.
    const int snapped = adjustTwoStepDPIValue(value(), m_threshold, minimum(), maximum(), m_lowStep, m_highStep);
    setValue(snapped);
    setSliderPosition(snapped);
    // This runs after setValue has already fired valueChanged, so listeners that mirror the value
    // already show the snapped number when this single report arrives.
    emit sig_SliderValueChange(snapped);
}

OneKindSingleStepOfMySlider::OneKindSingleStepOfMySlider(QWidget *parent, int minimum, int maximum, int step)
    : MySlider(parent)
{
    resize(188, 20);
    setStyleSheet(getSliderStyleSheet());
    // setMinimum is applied before setMaximum, and Qt keeps minimum <= maximum at each step, so
    // any new range ends as given when minimum <= maximum.
    setRangeAndStep(minimum, maximum, step);
}

void OneKindSingleStepOfMySlider::setRangeAndStep(int minimum, int maximum, int step)
{
    setMinimum(minimum);
    setMaximum(maximum);
    setSingleStep(step);
}

int OneKindSingleStepOfMySlider::returnValue()
{
    qDebug() << "OneKindSingleStepCPISlider::returnValue" << value();
    return value();
}

void OneKindSingleStepOfMySlider::setValueFromPosition(QMouseEvent *event)
{
    setValue(int(positionValue(event)));
}

void OneKindSingleStepOfMySlider::adjustValue()
{
    // The snap uses singleStep(), so a later setRangeAndStep changes the grid too.
    const int snapped = adjustOneStepDPIValue(value(), minimum(), maximum(), singleStep());
    setValue(snapped);
    setSliderPosition(snapped);
    emit sig_SliderValueChange(snapped);
}

OneKindSingleStepOfMySlider_Double::OneKindSingleStepOfMySlider_Double(QWidget *parent, int minimum, int maximum,
                                                                       int step)
    : OneKindSingleStepOfMySlider(parent, 50, 2000, 200)
{
    setRangeAndStep(minimum, maximum, step);
}

void OneKindSingleStepOfMySlider_Double::setValueFromPosition(QMouseEvent *event)
{
    double position = positionValue(event);
    // A fraction of exactly one half rounds down.
    if (position - std::trunc(position) > 0.5)
        position += 1;
    setValue(int(position));
}
