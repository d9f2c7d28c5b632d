#pragma once

#include "pages/controls/MySlider.h"

// The sliders the pages build; each snaps to its grid when a drag ends (see the snap rules
// adjustOneStepDPIValue and adjustTwoStepDPIValue of the mouse types).

// The low step below the threshold and the high step from it: DPI rows of two-step mice.
class TwoKindStepOfMySlider : public MySlider
{
    Q_OBJECT
public:
    TwoKindStepOfMySlider(QWidget *parent, int minimum, int maximum, int lowStep, int highStep, int threshold);

    int returnValue() override;
    void setValueFromPosition(QMouseEvent *event) override;
    void adjustValue() override;

private:
    int m_lowStep = 200;
    int m_highStep = 200;
    int m_threshold = 2000;
};

// One step, the slider's single step: DPI rows of one-step mice, the OLED brightness.
class OneKindSingleStepOfMySlider : public MySlider
{
    Q_OBJECT
public:
    OneKindSingleStepOfMySlider(QWidget *parent, int minimum, int maximum, int step);

    void setRangeAndStep(int minimum, int maximum, int step);

    int returnValue() override;
    void setValueFromPosition(QMouseEvent *event) override;
    void adjustValue() override;
};

// Rounds the pressed position to the nearest value instead of cutting it: the small ranges
// of the lighting page and the pointer speed, where a cut would favour the lower value.
class OneKindSingleStepOfMySlider_Double : public OneKindSingleStepOfMySlider
{
    Q_OBJECT
public:
    OneKindSingleStepOfMySlider_Double(QWidget *parent, int minimum, int maximum, int step);

    void setValueFromPosition(QMouseEvent *event) override;
};
