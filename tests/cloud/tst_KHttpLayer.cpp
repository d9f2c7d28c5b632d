/*
 * Exercises the HTTP layer through two of its users, both talking to a local test server from the
 * fixture: KDownloaderSmall, which runs one download at a time and reports through a callback, and
 * a KBaseAPI subclass that records each requestFinished call. Each test maps or queues replies on
 * the server, starts a request, then waits with a QTRY_ macro, so results are only observed once
 * the event loop has run. The checks cover refusal while busy, starting a new request from inside
 * a callback, how status codes become ok, message and body, unreachable hosts, scheme filtering,
 * deadlines, the reply size bound and reset connections.
 */
#include "cloud/KBaseAPI.h"
#include "cloud/KDownloaderSmall.h"
#include "common/ServiceTestCase.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Records what the layer hands to a subclass.
class RecordingApi : public KHttp::KBaseAPI
{
public:
    // One requestFinished call: whether a reply object was passed, the error code, the body and
    // the status.
    struct Result {
        bool hadReply;
        int error;
        QByteArray body;
        int status;
    };
    // Filled in call order; tests wait for size 1 and then read index 0.
    QVector<Result> results;

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int statusCode) override
    {
        // Multiplying by replyHasError turns the code into 0 whenever the reply reports no error,
        // so tests can read error == 0 as success.
        results.append({reply != nullptr, replyErrorCode(reply) * int(replyHasError(reply)), body, statusCode});
    }
};

// calls counts callback invocations, so a test can prove the callback ran exactly once or never;
// the other fields keep the arguments of the last call.
struct DownloadResult {
    int calls = 0;
    bool ok = false;
    QString message;
    QString name;
    QByteArray data;
};

// The lambda captures r by reference, so r must outlive the pending download; every test keeps
// both as locals of the same function.
KHttp::KDownloaderSmall::Callback recordInto(DownloadResult &r)
{
    return [&r](bool ok, QString message, QString name, QByteArray data) {
        ++r.calls;
        r.ok = ok;
        r.message = message;
        r.name = name;
        r.data = data;
    };
}

} // namespace

