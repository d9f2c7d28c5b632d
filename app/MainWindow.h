#pragma once

#include "pages/navigation/NavigationNumber.h"
#include "platform/WinTypes.h"
#include "profile/KeyEnums.h"
#include "profile/OperateToken.h"
#include "profile/TransferModel.h"

#include <QMainWindow>
#include <QString>
#include <QSystemTrayIcon>

#include <memory>

class BackgroundTask;
class CheckDevice;
class DCDataHandle;
class DeviceInexistenceWidget;
class FindProcess;
class LastVersion;
class LoadMessageDialog;
class QAction;
class QMenu;
class QThread;
class QTimer;

namespace Ui {
class MainWindow;
}

// The program's one top-level window: the seven pages, the bars, the tray icon and the
// overlays, and the place where the workers (device controller, presence check, version
// requester, each in its own thread) are wired to the pages. Every slot runs on the GUI thread.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void setVisible(bool visible) override;

    // The firmware below which the opened model asks for an update (0: not checked).
    static int minimumFirmwareVersion(int mouseType);

    // For tests and diagnostics.
    bool isLoggedIn() const { return m_bIsLogin; }
    int arrivalCount() const { return m_arrivalCount; }
    int currentFirmwareVersion() const { return m_nCurrentFirmwareVersion; }
    USHORT currentProductId() const { return m_currentPid; }
    QString downloadUrl() const { return m_downloadUrl; }
    CheckDevice *checkDevice() const { return m_pCheckDevice; }
    QSystemTrayIcon *trayIcon() const { return m_pTrayIcon; }
    DeviceInexistenceWidget *deviceInexistenceWidget() const { return m_pDeviceInexistenceWidget; }
    LoadMessageDialog *loadingOverlay() const { return m_pLoadMessageDialog; }
    // Runs while a wireless mouse is open: each time-out asks for its battery once more.
    QTimer *batteryTimer() const { return m_pBatteryTimer; }
    int currentPage() const;

signals:
    void sig_WarningTypeOnMainWindow(int warningType);
    void sig_LoadFileAndeWriteIntoMouse(int configNumber);
    void sig_LoadCurrentConfigImage(QString number);
    void sig_CheckLastSoftwareVersion(QString versionType);
    void sig_UpdateFirmwareNow();
    void sig_UpdateFirmwareNow_Varen();
    void sig_RemoveReloadWidget();
    void sig_ResetAllConfigFile();
    void sig_startCode();
    void sig_stopCode();
    void sig_OpenDevice(uint Pid, uint Vid);
    void sig_UpdateButtonEnable();
    void sig_DissMissAllThings();
    void sig_CloseDialog();
    // Asks the device controller for the battery of the opened wireless mouse.
    void sig_GetBatteryPower();

public slots:
    void slot_WarningDeviceNotInsert(bool isfind, uint Pid, uint Vid);
    void slot_SetTovikMouseBooltDescriptor(int mouseType);
    void slot_OpenDeviceResult(bool result, int mouseType, bool isWireless);
    void slot_GetCurrentFirmVersion(int version);
    void slot_SoftwareUpdateArrowsBySupprotWidget();
    void slot_LastSoftWareVersionRet(int rCode, QString rMsg, QString version, QString path, QString versionDate);
    void setLoginState();
    void slot_UserLogionSucced();
    void slot_LoginButton_clicked();
    void slot_quitUser();
    void slot_NavigationButtonBePressed(NavigationNumber page, bool reloadData = false);
    void slot_GoToSupportWidget();
    void slot_GoToMatchCodePage();
    void slot_showShareCenter(ItemType type);
    void slot_shareWidgetStatusChange(bool status);
    void slot_changeConfigById(TransferModel model, bool writeToMouse);
    void slot_itemClicked(TransferModel model);
    void slot_configFileChange();
    void setCurrentConfigure(int id);
    void slot_selectConfigFromIni();
    void slot_oledFileChange();
    void slot_macroFileChange();
    void slot_shareOled(QString configNumber);
    void slot_ResetMouseToOriginal();
    void slot_startCode(bool ok);
    void slot_finishCode(bool ok);
    void slot_stopCode();
    void slot_BatteryPower(DWORD power);
    void slot_AutoLoadingForAWhile();
    void needDeviceDialogShow();
    void needDeviceDialogHide();
    void slot_showWarningDialog(int warningType);
    void slot_slot_showWarningDialogWithSpecifyMessage(int warningType, QString warningMessage);
    void slot_ShowUpdateFirmwareWidget(bool isChangeable, bool isLocalUpdateState, int mouseType,
                                       bool isUpdateNow = false);
    void slot_showKeySettingDialog(KeyEnumList key, MouseKeyStringState state, QString text);
    void slot_startWattingProcess();
    void slot_MinimumButton_clicked();
    void slot_quitButton_clicked();
    void on_activatedSysTrayIcon(QSystemTrayIcon::ActivationReason reason);
    void on_showMainAction();
    void on_exitAppAction();
    void slot_needDeviceDialogClienk();
    void slotMessageReceived(QString msg);

