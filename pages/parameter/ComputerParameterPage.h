#pragma once

#include <QWidget>

class OneKindSingleStepOfMySlider_Double;
class OneKindStepOfComputerParameterUSpinBox;

namespace Ui {
class ComputerParameterPage;
}

// The computer parameter sub-page of the main settings page: the user's pointer speed and
// wheel scroll lines, applied at once through the pointer-parameter controller, and the
// mouse's USB report rate, which leaves as sig_SendReportRate for the device.
class ComputerParameterPage : public QWidget
{
    Q_OBJECT
public:
    explicit ComputerParameterPage(QWidget *parent = nullptr);
    ~ComputerParameterPage() override;

    // Ticks the radio of the index (0 125 Hz .. 3 1000 Hz) silently; other values change nothing.
    void setReportRateOnPage(int index);

signals:
    void sig_SendReportRate(int value);

private slots:
    void slot_ChangePointSpeedValue(int value);
    void slot_changeTrolleySpeedValue(int value);
    void on_Hz125RadioButton_clicked();
    void on_Hz250RadioButton_clicked();
    void on_Hz500RadioButton_clicked();
    void on_Hz1000RadioButton_clicked();
    void on_ScrollByNumberRadioButton_clicked();
    void on_ScrollOneScreenRadioButton_clicked();

private:
    void buildPointerSpeedSlider();
    void buildWheelLinesField();
    void setStyles();
    // Fitted: cut to the widths in the fonts the sheets give (once the page is first shown).
    void setTexts(bool fitted);
    void sendReportRate(int index, const QString &rateName);

    Ui::ComputerParameterPage *ui;
    OneKindSingleStepOfMySlider_Double *m_pointerSpeedSlider = nullptr;
    OneKindStepOfComputerParameterUSpinBox *m_wheelLinesField = nullptr;
};
