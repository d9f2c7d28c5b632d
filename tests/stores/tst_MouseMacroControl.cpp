/*
 * Tests MouseMacroControl's shared-macro download and share actions against the fixture's local
 * TestHttpServer. A download fetches the item's fileUrl and stores the body in the default macro
 * folder. The file name is taken from the last part of the address, and when that name is taken a
 * number is appended (2, 3, ...). On success a second request reports the download count with the
 * item's id as shareId. For the Plover and Finch types, a JSON object's cursor events are removed
 * before saving. Other bodies are stored unchanged, up to a size bound.
 */
#include "StoreFixture.h"
#include "profile/stores/MouseConfigControl.h"
#include "profile/stores/MouseMacroControl.h"
#include "profile/JsonHandle.h"
#include "profile/stores/StoreCommon.h"

#include <QJsonArray>
#include <QtTest>

#include <memory>

using Reply = TestHttpServer::Reply;

namespace {

QJsonObject event(int key, int x, int y)
{
    // A cursor event is one where either coordinate is something other than -1.
    return QJsonObject{{"KeyValue", key}, {"CoordinateX", x}, {"CoordinateY", y}};
}

// Key events carry -1 in both coordinates; the two in the middle are cursor positions.
QByteArray macroWithCoordinates()
{
    // Both middle events count as cursor events: the second has 100 and 200, the third has 5 in Y
    // even though X is -1. Filtering therefore leaves key 65 and key 66. The body is compact, so
    // an indented result shows it was rewritten.
    const QJsonArray events{event(65, -1, -1), event(0, 100, 200), event(0, -1, 5), event(66, -1, -1)};
    return QJsonDocument(QJsonObject{{"Name", "m"}, {"Macro", events}}).toJson(QJsonDocument::Compact);
}

QString macroFolder()
{
    // The default folder under the macro root; every download in these tests lands here.
    return getMacroFilesPath("默认文件夹");
}

} // namespace

