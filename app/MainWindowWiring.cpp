// Where the window meets the device controller, the main settings page, the support page
// with the firmware update dialog and the personal centre with the account dialog.

#include "app/MainWindow.h"

#include "ui_MainWindow.h"

#include "shell/DeviceInexistenceWidget.h"
#include "shell/LoadMessageDialog.h"
#include "shell/WarningDialog.h"
#include "app/support/SupportWidget.h"
#include "app/support/UpdateMouseDialog.h"
#include "cloud/CloudSyncWidget.h"
#include "cloud/CloudWiring.h"
#include "device/controller/DCDataHandle.h"
#include "device/presence/CheckDevice.h"
#include "macro/KeySettingDialog.h"
#include "pages/lighting/LightMain.h"
#include "pages/main/MainSettingWidget.h"
#include "profile/WarningType.h"
#include "profile/stores/MouseConfigControl.h"

#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <QDebug>

// Device controller.

void MainWindow::initMouseDataHandle()
{
    // The controller is made without a parent because an object with a parent cannot be moved to
    // another thread.
    auto *dc = new DCDataHandle();
    m_pDCDataHandle = dc;
    m_pDCDataHandleThread = new QThread();
    dc->moveToThread(m_pDCDataHandleThread);
    // Deleted in its own thread once the thread's loop has ended; the window forgets it then.
    connect(m_pDCDataHandleThread, &QThread::finished, dc, &QObject::deleteLater);
    // Direct, so the pointer is cleared in the device thread during destruction itself, not later
    // when the GUI thread would get round to it.
    connect(dc, &QObject::destroyed, this, [this] { m_pDCDataHandle = nullptr; }, Qt::DirectConnection);
    m_pDCDataHandleThread->start(QThread::InheritPriority);

    // Controller to window.
    connect(dc, &DCDataHandle::sig_ShowWarningDialog, this, &MainWindow::slot_showWarningDialog,
            Qt::QueuedConnection);
    // Connections without a type are automatic; the controller emits from its own thread, so they
    // arrive queued in the GUI thread.
    connect(dc, &DCDataHandle::sig_OpenDeviceResult, this, &MainWindow::slot_OpenDeviceResult);
    connect(dc, &DCDataHandle::sig_VersionNumber, ui->SupportPage, &SupportWidget::setVersionNumber);
    // One version reading feeds both the support page and the minimum check. For example, a Plover
    // reporting 500 is below 517 and raises Warning_FirmwareTooOld.
    connect(dc, &DCDataHandle::sig_VersionNumber, this, &MainWindow::slot_GetCurrentFirmVersion);
    connect(dc, &DCDataHandle::sig_startCode, this, &MainWindow::slot_startCode);
    connect(dc, &DCDataHandle::sig_finishCode, this, &MainWindow::slot_finishCode);
    // slot_BatteryPower turns any value above 100 into 0 for the bar.
    connect(dc, &DCDataHandle::sig_BatteryPower, this, &MainWindow::slot_BatteryPower);
    connect(dc, &DCDataHandle::sig_RemoveReloadWidget, this, &MainWindow::sig_RemoveReloadWidget);
    connect(dc, &DCDataHandle::sig_ShowUpdateWidget, this, &MainWindow::slot_ShowUpdateFirmwareWidget);
    // setCurrentConfigure reselects only when the id differs from the selected one, so an echo of
    // the current id changes nothing.
    connect(dc, &DCDataHandle::sig_SetCurrentConfigure, this, &MainWindow::setCurrentConfigure,
            Qt::QueuedConnection);
    connect(dc, &DCDataHandle::sig_ShowLoadingDialog, m_pLoadMessageDialog,
            &LoadMessageDialog::slot_StartLoadingDialog);
    connect(dc, &DCDataHandle::sig_EndLoadingDialog, m_pLoadMessageDialog,
            &LoadMessageDialog::slot_StopLoadingDialog);

    // Controller to the lighting page and back.
    connect(dc, &DCDataHandle::sig_SetLightParameterOnPage, ui->LightPage, &LightMain::slot_SetLightParameter);
    connect(dc, &DCDataHandle::sig_RefreashMouseLightModeOnPage, ui->LightPage,
            &LightMain::slot_RefreashMouseLightModeOnPage);
    connect(dc, &DCDataHandle::sig_RefreashMouseContinueLightDegreeOnPage, ui->LightPage,
            &LightMain::slot_RefreashMouseContinueLightDegreeOnPage);
    connect(dc, &DCDataHandle::sig_RefreashMouseBreathRateOnPage, ui->LightPage,
            &LightMain::slot_RefreashMouseBreathRateOnPage);
    connect(dc, &DCDataHandle::sig_RefreashMouseColorOnPage, ui->LightPage,
            &LightMain::slot_RefreashMouseColorOnPage);
    // Page-to-controller connections are queued so that each write to the mouse runs in the device
    // thread.
    connect(ui->LightPage, &LightMain::sig_MouseColor, dc, &DCDataHandle::slot_SetMouseColor, Qt::QueuedConnection);
    connect(ui->LightPage, &LightMain::sig_MouseLightMode, dc, &DCDataHandle::slot_setMouseLightMode,
            Qt::QueuedConnection);
    connect(ui->LightPage, &LightMain::sig_MouseContinueLightDegree, dc,
            &DCDataHandle::slot_MouseContinueLightDegree, Qt::QueuedConnection);
    connect(ui->LightPage, &LightMain::sig_MouseBreathSpeed, dc, &DCDataHandle::slot_MouseBreathSpeed,
            Qt::QueuedConnection);

    // Controller to the main settings page.
    auto *mainPage = ui->MainSettingPage;
    connect(dc, &DCDataHandle::sig_SetCurrentReportRate, mainPage, &MainSettingWidget::slot_SetUSBReportRateOnPage);
    connect(dc, &DCDataHandle::sig_SetOLEDPointerAndLightIntensityOnPage, mainPage,
            &MainSettingWidget::slot_SetOLEDParameterOnPage);
    connect(dc, &DCDataHandle::sig_SetCurrentDPIListValue, mainPage,
            &MainSettingWidget::slot_SetCurrentDPIListValue);
    connect(dc, &DCDataHandle::sig_RefreashMouseButtonDataList, mainPage,
            &MainSettingWidget::slot_RefreashMouseButtonDataList);

    // Window to controller.
    connect(this, &MainWindow::sig_OpenDevice, dc,
            [dc](uint pid, uint vid) { dc->slot_OpenDevice(USHORT(pid), USHORT(vid)); });
    // The remaining window signals start device work: a config load and write, an image, pairing
    // start and stop, a reset, cleanup after a loss, and a battery read.
    connect(this, &MainWindow::sig_LoadFileAndeWriteIntoMouse, dc,
            &DCDataHandle::slot_LoadLocalConfigFileAndWriteIntoMouse, Qt::QueuedConnection);
    connect(this, &MainWindow::sig_LoadCurrentConfigImage, dc, &DCDataHandle::slot_WriteImageToMouse,
            Qt::QueuedConnection);
    connect(this, &MainWindow::sig_startCode, dc, &DCDataHandle::slot_startCode, Qt::QueuedConnection);
    connect(this, &MainWindow::sig_stopCode, dc, &DCDataHandle::slot_stopCode, Qt::QueuedConnection);
    connect(this, &MainWindow::sig_ResetAllConfigFile, dc, &DCDataHandle::slot_ResetConfigToOriginal,
            Qt::QueuedConnection);
    // sig_DissMissAllThings is emitted when the mouse is lost.
    connect(this, &MainWindow::sig_DissMissAllThings, dc, &DCDataHandle::destroyUselessThings,
            Qt::QueuedConnection);
    connect(this, &MainWindow::sig_GetBatteryPower, dc, &DCDataHandle::slot_GetBatteryPower, Qt::QueuedConnection);

    // Single shot, because askBatteryPower re-arms it each time. After startAskingBatteryPower,
    // asks go out at 0, 2 and 4 s, and the fourth comes 60 s later. On the pairing page nothing is
    // asked and the count stays put, so it checks again every 2 s.
    m_pBatteryTimer = new QTimer(this);
    m_pBatteryTimer->setSingleShot(true);
    connect(m_pBatteryTimer, &QTimer::timeout, this, &MainWindow::askBatteryPower);
}

