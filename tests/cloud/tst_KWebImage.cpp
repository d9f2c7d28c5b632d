/*
 * Tests KWebImage, which fetches a picture over HTTP into a cache folder and calls back with the
 * URL and the local path. Each test points TMPDIR at a fresh temporary directory, so the cache
 * folder, built from the temporary location, the application name and WebImageCache, starts empty
 * and is isolated. The file name comes from the URL's last segment. A cached file younger than
 * three days is served before loadImage returns; otherwise the picture is fetched, checked against
 * size bounds and written. Failed loads leave no file behind. loadImageToLabel shows the picture
 * scaled into a QLabel and, like the downloader, ignores a call made while it is busy.
 */
#include "cloud/KWebImage.h"
#include "common/PictureTestSupport.h"
#include "common/PngFixtures.h"
#include "common/ServiceTestCase.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QtTest>

namespace {

// Returns true only if the file opens and every byte is written; a short write counts as failure.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// calls proves how often and when the callback ran; the other fields keep the last call's
// arguments.
struct Load {
    int calls = 0;
    bool ok = false;
    QString url;
    QString path;
};

// Captures l by reference, so l must outlive the pending load; each test keeps both as locals.
KWebImage::Callback recordInto(Load &l)
{
    return [&l](bool ok, QString url, QString path) {
        ++l.calls;
        l.ok = ok;
        l.url = url;
        l.path = path;
    };
}

} // namespace

class TestKWebImage : public ServiceTestCase
{
    Q_OBJECT

private slots:
    // TMPDIR and the application name are set before any KWebImage is built, because cacheFolder
    // is derived from both.
    void init()
    {
        ServiceTestCase::init();
        m_tmp.reset(new QTemporaryDir);
        qputenv("TMPDIR", QFile::encodeName(m_tmp->path()));
        QCoreApplication::setApplicationName("CorvoDriver");
    }
    // The variable is unset before the temporary directory it points at is removed.
    void cleanup()
    {
        qunsetenv("TMPDIR");
        m_tmp.reset();
        ServiceTestCase::cleanup();
    }

    // The expected path is the temporary directory, then the application name, then a fixed
    // WebImageCache folder.
    void cacheFolderUnderTemporaryLocation()
    {
        KWebImage web;
        QCOMPARE(web.cacheFolder(), m_tmp->path() + "/CorvoDriver/WebImageCache");
        QVERIFY(!QFileInfo::exists(web.cacheFolder())); // not created before it is needed
    }

    // The first load goes over the network and is stored under the last URL segment. The second
    // load finds a fresh file and must answer synchronously without a new request.
    void secondLoadWithinThreeDaysIsServedAtOnce()
    {
        m_fx->server().serveFile("/pic/a.png", pngBytes(Qt::red));
        KWebImage web;
        Load first;
        const QString url = m_fx->server().baseUrl() + "/pic/a.png";
        web.loadImage(url, recordInto(first));
        QTRY_COMPARE(first.calls, 1);
        QVERIFY(first.ok);
        QCOMPARE(first.url, url);
        QCOMPARE(first.path, web.cacheFolder() + "/a.png");
        QCOMPARE(QImage(first.path).pixelColor(0, 0), QColor(Qt::red));

        Load second;
        web.loadImage(url, recordInto(second));
        QCOMPARE(second.calls, 1); // before loadImage returned
        QVERIFY(second.ok);
        QCOMPARE(m_fx->server().requestCount(), 1);
    }

