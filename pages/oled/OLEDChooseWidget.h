#pragma once

#include <QWidget>

class FontSizeComboBox;

namespace Ui {
class OLEDChooseWidget;
}

// The OLED sub-page of the main settings page: the screen switch, what the screen shows
// (the DPI, the APM or the user's picture) and the text size of the picture editor's text
// tool. The mode last chosen with the screen on is kept in "OLEDStateRecord.ini", so that
// switching the screen on again brings it back.
class OLEDChooseWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OLEDChooseWidget(QWidget *parent = nullptr);
    ~OLEDChooseWidget() override;

    // Shows a mode the mouse reported (0 off, 1 DPI, 2 APM, 3 picture) without a signal and
    // without remembering it; other values leave nothing selected and the screen on.
    void setOLEDParameter(int behaviour);

signals:
    void sig_OLEDScreenParameter(int behaviour);
    void sig_LineEditFontSize(int size);

private slots:
    void on_OLEDCheckBox_clicked();
    void on_CPIRadioButton_clicked();
    void on_APMRadioButton_clicked();
    void on_PictureRadioButton_clicked();
    void fontSizeBeChoose(int id);

private:
    void chooseMode(int behaviour);
    // Fitted: cut to the widths in the fonts the sheets give (once the page is first shown).
    void setTexts(bool fitted);

    Ui::OLEDChooseWidget *ui;
    FontSizeComboBox *m_fontSizeComboBox;
};
