#include "profile/stores/MouseOLEDControl.h"

#include "platform/ServiceUrl.h"
#include "profile/DebugLog.h"
#include "profile/FileHelpers.h"
#include "profile/MouseType.h"
#include "profile/PathHelpers.h"
#include "profile/PictureBounds.h"
#include "profile/stores/MouseConfigControl.h"
#include "profile/stores/SharedItemPublisher.h"
#include "profile/stores/StoreCommon.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

const QString PictureName = QStringLiteral("drawImage.BMP");
constexpr int LoopEndDelayMsec = 50;
// The cloud requests' deadline unless a test sets another, and how much longer the picture
// download waits for its answer.
constexpr int RequestDeadlineMsec = 30000;
constexpr int PictureWaitMarginMsec = 2000;

MouseOLEDControl *s_instance = nullptr;

QString pictureFolderOf(int id)
{
    return getPictureFolderPath(MouseConfigControl::instance()->getMouseType(), QString::number(id));
}

// Leaves only the picture in its folder, once the new picture is safely in place.
void removeAllBut(const QString &folder, const QString &keep)
{
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName() == keep)
            continue;
        if (entry.isDir() && !entry.isSymLink())
            removeDirectory(entry.absoluteFilePath());
        else
            QFile::remove(entry.absoluteFilePath());
    }
}

} // namespace

MouseOLEDControl *MouseOLEDControl::instance()
{
    if (!s_instance) {
        s_instance = new MouseOLEDControl;
        qAddPostRoutine([] {
            delete s_instance;
            s_instance = nullptr;
        });
    }
    return s_instance;
}

MouseOLEDControl::MouseOLEDControl()
    : QObject(nullptr)
    , m_publisher(std::make_unique<SharedItemPublisher>())
    , m_pictureWaitMsec(RequestDeadlineMsec + PictureWaitMarginMsec)
{
}

MouseOLEDControl::~MouseOLEDControl() = default;

void MouseOLEDControl::setRequestTimeoutForTesting(int msec)
{
    m_publisher->setTransferTimeout(msec);
    m_downloadFile.setTransferTimeout(msec);
    m_webImage.setTransferTimeout(msec);
    m_pictureWaitMsec = msec + PictureWaitMarginMsec;
}

bool MouseOLEDControl::shareOLED(TransferModel item)
{
    item.localFileUrl = getFirstFileOfFolder(item.localId);
    const int type = MouseConfigControl::instance()->getMouseType();
    item.deviceName = getMouseModelName(type);
    m_lastDialogItem = item;
    return SharingSeam::openDialog(type == MouseType_Falcon ? SharingDialog::OLEDShared : SharingDialog::OLEDShared2,
                                   item);
}

bool MouseOLEDControl::showSharedOLEDPreview(TransferModel item)
{
    m_lastDialogItem = item;
    return SharingSeam::openDialog(isDeviceNameOf(item.deviceName, MouseType_Falcon) ? SharingDialog::OLEDPreview
                                                                              : SharingDialog::OLEDPreview2,
                                   item);
}

void MouseOLEDControl::uploadSharedOLED(TransferModel item)
{
    m_publisher->publish(item, item.localFileUrl, 3);
}

