/*
 * Checks how ServiceSettings reads the service addresses and the analytics tracking id from
 * system/service.ini under the fixture's app directory, and how ServiceUrl judges names and
 * schemes taken from URLs. Each settings test builds a fresh AppDirFixture, writes the ini through
 * QSettings or as raw bytes, then reads back through the static getters. Rows whose stored value
 * is refused also expect the matching warning, so the test fails if that warning is never logged.
 */
#include "common/AppDirFixture.h"
#include "common/FileTestSupport.h"
#include "platform/ServiceSettings.h"
#include "platform/ServiceUrl.h"

#include <QDir>
#include <QSettings>
#include <QtTest>

class TestServiceSettings : public QObject
{
    Q_OBJECT

private slots:
    void defaultsWithoutFile()
    {
        AppDirFixture fx;
        // With no ini present the defaults apply, and the file path is the fixture directory
        // joined with system/service.ini.
        QCOMPARE(ServiceSettings::filePath(), fx.path() + "/system/service.ini");
        QCOMPARE(ServiceSettings::cloudBaseUrl(), QString("https://api.corvodriver.example"));
        QCOMPARE(ServiceSettings::analyticsCollectUrl(), QString("https://analytics.corvodriver.example/collect"));
    }

    void valuesFromFile_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expectedBase");
        QTest::newRow("http") << "http://127.0.0.1:8080" << "http://127.0.0.1:8080";
        QTest::newRow("trailing slash dropped") << "https://svc.local/" << "https://svc.local";
        // A non-web scheme, a URL with no host and an empty value all fall back to the default
        // base.
        QTest::newRow("file scheme refused") << "file:///tmp" << "https://api.corvodriver.example";
        QTest::newRow("no host refused") << "http://" << "https://api.corvodriver.example";
        QTest::newRow("empty") << "" << "https://api.corvodriver.example";
    }

    void valuesFromFile()
    {
        QFETCH(QString, base);
        QFETCH(QString, expectedBase);
        AppDirFixture fx;
        QDir().mkpath(fx.filePath("system"));
        {
            QSettings ini(fx.filePath("system/service.ini"), QSettings::IniFormat);
            ini.setValue("Service/cloudBaseUrl", base);
            // The analytics key holds a valid value in every row, which shows that a refused base
            // leaves the other key readable.
            ini.setValue("Service/analyticsCollectUrl", "http://127.0.0.1:9/collect");
        }
        // A refused non-empty base logs a warning, which the test expects; an empty base falls
        // back silently, so the empty row expects none.
        if (expectedBase == "https://api.corvodriver.example" && !base.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ServiceSettings: cloudBaseUrl.*"));
        QCOMPARE(ServiceSettings::cloudBaseUrl(), expectedBase);
        QCOMPARE(ServiceSettings::analyticsCollectUrl(), QString("http://127.0.0.1:9/collect"));
    }

    // A value stored as a damaged stream (type 71 with its size cut short: Qt asks for 2^64-1
    // bytes) reads as absent: its default applies, and the other keys of the file still read.
    void damagedValueGivesTheDefault()
    {
        AppDirFixture fx;
        QVERIFY(writeRaw(fx.filePath("system/service.ini"),
                         "[Service]\ncloudBaseUrl=@Variant(\\0\\0\\0G 20)\n"
                         "analyticsCollectUrl=http://127.0.0.1:9/collect\n"));
        QCOMPARE(ServiceSettings::cloudBaseUrl(), QString("https://api.corvodriver.example"));
        QCOMPARE(ServiceSettings::analyticsCollectUrl(), QString("http://127.0.0.1:9/collect"));
    }

    void analyticsTrackingId_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absent") << "" << "UA-505858202-8";
        QTest::newRow("own id") << "UA-123456789-3" << "UA-123456789-3";
        // In these rows a stored id is kept only in the form of nine digits, a dash and one digit;
        // eight middle digits or two final digits fall back to the default id.
        QTest::newRow("eight digits") << "UA-12345678-3" << "UA-505858202-8";
        QTest::newRow("two final digits") << "UA-123456789-33" << "UA-505858202-8";
        QTest::newRow("not an id") << "x" << "UA-505858202-8";
    }

    void analyticsTrackingId()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        AppDirFixture fx;
        // The absent row writes no file at all, so it tests the default with service.ini missing.
        if (!stored.isEmpty()) {
            QDir().mkpath(fx.filePath("system"));
            QSettings ini(fx.filePath("system/service.ini"), QSettings::IniFormat);
            ini.setValue("Service/analyticsTrackingId", stored);
        }
        // Only a stored id that gets replaced by the default expects a warning.
        if (!stored.isEmpty() && expected != stored)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ServiceSettings: analyticsTrackingId.*"));
        QCOMPARE(ServiceSettings::analyticsTrackingId(), expected);
    }

    void safeFileNames_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "http://h/a/b/c.png" << "c.png";
        QTest::newRow("query kept") << "http://h/c.png?x=1" << "c.png?x=1";
        // Backslashes count as separators too, so only the text after the last one remains.
        QTest::newRow("backslashes") << "http://h/a\\..\\..\\evil.png" << "evil.png";
        // A last segment that is empty, "." or "..", or one holding a control character, comes
        // back as an empty name.
        QTest::newRow("trailing slash") << "http://h/a/" << "";
        QTest::newRow("dot dot") << "http://h/a/.." << "";
        QTest::newRow("dot") << "http://h/." << "";
        QTest::newRow("backslash dot dot") << "http://h/a\\.." << "";
        QTest::newRow("control char") << QString("http://h/a\nb.png") << "";
        // Input with no slash at all is returned whole.
        QTest::newRow("no slash") << "name.bmp" << "name.bmp";
        QTest::newRow("empty") << "" << "";
    }

    void safeFileNames()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        QCOMPARE(ServiceUrl::safeFileNameFromUrl(url), name);
    }

    void webUrls_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("web");
        QTest::newRow("http") << "http://h/x" << true;
        // The scheme check ignores case, and in these rows only http and https count as web URLs.
        QTest::newRow("https upper") << "HTTPS://h/x" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("qrc") << "qrc:/x.png" << false;
        QTest::newRow("relative") << "/x" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
    }

    void webUrls()
    {
        QFETCH(QString, url);
        QFETCH(bool, web);
        QCOMPARE(ServiceUrl::isWebUrl(url), web);
    }
};

// With Qt Gui loaded, as in the program: a stored stream can name the types it adds.
QTEST_MAIN(TestServiceSettings)
#include "tst_ServiceSettings.moc"
