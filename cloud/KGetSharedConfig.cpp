/*
 * Builds a GET address for one page of shared items, either by kind or by name, and sends it
 * through start(); requestFinished() parses the reply body and returns the items as TransferModel
 * values, or false with an empty list.
 */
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
    // The name is percent-encoded so it cannot break the query, e.g. "a&b c" becomes "a%26b%20c";
    // the other values are numbers or texts from SharedQueryText.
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
    // A refused call drops its callback without calling it; the running request keeps its own.
    if (refuseWhenBusy(url))
        return;
    m_callback = std::move(callback);
    get(url);
}

void KGetSharedConfig::requestFinished(QNetworkReply *reply, QByteArray body, int statusCode)
{
    // The verdict rests on the body alone: a failed or refused request has an empty body, which
    // fails to parse and yields false, while a non-200 reply with a well-formed body is still
    // accepted.
    Q_UNUSED(reply);
    Q_UNUSED(statusCode);
    Callback callback = KHttp::takeCallback(m_callback);
    if (!callback)
        return;

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    const QJsonObject data = doc.object().value(QStringLiteral("data")).toObject();
    const QJsonValue result = data.value(QStringLiteral("result"));
    // A "result" that is not an array of objects is a broken reply, not an empty page.
    bool wellFormed = error.error == QJsonParseError::NoError && doc.isObject()
                      && doc.object().contains(QStringLiteral("data")) && result.isArray();
    const QJsonArray items = result.toArray();
    for (int i = 0; wellFormed && i < items.size(); ++i)
        wellFormed = items.at(i).isObject();
    // E.g. {"data":{"result":[]}} is an empty page and succeeds, while {"data":{}}, a null result
    // or one non-object element fails the whole page.
    if (!wellFormed) {
        qDebug() << "json parse error!";
        callback(false, QVector<TransferModel>());
        return;
    }
    QVector<TransferModel> list;
    list.reserve(items.size());
    for (const QJsonValue &item : items)
        list.append(TransferModel::fromJson(item.toObject()));
    callback(true, list);
}
