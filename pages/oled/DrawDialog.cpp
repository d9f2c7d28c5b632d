#include "pages/oled/DrawDialog.h"

#include "pages/PagesResources.h"
#include "pages/controls/StepSliders.h"
#include "pages/oled/DrawBorderWidget.h"
#include "pages/oled/PictureFileChooser.h"
#include "style/StyleSheetHelpers.h"
#include "profile/PathHelpers.h"
#include "profile/PictureBounds.h"
#include "profile/WidgetStyling.h"
#include "profile/stores/MouseConfigControl.h"
#include "share/GSMWidgetTipsCtl.h"
#include "ui_DrawDialog.h"

#include <QDebug>
#include <QDir>

namespace {

QString picture(const QString &name)
{
    return QStringLiteral("url(:/pictures/pictures/") + name + QStringLiteral(")");
}

// A tool button: its normal picture, and the pressed one while the mouse button is down.
QString toolButtonSheet(const QString &normal, const QString &pressed)
{
    return QStringLiteral("QPushButton{border:0px;border-image: ") + picture(normal)
           + QStringLiteral(";}QPushButton:pressed{border-image: ") + picture(pressed) + QStringLiteral(";}");
}

QString toolButtonSheet(const QString &name)
{
    return toolButtonSheet(name + QStringLiteral("_normal.png"), name + QStringLiteral("_press.png"));
}

// Layout of the editor for one kind of screen; the canvas itself stays at 110, 114.
struct DrawLayout
{
    int canvasWidth;
    int canvasHeight;
    double scale;
    QRect blackWidget;
    QPoint darkIcon;
    QPoint slider;
    QPoint brightIcon;
    QPoint changeBackgroundButton;
    QPoint okButton;
};

// 128 x 32 screen of type 8.
const DrawLayout wideScreenLayout = {384, 96, 3, QRect(21, 114, 554, 96), QPoint(25, 234), QPoint(53, 239),
                                     QPoint(556, 233), QPoint(21, 275), QPoint(492, 275)};
// 64 x 48 screen of the other OLED mice.
const DrawLayout smallScreenLayout = {384, 288, 6, QRect(21, 114, 558, 288), QPoint(15, 428), QPoint(53, 431),
                                      QPoint(556, 425), QPoint(21, 467), QPoint(492, 467)};

const DrawLayout &layoutFor(int mouseType)
{
    return mouseType == 8 ? wideScreenLayout : smallScreenLayout;
}

// The text size list was made for the 288-pixel-tall canvas of the 64 x 48 screen, where a
// size is the canvas's text size as it stands. Taken as it is on the 96-pixel canvas of the
// 128 x 32 screen, even its smallest size is taller than the screen; in proportion to the
// canvas's height the text takes the same share of either screen's height.
int canvasTextSize(int listedSize, const DrawLayout &layout)
{
    return listedSize * layout.canvasHeight / smallScreenLayout.canvasHeight;
}

} // namespace

DrawDialog::DrawDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DrawDialog)
    , m_fileChooser(systemPictureFileChooser())
{
    // Given a parent, the editor is a page of it from its first widget on, not a window moved
    // in afterwards (moving it in styled again what its set-up had styled), and it is styled,
    // its pictures decoded, when it is first shown: only mice with a screen ever show it.
    if (parent) {
        setParent(parent, Qt::Widget | Qt::FramelessWindowHint);
        styleWidgetsWhenFirstShown(this);
    }
    initPagesResources();
    ui->setupUi(this);
    if (isWindow())
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    ui->Recall_Button->hide();
    initText();

    m_brightnessSlider = new OneKindSingleStepOfMySlider(this, 5, 100, 1);
    m_brightnessSlider->resize(490, 10);
    m_brightnessSlider->setStyleSheet(getOLEDSliderStyleSheet());
    connect(m_brightnessSlider, &MySlider::sig_SliderValueChange, this, &DrawDialog::sig_OLEDScreenLightIntensity);

    ui->changeBackgroundButton->setText(tr("切换背景颜色"));
    ui->DrawOkButton->setText(tr("应用"));
    ui->DrawOkButton->setStyleSheet(getFlatButtonStyleSheet());
    applyLooks();
    setMouseType(0);
}

