/*
 * Drives the shared-config request classes against the local TestHttpServer that ServiceTestCase
 * provides through m_fx. A typical test sets or queues a reply on the server, sometimes stores a
 * token through OperateToken, starts one request with a callback, waits in the event loop with
 * QTRY until the callback runs, then inspects the last request the server recorded. Across the
 * family the tests hold that the callback runs exactly once, that a second call while one is in
 * flight logs a debug message and sends nothing, and that any bad reply gives failure with no
 * payload.
 */
#include "cloud/KAddSharedDownloadCount.h"
#include "cloud/KDownloadFile.h"
#include "cloud/KGetSharedConfig.h"
#include "cloud/KSetSharedConfig.h"
#include "cloud/KUploadFile.h"
#include "common/ServiceTestCase.h"
#include "profile/OperateToken.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using Reply = TestHttpServer::Reply;

namespace {

// A sound list reply: the first item fills every field, while the second has only an upper-case
// shareType and a name, so its other fields must take their defaults.
const QByteArray kItemsReply =
    "{\"code\":0,\"msg\":\"ok\",\"data\":{\"result\":["
    "{\"id\":7,\"downloadCount\":12,\"deviceName\":\"FALCON\",\"shareType\":\"config\",\"configName\":\"游戏\","
    "\"description\":\"d\",\"fileUrl\":\"http://h/f.json\",\"configImgUrl\":\"http://h/i.png\","
    "\"nickname\":\"nick\",\"createdTime\":\"2024-01-02 03:04:05\",\"fileMd5\":\"abc\"},"
    "{\"shareType\":\"OLED\",\"configName\":\"second\"}]}}";

// What every request of the family takes for success.
const QByteArray kSoundReply =
    "{\"code\":0,\"msg\":\"ok\",\"data\":{\"result\":[{\"configName\":\"x\"}],\"filePath\":\"p\",\"fileSize\":\"1\"}}";

// Selects which of the four requests badRepliesFail starts; stored as an int column in the test
// data.
enum Kind { List, Publish, Count, Upload };

// Outcome of one request as its callback saw it.
struct Outcome {
    // How many times the callback ran; every test expects exactly 1.
    int calls = 0;
    bool ok = false;
    bool payload = false; // any list item, file path or message came back
};

// Maps a row name to a canned server reply; an unknown name yields a default-constructed Reply.
Reply badReply(const QString &name)
{
    if (name == "not json") return Reply::raw(200, "<html>oops</html>", "text/html");
    if (name == "array") return Reply::json("[]");
    if (name == "empty object") return Reply::json("{}");
    if (name == "missing keys") return Reply::json("{\"code\":0}");
    if (name == "wrong types") return Reply::json("{\"code\":\"zero\",\"msg\":7,\"data\":{\"result\":{},\"filePath\":3}}");
    if (name == "result of numbers") return Reply::json("{\"code\":0,\"msg\":\"m\",\"data\":{\"result\":[1,2]}}");
    // A sound list body under a 400 status, so the status alone must make the request fail.
    if (name == "400") return Reply::json(kItemsReply, 400);
    // A body that would read as success under 401, again failing on status alone.
    if (name == "401") return Reply::json("{\"code\":0,\"msg\":\"ok\",\"data\":{\"result\":[],\"filePath\":\"p\"}}", 401);
    if (name == "404") return Reply::json("{\"code\":0,\"msg\":\"ok\"}", 404);
    if (name == "500") return Reply::json("{\"code\":0,\"msg\":\"ok\",\"data\":{\"result\":[]}}", 500);
    if (name == "503") return Reply::raw(503, "busy");
    if (name == "no reply") return Reply::noReply();
    if (name == "reset") return Reply::reset();
    if (name == "huge") return Reply::raw(200, QByteArray(6 * 1024 * 1024, '{'));
    // Sound answers but for their size or their pace.
    if (name == "too long") return Reply::json(kSoundReply + QByteArray(1024 * 1024 + 1 - kSoundReply.size(), ' '));
    // Sends the sound reply slowly; badRepliesFail pairs it with a short transfer timeout so it
    // ends as a failure.
    if (name == "trickle") return Reply::trickle(kSoundReply, 25);
    return Reply();
}

} // namespace