    void staleFileIsFetchedAgain()
    {
        KWebImage web;
        QDir().mkpath(web.cacheFolder());
        const QString path = web.cacheFolder() + "/b.png";
        // A blue picture is saved straight into the cache under the name the URL will map to.
        QVERIFY(QImage(pngBytes(Qt::blue).isEmpty() ? QImage() : QImage::fromData(pngBytes(Qt::blue))).save(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The modification time is set three days and one minute back, just past the freshness
        // window, so the blue file counts as stale.
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-3).addSecs(-60), QFileDevice::FileModificationTime));
        f.close();
        m_fx->server().serveFile("/b.png", pngBytes(Qt::green));
        Load l;
        web.loadImage(m_fx->server().baseUrl() + "/b.png", recordInto(l));
        // A stale file is not answered synchronously; the callback comes only after the refetch.
        QCOMPARE(l.calls, 0);
        QTRY_COMPARE(l.calls, 1);
        QVERIFY(l.ok);
        // The green picture from the server has overwritten the blue one at the same path.
        QCOMPARE(QImage(path).pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(m_fx->server().requestCount(), 1);
    }

    // The cache key is the last segment alone. The second URL is answered at once with the first
    // file, a red picture, and it never reaches the server.
    void sameLastSegmentSharesOneFile()
    {
        m_fx->server().serveFile("/one/same.png", pngBytes(Qt::red));
        m_fx->server().serveFile("/two/same.png", pngBytes(Qt::green));
        KWebImage web;
        Load a, b;
        web.loadImage(m_fx->server().baseUrl() + "/one/same.png", recordInto(a));
        QTRY_COMPARE(a.calls, 1);
        web.loadImage(m_fx->server().baseUrl() + "/two/same.png", recordInto(b));
        QCOMPARE(b.calls, 1);
        QCOMPARE(b.path, a.path);
        QCOMPARE(m_fx->server().requestCount(), 1);
    }

