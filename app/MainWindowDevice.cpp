// The main window's side of the mouse: arrival and loss, opening, firmware and software
// versions, receiver pairing and the device-missing overlay.

#include "app/MainWindow.h"

#include "ui_MainWindow.h"

#include "shell/DeviceInexistenceWidget.h"
#include "shell/FindProcess.h"
#include "shell/LoadMessageDialog.h"
#include "platform/hid/VendorIds.h"
#include "profile/DebugLog.h"
#include "profile/NoLongerRemind.h"
#include "profile/WarningType.h"
#include "profile/stores/MouseConfigControl.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

constexpr int kArrivalsBeforeRestart = 6;

// The controller's filter shows a reading only once three in a row agree, so the first asks
// come quickly; after them a battery changes slowly enough for one ask a minute.
constexpr int kBatterySettlingAsks = 3;
constexpr int kBatterySettlingMs = 2000;
constexpr int kBatteryIntervalMs = 60000;

} // namespace

int MainWindow::minimumFirmwareVersion(int mouseType)
{
    if (mouseType == MouseType_Plover)
        return 517;
    if (mouseType >= MouseType_Wren && mouseType <= MouseType_Finch)
        return 264;
    return 0;
}

void MainWindow::slot_WarningDeviceNotInsert(bool isfind, uint Pid, uint Vid)
{
    m_softwareCheckAskedByUser = false;
    qDebug() << "slot_WarningDeviceNotInsert";
    qDebug().noquote() << QString::asprintf("vid %x, pid %x ", Vid, Pid);
    qDebug() << "=======================";
    m_currentPid = USHORT(Pid);
    m_devicePresent = isfind;

    if (!isfind) {
        stopAskingBatteryPower();
        slot_stopCode();
        emit sig_RemoveReloadWidget();
        emit sig_CloseDialog();
        needDeviceDialogShow();
        emit sig_DissMissAllThings();
        return;
    }

    if ((Pid == VendorIds::TovikBootLoaderProduct && !isUpdatingFirmware()) || checkIsVarenMouseEnter(Pid)) {
        slot_ShowUpdateFirmwareWidget(true, true, m_bootLoaderMouseType, true);
        return;
    }

    // Every arrival counts, re-plugs and pairings too; from the sixth on the program asks to
    // be restarted instead of opening the mouse again.
    ++m_arrivalCount;
    if (m_arrivalCount >= kArrivalsBeforeRestart) {
        m_pDeviceInexistenceWidget->setWaitingHidden(true);
        emit sig_WarningTypeOnMainWindow(Warning_RestartDriver);
    } else {
        // The controller lets the previous device go first; its open result starts asking again.
        stopAskingBatteryPower();
        emit sig_OpenDevice(Pid, Vid);
    }
}

bool MainWindow::checkIsVarenMouseEnter(uint pid)
{
    const bool updaterRunning = m_pFindProcess->isProcessRunning(QStringLiteral("TovikUpdataOnce.exe"));
    qDebug() << "TovikUpdataOnce.exe running:" << updaterRunning;
    return pid == VendorIds::VarenBootProduct && !updaterRunning;
}

void MainWindow::slot_SetTovikMouseBooltDescriptor(int mouseType)
{
    qDebug() << "slot_SetTovikMouseBooltDescriptor" << mouseType;
    m_bootLoaderMouseType = mouseType;
}

void MainWindow::slot_OpenDeviceResult(bool result, int mouseType, bool isWireless)
{
    qDebug() << "slot_OpenDeviceResult" << result;
    if (!result)
        return;
    if (!m_devicePresent) {
        // Pulled out while it was being opened: no pages for it, the window waits for a mouse.
        qDebug() << "slot_OpenDeviceResult: the mouse is gone, the result is ignored";
        return;
    }
    MouseConfigControl *configs = MouseConfigControl::instance();
    configs->updateSettingPath();
    showConfigListOfType(configs->getMouseType());
    configs->selectConfigFromIni(false, false);
    emit sig_CheckLastSoftwareVersion(QStringLiteral("v"));
    m_pDeviceInexistenceWidget->setWaitingHidden(true);
    ui->Top_Widget->setWireless(isWireless);
    // A receiver whose mouse sleeps asks to be woken while it is still being opened; a user who
    // followed that warning to the pairing page is pairing by now, and leaving the page would
    // end it.
    if (ui->stackedWidget->currentIndex() != NavigationMatchCode)
        selectFirstPage();
    tellPagesTheMouseType(mouseType);
    fillPagesFromSelectedConfig();
    if (isWireless)
        startAskingBatteryPower();
    else
        stopAskingBatteryPower();
}

void MainWindow::startAskingBatteryPower()
{
    m_batteryAsks = 0;
    askBatteryPower();
}

