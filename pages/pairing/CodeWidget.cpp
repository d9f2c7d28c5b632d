/*
 * Shows the pairing page's two steps and turns its buttons into sig_startCode and sig_stopCode.
 * Both stop buttons are hidden when the page is built. The start button and the second stop button
 * log an analytics UI event under the pairing screen name before signalling. The first stop button
 * signals without logging.
 */
#include "pages/pairing/CodeWidget.h"

#include "shell/analytics/GAnalytics.h"
#include "pages/PagesResources.h"
#include "profile/AnalyticsEvents.h"
#include "profile/TextFitting.h"
#include "profile/WidgetStyling.h"
#include "ui_CodeWidget.h"

namespace {

// Analytics name of this screen, passed with both logged button events.
const QString pairingScreen = QStringLiteral("对码界面");

} // namespace

CodeWidget::CodeWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::CodeWidget)
{
    styleWidgetsWhenFirstShown(this);
    initPagesResources();
    ui->setupUi(this);
    // Both stop buttons start hidden; their slots still emit sig_stopCode if they are ever
    // clicked.
    ui->pushButton_stopCode->hide();
    ui->pushButton_stopCode_3->hide();

    // The texts are fitted in the fonts the page's style sheets give them, once it is shown;
    // the pictures of the two steps wait until each step is shown.
    setTexts(false);
    // The second pass, on first show, fits each text in the font its style sheet gives.
    runWhenFirstShown(this, [this] { setTexts(true); });
}

void CodeWidget::setTexts(bool fitted)
{
    setLabelText(ui->label_code_3_5, tr("配对"), fitted);
    setLabelText(ui->receiverLabel, tr("将接收器插入电脑"), fitted);
    setLabelText(ui->closeMousePowerLabel, tr("关闭鼠标电源开关"), fitted);
    setLabelText(ui->clickMacthButtonLabel, tr("点击下方的“配对”按钮"), fitted);
    setLabelText(ui->openMousePowerLabel, tr("打开鼠标电源开关"), fitted);
    setLabelText(ui->pressLeftMiddleRightLabel, tr("请同时按下左、中、右三键"), fitted);
    setPushButtonText(ui->pushButton_code, tr("配对"), 1.0, fitted);
    setPushButtonText(ui->pushButton_stopCode, tr("退出配对"), 1.0, fitted);
}

CodeWidget::~CodeWidget()
{
    delete ui;
}

void CodeWidget::showFirstStepPage()
{
    // Switches the stacked widget only; no signal is emitted and no device is touched.
    ui->stackedWidget_Code->setCurrentWidget(ui->page_code_1);
}

void CodeWidget::showPressButtonsPage()
{
    ui->stackedWidget_Code->setCurrentWidget(ui->page_code_2);
}

void CodeWidget::on_pushButton_code_clicked()
{
    // The event is logged before sig_startCode, so it is sent even if a receiver of the signal
    // blocks.
    GAnalytics::instance()->sendUIEvent(tr("配对") + GA_Button, GA_MatchCode, pairingScreen);
    emit sig_startCode();
}

void CodeWidget::on_pushButton_stopCode_clicked()
{
    // Unlike the other stop button, this one logs no analytics event.
    emit sig_stopCode();
}

void CodeWidget::on_pushButton_stopCode_3_clicked()
{
    GAnalytics::instance()->sendUIEvent(tr("退出配对") + GA_Button, GA_MatchCode, pairingScreen);
    emit sig_stopCode();
}
