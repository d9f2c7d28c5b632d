#pragma once

#include "cloud/CloudStepState.h"
#include "cloud/archive/SafeArchive.h"

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class CloudSyncWidget;
}
class FileDownloader;
class GetDownLoadFilePath;
class OperateToken;
class QThread;
class SaveConfigInfo;
class UpdatePasswdAccount;
class UploadFile;
class UserLineEidt;

// The personal centre page: uploads the current model's configuration folder and the macro
// library to the cloud service and downloads them back, changes the password, logs out.
//
// The sequences run on the GUI thread and wait for each request in a local event loop of at
// most 20 s a step; the account requests each live in a thread of their own. Warnings go out
// by number and are shown modally by the main window, so a sequence goes on once the user has
// closed one.
class CloudSyncWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CloudSyncWidget(QWidget *parent = nullptr);
    ~CloudSyncWidget() override;

    static constexpr int StepLimitMsec = 20000;
    // Largest configuration root that may be uploaded: 5 MiB, exclusive.
    static constexpr qulonglong UploadSizeLimit = qulonglong(SafeArchive::UploadSizeLimit);

    void clearPasswordFields();
    void refreshDownloadButtonState();
    void sendOperationEventToGA(QString action, QString label);
    void sendUIEventToGA(QString action, QString label);

    int waitForStepResult(int *flag, int msec);
    bool waitForUploadStep();
    bool checkMacroArchiveOnServer(bool quiet);
    bool downloadMacroArchive();
    bool requestModelArchivePath();
    bool downloadModelArchive();
    void finishDownload();
    bool uploadConfigAndMacros();
    bool saveDownloadedArchive(QString name);
    QString archiveFolderPath(QString name);
    bool copyDirectoryFiles(QString fromDir, QString toDir, bool coverFileIfExist);
    bool deleteDirectory(QString path);
    bool movePlayCustomFloderToDefultFolder();

    // Test-only: the time a sequence step waits for its result.
    void setStepLimitForTesting(int msec) { m_stepLimitMsec = msec; }

signals:
    void sig_UpdatePassword(QString email, QString passwd, QString rePasswd);
    void sig_UploadConfigFile(QString fileName, bool state);
    void sig_SaveConfig(QString fileName, QString mouseType, QString type);
    void sig_GetDownLoadFilePath(QString mouseType);
    void sig_StartDownload(QString path);
    void sig_ShowLoadingDialog();
    void sig_EndLoadingDialog();
    void sig_ShowWarningDialogOnCloudSyncWidget(int type);
    void sig_ShowWarningDialogWithSpecifyMessageOnCloudSyncWidget(int type, QString message);
    void sig_RemoveOldFile();

public slots:
    void setUserNameLineEdit(QString text);
    void slot_startToUploadConfigFiles();
    void slot_startToDownLoadFiles();

    void slot_upLoadResult(int rCode, QString rMsg, QString filePath);
    void slot_saveConfigResult(int rCode, QString rMsg);
    void slot_getDownLoadFilePathResult(int rCode, QString rConfigType, QString rMsg, QString path);
    void slot_saveFile();
    void slot_changePasswordResult(int rCode, QString rMsg);
    void slot_InputLineEditTextChange();
    void checkPasswordIsDone();

    qulonglong dirFileSize(QString path);
    bool checkUploadFileIsBiggerThan5M();
    bool discondenseDownLoadFile(QString path);
    bool condenseFileThenRemoveIt(QString path);

private slots:
    void on_UploadButton_clicked();
    void on_DownloadButton_clicked();
    void on_ChangePasswordButton_clicked();
    void on_QuitUserButton_clicked();

private:
    void createWorkers();
    QThread *startWorkerThread(QObject *worker);
    void setTexts();
    // The download step of an archive and its save under `name`; warning 19 when either fails.
    bool fetchArchive(const QString &name);

    // Sequences (members in the order the sequences use them).
    UploadFile *m_pUploadFile = nullptr;
    SaveConfigInfo *m_pSaveConfigInfo = nullptr;
    GetDownLoadFilePath *m_pGetDownLoadFilePath = nullptr;
    std::unique_ptr<FileDownloader> m_pFileDownloader;
    QString m_uploadFilePath;
    QThread *m_pUploadThread = nullptr;
    QThread *m_pSaveConfigThread = nullptr;
    QThread *m_pGetDownLoadFilePathThread = nullptr;
    bool m_isMacroUpload = false;
    QString m_lastServerMessage;
    int m_uploadStepState = CloudStepWaiting;
    int m_downloadStepState = CloudStepWaiting;
    QString m_downloadUrl;

    // Page.
    std::unique_ptr<Ui::CloudSyncWidget> ui;
    UpdatePasswdAccount *m_pUpdatePasswd = nullptr;
    UserLineEidt *m_pOldPassword = nullptr;
    UserLineEidt *m_pNewPassword = nullptr;
    UserLineEidt *m_pRePassword = nullptr;
    OperateToken *m_pToken = nullptr;
    QThread *m_pUpdatePasswdThread = nullptr;

    int m_stepLimitMsec = StepLimitMsec;
};