// This needs both the controller and m_pCheckDevice to exist already. The controller then starts
// and stops the presence check's timer.
void MainWindow::connectDeviceControllerToPresenceCheck()
{
    DCDataHandle *dc = m_pDCDataHandle;
    connect(dc, &DCDataHandle::sig_StartCheckDeviceTimer, m_pCheckDevice, &CheckDevice::startTheTimer);
    connect(dc, &DCDataHandle::sig_StopCheckDeviceTimer, m_pCheckDevice, &CheckDevice::stopTheTimer);
}

// The slot is called by name, so setPageData must be invokable on the controller; with no
// controller, nothing happens.
void MainWindow::fillPagesFromSelectedConfig()
{
    // Queued into the device thread: the controller may be in the middle of a step there.
    if (m_pDCDataHandle)
        QMetaObject::invokeMethod(m_pDCDataHandle, "setPageData", Qt::QueuedConnection);
}

// This is false once the controller is gone. slot_WarningDeviceNotInsert uses it to tell a
// boot-loader arrival during the program's own update from one that needs the update dialog.
bool MainWindow::isUpdatingFirmware() const
{
    auto *dc = m_pDCDataHandle;
    return dc && dc->isUpdatingFirmware();
}

// Pages told about the opened mouse.

void MainWindow::tellPagesTheMouseType(int mouseType)
{
    ui->LightPage->setMouseType(mouseType);
    ui->MainSettingPage->setMouseType(mouseType);
    ui->mBottomWidget->setMouseTitle(mouseType);
}

