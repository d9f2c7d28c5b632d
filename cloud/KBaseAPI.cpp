/*
 * Implements the one-request-at-a-time HTTP base: get() and post() both go through send(), which
 * marks the object busy, starts the request on the shared QNetworkRequest and applies the deadline
 * and size bound; the manager's finished signal reaches serviceRequestFinished(), which clears
 * busy, reads the body and hands everything to the subclass's requestFinished().
 */
#include "cloud/KBaseAPI.h"

#include "cloud/ServiceReply.h"
#include "platform/ServiceUrl.h"

#include <QDebug>
#include <QJsonDocument>
#include <QTimer>
#include <QUrl>

namespace KHttp {

KBaseAPI::KBaseAPI(QObject *parent)
    : QObject(parent)
    , m_request(QUrl())
{
    // Replies that subclasses start themselves through manager() come back through this same slot.
    connect(&m_manager, &QNetworkAccessManager::finished, this, &KBaseAPI::serviceRequestFinished);
}

KBaseAPI::~KBaseAPI()
{
    m_manager.disconnect();
}

void KBaseAPI::setHeader(QNetworkRequest::KnownHeaders header, const QVariant &value)
{
    m_request.setHeader(header, value);
}

void KBaseAPI::applyLimits(QNetworkReply *reply) const
{
    ReplyLimits::apply(reply, m_transferTimeout, m_maximumReplySize);
}

bool KBaseAPI::refuseWhenBusy(const QString &url) const
{
    if (!m_busy)
        return false;
    qDebug() << "error : 已经有请求在执行" << url;
    return true;
}

bool KBaseAPI::replyHasError(const QNetworkReply *reply)
{
    return !reply || reply->error() != QNetworkReply::NoError;
}

int KBaseAPI::replyErrorCode(const QNetworkReply *reply)
{
    // A refused URL reaches requestFinished with a null reply, which is reported as
    // ProtocolUnknownError.
    return reply ? int(reply->error()) : int(QNetworkReply::ProtocolUnknownError);
}

bool KBaseAPI::get(const QString &url)
{
    qDebug() << "KBaseAPI::get" << url;
    return send(url, nullptr);
}

bool KBaseAPI::post(const QString &url, const QByteArray &body)
{
    qDebug() << "KBaseAPI::post" << url << body;
    return send(url, &body);
}

bool KBaseAPI::send(const QString &url, const QByteArray *body)
{
    if (refuseWhenBusy(url))
        return false;
    // Set before the URL check, so a refused address also holds the object busy until its deferred
    // failure runs.
    m_busy = true;
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!ServiceUrl::isWebUrl(parsed)) {
        // Addresses come from the service: never let one read local files or resources.
        qWarning() << "KBaseAPI: refused a non-http(s) URL" << url;
        // Deferred to the event loop so the caller returns before hearing of the failure, as with
        // a real reply; busy is cleared first so the callback may start another request.
        QTimer::singleShot(0, this, [this] {
            m_busy = false;
            requestFinished(nullptr, QByteArray(), 0);
        });
        return true;
    }
    m_request.setUrl(parsed);
    QNetworkReply *reply = body ? m_manager.post(m_request, *body) : m_manager.get(m_request);
    applyLimits(reply);
    return true;
}

void KBaseAPI::serviceRequestFinished(QNetworkReply *reply)
{
    // Cleared before requestFinished so a subclass callback can start the next request from inside
    // it.
    m_busy = false;
    const int statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A failed reply passes an empty body, so subclasses that only parse the body see a parse
    // failure.
    const QByteArray body = reply->error() != QNetworkReply::NoError ? QByteArray() : reply->readAll();
    qDebug() << "KBaseAPI statusCode:" << statusCode;
    requestFinished(reply, body, statusCode);
    // Released through the event loop rather than deleted inside the slot that its own finished
    // signal reached.
    reply->deleteLater();
}

KBaseHttpController::KBaseHttpController()
    : KBaseAPI(nullptr)
{
    setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
}

bool KBaseHttpController::replyWithMsg(const QNetworkReply *reply, const QByteArray &body, QJsonObject &obj)
{
    if (replyHasError(reply))
        return false;
    QJsonParseError error;
    obj = QJsonDocument::fromJson(body, &error).object();
    return error.error == QJsonParseError::NoError && ServiceReply::hasMsg(obj);
}

} // namespace KHttp
