#pragma once

#include "cloud/TKAccountManage.h"

// Creates an account. The new account is not logged in.
class RegisterAccount : public TKAccountManage
{
    Q_OBJECT
public:
    explicit RegisterAccount(QObject *parent = nullptr);

    Q_INVOKABLE void TkPostRegisiterJson(QString nickName, QString email, QString password, QString rePassword);

signals:
    void sigRegisterRet(int rCode, QString rMsg);

private slots:
    void slots_onSigFinished(QNetworkReply *reply);
};
