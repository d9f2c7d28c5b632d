/*
 * Drives a CloudSyncWidget against a local fake cloud service and checks what the page emits,
 * which HTTP requests reach the service, and what ends up on disk. Each test starts from the same
 * state set up by init. An account is logged in, the mouse type is set, local config and macro
 * files are seeded along with a file just outside those folders, and a fresh page is created whose
 * signals are recorded as short strings in m_events. The tests then start an upload, a download, a
 * download-button refresh, a page button or a password change. They compare the recorded event
 * sequence, the service paths hit, and snapshots of the folder trees taken before and after.
 */
#include "CloudUiTestSupport.h"
#include "cloud/CloudSyncWidget.h"
#include "cloud/LoginAccount.h"
#include "cloud/UserLineEidt.h"
#include "cloud/archive/SafeArchive.h"
#include "common/CloudServiceState.h"
#include "common/FileTestSupport.h"
#include "common/MarkingTranslator.h"
#include "common/StoredZip.h"
#include "common/ServiceTestCase.h"
#include "device/common/CurrentMouseType.h"
#include "profile/OperateToken.h"
#include "profile/PathHelpers.h"
#include "profile/SystemIniPath.h"
#include "profile/stores/MouseConfigControl.h"
#include "profile/stores/MouseMacroControl.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

using Reply = TestHttpServer::Reply;

namespace {

// Account used both for the fake service login and for every stored archive lookup.
const QString Email = QStringLiteral("me@example.com");
// Mouse type written into currentMouseType. It selects the model folder through
// getMouseFolderPath, and the upload test expects the config to be saved under the "falcon" type.
constexpr int Falcon = 9;

// Snapshot of every file under root, keyed by path relative to root. Directories are not listed
// themselves, so an empty folder leaves no trace and two trees compare equal by files and contents
// alone.
QMap<QString, QByteArray> treeOf(const QString &root)
{
    QMap<QString, QByteArray> tree;
    // Hidden and system files are included so a stray dot-file left by the page still shows up in
    // a comparison.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        tree.insert(QDir(root).relativeFilePath(path), readRaw(path));
    }
    return tree;
}

// An archive holding the given files (relative name -> bytes), names written as given.
QByteArray zipOf(const QMap<QString, QByteArray> &files, const QString &linkName = QString())
{
    // Builds the archive in memory through a QBuffer, so nothing touches disk until the caller
    // stores or writes it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    zip.setUtf8Enabled(true);
    zip.open(QuaZip::mdCreate);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // Each map key becomes the entry name unchanged, which lets tests write names such as
        // "../outside.txt" or absolute paths.
        QuaZipNewInfo info(it.key());
        // Putting 0120777 into the upper 16 bits of the external attributes marks the entry as a
        // Unix symbolic link, so its content reads as a link target.
        if (it.key() == linkName)
            info.externalAttr = quint32(0120777) << 16;
        QuaZipFile out(&zip);
        out.open(QIODevice::WriteOnly, info);
        out.write(it.value());
        out.close();
    }
    zip.close();
    return bytes;
}

// Bytes that do not compress.
QByteArray noise(qint64 size)
{
    // Random bytes are used so that compression cannot shrink the archive, which keeps the archive
    // size close to the file size.
    QByteArray bytes(int(size), '\0');
    // A fixed seed makes the bytes, and so the archive size, the same on every run.
    QRandomGenerator generator(7);
    for (char &byte : bytes)
        byte = char(generator.generate());
    return bytes;
}

