#pragma once

#include "cloud/ReplyLimits.h"

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QVariant>

namespace KHttp {

// Hands out a kept callback and leaves the member empty, so that the callback may start the
// object's next request.
template <typename Callback>
Callback takeCallback(Callback &kept)
{
    Callback callback = std::move(kept);
    kept = nullptr;
    return callback;
}

// One request at a time per object; every finished reply goes to the subclass's
// requestFinished() and is released afterwards.
//
// A reply pointer of nullptr in requestFinished() means no HTTP exchange took place
// because the URL was refused (only http and https are fetched); treat it as a network error.
class KBaseAPI : public QObject
{
    Q_OBJECT
public:
    explicit KBaseAPI(QObject *parent = nullptr);
    ~KBaseAPI() override;

    bool get(const QString &url);
    bool post(const QString &url, const QByteArray &body);
    void setHeader(QNetworkRequest::KnownHeaders header, const QVariant &value);

    bool isBusy() const { return m_busy; }

    // A request fails with a network error when it has not ended this long after it was
    // sent, however slowly its bytes keep coming. The service can hang or trickle a
    // connection forever, and a busy object refuses every later call, so a request gives up
    // after 30 s by default.
    void setTransferTimeout(int msec) { m_transferTimeout = msec; }
    int transferTimeout() const { return m_transferTimeout; }
    static constexpr int defaultTransferTimeout = ReplyLimits::DefaultDeadlineMsec;

    // Replies are held in memory whole: one that grows beyond `bytes` is aborted and ends as
    // a network error. JSON answers by default; a request that fetches files sets its own.
    void setMaximumReplySize(qint64 bytes) { m_maximumReplySize = bytes; }
    qint64 maximumReplySize() const { return m_maximumReplySize; }

public slots:
    void serviceRequestFinished(QNetworkReply *reply);

protected:
    virtual void requestFinished(QNetworkReply *reply, QByteArray body, int statusCode) = 0;

    // Logs the refusal and returns true when a request is in flight.
    bool refuseWhenBusy(const QString &url) const;
    static bool replyHasError(const QNetworkReply *reply);
    static int replyErrorCode(const QNetworkReply *reply);

    QNetworkRequest &request() { return m_request; }
    QNetworkAccessManager &manager() { return m_manager; }
    // The object's deadline and size bound on a reply it started itself.
    void applyLimits(QNetworkReply *reply) const;

private:
    bool send(const QString &url, const QByteArray *body);

    QNetworkRequest m_request;
    QNetworkAccessManager m_manager;
    bool m_busy = false;
    int m_transferTimeout = defaultTransferTimeout;
    qint64 m_maximumReplySize = ReplyLimits::JsonReplyBytes;
};

// JSON requests: base of every sharing-center request.
class KBaseHttpController : public KBaseAPI
{
    Q_OBJECT
public:
    KBaseHttpController();

protected:
    // True when the reply came without a network error and its body is a JSON object with
    // a text "msg"; that object is then in `obj`.
    static bool replyWithMsg(const QNetworkReply *reply, const QByteArray &body, QJsonObject &obj);
};

} // namespace KHttp
