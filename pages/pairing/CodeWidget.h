#pragma once

#include <QWidget>

namespace Ui {
class CodeWidget;
}

// The pairing page: a two-step guide that pairs a wireless receiver with its mouse. Step 1
// asks to plug the receiver in, switch the mouse off and press "配对" (sig_startCode); once
// the receiver is in pairing mode the main window shows step 2, which asks to switch the
// mouse on and press the left, middle and right buttons together. The page talks to no
// device: the main window relays its signals to the device controller.
class CodeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CodeWidget(QWidget *parent = nullptr);
    ~CodeWidget() override;

    // Step 1; the main window shows it at every entry to the page.
    void showFirstStepPage();
    // Step 2, after the receiver has entered pairing mode.
    void showPressButtonsPage();

signals:
    void sig_startCode();
    void sig_stopCode();

private slots:
    void on_pushButton_code_clicked();
    void on_pushButton_stopCode_clicked();
    void on_pushButton_stopCode_3_clicked();

private:
    // Fitted: cut to the widths in the fonts the sheets give (once the page is first shown).
    void setTexts(bool fitted);

    Ui::CodeWidget *ui;
};
