/*
 * Exercises MouseOLEDControl, which fetches a shared picture into the selected configuration's
 * picture folder, saves one under a chosen folder, and opens the sharing dialogs. Each case runs
 * against a StoreFixture that supplies a local HTTP server, a recorder of shown tips and a
 * recorder of modal dialogs. initTestCase builds the fixture once, and init and cleanup bracket
 * every case with startCase and endCase. Before each case the Plover type and configuration 5 are
 * selected. Cases queue server replies, call the store, then check tips, files on disk,
 * sig_oledFileChange and the recorded requests, including the count POST that follows a successful
 * download.
 */
#include "StoreFixture.h"
#include "profile/stores/MouseConfigControl.h"
#include "profile/stores/MouseOLEDControl.h"

#include <QBuffer>
#include <QImage>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

using Reply = TestHttpServer::Reply;

// Registration is required so that SharingDialog can serve as a QTest data column in
// dialogFollowsModelAndDeviceName_data.
Q_DECLARE_METATYPE(SharingDialog)

namespace {

constexpr MouseType Type = MouseType_Plover;

// Folder of configuration id under Type; pictureFolder(5) is where downloadSharedOLED writes while
// init's selection of 5 stands.
QString pictureFolder(int id)
{
    return getPictureFolderPath(Type, QString::number(id));
}

} // namespace

