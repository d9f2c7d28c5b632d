/*
 * Tests the support page's firmware check, firmware download and its other buttons against a local
 * HTTP service in a fresh application folder. Each test builds a Page, sets the global
 * currentMouseType, queues the service's replies and clicks the check button. It then waits on the
 * recorded signals for the outcome. The download is started by calling slot_StartUpdateFirmWare
 * after the offer has arrived. Analytics events are read back through the probe, counting only
 * those after a mark taken just before the action.
 */
#include "app/support/SupportWidget.h"
#include "common/AnalyticsProbe.h"
#include "common/FileTestSupport.h"
#include "common/FirmwareImage.h"
#include "common/ServiceFixture.h"
#include "device/common/CurrentMouseType.h"
#include "profile/WarningType.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

using Reply = TestHttpServer::Reply;

namespace {

// Takes every address handed to the desktop.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Registers this object as the desktop handler for http, https and file addresses, so
    // QDesktopServices::openUrl calls open instead of starting a browser; the destructor removes
    // all three so later tests get the default handlers back.
    UrlRecorder()
    {
        for (const char *scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~UrlRecorder() override
    {
        for (const char *scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    // Every address passed to open, in the order it was opened.
    QStringList opened;
public slots:
    void open(const QUrl &url) { opened << url.toString(); }
};

// Builds the body of a successful version answer: code 0 and a data object holding the version and
// the download address. A default url gives an empty downloadUrl field.
QByteArray versionReply(const QByteArray &version, const QString &url = QString())
{
    return "{\"code\":0,\"msg\":\"ok\",\"data\":{\"version\":\"" + version + "\",\"downloadUrl\":\"" + url.toUtf8()
           + "\",\"versionDate\":\"2026-11-02\"}}";
}

// The page with its warnings recorded, in an application folder served by a local service.
struct Page
{
    // Declared first, so it is built before the page and destroyed after it, as members are built
    // in declaration order.
    AnalyticsProbe probe; // holds the service fixture and the application folder
    SupportWidget page;
    // Each spy records the argument list of one signal; for warnings the first argument is the
    // warning type, which warningTypes reads.
    QSignalSpy warnings{&page, &SupportWidget::sig_ShowWarningWidgetOnSupportWidget};
    QSignalSpy messages{&page, &SupportWidget::sig_ShowWarningWidgetWithSpecifyMessageOnSupportWidget};
    QSignalSpy closes{&page, &SupportWidget::sig_closeUpdateWidget};
    QSignalSpy dialogs{&page, &SupportWidget::sig_ShowUpdateWidget};

    // Children are looked up by object name on every call, so these helpers see whatever the
    // widget holds at that moment.
    QPushButton *button(const char *name) { return page.findChild<QPushButton *>(name); }
    QLabel *label(const char *name) { return page.findChild<QLabel *>(name); }
    // Lists the first argument of each recorded warning in emission order, e.g.
    // {NewerFirmwareAvailable, FirmwareDownloading} just after a download starts.
    QList<int> warningTypes() const
    {
        QList<int> types;
        for (const QList<QVariant> &args : warnings)
            types << args.at(0).toInt();
        return types;
    }
    // The service's server answers requests from replies the test queues, so a reply must be
    // enqueued before check is called.
    TestHttpServer &server() { return probe.service().server(); }
    QString appPath(const QString &relative) { return probe.service().appDir().filePath(relative); }

    // The firmware check as the user runs it, answered by the local service.
    void check()
    {
        // A real click, so the widget's own slot runs with its button disabling and its analytics
        // event, as it does for the user.
        QTest::mouseClick(button("CheckUpdateButton"), Qt::LeftButton);
    }
};

} // namespace

class TestSupportWidget : public QObject
{
    Q_OBJECT
private slots:
    // Resets the shared global before every test; each test sets its model only after building its
    // Page.
    void init() { currentMouseType = 0; }

    void formBeforeAnyDevice()
    {
        Page p;
        QCOMPARE(p.label("VersionLabel")->text(), QStringLiteral("固件版本：V1.0.0"));
        QVERIFY(p.button("FeedBackButton")->isHidden());
        QVERIFY(p.button("OfficialWebsiteButton")->font().underline());
        QVERIFY(p.label("SoftVareLabel")->text().startsWith(QStringLiteral("驱动版本: ")));
        // The number is shown as the last part of a three-part version, so 517 reads 0.0.517.
        p.page.setVersionNumber(517);
        QCOMPARE(p.label("VersionLabel")->text(), QStringLiteral("固件版本: 0.0.517"));
    }

    // A mouseVersion of 0 means setVersionNumber is never called.
    void firmwareCheck_data()
    {
        QTest::addColumn<int>("mouseVersion");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("warning");
        QTest::newRow("equal") << 517 << versionReply("517") << int(Warning_FirmwareUpToDate);
        QTest::newRow("newer") << 517 << versionReply("518", "http://h/fw.bin") << int(Warning_NewerFirmwareAvailable);
        // The service offers 516 while the mouse has 517, and the expected warning is still
        // NewerFirmwareAvailable: a lower version is offered too.
        QTest::newRow("lower also offered") << 517 << versionReply("516", "http://h/fw.bin")
                                            << int(Warning_NewerFirmwareAvailable);
        // A reply without a data object, and no version set, is expected to count as up to date.
        QTest::newRow("no data, no device") << 0 << QByteArray("{\"code\":0,\"msg\":\"ok\"}") << int(Warning_FirmwareUpToDate);
    }

    void firmwareCheck()
    {
        QFETCH(int, mouseVersion);
        QFETCH(QByteArray, reply);
        QFETCH(int, warning);
        Page p;
        // Type 9 is the falcon model, whose name the request body must carry.
        currentMouseType = 9;
        if (mouseVersion)
            p.page.setVersionNumber(mouseVersion);
        p.server().enqueueReply(Reply::json(reply));
        // Taken before the click, so eventsSince returns only the check's own event.
        const int mark = p.probe.mark();
        p.check();
        // The button is disabled right after the click, while the reply is still on its way, and
        // is enabled again once the warning has arrived.
        QVERIFY(!p.button("CheckUpdateButton")->isEnabled());
        // QTRY_COMPARE keeps the event loop running until the count matches or the timeout runs
        // out, which lets the network reply arrive.
        QTRY_COMPARE(p.warnings.count(), 1);
        QCOMPARE(p.warnings[0].at(0).toInt(), warning);
        QVERIFY(p.button("CheckUpdateButton")->isEnabled());
        QCOMPARE(p.server().requestCount(), 1);
        QVERIFY(p.server().lastRequest().body.contains("\"falcon-firmware\""));
        const QList<QUrlQuery> events = p.probe.eventsSince(mark);
        QCOMPARE(events.size(), 1);
        QCOMPARE(events[0].queryItemValue("ea", QUrl::FullyDecoded), QStringLiteral("检查更新按钮"));
        QCOMPARE(events[0].queryItemValue("el", QUrl::FullyDecoded), QStringLiteral("Normal"));
    }

    // The message column is the text expected as the second argument of the message signal: the
    // service's own msg when it refuses, and a fixed text when the reply is not JSON or the
    // service cannot be reached.
    void firmwareCheckFailures_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("service refuses") << true << QByteArray("{\"code\":10007,\"msg\":\"型号未知\"}")
                                         << QStringLiteral("型号未知");
        QTest::newRow("not json") << true << QByteArray("<html>busy</html>")
                                  << QStringLiteral("Server error, please try again later");
        // This row has no reply; instead the test points the service address at a closed port.
        QTest::newRow("unreachable") << false << QByteArray() << QStringLiteral("Network Error, please try again later");
    }

    void firmwareCheckFailures()
    {
        QFETCH(bool, reachable);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        Page p;
        currentMouseType = 8;
        if (reachable) {
            p.server().enqueueReply(Reply::json(reply));
        } else {
            // A port nothing listens on: the connection is refused.
            QTcpServer closed;
            // The system picks a free port; closing the listener leaves nothing on that port.
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            const quint16 port = closed.serverPort();
            closed.close();
            // The test depends on the widget reading the cloud base address from this file in the
            // application folder when the check runs.
            QSettings ini(p.appPath("system/service.ini"), QSettings::IniFormat);
            ini.setValue("Service/cloudBaseUrl", QStringLiteral("http://127.0.0.1:%1").arg(port));
        }
        p.check();
        QTRY_COMPARE(p.messages.count(), 1);
        // Every failure comes through the message signal as FirmwareDownloadFailed plus its text,
        // and the plain warnings signal stays silent.
        QCOMPARE(p.messages[0], QVariantList({int(Warning_FirmwareDownloadFailed), message}));
        QVERIFY(p.warnings.isEmpty());
        QVERIFY(p.button("CheckUpdateButton")->isEnabled());
        // Nothing is offered for download afterwards.
        p.page.slot_StartUpdateFirmWare();
        // With no offer stored, the start slot only closes the update widget and never asks for
        // the update dialog.
        QTRY_COMPARE(p.closes.count(), 1);
        QVERIFY(p.dialogs.isEmpty());
    }

    // Each row pairs a model type with the image size to serve and the path, relative to the
    // application folder, where the image must end up.
    void downloadKeepsFirmwareInItsFolder_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("destination");
        QTest::newRow("falcon") << 9 << 4096 << "Update/Clouds/falcon/Nuc123.bin";
        // 100 bytes is accepted here, while the 99-byte row of downloadFailuresKeepNothing fails.
        QTest::newRow("merlin, 100 bytes") << 16 << 100 << "Update/Clouds/merlin/Nuc123.bin";
        QTest::newRow("plover") << 2 << 2000 << "Update/Local/plover/new_version/newFirmware.MTP";
        QTest::newRow("robin") << 4 << 2000 << "Update/Local/robin/new_version/newFirmware.MTP";
        QTest::newRow("osprey") << 8 << 3000 << "Update/Clouds/osprey/UpdateCodeTool.mtp";
    }

    void downloadKeepsFirmwareInItsFolder()
    {
        QFETCH(int, mouseType);
        QFETCH(int, size);
        QFETCH(QString, destination);
        Page p;
        currentMouseType = mouseType;
        // Version 1 against the offered "2", so the reply counts as a newer version.
        p.page.setVersionNumber(1);
        const QByteArray image = firmwareImage(size);
        p.server().serveFile("/files/fw.bin", image);
        // The download address points back at the same local server, where the image is served.
        p.server().enqueueReply(Reply::json(versionReply("2", p.server().baseUrl() + "/files/fw.bin")));
        p.check();
        QTRY_COMPARE(p.warningTypes(), QList<int>({Warning_NewerFirmwareAvailable}));
        p.page.slot_StartUpdateFirmWare();
        // The Downloading warning is emitted before the download ends, while the start slot is
        // still running.
        QCOMPARE(p.warningTypes().last(), int(Warning_FirmwareDownloading));
        QTRY_COMPARE(p.dialogs.count(), 1);
        // The update dialog is requested once, with the mouse type as its third argument, and only
        // after the update widget was closed.
        QCOMPARE(p.dialogs[0], QVariantList({false, false, mouseType, false}));
        QCOMPARE(p.closes.count(), 1);
        // The saved file must hold exactly the served bytes.
        QCOMPARE(readRaw(p.appPath(destination)), image);
        QCOMPARE(p.server().lastRequest().method, QByteArray("GET"));
    }

    // Each row is a download that must end in FirmwareDownloadFailed and leave no file at the
    // model's destination. A status of 0 stands for a reset connection.
    void downloadFailuresKeepNothing_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<QString>("address"); // "@" stands for the local server
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("size");
        QTest::newRow("99 bytes") << 9 << "@/fw" << 200 << 99;
        QTest::newRow("error page") << 9 << "@/fw" << 404 << 600;
        QTest::newRow("server error page") << 4 << "@/fw" << 500 << 600;
        QTest::newRow("connection reset") << 8 << "@/fw" << 0 << 0;
        QTest::newRow("file address") << 9 << "file:///etc/hostname" << 200 << 600;
        QTest::newRow("ftp address") << 4 << "ftp://127.0.0.1/fw" << 200 << 600;
        // 0x20001 is 131073 bytes, one byte more than 0x20000.
        QTest::newRow("too large for the boot loader") << 10 << "@/fw" << 200 << 0x20001;
    }