class TestSharedRequests : public ServiceTestCase
{
    Q_OBJECT

private slots:
    // Type 1, 2 and 3 map to config, macro and oled, and order 1 and 0 to hot and new; anything
    // else falls back to the "unkonw" and "unknow" query values.
    void listQuery_data()
    {
        QTest::addColumn<int>("shareType");
        QTest::addColumn<int>("order");
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("config hot") << 1 << 1 << QByteArray("shareType=config&orderType=hot&pageNum=2&pageSize=20");
        QTest::newRow("macro new") << 2 << 0 << QByteArray("shareType=macro&orderType=new&pageNum=2&pageSize=20");
        QTest::newRow("oled new") << 3 << 0 << QByteArray("shareType=oled&orderType=new&pageNum=2&pageSize=20");
        QTest::newRow("fallbacks") << 0 << 2 << QByteArray("shareType=unkonw&orderType=unknow&pageNum=2&pageSize=20");
        QTest::newRow("other values") << 9 << -1 << QByteArray("shareType=unkonw&orderType=unknow&pageNum=2&pageSize=20");
    }

    void listQuery()
    {
        QFETCH(int, shareType);
        QFETCH(int, order);
        QFETCH(QByteArray, query);
        m_fx->server().setReply("/v1/config/share", Reply::json(kItemsReply));
        { OperateToken t; t.SetToken("tokentokentoken"); }
        KGetSharedConfig request;
        int calls = 0;
        // The last two arguments become pageNum and pageSize, here 2 and 20.
        request.getSharedConfigList(shareType, order, [&](bool, QVector<TransferModel>) { ++calls; }, 2, 20);
        QTRY_COMPARE(calls, 1);
        const auto seen = m_fx->server().lastRequest();
        QCOMPARE(seen.method, QByteArray("GET"));
        QCOMPARE(seen.path, QByteArray("/v1/config/share"));
        QCOMPARE(seen.rawQuery, query);
        QVERIFY(!seen.hasHeader("Authorization"));
    }

    void searchTextTravelsWhole_data()
    {
        QTest::addColumn<QString>("text");
        // Text holding '&', '=', '+', '#', '%' or '?' must stay inside the configName value and
        // add no query items of its own.
        QTest::newRow("ampersand") << "a&shareType=macro";
        QTest::newRow("reserved") << "x=1+2 #frag %41?/";
        QTest::newRow("chinese") << "游戏 配置";
    }

    void searchTextTravelsWhole()
    {
        QFETCH(QString, text);
        m_fx->server().setReply("/v1/config/share", Reply::json(kItemsReply));
        KGetSharedConfig request;
        int calls = 0;
        // Under the mapping in listQuery, the 1 and 2 here come out as orderType hot and shareType
        // macro, with page 1 of size 200.
        request.searchSharedConfig(text, 1, 2, [&](bool, QVector<TransferModel>) { ++calls; }, 1, 200);
        QTRY_COMPARE(calls, 1);
        const auto seen = m_fx->server().lastRequest();
        const auto items = seen.queryItems();
        // Five items prove the search text injected none; for "a&shareType=macro" an unencoded '&'
        // would have made six.
        QCOMPARE(items.size(), 5);
        QCOMPARE(items[0], qMakePair(QString("configName"), text));
        QCOMPARE(items[1], qMakePair(QString("shareType"), QString("macro")));
        QCOMPARE(items[2], qMakePair(QString("orderType"), QString("hot")));
        QCOMPARE(items[3], qMakePair(QString("pageNum"), QString("1")));
        QCOMPARE(items[4], qMakePair(QString("pageSize"), QString("200")));
        // The raw query must carry the text encoded as QUrl::toPercentEncoding does, with '&' sent
        // as %26.
        QVERIFY(seen.rawQuery.startsWith("configName=" + QUrl::toPercentEncoding(text) + "&shareType="));
        QVERIFY(!seen.hasHeader("Authorization"));
    }

