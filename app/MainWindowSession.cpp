// Pages and navigation, configuration selection, the login state, the tray, minimise, hide,
// restart and exit.

#include "app/MainWindow.h"

#include "ui_MainWindow.h"

#include "shell/DeviceInexistenceWidget.h"
#include "shell/FindProcess.h"
#include "shell/analytics/GAnalytics.h"
#include "cloud/CloudWiring.h"
#include "device/controller/DCDataHandle.h"
#include "device/presence/CheckDevice.h"
#include "platform/AppDir.h"
#include "platform/ini/IniFile.h"
#include "profile/DebugLog.h"
#include "profile/GSMDialogTipsType.h"
#include "profile/SystemIniPath.h"
#include "profile/WarningType.h"
#include "profile/stores/ConfigQueries.h"
#include "profile/stores/MouseConfigControl.h"
#include "profile/stores/MouseOLEDControl.h"
#include "share/GSMWidgetTipsCtl.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>

#include <unistd.h>

namespace {

// How long each worker may take to finish the step it is in when the program ends.
constexpr unsigned long kWorkerStopWaitMs = 5000;

// Display names of pages 0 to 5 in usage events; the pairing page has none.
const char *const kPageNames[] = {
    QT_TRANSLATE_NOOP("MainWindow", "主要设置"), QT_TRANSLATE_NOOP("MainWindow", "灯光设置"),
    QT_TRANSLATE_NOOP("MainWindow", "宏编辑"),   QT_TRANSLATE_NOOP("MainWindow", "方案共享"),
    QT_TRANSLATE_NOOP("MainWindow", "支持"),     QT_TRANSLATE_NOOP("MainWindow", "个人中心"),
};

QString pageName(int page)
{
    if (page < 0 || page >= int(sizeof(kPageNames) / sizeof(kPageNames[0])))
        return QString();
    return QCoreApplication::translate("MainWindow", kPageNames[page]);
}

// Stops one worker's thread after the step it is in; false when it did not end in time.
bool stopThread(QThread *thread, const char *name)
{
    if (!thread || thread->isFinished())
        return true;
    thread->quit();
    if (thread->wait(kWorkerStopWaitMs))
        return true;
    qWarning() << "the" << name << "thread did not finish its step in time";
    return false;
}

} // namespace

// Navigation.

void MainWindow::sendNavigationEvent(const QString &label, const QString &value)
{
    GAnalytics::instance()->sendEvent(QStringLiteral("Navigation"), QStringLiteral("UI事件"), label, value);
}

void MainWindow::sendPageNavigationEvent(int page)
{
    sendNavigationEvent(pageName(page) + tr("按钮"), QStringLiteral("Normal"));
}

void MainWindow::slot_NavigationButtonBePressed(NavigationNumber page, bool reloadData)
{
    if (page == NavigationPersonalCenter)
        clearPersonalCentrePasswords();
    sendPageNavigationEvent(page);
    switchToPage(page);
    ui->mBottomWidget->hideRecoverDefaultButton();
    if (page == NavigationShareCenter && reloadData)
        showSharingCenterPage(ItemTypeConfig);
}

void MainWindow::switchToPage(int page)
{
    if (page == NavigationPersonalCenter && !m_bIsLogin) {
        slot_showWarningDialog(Warning_LoginNeeded);
        ui->navigationWidget->showCurrentPage();
        return;
    }
    // The pairing page hides the navigation bar. Left any other way than its own ends (the
    // configuration list's hot recommendations, a login), the pairing ends as its exit would
    // end it and the bar comes back: without it no page could be reached again.
    if (page != NavigationMatchCode && ui->stackedWidget->currentIndex() == NavigationMatchCode) {
        emit sig_stopCode();
        ui->navigationWidget->setVisible(true);
    }
    // Turning the list toggle off slides an open configuration list out.
    ui->mBottomWidget->setShareStatus(false);
    ui->stackedWidget->setCurrentIndex(page);
    ui->navigationWidget->setCurrentButton(NavigationNumber(page));
}

void MainWindow::selectFirstPage()
{
    sendPageNavigationEvent(NavigationMainSetting);
    switchToPage(NavigationMainSetting);
    ui->mBottomWidget->hideRecoverDefaultButton();
    switchToPage(NavigationMainSetting);
}

