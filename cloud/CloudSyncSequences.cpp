// The personal centre's upload and download sequences and the folder and archive helpers
// they use.
#include "cloud/CloudSyncWidget.h"

#include "cloud/FileDownloader.h"
#include "cloud/UploadFile.h"
#include "cloud/archive/SafeArchive.h"
#include "cloud/archive/SafeFolder.h"
#include "device/common/CurrentMouseType.h"
#include "profile/DebugLog.h"
#include "profile/FileHelpers.h"
#include "profile/MouseType.h"
#include "profile/PathHelpers.h"
#include "profile/TextFitting.h"
#include "profile/stores/MouseConfigControl.h"
#include "profile/stores/MouseMacroControl.h"
#include "ui_CloudSyncWidget.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

// Each name carries its leading slash, so appending it to a folder path gives the full path;
// archiveFolderPath turns MacroFilesName into getConfigFilesPath() + "/MacroFiles", whose archive
// is ".../MacroFiles.zip" and whose unpacking folder is ".../MacroFiles1".
const QString LocalFileName = QStringLiteral("/LocalFile");
const QString MacroFilesName = QStringLiteral("/MacroFiles");
const QString ArchiveSuffix = QStringLiteral(".zip");
const QString ScratchSuffix = QStringLiteral("1");

} // namespace

// Spins the event loop so that result slots delivered to this thread can change the flag, and
// returns whatever the flag holds when it stops; CloudStepWaiting back means the limit ran out. A
// limit of zero or less returns the flag at once. Each round takes up to 100 ms of events plus a 5
// ms sleep, so the wait can run past msec by about one round.
int CloudSyncWidget::waitForStepResult(int *flag, int msec)
{
    QElapsedTimer elapsed;
    elapsed.start();
    if (msec <= 0)
        return *flag;
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        QThread::msleep(5);
        // Checked after the events are handled, so a result that arrived during this round ends
        // the wait without another sleep.
        if (*flag != CloudStepWaiting)
            break;
    } while (elapsed.elapsed() < msec);
    return *flag;
}

bool CloudSyncWidget::waitForUploadStep()
{
    // Cleared first so that the warning shows only the text the failing step's own result slot
    // stored; on a timeout it shows an empty message.
    m_lastServerMessage.clear();
    if (waitForStepResult(&m_uploadStepState, m_stepLimitMsec) == CloudStepDone)
        return true;
    // An upload still on its way would refuse every later one: it ends with the step, and
    // its archive is released. Queued to the worker's thread, ahead of any next upload.
    QMetaObject::invokeMethod(m_pUploadFile, &UploadFile::abortUpload, Qt::QueuedConnection);
    emit sig_EndLoadingDialog();
    emit sig_ShowWarningDialogWithSpecifyMessageOnCloudSyncWidget(16, m_lastServerMessage);
    return false;
}

// Upload

bool CloudSyncWidget::checkUploadFileIsBiggerThan5M()
{
    // The size of the whole configuration folder, as SafeFolder::fileSize counts it, is compared
    // with UploadSizeLimit before anything is archived.
    return dirFileSize(getConfigFilesPath()) >= UploadSizeLimit;
}

// sig_RemoveOldFile and sig_EndLoadingDialog are emitted on every path, even where the size
// warning or a failed step has already ended the dialog. The download button is enabled only after
// all four upload steps succeeded.
void CloudSyncWidget::slot_startToUploadConfigFiles()
{
    emit sig_ShowLoadingDialog();
    if (checkUploadFileIsBiggerThan5M()) {
        emit sig_EndLoadingDialog();
        emit sig_ShowWarningDialogOnCloudSyncWidget(15);
    } else if (uploadConfigAndMacros()) {
        ui->DownloadButton->setEnabled(true);
        setLabelText(ui->DownloadWarningLabel, tr("下载云端配置，将覆盖当前配置"));
    }
    emit sig_RemoveOldFile();
    emit sig_EndLoadingDialog();
}

