// The modal dialogs the window opens: warnings, warnings with a service message, the key-setting
// and account dialogs. The firmware update dialog is beside the support page's wiring.

#include "app/MainWindow.h"

#include "ui_MainWindow.h"

#include "shell/WarningDialog.h"
#include "app/support/SupportWidget.h"
#include "cloud/CloudSyncWidget.h"
#include "cloud/CloudWiring.h"
#include "device/controller/DCDataHandle.h"
#include "macro/KeySettingDialog.h"
#include "profile/DebugLog.h"
#include "profile/WarningType.h"

#include <QDebug>

// Builds a warning dialog on this stack frame, connects its buttons to the window, the support
// page, the cloud page and the device controller, and runs it modally. Each connection to the
// dialog ends when it is destroyed as the function returns.
void MainWindow::slot_showWarningDialog(int warningType)
{
    debugLogFunctionState(QStringLiteral("slot_showWarningDialog"), 0);
    // A failed read or write of a mouse pulled out meanwhile: there is nothing to wake, and
    // each "我已唤醒" would fail anew over the device-missing overlay and its exit.
    if (warningType == Warning_MouseCommunicationFailed && !m_devicePresent) {
        qDebug() << "slot_showWarningDialog: no mouse to wake, warning" << warningType << "not shown";
        return;
    }
    // A communication warning already up gives way to the new one.
    if (warningType == Warning_MouseCommunicationFailed)
        emit sig_RemoveReloadWidget();

    WarningDialog dialog(this);
    dialog.show();
    dialog.move(0, 0);
    // The pid and URL go in before the type is set. m_downloadUrl holds the path from the last
    // version answer that differed, as set in slot_LastSoftWareVersionRet.
    dialog.setMousePid(m_currentPid);
    dialog.setDownloadUrl(m_downloadUrl);

    connect(&dialog, &WarningDialog::sig_QuitUser, this, &MainWindow::slot_quitUser);
    connect(&dialog, &WarningDialog::sig_ResetMouseToOriginal, this, &MainWindow::slot_ResetMouseToOriginal);
    // This is connected after the emit above, so that emit closes only a communication dialog
    // already up, not this one. Later, a controller's sig_RemoveReloadWidget (forwarded to the
    // window's signal) or a lost mouse (slot_WarningDeviceNotInsert emits it) closes this one too.
    if (warningType == Warning_MouseCommunicationFailed)
        connect(this, &MainWindow::sig_RemoveReloadWidget, &dialog, &QDialog::close);
    connect(&dialog, &WarningDialog::sig_UpdateFirmwareNow, this, &MainWindow::sig_UpdateFirmwareNow);
    connect(&dialog, &WarningDialog::sig_UpdateFirmwareNow_Varen, this, &MainWindow::sig_UpdateFirmwareNow_Varen);
    connect(&dialog, &WarningDialog::sig_ConfigRevcover, this, &MainWindow::slot_selectConfigFromIni);
    connect(&dialog, &WarningDialog::sig_GoToMatchCodePage, this, &MainWindow::slot_GoToMatchCodePage);
    connect(&dialog, &WarningDialog::sig_GoToSupportWidget, this, &MainWindow::slot_GoToSupportWidget);
    connect(&dialog, &WarningDialog::sig_ShowUpdateWidget, this, &MainWindow::slot_ShowUpdateFirmwareWidget);
    connect(&dialog, &WarningDialog::sig_UpdateButtonEnable, this, &MainWindow::sig_UpdateButtonEnable);
    connect(&dialog, &WarningDialog::sig_exitSoftware, this, &MainWindow::on_exitAppAction);
    connect(&dialog, &WarningDialog::sig_RestartSoftware, this, &MainWindow::slot_startWattingProcess);
    connect(&dialog, &WarningDialog::sig_OpenLoginDialog, this, &MainWindow::slot_LoginButton_clicked);
    connect(ui->SupportPage, &SupportWidget::sig_closeUpdateWidget, &dialog, &QDialog::close);
    connect(&dialog, &WarningDialog::sig_DownloadAndUpdateFirmwareNow, ui->SupportPage,
            &SupportWidget::slot_StartUpdateFirmWare);
    CloudWiring::connectWarningDialog(&dialog, ui->CloudSyncPage);
    // The window clears m_pDCDataHandle when the controller is destroyed after its thread ends, so
    // a dialog opened then gets no controller connections.
    if (DCDataHandle *dc = m_pDCDataHandle) {
        // Only the two progress dialogs close when the controller reports the update widget done.
        if (warningType == Warning_FirmwareDownloading || warningType == Warning_FirmwareUpdating)
            connect(dc, &DCDataHandle::sig_closeUpdatingWidget, &dialog, &QDialog::close);
        // These are queued because the controller lives in its own thread, so its slots run there
        // and not inside this dialog's nested loop.
        connect(&dialog, &WarningDialog::sig_OpenMouseAgain, dc, &DCDataHandle::slot_OpenDeviceAgain,
                Qt::QueuedConnection);
        connect(&dialog, &WarningDialog::sig_SaveCurrentProfileFileToConfig, dc,
                &DCDataHandle::slot_SaveProfileToConfig1, Qt::QueuedConnection);
        connect(&dialog, &WarningDialog::sig_GetMouseProfileAgain, dc, &DCDataHandle::slot_GetProfileFromMouse,
                Qt::QueuedConnection);
        connect(&dialog, &WarningDialog::sig_ChangeConfiFileBeforeStartToUploadFile, dc,
                &DCDataHandle::slot_TurnNewFileToOldFile, Qt::QueuedConnection);
    }

    // Three types show the progress layout; every other type goes through setWarningType.
    if (warningType == Warning_FirmwareDownloading || warningType == Warning_FirmwareUpdating
        || warningType == Warning_UpdaterRunning)
        dialog.showProgressLayout(warningType);
    else
        dialog.setWarningType(warningType);
    // exec() blocks in a nested event loop that still delivers queued signals, which is how the
    // closes connected above reach the dialog.
    dialog.exec();
}