DrawDialog::~DrawDialog()
{
    delete ui;
}

void DrawDialog::applyLooks()
{
    ui->BackgroundWidget->setStyleSheet(QStringLiteral("QWidget#BackgroundWidget{border-image: ")
                                        + picture(QStringLiteral("zhu_shubiaokuang.png")) + QStringLiteral(";}"));
    ui->TextEditButton->setStyleSheet(toolButtonSheet(QStringLiteral("zhu_oled_bianji")));
    ui->Brush_Button->setStyleSheet(toolButtonSheet(QStringLiteral("zhu_oled_bi")));
    ui->AddPictureButton->setStyleSheet(toolButtonSheet(QStringLiteral("zhu_oled_tupian")));
    ui->Erase_Button->setStyleSheet(toolButtonSheet(QStringLiteral("zhu_oled_qingchu")));
    ui->DrawSaveButton->setStyleSheet(
        toolButtonSheet(QStringLiteral("led_Save_nr.png"), QStringLiteral("led_Save_ov.png")));
    ui->Recall_Button->setStyleSheet(toolButtonSheet(QStringLiteral("zhu_oled_fanhui")));
    ui->ShareButton->setStyleSheet(getFlatButtonStyleSheet());
    ui->PopularRecommendationButton->setStyleSheet(getFlatButtonStyleSheet());
    ui->changeBackgroundButton->setStyleSheet(getFlatButtonStyleSheet());
    ui->darkIconLabel->setStyleSheet(QStringLiteral("border-image: ")
                                     + picture(QStringLiteral("zhu_oled_yansean_press.png")) + QLatin1Char(';'));
    ui->brightIconLabel->setStyleSheet(QStringLiteral("border-image: ")
                                       + picture(QStringLiteral("zhu_oled_yanseliang_press.png")) + QLatin1Char(';'));
}

void DrawDialog::initText()
{
    ui->ShareButton->setText(tr("分享"));
    ui->PopularRecommendationButton->setText(tr("热门推荐"));
}

void DrawDialog::setMouseType(int mouseType)
{
    m_mouseType = mouseType;
    const DrawLayout &layout = layoutFor(mouseType);
    ui->DrawWidget->setCanvasSize(layout.canvasWidth, layout.canvasHeight);
    ui->DrawWidget->resize(layout.canvasWidth, layout.canvasHeight);
    ui->DrawWidget->setScale(layout.scale);
    ui->DrawWidget->setTextFontSize(canvasTextSize(m_textSize, layout));
    ui->BlackWidget->setGeometry(layout.blackWidget);
    ui->darkIconLabel->move(layout.darkIcon);
    m_brightnessSlider->move(layout.slider);
    ui->brightIconLabel->move(layout.brightIcon);
    ui->changeBackgroundButton->move(layout.changeBackgroundButton);
    ui->DrawOkButton->move(layout.okButton);
}

void DrawDialog::setConfigNumber(const QString &configNumber)
{
    m_configNumber = configNumber;
    ui->DrawWidget->clearCanvas();
    ui->DrawWidget->loadConfigPicture(MouseConfigControl::instance()->getMouseType(), configNumber);
}

void DrawDialog::setBrightness(int brightness)
{
    m_brightnessSlider->setValue(brightness);
}

void DrawDialog::setFileChooser(PictureFileChooser *chooser)
{
    m_fileChooser = chooser ? chooser : systemPictureFileChooser();
}

void DrawDialog::slot_SetLineEditFontSize(int size)
{
    m_textSize = size;
    ui->DrawWidget->setTextFontSize(canvasTextSize(size, layoutFor(m_mouseType)));
}

void DrawDialog::slot_loadImage()
{
}

void DrawDialog::brushButtonSelected(bool brushButtonClick)
{
    DrawBorderWidget *canvas = ui->DrawWidget;
    if (brushButtonClick) {
        canvas->setDrawing(true);
        ui->Brush_Button->setStyleSheet(getBrushButtonPressedStyleSheet());
        ui->Recall_Button->show();
    } else {
        canvas->setDrawing(false);
        canvas->setTextEditing(false);
        ui->Brush_Button->setStyleSheet(getBrushButtonNormalStyleSheet());
        ui->Recall_Button->hide();
    }
    canvas->setTextEditing(false);
    ui->TextEditButton->setStyleSheet(getTextEditButtonNormalStyleSheet());
}