    void downloadFailuresKeepNothing()
    {
        QFETCH(int, mouseType);
        QFETCH(QString, address);
        QFETCH(int, status);
        QFETCH(int, size);
        Page p;
        currentMouseType = mouseType;
        // Looks up the path before anything is downloaded; it must still be absent at the end.
        const QString destination = SupportWidget::firmwareDestination(mouseType);
        // Status 0 makes the server reset the connection instead of answering with HTTP.
        if (status == 0)
            p.server().setReply("/fw", Reply::reset());
        else
            p.server().setReply("/fw", Reply::raw(status, firmwareImage(size), "application/octet-stream"));
        // Turns "@/fw" into an address on the local server; the file and ftp rows are left
        // unchanged.
        address.replace("@", p.server().baseUrl());
        p.server().enqueueReply(Reply::json(versionReply("2", address)));
        p.check();
        QTRY_COMPARE(p.warnings.count(), 1);
        p.page.slot_StartUpdateFirmWare();
        QTRY_COMPARE(p.closes.count(), 1);
        // The exact sequence is expected: offered, downloading, failed, with nothing more.
        QCOMPARE(p.warningTypes(), QList<int>({Warning_NewerFirmwareAvailable, Warning_FirmwareDownloading,
                                               Warning_FirmwareDownloadFailed}));
        QVERIFY(p.dialogs.isEmpty());
        QVERIFY(!QFile::exists(destination));
    }