class TestMouseMacroControl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // One fixture, including its HTTP server, serves every case.
        m_fx = std::make_unique<StoreFixture>();
        QVERIFY(m_fx->isValid());
    }

    void cleanupTestCase() { m_fx.reset(); }

    void init()
    {
        m_fx->startCase();
        // Falcon is not a filtered type, so downloads are stored unchanged unless a test picks
        // another type.
        MouseConfigControl::instance()->setMouseType(MouseType_Falcon);
    }

    void cleanup() { m_fx->endCase(); }

    // m.json is already taken, so the first download goes to m.json2 and the second to m.json3,
    // and the user's m.json keeps "mine". Four requests in total: a fetch and a count for each
    // download. Request 1 is the first count, with shareId=31 taken from the item id.
    void downloadTakesNextFreeName()
    {
        QVERIFY(writeRaw(macroFolder() + "/m.json", "mine"));
        const QByteArray body = macroWithCoordinates();
        server().serveFile("/files/m.json", body);
        QSignalSpy changed(macros(), &MouseMacroControl::sig_macroFileChange);

        macros()->downloadSharedMacro(item("/files/m.json", 31));
        QVERIFY(m_fx->tips().wait());
        QCOMPARE(m_fx->tips().shown(), QStringList{"下载成功/0/2000"});
        QCOMPARE(readRaw(macroFolder() + "/m.json2"), body);
        QCOMPARE(changed.count(), 1);
        // One count at a time: a second one while the first is on its way is not sent.
        QVERIFY(server().waitForRequests(2));
        QTRY_VERIFY(!downloadCountInFlight());

        m_fx->tips().clear();
        macros()->downloadSharedMacro(item("/files/m.json", 31));
        QVERIFY(m_fx->tips().wait());
        QCOMPARE(readRaw(macroFolder() + "/m.json3"), body);
        QCOMPARE(readRaw(macroFolder() + "/m.json"), QByteArray("mine"));

        QTRY_COMPARE(server().requestCount(), 4);
        QCOMPARE(server().requests().at(1).path, QByteArray("/v1/config/share/download/count"));
        QCOMPARE(server().requests().at(1).rawQuery, QByteArray("shareId=31"));
    }

    // With m.json and m.json2 through m.json98 all present, no free name is found. The download is
    // refused with the write-failure tip and nothing changes. The short wait gives any stray count
    // request time to arrive, and none may.
    void noFreeNameOverwritesNothing()
    {
        QVERIFY(writeRaw(macroFolder() + "/m.json", "0"));
        for (int n = 2; n <= 98; ++n)
            QVERIFY(writeRaw(macroFolder() + "/m.json" + QString::number(n), QByteArray::number(n)));
        const auto before = snapshotFiles(m_fx->appDir().path());
        server().serveFile("/files/m.json", macroWithCoordinates());
        QSignalSpy changed(macros(), &MouseMacroControl::sig_macroFileChange);

        macros()->downloadSharedMacro(item("/files/m.json", 1));
        QVERIFY(m_fx->tips().wait());
        QCOMPARE(m_fx->tips().shown(), QStringList{"文件写入失败/1/2000"});
        QCOMPARE(snapshotFiles(m_fx->appDir().path()), before);
        QCOMPARE(changed.count(), 0);
        QTest::qWait(50);
        QCOMPARE(server().requestCount(), 1); // not counted
    }

    // The stored name is the part after the last slash or backslash, so "..\..\evil.json" lands as
    // evil.json inside the folder. An empty name, "..", or a ".." after a backslash is refused
    // before anything is fetched.
    void fileNameComesFromTheAddressAndStaysInTheFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stored"); // empty: refused before any request
        QTest::newRow("plain") << "/files/a.json" << "a.json";
        QTest::newRow("backslashes") << "/files/..\\..\\evil.json" << "evil.json";
        QTest::newRow("chinese") << "/files/宏一.json" << "宏一.json";
        QTest::newRow("trailing slash") << "/files/" << QString();
        QTest::newRow("dot dot") << "/files/.." << QString();
        QTest::newRow("backslash dot dot") << "/files/x\\.." << QString();
    }

    // A queued reply answers whatever path is requested, so the stored name depends only on the
    // address. Waiting for the count request keeps it from being counted in the next case's
    // requests.
    void fileNameComesFromTheAddressAndStaysInTheFolder()
    {
        QFETCH(QString, path);
        QFETCH(QString, stored);
        server().enqueueReply(Reply::raw(200, "{\"Name\":\"n\"}", "application/json"));
        macros()->downloadSharedMacro(item(path, 1));
        QVERIFY(m_fx->tips().wait());
        const auto files = snapshotFiles(getMacroFilesPath());
        if (stored.isEmpty()) {
            QCOMPARE(m_fx->tips().shown(), QStringList{"下载文件失败/1/2000"});
            QCOMPARE(server().requestCount(), 0);
            QVERIFY(files.isEmpty());
            return;
        }
        QCOMPARE(m_fx->tips().shown(), QStringList{"下载成功/0/2000"});
        QCOMPARE(files.keys(), QStringList{"默认文件夹/" + stored});
        QVERIFY(server().waitForRequests(2)); // the count, before the next case starts
    }

    void unsafeAddressIsNotFetched()
    {
        TransferModel shared;
        shared.fileUrl = "file://" + m_fx->appDir().filePath("system/service.ini");
        macros()->downloadSharedMacro(shared);
        QCOMPARE(m_fx->tips().shown(), QStringList{"下载文件失败/1/2000"});
        QVERIFY(!QFileInfo::exists(macroFolder() + "/service.ini"));
    }

    void coordinateEventsDroppedForCorvoMice_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("filtered");
        // The Plover and Finch rows are filtered; Falcon and Crane are stored byte for byte.
        QTest::newRow("plover") << int(MouseType_Plover) << true;
        QTest::newRow("finch") << int(MouseType_Finch) << true;
        QTest::newRow("falcon") << int(MouseType_Falcon) << false;
        QTest::newRow("crane") << int(MouseType_Crane) << false;
    }

    void coordinateEventsDroppedForCorvoMice()
    {
        QFETCH(int, type);
        QFETCH(bool, filtered);
        MouseConfigControl::instance()->setMouseType(MouseType(type));
        const QByteArray body = macroWithCoordinates();
        server().serveFile("/files/c.json", body);
        macros()->downloadSharedMacro(item("/files/c.json", 1));
        QVERIFY(m_fx->tips().wait());
        const QByteArray stored = readRaw(macroFolder() + "/c.json");
        if (!filtered) {
            QCOMPARE(stored, body);
            return;
        }
        // When filtered, the name survives, only the two key events remain, and the file is
        // rewritten indented, unlike the compact body that was served.
        const QJsonObject object = QJsonDocument::fromJson(stored).object();
        QCOMPARE(object.value("Name").toString(), QString("m"));
        const QJsonArray events = object.value("Macro").toArray();
        QCOMPARE(events.size(), 2);
        QCOMPARE(events.at(0).toObject().value("KeyValue").toInt(), 65);
        QCOMPARE(events.at(1).toObject().value("KeyValue").toInt(), 66);
        QVERIFY(stored.contains('\n')); // written indented
    }

    // A downloaded macro is stored as it comes, JSON or not, even while a Corvo mouse (whose
    // macros lose their cursor events) is the current type; only its size is bounded.
    void downloadedMacroStoredAsItComes_data()
    {
        // None of these bodies is a JSON object with a Macro array, so even under Plover nothing
        // is filtered. The bound is 1048576 bytes: a body of exactly that size is stored, and one
        // byte more is refused.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("stored");
        QTest::newRow("not json") << QByteArray("<macro>not json</macro>") << true;
        QTest::newRow("json array") << QByteArray(R"([{"CoordinateX":5,"CoordinateY":5}])") << true;
        QTest::newRow("json text") << QByteArray(R"("macro")") << true;
        QTest::newRow("binary") << QByteArray("\x00\xff\x01macro", 8) << true;
        QTest::newRow("at the size bound") << QByteArray(1048576, 'x') << true;
        QTest::newRow("one byte over") << QByteArray(1048577, 'x') << false;
    }

    void downloadedMacroStoredAsItComes()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, stored);
        // Plover is set so that any rewriting would show up. odd.mcr is taken, so the download
        // goes to odd.mcr2.
        MouseConfigControl::instance()->setMouseType(MouseType_Plover);
        QVERIFY(writeRaw(macroFolder() + "/odd.mcr", "mine"));
        server().serveFile("/files/odd.mcr", body);
        QSignalSpy changed(macros(), &MouseMacroControl::sig_macroFileChange);

        macros()->downloadSharedMacro(item("/files/odd.mcr", 5));
        QVERIFY(m_fx->tips().wait());
        const QString path = macroFolder() + "/odd.mcr2";
        QCOMPARE(readRaw(macroFolder() + "/odd.mcr"), QByteArray("mine"));
        if (!stored) {
            QCOMPARE(m_fx->tips().shown(), QStringList{"下载文件失败/1/2000"});
            QVERIFY(!QFileInfo::exists(path));
            QCOMPARE(changed.count(), 0);
            return;
        }
        QCOMPARE(m_fx->tips().shown(), QStringList{"下载成功/0/2000"});
        QCOMPARE(readRaw(path), body);
        QCOMPARE(changed.count(), 1);
        QVERIFY(server().waitForRequests(2)); // counted

        // Every reader of macro files takes it without harm and finds no macro in it.
        QCOMPARE(getMacroName(path), QString());
        // JsonHandle's readers fall back to fixed values (ErrorName, 0 items, type 0, repeat 1)
        // instead of failing on a file that holds no macro.
        QCOMPARE(JsonHandle::getMacroName(path), QString("ErrorName"));
        const MacroCommonStruct macro = JsonHandle::getMacroCommonStructFromFile(path);
        QVERIFY(macro.items.isEmpty());
        QCOMPARE(JsonHandle::getMacroItemCount(path), 0);
        QCOMPARE(JsonHandle::getMacroType(path), 0);
        QCOMPARE(JsonHandle::getRepeatTimes(path), 1);
        QCOMPARE(readRaw(path), body); // reading changed nothing
    }

    void removeCoordinateMacroEvents_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("kept"); // -1: left unchanged
        // -1 means the bytes must come back unchanged. Anything other than a JSON object is left
        // alone.
        QTest::newRow("not json") << QByteArray("not json") << -1;
        QTest::newRow("empty") << QByteArray() << -1;
        QTest::newRow("json array") << QByteArray(R"([{"CoordinateX":5,"CoordinateY":5}])") << -1;
        QTest::newRow("json number") << QByteArray("17") << -1;
        // A missing coordinate reads as 0, which is not -1. The first event therefore counts as a
        // cursor event and is dropped, leaving 1.
        QTest::newRow("missing coordinate counts as 0")
            << QByteArray(R"({"Macro":[{"KeyValue":1,"CoordinateX":-1},{"KeyValue":2,"CoordinateX":-1,"CoordinateY":-1}]})") << 1;
        // The number 5 is dropped along with the cursor events, and the -1/-1 key event is kept,
        // so 1 remains.
        QTest::newRow("event not an object") << QByteArray(R"({"Macro":[5,{"CoordinateX":-1,"CoordinateY":-1}]})") << 1;
    }

    void removeCoordinateMacroEvents()
    {
        QFETCH(QByteArray, contents);
        QFETCH(int, kept);
        // The same type as the filtered download rows; the call edits the byte array in place.
        MouseConfigControl::instance()->setMouseType(MouseType_Plover);
        QByteArray changed = contents;
        ::removeCoordinateMacroEvents(changed);
        if (kept < 0)
            QCOMPARE(changed, contents);
        else
            QCOMPARE(QJsonDocument::fromJson(changed).object().value("Macro").toArray().size(), kept);
    }

    // getMacroName reads Name from a JSON object. An array or a missing file gives an empty name,
    // and the missing file is not created. Logged out, sharing emits sig_jumpToLogin and opens no
    // dialog. Logged in, it opens the share dialog and emits no further jump. The login state is
    // set back to false because the store is shared with later tests.
    void shareMacroFileNeedsLogin()
    {
        const QString path = macroFolder() + "/s.json";
        QVERIFY(writeRaw(path, R"({"Name":"连招"})"));
        QCOMPARE(getMacroName(path), QString("连招"));
        QVERIFY(writeRaw(macroFolder() + "/n.json", "[]"));
        QCOMPARE(getMacroName(macroFolder() + "/n.json"), QString());
        QCOMPARE(getMacroName(macroFolder() + "/missing.json"), QString());
        QVERIFY(!QFileInfo::exists(macroFolder() + "/missing.json"));

        QSignalSpy jump(MouseConfigControl::instance(), &MouseConfigControl::sig_jumpToLogin);
        MouseConfigControl::instance()->setLoginState(false);
        macros()->shareMacroFile(path);
        QCOMPARE(jump.count(), 1);
        QCOMPARE(m_fx->modal().shown(), QStringList());
        MouseConfigControl::instance()->setLoginState(true);
        macros()->shareMacroFile(path);
        QCOMPARE(jump.count(), 1);
        QCOMPARE(m_fx->modal().shown(), QStringList{"GSMDialogMacroShared"});
        MouseConfigControl::instance()->setLoginState(false);
    }

private:
    static MouseMacroControl *macros() { return MouseMacroControl::instance(); }
    TestHttpServer &server() { return m_fx->server(); }

    // The id becomes the shareId sent in the count request. The address is made absolute against
    // the test server's base URL.
    TransferModel item(const QString &path, int id)
    {
        TransferModel shared;
        shared.id = id;
        shared.shareType = 2;
        shared.fileUrl = server().baseUrl() + path;
        return shared;
    }

    std::unique_ptr<StoreFixture> m_fx;
};

QTEST_MAIN(TestMouseMacroControl)
#include "tst_MouseMacroControl.moc"