// Invalid or non-object JSON gives an empty object, so a missing key then reads back as an empty
// string.
QJsonObject jsonBody(const TestHttpServer::Request &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace

class TestCloudSyncWidget : public ServiceTestCase
{
    Q_OBJECT

private slots:
    // Runs before each test, giving it a logged-in account and a known set of local files.
    void init()
    {
        ServiceTestCase::init();
        currentMouseType = Falcon;
        // The service state sits on the fixture's test server, and the requests it sees are what
        // servicePaths and serviceRequests report.
        m_service.reset(new CloudServiceState(m_fx->server()));
        m_service->addAccount(Email, "secretPw1", "小明");
        // Writes the token, email and nickname that the page reads as the current login.
        OperateToken login;
        login.SetToken(m_service->issueToken(Email));
        login.SetEmail(Email);
        login.SetNickName("小明");

        // Config1 is also in some cloud archives and Config3 is in none, so the download tests can
        // tell replaced files from kept ones.
        QVERIFY(writeRaw(modelFolder() + "/ConfigJsonFile/Config1.json", "{\"configName\":\"local one\"}"));
        QVERIFY(writeRaw(modelFolder() + "/ConfigJsonFile/Config3.json", "{\"configName\":\"local only\"}"));
        // 宏1.json is overwritten by cloud archives, while local.json exists only here and must
        // survive a download.
        QVERIFY(writeRaw(macroFolder() + "/默认文件夹/宏1.json", "{\"Name\":\"old\"}"));
        QVERIFY(writeRaw(macroFolder() + "/默认文件夹/local.json", "{\"Name\":\"local only\"}"));
        // Beside the folders, where an escaping archive entry would land.
        QVERIFY(writeRaw(getConfigFilesPath() + "/outside.txt", "keep me"));

        // The page is built only after the login and files exist.
        m_page.reset(new CloudSyncWidget);
        // m_events is cleared so each test sees only the signals its own actions cause.
        m_events.clear();
        CloudSyncWidget *page = m_page.get();
        connect(page, &CloudSyncWidget::sig_ShowLoadingDialog, this, [this] { m_events << "loading"; });
        connect(page, &CloudSyncWidget::sig_EndLoadingDialog, this, [this] { m_events << "end"; });
        connect(page, &CloudSyncWidget::sig_RemoveOldFile, this, [this] { m_events << "removeOld"; });
        connect(page, &CloudSyncWidget::sig_ShowWarningDialogOnCloudSyncWidget, this,
                [this](int type) { m_events << QString("warn %1").arg(type); });
        connect(page, &CloudSyncWidget::sig_ShowWarningDialogWithSpecifyMessageOnCloudSyncWidget, this,
                [this](int type, const QString &text) { m_events << QString("warn %1:%2").arg(type).arg(text); });
    }

    // The page is reset before the service state it talks to, and the mouse type goes back to 0 so
    // the next test starts from init alone.
    void cleanup()
    {
        m_page.reset();
        m_service.reset();
        currentMouseType = 0;
        ServiceTestCase::cleanup();
    }

    // Upload

    void uploadSendsBothArchivesAndRegistersThem()
    {
        // Runs the whole upload sequence. The event comparison right after shows it has finished
        // by the time the slot returns.
        m_page->slot_startToUploadConfigFiles();
        // Expected order: loading shown, ended, the upload-done warning, a request to remove old
        // files, and a final end.
        QCOMPARE(m_events, QStringList({"loading", "end", "warn 17", "removeOld", "end"}));
        // The config archive is uploaded and registered before the macro archive is uploaded and
        // registered.
        QCOMPARE(servicePaths(m_fx->server()),
                 QList<QByteArray>({"POST /v1/file/upload", "POST /v1/driver/config2/save", "POST /v1/file/upload",
                                    "POST /v1/driver/macro/config/save"}));
        const auto seen = serviceRequests(m_fx->server());
        QCOMPARE(seen[0].parts[0].fileName, QByteArray("LocalFile.zip"));
        QCOMPARE(seen[2].parts[0].fileName, QByteArray("MacroFiles.zip"));
        QCOMPARE(jsonBody(seen[1]).value("configType").toString(), QString("falcon"));
        // The macro registration carries no configType key, so the value reads as an empty string.
        QCOMPARE(jsonBody(seen[3]).value("configType").toString(), QString());
        // What is stored is what lies beside the folders afterwards.
        QCOMPARE(m_service->fileAt(m_service->storedArchiveUrl(Email, "falcon")), readRaw(modelFolder() + ".zip"));
        QCOMPARE(m_service->fileAt(m_service->storedArchiveUrl(Email, "macro")), readRaw(macroFolder() + ".zip"));
        // A successful upload enables the download button and sets the note to the "download will
        // overwrite current config" text.
        QVERIFY(named<QWidget>(m_page.get(), "DownloadButton")->isEnabled());
        QCOMPARE(message(m_page.get(), "DownloadWarningLabel"), QString("下载云端配置，将覆盖当前配置"));
    }

    void uploadSizeLimit_data()
    {
        QTest::addColumn<qint64>("rootSize");
        QTest::addColumn<QStringList>("events");
        // 5242880 bytes is 5 × 1024 × 1024. One byte under passes, while exactly that size is
        // refused with warning 15 before any request goes out.
        QTest::newRow("one byte under 5 MiB") << qint64(5242879)
                                              << QStringList({"loading", "end", "warn 17", "removeOld", "end"});
        QTest::newRow("exactly 5 MiB") << qint64(5242880) << QStringList({"loading", "end", "warn 15", "removeOld", "end"});
    }

    void uploadSizeLimit()
    {
        QFETCH(qint64, rootSize);
        QFETCH(QStringList, events);
        // Pads the config root with one file so its total size as measured by the page equals
        // rootSize.
        const qint64 present = qint64(m_page->dirFileSize(getConfigFilesPath()));
        QVERIFY(writeRaw(getConfigFilesPath() + "/pad.bin", QByteArray(int(rootSize - present), 'p')));
        m_page->slot_startToUploadConfigFiles();
        QCOMPARE(m_events, events);
        // The service sees requests exactly when the size check passed.
        QCOMPARE(serviceRequests(m_fx->server()).isEmpty(), events.contains("warn 15"));
    }

    void uploadStepFailures_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QList<QByteArray>>("paths");
        const QList<QByteArray> upload{"POST /v1/file/upload"};
        QTest::newRow("zip fails, the step runs out")
            << "no model folder" << QStringList({"loading", "end", "warn 16:", "removeOld", "end"}) << QList<QByteArray>();
        QTest::newRow("upload refused") << "upload refused"
                                        << QStringList({"loading", "end", "warn 16:缺少必要的参数", "removeOld", "end"}) << upload;
        QTest::newRow("upload accepted without a path")
            << "no path" << QStringList({"loading", "end", "warn 16:", "removeOld", "end"}) << upload;
        QTest::newRow("registration: login expired")
            << "save expired"
            << QStringList({"loading", "end", "warn 18", "end", "warn 16:登录超时", "removeOld", "end"})
            << QList<QByteArray>({"POST /v1/file/upload", "POST /v1/driver/config2/save"});
    }

    void uploadStepFailures()
    {
        QFETCH(QString, failure);
        QFETCH(QStringList, events);
        QFETCH(QList<QByteArray>, paths);
        QWidget *download = named<QWidget>(m_page.get(), "DownloadButton");
        // The button is disabled first so the final check proves a failed upload does not touch
        // it.
        download->setEnabled(false);
        if (failure == "no model folder") {
            // With the model folder gone the config archive cannot be built, and the shortened
            // step limit lets the step give up quickly with warning 16 and no request at all.
            QVERIFY(QDir(modelFolder()).removeRecursively());
            m_page->setStepLimitForTesting(300);
        } else if (failure == "upload refused") {
            // A nonzero code: its msg text is passed on as the warning's text.
            m_fx->server().setReply("/v1/file/upload", Reply::json("{\"code\":7,\"msg\":\"缺少必要的参数\"}"));
        } else if (failure == "no path") {
            // Code 0 but no file path in the reply, which counts as a failure with an empty
            // warning text.
            m_fx->server().setReply("/v1/file/upload", Reply::json("{\"code\":0,\"msg\":\"成功\"}"));
        } else {
            // Upload succeeds but registration returns code 10011. This first triggers warning 18
            // and its end, then warning 16 with the service text, and the macro archive is never
            // sent.
            m_fx->server().setReply("/v1/driver/config2/save", Reply::json("{\"code\":10011,\"msg\":\"登录超时\"}"));
        }
        m_page->slot_startToUploadConfigFiles();
        QCOMPARE(m_events, events);
        QCOMPARE(servicePaths(m_fx->server()), paths);
        QVERIFY(!download->isEnabled()); // keeps its state
    }

    // A reply lost once: the step gives up with warning 16 and takes the upload with it, so the
    // next upload goes out and succeeds once the service answers again.
    void lostUploadReplyDoesNotStopTheNextUpload()
    {
        // Only the next request gets no answer, so the first upload hangs until its step limit
        // runs out.
        m_fx->server().enqueueReply(Reply::noReply());
        // Long enough for the upload to reach the service, which then keeps it waiting.
        m_page->setStepLimitForTesting(2000);
        m_page->slot_startToUploadConfigFiles();
        QCOMPARE(m_events, QStringList({"loading", "end", "warn 16:", "removeOld", "end"}));

        m_events.clear();
        // Restores the normal step limit so the second run is not cut short.
        m_page->setStepLimitForTesting(CloudSyncWidget::StepLimitMsec);
        m_page->slot_startToUploadConfigFiles();
        QCOMPARE(m_events, QStringList({"loading", "end", "warn 17", "removeOld", "end"}));
        // The first upload appears once. The second run then sends its config upload, save, macro
        // upload and save.
        QCOMPARE(servicePaths(m_fx->server()),
                 QList<QByteArray>({"POST /v1/file/upload", "POST /v1/file/upload", "POST /v1/driver/config2/save",
                                    "POST /v1/file/upload", "POST /v1/driver/macro/config/save"}));
        // The stored config archive matches the one left beside the folder by the second run, not
        // the lost first one.
        QCOMPARE(m_service->fileAt(m_service->storedArchiveUrl(Email, "falcon")), readRaw(modelFolder() + ".zip"));
    }

    // The largest library that may go up comes back down whole: the download and unpack
    // bounds leave room for everything an upload can hold.
    void largestUploadableLibraryComesBack()
    {
        // Fills the root up to one byte under UploadSizeLimit, the largest total the size check
        // lets through.
        const qint64 room = qint64(CloudSyncWidget::UploadSizeLimit - 1 - m_page->dirFileSize(getConfigFilesPath()));
        // Noise keeps the uploaded macro archive about as large as the files, which pushes the
        // download and unpack bounds hardest.
        QVERIFY(writeRaw(macroFolder() + "/默认文件夹/noise.bin", noise(room)));
        m_page->slot_startToUploadConfigFiles();
        QCOMPARE(m_events, QStringList({"loading", "end", "warn 17", "removeOld", "end"}));
        // The snapshot still includes noise.bin. Deleting it locally means the download must bring
        // it back for the trees to match.
        const auto macros = treeOf(macroFolder());
        QVERIFY(QFile::remove(macroFolder() + "/默认文件夹/noise.bin"));

        m_events.clear();
        m_page->slot_startToDownLoadFiles();
        // A download that finishes writes warning 22 with no trailing end.
        QCOMPARE(m_events, QStringList({"loading", "end", "warn 22"}));
        QCOMPARE(treeOf(macroFolder()), macros);
    }

    // Download

    void downloadReplacesFilesKeepsLocalOnesAndReloads()
    {
        // Files under PlayerCustom in the archive are expected to land in 默认文件夹, not in a
        // PlayerCustom folder.
        storeMacroArchive({{"默认文件夹/宏1.json", "{\"Name\":\"cloud\"}"},
                           {"PlayerCustom/player.json", "{\"Name\":\"player\"}"},
                           {"新文件夹/x.json", "{}"}});
        m_service->storeArchive(Email, "falcon",
                                zipOf({{"ConfigJsonFile/Config1.json", "{\"configName\":\"cloud one\"}"},
                                       {"ConfigJsonFile/Config2.json", "{\"configName\":\"cloud two\"}"}}),
                                "LocalFile.zip");
        // A scratch folder left by an interrupted run brings nothing along.
        QVERIFY(writeRaw(macroFolder() + "1/默认文件夹/stale.json", "{\"Name\":\"stale\"}"));
        QSignalSpy configsChanged(MouseConfigControl::instance(), &MouseConfigControl::sig_configFileChange);
        QSignalSpy selected(MouseConfigControl::instance(), &MouseConfigControl::sig_selectConfigByModel);
        QSignalSpy macrosChanged(MouseMacroControl::instance(), &MouseMacroControl::sig_macroFileChange);
        // The player macros go to the folder by its name on disk, whatever the language.
        MarkingTranslator translation("CloudSyncWidget");
        QCoreApplication::installTranslator(&translation);

        m_page->slot_startToDownLoadFiles();
        QCoreApplication::removeTranslator(&translation);

        QCOMPARE(m_events, QStringList({"loading", "end", "warn 22"}));
        // The macro archive is fetched and handled before the config archive is asked for. The
        // /files/N paths come from the order the service stored them.
        QCOMPARE(servicePaths(m_fx->server()),
                 QList<QByteArray>({"POST /v1/driver/macro/config/get", "GET /files/1/MacroFiles.zip",
                                    "POST /v1/driver/config2/get", "GET /files/2/LocalFile.zip"}));
        // The result is a merge: cloud files replace local ones of the same name and add new ones,
        // while local-only files such as local.json stay.
        const QMap<QString, QByteArray> macros{{"默认文件夹/宏1.json", "{\"Name\":\"cloud\"}"},
                                               {"默认文件夹/local.json", "{\"Name\":\"local only\"}"},
                                               {"默认文件夹/player.json", "{\"Name\":\"player\"}"},
                                               {"新文件夹/x.json", "{}"}};
        QCOMPARE(treeOf(macroFolder()), macros);
        const QMap<QString, QByteArray> configs{{"ConfigJsonFile/Config1.json", "{\"configName\":\"cloud one\"}"},
                                                {"ConfigJsonFile/Config2.json", "{\"configName\":\"cloud two\"}"},
                                                {"ConfigJsonFile/Config3.json", "{\"configName\":\"local only\"}"}};
        QCOMPARE(treeOf(modelFolder()), configs);
        // The archives stay beside their folders; the scratch folders are gone.
        QVERIFY(QFileInfo::exists(macroFolder() + ".zip"));
        QVERIFY(QFileInfo::exists(modelFolder() + ".zip"));
        QVERIFY(!QFileInfo::exists(macroFolder() + "1"));
        QVERIFY(!QFileInfo::exists(modelFolder() + "1"));
        // Each reload signal fires once per download, after both folders are updated.
        QCOMPARE(configsChanged.count(), 1);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(macrosChanged.count(), 1);
    }

    void downloadWithoutModelArchiveStillReplacesMacros()
    {
        storeMacroArchive({{"默认文件夹/宏1.json", "{\"Name\":\"cloud\"}"}});
        const auto configsBefore = treeOf(modelFolder());
        QSignalSpy macrosChanged(MouseMacroControl::instance(), &MouseMacroControl::sig_macroFileChange);
        m_page->slot_startToDownLoadFiles();
        // With no config archive stored, an extra end follows warning 22 and the config folder is
        // left as it was.
        QCOMPARE(m_events, QStringList({"loading", "end", "warn 22", "end"}));
        QCOMPARE(readRaw(macroFolder() + "/默认文件夹/宏1.json"), QByteArray("{\"Name\":\"cloud\"}"));
        QCOMPARE(treeOf(modelFolder()), configsBefore);
        QCOMPARE(macrosChanged.count(), 1);
    }

    void downloadFailuresLeaveFoldersAsTheyWere_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("events");
        // The service answers success but has no archive, so warning 19 carries the service's own
        // msg text.
        QTest::newRow("no macro archive stored") << "none" << QStringList({"loading", "end", "warn 19:成功", "end"});
        QTest::newRow("login expired")
            << "expired" << QStringList({"loading", "end", "warn 18", "end", "warn 19:登录超时", "end"});
        // The service stores an HTML page under the archive name, so the download succeeds but
        // unpacking fails.
        QTest::newRow("not a zip") << "html" << QStringList({"loading", "end", "warn 19", "end"});
        QTest::newRow("file missing on the server") << "404" << QStringList({"loading", "end", "warn 19", "end"});
        QTest::newRow("entry escaping with ..") << "parent" << QStringList({"loading", "end", "warn 19", "end"});
        QTest::newRow("absolute entry") << "absolute" << QStringList({"loading", "end", "warn 19", "end"});
        QTest::newRow("link entry") << "link" << QStringList({"loading", "end", "warn 19", "end"});
        QTest::newRow("copy fails") << "copy" << QStringList({"loading", "end", "warn 19", "end"});
        QTest::newRow("address not on the web") << "file url" << QStringList({"loading", "end", "warn 19", "end"});
        QTest::newRow("NUL in a name") << "nul" << QStringList({"loading", "end", "warn 19", "end"});
        QTest::newRow("unpacks beyond the bound") << "deep" << QStringList({"loading", "end", "warn 19", "end"});
        QTest::newRow("download beyond the bound") << "long" << QStringList({"loading", "end", "warn 19", "end"});
    }

    void downloadFailuresLeaveFoldersAsTheyWere()
    {
        QFETCH(QString, failure);
        QFETCH(QStringList, events);
        // Each branch prepares one way for a download to fail. The checks after the download
        // require both folders, the outside file and the reload signals to be untouched.
        if (failure == "expired")
            m_service->expireTokens();
        else if (failure == "html")
            m_service->storeArchive(Email, "macro", "<html>502 Bad Gateway</html>", "MacroFiles.zip");
        else if (failure == "404")
            m_fx->server().setReply("/files/1/MacroFiles.zip", Reply::raw(404, "<html>not found</html>"));
        else if (failure == "parent")
            storeMacroArchive({{"默认文件夹/宏1.json", "{}"}, {"../outside.txt", "evil"}});
        else if (failure == "absolute")
            storeMacroArchive({{"默认文件夹/宏1.json", "{}"}, {getConfigFilesPath() + "/outside.txt", "evil"}});
        else if (failure == "link")
            m_service->storeArchive(Email, "macro", zipOf({{"默认文件夹/宏1.json", "../../outside.txt"}}, "默认文件夹/宏1.json"),
                                    "MacroFiles.zip");
        else if (failure == "file url") {
            // A usable archive on this machine: only the address keeps it out.
            const QString planted = m_fx->appDir().filePath("planted.zip");
            QVERIFY(writeRaw(planted, zipOf({{"默认文件夹/宏1.json", "{\"Name\":\"planted\"}"}})));
            m_fx->server().setReply("/v1/driver/macro/config/get",
                                    Reply::json("{\"code\":0,\"msg\":\"成功\",\"configType\":\"macro\","
                                                "\"data\":{\"filePath\":\"file://"
                                                + planted.toUtf8() + "\"}}"));
        }
        else if (failure == "nul")
            m_service->storeArchive(Email, "macro",
                                    storedZip({{QByteArray("默认文件夹/宏1.json") + '\0' + "evil.json", "{\"Name\":\"evil\"}"}}),
                                    "MacroFiles.zip");
        else if (failure == "deep")
            storeMacroArchive({{"默认文件夹/宏1.json", "{}"},
                               {"默认文件夹/big.bin", QByteArray(int(SafeArchive::MaxExtractedBytes), 'x')}});
        else if (failure == "long")
            storeMacroArchive({{"默认文件夹/宏1.json", "{}"}, {"默认文件夹/big.bin", noise(SafeArchive::MaxArchiveBytes)}});
        // The 404 reply was set above; an archive must still be stored so the config get returns a
        // path that then points at it.
        if (failure == "404")
            storeMacroArchive({{"默认文件夹/宏1.json", "{}"}});
        // Unpacking into the scratch folder works, but copying a blocker folder over the local
        // blocker file fails.
        if (failure == "copy") {
            // A local file stands where the archive brings a folder.
            QVERIFY(writeRaw(macroFolder() + "/blocker", "local file"));
            storeMacroArchive({{"blocker/x.json", "{}"}, {"默认文件夹/宏1.json", "{}"}});
        }
        // Snapshots are taken after each case's setup, so the blocker file is part of what must
        // survive.
        const auto macrosBefore = treeOf(macroFolder());
        const auto configsBefore = treeOf(modelFolder());
        QSignalSpy macrosChanged(MouseMacroControl::instance(), &MouseMacroControl::sig_macroFileChange);
        QSignalSpy configsChanged(MouseConfigControl::instance(), &MouseConfigControl::sig_configFileChange);

        m_page->slot_startToDownLoadFiles();

        QCOMPARE(m_events, events);
        QCOMPARE(treeOf(macroFolder()), macrosBefore);
        QCOMPARE(treeOf(modelFolder()), configsBefore);
        // outside.txt is the file an escaping entry would overwrite.
        QCOMPARE(readRaw(getConfigFilesPath() + "/outside.txt"), QByteArray("keep me"));
        // A failed download must also remove its scratch folder.
        QVERIFY(!QFileInfo::exists(macroFolder() + "1"));
        QCOMPARE(macrosChanged.count(), 0);
        QCOMPARE(configsChanged.count(), 0);
        if (failure == "html")
            QVERIFY(!QFileInfo::exists(macroFolder() + ".zip")); // the unusable download is not kept
    }

    void downloadButtonStateAfterLogin_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QStringList>("events");
        const QString canDownload = "下载云端配置，将覆盖当前配置";
        const QString nothing = "您尚未上传配置至云端，无法下载同步。";
        QTest::newRow("macro archive stored") << "stored" << true << canDownload << QStringList();
        QTest::newRow("nothing stored") << "none" << false << nothing << QStringList();
        QTest::newRow("network down") << "down" << true << canDownload << QStringList();
        // Expired login shows warning 18 and leaves the button disabled with the "nothing
        // uploaded" note. A reset connection instead keeps the button enabled.
        QTest::newRow("login expired") << "expired" << false << nothing << QStringList({"end", "warn 18"});
    }

    void downloadButtonStateAfterLogin()
    {
        QFETCH(QString, situation);
        QFETCH(bool, enabled);
        QFETCH(QString, note);
        QFETCH(QStringList, events);
        if (situation == "stored")
            storeMacroArchive({{"a.json", "{}"}});
        else if (situation == "down")
            m_fx->server().setReply("/v1/driver/macro/config/get", Reply::reset());
        else if (situation == "expired")
            m_service->expireTokens();
        QWidget *button = named<QWidget>(m_page.get(), "DownloadButton");
        // The button starts in the opposite state, so the refresh has to set it.
        button->setEnabled(!enabled);
        m_page->refreshDownloadButtonState();
        QCOMPARE(button->isEnabled(), enabled);
        QCOMPARE(message(m_page.get(), "DownloadWarningLabel"), note);
        QCOMPARE(m_events, events);
    }

    // Page buttons

    void buttonsAskForTheirWarnings_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("upload") << QByteArray("UploadButton") << QStringList({"end", "warn 2"});
        QTest::newRow("download") << QByteArray("DownloadButton") << QStringList({"end", "warn 4"});
        QTest::newRow("log out") << QByteArray("QuitUserButton") << QStringList({"warn 3"});
    }

    void buttonsAskForTheirWarnings()
    {
        QFETCH(QByteArray, button);
        QFETCH(QStringList, events);
        m_page->show();
        // Enabled so a click on the download button reaches its handler.
        named<QWidget>(m_page.get(), "DownloadButton")->setEnabled(true);
        // Typed first so the checks below show that each of these buttons clears all three fields
        // and hides the confirm button.
        typePasswords("oldPw12", "newPw12", "newPw1");
        // Upload and download end the loading dialog before their warning; log out only asks for
        // warning 3.
        click(m_page.get(), button.constData());
        QCOMPARE(m_events, events);
        for (const char *field : {"OldPasswordLineEdit", "NewPasswordLineEdit", "RePasswordLineEdit"})
            QVERIFY(named<UserLineEidt>(m_page.get(), field)->text().isEmpty());
        QVERIFY(named<QWidget>(m_page.get(), "ChangePasswordButton")->isHidden());
    }

    // Password change

    void passwordChecksInOrder_data()
    {
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<QString>("text");
        // Mismatch is checked before length: "abc" is also too short but gets the mismatch text.
        QTest::newRow("different and short") << "abc" << "abcd" << "两次输入的密码不一致";
        QTest::newRow("5 characters") << "abcde" << "abcde" << "您输入的密码长度过短,密码长度至少为6位";
        // Lengths 6 to 16 pass and move the label to the in-progress text; 5 and 17 are refused
        // without a request.
        QTest::newRow("6 characters") << "abcdef" << "abcdef" << "修改密码中";
        QTest::newRow("16 characters") << QString(16, 'a') << QString(16, 'a') << "修改密码中";
        QTest::newRow("17 characters") << QString(17, 'a') << QString(17, 'a') << "您输入的密码长度过长,密码长度不得超过16位";
    }

    void passwordChecksInOrder()
    {
        QFETCH(QString, newPassword);
        QFETCH(QString, repeated);
        QFETCH(QString, text);
        // No reply is ever sent, so the label stays on the in-progress text after the request goes
        // out.
        m_fx->server().setReply("/v1/user/updatePassword", Reply::noReply());
        m_page->show();
        typePasswords("oldPw12", newPassword, repeated);
        click(m_page.get(), "ChangePasswordButton");
        QCOMPARE(message(m_page.get(), "changePasswordMessageLabel"), text);
        if (text != "修改密码中") {
            QVERIFY(serviceRequests(m_fx->server()).isEmpty());
            return;
        }
        // The request is sent after the click returns, so the test waits for it.
        QTRY_COMPARE(serviceRequests(m_fx->server()).size(), 1);
        const QJsonObject body = jsonBody(serviceRequests(m_fx->server())[0]);
        QCOMPARE(body.value("email").toString(), Email);
        // The password field carries the old password and rePassword carries the new one.
        QCOMPARE(body.value("password").toString(), QString("oldPw12"));
        QCOMPARE(body.value("rePassword").toString(), newPassword);
    }

    void confirmAppearsOnlyWithAllThreeFields()
    {
        m_page->show();
        QWidget *confirm = named<QWidget>(m_page.get(), "ChangePasswordButton");
        // With only two fields filled the confirm button stays hidden.
        typePasswords("oldPw12", "newPw12", "");
        QVERIFY(confirm->isHidden());
        QTest::keyClicks(named<UserLineEidt>(m_page.get(), "RePasswordLineEdit"), "x");
        QVERIFY(!confirm->isHidden());
        click(m_page.get(), "ChangePasswordButton");
        QVERIFY(!message(m_page.get(), "changePasswordMessageLabel").isEmpty());
        // Any edit in a field clears the message left by the last confirm.
        QTest::keyClick(named<UserLineEidt>(m_page.get(), "OldPasswordLineEdit"), Qt::Key_Backspace);
        QCOMPARE(message(m_page.get(), "changePasswordMessageLabel"), QString()); // typing clears it
        // Emptying one field hides the confirm button again.
        named<UserLineEidt>(m_page.get(), "OldPasswordLineEdit")->clear();
        QVERIFY(confirm->isHidden());
    }

    void passwordResultsToTexts_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("events");
        // Codes 10003 and 10012 map to the page's own texts; the service's msg is never shown.
        QTest::newRow("wrong password") << "10003" << "密码错误" << QStringList();
        QTest::newRow("wrong old password") << "10012" << "旧密码错误" << QStringList();
        // A reset connection shows a generic error text.
        QTest::newRow("network down") << "reset" << "系统异常" << QStringList();
        // The "state" row leaves the reply to the fake service, which really changes the password.
        // Success empties the label and gives end followed by warning 28.
        QTest::newRow("changed") << "state" << "" << QStringList({"end", "warn 28"});
    }

    void passwordResultsToTexts()
    {
        QFETCH(QString, reply);
        QFETCH(QString, text);
        QFETCH(QStringList, events);
        if (reply == "reset")
            m_fx->server().setReply("/v1/user/updatePassword", Reply::reset());
        else if (reply != "state")
            m_fx->server().setReply("/v1/user/updatePassword",
                                    Reply::json("{\"code\":" + reply.toLatin1() + ",\"msg\":\"the service's own text\"}"));
        m_page->show();
        typePasswords("secretPw1", "renewed12", "renewed12");
        click(m_page.get(), "ChangePasswordButton");
        QTRY_COMPARE(message(m_page.get(), "changePasswordMessageLabel"), text);
        QCOMPARE(m_events, events);
        if (reply == "state") {
            QCOMPARE(m_service->passwordOf(Email), QString("renewed12"));
            // A successful change empties the fields.
            QVERIFY(named<UserLineEidt>(m_page.get(), "OldPasswordLineEdit")->text().isEmpty());
        }
    }

    // The page outlives a logout and the next login: the change goes out for the new account.
    void passwordChangeUsesTheAccountLoggedInNow()
    {
        m_service->addAccount("other@example.com", "otherPw1", "other");
        // Removing the settings file clears the login written in init, as a logout would.
        QVERIFY(QFile::remove(systemIniPath())); // logging out removes the settings file
        LoginAccount login;
        QSignalSpy loggedIn(&login, &LoginAccount::sigLoginRet);
        login.TkPostLoginJson("other@example.com", "otherPw1");
        QTRY_COMPARE(loggedIn.count(), 1);
        // A first argument of 0 is what this login returns on success here.
        QCOMPARE(loggedIn[0][0].toInt(), 0);

        // The page was created for the first account in init and is reused without being rebuilt.
        m_page->show();
        typePasswords("otherPw1", "renewed12", "renewed12");
        click(m_page.get(), "ChangePasswordButton");
        QTRY_COMPARE(m_events, QStringList({"end", "warn 28"}));
        // The change request is sent for the account logged in now, not the one the page was
        // created for.
        QCOMPARE(jsonBody(serviceRequests(m_fx->server()).last()).value("email").toString(), QString("other@example.com"));
        QCOMPARE(m_service->passwordOf("other@example.com"), QString("renewed12"));
    }

