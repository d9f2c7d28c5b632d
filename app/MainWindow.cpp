#include "app/MainWindow.h"

#include "ui_MainWindow.h"

#include "app/AppResources.h"
#include "app/StartUp.h"
#include "app/WindowBackground.h"
#include "app/WindowBuffer.h"
#include "shell/DeviceInexistenceWidget.h"
#include "shell/FindProcess.h"
#include "shell/LoadMessageDialog.h"
#include "shell/QProgressIndicatorCtl.h"
#include "shell/ShellResources.h"
#include "shell/SysParameterControll.h"
#include "shell/analytics/GAnalytics.h"
#include "cloud/LastVersion.h"
#include "device/controller/DCDataHandle.h"
#include "device/presence/CheckDevice.h"
#include "pages/PagesResources.h"
#include "platform/ServiceSettings.h"
#include "profile/DebugLog.h"
#include "profile/stores/MouseConfigControl.h"
#include "profile/stores/MouseMacroControl.h"
#include "profile/stores/MouseOLEDControl.h"
#include "share/GSMWidgetTipsCtl.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QDesktopWidget>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QThread>
#include <QTimer>

namespace {

const char kTrayIconPicture[] = ":/pictures/pictures/128-128.png";
constexpr int kAnalyticsSendIntervalMs = 5000;
constexpr int kStartSettledMs = 5000;
// Window | frameless | system menu | minimise and maximise buttons.
constexpr Qt::WindowFlags kWindowFlags = Qt::WindowFlags(0xE801);

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), ui(new Ui::MainWindow)
{
    initAppResources();
    initShellResources();
    initPagesResources();
    // Flags first: changing them later re-creates the window and re-polishes every page.
    setWindowFlags(kWindowFlags);
    // The background picture has rounded corners; without this the frameless window would
    // show grey squares behind them.
    setAttribute(Qt::WA_TranslucentBackground);
    // The program's style sheet before any page exists, so that each widget is styled once as
    // it is built into the window; main sets the same text again, which then costs nothing.
    setStyleSheet(programStyleSheet());
    ui->setupUi(this);
    // The window's drawing buffer is made now, at the size the form gave it, and readied on
    // another core while the rest is built and styled.
    m_bufferPreparation = prepareWindowBuffer(this);

    // A notice must be seen over what covers the pages (the firmware update panel, a warning,
    // each a child of the window): it lives on the window itself, where it can be raised above
    // them. The central widget fills the window, so its place stays the same.
    ui->mTipsWidget->setParent(this);
    GSMWidgetTipsCtl::instance().setTipsWidget(ui->mTipsWidget);

    QProgressIndicatorCtl::instance()->setIndicator(ui->mIndicatorWidget);
    ui->mIndicatorWidget->setDisplayedWhenStopped(false);
    ui->mIndicatorWidget->setAnimationDelay(100);
    ui->mIndicatorWidget->setColor(QColor(QStringLiteral("#08d7f5")));

    m_pFindProcess = new FindProcess();

    GAnalytics::instance()->setTrackingID(ServiceSettings::analyticsTrackingId());
    GAnalytics::instance()->setSendInterval(kAnalyticsSendIntervalMs);

    setWindowTitle(tr("Corvo鼠标驱动"));

    // The support page until a mouse has been opened; no usage event for it.
    ui->mBottomWidget->setShareStatus(false);
    ui->stackedWidget->setCurrentIndex(NavigationSupport);
    ui->navigationWidget->setCurrentButton(NavigationSupport);

    createTrayActions();
    createTrayMenu();
    m_pTrayIcon = new QSystemTrayIcon(this);
    m_pTrayIcon->setContextMenu(m_pTrayMenu);
    m_pTrayIcon->setIcon(QIcon(QString::fromLatin1(kTrayIconPicture)));
    m_pTrayIcon->setToolTip(tr("Corvo鼠标驱动"));
    connect(m_pTrayIcon, SIGNAL(activated(QSystemTrayIcon::ActivationReason)), this,
            SLOT(on_activatedSysTrayIcon(QSystemTrayIcon::ActivationReason)));
    // Shown as soon as a tray is there, now or later. Until then (a bare X server, a desktop
    // that starts its panel after its programs) the close button ends the program.
    dockTrayIcon();
    watchForATray();

    m_pLoadMessageDialog = new LoadMessageDialog(this);
    m_pLoadMessageDialog->move(0, 0);
    m_pLoadMessageDialog->slot_StopLoadingDialog();

    initMouseDataHandle();

    setWindowIcon(QIcon(QString::fromLatin1(kTrayIconPicture)));

    connectPageSignals();
    initLastVersion();

    ui->Top_Widget->setLoginName(false, QString());

    initCheckDevice();
    initDeviceInexistenceWidget();

    connectSharingCenter();
    connectWindowGroup();

    if (m_operateToken.GetToken().size() > 10) {
        debugLog(QStringLiteral("TokenIsExit"));
        setLoginState();
    }

    ui->navigationWidget->setVisible(true);

    connectNavigationAndTopBar();

    qDebug() << "MainWindow currentThread" << QThread::currentThread();

    installEventFilter(this);
    ui->Title_Widget->installEventFilter(this);
    // Every new widget also asks to be styled once the event loop runs. The window's own
    // widgets are styled as it shows and those of the pages not on screen when each is first
    // shown; the requests would style all pages (and decode all their pictures) at once.
    QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
}

