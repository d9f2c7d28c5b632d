#pragma once

#include "profile/OperateToken.h"

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QString>

// Base of the account requests: its own network access manager, the service's base URL
// and the stored login token, which goes with every request.
class TKAccountManage : public QObject
{
    Q_OBJECT
public:
    explicit TKAccountManage(QObject *parent = nullptr);

    static QString getRequestPath(int index);
    void postJson(int index, const QByteArray &body);

    // A request fails as a network error when it has not ended this long after it was sent
    // (30 s unless set), or when its answer grows beyond a JSON answer's size. Set it before
    // the object moves to its thread.
    void setTransferTimeout(int msec) { m_transferTimeout = msec; }
    int transferTimeout() const { return m_transferTimeout; }

signals:
    void sigFinished(QNetworkReply *reply);

protected:
    // A reply as every request of the family reads it.
    struct AccountReply {
        int code = -1;
        QString msg;
        QJsonObject object; // the top-level object; empty unless the body was read
        bool read = false;  // the body gave "code" and "msg"
        QJsonObject data() const { return object.value(QStringLiteral("data")).toObject(); }
        QString dataText(const char *key) const { return data().value(QLatin1String(key)).toString(); }
    };

    // Network error: code -1 with `networkErrorText`. A body that is not JSON, or whose "code"
    // is there but is not a whole number, gives -1 with `serverErrorText`: a malformed reply
    // must never read as success. Otherwise "code" (`codeWhenAbsent` when missing) and "msg".
    // The reply is released afterwards; its headers stay readable until control returns to
    // the event loop.
    static AccountReply readReply(QNetworkReply *reply, int codeWhenAbsent, const QString &networkErrorText,
                                  const QString &serverErrorText);
    static QByteArray compactJson(const QJsonObject &body);
    // The bounds above, on a reply of this object's manager.
    void applyLimits(QNetworkReply *reply) const;

    QNetworkAccessManager *m_pManager; // Qt child: moves with the object to its thread
    QString m_baseUrl;
    OperateToken m_token;

private:
    int m_transferTimeout;
};
