/*
 * Helpers the stores share: tips shown for StoreTipMsec through the notice sink, a process-wide
 * download counter made on first use, reading one text value from a JSON file, and the checks a
 * downloaded body must pass. The counter comes from the sharing seam at the first
 * addSharedDownloadCount and is freed by a post routine when the application ends.
 */
#include "profile/stores/StoreCommon.h"

#include "profile/DebugLog.h"
#include "profile/FileHelpers.h"
#include "profile/JsonHandle.h"
#include "profile/JsonTopLevelText.h"
#include "profile/NoticeSink.h"
#include "profile/stores/SharingSeam.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <memory>

void showStoreFailTip(const QString &msg)
{
    NoticeSink::show(msg, GSMDialogTipsFail, StoreTipMsec);
}

void showStoreSuccessTip(const QString &msg)
{
    NoticeSink::show(msg, GSMDialogTipsSuccess, StoreTipMsec);
}

namespace {

// One counter for the process, released with the application so that its network manager
// does not outlive the event loop it belongs to. Null while there is no seam to make it.
SharedDownloadCount *s_counter = nullptr;

SharedDownloadCount *downloadCounter()
{
    SharedDownloadCount *&counter = s_counter;
    if (!counter) {
        SharingSeam *seam = SharingSeam::require(QStringLiteral("download count"));
        if (!seam)
            return nullptr;
        // release gives the counter to s_counter, and the post routine below is the only place
        // that deletes it.
        counter = seam->createDownloadCount().release();
        if (!counter)
            return nullptr;
        // This is registered only once a counter exists, so a failed creation has nothing to
        // delete and the next call tries again.
        qAddPostRoutine([] {
            delete s_counter;
            s_counter = nullptr;
        });
    }
    return counter;
}

} // namespace

void addSharedDownloadCount(int shareId)
{
    SharedDownloadCount *counter = downloadCounter();
    if (!counter) {
        // Without a counter, the count is reported as failed through the same logging path as an
        // answer from the service.
        onDownloadCounted(false, QString(), shareId);
        return;
    }
    counter->addDownloadCount(shareId, [](bool ok, QString msg, int id) { onDownloadCounted(ok, msg, id); });
}

bool downloadCountInFlight()
{
    // Reads s_counter directly, so asking never creates a counter, and the answer is false while
    // there is none.
    return s_counter && s_counter->isBusy();
}

void onDownloadCounted(bool ok, const QString &msg, int shareId)
{
    Q_UNUSED(msg)
    debugLog((ok ? QStringLiteral("增加成功 ") : QStringLiteral("增加失败 ")) + QString::number(shareId));
}

QString readJsonFileText(const QString &path, const QString &key)
{
    const QByteArray bytes = JsonHandle::readExistingFile(path);
    QString text;
    // Most files tell without being parsed whole (a list of configurations reads them all).
    if (topLevelText(bytes, key, &text))
        return text;
    bool isObject = false;
    const QJsonObject object = JsonHandle::jsonObjectFromBytes(bytes, &isObject);
    if (!isObject) {
        debugLog(QStringLiteral("未找到json ") + path);
        return QString();
    }
    return object.value(key).toString();
}

bool isStorableJsonBody(const QByteArray &body, QJsonObject *object)
{
    // The size is checked before parsing, so an oversized body is never parsed: 1048576 bytes pass
    // and 1048577 fail.
    if (body.size() > ShareFileSizeLimit)
        return false;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    if (object)
        *object = doc.object();
    return true;
}

bool isStorableConfigBody(const QByteArray &body, QJsonObject *object)
{
    QJsonObject read;
    if (!isStorableJsonBody(body, &read))
        return false;
    const bool hasProfile = read.value(QStringLiteral("MouseDataOfGamingModeV3")).isObject()
                            || read.value(QStringLiteral("MouseDataOfGamingMode")).isObject();
    const QJsonValue name = read.value(QStringLiteral("configName"));
    // A missing configName is accepted, but one that is present and not text, such as a number,
    // refuses the body.
    if (!hasProfile || !(name.isUndefined() || name.isString()))
        return false;
    if (object)
        *object = read;
    return true;
}
