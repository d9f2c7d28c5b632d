/*
 * Builds the personal-centre page's password-change form and the worker objects the cloud
 * sequences talk to, and routes the page's buttons. Requests leave as signals to workers that each
 * run in their own thread, and their replies come back to the result slots on the GUI thread. The
 * upload, download and logout buttons only hand a numbered warning to the window and clear the
 * form. The password button stays hidden until all three fields hold text, and each edit clears
 * the message label.
 */
#include "cloud/CloudSyncWidget.h"

#include "shell/analytics/GAnalytics.h"
#include "cloud/CloudResources.h"
#include "cloud/FileDownloader.h"
#include "cloud/GetDownLoadFilePath.h"
#include "cloud/PasswordRequests.h"
#include "cloud/PasswordRules.h"
#include "cloud/SaveConfigInfo.h"
#include "cloud/UploadFile.h"
#include "cloud/UserLineEidt.h"
#include "profile/AnalyticsEvents.h"
#include "profile/ErrorCodeText.h"
#include "profile/OperateToken.h"
#include "profile/TextFitting.h"
#include "profile/WidgetStyling.h"
#include "ui_CloudSyncWidget.h"

#include <QThread>

namespace {

// Screen name attached to every UI analytics event this page sends; operation events go out with
// an empty one.
const QString ScreenName = QStringLiteral("个人中心");

// The fields are placed by hand, 240 by 32 at x 194, so the three calls differ only in their y.
UserLineEidt *makePasswordField(QWidget *page, const char *name, int y)
{
    auto *field = new UserLineEidt(page);
    field->setObjectName(QLatin1String(name));
    field->resize(240, 32);
    field->move(194, y);
    field->setPasswordValidator();
    return field;
}

} // namespace

// The workers must exist before the password signal is connected to m_pUpdatePasswd. setTexts must
// come after the three fields because it sets their placeholders. The change button starts hidden
// and only reappears through checkPasswordIsDone.
CloudSyncWidget::CloudSyncWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::CloudSyncWidget)
{
    styleWidgetsWhenFirstShown(this);
    initCloudResources();
    ui->setupUi(this);
    ui->ChangePasswordButton->hide();
    createWorkers();
    m_pToken = new OperateToken(this);
    m_pOldPassword = makePasswordField(this, "OldPasswordLineEdit", 287);
    m_pNewPassword = makePasswordField(this, "NewPasswordLineEdit", 333);
    m_pRePassword = makePasswordField(this, "RePasswordLineEdit", 381);
    setTexts();

    // Sender and receiver live in different threads, so the request is queued to the worker's
    // thread and the result is queued back to the GUI thread.
    connect(this, &CloudSyncWidget::sig_UpdatePassword, m_pUpdatePasswd, &UpdatePasswdAccount::TkUpdatePasswdJson);
    connect(m_pUpdatePasswd, &UpdatePasswdAccount::sigUpdatePwdRet, this, &CloudSyncWidget::slot_changePasswordResult);
    for (UserLineEidt *field : {m_pOldPassword, m_pNewPassword, m_pRePassword})
        connect(field, &UserLineEidt::sig_TextChange, this, &CloudSyncWidget::slot_InputLineEditTextChange);
}

// quit() only ends the thread's event loop; wait() blocks until any slot still running in it
// returns, so no worker is mid-request when its thread is deleted.
CloudSyncWidget::~CloudSyncWidget()
{
    // Each worker goes with its thread's last events (finished -> deleteLater).
    for (QThread *thread : {m_pUpdatePasswdThread, m_pSaveConfigThread, m_pUploadThread, m_pGetDownLoadFilePathThread}) {
        thread->quit();
        thread->wait();
        delete thread;
    }
}

// The worker must have no parent to be moved. From here on its slots run in the new thread, and it
// is deleted there once the thread finishes, so the caller keeps the returned thread and never
// deletes the worker itself.
QThread *CloudSyncWidget::startWorkerThread(QObject *worker)
{
    auto *thread = new QThread;
    worker->moveToThread(thread);
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
    return thread;
}

void CloudSyncWidget::createWorkers()
{
    m_pUpdatePasswd = new UpdatePasswdAccount;
    m_pUpdatePasswdThread = startWorkerThread(m_pUpdatePasswd);

    m_pSaveConfigInfo = new SaveConfigInfo;
    m_pSaveConfigThread = startWorkerThread(m_pSaveConfigInfo);
    connect(this, &CloudSyncWidget::sig_SaveConfig, m_pSaveConfigInfo, &SaveConfigInfo::TkSaveConfigInfoJson);
    connect(m_pSaveConfigInfo, &SaveConfigInfo::sigSaveConfRet, this, &CloudSyncWidget::slot_saveConfigResult);

    m_pUploadFile = new UploadFile;
    m_pUploadThread = startWorkerThread(m_pUploadFile);
    connect(m_pUploadFile, &UploadFile::sigUploadFileRet, this, &CloudSyncWidget::slot_upLoadResult);
    connect(this, &CloudSyncWidget::sig_UploadConfigFile, m_pUploadFile, &UploadFile::uploadFolderAsZip);

    m_pGetDownLoadFilePath = new GetDownLoadFilePath;
    m_pGetDownLoadFilePathThread = startWorkerThread(m_pGetDownLoadFilePath);
    connect(m_pGetDownLoadFilePath, &GetDownLoadFilePath::sig_DownLoadFilePathRet, this,
            &CloudSyncWidget::slot_getDownLoadFilePathResult);
    connect(this, &CloudSyncWidget::sig_GetDownLoadFilePath, m_pGetDownLoadFilePath,
            &GetDownLoadFilePath::TkDownLoadFilePathJson);

    // The downloader stays on the GUI thread, owned by the widget, and aborts any reply larger
    // than the archive limit.
    m_pFileDownloader = std::make_unique<FileDownloader>();
    m_pFileDownloader->setMaximumSize(SafeArchive::MaxArchiveBytes);
    connect(m_pFileDownloader.get(), &FileDownloader::downloaded, this, &CloudSyncWidget::slot_saveFile);
    connect(this, &CloudSyncWidget::sig_StartDownload, m_pFileDownloader.get(), &FileDownloader::startDownload);
}