// Four steps in a fixed order: archive and upload the current mouse's folder, register the
// returned path under the model name as LocalConfig, then the same for the macro folder with no
// model name as MacroConfig. Each step sets the state back to CloudStepWaiting before its emit, or
// the previous step's CloudStepDone would end the wait at once. The path from step one feeds step
// two and is replaced by step three's before step four. The first failing step ends the chain, and
// parts already stored stay on the service.
bool CloudSyncWidget::uploadConfigAndMacros()
{
    m_uploadFilePath.clear();
    m_isMacroUpload = false;
    m_uploadStepState = CloudStepWaiting;
    emit sig_UploadConfigFile(archiveFolderPath(LocalFileName), false);
    if (!waitForUploadStep())
        return false;

    m_uploadStepState = CloudStepWaiting;
    emit sig_SaveConfig(m_uploadFilePath, getMouseModelName(currentMouseType), QStringLiteral("LocalConfig"));
    if (!waitForUploadStep())
        return false;

    m_isMacroUpload = true;
    m_uploadStepState = CloudStepWaiting;
    emit sig_UploadConfigFile(archiveFolderPath(MacroFilesName), true);
    if (!waitForUploadStep())
        return false;

    m_uploadStepState = CloudStepWaiting;
    emit sig_SaveConfig(m_uploadFilePath, QString(), QStringLiteral("MacroConfig"));
    if (!waitForUploadStep())
        return false;

    emit sig_EndLoadingDialog();
    emit sig_ShowWarningDialogOnCloudSyncWidget(17);
    debugLogFunctionValue(QStringLiteral("uploadMacro"), getConfigFilesPath());
    return true;
}

void CloudSyncWidget::slot_upLoadResult(int rCode, QString rMsg, QString filePath)
{
    // Kept for the warning that waitForUploadStep shows if this step failed.
    m_lastServerMessage = rMsg;
    // An upload the service accepted without saying where it keeps it cannot be registered.
    if (rCode == 0 && !filePath.isEmpty()) {
        m_uploadStepState = CloudStepDone;
        m_uploadFilePath = filePath;
        sendOperationEventToGA(QStringLiteral("上传配置文件"), QStringLiteral("成功"));
        return;
    }
    // A success code without a path is a failure, and whatever text came with it is not shown.
    if (rCode == 0)
        m_lastServerMessage.clear();
    sendOperationEventToGA(QStringLiteral("上传配置文件"), QStringLiteral("失败"));
    m_uploadStepState = CloudStepFailed;
}

void CloudSyncWidget::slot_saveConfigResult(int rCode, QString rMsg)
{
    m_lastServerMessage = rMsg;
    if (rCode == 0) {
        m_uploadStepState = CloudStepDone;
        sendOperationEventToGA(QStringLiteral("上传配置文件路径"), QStringLiteral("成功"));
        return;
    }
    // A code of 10011 shows warning 18 here, yet the state still becomes CloudStepFailed, so
    // waitForUploadStep then ends the dialog again and shows warning 16 as well; both analytics
    // events are sent.
    if (rCode == 10011) {
        emit sig_EndLoadingDialog();
        emit sig_ShowWarningDialogOnCloudSyncWidget(18);
        sendOperationEventToGA(QStringLiteral("上传配置文件路径"), QStringLiteral("登录超时"));
    }
    sendOperationEventToGA(QStringLiteral("上传配置文件路径"), QStringLiteral("失败"));
    m_uploadStepState = CloudStepFailed;
}

// Download

void CloudSyncWidget::slot_startToDownLoadFiles()
{
    emit sig_ShowLoadingDialog();
    // The || chain stops at the first step that returns false; every failing step has already
    // reported itself, so the dialog end here is a second one. On success finishDownload ends the
    // dialog instead.
    if (!checkMacroArchiveOnServer(false) || !downloadMacroArchive() || !requestModelArchivePath()
        || !downloadModelArchive())
        emit sig_EndLoadingDialog();
}

bool CloudSyncWidget::checkMacroArchiveOnServer(bool quiet)
{
    // An empty model name asks for the macro archive's path. In quiet mode a network error counts
    // as stored, so the download button stays enabled when the service cannot be reached; any
    // other failure, a timeout included, returns false without any dialog.
    m_downloadStepState = CloudStepWaiting;
    emit sig_GetDownLoadFilePath(QString());
    m_lastServerMessage.clear();
    const int result = waitForStepResult(&m_downloadStepState, m_stepLimitMsec);
    if (result == CloudStepDone)
        return true;
    if (quiet)
        return result == CloudStepNetworkError;
    emit sig_EndLoadingDialog();
    emit sig_ShowWarningDialogWithSpecifyMessageOnCloudSyncWidget(19, m_lastServerMessage);
    return false;
}