    // Relative rows are prefixed with the server's base URL. A trailing slash or ".." leaves no
    // usable file name, and the other rows use non-HTTP schemes.
    void unusableAddressesFailWithoutRequest_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("ends in slash") << "/pics/";
        QTest::newRow("dot dot") << "/pics/..";
        QTest::newRow("file scheme") << "file:///etc/hosts.png";
        QTest::newRow("qrc scheme") << "qrc:/logo_fail.png";
    }

    void unusableAddressesFailWithoutRequest()
    {
        QFETCH(QString, url);
        const QString full = url.startsWith('/') ? m_fx->server().baseUrl() + url : url;
        KWebImage web;
        Load l;
        web.loadImage(full, recordInto(l));
        QTRY_COMPARE(l.calls, 1);
        QVERIFY(!l.ok);
        QCOMPARE(l.path, QString());
        QCOMPARE(m_fx->server().requestCount(), 0);
    }

    // %5C is a percent-encoded backslash, so the decoded last segment holds backslashes and "..".
    // The saved file must sit directly in the cache folder, and no evil.png may appear in the
    // temporary directory above it.
    void backslashNameStaysInsideCache()
    {
        m_fx->server().setReply("/x%5C..%5C..%5Cevil.png", TestHttpServer::Reply::raw(200, pngBytes(Qt::red)));
        KWebImage web;
        Load l;
        web.loadImage(m_fx->server().baseUrl() + "/x%5C..%5C..%5Cevil.png", recordInto(l));
        QTRY_COMPARE(l.calls, 1);
        QVERIFY(l.ok);
        QCOMPARE(QFileInfo(l.path).absolutePath(), QFileInfo(web.cacheFolder()).absoluteFilePath());
        QVERIFY(!QFileInfo::exists(m_tmp->path() + "/evil.png"));
    }

    // Each row is a failing reply sent as image/png: a body that is not a picture, error statuses
    // with a valid PNG body, and an empty 204.
    void failuresLeaveNoFile_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not a picture") << 200 << QByteArray("<html>no</html>");
        QTest::newRow("404") << 404 << pngBytes(Qt::red);
        QTest::newRow("500") << 500 << pngBytes(Qt::red);
        QTest::newRow("204") << 204 << QByteArray();
    }

    void failuresLeaveNoFile()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_fx->server().enqueueReply(TestHttpServer::Reply::raw(status, body, "image/png"));
        KWebImage web;
        Load l;
        web.loadImage(m_fx->server().baseUrl() + "/c.png", recordInto(l));
        QTRY_COMPARE(l.calls, 1);
        QVERIFY(!l.ok);
        QVERIFY(!QFileInfo::exists(web.cacheFolder() + "/c.png"));
        // No hidden or partial files may remain either; entryList on a folder that was never
        // created is also empty, so that case passes too.
        QCOMPARE(QDir(web.cacheFolder()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    }

    // A picture is decoded only when the size it declares is sane, and taken only up to a
    // bounded number of bytes: a few kilobytes can declare gigabytes of pixels.
    void picturesWithinBoundsOnly_data()
    {
        // The 4096 x 4096 picture is accepted, the oversized or over-wide declared sizes are
        // refused, and so is a small picture inside a 9 MB file.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::newRow("4096 x 4096") << monoPng(4096, 4096) << true;
        QTest::newRow("declares 20000 x 20000") << monoPng(20000, 20000) << false;
        QTest::newRow("wider than any screen") << monoPng(9000, 1) << false;
        QTest::newRow("small picture, 9 MB file") << monoPng(8, 4, 9 * 1024 * 1024) << false;
    }

    void picturesWithinBoundsOnly()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        m_fx->server().enqueueReply(TestHttpServer::Reply::raw(200, body, "image/png"));
        KWebImage web;
        Load l;
        web.loadImage(m_fx->server().baseUrl() + "/p.png", recordInto(l));
        // The wait is long because the large pictures take a while to send and check.
        QTRY_COMPARE_WITH_TIMEOUT(l.calls, 1, 20000);
        QCOMPARE(l.ok, ok);
        QCOMPARE(QFileInfo::exists(web.cacheFolder() + "/p.png"), ok);
        if (ok)
            QCOMPARE(QImage(l.path).size(), QSize(4096, 4096));
    }

    // The cache folder is shared and outlives the run: what a label shows from it is bounded
    // the same way.
    void labelShowsNoOversizedCachedPicture()
    {
        KWebImage web;
        QVERIFY(QDir().mkpath(web.cacheFolder()));
        // The oversized picture is written straight into the cache, so the label path reads it
        // with no network involved.
        QVERIFY(writeBytes(web.cacheFolder() + "/big.png", monoPng(20000, 20000)));
        QLabel label;
        label.resize(20, 20);
        web.loadImageToLabel(m_fx->server().baseUrl() + "/big.png", &label);
        QVERIFY(label.pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(m_fx->server().requestCount(), 0); // served from the cache
    }

    // The first reply is held back 150 ms, so the second loadImageToLabel arrives while the object
    // is busy and must be logged and ignored.
    void labelGetsScaledPictureAndSecondCallWhileBusyDoesNothing()
    {
        TestHttpServer::Reply slow = TestHttpServer::Reply::raw(200, pngBytes(Qt::red, 40, 20), "image/png");
        slow.delayMs = 150;
        m_fx->server().setReply("/l.png", slow);
        m_fx->server().serveFile("/other.png", pngBytes(Qt::green));
        QLabel first, second;
        first.resize(20, 20);
        second.resize(20, 20);
        KWebImage web;
        web.loadImageToLabel(m_fx->server().baseUrl() + "/l.png", &first);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("error : 已经有请求在执行.*"));
        web.loadImageToLabel(m_fx->server().baseUrl() + "/other.png", &second);
        QTRY_VERIFY(!first.pixmap(Qt::ReturnByValue).isNull());
        // A 40 x 20 picture scaled into a 20 x 20 label keeps its aspect ratio: 20 x 10.
        QCOMPARE(first.pixmap(Qt::ReturnByValue).size(), QSize(20, 10));
        // The short wait gives a dropped second load time to show up if it ran anyway.
        QTest::qWait(50);
        QVERIFY(second.pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(m_fx->server().requestCount(), 1);
    }

private:
    // Recreated in init and released in cleanup, after TMPDIR has been unset.
    QScopedPointer<QTemporaryDir> m_tmp;
};

// QTEST_MAIN gives a full application object, which the QLabel tests need.
QTEST_MAIN(TestKWebImage)
#include "tst_KWebImage.moc"