private:
    // The model folder for the Falcon type, whose archive is uploaded as LocalFile.zip.
    static QString modelFolder() { return getMouseFolderPath(Falcon, "AFile"); }
    static QString macroFolder() { return getMacroFilesPath(); }

    // Stores the files as the account's macro archive under the name the page uploads it with.
    void storeMacroArchive(const QMap<QString, QByteArray> &files)
    {
        m_service->storeArchive(Email, "macro", zipOf(files), "MacroFiles.zip");
    }

    void typePasswords(const QString &old, const QString &fresh, const QString &repeated)
    {
        QTest::keyClicks(named<UserLineEidt>(m_page.get(), "OldPasswordLineEdit"), old);
        QTest::keyClicks(named<UserLineEidt>(m_page.get(), "NewPasswordLineEdit"), fresh);
        QTest::keyClicks(named<UserLineEidt>(m_page.get(), "RePasswordLineEdit"), repeated);
    }

    // Holds the accounts, tokens and stored archives the fake service answers from; recreated in
    // each init.
    QScopedPointer<CloudServiceState> m_service;
    std::unique_ptr<CloudSyncWidget> m_page;
    // Page signals in the order they fired, written as "loading", "end", "removeOld", "warn N" or
    // "warn N:text".
    QStringList m_events;
};

// Builds a test executable with a QApplication, since the page and its widgets need one.
QTEST_MAIN(TestCloudSyncWidget)
#include "tst_CloudSyncWidget.moc"