bool CloudSyncWidget::fetchArchive(const QString &name)
{
    // Both archives come from m_downloadUrl, which the last path result set, so each fetch must
    // follow its own path request. CloudStepDone arrives only through slot_saveFile after a
    // successful transfer; then the archive is unpacked into its folder.
    m_downloadStepState = CloudStepWaiting;
    // Written beside its folder as it arrives; the archive there is replaced only by a whole one.
    m_pFileDownloader->setTargetFile(archiveFolderPath(name) + ArchiveSuffix);
    emit sig_StartDownload(m_downloadUrl);
    const int result = waitForStepResult(&m_downloadStepState, m_stepLimitMsec);
    // Still waiting means the limit ran out, and the transfer is cancelled before the failure is
    // reported.
    if (result == CloudStepWaiting)
        m_pFileDownloader->cancel();
    if (result == CloudStepDone && saveDownloadedArchive(name))
        return true;
    emit sig_EndLoadingDialog();
    emit sig_ShowWarningDialogOnCloudSyncWidget(19);
    return false;
}

bool CloudSyncWidget::downloadMacroArchive()
{
    return fetchArchive(MacroFilesName);
}

bool CloudSyncWidget::requestModelArchivePath()
{
    m_downloadStepState = CloudStepWaiting;
    m_lastServerMessage.clear();
    emit sig_GetDownLoadFilePath(getMouseModelName(currentMouseType));
    const int result = waitForStepResult(&m_downloadStepState, m_stepLimitMsec);
    if (result == CloudStepDone)
        return true;
    // CloudStepNothingStored comes only for an empty path that is not of the macro type; the
    // macros are already unpacked, so the download is reported finished and the chain stops.
    if (result == CloudStepNothingStored) {
        finishDownload();
        return false;
    }
    emit sig_EndLoadingDialog();
    emit sig_ShowWarningDialogWithSpecifyMessageOnCloudSyncWidget(19, m_lastServerMessage);
    return false;
}

bool CloudSyncWidget::downloadModelArchive()
{
    if (!fetchArchive(LocalFileName))
        return false;
    finishDownload();
    return true;
}

// Shows message 22, has the configuration store announce changed files and select its current
// configuration again, then has the macro store announce changed macro files.
void CloudSyncWidget::finishDownload()
{
    emit sig_EndLoadingDialog();
    emit sig_ShowWarningDialogOnCloudSyncWidget(22);
    MouseConfigControl *configs = MouseConfigControl::instance();
    emit configs->sig_configFileChange();
    configs->selectConfigById(configs->getSelectConfigId(), true);
    emit MouseMacroControl::instance()->sig_macroFileChange();
}

// rCode 0 takes the path as the next download address; an empty path fails for the macro type and
// means nothing stored otherwise. -1 is a network error, sent without any analytics event or
// dialog. 10011 additionally shows warning 18.
void CloudSyncWidget::slot_getDownLoadFilePathResult(int rCode, QString rConfigType, QString rMsg, QString path)
{
    m_lastServerMessage = rMsg;
    if (rCode == 0) {
        m_downloadUrl = path;
        if (path.isEmpty()) {
            m_downloadStepState = rConfigType == QLatin1String("macro") ? CloudStepFailed : CloudStepNothingStored;
            sendOperationEventToGA(QStringLiteral("获取下载配置文件路径"), QStringLiteral("失败路径为空"));
        } else {
            m_downloadStepState = CloudStepDone;
            sendOperationEventToGA(QStringLiteral("获取下载配置文件路径"), QStringLiteral("成功"));
        }
        return;
    }
    if (rCode == -1) {
        m_downloadStepState = CloudStepNetworkError;
        return;
    }
    if (rCode == 10011) {
        emit sig_EndLoadingDialog();
        emit sig_ShowWarningDialogOnCloudSyncWidget(18);
    }
    sendOperationEventToGA(QStringLiteral("获取下载配置文件路径"), QStringLiteral("失败"));
    m_downloadStepState = CloudStepFailed;
}

void CloudSyncWidget::slot_saveFile()
{
    // The archive is on disk only after a whole, successful download; its entries are judged
    // when it is unpacked.
    m_downloadStepState = m_pFileDownloader->succeeded() ? CloudStepDone : CloudStepFailed;
}