void MainWindow::slot_GoToSupportWidget()
{
    slot_NavigationButtonBePressed(NavigationSupport, false);
}

void MainWindow::slot_showShareCenter(ItemType type)
{
    ui->navigationWidget->showPage(NavigationShareCenter);
    showSharingCenterPage(type);
}

// Configurations.

void MainWindow::slot_changeConfigById(TransferModel model, bool writeToMouse)
{
    const QString baseName = QStringLiteral("Config") + QString::number(model.localId);
    if (!isConfigFileExists(MouseConfigControl::instance()->getMouseType(), baseName,
                            QStringLiteral("AFile/ConfigJsonFile"))) {
        qDebug().noquote() << QStringLiteral("error : 未找到该配置,id:") << model.localId;
        return;
    }
    if (writeToMouse)
        emit sig_LoadFileAndeWriteIntoMouse(model.localId);
    MouseConfigControl::instance()->setSelectConfigId(model.localId);
    ui->mBottomWidget->on_setConfigName(model.configName);
    selectConfigListRow(model.configName);
    showSelectedConfigNumber(model.localId);
}

void MainWindow::slot_itemClicked(TransferModel model)
{
    slot_changeConfigById(model, true);
}

void MainWindow::slot_configFileChange()
{
    qDebug() << "MainWindow::slot_configFileChange()";
    showConfigListOfType(MouseConfigControl::instance()->getMouseType());
}

void MainWindow::setCurrentConfigure(int id)
{
    showSelectedConfigNumber(id);
    if (id != MouseConfigControl::instance()->getSelectConfigId())
        MouseConfigControl::instance()->selectConfigById(id, false);
}

void MainWindow::slot_selectConfigFromIni()
{
    MouseConfigControl::instance()->selectConfigFromIni(true, true);
}

void MainWindow::slot_oledFileChange()
{
    qDebug() << "OLED文件变动，刷新列表";
    const QString id = QString::number(MouseConfigControl::instance()->getSelectConfigId());
    showSelectedConfigNumber(id.toInt());
    emit sig_LoadCurrentConfigImage(id);
}

void MainWindow::slot_macroFileChange()
{
    qDebug() << "宏文件变动,刷新列表";
}

void MainWindow::slot_shareOled(QString configNumber)
{
    TransferModel item;
    item.localId = configNumber.toInt();
    MouseOLEDControl::instance()->shareOLED(item);
}

void MainWindow::slot_ResetMouseToOriginal()
{
    debugLog(QStringLiteral("ResetMouse"));
    emit sig_ResetAllConfigFile();
}

// Login state.

void MainWindow::setLoginState()
{
    const QString nickName = m_operateToken.GetNickName();
    const QString name = CloudWiring::shortNickName(nickName);
    m_bIsLogin = true;
    MouseConfigControl::instance()->setLoginState(true);
    ui->Top_Widget->setLoginName(true, name);
    CloudWiring::showLoginOnPage(ui->CloudSyncPage, nickName);
}

void MainWindow::slot_UserLogionSucced()
{
    setLoginState();
    slot_NavigationButtonBePressed(NavigationPersonalCenter, false);
}

void MainWindow::slot_LoginButton_clicked()
{
    showUserDialog();
}

void MainWindow::slot_quitUser()
{
    ui->Top_Widget->setLoginName(false, QString());
    m_bIsLogin = false;
    MouseConfigControl::instance()->setLoginState(false);
    removeAccountFromSystemIni();
    clearPersonalCentrePasswords();
    slot_NavigationButtonBePressed(NavigationMainSetting, false);
}

void MainWindow::removeAccountFromSystemIni()
{
    if (!QFileInfo::exists(systemIniPath()))
        return;
    if (!IniFile::remove(systemIniPath(), QStringLiteral("INFO"), "UTF-8"))
        qWarning() << "logout: the account could not be removed from" << systemIniPath();
}

// Window, tray, restart and exit.

void MainWindow::slot_startWattingProcess()
{
    m_pDeviceInexistenceWidget->setWaitingHidden(false);
    startDetachedProcess(AppDir::path() + QStringLiteral("/Baskel"));
}

void MainWindow::minimizeWindow()
{
    qDebug() << "ChangeEvent" << windowState();
    showMinimized();
}

