#include "cloud/LastVersion.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

LastVersion::LastVersion(QObject *parent)
    : TKAccountManage(parent)
{
    connect(this, &TKAccountManage::sigFinished, this, &LastVersion::slots_onSigFinished);
}

void LastVersion::TkLastFirmVersionJson(QString versionType)
{
    ask(versionType + QStringLiteral("-firmware"));
}

void LastVersion::TkLastSoftwareVersionJson(QString versionType)
{
    ask(versionType + QStringLiteral("-software"));
}

void LastVersion::ask(const QString &versionType)
{
    const QJsonObject body{{QStringLiteral("versionType"), versionType}};
    postJson(11, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

void LastVersion::slots_onSigFinished(QNetworkReply *reply)
{
    int code = -1;
    QString msg, version, path, versionDate;
    if (reply->error() != QNetworkReply::NoError) {
        msg = tr("Network Error, please try again later");
    } else {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll(), &error);
        if (error.error != QJsonParseError::NoError) {
            msg = tr("Server error, please try again later");
        } else {
            const QJsonObject obj = doc.object();
            code = obj.value(QStringLiteral("code")).toInt(0);
            msg = obj.value(QStringLiteral("msg")).toString();
            const QJsonObject data = obj.value(QStringLiteral("data")).toObject();
            version = data.value(QStringLiteral("version")).toString();
            path = data.value(QStringLiteral("downloadUrl")).toString();
            versionDate = data.value(QStringLiteral("versionDate")).toString();
        }
    }
    reply->deleteLater();
    emit sigLastVersionRet(code, msg, version, path, versionDate);
}