    void listReadsItemsInOrder()
    {
        m_fx->server().enqueueReply(Reply::json(kItemsReply));
        KGetSharedConfig request;
        bool ok = false;
        QVector<TransferModel> items;
        int calls = 0;
        request.getSharedConfigList(1, 0, [&](bool o, QVector<TransferModel> l) { ++calls; ok = o; items = l; }, 1, 10);
        QTRY_COMPARE(calls, 1);
        QVERIFY(ok);
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].id, 7);
        QCOMPARE(items[0].downloadCount, 12);
        // The item's shareType string "config" maps back to the number 1.
        QCOMPARE(items[0].shareType, 1);
        QCOMPARE(items[0].configName, QString("游戏"));
        QCOMPARE(items[0].fileMd5, QString("abc"));
        // Parsed items carry localId -1, marking that they have no local counterpart.
        QCOMPARE(items[0].localId, -1);
        // Missing fields read as zero, and shareType matching is case-sensitive.
        QCOMPARE(items[1].shareType, 0); // "OLED" in upper case is no known type
        QCOMPARE(items[1].id, 0);
    }

    void listEmptyResultAndMissingResult()
    {
        KGetSharedConfig request;
        QVector<bool> oks;
        // A result array that is present but empty counts as success even with no code key; each
        // lambda pushes the combined check, so the final list must be all true.
        m_fx->server().enqueueReply(Reply::json("{\"data\":{\"result\":[]}}"));
        request.getSharedConfigList(1, 0, [&](bool o, QVector<TransferModel> l) { oks << (o && l.isEmpty()); }, 1, 10);
        QTRY_COMPARE(oks.size(), 1);
        // A data object without a result key fails, and the list stays empty.
        m_fx->server().enqueueReply(Reply::json("{\"data\":{\"page\":1}}"));
        // The same request object is reused once its first call has finished.
        request.getSharedConfigList(1, 0, [&](bool o, QVector<TransferModel> l) { oks << (!o && l.isEmpty()); }, 1, 10);
        QTRY_COMPARE(oks.size(), 2);
        QCOMPARE(oks, QVector<bool>({true, true}));
    }

    void secondListWhileInFlightSendsNothing()
    {
        // A 150 ms delay keeps the first request in flight while the second call is made.
        m_fx->server().enqueueReply([] { Reply r = Reply::json(kItemsReply); r.delayMs = 150; return r; }());
        KGetSharedConfig request;
        int first = 0, second = 0;
        request.getSharedConfigList(1, 0, [&](bool ok, QVector<TransferModel> l) { first += ok && l.size() == 2; }, 1, 10);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("error : 已经有请求在执行.*"));
        // The refused call's callback must never run, not even later.
        request.getSharedConfigList(2, 0, [&](bool, QVector<TransferModel>) { ++second; }, 1, 10);
        QTRY_COMPARE(first, 1);
        // Waiting 100 ms after the first callback gives a stray second callback time to show up.
        QTest::qWait(100);
        QCOMPARE(second, 0);
        QCOMPARE(m_fx->server().requestCount(), 1);
    }

    void publishSendsTokenAndIndentedRecord()
    {
        { OperateToken t; t.SetToken("tok-1234567890-秘密"); }
        m_fx->server().setReply("/v1/config/share", Reply::json("{\"code\":0,\"msg\":\"分享成功\"}"));
        KSetSharedConfig request;
        TransferModel model;
        model.configName = "名字";
        model.shareType = 2;
        model.localId = 4;
        model.localFileUrl = "/tmp/x.json";
        bool ok = false;
        QString msg;
        int calls = 0;
        request.setSharedConfig(model, [&](bool o, QString m) { ++calls; ok = o; msg = m; });
        QTRY_COMPARE(calls, 1);
        QVERIFY(ok);
        QCOMPARE(msg, QString("分享成功"));
        const auto seen = m_fx->server().lastRequest();
        QCOMPARE(seen.method, QByteArray("POST"));
        QCOMPARE(seen.path, QByteArray("/v1/config/share"));
        QCOMPARE(seen.header("Authorization"), QString("tok-1234567890-秘密").toUtf8());
        QCOMPARE(seen.header("Content-Type"), QByteArray("application/json"));
        // The body is the model's JSON in indented form, byte for byte.
        QCOMPARE(seen.body, QJsonDocument(model.toJson()).toJson(QJsonDocument::Indented));
        const QJsonObject sent = QJsonDocument::fromJson(seen.body).object();
        // Eleven keys go out; the number 2 is sent as "macro", and the local-only fields localId
        // and localFileUrl are left out.
        QCOMPARE(sent.size(), 11);
        QCOMPARE(sent.value("shareType").toString(), QString("macro"));
        QVERIFY(!sent.contains("localId") && !sent.contains("localFileUrl"));
    }

    void publishOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("msg");
        QTest::newRow("200 code 0") << 200 << QByteArray("{\"code\":0,\"msg\":\"m\"}") << true << "m";
        // Only status 200 counts as success; a missing code is taken as 0, while a non-zero code
        // fails with the server's message.
        QTest::newRow("200 no code") << 200 << QByteArray("{\"msg\":\"m\"}") << true << "m";
        // A 201 status fails but still passes on the server message, whereas 500 passes no
        // message.
        QTest::newRow("201 code 0") << 201 << QByteArray("{\"code\":0,\"msg\":\"m\"}") << false << "m";
        QTest::newRow("200 code 5") << 200 << QByteArray("{\"code\":5,\"msg\":\"refused\"}") << false << "refused";
        QTest::newRow("500") << 500 << QByteArray("{\"code\":0,\"msg\":\"m\"}") << false << "";
    }

    void publishOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QString, msg);
        m_fx->server().enqueueReply(Reply::json(body, status));
        KSetSharedConfig request;
        int calls = 0;
        // Starting from the opposite of the expected value makes the check meaningful only if the
        // callback actually assigns it.
        bool gotOk = !ok;
        QString gotMsg;
        request.setSharedConfig(TransferModel(), [&](bool o, QString m) { ++calls; gotOk = o; gotMsg = m; });
        QTRY_COMPARE(calls, 1);
        QCOMPARE(gotOk, ok);
        QCOMPARE(gotMsg, msg);
    }

    void countRequestAsSeen()
    {
        { OperateToken t; t.SetToken("tokentokentoken"); }
        m_fx->server().enqueueReply(Reply::json("{\"code\":1,\"msg\":\"counted\"}"));
        KAddSharedDownloadCount request;
        bool ok = false;
        QString msg;
        int id = 0;
        request.addDownloadCount(42, [&](bool o, QString m, int i) { ok = o; msg = m; id = i; });
        // The id given to the request comes back in the callback, so waiting on it also waits for
        // the reply.
        QTRY_COMPARE(id, 42);
        QVERIFY(ok); // "code" is not consulted
        QCOMPARE(msg, QString("counted"));
        const auto seen = m_fx->server().lastRequest();
        QCOMPARE(seen.method, QByteArray("POST"));
        QCOMPARE(seen.path, QByteArray("/v1/config/share/download/count"));
        // The share id travels in the query; the body is the indented JSON of one object with an
        // empty key and an empty value.
        QCOMPARE(seen.rawQuery, QByteArray("shareId=42"));
        QCOMPARE(seen.body, QByteArray("{\n    \"\": \"\"\n}\n"));
        QVERIFY(!seen.hasHeader("Authorization"));
    }

    void uploadMultipartAsSeen()
    {
        { OperateToken t; t.SetToken("upload-token-0123456789"); }
        // A file name with a space and Chinese characters checks the filename encoding in the part
        // header.
        const QString local = m_fx->appDir().filePath("宏 文件.json");
        QFile f(local);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\"Name\":\"m\"}");
        f.close();
        m_fx->server().enqueueReply(
            Reply::json("{\"code\":0,\"msg\":\"上传成功\",\"data\":{\"filePath\":\"http://h/s/1.json\",\"fileSize\":1024}}"));
        KUploadFile request;
        int calls = 0;
        QStringList got;
        bool ok = false;
        request.uploadFile(local, [&](bool o, QString m, QString p, QString s, QString l) {
            ++calls;
            ok = o;
            got = QStringList{m, p, s, l};
        });
        QTRY_COMPARE(calls, 1);
        QVERIFY(ok);
        // The numeric fileSize 1024 comes back as an empty string; only a string fileSize is
        // passed on, as the "9" row in uploadOutcomes shows. The last value is the local path
        // given to the request.
        QCOMPARE(got, QStringList({"上传成功", "http://h/s/1.json", "", local}));
        const auto seen = m_fx->server().lastRequest();
        QCOMPARE(seen.method, QByteArray("POST"));
        QCOMPARE(seen.path, QByteArray("/v1/file/upload"));
        QVERIFY(seen.header("Content-Type").startsWith("multipart/form-data"));
        // For uploads the token travels in the multipart part's header, not in the request
        // headers.
        QVERIFY(!seen.hasHeader("Authorization"));
        QCOMPARE(seen.parts.size(), 1);
        const auto &part = seen.parts[0];
        QCOMPARE(part.header("Authorization"), QByteArray("upload-token-0123456789"));
        QCOMPARE(part.header("Content-Disposition"),
                 QByteArray("form-data; name=\"file\"; filename=\"") + QString("宏 文件.json").toUtf8() + '"');
        QCOMPARE(part.body, QByteArray("{\"Name\":\"m\"}"));
    }

    void uploadOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("got"); // message, file path, file size, local path
        QTest::newRow("200 code 0") << 200 << QByteArray("{\"code\":0,\"msg\":\"m\",\"data\":{\"filePath\":\"http://h/f\",\"fileSize\":\"9\"}}")
                                    << true << QStringList{"m", "http://h/f", "9", "local"};
        // The service's rule: such a reply succeeds; the path is simply empty.
        QTest::newRow("200 code 0 without file path") << 200 << QByteArray("{\"code\":0,\"msg\":\"m\",\"data\":{}}")
                                                      << true << QStringList{"m", "", "", "local"};
        QTest::newRow("200 code 0 without data") << 200 << QByteArray("{\"code\":0,\"msg\":\"m\"}")
                                                 << true << QStringList{"m", "", "", "local"};
        // On failure the file path, size and local path come back empty, while the server message
        // is still passed on.
        QTest::newRow("200 code 5") << 200 << QByteArray("{\"code\":5,\"msg\":\"no\",\"data\":{\"filePath\":\"http://h/f\"}}")
                                    << false << QStringList{"no", "", "", ""};
        QTest::newRow("201 code 0") << 201 << QByteArray("{\"code\":0,\"msg\":\"m\",\"data\":{\"filePath\":\"http://h/f\"}}")
                                    << false << QStringList{"m", "", "", ""};
    }

    void uploadOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QStringList, got);
        const QString local = m_fx->appDir().filePath("up.json");
        QFile f(local);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{}");
        f.close();
        m_fx->server().enqueueReply(Reply::json(body, status));
        KUploadFile request;
        int calls = 0;
        bool gotOk = !ok;
        QStringList seen;
        request.uploadFile(local, [&](bool o, QString m, QString p, QString s, QString l) {
            ++calls;
            gotOk = o;
            // Replacing the local path with "local" lets the expected rows stay fixed strings.
            seen = QStringList{m, p, s, l == local ? "local" : l};
        });
        QTRY_COMPARE(calls, 1);
        QCOMPARE(gotOk, ok);
        QCOMPARE(seen, got);
    }

    void uploadOfUnreadableFileSendsNothing()
    {
        KUploadFile request;
        int calls = 0;
        bool ok = true;
        // Opening the missing file fails with a warning before anything is sent.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("KUploadFile: cannot open.*"));
        request.uploadFile(m_fx->appDir().filePath("missing.json"), [&](bool o, QString, QString, QString, QString) {
            ++calls;
            ok = o;
        });
        // The failure callback does not run inside uploadFile; it arrives later through the event
        // loop.
        QCOMPARE(calls, 0);
        QTRY_COMPARE(calls, 1);
        QVERIFY(!ok);
        // The server saw no request at all.
        QCOMPARE(m_fx->server().requestCount(), 0);
    }

    void secondUploadWhileInFlightIsRefused()
    {
        const QString local = m_fx->appDir().filePath("a.bmp");
        QFile f(local);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("BM");
        f.close();
        // A 150 ms delay keeps the first upload in flight while the second one is attempted.
        m_fx->server().enqueueReply([] { Reply r = Reply::json("{\"code\":0,\"msg\":\"m\",\"data\":{\"filePath\":\"u\"}}"); r.delayMs = 150; return r; }());
        KUploadFile request;
        int first = 0, second = 0;
        request.uploadFile(local, [&](bool ok, QString, QString, QString, QString l) { first += ok && l == local; });
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("error : 已经有请求在执行.*"));
        request.uploadFile(local, [&](bool, QString, QString, QString, QString) { ++second; });
        QTRY_COMPARE(first, 1);
        QTest::qWait(50);
        QCOMPARE(second, 0);
        QCOMPARE(m_fx->server().requestCount(), 1);
    }

    void badRepliesFail_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reply");
        // Sixteen replies times four kinds, less the three skipped rows, gives 61 rows.
        const QStringList replies = {"not json", "array", "empty object", "missing keys", "wrong types",
                                     "result of numbers", "400", "401", "404", "500", "503", "no reply", "reset",
                                     "huge", "too long", "trickle"};
        const QList<QPair<int, QString>> kinds = {{List, "list"}, {Publish, "publish"}, {Count, "count"}, {Upload, "upload"}};
        for (const auto &k : kinds) {
            for (const QString &r : replies) {
                // Only a list reads "data"."result"; for the others that reply is a sound one.
                if (k.first != List && r == "result of numbers")
                    continue;
                QTest::newRow(qPrintable(k.second + ": " + r)) << k.first << r;
            }
        }
    }

    void badRepliesFail()
    {
        QFETCH(int, kind);
        QFETCH(QString, reply);
        m_fx->server().enqueueReply(badReply(reply));
        if (reply == "reset")
            m_fx->server().enqueueReply(badReply(reply)); // Qt tries a reset request once more
        // The upload kind needs a readable local file, so every row writes one.
        const QString local = m_fx->appDir().filePath("up.json");
        QFile f(local);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{}");
        f.close();

        Outcome out;
        KGetSharedConfig list;
        KSetSharedConfig publish;
        KAddSharedDownloadCount count;
        KUploadFile upload;
        // Only the silent and the trickling server need the short timeout; on a busy machine it
        // would cut the others short and they would fail for the wrong reason.
        if (reply == "no reply" || reply == "trickle") {
            for (KHttp::KBaseAPI *api : std::initializer_list<KHttp::KBaseAPI *>{&list, &publish, &count, &upload})
                api->setTransferTimeout(300);
        }
        switch (kind) {
        case List:
            list.getSharedConfigList(1, 1, [&](bool ok, QVector<TransferModel> l) { ++out.calls; out.ok = ok; out.payload = !l.isEmpty(); }, 1, 10);
            break;
        case Publish:
            publish.setSharedConfig(TransferModel(), [&](bool ok, QString) { ++out.calls; out.ok = ok; });
            break;
        case Count:
            // On failure the message must be empty and the id must still be 3, the value passed
            // in.
            count.addDownloadCount(3, [&](bool ok, QString m, int id) { ++out.calls; out.ok = ok; out.payload = !m.isEmpty() || id != 3; });
            break;
        case Upload:
            // On failure the remote path, size and local path must all be empty.
            upload.uploadFile(local, [&](bool ok, QString, QString p, QString s, QString l) { ++out.calls; out.ok = ok; out.payload = !p.isEmpty() || !s.isEmpty() || !l.isEmpty(); });
            break;
        }
        // Ten seconds leave room for the timeout-driven rows on a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(out.calls, 1, 10000);
        QVERIFY(!out.ok);
        QVERIFY(!out.payload);
        // A further 20 ms checks that no second callback follows the first, for example from a
        // later error.
        QTest::qWait(20);
        QCOMPARE(out.calls, 1);
    }

    void downloadOutcomes_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::newRow("200") << "200" << true << "成功";
        // A 204 reply fails with a message naming the status code.
        QTest::newRow("204") << "204" << false << "statusCode:204";
        QTest::newRow("404") << "404" << false << "";
        QTest::newRow("500") << "500" << false << "";
        QTest::newRow("no reply") << "no reply" << false << "";
        QTest::newRow("reset") << "reset" << false << "";
        // Exactly 1 MiB downloads; one byte more fails, matching the limit the too long reply
        // exercises.
        QTest::newRow("largest shared file") << "1 MiB" << true << "成功";
        QTest::newRow("one byte more") << "1 MiB + 1" << false << "";
        QTest::newRow("trickle") << "trickle" << false << "";
    }

    void downloadOutcomes()
    {
        QFETCH(QString, reply);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        if (reply == "200")
            m_fx->server().serveFile("/files/c.json", "{\"configName\":\"x\"}");
        else if (reply == "204")
            m_fx->server().enqueueReply(Reply::raw(204, QByteArray()));
        else if (reply.startsWith("1 MiB"))
            m_fx->server().enqueueReply(Reply::raw(200, QByteArray(1024 * 1024 + int(reply.endsWith("+ 1")), 'x')));
        else
            m_fx->server().enqueueReply(badReply(reply));
        if (reply == "reset")
            m_fx->server().enqueueReply(badReply(reply)); // Qt tries a reset request once more
        { OperateToken t; t.SetToken("tokentokentoken"); }
        KDownloadFile request;
        // A sound reply slowed by a busy machine must not be cut off by the silent-server timeout.
        if (reply == "no reply" || reply == "trickle")
            request.setTransferTimeout(300);
        TransferModel model;
        model.id = 9;
        // Every row requests the same path; which reply answers depends only on what was set up
        // above.
        model.fileUrl = m_fx->server().baseUrl() + "/files/c.json";
        int calls = 0;
        bool gotOk = !ok;
        QString gotMsg, savePath;
        QByteArray data;
        TransferModel gotModel;
        request.downloadFile(model, [&](bool o, QString m, TransferModel t, QByteArray d, QString s) {
            ++calls; gotOk = o; gotMsg = m; gotModel = t; data = d; savePath = s;
        }, "save/here");
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);
        QCOMPARE(gotOk, ok);
        QCOMPARE(gotMsg, message);
        QCOMPARE(gotModel.id, 9);
        QCOMPARE(savePath, QString("save/here"));
        // Data comes back if and only if the download succeeded.
        QCOMPARE(data.isEmpty(), !ok);
        const auto seen = m_fx->server().lastRequest();
        QCOMPARE(seen.method, QByteArray("GET"));
        QCOMPARE(seen.path, QByteArray("/files/c.json"));
        QVERIFY(!seen.hasHeader("Authorization"));
    }

    void downloadRefusesNonWebAddressAndSecondCall()
    {
        KDownloadFile request;
        TransferModel local;
        local.fileUrl = "file:///etc/passwd";
        int calls = 0;
        bool ok = true;
        // A file URL is refused without contacting the server, and the callback reports failure
        // with no data.
        request.downloadFile(local, [&](bool o, QString, TransferModel, QByteArray d, QString) { ++calls; ok = o || !d.isEmpty(); }, QString());
        // The refusal is reported later through the event loop, so the request still counts as
        // busy and the second call is refused too.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("error : 已经有请求在执行.*"));
        TransferModel other;
        other.fileUrl = m_fx->server().baseUrl() + "/x";
        int secondCalls = 0;
        request.downloadFile(other, [&](bool, QString, TransferModel, QByteArray, QString) { ++secondCalls; }, QString());
        QTRY_COMPARE(calls, 1);
        QVERIFY(!ok);
        QTest::qWait(50);
        QCOMPARE(secondCalls, 0);
        // Neither call reached the server.
        QCOMPARE(m_fx->server().requestCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSharedRequests)
#include "tst_SharedRequests.moc"
