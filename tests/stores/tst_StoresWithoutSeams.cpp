// The stores before the application has installed its seams: every sharing call fails at
// once, as a failed request does, and nothing is written; once the seams are there the
// same store serves the call.
#include "StoreFixture.h"
#include "common/LogCapture.h"
#include "profile/NoticeSink.h"
#include "profile/stores/MouseConfigControl.h"
#include "profile/stores/MouseMacroControl.h"
#include "profile/stores/MouseOLEDControl.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The model every case sets in init; the user config, picture folder and user config path checks
// below are all keyed by it.
constexpr MouseType Type = MouseType_Plover;

// Gives every download and preview row the same server item, with only the url varying, so that
// rows differ only in which store call they make.
TransferModel sharedItem(const QString &url)
{
    TransferModel item;
    item.id = 7;
    item.configName = "shared";
    item.fileUrl = url;
    return item;
}

} // namespace

class TestStoresWithoutSeams : public QObject
{
    Q_OBJECT

private slots:
    // Only notices are wired into the fixture; the second check is the precondition every case
    // relies on, that no sharing seam exists yet.
    void initTestCase()
    {
        m_fx = std::make_unique<StoreFixture>(StoreFixture::Seams::NoticesOnly);
        QVERIFY(m_fx->isValid());
        QVERIFY(!SharingSeam::installed());
    }
    void cleanupTestCase() { m_fx.reset(); }

    // Each case starts with model Type, config 5 selected and a logged-in state, so the stores
    // have those set before any sharing call.
    void init()
    {
        m_fx->startCase();
        MouseConfigControl::instance()->setMouseType(Type);
        MouseConfigControl::instance()->setSelectConfigId(5);
        MouseConfigControl::instance()->setLoginState(true);
    }
    void cleanup() { m_fx->endCase(); }

    void sharingCallsFailAtOnce_data();
    void sharingCallsFailAtOnce();
    void noticesWithoutASinkAreOnlyLogged();
    void installingTheSeamsLaterServesTheSameStore();

private:
    // Created once in initTestCase and released in cleanupTestCase; startCase and endCase bracket
    // each test function.
    std::unique_ptr<StoreFixture> m_fx;
};

// The two dialog rows expect no tip at all; for them only the log line and the false return show
// the failure.
void TestStoresWithoutSeams::sharingCallsFailAtOnce_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("tip"); // empty: no tip
    QTest::newRow("configuration download") << "configuration download" << "下载配置失败!/1/2000";
    QTest::newRow("configuration publish") << "configuration publish" << "上传文件失败/1/2000";
    QTest::newRow("macro download") << "macro download" << "下载文件失败/1/2000";
    QTest::newRow("macro publish") << "macro publish" << "上传文件失败/1/2000";
    QTest::newRow("picture download") << "picture download" << "文件保存失败/1/2000";
    QTest::newRow("picture save as") << "picture save as" << "下载失败/1/2000";
    QTest::newRow("picture publish") << "picture publish" << "上传文件失败/1/2000";
    QTest::newRow("publish dialog") << "publish dialog" << "";
    QTest::newRow("preview dialog") << "preview dialog" << "";
}

