#pragma once

#include "platform/WinTypes.h"

#include <QDialog>
#include <QString>

#include <memory>

class QAbstractButton;
class QKeyEvent;
struct WarningRow;

namespace Ui {
class WarningDialog;
}

// The one dialog through which every warning, confirmation and result reaches the user,
// chosen by its number (profile/WarningType.h). It covers the whole main window; the main
// window builds a fresh one per warning, wires its signals, fills it and runs it. OK and Cancel
// close it before they act; every click also sends a usage event.
class WarningDialog : public QDialog
{
    Q_OBJECT

public:
    explicit WarningDialog(QWidget *parent = nullptr);
    ~WarningDialog() override;

    // Called before the type is set.
    void setMousePid(USHORT pid);
    void setDownloadUrl(const QString &url);

    // Exactly one of these per dialog.
    void setWarningType(int type);
    // A text from the cloud service, OK only.
    void setWarningMessage(int type, const QString &message);
    // Types 12, 13 and 42: a busy bar without buttons until the dialog is closed from outside.
    void showProgressLayout(int type);

    int warningType() const { return m_warningType; }

signals:
    void sig_QuitUser();
    void sig_ChangeConfiFileBeforeStartToUploadFile();
    void sig_StarToDownloadFile();
    void sig_GetMouseProfileAgain();
    void sig_GoToMatchCodePage();
    void sig_DownloadAndUpdateFirmwareNow();
    void sig_UpdateFirmwareNow();
    void sig_UpdateFirmwareNow_Varen();
    void sig_SaveCurrentProfileFileToConfig();
    void sig_ConfigRevcover();
    void sig_GoToSupportWidget();
    void sig_ShowUpdateWidget(bool isChangeable, bool isLocalUpdateState, int mouseType, bool isUpdateNow);
    void sig_UpdateButtonEnable();
    void sig_OpenMouseAgain();
    void sig_exitSoftware();
    void sig_RestartSoftware();
    void sig_OpenLoginDialog();
    // The main window connects it with the others; no button of this dialog emits it (the
    // factory reset goes to the configuration store directly).
    void sig_ResetMouseToOriginal();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void on_OkButton_clicked();
    void on_Cancle_Button_clicked();
    void on_WakeUpMouseFailePushButton_clicked();
    void on_SupportButton_clicked();

private:
    void showMessagePanel();
    void applyTwoButtonLayout();
    void applyOneButtonLayout();
    void applyRow(const WarningRow &row);
    void showTitleAndText(const QString &title, const QString &text);
    void fitMessageBox();
    void openDownloadPage();
    void sendButtonEvent(const QString &caption, const QString &title);

    std::unique_ptr<Ui::WarningDialog> ui;
    int m_warningType = -1;
    QString m_downloadUrl;
    USHORT m_mousePid = 0;
};
