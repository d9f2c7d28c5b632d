#include "cloud/KGetSharedConfig.h"

#include "cloud/SharedQueryText.h"
#include "platform/ServiceSettings.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

void KGetSharedConfig::getSharedConfigList(const int &shareType, const SharedListOrder &order, Callback callback,
                                           int pageNum, int pageSize)
{
    const QString url = ServiceSettings::cloudBaseUrl() + QStringLiteral("/v1/config/share")
                        + QStringLiteral("?shareType=") + SharedQueryText::shareTypeText(shareType)
                        + QStringLiteral("&orderType=") + SharedQueryText::orderText(order)
                        + QStringLiteral("&pageNum=") + QString::number(pageNum)
                        + QStringLiteral("&pageSize=") + QString::number(pageSize);
    start(url, std::move(callback));
}

void KGetSharedConfig::searchSharedConfig(QString configName, const SharedListOrder &order, const int &shareType,
                                          Callback callback, int pageNum, int pageSize)
{
    const QString url = ServiceSettings::cloudBaseUrl() + QStringLiteral("/v1/config/share")
                        + QStringLiteral("?configName=")
                        + QString::fromLatin1(QUrl::toPercentEncoding(configName))
                        + QStringLiteral("&shareType=") + SharedQueryText::shareTypeText(shareType)
                        + QStringLiteral("&orderType=") + SharedQueryText::orderText(order)
                        + QStringLiteral("&pageNum=") + QString::number(pageNum)
                        + QStringLiteral("&pageSize=") + QString::number(pageSize);
    start(url, std::move(callback));
}

void KGetSharedConfig::start(const QString &url, Callback callback)
{
    if (refuseWhenBusy(url))
        return;
    m_callback = std::move(callback);
    get(url);
}

void KGetSharedConfig::requestFinished(QNetworkReply *reply, QByteArray body, int statusCode)
{
    Q_UNUSED(reply);
    Q_UNUSED(statusCode);
    Callback callback = std::move(m_callback);
    m_callback = nullptr;
    if (!callback)
        return;

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    const QJsonObject data = doc.object().value(QStringLiteral("data")).toObject();
    if (error.error != QJsonParseError::NoError || !doc.isObject()
        || !doc.object().contains(QStringLiteral("data")) || !data.contains(QStringLiteral("result"))) {
        qDebug() << "json parse error!";
        callback(false, QVector<TransferModel>());
        return;
    }
    QVector<TransferModel> list;
    const QJsonArray result = data.value(QStringLiteral("result")).toArray();
    list.reserve(result.size());
    for (const QJsonValue &item : result)
        list.append(TransferModel::fromJson(item.toObject()));
    callback(true, list);
}