// Seeds a user config, a macro and a picture, then snapshots the app directory and runs one call.
// Calls that return void are wrapped to return false, so every row shares one check on the result.
void TestStoresWithoutSeams::sharingCallsFailAtOnce()
{
    QFETCH(QString, call);
    QFETCH(QString, tip);
    const QString url = m_fx->server().baseUrl() + "/files/x.json";
    QVERIFY(writeUserConfig(Type, 3, "mine"));
    const QString macro = getMacroFilesPath("默认文件夹") + "/m.json";
    QVERIFY(writeRaw(macro, R"({"Name":"m"})"));
    const QString picture = getPictureFolderPath(Type, "3") + "/drawImage.BMP";
    QVERIFY(writeRaw(picture, pngBytes()));
    const auto before = snapshotFiles(m_fx->appDir().path());

    TransferModel local;
    local.localId = 3;
    local.configName = "mine";
    // Publish calls read this local file: macro rows get the macro path, and every other row gets
    // the picture path.
    local.localFileUrl = call.startsWith("macro") ? macro : picture;
    const std::map<QString, std::function<bool()>> calls = {
        {"configuration download", [&] { MouseConfigControl::instance()->downloadSharedConfig(sharedItem(url), QString()); return false; }},
        {"configuration publish", [&] { MouseConfigControl::instance()->uploadSharedConfig(local); return false; }},
        {"macro download", [&] { MouseMacroControl::instance()->downloadSharedMacro(sharedItem(url)); return false; }},
        {"macro publish", [&] { MouseMacroControl::instance()->uploadSharedMacro(local); return false; }},
        {"picture download", [&] { return MouseOLEDControl::instance()->downloadSharedOLED(sharedItem(url)); }},
        {"picture save as", [&] { MouseOLEDControl::instance()->saveSharedOLEDAs(sharedItem(url), m_fx->appDir().filePath("saveas")); return false; }},
        {"picture publish", [&] { MouseOLEDControl::instance()->uploadSharedOLED(local); return false; }},
        {"publish dialog", [&] { return MouseConfigControl::instance()->shareConfig(local); }},
        {"preview dialog", [&] { return MouseOLEDControl::instance()->showSharedOLEDPreview(sharedItem(url)); }},
    };
    // Capture starts after setup, so the log match below can only come from the call itself.
    LogCapture log;
    QVERIFY(!calls.at(call)());
    // Before returning: nothing is left waiting for an answer.
    QCOMPARE(m_fx->tips().shown(), tip.isEmpty() ? QStringList() : QStringList{tip});
    QVERIFY(!log.matching("no sharing service installed").isEmpty());
    // Zero requests and an unchanged snapshot together show that the call gave up before reaching
    // the server or writing to disk, although url points at a live server.
    QCOMPARE(m_fx->server().requestCount(), 0);
    QCOMPARE(snapshotFiles(m_fx->appDir().path()), before);
}

void TestStoresWithoutSeams::noticesWithoutASinkAreOnlyLogged()
{
    NoticeSink *sink = NoticeSink::install(nullptr);
    LogCapture log;
    MouseMacroControl::instance()->downloadSharedMacro(sharedItem(m_fx->server().baseUrl() + "/m.json"));
    // The previous sink is put back before the checks, because a failing QCOMPARE returns at once
    // and would otherwise leave later cases without a sink.
    NoticeSink::install(sink);
    QCOMPARE(m_fx->tips().count(), 0);
    // Exactly one line is expected, so the tip is logged once and is not shown through the
    // fixture's tips.
    QCOMPARE(log.matching("no notice sink installed, tip not shown: 下载文件失败").size(), 1);
}

void TestStoresWithoutSeams::installingTheSeamsLaterServesTheSameStore()
{
    const QString url = m_fx->server().baseUrl() + "/files/c.json";
    // The file is served before the first call, so the first failure comes from the missing seam
    // and not from a missing file.
    m_fx->server().serveFile("/files/c.json", configBytes("later"));
    MouseConfigControl::instance()->downloadSharedConfig(sharedItem(url), QString());
    QCOMPARE(m_fx->tips().shown(), QStringList{"下载配置失败!/1/2000"});

    // What the application does at start-up.
    installSharingCenterSeams();
    m_fx->tips().clear();
    MouseConfigControl::instance()->downloadSharedConfig(sharedItem(url), QString());
    // The successful download finishes later, so the test waits for the tip instead of reading it
    // at once.
    QVERIFY(m_fx->tips().wait());
    QCOMPARE(m_fx->tips().shown(), QStringList{"配置下载成功/0/2000"});
    QCOMPARE(nameInFile(userConfigPath(Type, 1)), QString("later"));
    // Removing the seam again restores the state that initTestCase asserted.
    SharingSeam::install(nullptr);
}

QTEST_MAIN(TestStoresWithoutSeams)
#include "tst_StoresWithoutSeams.moc"