private slots:
    // Shows the tray icon when a tray is there; false when there is none at this moment.
    bool dockTrayIcon();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Construction steps.
    void createTrayActions();
    void createTrayMenu();
    void initMouseDataHandle();
    void connectPageSignals();
    void initLastVersion();
    void initCheckDevice();
    void initDeviceInexistenceWidget();
    void connectWindowGroup();
    void connectNavigationAndTopBar();

    // The sharing center's page and panels.
    void connectSharingCenter();
    void showSharingCenterPage(ItemType type);
    void showConfigListOfType(int mouseType);
    void selectConfigListRow(const QString &configName);

    // Where the device controller, the main settings page, the support page and the personal
    // centre are plugged in (MainWindowWiring.cpp).
    void connectDeviceControllerToPresenceCheck();
    void connectMainSettingPage();
    void connectSupportPage();
    void connectPersonalCentre();
    void tellPagesTheMouseType(int mouseType);
    void fillPagesFromSelectedConfig();
    bool isUpdatingFirmware() const;
    void showSelectedConfigNumber(int id);
    void clearPersonalCentrePasswords();
    void enableSoftwareCheckButton();
    void forwardMouseReleaseToCPIPage(QEvent *event);

    void showUserDialog();
    void switchToPage(int page);
    void selectFirstPage();
    void sendNavigationEvent(const QString &label, const QString &value);
    void sendPageNavigationEvent(int page);
    bool checkIsVarenMouseEnter(uint pid);
    // The battery of a wireless mouse is asked for at its opening, a few times at short
    // intervals while the controller's filter settles, then at a steady interval.
    void startAskingBatteryPower();
    void stopAskingBatteryPower();
    void askBatteryPower();
    void minimizeWindow();
    void watchForATray();
    // Every exit: refuses while a firmware image is being written, stops the workers, then
    // ends with 0.
    void exitApplication();
    // Stops the presence timer and the worker threads, each given a bounded time to finish
    // its current step. False when one did not finish in time.
    bool stopWorkers();
    // stopWorkers, or the process ends at once (exit code 0) when one did not finish in time.
    void stopWorkersOrEnd();
    // Logout: the account's keys go, the launch paths and function settings stay.
    static void removeAccountFromSystemIni();

    Ui::MainWindow *ui;
    DCDataHandle *m_pDCDataHandle = nullptr; // null once its thread has ended
    QThread *m_pDCDataHandleThread = nullptr;
    LastVersion *m_pLastVersion = nullptr;
    QThread *m_pLastVersionThread = nullptr;
    int m_nCurrentFirmwareVersion = 0;
    bool m_bIsLogin = false;
    CheckDevice *m_pCheckDevice = nullptr;
    QThread *m_pCheckDeviceThread = nullptr;
    OperateToken m_operateToken;
    DeviceInexistenceWidget *m_pDeviceInexistenceWidget = nullptr;
    QString m_downloadUrl;
    int m_bootLoaderMouseType = 0;
    USHORT m_currentPid = 0;
    // What the presence check said last: a device is there. The controller's results for a
    // mouse pulled out meanwhile arrive after the loss and are about a mouse that is gone.
    bool m_devicePresent = false;
    int m_arrivalCount = 0;
    FindProcess *m_pFindProcess = nullptr;
    LoadMessageDialog *m_pLoadMessageDialog = nullptr;
    bool m_softwareCheckAskedByUser = false;
    QSystemTrayIcon *m_pTrayIcon = nullptr;
    QMenu *m_pTrayMenu = nullptr;
    QAction *m_pShowMainAction = nullptr;
    QAction *m_pExitAppAction = nullptr;
    bool m_exiting = false;
    bool m_painted = false; // the window has been painted once
    std::unique_ptr<BackgroundTask> m_bufferPreparation; // joined before the window shows
    QTimer *m_pBatteryTimer = nullptr;
    int m_batteryAsks = 0;
};