class TestKHttpLayer : public ServiceTestCase
{
    Q_OBJECT

private slots:
    // While a.png is still in flight, the second call must be refused and logged with b.png in the
    // text, and its callback must never run.
    void secondCallWhileBusyIsDropped()
    {
        TestHttpServer &server = m_fx->server();
        server.setReply("/a.png", TestHttpServer::Reply::raw(200, "first"));
        server.setReply("/b.png", TestHttpServer::Reply::raw(200, "second"));
        KHttp::KDownloaderSmall downloader;
        DownloadResult first, second;
        downloader.download(server.baseUrl() + "/a.png", "a", recordInto(first));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("error : 已经有请求在执行.*b\\.png"));
        downloader.download(server.baseUrl() + "/b.png", "b", recordInto(second));
        QTRY_COMPARE(first.calls, 1);
        // The wait gives a late or repeated callback time to arrive before the counts are checked;
        // a request count of 1 proves b.png was never fetched.
        QTest::qWait(100);
        QCOMPARE(first.calls, 1);
        QCOMPARE(first.data, QByteArray("first"));
        QCOMPARE(first.name, QString("a"));
        QCOMPARE(second.calls, 0);
        QCOMPARE(server.requestCount(), 1);
    }

    // This passes only if the downloader has left its busy state before it invokes the callback;
    // otherwise the nested call would be dropped like the second call above.
    void callbackMayStartTheNextRequest()
    {
        TestHttpServer &server = m_fx->server();
        server.setReply("/a", TestHttpServer::Reply::raw(200, "A"));
        server.setReply("/b", TestHttpServer::Reply::raw(200, "B"));
        KHttp::KDownloaderSmall downloader;
        DownloadResult second;
        downloader.download(server.baseUrl() + "/a", "a", [&](bool, QString, QString, QByteArray) {
            downloader.download(server.baseUrl() + "/b", "b", recordInto(second));
        });
        QTRY_COMPARE(second.calls, 1);
        QCOMPARE(second.data, QByteArray("B"));
    }

    // Each row gives the server status and the expected ok, message and data. A 204 carries no
    // network error yet still counts as a failure, and the 500 row expects the reply error enum
    // printed as a number.
    void downloadOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("200") << 200 << true << "成功" << QByteArray("bytes");
        QTest::newRow("404 is a network error") << 404 << false << "203" << QByteArray();
        QTest::newRow("204 without error") << 204 << false << "statusCode:204" << QByteArray();
        QTest::newRow("500") << 500 << false << QString::number(int(QNetworkReply::InternalServerError)) << QByteArray();
    }

    void downloadOutcomes()
    {
        QFETCH(int, status);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        QFETCH(QByteArray, data);
        // A 204 reply is sent with no body, since that status carries none.
        m_fx->server().enqueueReply(TestHttpServer::Reply::raw(status, status == 204 ? QByteArray() : QByteArray("bytes")));
        KHttp::KDownloaderSmall downloader;
        DownloadResult r;
        downloader.download(m_fx->server().baseUrl() + "/x", "n", recordInto(r));
        QTRY_COMPARE(r.calls, 1);
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.message, message);
        QCOMPARE(r.data, data);
        // The downloader must be free again after every outcome, failures included.
        QVERIFY(!downloader.isBusy());
    }

    // Listening on port 0 gets a free port from the system, and closing it leaves that port with
    // nothing listening, so the connection is refused.
    void hostUnreachableGivesStatusZeroAndEmptyBody()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        RecordingApi api;
        api.get(QStringLiteral("http://127.0.0.1:%1/x").arg(port));
        QTRY_COMPARE(api.results.size(), 1);
        // Status 0 means no HTTP status line ever arrived; a nonzero error shows replyHasError
        // held.
        QCOMPARE(api.results[0].status, 0);
        QVERIFY(api.results[0].body.isEmpty());
        QVERIFY(api.results[0].error != 0);
    }

    // The 500 reply carries a JSON body, but the subclass must receive an empty body while still
    // getting the status.
    void httpErrorStatusReachesSubclassWithEmptyBody()
    {
        m_fx->server().enqueueReply(TestHttpServer::Reply::json("{\"msg\":\"nope\"}", 500));
        RecordingApi api;
        api.post(m_fx->server().baseUrl() + "/p", "{}");
        QTRY_COMPARE(api.results.size(), 1);
        QCOMPARE(api.results[0].status, 500);
        QVERIFY(api.results[0].body.isEmpty());
    }

    // Each row is a non-HTTP address or a relative path; none may reach the test server.
    void onlyHttpAndHttpsAreFetched_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("qrc") << "qrc:/logo_fail.png";
        QTest::newRow("data") << "data:text/plain,hello";
        QTest::newRow("relative") << "/v1/config/share";
        QTest::newRow("ftp") << "ftp://127.0.0.1/x";
    }

    void onlyHttpAndHttpsAreFetched()
    {
        QFETCH(QString, url);
        KHttp::KDownloaderSmall downloader;
        DownloadResult r;
        downloader.download(url, "n", recordInto(r));
        QCOMPARE(r.calls, 0); // never synchronously
        QTRY_COMPARE(r.calls, 1);
        QVERIFY(!r.ok);
        QVERIFY(r.data.isEmpty());
        // A request count of 0 shows the scheme is refused before any network request is made.
        QCOMPARE(m_fx->server().requestCount(), 0);
    }

    // The server never answers. With a 300 ms transfer timeout the failing callback should arrive
    // well inside the 5000 ms wait.
    void hangingServerTimesOut()
    {
        m_fx->server().enqueueReply(TestHttpServer::Reply::noReply());
        KHttp::KDownloaderSmall downloader;
        downloader.setTransferTimeout(300);
        DownloadResult r;
        downloader.download(m_fx->server().baseUrl() + "/slow", "n", recordInto(r));
        QTRY_COMPARE_WITH_TIMEOUT(r.calls, 1, 5000);
        QVERIFY(!r.ok);
        QVERIFY(!downloader.isBusy());
    }

    // A byte now and then restarts no clock: the request ends at its deadline, counted from
    // its start, and the object takes the next request.
    void tricklingReplyEndsAtTheDeadline()
    {
        // The reply drip-feeds 400 bytes, so it is still open when the 500 ms deadline passes;
        // OperationCanceledError shows the request was aborted rather than completed.
        m_fx->server().enqueueReply(TestHttpServer::Reply::trickle(QByteArray(400, 'x'), 25));
        m_fx->server().setReply("/next", TestHttpServer::Reply::raw(200, "next"));
        KHttp::KDownloaderSmall downloader;
        downloader.setTransferTimeout(500);
        DownloadResult r;
        downloader.download(m_fx->server().baseUrl() + "/trickle", "n", recordInto(r));
        QTRY_COMPARE_WITH_TIMEOUT(r.calls, 1, 20000);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, QString::number(int(QNetworkReply::OperationCanceledError)));
        DownloadResult next;
        // A second download succeeding on the same object shows the abort cleared its busy state.
        downloader.download(m_fx->server().baseUrl() + "/next", "n", recordInto(next));
        QTRY_COMPARE(next.calls, 1);
        QCOMPARE(next.data, QByteArray("next"));
    }

    // The bounds a request gets when its owner sets none: a run of the program sets none.
    void requestsCarryBoundsByDefault()
    {
        // Defaults: 30000 ms per request and 1024 * 1024 = 1,048,576 bytes per reply.
        RecordingApi api;
        QCOMPARE(api.transferTimeout(), 30000);
        QCOMPARE(api.maximumReplySize(), qint64(1024 * 1024));
    }

    // The bound is inclusive: exactly 1,048,576 bytes passes and 1,048,577 fails.
    void replyBeyondTheBoundFails_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("ok");
        QTest::newRow("at the bound") << 1024 * 1024 << true;
        QTest::newRow("one byte more") << 1024 * 1024 + 1 << false;
    }

    void replyBeyondTheBoundFails()
    {
        QFETCH(int, size);
        QFETCH(bool, ok);
        m_fx->server().enqueueReply(TestHttpServer::Reply::json(QByteArray(size, ' ')));
        RecordingApi api;
        api.get(m_fx->server().baseUrl() + "/list");
        QTRY_COMPARE(api.results.size(), 1);
        QCOMPARE(api.results[0].error == 0, ok);
        // A reply over the bound arrives with an empty body, not a truncated one.
        QCOMPARE(api.results[0].body.size(), ok ? size : 0);
    }

    void resetConnectionFails()
    {
        m_fx->server().enqueueReply(TestHttpServer::Reply::reset());
        m_fx->server().enqueueReply(TestHttpServer::Reply::reset()); // Qt tries once more after a reset
        KHttp::KDownloaderSmall downloader;
        DownloadResult r;
        downloader.download(m_fx->server().baseUrl() + "/r", "n", recordInto(r));
        QTRY_COMPARE(r.calls, 1);
        QVERIFY(!r.ok);
        QVERIFY(r.data.isEmpty());
    }

    // A local controller counts finished requests; the test then reads the Content-Type header the
    // server received and checks that the controller was created without a parent.
    void controllerSendsJsonContentType()
    {
        struct Controller : KHttp::KBaseHttpController {
            int done = 0;
            void requestFinished(QNetworkReply *, QByteArray, int) override { ++done; }
        } controller;
        controller.post(m_fx->server().baseUrl() + "/j", "{}");
        QTRY_COMPARE(controller.done, 1);
        QCOMPARE(m_fx->server().lastRequest().header("Content-Type"), QByteArray("application/json"));
        QVERIFY(controller.parent() == nullptr);
    }
};

// Runs under QCoreApplication, since no widgets are used here.
QTEST_GUILESS_MAIN(TestKHttpLayer)
#include "tst_KHttpLayer.moc"