// The folder is cleared only after the new picture has replaced the old one: a failed fetch
// or write leaves the folder exactly as it was.
bool MouseOLEDControl::downloadSharedOLED(TransferModel item)
{
    const QString folder = pictureFolderOf(MouseConfigControl::instance()->getSelectConfigId());
    const QString target = folder + QLatin1Char('/') + PictureName;
    // The loader answers nothing to a request made while it is busy; a second call from the
    // nested loop below would then wait forever.
    if (m_waitingForPicture) {
        debugLog(QStringLiteral("文件保存失败, path : ") + target);
        showStoreFailTip(QStringLiteral("文件保存失败"));
        return false;
    }
    m_waitingForPicture = true;

    // Shared with the loader's callback, which may come after the loop has given up.
    struct Answer {
        bool fetched = false;
        QString cachedPath;
        QPointer<QEventLoop> loop;
    };
    const auto answer = std::make_shared<Answer>();
    if (SharedPictureLoader *loader = m_webImage.get()) {
        QEventLoop loop;
        answer->loop = &loop;
        loader->loadImage(item.fileUrl, [answer](bool ok, QString, QString path) {
            answer->fetched = ok;
            answer->cachedPath = path;
            if (answer->loop)
                QTimer::singleShot(LoopEndDelayMsec, answer->loop.data(), &QEventLoop::quit);
        });
        // The request ends by its own deadline; this bound only keeps a loader that never
        // answers from holding the caller for good.
        QTimer::singleShot(m_pictureWaitMsec, &loop, &QEventLoop::quit);
        loop.exec();
    }
    m_waitingForPicture = false;
    const bool fetched = answer->fetched;
    const QString cachedPath = answer->cachedPath;

    bool stored = false;
    if (fetched) {
        QFile cached(cachedPath);
        if (cached.open(QIODevice::ReadOnly) && cached.size() <= ShareFileSizeLimit) {
            stored = makeDirPath(folder) && writeFile(QFileInfo(target), cached.readAll(), true);
            if (stored)
                removeAllBut(folder, PictureName);
        }
    }
    if (!stored) {
        debugLog(QStringLiteral("文件保存失败, path : ") + target);
        showStoreFailTip(QStringLiteral("文件保存失败"));
        return false;
    }
    debugLog(QStringLiteral("OLED 保存成功, path:") + target);
    showStoreSuccessTip(QStringLiteral("保存成功"));
    emit sig_oledFileChange();
    addSharedDownloadCount(item.id);
    return true;
}

void MouseOLEDControl::saveSharedOLEDAs(TransferModel item, const QString &folder)
{
    m_saveFolder = folder;
    if (!ServiceUrl::isWebUrl(item.fileUrl) || ServiceUrl::safeFileNameFromUrl(item.fileUrl).isEmpty()) {
        debugLog(QStringLiteral("下载失败 ") + item.fileUrl);
        showStoreFailTip(QStringLiteral("下载失败"));
        return;
    }
    SharedFileDownload *request = m_downloadFile.get();
    if (!request) {
        onSavedAsDownloaded(false, QString(), item, QByteArray(), folder);
        return;
    }
    // The folder travels with its own download: a later request must not redirect this one.
    request->downloadFile(
        item,
        [this, folder](bool ok, QString message, TransferModel model, QByteArray data, QString) {
            onSavedAsDownloaded(ok, message, model, data, folder);
        },
        QString());
}

void MouseOLEDControl::onSavedAsDownloaded(bool ok, const QString &message,
                                           const TransferModel &item, const QByteArray &data,
                                           const QString &folder)
{
    // Only a picture is saved as one; an error page or a runaway body is refused whole.
    const QString name = ServiceUrl::safeFileNameFromUrl(item.fileUrl);
    if (!ok || name.isEmpty() || data.size() > ShareFileSizeLimit || readBoundedImage(data).isNull()) {
        debugLog(QStringLiteral("下载失败 ") + message);
        showStoreFailTip(QStringLiteral("下载失败"));
        return;
    }
    if (!writeFile(QFileInfo(folder + QLatin1Char('/') + name), data, true)) {
        showStoreFailTip(QStringLiteral("文件写入失败"));
        debugLog(QStringLiteral("文件写入失败 ") + item.configName);
        return;
    }
    showStoreSuccessTip(QStringLiteral("保存成功"));
    debugLog(QStringLiteral("OLED 文件另存为成功 ") + item.configName);
    emit sig_oledFileChange();
    addSharedDownloadCount(item.id);
}

bool MouseOLEDControl::deletePictureFolder(int id)
{
    const bool removed = removeDirectory(pictureFolderOf(id));
    if (removed)
        debugLog(QStringLiteral("删除成功"));
    return removed;
}

QString getFirstFileOfFolder(int id)
{
    QString first;
    foreachFile(
        QDir(pictureFolderOf(id)),
        [&](const QFileInfo &file, bool &goOn) {
            first = file.absoluteFilePath();
            goOn = false;
        },
        false);
    return first;
}
