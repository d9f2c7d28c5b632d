/*
 * Sends one of two account requests through TKAccountManage and turns the finished reply into
 * sig_DownLoadFilePathRet; the constructor routes this object's sigFinished to
 * slots_onSigFinished.
 */
#include "cloud/GetDownLoadFilePath.h"

GetDownLoadFilePath::GetDownLoadFilePath(QObject *parent)
    : TKAccountManage(parent)
{
    connect(this, &TKAccountManage::sigFinished, this, &GetDownLoadFilePath::slots_onSigFinished);
}

void GetDownLoadFilePath::TkDownLoadFilePathJson(QString mouseType)
{
    // An empty text selects request 10 with an empty JSON object; any other text selects request 9
    // carrying it as configType.
    if (mouseType.isEmpty())
        postJson(10, compactJson(QJsonObject()));
    else
        postJson(9, compactJson({{QStringLiteral("configType"), mouseType}}));
}

void GetDownLoadFilePath::slots_onSigFinished(QNetworkReply *reply)
{
    const AccountReply r = readReply(reply, 0, tr("Network Error, please try again later"),
                                     tr("Server error, please try again later"));
    // configType is read from the reply's top-level object, while filePath is read through
    // dataText.
    emit sig_DownLoadFilePathRet(r.code, r.object.value(QStringLiteral("configType")).toString(), r.msg,
                                 r.dataText("filePath"));
}
