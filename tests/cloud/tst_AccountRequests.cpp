#include "cloud/FileDownloader.h"
#include "cloud/LastVersion.h"
#include "common/ServiceTestCase.h"
#include "profile/OperateToken.h"

#include <QSignalSpy>
#include <QtTest>

using Reply = TestHttpServer::Reply;

class TestAccountRequests : public ServiceTestCase
{
    Q_OBJECT

private slots:
    void requestPathsByIndex()
    {
        const QStringList expected = {"/v1/user/login", "/v1/user/register", "/v1/user/updatePassword",
                                      "/v1/user/findPassword", "/v1/user/validatePassword", "/v1/user/newPassword",
                                      "/v1/file/upload", "/v1/driver/macro/config/save", "/v1/driver/config2/save",
                                      "/v1/driver/config2/get", "/v1/driver/macro/config/get", "/v1/driver/version"};
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(TKAccountManage::getRequestPath(i), expected[i]);
        QCOMPARE(TKAccountManage::getRequestPath(12), QString());
        QCOMPARE(TKAccountManage::getRequestPath(-1), QString());
    }

    void versionRequestsAsSeen_data()
    {
        QTest::addColumn<bool>("firmware");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("firmware, logged in") << true << "tok-abcdefghijk" << QByteArray("tok-abcdefghijk")
                                             << QByteArray("{\"versionType\":\"falcon-firmware\"}");
        QTest::newRow("software, no token") << false << QString() << QByteArray("NULL")
                                            << QByteArray("{\"versionType\":\"falcon-software\"}");
    }

    void versionRequestsAsSeen()
    {
        QFETCH(bool, firmware);
        QFETCH(QString, token);
        QFETCH(QByteArray, authorization);
        QFETCH(QByteArray, body);
        if (!token.isEmpty()) {
            OperateToken t;
            t.SetToken(token);
        }
        m_fx->server().enqueueReply(Reply::json("{\"code\":0,\"msg\":\"ok\",\"data\":{\"version\":\"1.2\","
                                                "\"downloadUrl\":\"http://h/fw.bin\",\"versionDate\":\"2024-05-01\"}}"));
        LastVersion request;
        QSignalSpy spy(&request, &LastVersion::sigLastVersionRet);
        if (firmware)
            request.TkLastFirmVersionJson("falcon");
        else
            QVERIFY(QMetaObject::invokeMethod(&request, "TkLastSoftwareVersionJson", Q_ARG(QString, "falcon")));
        QTRY_COMPARE(spy.count(), 1);
        const auto seen = m_fx->server().lastRequest();
        QCOMPARE(seen.method, QByteArray("POST"));
        QCOMPARE(seen.path, QByteArray("/v1/driver/version"));
        QCOMPARE(seen.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(seen.header("Authorization"), authorization);
        QCOMPARE(seen.body, body);
        QCOMPARE(spy[0], QVariantList({0, "ok", "1.2", "http://h/fw.bin", "2024-05-01"}));
    }

    void versionReplies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QVariantList>("signal");
        QTest::newRow("no versionDate") << QByteArray("{\"code\":0,\"msg\":\"m\",\"data\":{\"version\":\"2\"}}") << 200
                                        << QVariantList({0, "m", "2", "", ""});
        QTest::newRow("array") << QByteArray("[]") << 200 << QVariantList({0, "", "", "", ""});
        QTest::newRow("service refusal") << QByteArray("{\"code\":10003,\"msg\":\"no\"}") << 200
                                         << QVariantList({10003, "no", "", "", ""});
        QTest::newRow("not json") << QByteArray("<html>") << 200
                                  << QVariantList({-1, "Server error, please try again later", "", "", ""});
        QTest::newRow("500") << QByteArray("{\"code\":0,\"data\":{\"version\":\"9\"}}") << 500
                             << QVariantList({-1, "Network Error, please try again later", "", "", ""});
    }

    void versionReplies()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QVariantList, signal);
        m_fx->server().enqueueReply(Reply::json(body, status));
        LastVersion request;
        QSignalSpy spy(&request, &LastVersion::sigLastVersionRet);
        request.TkLastFirmVersionJson("osprey");
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0], signal);
    }

    void fileDownloaderOutcomes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("status");
        QTest::newRow("stored file") << "/update/Nuc123.bin" << true << 200;
        QTest::newRow("404 error page") << "/missing" << false << 404;
        QTest::newRow("500 error page") << "/broken" << false << 500;
        QTest::newRow("reset") << "/reset" << false << 0;
    }

    void fileDownloaderOutcomes()
    {
        QFETCH(QString, path);
        QFETCH(bool, ok);
        QFETCH(int, status);
        m_fx->server().serveFile("/update/Nuc123.bin", QByteArray("\x01\x02firmware", 10));
        m_fx->server().setReply("/missing", Reply::raw(404, "<html>not found</html>", "text/html"));
        m_fx->server().setReply("/broken", Reply::raw(500, "<html>oops</html>", "text/html"));
        m_fx->server().setReply("/reset", Reply::reset()); // every try, Qt retries once
        FileDownloader downloader;
        QSignalSpy spy(&downloader, &FileDownloader::downloaded);
        downloader.startDownload(m_fx->server().baseUrl() + path);
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(downloader.succeeded(), ok);
        QCOMPARE(downloader.statusCode(), status);
        QCOMPARE(downloader.error() == QNetworkReply::NoError, ok);
        QCOMPARE(downloader.getDownloadedData(), ok ? QByteArray("\x01\x02firmware", 10) : QByteArray());
        QVERIFY(!m_fx->server().lastRequest().hasHeader("Authorization"));
    }

    void fileDownloaderRefusesNonWebAddress()
    {
        FileDownloader downloader;
        QSignalSpy spy(&downloader, &FileDownloader::downloaded);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("FileDownloader: refused.*"));
        downloader.startDownload("file:///etc/passwd");
        QTRY_COMPARE(spy.count(), 1);
        QVERIFY(!downloader.succeeded());
        QVERIFY(downloader.getDownloadedData().isEmpty());
        QCOMPARE(m_fx->server().requestCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestAccountRequests)
#include "tst_AccountRequests.moc"
