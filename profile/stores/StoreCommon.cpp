#include "profile/stores/StoreCommon.h"

#include "cloud/KAddSharedDownloadCount.h"
#include "profile/DebugLog.h"
#include "profile/FileHelpers.h"
#include "profile/JsonHandle.h"
#include "share/GSMWidgetTipsCtl.h"

#include <QApplication>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QMainWindow>

#include <memory>

void showStoreFailTip(const QString &msg)
{
    GSMWidgetTipsCtl::instance().showTips(msg, GSMDialogTipsFail, StoreTipMsec);
}

void showStoreSuccessTip(const QString &msg)
{
    GSMWidgetTipsCtl::instance().showTips(msg, GSMDialogTipsSuccess, StoreTipMsec);
}

QWidget *getMainWindow()
{
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        if (qobject_cast<QMainWindow *>(widget))
            return widget;
    }
    return nullptr;
}

namespace {

// One counter for the process, released with the application so that its network manager
// does not outlive the event loop it belongs to.
KAddSharedDownloadCount *downloadCounter()
{
    static KAddSharedDownloadCount *counter = nullptr;
    if (!counter) {
        counter = new KAddSharedDownloadCount;
        qAddPostRoutine([] {
            delete counter;
            counter = nullptr;
        });
    }
    return counter;
}

} // namespace

void addSharedDownloadCount(int shareId)
{
    downloadCounter()->addDownloadCount(shareId, [](bool ok, QString msg, int id) {
        onDownloadCounted(ok, msg, id);
    });
}

bool downloadCountInFlight()
{
    return downloadCounter()->isBusy();
}

void onDownloadCounted(bool ok, const QString &msg, int shareId)
{
    Q_UNUSED(msg)
    debugLog((ok ? QStringLiteral("增加成功 ") : QStringLiteral("增加失败 ")) + QString::number(shareId));
}

QString readJsonFileText(const QString &path, const QString &key)
{
    bool isObject = false;
    QJsonObject object;
    if (isFileExists(path))
        object = JsonHandle::readJsonObject(path, &isObject);
    if (!isObject) {
        debugLog(QStringLiteral("未找到json ") + path);
        return QString();
    }
    return object.value(key).toString();
}

bool isStorableJsonBody(const QByteArray &body, QJsonObject *object)
{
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
    if (!hasProfile || !(name.isUndefined() || name.isString()))
        return false;
    if (object)
        *object = read;
    return true;
}
