/*
 * Assembles the main settings page: three sub-pages in the left stack, and the drawing page and
 * mouse page in the right stack, each created with its stack as parent. The constructor forwards
 * the pages' signals to this widget's own signals, so outside code connects only here, and it
 * links the OLED chooser's font size straight to the drawing page. Choosing a button in the
 * selector calls showSettingSubPage, which uses the button type as the left stack's index. The
 * public slots and setters pass device values straight down to the page that shows them.
 */
#include "pages/main/MainSettingWidget.h"

#include "pages/PagesResources.h"
#include "pages/dpi/CPIPage.h"
#include "pages/mouse/ShowMouseWidget.h"
#include "pages/oled/DrawDialog.h"
#include "pages/oled/OLEDChooseWidget.h"
#include "pages/parameter/ComputerParameterPage.h"
#include "pages/settings/SettingButtonType.h"
#include "profile/DebugLog.h"
#include "profile/WidgetStyling.h"
#include "ui_MainSettingWidget.h"

namespace {
// Indices in the right stack, fixed by the order of the addWidget calls below.
constexpr int DrawPageIndex = 0;
constexpr int MousePageIndex = 1;
} // namespace

MainSettingWidget::MainSettingWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MainSettingWidget)
{
    styleWidgetsWhenFirstShown(this);
    initPagesResources();
    ui->setupUi(this);
    // Each sub-page is built inside the stack that shows it, styled once as part of the page.
    m_cpiPage = new CPIPage(ui->stackedWidget);
    m_parameterPage = new ComputerParameterPage(ui->stackedWidget);
    m_oledChoosePage = new OLEDChooseWidget(ui->stackedWidget);
    m_drawPage = new DrawDialog(ui->stackedWidget_2);
    m_mousePage = new ShowMouseWidget(ui->stackedWidget_2);
    m_cpiPage->setObjectName(QStringLiteral("CPIValuePage"));
    m_parameterPage->setObjectName(QStringLiteral("ParameterPage"));
    m_oledChoosePage->setObjectName(QStringLiteral("OLEDChoosePage"));
    m_drawPage->setObjectName(QStringLiteral("OLEDDrawPage"));
    m_mousePage->setObjectName(QStringLiteral("MouseStackedPage"));
    // Added in sub-page order: the left stack starts on the DPI page.
    ui->stackedWidget->addWidget(m_cpiPage);
    ui->stackedWidget->addWidget(m_parameterPage);
    ui->stackedWidget->addWidget(m_oledChoosePage);
    ui->stackedWidget_2->addWidget(m_drawPage);
    ui->stackedWidget_2->addWidget(m_mousePage);
    // The right stack is set to the drawing page here and to the mouse page at the end of the
    // constructor, so the page opens on the mouse picture.
    ui->stackedWidget_2->setCurrentIndex(DrawPageIndex);

    // The button type doubles as the left stack's index, so the selector's types must follow the
    // addWidget order: DPI, parameter, OLED.
    connect(ui->ButtonWidget, &SettingButtonWidget::sig_SettingButtonBePressed, this,
            &MainSettingWidget::showSettingSubPage);
    connect(m_parameterPage, &ComputerParameterPage::sig_SendReportRate, this,
            &MainSettingWidget::sig_ChangeUSBReportRate);
    connect(m_mousePage, &ShowMouseWidget::sig_showKeySettingDialog, this,
            &MainSettingWidget::sig_showKeySettingDialog);
    connect(m_oledChoosePage, &OLEDChooseWidget::sig_OLEDScreenParameter, this,
            &MainSettingWidget::sig_OLEDScreenParameter);
    connect(m_cpiPage, &CPIPage::sig_ChangeCPIListValue, this, &MainSettingWidget::sig_ChangeCPIListValue);
    connect(m_drawPage, &DrawDialog::sig_OLEDScreenLightIntensity, this,
            &MainSettingWidget::sig_OLEDScreenLightIntensity);
    connect(m_drawPage, &DrawDialog::sig_SetImageOnMouse, this, &MainSettingWidget::sig_SetImageOnMouse);
    // A direct page-to-page link, not relayed through this widget's signals.
    connect(m_oledChoosePage, &OLEDChooseWidget::sig_LineEditFontSize, m_drawPage,
            &DrawDialog::slot_SetLineEditFontSize);
    connect(m_drawPage, &DrawDialog::sig_ShareOLEDScreen, this, &MainSettingWidget::sig_ShareOLEDScreen);
    connect(m_drawPage, &DrawDialog::sig_ToSeePopularRecommendation, this,
            &MainSettingWidget::sig_ToSeePopularRecommendation);

    ui->stackedWidget_2->setCurrentIndex(MousePageIndex);
    setFocusPolicy(Qt::NoFocus);
}

MainSettingWidget::~MainSettingWidget()
{
    delete ui;
}

void MainSettingWidget::showSettingSubPage(int buttonType)
{
    // With the OLED button, the left stack shows the OLED chooser and the right stack shows the
    // drawing page; any other button shows the mouse picture on the right.
    ui->stackedWidget->setCurrentIndex(buttonType);
    ui->stackedWidget_2->setCurrentIndex(buttonType == SettingButtonOLED ? DrawPageIndex : MousePageIndex);
}

void MainSettingWidget::setMouseType(int mouseType)
{
    // Every hosted page takes the type before the selector resets to its first button.
    m_cpiPage->setMaxDPIGear(mouseType);
    m_mousePage->setMouseType(mouseType);
    m_drawPage->setMouseType(mouseType);
    ui->ButtonWidget->setOLEDButtonVisible(mouseType);
    ui->ButtonWidget->selectFirstButton();
    // Set directly rather than through showSettingSubPage, so the right stack is on the mouse
    // picture after a type change.
    ui->stackedWidget_2->setCurrentIndex(MousePageIndex);
}

void MainSettingWidget::setMainSettingConfigNumber(QString configNumber)
{
    debugLog(QStringLiteral("setMainSettingConfigNumber ") + configNumber);
    m_drawPage->setConfigNumber(configNumber);
}

void MainSettingWidget::forwardMouseReleaseToCPIPage(QEvent *event)
{
    m_cpiPage->forwardMouseRelease(event);
}

void MainSettingWidget::slot_SetUSBReportRateOnPage(int value)
{
    m_parameterPage->setReportRateOnPage(value);
}

void MainSettingWidget::slot_SetOLEDParameterOnPage(int pointer, int lightIntensity)
{
    // The two values go to different pages: the pointer to the OLED chooser, the intensity to the
    // drawing page.
    m_oledChoosePage->setOLEDParameter(pointer);
    m_drawPage->setBrightness(lightIntensity);
}

void MainSettingWidget::slot_SetCurrentDPIListValue(QList<DWORD> dwordList, QList<BOOL> stateList)
{
    // Both lists are passed on unchanged; the DPI page decides how they pair up.
    m_cpiPage->setCPIFormValue(dwordList, stateList);
}

void MainSettingWidget::slot_RefreashMouseButtonDataList(QList<MouseKeyStateAndString> nodeList)
{
    m_mousePage->setButtonDataList(nodeList);
}
