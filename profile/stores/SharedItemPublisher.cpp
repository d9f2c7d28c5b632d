#include "profile/stores/SharedItemPublisher.h"

#include "profile/DebugLog.h"
#include "profile/FileHelpers.h"
#include "profile/JsonHandle.h"
#include "profile/MouseType.h"
#include "profile/stores/MouseConfigControl.h"
#include "profile/stores/StoreCommon.h"

#include <QMutexLocker>

namespace {

// One-line description of an item for the log.
QString describeTransferModel(const TransferModel &model)
{
    QString type;
    if (model.shareType == 1)
        type = QStringLiteral("config");
    else if (model.shareType == 2)
        type = QStringLiteral("marco");
    else
        type = QString::number(model.shareType);
    return QStringLiteral("id:") + QString::number(model.id)
           + QStringLiteral("  downloadCount:") + QString::number(model.downloadCount)
           + QStringLiteral("  deviceName:") + model.deviceName
           + QStringLiteral("  shareType:") + type
           + QStringLiteral("  configName:") + model.configName
           + QStringLiteral("  description:") + model.description
           + QStringLiteral("  fileUrl:") + model.fileUrl
           + QStringLiteral("  configImgUrl:") + model.configImgUrl
           + QStringLiteral("  nickname:") + model.nickname
           + QStringLiteral("  createdTime:") + model.createdTime
           + QStringLiteral(" Local Data: localFileUrl") + model.localFileUrl
           + QStringLiteral("Local Id : ") + QString::number(model.localId);
}

// The item to publish after its file was uploaded: the model word of the current type, the
// kind, where the service keeps the file and the MD5 of the local file.
TransferModel uploadedShareModel(TransferModel item, int mouseType, int shareType,
                                 const QString &filePath, const QString &localPath)
{
    item.deviceName = getMouseModelName(mouseType);
    item.shareType = shareType;
    item.fileUrl = filePath;
    item.fileMd5 = getFileMd5(QFileInfo(localPath));
    return item;
}

// Result of a publish request; only logged and shown.
void onShareResult(bool ok, const QString &msg)
{
    debugLog(msg);
    if (ok)
        showStoreSuccessTip(QStringLiteral("分享成功"));
    else
        showStoreFailTip(QStringLiteral("分享失败"));
}

} // namespace

SharedItemPublisher::SharedItemPublisher() = default;

SharedItemPublisher::~SharedItemPublisher() = default;

void SharedItemPublisher::setTransferTimeout(int msec)
{
    m_uploadFile.setTransferTimeout(msec);
    m_setSharedConfig.setTransferTimeout(msec);
}

void SharedItemPublisher::publish(const TransferModel &item, const QString &localPath, int shareType)
{
    if (localPath.isEmpty()) {
        debugLog(QStringLiteral("error 文件路径为空"));
        return;
    }
    qint64 size = -1;
    {
        // Configuration and macro files are written under this lock; never size one half-written.
        QMutexLocker locker(&JsonHandle::fileMutex());
        size = getFileSize(QFileInfo(localPath));
    }
    if (size < 0) {
        showStoreFailTip(QStringLiteral("找不到文件"));
        return;
    }
    if (size > ShareFileSizeLimit) {
        showStoreFailTip(QStringLiteral("文件过大"));
        return;
    }
    SharedFileUpload *upload = m_uploadFile.get();
    if (!upload || !m_setSharedConfig.get()) {
        onUploaded(item, shareType, false, QString(), QString(), QString());
        return;
    }
    // The item travels with its own upload: a second share started meanwhile must not swap
    // its description under this file.
    upload->uploadFile(localPath, [this, item, shareType](bool ok, QString message,
                                                                QString filePath, QString,
                                                                QString uploadedPath) {
        onUploaded(item, shareType, ok, message, filePath, uploadedPath);
    });
}

void SharedItemPublisher::onUploaded(const TransferModel &item, int shareType, bool ok,
                                     const QString &message, const QString &filePath,
                                     const QString &localPath)
{
    if (!ok) {
        debugLog(QStringLiteral("上传文件失败 ") + message);
        showStoreFailTip(QStringLiteral("上传文件失败"));
        return;
    }
    // The service took the file but did not say where it keeps it: an item published now
    // would point nowhere.
    if (filePath.isEmpty()) {
        debugLog(QStringLiteral("上传文件失败, 没有文件地址 ") + message);
        showStoreFailTip(QStringLiteral("上传文件失败"));
        return;
    }
    // Named after the mouse type of the moment the file is up.
    const TransferModel model = uploadedShareModel(item, MouseConfigControl::instance()->getMouseType(),
                                                   shareType, filePath, localPath);
    debugLog(QStringLiteral("分享该配置") + describeTransferModel(model));
    SharedItemPublish *publish = m_setSharedConfig.get();
    if (!publish) {
        onShareResult(false, QString());
        return;
    }
    publish->setSharedConfig(model, [](bool ok, QString msg) { onShareResult(ok, msg); });
}