MainWindow::~MainWindow()
{
    // The workers are stopped here too, so that a window that is torn down (the event loop
    // quit by Qt, a test) does not leave threads running over freed objects.
    if (m_pDCDataHandle)
        m_pDCDataHandle->shutFirmwareWrites();
    stopWorkersOrEnd();
    delete m_pCheckDevice;
    delete m_pLastVersion;
    delete m_pDCDataHandle;
    delete m_pCheckDeviceThread;
    delete m_pLastVersionThread;
    delete m_pDCDataHandleThread;
    delete m_pFindProcess;

    delete m_pTrayIcon;
    delete m_pShowMainAction;
    delete m_pExitAppAction;
    delete m_pTrayMenu;
    delete ui;
}

int MainWindow::currentPage() const
{
    return ui->stackedWidget->currentIndex();
}

void MainWindow::createTrayActions()
{
    m_pShowMainAction = new QAction(tr("显示主窗口"), this);
    connect(m_pShowMainAction, SIGNAL(triggered()), this, SLOT(on_showMainAction()));
    m_pExitAppAction = new QAction(tr("退出"), this);
    connect(m_pExitAppAction, SIGNAL(triggered()), this, SLOT(on_exitAppAction()));
}

void MainWindow::createTrayMenu()
{
    m_pTrayMenu = new QMenu(QApplication::desktop());
    m_pTrayMenu->addAction(m_pShowMainAction);
    m_pTrayMenu->addSeparator();
    m_pTrayMenu->addAction(m_pExitAppAction);
}

void MainWindow::connectPageSignals()
{
    connectMainSettingPage();
    connectSupportPage();
    connectPersonalCentre();
    connect(this, &MainWindow::sig_WarningTypeOnMainWindow, this, &MainWindow::slot_showWarningDialog);
    connect(ui->CodePage, SIGNAL(sig_startCode()), this, SIGNAL(sig_startCode()));
    connect(ui->CodePage, SIGNAL(sig_stopCode()), this, SLOT(slot_stopCode()));
}

void MainWindow::initLastVersion()
{
    m_pLastVersion = new LastVersion();
    m_pLastVersionThread = new QThread();
    m_pLastVersion->moveToThread(m_pLastVersionThread);
    m_pLastVersionThread->start(QThread::InheritPriority);
    connect(this, &MainWindow::sig_CheckLastSoftwareVersion, m_pLastVersion,
            &LastVersion::TkLastSoftwareVersionJson, Qt::QueuedConnection);
    connect(m_pLastVersion, &LastVersion::sigLastVersionRet, this, &MainWindow::slot_LastSoftWareVersionRet,
            Qt::QueuedConnection);
}

void MainWindow::initCheckDevice()
{
    m_pCheckDevice = new CheckDevice(nullptr);
    m_pCheckDeviceThread = new QThread();
    m_pCheckDevice->moveToThread(m_pCheckDeviceThread);
    m_pCheckDeviceThread->start(QThread::InheritPriority);
    connect(m_pCheckDevice, &CheckDevice::sigFound, this, &MainWindow::slot_WarningDeviceNotInsert);
    connect(m_pCheckDevice, &CheckDevice::sigBlootDescriptor, this, &MainWindow::slot_SetTovikMouseBooltDescriptor);
    connectDeviceControllerToPresenceCheck();
}