void CloudSyncWidget::refreshDownloadButtonState()
{
    const bool stored = checkMacroArchiveOnServer(true);
    ui->DownloadButton->setEnabled(stored);
    setLabelText(ui->DownloadWarningLabel,
                 stored ? tr("下载云端配置，将覆盖当前配置") : tr("您尚未上传配置至云端，无法下载同步。"));
}

// Archives and folders

QString CloudSyncWidget::archiveFolderPath(QString name)
{
    // Only LocalFileName is mapped to the current mouse's own folder; any other name is appended
    // to the configuration files path.
    if (name == LocalFileName)
        return currentConfigMouseLocalFilePath(currentMouseType);
    return getConfigFilesPath() + name;
}

bool CloudSyncWidget::saveDownloadedArchive(QString name)
{
    // The save is recorded as a success before unpacking, so this event is sent even when the
    // archive is then refused.
    sendOperationEventToGA(QStringLiteral("保存下载"), QStringLiteral("成功"));
    qDebug() << "saveFile" << archiveFolderPath(name) + ArchiveSuffix;
    return discondenseDownLoadFile(archiveFolderPath(name));
}

bool CloudSyncWidget::discondenseDownLoadFile(QString path)
{
    // The archive is unpacked into a separate folder first, so a refused archive changes nothing
    // in the live folder.
    const QString scratch = path + ScratchSuffix;
    // A scratch folder left by an earlier run would be copied over the folder with the rest.
    SafeFolder::remove(scratch);
    QString why;
    const QStringList written = SafeArchive::extractInto(path + ArchiveSuffix, scratch, &why);
    qDebug() << "discondenseDownLoadFile" << scratch;
    // An empty list means the archive was refused, with the reason left in why; the folder's
    // current contents are then compressed over the archive path and that archive is removed.
    if (written.isEmpty()) {
        qDebug() << "discondenseDownLoadFile: archive not used:" << why;
        sendOperationEventToGA(QStringLiteral("解压文件"), QStringLiteral("失败"));
        condenseFileThenRemoveIt(path);
        return false;
    }
    sendOperationEventToGA(QStringLiteral("解压文件"), QStringLiteral("成功"));
    // A copy that fails half-way is a failed download: no success message, no reload.
    bool copied = copyDirectoryFiles(scratch, path, true);
    // Only the macro folder gets the PlayerCustom folder merged into the default macro folder
    // after the copy.
    if (copied && path.contains(QLatin1String("MacroFiles")))
        copied = movePlayCustomFloderToDefultFolder();
    // The scratch folder is removed whether or not the copy succeeded.
    deleteDirectory(scratch);
    return copied;
}

bool CloudSyncWidget::condenseFileThenRemoveIt(QString path)
{
    // When compressing fails the archive is left in place and false is returned.
    if (!SafeArchive::compressFolder(path + ArchiveSuffix, path))
        return false;
    return QFile::remove(path + ArchiveSuffix);
}

bool CloudSyncWidget::movePlayCustomFloderToDefultFolder()
{
    qDebug() << "movePlayCustomFloderToDefultFolder";
    const QString player = getMacroFilesPath(QStringLiteral("PlayerCustom"));
    // The folder's name on disk, never its translation: the library reads it by that name.
    const QString defaultFolder = getMacroFilesPath(QStringLiteral("默认文件夹"));
    // With no PlayerCustom folder there is nothing to move, which counts as success.
    if (!QFileInfo(player).isDir())
        return true;
    // Files already in the default folder are overwritten; PlayerCustom is deleted only after the
    // whole copy succeeded, so a failed copy loses nothing.
    if (!copyDirectoryFiles(player, defaultFolder, true))
        return false;
    deleteDirectory(player);
    return true;
}

bool CloudSyncWidget::copyDirectoryFiles(QString fromDir, QString toDir, bool coverFileIfExist)
{
    qDebug() << "copyDirectoryFiles" << fromDir << toDir;
    // The overwrite flag is passed straight to SafeFolder::copyInto; both callers in this file
    // pass true.
    return SafeFolder::copyInto(fromDir, toDir, coverFileIfExist);
}

bool CloudSyncWidget::deleteDirectory(QString path)
{
    return SafeFolder::remove(path);
}

qulonglong CloudSyncWidget::dirFileSize(QString path)
{
    return SafeFolder::fileSize(path);
}