    // A plain file named falcon sits where the model folder should be created, so saving the image
    // there cannot succeed.
    void unwritableModelFolderOpensNothing()
    {
        Page p;
        currentMouseType = 9;
        // Something that is not a folder stands where the model's folder belongs.
        QVERIFY(QDir().mkpath(p.appPath("Update/Clouds")));
        QVERIFY(writeRaw(p.appPath("Update/Clouds/falcon"), "not a folder"));
        p.server().serveFile("/fw", firmwareImage(2048));
        p.server().enqueueReply(Reply::json(versionReply("2", p.server().baseUrl() + "/fw")));
        p.check();
        QTRY_COMPARE(p.warnings.count(), 1);
        p.page.slot_StartUpdateFirmWare();
        QTRY_COMPARE(p.closes.count(), 1);
        QCOMPARE(p.warningTypes().last(), int(Warning_FirmwareDownloadFailed));
        QVERIFY(p.dialogs.isEmpty());
    }

    void readOnlyModelFolderOpensNothing()
    {
        Page p;
        currentMouseType = 4;
        const QString folder = p.appPath("Update/Local/robin/new_version");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeRaw(folder + "/newFirmware.MTP", "old image"));
        p.server().serveFile("/fw", firmwareImage(2048));
        p.server().enqueueReply(Reply::json(versionReply("2", p.server().baseUrl() + "/fw")));
        p.check();
        QTRY_COMPARE(p.warnings.count(), 1);
        {
            // Takes write permission away from the model folder inside this block. The test is
            // skipped where the permissions do not take effect.
            ReadOnlyForTest readOnly(p.appPath(""), folder, 0555);
            if (!readOnly.permissionsApply())
                QSKIP("cannot take write permission away here");
            p.page.slot_StartUpdateFirmWare();
            QTRY_COMPARE(p.closes.count(), 1);
        }
        QCOMPARE(p.warningTypes().last(), int(Warning_FirmwareDownloadFailed));
        QVERIFY(p.dialogs.isEmpty());
        // The failed download must leave the image already in the folder untouched.
        QCOMPARE(readRaw(folder + "/newFirmware.MTP"), QByteArray("old image"));
    }

    // The reset button only raises the FactoryReset warning. The website button opens one https
    // address. Two analytics events follow in click order, the first labelled Mouse.
    void resetAndWebSite()
    {
        Page p;
        UrlRecorder urls;
        const int mark = p.probe.mark();
        QTest::mouseClick(p.button("ResetToOriginalButton"), Qt::LeftButton);
        QCOMPARE(p.warningTypes(), QList<int>({Warning_FactoryReset}));
        QTest::mouseClick(p.button("OfficialWebsiteButton"), Qt::LeftButton);
        QCOMPARE(urls.opened.size(), 1);
        QVERIFY(urls.opened[0].startsWith("https://"));
        const QList<QUrlQuery> events = p.probe.eventsSince(mark);
        QCOMPARE(events.size(), 2);
        QCOMPARE(events[0].queryItemValue("ea", QUrl::FullyDecoded), QStringLiteral("恢复出厂设置"));
        QCOMPARE(events[0].queryItemValue("el", QUrl::FullyDecoded), QStringLiteral("Mouse"));
        QCOMPARE(events[1].queryItemValue("ea", QUrl::FullyDecoded), QStringLiteral("官方网站按钮"));
    }

    // The software check is handed to the main window through a signal, and the button stays
    // disabled after the click.
    void softwareCheckIsAskedOfTheMainWindow()
    {
        Page p;
        QSignalSpy asked(&p.page, &SupportWidget::sig_CheckSoftwareIsLastVersion);
        QTest::mouseClick(p.button("CheckSoftwareUpdateButton"), Qt::LeftButton);
        QCOMPARE(asked.count(), 1);
        QVERIFY(!p.button("CheckSoftwareUpdateButton")->isEnabled());
    }
};

QTEST_MAIN(TestSupportWidget)
#include "tst_SupportWidget.moc"
