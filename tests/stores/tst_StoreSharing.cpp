/*
 * Drives the sharing paths of the configuration, macro and OLED stores against the fixture's HTTP
 * server. Publishing is checked as a multipart file upload followed by a JSON item that carries
 * the uploaded address and the file's MD5. The tests also cover size limits, a second share while
 * one is in flight, and many malformed or failed replies. Downloads are checked for where files
 * land, the count request, addresses refused before any request, and the rule that a failure
 * leaves every file and change signal untouched. The token is set once per run. init restores the
 * default timeouts and selects Plover and configuration 5, because the store singletons keep their
 * settings between cases.
 */
#include "StoreFixture.h"
#include "cloud/KBaseAPI.h"
#include "common/PngFixtures.h"
#include "profile/FileHelpers.h"
#include "profile/OperateToken.h"
#include "profile/stores/MouseConfigControl.h"
#include "profile/stores/MouseMacroControl.h"
#include "profile/stores/MouseOLEDControl.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QtTest>

#include <memory>

using Reply = TestHttpServer::Reply;

namespace {

constexpr MouseType Type = MouseType_Plover;
// Both the upload's file part and the publish request must carry this token as Authorization.
const QString Token = QStringLiteral("tok-123");
// Successful upload answer whose filePath the publish request must forward as fileUrl.
const QByteArray UploadOk = R"({"code":0,"msg":"ok","data":{"filePath":"https://files.example/x/f.bin","fileSize":"10"}})";
const QByteArray ShareOk = R"({"code":0,"msg":"shared"})";

// A body that the service could send for a file or an answer. "huge object" is valid JSON
// of one object, larger than anything we upload.
Reply replyNamed(const QString &name)
{
    if (name == "not json") return Reply::raw(200, "<html>oops</html>", "text/html");
    if (name == "array") return Reply::json("[]");
    if (name == "string") return Reply::json("\"text\"");
    if (name == "number") return Reply::json("17");
    if (name == "empty object") return Reply::json("{}");
    if (name == "missing keys") return Reply::json(R"({"code":0})");
    if (name == "no profile") return Reply::json(R"({"configName":"x"})");
    // Every key holds a type other than the one a reader expects, such as a string code and a
    // numeric msg.
    if (name == "wrong types") return Reply::json(R"({"code":"0","msg":7,"MouseDataOfGamingModeV3":5,"configName":3,"Name":1,"Macro":{},"data":{"filePath":3}})");
    if (name == "name not text") return Reply::json(R"({"MouseDataOfGamingModeV3":{},"configName":3})");
    if (name == "code not zero") return Reply::json(R"({"code":3,"msg":"refused","data":{"filePath":"https://h/f"}})");
    if (name == "no file path") return Reply::json(R"({"code":0,"msg":"ok","data":{}})");
    if (name == "400") return Reply::json(UploadOk, 400);
    if (name == "404") return Reply::raw(404, "not here");
    if (name == "500") return Reply::json(ShareOk, 500);
    if (name == "503") return Reply::raw(503, "busy");
    // The server stays silent, so only the request timeout ends the transfer. setShortTimeoutsFor
    // shortens that timeout for this reply alone.
    if (name == "no reply") return Reply::noReply();
    if (name == "reset") return Reply::reset();
    // 6 × 1024 × 1024 = 6,291,456 bytes of '{', neither valid JSON nor small.
    if (name == "huge garbage") return Reply::raw(200, QByteArray(6 * 1024 * 1024, '{'));
    // A small PNG body that would decode to 20000 × 20000 = 400,000,000 pixels.
    if (name == "picture bomb") return Reply::raw(200, monoPng(20000, 20000), "image/png");
    // The padding of 1,100,000 bytes puts this object above the 1,048,576-byte upload limit tested
    // below, while it stays valid JSON.
    if (name == "huge object")
        return Reply::json(R"({"MouseDataOfGamingModeV3":{},"Name":"m","Macro":[],"pad":")"
                           + QByteArray(1100000, 'a') + "\"}");
    // Any unknown name yields a default Reply.
    return Reply();
}

// Lower-case hex MD5, the form compared against the published fileMd5.
QString md5Of(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

} // namespace

class TestStoreSharing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_fx = std::make_unique<StoreFixture>();
        QVERIFY(m_fx->isValid());
        // The token is stored once for the whole run. Each case's requests are then expected to
        // carry it.
        OperateToken().SetToken(Token);
    }

    void cleanupTestCase() { m_fx.reset(); }

    void init()
    {
        m_fx->startCase();
        // Cases that shorten the timeout would otherwise pass it to later cases through the
        // singleton stores.
        setRequestTimeouts(KHttp::KBaseAPI::defaultTransferTimeout);
        configs()->setMouseType(Type);
        configs()->setSelectConfigId(5);
    }

    void cleanup() { m_fx->endCase(); }

    // ---- upload and publish ------------------------------------------------------------

    void publishSendsFileThenItem_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("shareType");
        QTest::newRow("configuration") << "config" << "config";
        QTest::newRow("macro") << "macro" << "macro";
        QTest::newRow("picture") << "oled" << "oled";
    }

    // Each store must send exactly two requests. The upload carries the token on its single "file"
    // part rather than on the request. The publish carries it as a header, and its JSON holds the
    // store's shareType, device name, name, description, uploaded address and file MD5, but not
    // the local path.
    void publishSendsFileThenItem()
    {
        QFETCH(QString, store);
        QFETCH(QString, shareType);
        server().setReply("/v1/file/upload", Reply::json(UploadOk));
        server().setReply("/v1/config/share", Reply::json(ShareOk));
        TransferModel item;
        item.configName = "mine";
        item.description = "about it";
        // The picture store publishes PNG bytes, and the other two publish configuration JSON.
        const QByteArray bytes = store == "oled" ? pngBytes() : configBytes("mine");
        const QString path = localFileFor(store, bytes, item);

        startUpload(store, item);
        QVERIFY(m_fx->tips().wait());
        QCOMPARE(m_fx->tips().shown(), QStringList{"分享成功/0/2000"});
        QCOMPARE(server().requestCount(), 2);

        const auto upload = server().requests().at(0);
        QCOMPARE(upload.method, QByteArray("POST"));
        QCOMPARE(upload.path, QByteArray("/v1/file/upload"));
        QVERIFY(!upload.hasHeader("Authorization"));
        QCOMPARE(upload.parts.size(), 1);
        QCOMPARE(upload.parts[0].name, QByteArray("file"));
        QCOMPARE(upload.parts[0].fileName, QFileInfo(path).fileName().toUtf8());
        QCOMPARE(upload.parts[0].header("Authorization"), Token.toUtf8());
        QCOMPARE(upload.parts[0].body, bytes);

        const auto publish = server().requests().at(1);
        QCOMPARE(publish.method, QByteArray("POST"));
        QCOMPARE(publish.path, QByteArray("/v1/config/share"));
        QCOMPARE(publish.header("Authorization"), Token.toUtf8());
        const QJsonObject sent = QJsonDocument::fromJson(publish.body).object();
        QCOMPARE(sent.value("shareType").toString(), shareType);
        QCOMPARE(sent.value("deviceName").toString(), QString("plover"));
        QCOMPARE(sent.value("configName").toString(), QString("mine"));
        QCOMPARE(sent.value("description").toString(), QString("about it"));
        QCOMPARE(sent.value("fileUrl").toString(), QString("https://files.example/x/f.bin"));
        QCOMPARE(sent.value("fileMd5").toString(), md5Of(bytes));
        QVERIFY(!sent.contains("localFileUrl"));
    }

    void uploadSizeLimits_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<qint64>("size"); // -1: no file
        QTest::addColumn<QString>("tip");  // empty: the upload is sent
        for (const QString store : {"config", "macro", "oled"}) {
            // 1,048,576 bytes is accepted and 1,048,577 is refused with the too-large tip. A
            // missing file gets the not-found tip, and an empty file is still sent.
            QTest::addRow("%s at the limit", qPrintable(store)) << store << qint64(1048576) << QString();
            QTest::addRow("%s one byte over", qPrintable(store)) << store << qint64(1048577) << "文件过大/1/2000";
            QTest::addRow("%s missing", qPrintable(store)) << store << qint64(-1) << "找不到文件/1/2000";
            QTest::addRow("%s empty file", qPrintable(store)) << store << qint64(0) << QString();
        }
    }

    void uploadSizeLimits()
    {
        QFETCH(QString, store);
        QFETCH(qint64, size);
        QFETCH(QString, tip);
        // The upload answer has code 1, so every row that is sent ends with the upload failure
        // tip.
        server().setReply("/v1/file/upload", Reply::json(R"({"code":1,"msg":"no"})"));
        TransferModel item;
        // qMax turns the -1 row into an empty file that is then removed, leaving an item whose
        // path no longer exists.
        const QString path = localFileFor(store, QByteArray(qMax<qint64>(size, 0), 'x'), item);
        if (size < 0)
            QVERIFY(QFile::remove(path));

        startUpload(store, item);
        if (tip.isEmpty()) {
            QVERIFY(server().waitForRequests(1));
            // The uploaded part is checked to hold exactly the requested number of bytes, 0 for an
            // empty file.
            QCOMPARE(server().lastRequest().parts.value(0).body.size(), int(size));
            QVERIFY(m_fx->tips().wait());
            QCOMPARE(m_fx->tips().shown(), QStringList{"上传文件失败/1/2000"});
        } else {
            // A refusal shows its tip without any wait. The 100 ms pause then gives a stray
            // request time to appear before zero is checked.
            QCOMPARE(m_fx->tips().shown(), QStringList{tip});
            QTest::qWait(100);
            QCOMPARE(server().requestCount(), 0);
        }
    }

    void emptyLocalPathIsOnlyLogged()
    {
        TransferModel item;
        // With no localFileUrl, neither call shows a tip or sends a request.
        MouseMacroControl::instance()->uploadSharedMacro(item);
        MouseOLEDControl::instance()->uploadSharedOLED(item);
        QTest::qWait(100);
        QCOMPARE(m_fx->tips().count(), 0);
        QCOMPARE(server().requestCount(), 0);
    }

    // A second share while the first upload is in flight must not swap the first item's
    // description under its file.
    void publishedItemStaysWithItsUpload()
    {
        // The 300 ms delay keeps the first upload busy while the second share is asked for.
        Reply slowUpload = Reply::json(UploadOk);
        slowUpload.delayMs = 300;
        server().setReply("/v1/file/upload", slowUpload);
        server().setReply("/v1/config/share", Reply::json(ShareOk));
        QVERIFY(writeUserConfig(Type, 1, "first"));
        QVERIFY(writeUserConfig(Type, 2, "second"));
        TransferModel first;
        first.localId = 1;
        first.configName = "first";
        TransferModel second;
        second.localId = 2;
        second.configName = "second";
        configs()->uploadSharedConfig(first);
        configs()->uploadSharedConfig(second); // refused by the busy upload
        QVERIFY(m_fx->tips().wait());
        QCOMPARE(server().requestCount(), 2);
        const QJsonObject sent = QJsonDocument::fromJson(server().lastRequest().body).object();
        QCOMPARE(sent.value("configName").toString(), QString("first"));
        // The published item keeps the first configuration's name and the MD5 of its own file, so
        // the second call changed nothing in flight.
        QCOMPARE(sent.value("fileMd5").toString(), md5Of(readRaw(userConfigPath(Type, 1))));
    }

    void publishFailures_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("reply");
        // Upload failures include an answer without a filePath, and 404 and 503 statuses. The
        // "400" and "500" replies carry otherwise successful bodies, so the HTTP status alone must
        // cause the failure.
        const QStringList uploadReplies{"not json", "array", "empty object", "missing keys",
                                        "wrong types", "code not zero", "no file path", "400",
                                        "404", "500", "503", "no reply", "reset", "huge garbage"};
        for (const QString &reply : uploadReplies)
            QTest::addRow("upload: %s", qPrintable(reply)) << "upload" << reply;
        const QStringList publishReplies{"not json", "array", "empty object", "missing keys",
                                         "wrong types", "code not zero", "400", "500", "no reply",
                                         "reset", "huge garbage"};
        for (const QString &reply : publishReplies)
            QTest::addRow("publish: %s", qPrintable(reply)) << "publish" << reply;
    }

    void publishFailures()
    {
        QFETCH(QString, stage);
        QFETCH(QString, reply);
        setShortTimeoutsFor(reply);
        if (stage == "upload") {
            server().setReply("/v1/file/upload", replyNamed(reply));
        } else {
            server().setReply("/v1/file/upload", Reply::json(UploadOk));
            server().setReply("/v1/config/share", replyNamed(reply));
        }
        QVERIFY(writeUserConfig(Type, 1, "mine"));
        const auto before = snapshotFiles(m_fx->appDir().path());
        TransferModel item;
        item.localId = 1;
        configs()->uploadSharedConfig(item);
        // The long wait covers the 1500 ms silence of "no reply" and the time needed for the huge
        // bodies.
        QVERIFY(m_fx->tips().wait(10000));
        QCOMPARE(m_fx->tips().shown(),
                 QStringList{stage == "upload" ? "上传文件失败/1/2000" : "分享失败/1/2000"});
        if (stage == "publish") {
            // A publish failure comes after a successful upload, so the upload is the first
            // request and the publish the last.
            QCOMPARE(server().requests().first().path, QByteArray("/v1/file/upload"));
            QCOMPARE(server().requests().last().path, QByteArray("/v1/config/share"));
        } else {
            // Nothing is published after a failed upload, nor after one that gave no address.
            for (const auto &request : server().requests())
                QCOMPARE(request.path, QByteArray("/v1/file/upload"));
        }
        // Comparing the whole app folder shows that no stage writes or removes a file on failure.
        QCOMPARE(snapshotFiles(m_fx->appDir().path()), before);
    }

    // ---- downloads -----------------------------------------------------------------------

    void configDownloadStoresFileAndCounts_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("storedName");
        QTest::newRow("name from the file") << QString() << "shared";
        QTest::newRow("new name") << "renamed" << "renamed";
    }

    void configDownloadStoresFileAndCounts()
    {
        QFETCH(QString, newName);
        QFETCH(QString, storedName);
        // Configuration 1 is taken, so the download lands at id 2. The name "shared2" keeps the
        // downloaded name "shared" from counting as already used.
        QVERIFY(writeUserConfig(Type, 1, "shared2"));
        const QByteArray body = configBytes("shared", 4);
        server().serveFile("/files/c.json", body);
        QSignalSpy changed(configs(), &MouseConfigControl::sig_configFileChange);

        configs()->downloadSharedConfig(sharedItem("/files/c.json", 42, "shared"), newName);
        QVERIFY(m_fx->tips().wait());
        QCOMPARE(m_fx->tips().shown(), QStringList{"配置下载成功/0/2000"});
        QCOMPARE(changed.count(), 1);
        // Without a new name, the file is stored byte for byte. With one, only the name is
        // rewritten, and ReportRate 4 survives either way.
        QCOMPARE(nameInFile(userConfigPath(Type, 2)), storedName);
        if (newName.isEmpty())
            QCOMPARE(readRaw(userConfigPath(Type, 2)), body);
        QCOMPARE(QJsonDocument::fromJson(readRaw(userConfigPath(Type, 2))).object()
                     .value("MouseDataOfGamingModeV3").toObject().value("ReportRate").toInt(), 4);

        QVERIFY(server().waitForRequests(2));
        const auto fetch = server().requests().at(0);
        QCOMPARE(fetch.method, QByteArray("GET"));
        QCOMPARE(fetch.target, QByteArray("/files/c.json"));
        // Neither the fetch nor the count carries Authorization. The count body must match
        // exactly, including its indented layout.
        QVERIFY(!fetch.hasHeader("Authorization"));
        const auto count = server().requests().at(1);
        QCOMPARE(count.method, QByteArray("POST"));
        QCOMPARE(count.path, QByteArray("/v1/config/share/download/count"));
        QCOMPARE(count.rawQuery, QByteArray("shareId=42"));
        QCOMPARE(count.body, QByteArray("{\n    \"\": \"\"\n}\n"));
        QVERIFY(!count.hasHeader("Authorization"));
    }

    void configDownloadRefusedBeforeAnyRequest_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("tip");
        // "name already used" keeps the server address, and its item's name clashes with
        // configuration 1. The other rows replace fileUrl with a file, qrc, ftp or relative
        // address, each refused before any request.
        QTest::newRow("name already used") << "/files/c.json" << QString() << "文件已经存在/1/2000";
        QTest::newRow("local file address") << "file:///etc/passwd" << "n" << "下载配置失败!/1/2000";
        QTest::newRow("resource address") << "qrc:/tips/x.json" << "n" << "下载配置失败!/1/2000";
        QTest::newRow("other scheme") << "ftp://127.0.0.1/c.json" << "n" << "下载配置失败!/1/2000";
        QTest::newRow("relative address") << "c.json" << "n" << "下载配置失败!/1/2000";
    }

    void configDownloadRefusedBeforeAnyRequest()
    {
        QFETCH(QString, url);
        QFETCH(QString, newName);
        QFETCH(QString, tip);
        QVERIFY(writeUserConfig(Type, 1, "shared"));
        TransferModel item = sharedItem("/files/c.json", 1, "shared");
        // Only rows given as a server path keep the address built by sharedItem.
        if (!url.startsWith('/'))
            item.fileUrl = url;
        configs()->downloadSharedConfig(item, newName);
        QVERIFY(m_fx->tips().wait());
        QCOMPARE(m_fx->tips().shown(), QStringList{tip});
        QTest::qWait(100);
        QCOMPARE(server().requestCount(), 0);
        QVERIFY(!QFileInfo::exists(userConfigPath(Type, 2)));
    }

    void configDownloadWithoutFreeId()
    {
        // Ids 1 to 998 are filled. The file is still fetched (one request), but no id is found,
        // 999 is not created and no count is sent.
        for (int id = 1; id <= 998; ++id)
            QVERIFY(writeUserConfig(Type, id, "c" + QString::number(id)));
        server().serveFile("/files/c.json", configBytes("shared"));
        configs()->downloadSharedConfig(sharedItem("/files/c.json", 1, "shared"), QString());
        QVERIFY(m_fx->tips().wait());
        QCOMPARE(m_fx->tips().shown(), QStringList{"获取空Id失败!/1/2000"});
        QVERIFY(!QFileInfo::exists(userConfigPath(Type, 999)));
        QTest::qWait(100);
        QCOMPARE(server().requestCount(), 1); // nothing counted
    }

    // Every bad answer to a download: the failure tip, no success, no file touched, no count.
    void downloadFailures_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("reply");
        // Transport and status failures apply to every operation. common adds bodies that are not
        // a JSON object.
        const QStringList failed{"400", "404", "500", "503", "no reply", "reset", "huge garbage"};
        const QStringList common = failed + QStringList{"not json", "array", "string", "number"};
        for (const QString &reply : common + QStringList{"empty object", "no profile", "wrong types",
                                                         "name not text", "huge object"})
            QTest::addRow("configuration: %s", qPrintable(reply)) << "config" << reply;
        // A macro file is stored whatever it holds (see the macro store's tests); only a
        // failed request or a body beyond the bound is refused.
        for (const QString &reply : failed + QStringList{"huge object"})
            QTest::addRow("macro: %s", qPrintable(reply)) << "macro" << reply;
        // Picture saving additionally rejects an empty object and a picture whose decoded size is
        // huge.
        for (const QString &reply : common + QStringList{"empty object", "picture bomb"})
            QTest::addRow("picture save as: %s", qPrintable(reply)) << "saveas" << reply;
        // The picture loader's own time-out is 30 s; silence is covered by the rows above.
        for (const QString &reply : common + QStringList{"picture bomb"}) {
            if (reply != "no reply")
                QTest::addRow("picture into configuration: %s", qPrintable(reply)) << "oled" << reply;
        }
    }

    void downloadFailures()
    {
        QFETCH(QString, op);
        QFETCH(QString, reply);
        setShortTimeoutsFor(reply);
        server().setReply("/files/item.bin", replyNamed(reply));
        // Every store gets an existing file at the place it would write, so any overwrite or
        // removal shows up in the snapshot.
        QVERIFY(writeUserConfig(Type, 1, "existing"));
        QVERIFY(writeRaw(getMacroFilesPath("默认文件夹") + "/item.bin", "old macro"));
        QVERIFY(writeRaw(m_fx->appDir().filePath("saveas/item.bin"), "old picture"));
        QVERIFY(writeRaw(getPictureFolderPath(Type, "5") + "/drawImage.BMP", "old picture"));
        QVERIFY(writeRaw(getPictureFolderPath(Type, "5") + "/other.png", "other"));
        const auto before = snapshotFiles(m_fx->appDir().path());
        QSignalSpy configChanged(configs(), &MouseConfigControl::sig_configFileChange);
        QSignalSpy macroChanged(MouseMacroControl::instance(), &MouseMacroControl::sig_macroFileChange);
        QSignalSpy oledChanged(MouseOLEDControl::instance(), &MouseOLEDControl::sig_oledFileChange);

        const TransferModel item = sharedItem("/files/item.bin", 9, "fresh");
        QString tip;
        if (op == "config") {
            configs()->downloadSharedConfig(item, QString());
            tip = "下载配置失败!/1/2000";
        } else if (op == "macro") {
            MouseMacroControl::instance()->downloadSharedMacro(item);
            tip = "下载文件失败/1/2000";
        } else if (op == "saveas") {
            MouseOLEDControl::instance()->saveSharedOLEDAs(item, m_fx->appDir().filePath("saveas"));
            tip = "下载失败/1/2000";
        } else {
            // downloadSharedOLED returns its outcome at once, unlike the other three calls, which
            // report only through the tip.
            QVERIFY(!MouseOLEDControl::instance()->downloadSharedOLED(item));
            tip = "文件保存失败/1/2000";
        }
        QVERIFY(m_fx->tips().wait(10000));
        QCOMPARE(m_fx->tips().shown(), QStringList{tip});
        QCOMPARE(snapshotFiles(m_fx->appDir().path()), before);
        // The pause lets a late count request arrive before the loop checks that every request
        // went to the item's address.
        QTest::qWait(50);
        // The network layer tries a reset request once more; nothing is counted.
        for (const auto &request : server().requests())
            QCOMPARE(request.path, QByteArray("/files/item.bin"));
        QCOMPARE(configChanged.count() + macroChanged.count() + oledChanged.count(), 0);
    }

