/*
 * Shares macro files from the local library and saves downloaded macros into a fixed default
 * folder under the common file lock. A download passes a file-name check on its address, then a
 * size check. On Corvo mice, events with cursor coordinates are removed. The file is written under
 * the first unused name, so an existing macro is never overwritten. The login state and the mouse
 * type are read from the configuration store.
 */
#include "profile/stores/MouseMacroControl.h"

#include "platform/ServiceUrl.h"
#include "profile/DebugLog.h"
#include "profile/FileHelpers.h"
#include "profile/JsonHandle.h"
#include "profile/MouseType.h"
#include "profile/PathHelpers.h"
#include "profile/stores/MouseConfigControl.h"
#include "profile/stores/SharedItemPublisher.h"
#include "profile/stores/StoreCommon.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>

namespace {

const QString DefaultMacroFolder = QStringLiteral("默认文件夹");

// A plain pointer because only the GUI thread creates or reads the store.
MouseMacroControl *s_instance = nullptr;

// First of the candidate names that is free; empty when every one is taken, so that no
// existing macro is ever replaced.
QString freeMacroPath(const QString &basePath)
{
    // isSymLink counts a dangling link as taken even though exists() reports false for it.
    auto taken = [](const QString &path) {
        const QFileInfo info(path);
        return info.exists() || info.isSymLink();
    };
    if (!taken(basePath))
        return basePath;
    // The number is appended after the whole name, extension included. For example, when "a.json"
    // is taken, the next candidates are "a.json2", "a.json3" and so on up to "a.json98".
    for (int n = 2; n <= MouseMacroControl::MaxNameNumber; ++n) {
        const QString candidate = basePath + QString::number(n);
        if (!taken(candidate))
            return candidate;
    }
    return QString();
}

} // namespace

// The macro store runs on the GUI thread only, so the first caller makes it.
MouseMacroControl *MouseMacroControl::instance()
{
    if (!s_instance) {
        s_instance = new MouseMacroControl;
        qAddPostRoutine([] {
            delete s_instance;
            s_instance = nullptr;
        });
    }
    return s_instance;
}

MouseMacroControl::MouseMacroControl()
    : QObject(nullptr)
    , m_publisher(std::make_unique<SharedItemPublisher>())
{
}

MouseMacroControl::~MouseMacroControl() = default;

void MouseMacroControl::setRequestTimeoutForTesting(int msec)
{
    m_publisher->setTransferTimeout(msec);
    m_downloadFile.setTransferTimeout(msec);
}

void MouseMacroControl::shareMacroFile(const QString &path)
{
    TransferModel item;
    item.deviceName = getMouseModelName(MouseConfigControl::instance()->getMouseType());
    // The name comes from the macro file's "Name" value, and the path is what uploadSharedMacro
    // later publishes.
    item.shareType = 2;
    item.configName = getMacroName(path);
    item.localFileUrl = path;
    showMacroShareDialog(item);
}

bool MouseMacroControl::showMacroShareDialog(TransferModel item)
{
    MouseConfigControl *configs = MouseConfigControl::instance();
    // The login state is the configuration store's, and that store's signal sends the user to the
    // login view.
    if (!configs->getLoginState()) {
        emit configs->sig_jumpToLogin();
        return false;
    }
    return SharingSeam::openDialog(SharingDialog::MacroShared, item);
}

bool MouseMacroControl::showSharedMacroInfo(TransferModel item)
{
    return SharingSeam::openDialog(SharingDialog::MacroInfo, item);
}

void MouseMacroControl::uploadSharedMacro(TransferModel item)
{
    m_publisher->publish(item, item.localFileUrl, 2);
}

void MouseMacroControl::downloadSharedMacro(TransferModel item)
{
    // The stored file is named after the address, which must name a file inside the folder.
    if (!ServiceUrl::isWebUrl(item.fileUrl) || ServiceUrl::safeFileNameFromUrl(item.fileUrl).isEmpty()) {
        debugLog(QStringLiteral("下载文件失败 ") + item.fileUrl);
        showStoreFailTip(QStringLiteral("下载文件失败"));
        return;
    }
    SharedFileDownload *request = m_downloadFile.get();
    if (!request) {
        // With no request object, the failure goes through the normal handler, so the same tip
        // appears.
        onMacroDownloaded(false, QString(), item, QByteArray());
        return;
    }
    request->downloadFile(
        item,
        [this](bool ok, QString message, TransferModel model, QByteArray data, QString) {
            onMacroDownloaded(ok, message, model, data);
        },
        QString());
}

void MouseMacroControl::onMacroDownloaded(bool ok, const QString &message,
                                          const TransferModel &item, QByteArray data)
{
    // Whatever the file holds is stored, JSON or not (the macro readers take any content);
    // only a body larger than any file we would upload ourselves is refused.
    const QString name = ServiceUrl::safeFileNameFromUrl(item.fileUrl);
    // A body over ShareFileSizeLimit is refused. Within the limit, the content is not checked.
    if (!ok || name.isEmpty() || data.size() > ShareFileSizeLimit) {
        debugLog(QStringLiteral("下载文件失败 ") + message);
        showStoreFailTip(QStringLiteral("下载文件失败"));
        return;
    }
    bool written = false;
    {
        QMutexLocker locker(&JsonHandle::fileMutex());
        const QString folder = getMacroFilesPath(DefaultMacroFolder);
        makeDirPath(folder);
        // Filtering happens before the name is chosen and the file written, all under the lock.
        removeCoordinateMacroEvents(data);
        const QString target = freeMacroPath(folder + QLatin1Char('/') + name);
        if (target.isEmpty())
            debugLog(QStringLiteral("没有可用的文件名 ") + name);
        else
            written = writeFile(QFileInfo(target), data, true);
    }
    if (!written) {
        debugLog(QStringLiteral("文件写入失败"));
        showStoreFailTip(QStringLiteral("文件写入失败"));
        return;
    }
    debugLog(QStringLiteral("宏文件下载成功 ") + name);
    showStoreSuccessTip(QStringLiteral("下载成功"));
    emit sig_macroFileChange();
    addSharedDownloadCount(item.id);
}

QString getMacroName(const QString &path)
{
    return readJsonFileText(path, QStringLiteral("Name"));
}

void removeCoordinateMacroEvents(QByteArray &contents)
{
    // The type is read through the configuration store, whose getter takes the same recursive lock
    // the caller may already hold.
    if (!isCorvoMouse(MouseConfigControl::instance()->getMouseType()))
        return;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(contents, &error);
    // Only a macro object has events to filter; any other text (an array too) stays as it is.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return;
    QJsonObject object = doc.object();
    const QJsonArray events = object.value(QStringLiteral("Macro")).toArray();
    QJsonArray kept;
    for (const QJsonValue &event : events) {
        const QJsonObject fields = event.toObject();
        // A missing coordinate counts as 0, so an event without both fields is dropped.
        const int x = fields.value(QStringLiteral("CoordinateX")).toInt(0);
        const int y = fields.value(QStringLiteral("CoordinateY")).toInt(0);
        // For example, (-1, -1) is kept, while (10, -1) or an event with no coordinates is
        // dropped.
        if (x == -1 && y == -1)
            kept.append(event);
    }
    // A missing "Macro" array becomes an empty one.
    object.insert(QStringLiteral("Macro"), kept);
    // The document is written back as indented JSON, so the formatting changes even when no event
    // was removed.
    contents = QJsonDocument(object).toJson(QJsonDocument::Indented);
}
