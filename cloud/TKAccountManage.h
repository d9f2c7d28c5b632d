#pragma once

#include "profile/OperateToken.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

class QNetworkReply;

// Base of the account requests: its own network access manager, the service's base URL
// and the stored login token, which goes with every request.
class TKAccountManage : public QObject
{
    Q_OBJECT
public:
    explicit TKAccountManage(QObject *parent = nullptr);

    static QString getRequestPath(int index);
    void postJson(int index, const QByteArray &body);

signals:
    void sigFinished(QNetworkReply *reply);

protected:
    QNetworkAccessManager *m_pManager; // Qt child: moves with the object to its thread
    QString m_baseUrl;
    OperateToken m_token;
};