private:
    static MouseConfigControl *configs() { return MouseConfigControl::instance(); }

    // Applies one timeout to all three singleton stores, since the failure cases drive any of
    // them.
    static void setRequestTimeouts(int msec)
    {
        configs()->setRequestTimeoutForTesting(msec);
        MouseMacroControl::instance()->setRequestTimeoutForTesting(msec);
        MouseOLEDControl::instance()->setRequestTimeoutForTesting(msec);
    }

    // Only a silent server needs a short wait; sound replies slowed by a busy machine keep
    // the usual one so that they do not fail for the wrong reason.
    static void setShortTimeoutsFor(const QString &reply)
    {
        if (reply == "no reply")
            setRequestTimeouts(1500);
    }
    TestHttpServer &server() { return m_fx->server(); }

    // Builds a download item on the test server. The id becomes shareId in any count request.
    TransferModel sharedItem(const QString &path, int id, const QString &name)
    {
        TransferModel item;
        item.id = id;
        item.configName = name;
        item.fileUrl = server().baseUrl() + path;
        return item;
    }

    // Writes the local file that the store of that kind publishes and points the item at it.
    QString localFileFor(const QString &store, const QByteArray &bytes, TransferModel &item)
    {
        QString path;
        if (store == "config") {
            // The configuration store publishes by localId 3, so its localFileUrl stays empty. The
            // other stores are given the written file's path.
            item.localId = 3;
            path = userConfigPath(Type, 3);
        } else if (store == "macro") {
            path = getMacroFilesPath("默认文件夹") + "/m.json";
        } else {
            path = getPictureFolderPath(Type, "3") + "/drawImage.BMP";
        }
        item.localFileUrl = store == "config" ? QString() : path;
        writeRaw(path, bytes);
        return path;
    }

    // Starts the upload of the store named by the data row.
    void startUpload(const QString &store, const TransferModel &item)
    {
        if (store == "config")
            configs()->uploadSharedConfig(item);
        else if (store == "macro")
            MouseMacroControl::instance()->uploadSharedMacro(item);
        else
            MouseOLEDControl::instance()->uploadSharedOLED(item);
    }

    std::unique_ptr<StoreFixture> m_fx;
};

QTEST_MAIN(TestStoreSharing)
#include "tst_StoreSharing.moc"