// Main settings page.

void MainWindow::connectMainSettingPage()
{
    auto *mainPage = ui->MainSettingPage;
    connect(mainPage, &MainSettingWidget::sig_showKeySettingDialog, this, &MainWindow::slot_showKeySettingDialog);
    connect(mainPage, &MainSettingWidget::sig_ShareOLEDScreen, this, &MainWindow::slot_shareOled);
    connect(mainPage, &MainSettingWidget::sig_ToSeePopularRecommendation, this, &MainWindow::slot_showShareCenter);
    connect(mainPage, &MainSettingWidget::sig_AutoLoadingForAWhile, this, &MainWindow::slot_AutoLoadingForAWhile);
    // This reads m_pDCDataHandle, so initMouseDataHandle must run before this.
    DCDataHandle *dc = m_pDCDataHandle;
    connect(mainPage, &MainSettingWidget::sig_ChangeCPIListValue, dc, &DCDataHandle::slot_setCPIListValueOnMouse,
            Qt::QueuedConnection);
    connect(mainPage, &MainSettingWidget::sig_ChangeUSBReportRate, dc, &DCDataHandle::slot_ChangeUsbReportRate,
            Qt::QueuedConnection);
    connect(mainPage, &MainSettingWidget::sig_OLEDScreenParameter, dc, &DCDataHandle::slot_SetOLEDScreenpParameter,
            Qt::QueuedConnection);
    connect(mainPage, &MainSettingWidget::sig_OLEDScreenLightIntensity, dc,
            &DCDataHandle::slot_SetOLEDScreenLightIntensity, Qt::QueuedConnection);
    connect(mainPage, &MainSettingWidget::sig_SetImageOnMouse, dc, &DCDataHandle::slot_WriteImageToMouse,
            Qt::QueuedConnection);
}

void MainWindow::showSelectedConfigNumber(int id)
{
    ui->MainSettingPage->setMainSettingConfigNumber(QString::number(id));
}

void MainWindow::forwardMouseReleaseToCPIPage(QEvent *event)
{
    ui->MainSettingPage->forwardMouseReleaseToCPIPage(event);
}

// Support page and firmware update dialog.

void MainWindow::connectSupportPage()
{
    auto *support = ui->SupportPage;
    connect(support, &SupportWidget::sig_ShowWarningWidgetOnSupportWidget, this, &MainWindow::slot_showWarningDialog);
    connect(support, &SupportWidget::sig_ShowWarningWidgetWithSpecifyMessageOnSupportWidget, this,
            &MainWindow::slot_slot_showWarningDialogWithSpecifyMessage);
    connect(support, &SupportWidget::sig_ShowUpdateWidget, this, &MainWindow::slot_ShowUpdateFirmwareWidget);
    connect(support, &SupportWidget::sig_CheckSoftwareIsLastVersion, this,
            &MainWindow::slot_SoftwareUpdateArrowsBySupprotWidget);
}

