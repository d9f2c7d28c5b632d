/*
 * Imitates the sharing center on a TestHttpServer. Handlers keep published items in m_items, count
 * downloads against them, and answer list and search requests by filtering on shareType, sorting
 * and cutting out one page. Uploaded files are served back under /files/ and their URL is
 * returned, ready for an item's fileUrl. The handlers capture this, so the object must outlive
 * their use, and they need install() again after the server is cleared.
 */
#pragma once

#include "common/TestHttpServer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QUrl>

#include <algorithm>

// The sharing center of the cloud service, on a TestHttpServer: it keeps what is published,
// keeps uploaded files and serves them back, answers the list and search requests and counts
// downloads. It hands "deviceName" back as it was published: the program's own shares carry
// the lower-case model word.
//
// Lists go out at once unless holdLists() is set; held answers leave with
// TestHttpServer::releaseHeld().
class SharedCenterService
{
public:
    explicit SharedCenterService(TestHttpServer &server)
        : m_server(server)
    {
        install();
    }

    // Installs the handlers again, after TestHttpServer::clear().
    void install()
    {
        m_server.setHandler("/v1/config/share", [this](const TestHttpServer::Request &r) {
            // One path serves both publishing (POST) and listing (any other method).
            return r.method == "POST" ? publish(r) : list(r);
        });
        m_server.setHandler("/v1/config/share/download/count", [this](const TestHttpServer::Request &r) {
            // A missing or non-numeric shareId reads as 0. Every item with a matching id is
            // counted, and the reply is the same whether or not any matched.
            const int id = r.queryValue(QStringLiteral("shareId")).toInt();
            for (QJsonObject &item : m_items) {
                if (item.value(QStringLiteral("id")).toInt() == id)
                    item.insert(QStringLiteral("downloadCount"), item.value(QStringLiteral("downloadCount")).toInt() + 1);
            }
            return TestHttpServer::Reply::json(R"({"code":0,"msg":"ok"})");
        });
        m_server.setHandler("/v1/file/upload", [this](const TestHttpServer::Request &r) { return upload(r); });
    }

    // An item as the service lists it; shareType is "config", "macro" or "oled".
    static QJsonObject makeItem(int id, const QString &shareType, const QString &name,
                                const QString &deviceName, int downloadCount = 0,
                                const QString &createdTime = QStringLiteral("2024-01-01 10:00:00"))
    {
        // fileUrl, configImgUrl and fileMd5 start empty; a test can point fileUrl at data it
        // passes to serve().
        return QJsonObject{{"id", id},
                           {"downloadCount", downloadCount},
                           {"deviceName", deviceName},
                           {"shareType", shareType},
                           {"configName", name},
                           {"description", QStringLiteral("描述") + QString::number(id)},
                           {"fileUrl", QString()},
                           {"configImgUrl", QString()},
                           {"nickname", QStringLiteral("user") + QString::number(id)},
                           {"createdTime", createdTime},
                           {"fileMd5", QString()}};
    }

