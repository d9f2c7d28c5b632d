/*
 * Sends a registration and re-emits the service's code and text. A reply without "code" counts as
 * success (0), and failures give -1 with a fixed text.
 */
#include "cloud/RegisterAccount.h"

RegisterAccount::RegisterAccount(QObject *parent)
    : TKAccountManage(parent)
{
    connect(this, &TKAccountManage::sigFinished, this, &RegisterAccount::slots_onSigFinished);
}

void RegisterAccount::TkPostRegisiterJson(QString nickName, QString email, QString password, QString rePassword)
{
    // Index 1 selects "/v1/user/register"; both passwords are sent as given.
    postJson(1, compactJson({{QStringLiteral("nickname"), nickName},
                             {QStringLiteral("email"), email},
                             {QStringLiteral("password"), password},
                             {QStringLiteral("rePassword"), rePassword}}));
}

void RegisterAccount::slots_onSigFinished(QNetworkReply *reply)
{
    const AccountReply r = readReply(reply, 0, tr("Network Error"), tr("Server error, please try again later"));
    emit sigRegisterRet(r.code, r.msg);
}
