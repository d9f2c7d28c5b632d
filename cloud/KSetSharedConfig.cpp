/*
 * Posts one TransferModel as JSON to the share endpoint with the stored login token and reports
 * success and the service's message to a one-shot callback.
 */
#include "cloud/KSetSharedConfig.h"

#include "cloud/ServiceReply.h"
#include "platform/ServiceSettings.h"
#include "profile/OperateToken.h"

#include <QJsonDocument>

void KSetSharedConfig::setSharedConfig(TransferModel model, Callback callback)
{
    const QString url = ServiceSettings::cloudBaseUrl() + QStringLiteral("/v1/config/share");
    if (refuseWhenBusy(url))
        return;
    m_callback = std::move(callback);
    OperateToken token;
    // Set on the shared request, so the header stays for later calls on this object until
    // replaced.
    request().setRawHeader("Authorization", token.GetToken().toUtf8());
    post(url, QJsonDocument(model.toJson()).toJson(QJsonDocument::Indented));
}

void KSetSharedConfig::requestFinished(QNetworkReply *reply, QByteArray body, int statusCode)
{
    Callback callback = KHttp::takeCallback(m_callback);
    if (!callback)
        return;
    QJsonObject obj;
    if (replyWithMsg(reply, body, obj)) {
        // Success needs status 200 and a zero code besides a readable message; otherwise the
        // message still reaches the caller, with false.
        const bool ok = statusCode == 200 && ServiceReply::codeIsZero(obj);
        callback(ok, obj.value(QStringLiteral("msg")).toString());
        return;
    }
    callback(false, QString());
}
