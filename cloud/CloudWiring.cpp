/*
 * Makes the connections between the personal-centre page, the main window, the loading overlay,
 * the device controller and the account dialog, and shows the logged-in user on the page. Window
 * and controller are joined by string-based connections, which can only fail at run time, so
 * wire() turns each failed connection into a log line and a false result.
 */
#include "cloud/CloudWiring.h"

#include "shell/LoadMessageDialog.h"
#include "shell/WarningDialog.h"
#include "cloud/CloudSyncWidget.h"
#include "cloud/UserDialog.h"

#include <QDebug>
#include <QTimer>

namespace {

// Longest nickname shown whole by shortNickName.
constexpr int ShownNameLength = 7;

bool wire(bool made, const char *what)
{
    if (!made)
        qWarning() << "CloudWiring: cannot connect" << what;
    return made;
}

} // namespace

namespace CloudWiring {

bool connectCloudSyncPage(CloudSyncWidget *page, QObject *window, LoadMessageDialog *loading,
                          QObject *deviceController)
{
    bool ok = true;
    // Because of &=, later connections are still attempted after one fails, and the result is
    // false if any of them failed.
    ok &= wire(QObject::connect(page, &CloudSyncWidget::sig_ShowLoadingDialog, loading,
                                &LoadMessageDialog::slot_StartLoadingDialog),
               "loading start");
    ok &= wire(QObject::connect(page, &CloudSyncWidget::sig_EndLoadingDialog, loading,
                                &LoadMessageDialog::slot_StopLoadingDialog),
               "loading stop");
    // Warnings queued: some come from a reply's handler, and a warning runs a dialog's event loop.
    ok &= wire(QObject::connect(page, SIGNAL(sig_ShowWarningDialogOnCloudSyncWidget(int)), window,
                                SLOT(slot_showWarningDialog(int)), Qt::QueuedConnection),
               "warnings");
    ok &= wire(QObject::connect(page, SIGNAL(sig_ShowWarningDialogWithSpecifyMessageOnCloudSyncWidget(int, QString)),
                                window, SLOT(slot_slot_showWarningDialogWithSpecifyMessage(int, QString)),
                                Qt::QueuedConnection),
               "warnings with a message");
    if (deviceController) {
        ok &= wire(QObject::connect(deviceController, SIGNAL(sig_StartToUploadFile()), page,
                                    SLOT(slot_startToUploadConfigFiles()), Qt::QueuedConnection),
                   "upload start");
        ok &= wire(QObject::connect(page, SIGNAL(sig_RemoveOldFile()), deviceController, SLOT(slot_removeOldTxtFile()),
                                    Qt::QueuedConnection),
                   "old file removal");
    }
    return ok;
}

void connectWarningDialog(WarningDialog *dialog, CloudSyncWidget *page)
{
    QObject::connect(dialog, &WarningDialog::sig_StarToDownloadFile, page, &CloudSyncWidget::slot_startToDownLoadFiles,
                     Qt::DirectConnection);
}

// For example, a 10-character name keeps its first 7 characters plus three dots, 10 in all; a name
// of 7 or fewer comes back unchanged.
QString shortNickName(const QString &nickName)
{
    if (nickName.size() > ShownNameLength)
        return nickName.left(ShownNameLength) + QStringLiteral("...");
    return nickName;
}

void showLoginOnPage(CloudSyncWidget *page, const QString &nickName)
{
    page->setUserNameLineEdit(shortNickName(nickName));
    // With the page as context, the queued call is dropped if the page is destroyed before the
    // event loop reaches it.
    QTimer::singleShot(0, page, &CloudSyncWidget::refreshDownloadButtonState);
}

void showUserDialog(QWidget *window)
{
    // Stack-owned: exec() blocks until the dialog closes, and the connections below go with it
    // when the function returns.
    UserDialog dialog(window);
    wire(QObject::connect(&dialog, SIGNAL(sig_LoginSucced()), window, SLOT(slot_UserLogionSucced())), "login success");
    wire(QObject::connect(&dialog, SIGNAL(sig_ShowWarningDialog(int)), window,
                          SLOT(slot_showWarningDialog(int)), Qt::QueuedConnection),
         "dialog warnings");
    wire(QObject::connect(window, SIGNAL(sig_CloseDialog()), &dialog, SLOT(close())), "closing the dialog");
    dialog.show();
    dialog.move(0, 0);
    dialog.exec();
}

} // namespace CloudWiring