// The text comes from the caller, e.g. the version service's rMsg after a failed check the user
// asked for. None of this dialog's signals are connected.
void MainWindow::slot_slot_showWarningDialogWithSpecifyMessage(int warningType, QString warningMessage)
{
    WarningDialog dialog(this);
    dialog.show();
    dialog.move(0, 0);
    dialog.setWarningMessage(warningType, warningMessage);
    dialog.exec();
}

// In the default state the dialog keeps the state it starts with; any other state is shown with
// its text.
void MainWindow::slot_showKeySettingDialog(KeyEnumList key, MouseKeyStringState state, QString text)
{
    KeySettingDialog dialog(this, key);
    dialog.show();
    dialog.move(0, 0);
    if (state != KeyStringState_Default)
        dialog.setCurrentKeyState(state, text);
    // The dialog is the context object, so this ends when the dialog is destroyed. A lost mouse
    // emits sig_CloseDialog and so ends exec().
    connect(this, &MainWindow::sig_CloseDialog, &dialog, [&dialog] { dialog.close(); });
    if (DCDataHandle *dc = m_pDCDataHandle) {
        // The controller is the context, so the lambda runs in the device thread. It turns the
        // signal's uint modifier into the int the controller takes.
        connect(&dialog, &KeySettingDialog::sig_ButtonChangeToKey, dc,
                [dc](int button, uint key, uint modifier, int changeType) {
                    dc->slot_ChangeButtonToKey(button, key, int(modifier), changeType);
                });
        connect(&dialog, &KeySettingDialog::sig_WriteSingleMacro, dc, &DCDataHandle::slot_WriteSingleMacro,
                Qt::QueuedConnection);
        connect(&dialog, &KeySettingDialog::sig_WriteListMacro, dc, &DCDataHandle::slot_WriteListMacro,
                Qt::QueuedConnection);
    }
    // A warning from the key dialog opens a second modal dialog on top of it.
    connect(&dialog, &KeySettingDialog::sig_ShowWarningDialog, this, &MainWindow::slot_showWarningDialog);
    dialog.exec();
}

void MainWindow::showUserDialog()
{
    CloudWiring::showUserDialog(this);
}
