#pragma once

#include "profile/TransferModel.h"

#include <QDialog>
#include <QString>

class DrawBorderWidget;
class OneKindSingleStepOfMySlider;
class PictureFileChooser;

namespace Ui {
class DrawDialog;
}

// The editor of the picture that mice with an OLED screen show in their picture mode,
// embedded in the OLED sub-page of the main settings page. It always edits the picture of
// the configuration it was handed; "应用" stores it and asks for it to be written to the
// mouse, "分享" stores it and asks for it to be shared. Talks to nothing but its signals.
class DrawDialog : public QDialog
{
    Q_OBJECT
public:
    // With a parent, a frameless child page of it; without, a window of its own.
    explicit DrawDialog(QWidget *parent = nullptr);
    ~DrawDialog() override;

    // Canvas size, scale and layout of the type's screen.
    void setMouseType(int mouseType);
    // The configuration whose stored picture is shown and edited.
    void setConfigNumber(const QString &configNumber);
    QString configNumber() const { return m_configNumber; }
    // Moves the brightness slider without a signal.
    void setBrightness(int brightness);

    // Where the load and save buttons ask for files; null restores the desktop's dialogs.
    void setFileChooser(PictureFileChooser *chooser);

signals:
    // "0" asks the mouse to return to its default picture.
    void sig_SetImageOnMouse(QString configNumber);
    void sig_OLEDScreenLightIntensity(int intensity);
    void sig_ShareOLEDScreen(QString configNumber);
    void sig_ToSeePopularRecommendation(ItemType type = ItemTypeOLED);

public slots:
    // A size of the text size list (150 to 312), fitted to the screen's canvas.
    void slot_SetLineEditFontSize(int size);
    void slot_loadImage();
    void brushButtonSelected(bool brushButtonClick);
    void textEditButtonSelected(bool textEditButtonClick);
    void initText();

private slots:
    void on_DrawSaveButton_clicked();
    void on_DrawOkButton_clicked();
    void on_Brush_Button_clicked();
    void on_Recall_Button_clicked();
    void on_TextEditButton_clicked();
    void on_AddPictureButton_clicked();
    void on_Erase_Button_clicked();
    void on_changeBackgroundButton_clicked();
    void on_PopularRecommendationButton_clicked();
    void on_ShareButton_clicked();

private:
    void applyLooks();
    bool saveConfigPicture();
    static void showSaveFailure();

    Ui::DrawDialog *ui;
    QString m_configNumber = QStringLiteral("1");
    int m_mouseType = 0;
    int m_textSize = 150; // as chosen in the size list
    OneKindSingleStepOfMySlider *m_brightnessSlider = nullptr;
    PictureFileChooser *m_fileChooser;
};
