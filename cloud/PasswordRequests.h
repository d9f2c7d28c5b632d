#pragma once

#include "cloud/TKAccountManage.h"

// The password requests: change while logged in, and the three steps of a reset (send a code
// by e-mail, check the code, set the new password). Each emits the service's code and text.

class UpdatePasswdAccount : public TKAccountManage
{
    Q_OBJECT
public:
    explicit UpdatePasswdAccount(QObject *parent = nullptr);

    // passwd is the current password, rePasswd the new one.
    Q_INVOKABLE void TkUpdatePasswdJson(QString email, QString passwd, QString rePasswd);

signals:
    void sigUpdatePwdRet(int rCode, QString rMsg);

private slots:
    void slots_onSigFinished(QNetworkReply *reply);
};

class FindPasswd : public TKAccountManage
{
    Q_OBJECT
public:
    explicit FindPasswd(QObject *parent = nullptr);

    Q_INVOKABLE void TkFindPasswdJson(QString email);

signals:
    void sigFindPwdRet(int rCode, QString rMsg);

private slots:
    void slots_onSigFinished(QNetworkReply *reply);
};

class ValidatePassword : public TKAccountManage
{
    Q_OBJECT
public:
    explicit ValidatePassword(QObject *parent = nullptr);

    Q_INVOKABLE void TkValidatePasswordJson(QString email, QString captcha);

signals:
    void sigValidateCodeRet(int rCode, QString rMsg);

private slots:
    void slots_onSigFinished(QNetworkReply *reply);
};

class NewPassword : public TKAccountManage
{
    Q_OBJECT
public:
    explicit NewPassword(QObject *parent = nullptr);

    Q_INVOKABLE void TkNewPasswordJson(QString email, QString captcha, QString password);

signals:
    void sigAlterPwdRet(int rCode, QString rMsg);

private slots:
    void slots_onSigFinished(QNetworkReply *reply);
};
