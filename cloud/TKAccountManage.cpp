/*
 * Holds the path table and the machinery shared by every account request. postJson builds a JSON
 * POST carrying the token, and limits on the reply are set as it leaves. The manager's finished
 * signal is relayed as sigFinished to the subclass's slot. readReply then turns the reply into an
 * AccountReply that never reads a malformed body as success.
 */
#include "cloud/TKAccountManage.h"

#include "cloud/ReplyLimits.h"
#include "platform/ServiceSettings.h"

#include <QDebug>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

// Indexed by the numbers the subclasses pass; there are 12 entries, so 0 to 11 are valid.
constexpr const char *kRequestPaths[] = {
    "/v1/user/login",
    "/v1/user/register",
    "/v1/user/updatePassword",
    "/v1/user/findPassword",
    "/v1/user/validatePassword",
    "/v1/user/newPassword",
    "/v1/file/upload",
    "/v1/driver/macro/config/save",
    "/v1/driver/config2/save",
    "/v1/driver/config2/get",
    "/v1/driver/macro/config/get",
    "/v1/driver/version",
};

} // namespace

TKAccountManage::TKAccountManage(QObject *parent)
    : QObject(parent)
    , m_pManager(new QNetworkAccessManager(this))
    , m_baseUrl(ServiceSettings::cloudBaseUrl())
    , m_token(this)
    , m_transferTimeout(ReplyLimits::DefaultDeadlineMsec)
{
    connect(m_pManager, &QNetworkAccessManager::finished, this, &TKAccountManage::sigFinished);
}

QString TKAccountManage::getRequestPath(int index)
{
    // An index outside the table gives an empty path, so postJson would post to the bare base URL.
    if (index < 0 || index >= int(sizeof kRequestPaths / sizeof kRequestPaths[0]))
        return QString();
    return QLatin1String(kRequestPaths[index]);
}

void TKAccountManage::postJson(int index, const QByteArray &body)
{
    const QUrl url(m_baseUrl + getRequestPath(index));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // The stored token goes unchanged as the Authorization header on every JSON request.
    request.setRawHeader("Authorization", m_token.GetToken().toUtf8());
    qDebug() << "TKAccountManage::postJson" << url.toString();
    applyLimits(m_pManager->post(request, body));
}

void TKAccountManage::applyLimits(QNetworkReply *reply) const
{
    ReplyLimits::apply(reply, m_transferTimeout, ReplyLimits::JsonReplyBytes);
}

QByteArray TKAccountManage::compactJson(const QJsonObject &body)
{
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

TKAccountManage::AccountReply TKAccountManage::readReply(QNetworkReply *reply, int codeWhenAbsent,
                                                         const QString &networkErrorText,
                                                         const QString &serverErrorText)
{
    AccountReply r;
    // Scheduled first, so every return below releases the reply; it stays usable until control
    // returns to the event loop.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        qDebug() << "TKAccountManage: network error" << reply->error()
                 << reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.msg = networkErrorText;
        return r;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        qDebug() << "TKAccountManage: reply is not JSON" << error.errorString();
        r.msg = serverErrorText;
        return r;
    }
    const QJsonObject object = doc.object(); // an array reads as an empty object
    const QJsonValue code = object.value(QStringLiteral("code"));
    // A null code is treated like a missing one.
    if (code.isUndefined() || code.isNull()) {
        r.code = codeWhenAbsent;
    } else if (code.isDouble() && code.toDouble() == double(code.toInt())) {
        r.code = code.toInt();
    } else {
        qDebug() << "TKAccountManage: reply code is not a whole number" << code;
        r.msg = serverErrorText;
        return r;
    }
    // A "msg" that is not text reads as empty.
    r.msg = object.value(QStringLiteral("msg")).toString();
    r.object = object;
    r.read = true;
    return r;
}