// The button is found by object name; if the name differs, findChild returns null and the button
// stays as it is.
void MainWindow::enableSoftwareCheckButton()
{
    // The page locked its button when the user asked; the answer comes back here.
    if (auto *button = ui->SupportPage->findChild<QPushButton *>(QStringLiteral("CheckSoftwareUpdateButton")))
        button->setEnabled(true);
}

// This runs the firmware update dialog modally, with the device-missing overlay's warning panel
// hidden until it closes.
void MainWindow::slot_ShowUpdateFirmwareWidget(bool isChangeable, bool isLocalUpdateState, int mouseType,
                                               bool isUpdateNow)
{
    qDebug() << "slot_ShowUpdateFirmwareWidget";
    m_pDeviceInexistenceWidget->setWarningPanelHidden(true);

    UpdateMouseDialog dialog(this);
    dialog.show();
    dialog.move(0, 0);
    // This first call uses the caller's flags; a nonzero mouseType below overrides them.
    dialog.setUpdateState(isChangeable, isLocalUpdateState);

    connect(this, &MainWindow::sig_UpdateFirmwareNow, &dialog, &UpdateMouseDialog::slot_UpdateFirmware);
    connect(this, &MainWindow::sig_UpdateFirmwareNow_Varen, &dialog, &UpdateMouseDialog::slot_runUpdateExe);
    connect(&dialog, &UpdateMouseDialog::sig_ShowWarningDialog, this, &MainWindow::slot_showWarningDialog);
    connect(&dialog, &UpdateMouseDialog::sig_ShowWarningDialogWithMessage, this,
            &MainWindow::slot_slot_showWarningDialogWithSpecifyMessage);
    if (auto *dc = m_pDCDataHandle) {
        connect(&dialog, &UpdateMouseDialog::sig_UpdateFirmwareTovik, dc, &DCDataHandle::slot_UpdateFirmwareTovik,
                Qt::QueuedConnection);
        // The controller can close the dialog itself, which ends exec().
        connect(dc, &DCDataHandle::sig_CloseUpdateMouseDialog, &dialog, &QDialog::close);
    }
    connect(this, &MainWindow::sig_UpdateButtonEnable, &dialog, &UpdateMouseDialog::slot_UpdateButtonEnable);
    // A reload request goes to the presence check, whose loop is paused below.
    connect(&dialog, &UpdateMouseDialog::sig_ReloadMouse, m_pCheckDevice, &CheckDevice::slot_ReloadMouse);
    // The dialog can hide the main window and show it again; the lambda runs in the GUI thread
    // with the window as context.
    connect(&dialog, &UpdateMouseDialog::sig_IsHideMainWindow, this, [this](bool hideWindow) {
        if (hideWindow)
            hide();
        else
            show();
    });

    // A nonzero type, such as m_bootLoaderMouseType for a boot-loader arrival, fixes the mouse:
    // the type can no longer be changed. With isUpdateNow set, the update program starts at once.
    if (mouseType != 0) {
        dialog.setUpdateState(false, isLocalUpdateState);
        dialog.selectMouseType(mouseType);
        if (isUpdateNow)
            dialog.slot_runUpdateExe();
    }
    // A value of 0 means no version is known; needDeviceDialogShow resets it to 0 when the mouse
    // is lost.
    if (m_nCurrentFirmwareVersion != 0)
        dialog.setFirmwareVersion(QString::number(m_nCurrentFirmwareVersion));

    // No presence reports while the dialog is open: the mouse comes and goes during an update.
    m_pCheckDevice->stopLoopTimer();
    // The presence loop is stopped before exec() and started again after it, so while the dialog
    // is open no arrival or loss reaches slot_WarningDeviceNotInsert.
    dialog.exec();
    m_pCheckDevice->startLoopTimer();

    m_pDeviceInexistenceWidget->setWarningPanelHidden(false);
}

// Personal centre and account dialog.

void MainWindow::connectPersonalCentre()
{
    // The controller pointer is passed as it stands at this call, so this must run after
    // initMouseDataHandle.
    CloudWiring::connectCloudSyncPage(ui->CloudSyncPage, this, m_pLoadMessageDialog, m_pDCDataHandle);
}

void MainWindow::clearPersonalCentrePasswords()
{
    ui->CloudSyncPage->clearPasswordFields();
}