class TestMouseOLEDControl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_fx = std::make_unique<StoreFixture>();
        // A failure in initTestCase makes QtTest skip every case, so no case runs against a broken
        // fixture.
        QVERIFY(m_fx->isValid());
    }

    void cleanupTestCase() { m_fx.reset(); }

    void init()
    {
        m_fx->startCase();
        MouseConfigControl::instance()->setMouseType(Type);
        // Every case starts with configuration 5 selected, so downloads land in pictureFolder(5)
        // unless a case selects another id.
        MouseConfigControl::instance()->setSelectConfigId(5);
    }

    void cleanup() { m_fx->endCase(); }

    // Folder 5 is seeded with a picture, a second file and a subfolder, and folder 4 with its own
    // picture. After the download, folder 5 holds only drawImage.BMP, so its whole contents are
    // replaced, while folder 4 keeps "four".
    void downloadReplacesPictureOfSelectedConfiguration()
    {
        QVERIFY(writeRaw(pictureFolder(5) + "/drawImage.BMP", "old"));
        QVERIFY(writeRaw(pictureFolder(5) + "/other.png", "other"));
        QVERIFY(writeRaw(pictureFolder(5) + "/sub/x", "x"));
        QVERIFY(writeRaw(pictureFolder(4) + "/drawImage.BMP", "four"));
        server().serveFile("/pics/p.png", pngBytes(Qt::blue));
        QSignalSpy changed(oled(), &MouseOLEDControl::sig_oledFileChange);

        QVERIFY(oled()->downloadSharedOLED(item("/pics/p.png", 77)));
        QCOMPARE(m_fx->tips().shown(), QStringList{"保存成功/0/2000"});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(QDir(pictureFolder(5)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"drawImage.BMP"});
        // Reading the file back as an image and finding blue at (0, 0) shows that a decodable
        // picture of the served colour was stored.
        QCOMPARE(QImage(pictureFolder(5) + "/drawImage.BMP").pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(readRaw(pictureFolder(4) + "/drawImage.BMP"), QByteArray("four"));

        // The count POST may still be travelling when the call returns, so the test waits for it.
        // Its shareId=77 comes from the id passed to item().
        QVERIFY(server().waitForRequests(2));
        QCOMPARE(server().requests().at(0).target, QByteArray("/pics/p.png"));
        QCOMPARE(server().requests().at(1).path, QByteArray("/v1/config/share/download/count"));
        QCOMPARE(server().requests().at(1).rawQuery, QByteArray("shareId=77"));
    }

    // The first download costs two requests: the picture and its count. The second download of the
    // same address costs only the count, making three in all.
    void cachedPictureNeedsNoRequest()
    {
        server().serveFile("/pics/c.png", pngBytes(Qt::red));
        QVERIFY(oled()->downloadSharedOLED(item("/pics/c.png", 1)));
        QVERIFY(server().waitForRequests(2));

        // Selecting 6 makes the second download fill a folder that the first never touched. A red
        // picture there can only come from the earlier fetch.
        MouseConfigControl::instance()->setSelectConfigId(6);
        QVERIFY(oled()->downloadSharedOLED(item("/pics/c.png", 1)));
        QCOMPARE(QImage(pictureFolder(6) + "/drawImage.BMP").pixelColor(0, 0), QColor(Qt::red));
        QVERIFY(server().waitForRequests(3));
        // The pause gives any stray picture request time to reach the server before the total is
        // checked to be exactly 3.
        QTest::qWait(50);
        const auto requests = server().requests();
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests.at(2).path, QByteArray("/v1/config/share/download/count"));
    }

    // Asked again from the nested loop while the first picture is on its way: the second
    // request fails at once instead of waiting forever, and the first one completes.
    void secondDownloadWhileWaitingIsRefused()
    {
        Reply slow = Reply::raw(200, pngBytes(Qt::green), "image/png");
        slow.delayMs = 300;
        server().setReply("/pics/slow.png", slow);
        // Asked once the first request is at the server, whose answer is still held back.
        bool asked = false;
        bool secondResult = true;
        QObject context;
        // Connecting with a local context object drops the connection when the case ends, so later
        // cases' requests start no download.
        connect(&server(), &TestHttpServer::requestReceived, &context, [&] {
            // The count request also emits requestReceived. Without this guard, a further download
            // would start there.
            if (!asked) {
                asked = true;
                secondResult = oled()->downloadSharedOLED(item("/pics/slow.png", 2));
            }
        });
        QVERIFY(oled()->downloadSharedOLED(item("/pics/slow.png", 1)));
        QVERIFY(asked);
        QVERIFY(!secondResult);
        // The refused nested call shows its failure tip before the outer call finishes with its
        // success tip.
        QCOMPARE(m_fx->tips().shown(), (QStringList{"文件保存失败/1/2000", "保存成功/0/2000"}));
        QCOMPARE(QImage(pictureFolder(5) + "/drawImage.BMP").pixelColor(0, 0), QColor(Qt::green));
        QVERIFY(server().waitForRequests(2)); // the count, before the next case starts
    }

    // A picture that trickles in a byte at a time: the download ends as a failure at the
    // request's deadline, the folder stays as it was, and the next download works.
    void tricklingPictureEndsAsAFailure()
    {
        QVERIFY(writeRaw(pictureFolder(5) + "/drawImage.BMP", "old"));
        server().setReply("/pics/trickle.png", Reply::trickle(QByteArray(2000, 'x'), 25));
        server().serveFile("/pics/next.png", pngBytes(Qt::blue));
        // A 500 ms deadline is far shorter than the time needed to send 2000 trickled bytes.
        oled()->setRequestTimeoutForTesting(500);
        // Far beyond the deadline: should the download still wait, the server gives up instead,
        // so that this case fails rather than waits for the whole picture.
        bool rescued = false;
        QTimer::singleShot(15000, &server(), [&] {
            rescued = true;
            // Aborting every socket the server owns ends the transfer, so a download that ignored
            // its deadline would finish with rescued set.
            for (QTcpSocket *socket : server().findChildren<QTcpSocket *>())
                socket->abort();
        });
        const bool stored = oled()->downloadSharedOLED(item("/pics/trickle.png", 3));
        // When rescued is still false, the download ended through its own deadline rather than
        // through the abort.
        QVERIFY(!rescued);
        QVERIFY(!stored);
        QCOMPARE(m_fx->tips().shown(), QStringList{"文件保存失败/1/2000"});
        QCOMPARE(readRaw(pictureFolder(5) + "/drawImage.BMP"), QByteArray("old"));

        // Restoring a long deadline keeps the following download from being cut short on a slow
        // machine.
        oled()->setRequestTimeoutForTesting(10000);
        QVERIFY(oled()->downloadSharedOLED(item("/pics/next.png", 4)));
        QCOMPARE(QImage(pictureFolder(5) + "/drawImage.BMP").pixelColor(0, 0), QColor(Qt::blue));
        // Waits until the count request has finished, so it cannot spill into the next case.
        QTRY_VERIFY(!downloadCountInFlight());
    }

    void unsafePictureAddressIsNotFetched()
    {
        QVERIFY(writeRaw(pictureFolder(5) + "/drawImage.BMP", "old"));
        TransferModel shared;
        shared.fileUrl = "file://" + pictureFolder(5) + "/drawImage.BMP";
        QVERIFY(!oled()->downloadSharedOLED(shared));
        QCOMPARE(m_fx->tips().shown(), QStringList{"文件保存失败/1/2000"});
        QCOMPARE(readRaw(pictureFolder(5) + "/drawImage.BMP"), QByteArray("old"));
        QCOMPARE(server().requestCount(), 0);
    }

    void saveAsWritesNamedFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stored"); // empty: refused before any request
        QTest::newRow("plain") << "/pics/a.png" << "a.png";
        // The stored name is taken after the last backslash or slash, so "..\\..\\b.png" becomes
        // b.png inside the folder. A path ending in a separator, or one whose last part is "..",
        // is refused.
        QTest::newRow("backslashes") << "/pics/..\\..\\b.png" << "b.png";
        QTest::newRow("no name") << "/pics/" << QString();
        QTest::newRow("dot dot") << "/pics/a\\.." << QString();
    }

    void saveAsWritesNamedFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, stored);
        const QString folder = m_fx->appDir().filePath("saveas");
        // A.png already exists, so the "plain" row shows that an older file of the same name is
        // overwritten.
        QVERIFY(writeRaw(folder + "/a.png", "older file of that name"));
        const QByteArray picture = pngBytes(Qt::yellow);
        // The queued reply answers whichever path is requested, so each row needs no path-specific
        // setup.
        server().enqueueReply(Reply::raw(200, picture, "image/png"));
        QSignalSpy changed(oled(), &MouseOLEDControl::sig_oledFileChange);

        oled()->saveSharedOLEDAs(item(path, 8), folder);
        QVERIFY(m_fx->tips().wait());
        if (stored.isEmpty()) {
            QCOMPARE(m_fx->tips().shown(), QStringList{"下载失败/1/2000"});
            QCOMPARE(server().requestCount(), 0);
            // On refusal the folder still holds only the seeded a.png, so nothing is created or
            // removed.
            QCOMPARE(snapshotFiles(folder).keys(), QStringList{"a.png"});
            return;
        }
        QCOMPARE(m_fx->tips().shown(), QStringList{"保存成功/0/2000"});
        QCOMPARE(changed.count(), 1);
        // The saved file matches the served bytes exactly, unlike a download into a configuration,
        // where only the decoded colour is checked.
        QCOMPARE(readRaw(folder + "/" + stored), picture);
        // Exactly one file anywhere under the app folder contains the stored name, and it is
        // inside saveas. A backslash path therefore cannot place the picture outside the chosen
        // folder.
        QCOMPARE(snapshotFiles(m_fx->appDir().path()).keys().filter(stored), QStringList{"saveas/" + stored});
        QVERIFY(server().waitForRequests(2));
        QCOMPARE(server().requests().at(1).rawQuery, QByteArray("shareId=8"));
    }

    // The second save is issued while the first one's delayed reply is pending. The picture
    // reaches saveas/one, and saveas/two is never created, so a later call does not redirect the
    // pending download.
    void saveAsFolderStaysWithItsDownload()
    {
        Reply slow = Reply::raw(200, pngBytes(Qt::cyan), "image/png");
        slow.delayMs = 200;
        server().setReply("/pics/s.png", slow);
        oled()->saveSharedOLEDAs(item("/pics/s.png", 1), m_fx->appDir().filePath("saveas/one"));
        oled()->saveSharedOLEDAs(item("/pics/s.png", 1), m_fx->appDir().filePath("saveas/two"));
        QVERIFY(m_fx->tips().wait());
        QVERIFY(QFileInfo::exists(m_fx->appDir().filePath("saveas/one/s.png")));
        QVERIFY(!QFileInfo::exists(m_fx->appDir().filePath("saveas/two")));
        QVERIFY(server().waitForRequests(2));
    }

    void pictureFolderHelpers()
    {
        TransferModel local;
        local.localId = 3;
        // No picture folder exists for local id 3 yet, so the dialog item gets an empty
        // localFileUrl. The device name comes from the selected type, written in lower case.
        oled()->shareOLED(local);
        QCOMPARE(oled()->lastDialogItem().localFileUrl, QString());
        QCOMPARE(oled()->lastDialogItem().deviceName, QString("plover"));

        QVERIFY(writeRaw(pictureFolder(3) + "/drawImage.BMP", "p"));
        // Once the picture exists, getFirstFileOfFolder returns its absolute path, and shareOLED
        // passes that same path to the dialog.
        QCOMPARE(getFirstFileOfFolder(3), QFileInfo(pictureFolder(3) + "/drawImage.BMP").absoluteFilePath());
        oled()->shareOLED(local);
        QCOMPARE(oled()->lastDialogItem().localFileUrl, getFirstFileOfFolder(3));

        QVERIFY(oled()->deletePictureFolder(3));
        QVERIFY(!QFileInfo::exists(pictureFolder(3)));
        // After deletePictureFolder, the folder is gone and the helper returns an empty string
        // again.
        QCOMPARE(getFirstFileOfFolder(3), QString());
    }

    void dialogFollowsModelAndDeviceName_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<SharingDialog>("dialog");
        // For share, the mouse type picks the dialog: 9 gives OLEDShared, while 17 and 2 give
        // OLEDShared2. For preview, the item's deviceName picks it: falcon in any letter case
        // gives OLEDPreview, and any other name, empty included, gives OLEDPreview2, whatever the
        // type.
        QTest::newRow("share, falcon") << "share" << 9 << "" << SharingDialog::OLEDShared;
        QTest::newRow("share, kestrel") << "share" << 17 << "" << SharingDialog::OLEDShared2;
        QTest::newRow("share, plover") << "share" << 2 << "" << SharingDialog::OLEDShared2;
        QTest::newRow("preview, FALCON") << "preview" << 2 << "FALCON" << SharingDialog::OLEDPreview;
        QTest::newRow("preview, falcon") << "preview" << 9 << "falcon" << SharingDialog::OLEDPreview;
        QTest::newRow("preview, Falcon") << "preview" << 2 << "Falcon" << SharingDialog::OLEDPreview;
        QTest::newRow("preview, kestrel") << "preview" << 9 << "kestrel" << SharingDialog::OLEDPreview2;
        QTest::newRow("preview, empty") << "preview" << 9 << "" << SharingDialog::OLEDPreview2;
    }

    void dialogFollowsModelAndDeviceName()
    {
        QFETCH(QString, call);
        QFETCH(int, type);
        QFETCH(QString, deviceName);
        QFETCH(SharingDialog, dialog);
        // The application's seam, watched on its way to the dialogs.
        struct Watched : SharingCenterSeam
        {
            QList<SharingDialog> opened;
            // Records each requested dialog, then forwards to SharingCenterSeam so the real dialog
            // still runs and reaches the modal recorder.
            bool execDialog(SharingDialog d, const TransferModel &item) override
            {
                opened << d;
                return SharingCenterSeam::execDialog(d, item);
            }
        } watched;
        // install returns the seam it replaces. That seam is put back before any QCOMPARE, so a
        // failing check cannot leave the local watched object installed after it is destroyed.
        SharingSeam *application = SharingSeam::install(&watched);
        MouseConfigControl::instance()->setMouseType(MouseType(type));
        TransferModel item;
        item.localId = 3;
        item.deviceName = deviceName;
        if (call == "share")
            oled()->shareOLED(item);
        else
            oled()->showSharedOLEDPreview(item);
        SharingSeam::install(application);
        QCOMPARE(watched.opened, QList<SharingDialog>{dialog});
        // The real dialog came up, modal, and nothing else.
        QCOMPARE(m_fx->modal().shown(), QStringList{sharingDialogName(dialog)});
    }

private:
    static MouseOLEDControl *oled() { return MouseOLEDControl::instance(); }
    TestHttpServer &server() { return m_fx->server(); }

    // Builds a shared picture item on the test server. Its id is what the count request sends as
    // shareId.
    TransferModel item(const QString &path, int id)
    {
        TransferModel shared;
        shared.id = id;
        shared.shareType = 3;
        shared.configName = "pic";
        shared.fileUrl = server().baseUrl() + path;
        return shared;
    }

    std::unique_ptr<StoreFixture> m_fx;
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMouseOLEDControl)
#include "tst_MouseOLEDControl.moc"
