#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// Numeric entry of the settings pages: a line edit with a small up and down button. A step
// button or typed text committed by leaving the line edit with the pointer reports the new
// value once through sig_SpinBoxValueChange; Enter and focus changes commit nothing.
class USpinBox : public QWidget
{
    Q_OBJECT
public:
    explicit USpinBox(QWidget *parent = nullptr);

    // Typed text is committed only while this is on; also enables or disables the whole box.
    void setSpinBoxEnabled(bool on);
    // Shows and stores the value as it is: no clamping, no signal.
    void setSpinBoxValue(int value);
    // The text as a number; 0 when it is not one.
    int spinBoxValue() const;
    // Clamps to the range, shows and stores the value and reports it.
    void applyValue(int value);

signals:
    void sig_SpinBoxValueChange(int value);
    void sig_CpiSliderChange(bool type);

public slots:
    virtual void slot_UpButtonClicked();
    virtual void slot_DownButtonClicked();
    virtual void slot_LineEditEditFinished();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void placeParts(const QRect &edit, const QRect &up, const QRect &down);

    QLineEdit *m_lineEdit;
    QPushButton *m_upButton;
    QPushButton *m_downButton;
    int m_minimum = 1;
    int m_maximum = 100;
    int m_step = 1;      // the low step of the two-step box
    int m_highStep = 1;  // two-step box only
    int m_threshold = 1; // two-step box only
    int m_value = 200;   // last value shown by a silent set or a change
    bool m_editEnabled = false;
};
