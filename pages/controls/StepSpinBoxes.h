#pragma once

#include "pages/controls/USpinBox.h"

// The spin boxes the pages build. Each shows its minimum until the page sets a value; the
// stored value stays 200 until then.

// One step everywhere: DPI rows of one-step mice, the R, G and B fields of the colour entry.
class OneKindStepUSpinBox : public USpinBox
{
    Q_OBJECT
public:
    OneKindStepUSpinBox(QWidget *parent, int minimum, int maximum, int step);
};

// The low step below the threshold and the high step from it: DPI rows of two-step mice.
// Steps and commits land on that grid only, also from a value shown off the grid.
class TwoKindsStepUSpinBox : public USpinBox
{
    Q_OBJECT
public:
    TwoKindsStepUSpinBox(QWidget *parent, int minimum, int maximum, int lowStep, int highStep, int threshold);

public slots:
    void slot_UpButtonClicked() override;
    void slot_DownButtonClicked() override;

protected:
    int gridValueAtOrBelow(int value) const override;

private:
    int gridValueAbove(int value) const;
};

// The wheel scroll lines of the computer parameter page; a little wider than the DPI boxes.
class OneKindStepOfComputerParameterUSpinBox : public USpinBox
{
    Q_OBJECT
public:
    OneKindStepOfComputerParameterUSpinBox(QWidget *parent, int minimum, int maximum, int step);
};
