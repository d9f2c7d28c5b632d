#pragma once

#include "cloud/TKAccountManage.h"

// Logs in with e-mail and password. A successful login is stored (token, e-mail, nickname)
// before the result signal goes out.
class LoginAccount : public TKAccountManage
{
    Q_OBJECT
public:
    explicit LoginAccount(QObject *parent = nullptr);

    Q_INVOKABLE void TkPostLoginJson(QString emailAccount, QString passwd);

signals:
    // Code 0 carries the account's nickname as its text.
    void sigLoginRet(int rCode, QString rMsg);

private slots:
    void slots_onSigFinished(QNetworkReply *reply);

private:
    OperateToken m_loginStore;
    QString m_email;
};
