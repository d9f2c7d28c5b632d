/*
 * Four request classes built the same way: each constructor routes the base class's finished
 * signal to its own slot, each Tk…Json call packs its arguments into a compact JSON body and posts
 * it to one path of the base table, and each slot reads the reply and re-emits its code and text.
 * Because codeWhenAbsent is 0, a reply with no "code" reports success, and any failure reports -1
 * with one of the two fixed texts. The classes share no state; the order of the reset steps is
 * left to the pages that call them.
 */
#include "cloud/PasswordRequests.h"

UpdatePasswdAccount::UpdatePasswdAccount(QObject *parent)
    : TKAccountManage(parent)
{
    connect(this, &TKAccountManage::sigFinished, this, &UpdatePasswdAccount::slots_onSigFinished);
}

void UpdatePasswdAccount::TkUpdatePasswdJson(QString email, QString passwd, QString rePasswd)
{
    // Index 2 selects "/v1/user/updatePassword"; the JSON keys go out exactly as spelled here.
    postJson(2, compactJson({{QStringLiteral("email"), email},
                             {QStringLiteral("password"), passwd},
                             {QStringLiteral("rePassword"), rePasswd}}));
}

void UpdatePasswdAccount::slots_onSigFinished(QNetworkReply *reply)
{
    const AccountReply r = readReply(reply, 0, tr("Network Error, please try again later"),
                                     tr("Server error, please try again later"));
    emit sigUpdatePwdRet(r.code, r.msg);
}

FindPasswd::FindPasswd(QObject *parent)
    : TKAccountManage(parent)
{
    connect(this, &TKAccountManage::sigFinished, this, &FindPasswd::slots_onSigFinished);
}

void FindPasswd::TkFindPasswdJson(QString email)
{
    // Index 3 selects "/v1/user/findPassword"; the e-mail is the only member of the body.
    postJson(3, compactJson({{QStringLiteral("email"), email}}));
}

void FindPasswd::slots_onSigFinished(QNetworkReply *reply)
{
    const AccountReply r = readReply(reply, 0, tr("Network Error, please try again later"),
                                     tr("Server error, please try again later"));
    emit sigFindPwdRet(r.code, r.msg);
}

ValidatePassword::ValidatePassword(QObject *parent)
    : TKAccountManage(parent)
{
    connect(this, &TKAccountManage::sigFinished, this, &ValidatePassword::slots_onSigFinished);
}

void ValidatePassword::TkValidatePasswordJson(QString email, QString captcha)
{
    // Index 4 selects "/v1/user/validatePassword".
    postJson(4, compactJson({{QStringLiteral("email"), email}, {QStringLiteral("captcha"), captcha}}));
}

void ValidatePassword::slots_onSigFinished(QNetworkReply *reply)
{
    const AccountReply r = readReply(reply, 0, tr("Network Error, please try again later"),
                                     tr("Server error, please try again later"));
    emit sigValidateCodeRet(r.code, r.msg);
}

NewPassword::NewPassword(QObject *parent)
    : TKAccountManage(parent)
{
    connect(this, &TKAccountManage::sigFinished, this, &NewPassword::slots_onSigFinished);
}

void NewPassword::TkNewPasswordJson(QString email, QString captcha, QString password)
{
    // Index 5 selects "/v1/user/newPassword"; the captcha travels again together with the new
    // password.
    postJson(5, compactJson({{QStringLiteral("email"), email},
                             {QStringLiteral("captcha"), captcha},
                             {QStringLiteral("password"), password}}));
}

void NewPassword::slots_onSigFinished(QNetworkReply *reply)
{
    const AccountReply r = readReply(reply, 0, tr("Network Error, please try again later"),
                                     tr("Server error, please try again later"));
    emit sigAlterPwdRet(r.code, r.msg);
}