void DrawDialog::textEditButtonSelected(bool textEditButtonClick)
{
    if (textEditButtonClick) {
        ui->DrawWidget->setDrawing(false);
        ui->Brush_Button->setStyleSheet(getBrushButtonNormalStyleSheet());
        ui->Recall_Button->hide();
    }
    ui->DrawWidget->setTextEditing(true);
    ui->TextEditButton->setStyleSheet(getTextEditButtonPressedStyleSheet());
}

void DrawDialog::on_Brush_Button_clicked()
{
    brushButtonSelected(!ui->DrawWidget->isDrawing());
}

void DrawDialog::on_TextEditButton_clicked()
{
    if (ui->DrawWidget->isTextEditing())
        brushButtonSelected(false);
    else
        textEditButtonSelected(true);
}

void DrawDialog::on_Recall_Button_clicked()
{
    ui->DrawWidget->undoStroke();
}

void DrawDialog::on_Erase_Button_clicked()
{
    ui->DrawWidget->clearCanvas();
}

void DrawDialog::on_changeBackgroundButton_clicked()
{
    ui->DrawWidget->toggleBackground();
}

void DrawDialog::on_AddPictureButton_clicked()
{
    // "*.BMP" too: on this file system the filter is case-sensitive, and our own saved
    // pictures end in ".BMP".
    const QString file = m_fileChooser->openFileName(this, tr(""), pictureChooserStartFolder(),
                                                     tr("Images (*.bmp)").replace(QStringLiteral("*.bmp"),
                                                                                  QStringLiteral("*.bmp *.BMP")));
    qDebug() << "on_AddPictureButton_clicked" << file;
    if (file.isEmpty())
        return;
    // The chosen picture replaces strokes, text and the previous picture; one that cannot be
    // read leaves the canvas as it was.
    if (readBoundedImage(file).isNull()) {
        GSMWidgetTipsCtl::instance().showTips(tr("图片无法读取"), GSMDialogTipsFail, 2000);
        return;
    }
    ui->DrawWidget->clearCanvas();
    ui->DrawWidget->setPicturePath(file);
}

void DrawDialog::on_DrawSaveButton_clicked()
{
    const QString path = m_fileChooser->saveFileName(
        this, tr("Save File"), QDir(pictureChooserStartFolder()).filePath(QStringLiteral("drawImage.BMP")),
        tr("Images (*.BMP)"));
    qDebug() << "on_DrawSaveButton_clicked" << path;
    // A cancelled dialog writes nothing but still commits the typed text.
    if (!ui->DrawWidget->saveDrawImage(path) && !path.isEmpty() && ui->DrawWidget->hasContent())
        showSaveFailure();
}

bool DrawDialog::saveConfigPicture()
{
    return ui->DrawWidget->saveDrawImage(currentPicturePath(m_mouseType, m_configNumber));
}

void DrawDialog::showSaveFailure()
{
    GSMWidgetTipsCtl::instance().showTips(tr("文件保存失败"), GSMDialogTipsFail, 2000);
}

void DrawDialog::on_DrawOkButton_clicked()
{
    const bool hadContent = ui->DrawWidget->hasContent();
    if (saveConfigPicture())
        emit sig_SetImageOnMouse(m_configNumber);
    else if (!hadContent)
        emit sig_SetImageOnMouse(QStringLiteral("0")); // nothing drawn: the mouse's default picture
    else
        showSaveFailure(); // "0" would delete the stored picture: keep it and say so instead
}

void DrawDialog::on_ShareButton_clicked()
{
    if (!ui->DrawWidget->hasContent())
        return;
    if (saveConfigPicture())
        emit sig_ShareOLEDScreen(m_configNumber);
    else
        showSaveFailure();
}

void DrawDialog::on_PopularRecommendationButton_clicked()
{
    emit sig_ToSeePopularRecommendation(ItemTypeOLED);
}
