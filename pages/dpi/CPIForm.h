#pragma once

#include <QWidget>

class MySlider;
class USpinBox;

namespace Ui {
class CPIForm;
}

// One DPI level of the DPI page: its number, an enable box, a slider and a spin box over the
// range of the connected mouse type, with the range's ends under the slider. The row reports
// only what the user finished (a released drag, a committed spin box value, a click on the
// box); values set by the page are shown silently.
class CPIForm : public QWidget
{
    Q_OBJECT
public:
    CPIForm(QWidget *parent, int level);
    ~CPIForm() override;

    // Rebuilds the slider and the spin box for the type's range and grid.
    void setMouseType(int mouseType);
    // Shows a value and enable state without reporting them. 0 keeps the current value; the
    // value is clamped to the range but not snapped to the grid.
    void setCPIValue(int value, bool enabled);

    // The value the slider holds (200 before the first setMouseType) and the box's state.
    int cpiValue() const;
    bool isCPIEnabled() const;
    void setCPIEnabled(bool enabled);

    // Public so that the page can hand over a release the main window caught: it ends a drag
    // released outside the slider.
    void mouseReleaseEvent(QMouseEvent *event) override;

signals:
    void sig_CurrentCPIValue();
    void sig_CheckIsLastOneCPI(int level);

private slots:
    void on_CPICheckBox_stateChanged(int state);
    void on_CPICheckBox_clicked();
    void slot_ToSigCPISliderValue();
    void slot_ToSigCPISpinboxValue();
    void slot_SetCPISliderValue(int value);
    void slot_SetCPISpinboxValue(int value);
    void slot_ValueChanging(bool moving);

private:
    void buildValueControls(int mouseType);
    void connectValueControls();
    void setControlsEnabled(bool enabled);

    Ui::CPIForm *ui;
    int m_level;
    int m_minimum = 0;
    int m_maximum = 0;
    MySlider *m_slider = nullptr;
    USpinBox *m_spinBox = nullptr;
};
