/*
 * Asks for the newest firmware or software version as account request 11 and turns the reply into
 * sigLastVersionRet with the version, download address and date read through dataText.
 */
#include "cloud/LastVersion.h"

LastVersion::LastVersion(QObject *parent)
    : TKAccountManage(parent)
{
    connect(this, &TKAccountManage::sigFinished, this, &LastVersion::slots_onSigFinished);
}

void LastVersion::TkLastFirmVersionJson(QString versionType)
{
    // The type gets a suffix naming what is asked for, e.g. "X" is sent as "X-firmware".
    ask(versionType + QStringLiteral("-firmware"));
}

void LastVersion::TkLastSoftwareVersionJson(QString versionType)
{
    ask(versionType + QStringLiteral("-software"));
}

void LastVersion::ask(const QString &versionType)
{
    postJson(11, compactJson({{QStringLiteral("versionType"), versionType}}));
}

void LastVersion::slots_onSigFinished(QNetworkReply *reply)
{
    const AccountReply r = readReply(reply, 0, tr("Network Error, please try again later"),
                                     tr("Server error, please try again later"));
    emit sigLastVersionRet(r.code, r.msg, r.dataText("version"), r.dataText("downloadUrl"),
                           r.dataText("versionDate"));
}