    void addItem(const QJsonObject &item) { m_items.append(item); }
    // `count` items of one kind, named prefix + number, the first the most downloaded and
    // the newest.
    void addItems(const QString &shareType, int count, const QString &prefix, const QString &deviceName,
                  int firstId = 1)
    {
        for (int i = 0; i < count; ++i) {
            // Stamps count down one minute per item from one day after the base time, so item 0 is
            // the newest. With 10000 - i downloads it is also the most downloaded: i = 2 is two
            // minutes older than i = 0 and has 9998 downloads.
            const QString time = QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(24 * 3600 - i * 60)
                                     .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            addItem(makeItem(firstId + i, shareType, prefix + QString::number(i + 1), deviceName, 10000 - i, time));
        }
    }
    QList<QJsonObject> items() const { return m_items; }
    void holdLists(bool hold) { m_holdLists = hold; }
    // Serves `data` at the address an item's fileUrl names.
    QString serve(const QString &name, const QByteArray &data)
    {
        // Percent-encoding keeps names with spaces or non-ASCII characters a valid path. The full
        // URL, with baseUrl in front, is returned.
        const QByteArray path = "/files/" + QUrl::toPercentEncoding(name);
        m_server.serveFile(path, data);
        return m_server.baseUrl() + QString::fromLatin1(path);
    }

private:
    TestHttpServer::Reply list(const TestHttpServer::Request &r) const
    {
        const QString type = r.queryValue(QStringLiteral("shareType"));
        const bool hot = r.queryValue(QStringLiteral("orderType")) == QLatin1String("hot");
        // A request counts as a search only when configName is its first query item. A configName
        // elsewhere in the query filters nothing.
        const bool search = !r.queryItems().isEmpty() && r.queryItems().first().first == QLatin1String("configName");
        const QString text = r.queryValue(QStringLiteral("configName"));
        QList<QJsonObject> found;
        for (QJsonObject item : m_items) {
            if (item.value(QStringLiteral("shareType")).toString() != type)
                continue;
            if (search && !item.value(QStringLiteral("configName")).toString().contains(text))
                continue;
            found.append(item);
        }
        const QString key = hot ? QStringLiteral("downloadCount") : QStringLiteral("createdTime");
        // Hot lists sort by downloadCount, highest first; other lists sort by createdTime compared
        // as text, newest first, which works for the fixed yyyy-MM-dd hh:mm:ss form. stable_sort
        // keeps equal keys in insertion order.
        std::stable_sort(found.begin(), found.end(), [&](const QJsonObject &a, const QJsonObject &b) {
            return hot ? a.value(key).toInt() > b.value(key).toInt() : a.value(key).toString() > b.value(key).toString();
        });
        // Missing or invalid paging values become 1. Example: pageSize 10 and pageNum 2 return
        // found items 10 to 19, fewer at the end, and a page past the end returns an empty result.
        const int pageSize = qMax(1, r.queryValue(QStringLiteral("pageSize")).toInt());
        const int pageNum = qMax(1, r.queryValue(QStringLiteral("pageNum")).toInt());
        QJsonArray result;
        for (int i = (pageNum - 1) * pageSize; i < found.size() && i < pageNum * pageSize; ++i)
            result.append(found.at(i));
        const QJsonObject body{{"code", 0}, {"msg", "ok"}, {"data", QJsonObject{{"result", result}}}};
        const auto reply = TestHttpServer::Reply::json(QJsonDocument(body).toJson(QJsonDocument::Compact));
        return m_holdLists ? reply.held() : reply;
    }

    TestHttpServer::Reply publish(const TestHttpServer::Request &r)
    {
        QJsonObject item = QJsonDocument::fromJson(r.body).object();
        // Ids start at 1000 plus the current item count, so each publish gets the next number.
        item.insert(QStringLiteral("id"), 1000 + m_items.size());
        item.insert(QStringLiteral("downloadCount"), 0);
        // Every published item gets the same createdTime, so among themselves they keep the order
        // they were published in.
        item.insert(QStringLiteral("createdTime"), QStringLiteral("2024-02-02 12:00:00"));
        m_items.append(item);
        return TestHttpServer::Reply::json(R"({"code":0,"msg":"分享成功"})");
    }

    TestHttpServer::Reply upload(const TestHttpServer::Request &r)
    {
        // Exactly one multipart part is required; zero or several parts get a reply with code 1.
        if (r.parts.size() != 1)
            return TestHttpServer::Reply::json(R"({"code":1,"msg":"no file"})");
        const QString url = serve(QString::fromUtf8(r.parts.first().fileName), r.parts.first().body);
        const QJsonObject body{{"code", 0}, {"msg", "ok"},
                               {"data", QJsonObject{{"filePath", url}, {"fileSize", QString::number(r.parts.first().body.size())}}}};
        return TestHttpServer::Reply::json(QJsonDocument(body).toJson(QJsonDocument::Compact));
    }

    TestHttpServer &m_server;
    QList<QJsonObject> m_items;
    bool m_holdLists = false;
};