void MainWindow::stopAskingBatteryPower()
{
    m_pBatteryTimer->stop();
}

void MainWindow::askBatteryPower()
{
    // While pairing, the receiver is busy and its mouse switched off: no reading to be had.
    if (ui->stackedWidget->currentIndex() != NavigationMatchCode) {
        emit sig_GetBatteryPower();
        ++m_batteryAsks;
    }
    m_pBatteryTimer->start(m_batteryAsks < kBatterySettlingAsks ? kBatterySettlingMs : kBatteryIntervalMs);
}

void MainWindow::slot_GetCurrentFirmVersion(int version)
{
    qDebug() << "slot_GetCurrentFirmVersion" << version;
    m_nCurrentFirmwareVersion = version;
    const int minimum = minimumFirmwareVersion(MouseConfigControl::instance()->getMouseType());
    if (minimum != 0 && version < minimum)
        emit sig_WarningTypeOnMainWindow(Warning_FirmwareTooOld);
}

void MainWindow::slot_SoftwareUpdateArrowsBySupprotWidget()
{
    emit sig_CheckLastSoftwareVersion(QStringLiteral("v"));
    m_softwareCheckAskedByUser = true;
}

void MainWindow::slot_LastSoftWareVersionRet(int rCode, QString rMsg, QString version, QString path,
                                             QString versionDate)
{
    Q_UNUSED(versionDate)
    const QString own = QCoreApplication::applicationVersion();
    for (const QString &value : {QString::number(rCode), rMsg, version, path, own})
        debugLog(QStringLiteral("Software slot_LastVersionRet ") + value);
    enableSoftwareCheckButton();

    if (rCode != 0) {
        if (m_softwareCheckAskedByUser)
            slot_slot_showWarningDialogWithSpecifyMessage(Warning_SoftwareCheckFailed, rMsg);
        return;
    }
    // Any other text counts as another version: the service decides what users should run.
    const bool differs = !version.isEmpty() && version != own;
    if (differs && m_softwareCheckAskedByUser) {
        m_downloadUrl = path;
        emit sig_WarningTypeOnMainWindow(Warning_NewSoftwareVersionAsked);
    } else if (differs) {
        if (!isNoLongerRemind()) {
            m_downloadUrl = path;
            emit sig_WarningTypeOnMainWindow(Warning_NewSoftwareVersion);
        }
    } else if (m_softwareCheckAskedByUser) {
        emit sig_WarningTypeOnMainWindow(Warning_SoftwareUpToDate);
    }
}

void MainWindow::slot_GoToMatchCodePage()
{
    ui->navigationWidget->hide();
    switchToPage(NavigationMatchCode);
    ui->CodePage->showFirstStepPage();
}

void MainWindow::slot_startCode(bool ok)
{
    if (ok) {
        qDebug() << "切换界面";
        ui->CodePage->showPressButtonsPage();
        return;
    }
    emit sig_WarningTypeOnMainWindow(Warning_PairingFailed);
    selectFirstPage();
    // The pairing page is left: its way back to the other pages shows again.
    ui->navigationWidget->setVisible(true);
    qDebug() << "弹出对话框提示再次对码";
}

void MainWindow::slot_finishCode(bool ok)
{
    if (ok) {
        qDebug() << "对码完成 slot_finishCode";
        selectFirstPage();
        emit sig_WarningTypeOnMainWindow(Warning_PairingSucceeded);
        ui->navigationWidget->setVisible(true);
        slot_WarningDeviceNotInsert(true, m_currentPid, VendorIds::SupportedMice);
        return;
    }
    slot_startCode(false);
}

void MainWindow::slot_stopCode()
{
    if (ui->stackedWidget->currentIndex() != NavigationMatchCode)
        return;
    emit sig_stopCode();
    ui->stackedWidget->setCurrentIndex(NavigationSupport);
    ui->navigationWidget->setVisible(true);
}

void MainWindow::slot_BatteryPower(DWORD power)
{
    // The controller reports a battery it could not read as 103: the bar shows the fault
    // picture for it, not "103%" on a full battery.
    ui->Top_Widget->setBatteryPower(power > 100 ? 0 : int(power));
}

void MainWindow::slot_AutoLoadingForAWhile()
{
    m_pLoadMessageDialog->startLoadingForAWhile();
}

void MainWindow::needDeviceDialogShow()
{
    m_pDeviceInexistenceWidget->setWaitingHidden(false);
    sendPageNavigationEvent(NavigationSupport);
    switchToPage(NavigationSupport);
    ui->mBottomWidget->hideRecoverDefaultButton();
    m_nCurrentFirmwareVersion = 0;
}

void MainWindow::needDeviceDialogHide()
{
    m_pDeviceInexistenceWidget->setWaitingHidden(true);
}