void MainWindow::initDeviceInexistenceWidget()
{
    m_pDeviceInexistenceWidget = new DeviceInexistenceWidget(this);
    connect(m_pDeviceInexistenceWidget, SIGNAL(sig_closeWindow()), this, SLOT(slot_needDeviceDialogClienk()));
    connect(m_pDeviceInexistenceWidget, &DeviceInexistenceWidget::sig_ShowUpdateWidget, this,
            &MainWindow::slot_ShowUpdateFirmwareWidget);
    m_pDeviceInexistenceWidget->move(0, 0);
    needDeviceDialogShow();
}

void MainWindow::connectWindowGroup()
{
    MouseConfigControl *configs = MouseConfigControl::instance();
    // Selected on the window's thread, the pages change at once; the device controller selects
    // from its own thread, and the pages are not to be touched there.
    connect(configs, &MouseConfigControl::sig_selectConfigByModel, this, &MainWindow::slot_changeConfigById);
    connect(configs, &MouseConfigControl::sig_jumpToLogin, this, [this] {
        if (!m_bIsLogin)
            slot_showWarningDialog(10);
    });
    connect(configs, &MouseConfigControl::sig_configFileChange, this, &MainWindow::slot_configFileChange);
    connect(MouseMacroControl::instance(), &MouseMacroControl::sig_macroFileChange, this,
            &MainWindow::slot_macroFileChange);
    connect(MouseOLEDControl::instance(), &MouseOLEDControl::sig_oledFileChange, this,
            &MainWindow::slot_oledFileChange);
    connect(MouseMacroControl::instance(), &MouseMacroControl::sig_macroFileChange, ui->mMacroView,
            &KMacroView::slotReloadView);
    connect(ui->mMacroView, &KMacroView::sigJumpToSharePage, this, &MainWindow::slot_showShareCenter);
    connect(SysParameterControll::instance(), &SysParameterControll::sig_StartLoading, m_pLoadMessageDialog,
            &LoadMessageDialog::startLoadingForAWhile);
}

void MainWindow::connectNavigationAndTopBar()
{
    connect(ui->navigationWidget, &NavigationBar::sig_buttonBePressed, this,
            &MainWindow::slot_NavigationButtonBePressed);
    connect(ui->Top_Widget, &TopWidget::sig_MinimalButtonClicked, this, &MainWindow::slot_MinimumButton_clicked);
    connect(ui->Top_Widget, &TopWidget::sig_QuitButtonClicked, this, &MainWindow::slot_quitButton_clicked);
    connect(ui->Top_Widget, &TopWidget::sig_LoginButtonClicked, this, &MainWindow::slot_LoginButton_clicked);
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    // The background picture under the central widget, drawn as it is.
    QPainter painter(this);
    painter.drawImage(ui->centralWidget->geometry(), WindowBackground::image());
    painter.end();
    QMainWindow::paintEvent(event);
}

void MainWindow::setVisible(bool visible)
{
    if (visible && m_bufferPreparation) {
        m_bufferPreparation->join();
        m_bufferPreparation.reset();
    }
    QMainWindow::setVisible(visible);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        // After this first paint has reached the screen: what the user need not wait for to see
        // the window. The restarter search reads every process of the system; the sharing
        // center's lists are fetched without the spinner.
        QTimer::singleShot(0, this, [this] {
            killRestarterProcess();
            ui->mSharePage->requestSharedData(ItemTypeConfig, false);
        });
        // By then a plugged mouse has been opened and its pages filled.
        QTimer::singleShot(kStartSettledMs, this, &releaseFreedHeap);
    }
    if (watched && event->type() == QEvent::MouseButtonRelease
        && ui->stackedWidget->currentIndex() == NavigationMainSetting) {
        qDebug() << "123456789";
        // A DPI slider drag released outside the slider ends there too.
        forwardMouseReleaseToCPIPage(event);
    }
    return QMainWindow::eventFilter(watched, event);
}
