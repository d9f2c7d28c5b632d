/*
 * Posts the path of an uploaded archive to the save path chosen by its type, then re-emits the
 * service's code and text.
 */
#include "cloud/SaveConfigInfo.h"

#include <QDebug>

SaveConfigInfo::SaveConfigInfo(QObject *parent)
    : TKAccountManage(parent)
{
    connect(this, &TKAccountManage::sigFinished, this, &SaveConfigInfo::slots_onSigFinished);
}

void SaveConfigInfo::TkSaveConfigInfoJson(QString filePath, QString mouseType, QString type)
{
    // Only two names are known: "LocalConfig" gives index 8 ("/v1/driver/config2/save") and
    // "MacroConfig" gives 7 ("/v1/driver/macro/config/save").
    int index = -1;
    if (type == QLatin1String("LocalConfig"))
        index = 8;
    else if (type == QLatin1String("MacroConfig"))
        index = 7;
    if (index < 0) {
        qDebug() << "SaveConfigInfo: unknown archive type" << type;
        return;
    }
    // configContent always goes as an empty string; the archive itself is referred to by filePath.
    postJson(index, compactJson({{QStringLiteral("filePath"), filePath},
                                 {QStringLiteral("configContent"), QString()},
                                 {QStringLiteral("configType"), mouseType}}));
}

void SaveConfigInfo::slots_onSigFinished(QNetworkReply *reply)
{
    const AccountReply r = readReply(reply, 0, tr("Network Error, please try again later"),
                                     tr("Server error, please try again later"));
    emit sigSaveConfRet(r.code, r.msg);
}