void MainWindow::slot_MinimumButton_clicked()
{
    sendNavigationEvent(QStringLiteral("最小化"), QStringLiteral("Normal"));
    minimizeWindow();
}

void MainWindow::slot_quitButton_clicked()
{
    sendNavigationEvent(QStringLiteral("关闭"), QStringLiteral("Normal"));
    // Hidden, the window comes back through the tray. Without a tray (GNOME's default, a
    // tiling window manager, a bare X server) there would be no way back to it, nor to the
    // tray's exit: the close button is the way out then, and ends the program as that exit does.
    if (dockTrayIcon())
        hide();
    else
        exitApplication();
}

bool MainWindow::dockTrayIcon()
{
    // Asked each time: a tray may have come or gone since.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    // Once shown, Qt docks the icon again itself whenever the tray comes back.
    if (!m_pTrayIcon->isVisible())
        m_pTrayIcon->setVisible(true);
    return true;
}

void MainWindow::watchForATray()
{
    // Qt looks for a tray only when the icon is shown. Under X11 its platform announces every
    // tray that takes the screen's tray selection; the icon is shown on the first.
    // QPlatformNativeInterface derives from QObject alone; its header is not public.
    auto *platform = reinterpret_cast<QObject *>(QGuiApplication::platformNativeInterface());
    if (!platform || platform->metaObject()->indexOfSignal("systemTrayWindowChanged(QScreen*)") < 0)
        return;
    connect(platform, SIGNAL(systemTrayWindowChanged(QScreen*)), this, SLOT(dockTrayIcon()), Qt::QueuedConnection);
}

void MainWindow::on_activatedSysTrayIcon(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger) {
        activateWindow();
        showNormal();
    }
}

void MainWindow::on_showMainAction()
{
    raise();
    showNormal();
}

void MainWindow::on_exitAppAction()
{
    exitApplication();
}

void MainWindow::slot_needDeviceDialogClienk()
{
    exitApplication();
}

void MainWindow::slotMessageReceived(QString msg)
{
    // In front of the other windows for a moment. The hint goes on the window system's window:
    // the widget's own flags would make that window anew, and its place was lost.
    QWindow *native = windowHandle();
    const Qt::WindowFlags flags = native ? native->flags() : windowFlags();
    if (native)
        native->setFlags(flags | Qt::WindowStaysOnTopHint);
    show();
    if (native)
        native->setFlags(flags);
    showNormal();
    qDebug().noquote() << msg;
    if (msg != QCoreApplication::applicationFilePath())
        slot_showWarningDialog(Warning_AlreadyRunning);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The window manager's close (Alt+F4, a taskbar's or a pager's) goes the close button's
    // way. Qt's own would close the last window and end the event loop under a firmware write.
    event->ignore();
    slot_quitButton_clicked();
}

void MainWindow::exitApplication()
{
    if (m_exiting)
        return;
    // Ending now would cut the firmware write short and leave the mouse in its boot loader.
    // Only the write itself counts: after the request limit the busy flag stays set for good.
    // Once this has passed, no write starts any more (one may be queued behind the exit).
    if (m_pDCDataHandle && !m_pDCDataHandle->shutFirmwareWrites()) {
        qWarning() << "exit refused: a firmware update is running";
        GSMWidgetTipsCtl::instance().showTips(tr("固件升级中，请在升级完成后退出"), GSMDialogTipsFail, 3000);
        return;
    }
    m_exiting = true;
    stopWorkersOrEnd();
    QCoreApplication::exit(0);
}

void MainWindow::stopWorkersOrEnd()
{
    if (stopWorkers())
        return;
    // A device step that hangs (a mouse that stopped answering) must not keep the program
    // alive, nor may a thread still running be destroyed (Qt aborts then); what it was writing
    // is replaced atomically or not at all.
    qWarning() << "exit: ending with a worker still busy";
    ::_exit(0);
}

bool MainWindow::stopWorkers()
{
    if (m_pCheckDevice && m_pCheckDeviceThread && m_pCheckDeviceThread->isRunning())
        m_pCheckDevice->stopLoopTimer();
    bool stopped = stopThread(m_pCheckDeviceThread, "presence check");
    stopped = stopThread(m_pDCDataHandleThread, "device") && stopped;
    stopped = stopThread(m_pLastVersionThread, "version request") && stopped;
    return stopped;
}