void CloudSyncWidget::setTexts()
{
    setLabelText(ui->TitleLabel_1, tr("云同步"));
    setLabelText(ui->TitleLabel_2, tr("个人信息"));
    setLabelText(ui->TitleLabel_3, tr("修改密码"));
    setLabelText(ui->label_4, tr("上传该配置，将保存到我的云共享"));
    setPushButtonText(ui->UploadButton, tr("上传全部配置"), 1.0);
    setPushButtonText(ui->DownloadButton, tr("下载云端配置"), 1.0);
    setPushButtonText(ui->ChangePasswordButton, tr("完成"), 1.0);
    setPushButtonText(ui->QuitUserButton, tr("退出登录"), 1.0);
    setLineEditPlaceholderText(m_pOldPassword, tr("旧密码"));
    setLineEditPlaceholderText(m_pNewPassword, tr("新密码"));
    setLineEditPlaceholderText(m_pRePassword, tr("再次输入新密码"));
}

void CloudSyncWidget::setUserNameLineEdit(QString text)
{
    ui->UserNameLineEdit->setText(text);
}

void CloudSyncWidget::clearPasswordFields()
{
    setLabelText(ui->changePasswordMessageLabel, QString());
    m_pOldPassword->clear();
    m_pNewPassword->clear();
    m_pRePassword->clear();
}

void CloudSyncWidget::sendUIEventToGA(QString action, QString label)
{
    GAnalytics::instance()->sendUIEvent(action, label, ScreenName);
}

void CloudSyncWidget::sendOperationEventToGA(QString action, QString label)
{
    GAnalytics::instance()->sendOperationEvent(action, label, QString());
}

// Upload, download and logout start nothing here: each closes any loading overlay, hands its
// warning number to the window and clears the password form.
void CloudSyncWidget::on_UploadButton_clicked()
{
    sendUIEventToGA(QStringLiteral("上传当前配置") + GA_Button, GA_Cloud);
    emit sig_EndLoadingDialog();
    emit sig_ShowWarningDialogOnCloudSyncWidget(2);
    clearPasswordFields();
}

void CloudSyncWidget::on_DownloadButton_clicked()
{
    sendUIEventToGA(QStringLiteral("下载云端配置") + GA_Button, GA_Cloud);
    emit sig_EndLoadingDialog();
    emit sig_ShowWarningDialogOnCloudSyncWidget(4);
    clearPasswordFields();
}

void CloudSyncWidget::on_QuitUserButton_clicked()
{
    sendUIEventToGA(QStringLiteral("退出登录") + GA_Button, GA_Cloud);
    emit sig_ShowWarningDialogOnCloudSyncWidget(3);
    clearPasswordFields();
}

void CloudSyncWidget::on_ChangePasswordButton_clicked()
{
    sendUIEventToGA(QStringLiteral("修改密码") + GA_Button, GA_Cloud);
    // newPasswordProblem returns an empty string when the new password and its repeat pass the
    // rules. Otherwise its text is shown and no request goes out. The old password is not checked
    // here and goes to the service as typed.
    const QString problem = newPasswordProblem(staticMetaObject.className(), m_pNewPassword->text(), m_pRePassword->text());
    if (!problem.isEmpty()) {
        setLabelText(ui->changePasswordMessageLabel, problem);
        return;
    }
    // Read now: the account may have changed since the page was made.
    emit sig_UpdatePassword(m_pToken->GetEmail(), m_pOldPassword->text(), m_pNewPassword->text());
    // Stays shown until slot_changePasswordResult replaces it.
    setLabelText(ui->changePasswordMessageLabel, tr("修改密码中"));
}

void CloudSyncWidget::slot_changePasswordResult(int rCode, QString rMsg)
{
    Q_UNUSED(rMsg) // the service's own text is not shown
    if (rCode == 0) {
        clearPasswordFields();
        emit sig_EndLoadingDialog();
        emit sig_ShowWarningDialogOnCloudSyncWidget(28);
        sendOperationEventToGA(GA_ChangePassword, GA_Success);
        return;
    }
    // 10003 gets its own text, and any other nonzero code goes through the shared error-code text.
    if (rCode == 10003)
        setLabelText(ui->changePasswordMessageLabel, tr("密码错误"));
    else
        setLabelErrorCodeText(ui->changePasswordMessageLabel, rCode);
    sendOperationEventToGA(GA_ChangePassword, GA_Failure);
}

void CloudSyncWidget::slot_InputLineEditTextChange()
{
    setLabelText(ui->changePasswordMessageLabel, QString());
    checkPasswordIsDone();
}

void CloudSyncWidget::checkPasswordIsDone()
{
    // For example, old "a", new "b" and an empty repeat keep the button hidden; typing one
    // character into the repeat field shows it.
    ui->ChangePasswordButton->setVisible(!m_pOldPassword->text().isEmpty() && !m_pNewPassword->text().isEmpty()
                                         && !m_pRePassword->text().isEmpty());
}
