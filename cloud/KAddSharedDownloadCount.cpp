/*
 * Posts a download-count increment for one share id, which travels in the query string, and
 * reports the outcome and that id to a one-shot callback.
 */
#include "cloud/KAddSharedDownloadCount.h"

#include "platform/ServiceSettings.h"

#include <QJsonDocument>
#include <QJsonObject>

void KAddSharedDownloadCount::addDownloadCount(int shareId, Callback callback)
{
    const QString url = ServiceSettings::cloudBaseUrl() + QStringLiteral("/v1/config/share/download/count")
                        + QStringLiteral("?shareId=") + QString::number(shareId);
    // Checked before anything is stored, so a refused call leaves the running request's callback
    // and id untouched and is never called back.
    if (refuseWhenBusy(url))
        return;
    m_callback = std::move(callback);
    m_shareId = shareId;
    const QJsonObject body{{QString(QLatin1String("")), QString(QLatin1String(""))}};
    post(url, QJsonDocument(body).toJson(QJsonDocument::Indented));
}

void KAddSharedDownloadCount::requestFinished(QNetworkReply *reply, QByteArray body, int statusCode)
{
    Callback callback = KHttp::takeCallback(m_callback);
    if (!callback)
        return;
    // Copied before the callback runs, since the callback may start another count on this object
    // and overwrite m_shareId.
    const int shareId = m_shareId;
    QJsonObject obj;
    if (replyWithMsg(reply, body, obj)) {
        // Success needs status 200 and a reply that replyWithMsg accepts; a network error or
        // unreadable body gives false with an empty message.
        callback(statusCode == 200, obj.value(QStringLiteral("msg")).toString(), shareId);
        return;
    }
    callback(false, QString(), shareId);
}
