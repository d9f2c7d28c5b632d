#pragma once

#include <QString>

class CloudSyncWidget;
class LoadMessageDialog;
class QObject;
class QWidget;
class WarningDialog;

// What the main window wires for the personal centre and the account dialog. The window and
// the device controller are reached by the slot and signal names they are specified with, so
// this library needs neither of them; every connection that cannot be made is logged and
// makes the call return false.
namespace CloudWiring {

// The rows of the personal centre (page 5 of the window's stack):
//   page sig_ShowLoadingDialog / sig_EndLoadingDialog -> loading overlay start / stop
//   device controller sig_StartToUploadFile -> page slot_startToUploadConfigFiles (queued)
//   page sig_RemoveOldFile -> device controller slot_removeOldTxtFile (queued)
//   page sig_ShowWarningDialogOnCloudSyncWidget(int) -> window slot_showWarningDialog(int) (queued)
//   page sig_ShowWarningDialogWithSpecifyMessageOnCloudSyncWidget(int,QString)
//       -> window slot_slot_showWarningDialogWithSpecifyMessage(int,QString) (queued)
// `deviceController` may be null while there is none; its two rows are then left out.
bool connectCloudSyncPage(CloudSyncWidget *page, QObject *window, LoadMessageDialog *loading,
                          QObject *deviceController);

// Each warning dialog the window builds: confirming warning 4 starts the download (direct).
void connectWarningDialog(WarningDialog *dialog, CloudSyncWidget *page);

// The logged-in presentation on the page (from the window's setLoginState): the nickname, cut
// to its first 7 characters and "..." when longer, at once; the download button's state, which
// asks the service and may take up to 20 s, once the event loop runs again, so that a window
// being built never waits for the network.
void showLoginOnPage(CloudSyncWidget *page, const QString &nickName);
QString shortNickName(const QString &nickName);

// showUserDialog: the modal account dialog over the window at (0, 0); its sig_LoginSucced goes
// to the window's slot_UserLogionSucced(), its sig_ShowWarningDialog(int) to
// slot_showWarningDialog(int) (queued), and the window's sig_CloseDialog() closes it. Returns when
// the dialog has closed; the dialog is gone then.
void showUserDialog(QWidget *window);

} // namespace CloudWiring
