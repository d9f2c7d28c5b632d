// The Corvo-family manager end to end: a manager from the factory on the Corvo transport,
// against the virtual Corvo mouse, with the configuration files in a fixture application
// folder. Each test asserts what lands in the mouse's memory and in the selected configuration.
#include "common/VirtualBench.h"
#include "TranslatorTestSupport.h"
#include "common/AppDirFixture.h"
#include "common/FileTestSupport.h"
#include "device/common/CurrentMouseType.h"
#include "device/common/ModelManagerFactory.h"
#include "device/corvo/USBDriver_Plover.h"
#include "device/corvo/UsbDriverManger_Plover.h"
#include "device/tovik/USBDriverFalcon.h"
#include "platform/hid/VendorIds.h"
#include "platform/hid/virtual/VirtualCorvoMouse.h"
#include "profile/JsonHandle.h"
#include "profile/KeyChangeType.h"
#include "profile/PathHelpers.h"
#include "profile/ProfileBuilders.h"
#include "profile/ProfileTypeConverter.h"
#include "profile/stores/MouseConfigControl.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <map>

namespace {

// The configuration number that open() selects and saves, and the default id for the file helpers
// below.
constexpr int ConfigId = 1;

// Left, right, middle, DPI loop, back, forward, then the wheel in entries 14 and 15.
const QByteArray FactoryKeyTable = hexBytes("01 00 f0 00 01 00 f1 00 01 00 f2 00 07 00 03 00 01 00 f3 00 01 00 f4 00")
                                   + QByteArray(32, '\0') + hexBytes("04 00 01 00 04 00 02 00");

// A Corvo mouse that refuses one command code: a device failing half-way through an operation.
class FailingCorvoMouse : public VirtualCorvoMouse
{
public:
    using VirtualCorvoMouse::VirtualCorvoMouse;
    // -1 refuses nothing: the command byte is compared as a uint8_t promoted to int, so it ranges
    // 0 to 255 and never equals -1.
    int refusedCode = -1;

protected:
    // The second byte of a feature report is taken as its command code; a report of one byte or
    // less is never refused.
    bool onSetFeature(int collection, const QByteArray &report) override
    {
        // A refused report is not passed to the base class, so the mouse's memory keeps what it
        // had before that report.
        if (report.size() > 1 && std::uint8_t(report[1]) == refusedCode)
            return false;
        return VirtualCorvoMouse::onSetFeature(collection, report);
    }
};

MouseConfigControl *store()
{
    // Every bench and test shares this one store, which the bench tells the mouse type and the
    // selected configuration.
    return MouseConfigControl::instance();
}

// One Corvo mouse of `type`, its manager from the factory with the transport and ids the device
// controller gives it, and the store told the type.
struct CorvoBench
{
    // Members are built in this order and destroyed in reverse: the fixture folder and the fake
    // clock exist before any file work, the backend outlives the ScopedHidBackend that points at
    // it, and the manager is destroyed before the mouse and backend it talks to.
    AppDirFixture app;
    ScopedFakeClock clock{0};
    VirtualHidBackend backend;
    ScopedHidBackend scoped{&backend};
    int type;
    std::shared_ptr<FailingCorvoMouse> mouse;
    std::unique_ptr<USBDriverManger> manager;

    explicit CorvoBench(int mouseType) : type(mouseType)
    {
        // Every bench mouse starts from the factory key table and the same DPI table, so tests can
        // compare against FactoryKeyTable.
        mouse = backend.plugNew<FailingCorvoMouse>(type);
        mouse->setKeyTable(FactoryKeyTable);
        mouse->setDpiTable(hexBytes("04 08 0c 10 14 18 1c"));
        // The global mouse type and the store's type are set before createModelManager, so the
        // manager is created for a known type.
        currentMouseType = type;
        store()->setMouseType(MouseType(type));
        manager = createModelManager(MouseType(type));
        manager->SetUSBDriver(new USBDriver_Plover);
        // The product id comes from the mouse type, so the manager targets the mouse just plugged
        // in.
        manager->SetPidVid(VirtualCorvoMouse::productIdForType(type), VendorIds::SupportedMice);
    }

    // This cast relies on the factory returning UsbDriverManger_Plover for Corvo types;
    // factoryGivesTheCorvoManager checks that for types 2 to 6.
    UsbDriverManger_Plover &corvo() { return static_cast<UsbDriverManger_Plover &>(*manager); }

    // Opened and read, the mouse's profile saved as the selected configuration 1: the state
    // after the controller's first open of a new mouse.
    bool open()
    {
        // Short-circuit: the profile is only read when the open succeeds.
        if (!manager->OpenDevice() || !manager->GetProfileData())
            return false;
        // Configuration 1 is selected before the save, so the saved file is also the selected one.
        store()->setSelectConfigId(ConfigId);
        manager->SaveConfigFileByConfigureNumber(ConfigId);
        // Success is judged by the configuration file existing on disk after the save.
        return QFileInfo::exists(configPath());
    }

    QString configPath(int id = ConfigId) const { return currentConfigJsonFilePath(type, id); }
    QByteArray configBytes(int id = ConfigId) const { return readRaw(configPath(id)); }
    MouseCommonStruct file(int id = ConfigId) const { return JsonHandle::getMouseCommonStruct(type, id); }
    // Key entries are 4 bytes each: position 2 is bytes 8 to 11 of the key table, shown as spaced
    // hex such as "09 00 01 00".
    QString keyEntry(int position) const { return QString::fromLatin1(mouse->keyTable().mid(position * 4, 4).toHex(' ')); }
    // Everything the mouse keeps that the manager writes.
    QByteArray mouseImage() const
    {
        // The manager's writable state is concatenated so that a single comparison of two images
        // shows whether anything was written in between.
        QByteArray image = mouse->dpiTable() + mouse->keyTable();
        for (int slot = 0; slot < VirtualCorvoMouse::MacroSlots; ++slot)
            image += mouse->macroBlock(slot);
        const auto effect = mouse->ledEffect();
        // The numeric fields are added as decimal text and only the first three effect bytes are
        // included; the image is only ever compared with another image.
        image += QByteArray::number(mouse->reportInterval()) + QByteArray::number(mouse->currentDpiLevel())
                 + QByteArray::number(uint(mouse->ledColor())) + QByteArray(reinterpret_cast<const char *>(effect.data()), 3);
        return image;
    }
};

// A macro library file of key items of the key A, one per delay; a negative delay is a release.
QString writeMacroFile(const QString &name, const QList<int> &delays, int macroType = 0, int repeatTimes = 1,
                       int ignoreDelayTime = 0)
{
    QList<MacroItem> items;
    for (int delay : delays)
        items << keyEvent('A', delay < 0 ? 1 : 0, qAbs(delay));
    const QString path = getMacroFilesPath() + QStringLiteral("/") + name + QStringLiteral(".json");
    // The macro folder may not exist yet in a fresh fixture folder, so it is created before the
    // write.
    makeDirPath(getMacroFilesPath());
    const QJsonObject object{{"Name", name},
                             {"MacroType", macroType},
                             {"RepeatTimes", repeatTimes},
                             {"IgnoreDelayTime", ignoreDelayTime},
                             {"MacroLength", items.size()},
                             {"Macro", JsonHandle::macroItemsToJsonArray(items)}};
    // An empty path means the file could not be written; the manager call that receives it is then
    // expected to fail.
    return JsonHandle::writeJsonObject(path, object) ? path : QString();
}

QString blockHead(const QByteArray &block, int length)
{
    // The first `length` bytes as spaced hex, the format used by the expected strings.
    return QString::fromLatin1(block.left(length).toHex(' '));
}

using Operation = std::function<BOOL(USBDriverManger &)>;
using MouseCheck = std::function<QString(const VirtualCorvoMouse &)>;
using FileCheck = std::function<QString(const MouseCommonStruct &)>;

// One setting: the call under test, plus how to render its effect on the mouse and on a profile
// record, each as a string compared with the row's expected text.
struct SettingRow
{
    Operation operation;
    MouseCheck mouse;
    FileCheck file;
};

// Single settings after the open of a lark whose logo shines steadily at brightness 10.
const std::map<QString, SettingRow> &settings()
{
    // The three LED effect bytes as decimals, for example "2 1 1".
    auto effect = [](const VirtualCorvoMouse &m) {
        const auto e = m.ledEffect();
        return QStringLiteral("%1 %2 %3").arg(e[0]).arg(e[1]).arg(e[2]);
    };
    // Light operations are checked on the file side through the logo zone only.
    auto logo = [](const MouseCommonStruct &r) { return describeZone(r.logoLight); };
    // Built once and shared by all rows; keys are the operation names from the data columns, and
    // settings().at throws on an unknown name.
    static const std::map<QString, SettingRow> table = {
        {"SetReportRate",
         {[](USBDriverManger &m) { return m.SetReportRate(Hz500, 1); },
          [](const VirtualCorvoMouse &m) { return QString::number(m.reportInterval()); },
          [](const MouseCommonStruct &r) { return QString::number(r.reportRate); }}},
        {"SetMouseColor",
         {[](USBDriverManger &m) { return m.SetMouseColor(true, makeColorRef(0x11, 0x22, 0x33), 1); },
          [](const VirtualCorvoMouse &m) { return QString::number(m.ledColor(), 16); }, logo}},
        {"SetMouseLightMode 0", {[](USBDriverManger &m) { return m.SetMouseLightMode(false, 0, 1); }, effect, logo}},
        {"SetMouseLightMode 2", {[](USBDriverManger &m) { return m.SetMouseLightMode(false, 2, 1); }, effect, logo}},
        {"SetMouseLightMode 3", {[](USBDriverManger &m) { return m.SetMouseLightMode(false, 3, 1); }, effect, logo}},
        {"SetMouseLightMode 4", {[](USBDriverManger &m) { return m.SetMouseLightMode(false, 4, 1); }, effect, logo}},
        {"SetMouseLightMode 5", {[](USBDriverManger &m) { return m.SetMouseLightMode(false, 5, 1); }, effect, logo}},
        {"SetContinueLightDegree",
         {[](USBDriverManger &m) { return m.SetContinueLightDegree(false, 7, 1); }, effect, logo}},
        {"SetCPIList",
         {[](USBDriverManger &m) {
              // Both lists hold seven entries; dpiListNeedsSevenLevels shows that a shorter list
              // is refused.
              return m.SetCPIList({400, 800, 1600, 3200, 0, 0, 0}, {1, 1, 0, 1, 0, 0, 0}, 1);
          },
          [](const VirtualCorvoMouse &m) { return blockHead(m.dpiTable(), 5); },
          [](const MouseCommonStruct &r) {
              QStringList levels;
              // The file keeps seven levels, rendered as value/enable pairs.
              for (int i = 0; i < 7; ++i)
                  levels << QStringLiteral("%1/%2").arg(r.dpi.value[i]).arg(r.dpi.enable[i]);
              return levels.join(' ');
          }}},
        {"ChangeButtonToKey",
         {[](USBDriverManger &m) { return m.ChangeButtonToKey(3, 'A', KeyModifier_Shift, KeyChange_KeyCombination, 1); },
          [](const VirtualCorvoMouse &m) { return QString::fromLatin1(m.keyTable().mid(4, 4).toHex(' ')); },
          [](const MouseCommonStruct &r) { return describeButton(r.buttons.entry[2]); }}},
    };
    return table;
}

} // namespace

class TestManagerCorvo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { quietDebugLog(); }

    void factoryGivesTheCorvoManager_data()
    {
        QTest::addColumn<int>("type");
        // Types 2 to 6 are the Corvo family this bench can plug in.
        for (int type = 2; type <= 6; ++type)
            QTest::addRow("type %d", type) << type;
    }

    void factoryGivesTheCorvoManager()
    {
        QFETCH(int, type);
        CorvoBench bench(type);
        // The class name comes from the manager's meta-object, so this checks the concrete type
        // the factory built.
        QCOMPARE(QString(bench.manager->metaObject()->className()), QString("UsbDriverManger_Plover"));
        QVERIFY(bench.manager->OpenDevice());
        // A transport of another family is not kept: nothing to open with.
        bench.manager->SetUSBDriver(new USBDriverFalcon);
        QVERIFY(!bench.manager->OpenDevice());
    }

    void readsTheWholeProfile_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("dpiTable");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QList<int>>("flags");
        QTest::addColumn<QByteArray>("effect");
        QTest::addColumn<QString>("logo"); // mode brightness speed red green blue
        // A 0xFF byte is an enabled level of DPI 0; an unknown code a level of DPI 0 as well.
        QTest::newRow("plover") << 2 << hexBytes("01 02 04 08 09 0a ff") << QList<int>{250, 500, 1000, 2000, 3000, 4000, 0}
                                << QList<int>{1, 1, 1, 1, 1, 1, 1} << hexBytes("02 05 07")
                                << describeZone(makeLightZoneParameter(2, 7, 5, 0x11, 0x22, 0x33));
        // The lark's table ends with zero codes, which read as disabled levels of DPI 0.
        QTest::newRow("lark") << 5 << hexBytes("01 03 31 32 00 00 00") << QList<int>{200, 400, 5000, 0, 0, 0, 0}
                              << QList<int>{1, 1, 1, 1, 0, 0, 0} << hexBytes("01 09 01")
                              << describeZone(makeLightZoneParameter(1, 9, 1, 0x11, 0x22, 0x33));
    }

    void readsTheWholeProfile()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, dpiTable);
        QFETCH(QList<int>, values);
        QFETCH(QList<int>, flags);
        QFETCH(QByteArray, effect);
        QFETCH(QString, logo);
        CorvoBench bench(type);
        // The mouse's memory is set before the open, so the read sees these values and not the
        // bench defaults.
        bench.mouse->setDpiTable(dpiTable);
        bench.mouse->setReportInterval(2);
        bench.mouse->setCurrentDpiLevel(3);
        bench.mouse->setLedColor(0x11, 0x22, 0x33);
        bench.mouse->setLedEffect(effect[0], effect[1], effect[2]);
        QVERIFY(bench.manager->OpenDevice());
        QVERIFY(bench.manager->GetProfileData());

        const MouseCommonStruct &p = bench.corvo().currentProfile();
        // Interval 2 reads as Hz500, the same pairing SetReportRate(Hz500) produces in
        // settingReachesMouseAndFile.
        QCOMPARE(int(p.reportRate), int(Hz500));
        QCOMPARE(int(p.dpi.gear), 3);
        // The level count is 7 whatever the table holds.
        QCOMPARE(int(p.dpi.number), 7);
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(int(p.dpi.value[i]), values[i]);
            QCOMPARE(int(p.dpi.enable[i]), flags[i]);
        }
        QCOMPARE(describeZone(p.logoLight), logo);
        QCOMPARE(int(p.mouseType), type);
        QCOMPARE(int(p.oled.mode), 1);
        // Button numbers are not key table positions: the table order is left, right, middle, DPI
        // loop, back, forward, so keyEntryPositionOfButton maps between them.
        const int defaults[] = {LeftKey, MidKey, RightKey, ForwardKeyL, BackKeyL};
        for (int b = 1; b <= 5; ++b)
            QCOMPARE(describeButton(p.buttons.entry[b - 1]), describeButton(makeMouseKeyParameter(defaults[b - 1])));
        // Buttons 10 and 8 (entries 9 and 7) read their defaults from the table, and both keep
        // them.
        QCOMPARE(describeButton(p.buttons.entry[9]), describeButton(makeMouseKeyParameter(DPILoop)));
        QCOMPARE(describeButton(p.buttons.entry[7]), describeButton(makeMouseKeyParameter(WheelForward)));
    }

    void keyEntryReadsBack_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("assignment");
        // Builds the expected description from kind, value and modifier, matching how
        // describeButton renders a read entry.
        auto p = [](int kind, int value, int modifier) {
            MouseButtonParameter b;
            b.kind = std::uint8_t(kind);
            b.value = std::uint8_t(value);
            b.modifier = std::uint8_t(modifier);
            return describeButton(b);
        };
        QTest::newRow("key with shift") << 2 << hexBytes("00 02 04 00") << p(ButtonKey, 'A', 2);
        // An all-zero entry turns the button into a key assignment but keeps its old value,
        // MidKey.
        QTest::newRow("empty key keeps the value") << 2 << hexBytes("00 00 00 00") << p(ButtonKey, MidKey, 0);
        QTest::newRow("back button") << 4 << hexBytes("01 00 f3 00") << p(MouseKey, BackKeyL, 0);
        // The two code bytes are low then high: "83 01" is code 0x183, read back as media value
        // 0x2E.
        QTest::newRow("media 0x183") << 5 << hexBytes("03 00 83 01") << p(MediaKey, 0x2E, 0);
        QTest::newRow("media e9") << 5 << hexBytes("03 00 e9 00") << p(MediaKey, 0x34, 0);
        QTest::newRow("wheel back") << 8 << hexBytes("04 00 02 00") << p(MouseKey, WheelBack, 0);
        QTest::newRow("sniper") << 10 << hexBytes("07 00 04 05") << p(MouseKey, DpiInstant, 0);
        QTest::newRow("forbidden") << 10 << hexBytes("07 00 00 00") << p(ForbiddenKey, 0, 0);
        QTest::newRow("dpi down") << 10 << hexBytes("07 00 02 00") << p(MouseKey, DPIReduce, 0);
        QTest::newRow("macro slot 3") << 9 << hexBytes("09 00 03 00") << p(NormalMacroKey, 0, 3);
        QTest::newRow("fire") << 3 << hexBytes("0a f0 18 02") << p(MouseKey, FireKey, 0);
        // A fire entry without f0 in its second byte is not taken as fire: button 3 keeps its
        // default, RightKey.
        QTest::newRow("damaged fire keeps the default") << 3 << hexBytes("0a 00 18 02") << p(MouseKey, RightKey, 0);
        // An unknown first byte leaves button 10 at its default, DPILoop.
        QTest::newRow("unknown class keeps the default") << 10 << hexBytes("55 01 02 03") << p(MouseKey, DPILoop, 0);
    }

    void keyEntryReadsBack()
    {
        QFETCH(int, button);
        QFETCH(QByteArray, entry);
        QFETCH(QString, assignment);
        CorvoBench bench(4);
        QByteArray table = FactoryKeyTable;
        // Only this button's 4-byte entry differs from the factory table.
        table.replace(PloverDeviceData::keyEntryPositionOfButton(button) * 4, 4, entry);
        bench.mouse->setKeyTable(table);
        QVERIFY(bench.manager->OpenDevice());
        QVERIFY(bench.manager->GetProfileData());
        QCOMPARE(describeButton(bench.corvo().currentProfile().buttons.entry[button - 1]), assignment);
    }

    void settingReachesMouseAndFile_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("mouse");
        QTest::addColumn<QString>("file");
        QTest::newRow("report rate") << "SetReportRate" << "2" << "2";
        // makeColorRef puts the first component in the low byte, so 0x11, 0x22, 0x33 prints in
        // base 16 as 332211.
        QTest::newRow("colour") << "SetMouseColor" << "332211" << describeZone(makeLightZoneParameter(1, 10, 1, 0x11, 0x22, 0x33));
        // The file keeps the brightness, speed and red colour that the opened lark had; only the
        // mode changes.
        QTest::newRow("light off") << "SetMouseLightMode 0" << "0 0 0" << describeZone(makeLightZoneParameter(0, 10, 1, 0xFF, 0, 0));
        // Breathing starts at the selected file's speed.
        QTest::newRow("breathing") << "SetMouseLightMode 2" << "2 1 1" << describeZone(makeLightZoneParameter(2, 10, 1, 0xFF, 0, 0));
        QTest::newRow("mode 3") << "SetMouseLightMode 3" << "3 2 3" << describeZone(makeLightZoneParameter(3, 10, 1, 0xFF, 0, 0));
        QTest::newRow("mode 4") << "SetMouseLightMode 4" << "4 0 0" << describeZone(makeLightZoneParameter(4, 10, 1, 0xFF, 0, 0));
        QTest::newRow("mode 5") << "SetMouseLightMode 5" << "5 4 0" << describeZone(makeLightZoneParameter(5, 10, 1, 0xFF, 0, 0));
        QTest::newRow("brightness") << "SetContinueLightDegree" << "1 7 1" << describeZone(makeLightZoneParameter(1, 7, 1, 0xFF, 0, 0));
        // Disabled 1600 is left out of the mouse's table and ff marks the end after the last
        // enabled level; the file keeps all seven, and the zero values read back as 0/0.
        QTest::newRow("dpi list") << "SetCPIList" << "03 07 1f ff 00" << "400/1 800/1 1600/0 3200/1 0/0 0/0 0/0";
        QTest::newRow("button 3 to shift+A") << "ChangeButtonToKey" << "00 02 04 00"
                                             << describeButton(makeButtonKeyParameter('A', 2));
    }

    void settingReachesMouseAndFile()
    {
        QFETCH(QString, operation);
        QFETCH(QString, mouse);
        QFETCH(QString, file);
        CorvoBench bench(MouseType_Lark);
        QVERIFY(bench.open());
        const SettingRow &row = settings().at(operation);
        // The log is cleared after the open, so the commands checked below are only the ones this
        // operation sent.
        bench.mouse->clearLog();
        QVERIFY(row.operation(*bench.manager));
        QCOMPARE(row.mouse(*bench.mouse), mouse);
        QCOMPARE(row.file(bench.file()), file);
        // The in-memory profile must render exactly like the saved file.
        QCOMPARE(row.file(bench.corvo().currentProfile()), file);
        // The report rate goes to the mouse once more after the change, as the file has it.
        const QStringList commands = hexReports(*bench.mouse, VirtualReportKind::SetFeature);
        // Indexed by the file's report rate: rate 2 expects the last command to start "06 01 02",
        // rate 0 "06 01 08".
        const char *intervals[] = {"08", "04", "02", "01"};
        QVERIFY2(commands.last().startsWith(QStringLiteral("06 01 %1").arg(intervals[bench.file().reportRate])),
                 qPrintable(commands.join('\n')));
        QCOMPARE(bench.mouse->rejectedCount(), 0);
    }

    void failedSettingLeavesFileAndProfile_data()
    {
        QTest::addColumn<QString>("operation");
        // One row per settings() entry, named by its key, so every operation goes through the
        // failure path.
        for (const auto &row : settings())
            QTest::newRow(qPrintable(row.first)) << row.first;
    }

    // The mouse takes nothing: the call fails, and neither the profile nor the file claims the
    // change, so a later save cannot store what the mouse never got.
    void failedSettingLeavesFileAndProfile()
    {
        QFETCH(QString, operation);
        CorvoBench bench(MouseType_Lark);
        QVERIFY(bench.open());
        const QByteArray fileBefore = bench.configBytes();
        const QString profileBefore = describeRecord(bench.corvo().currentProfile());
        const QByteArray mouseBefore = bench.mouseImage();
        // Busy makes the mouse refuse, so the operation must return false.
        bench.mouse->setFault(VirtualFault::Busy);
        QVERIFY(!settings().at(operation).operation(*bench.manager));
        QCOMPARE(bench.configBytes(), fileBefore);
        QCOMPARE(describeRecord(bench.corvo().currentProfile()), profileBefore);
        QCOMPARE(bench.mouseImage(), mouseBefore);
        // With the fault cleared, a different operation succeeds and saves; the row's field must
        // then agree between file and profile, which it would not if the failed change had been
        // kept in the profile.
        bench.mouse->clearFaults();
        QVERIFY(bench.manager->SetMouseColor(false, makeColorRef(1, 2, 3), 1));
        const SettingRow &row = settings().at(operation);
        QCOMPARE(row.file(bench.file()), row.file(bench.corvo().currentProfile()));
    }

    void dpiCodesOfTheModel_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<DWORD>>("values");
        QTest::addColumn<QList<BOOL>>("flags");
        QTest::addColumn<QString>("table");
        // 1125 has no code and is written as 00, 3000 as 09; the disabled levels are left out and
        // ff follows the last enabled one.
        QTest::newRow("plover: 1125 unknown, 3000 code 9")
            << 2 << QList<DWORD>{250, 1125, 3000, 4000, 500, 500, 500} << QList<BOOL>{1, 1, 1, 1, 0, 0, 0}
            << "01 00 09 0a ff 00 00 00";
        // With all seven levels enabled the table is full, so no ff end mark follows.
        QTest::newRow("lark: seven levels, no end mark")
            << 5 << QList<DWORD>{200, 400, 800, 1600, 3200, 4000, 5000} << QList<BOOL>{1, 1, 1, 1, 1, 1, 1}
            << "01 03 07 0f 1f 27 31 00";
        QTest::newRow("finch: six levels")
            << 6 << QList<DWORD>{200, 400, 800, 1600, 3200, 4000, 5000} << QList<BOOL>{1, 1, 1, 1, 1, 1, 0}
            << "01 03 07 0f 1f 27 ff 00";
        // The zero level is skipped: 200 and 5000 take the first two bytes, then ff.
        QTest::newRow("wren: a zero value is skipped")
            << 3 << QList<DWORD>{200, 0, 5000, 800, 800, 800, 800} << QList<BOOL>{1, 1, 1, 0, 0, 0, 0}
            << "01 31 ff 00 00 00 00 00";
    }

    void dpiCodesOfTheModel()
    {
        QFETCH(int, type);
        QFETCH(QList<DWORD>, values);
        QFETCH(QList<BOOL>, flags);
        QFETCH(QString, table);
        CorvoBench bench(type);
        QVERIFY(bench.open());
        QVERIFY(bench.manager->SetCPIList(values, flags, 1));
        QCOMPARE(blockHead(bench.mouse->dpiTable(), 8), table);
        // The DPI table holds 32 bytes; everything after the first 8 must stay zero.
        QCOMPARE(bench.mouse->dpiTable().mid(8), QByteArray(24, '\0'));
        const MouseCommonStruct file = bench.file();
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(DWORD(file.dpi.value[i]), values[i]);
            // The file keeps a level of DPI 0 as switched off.
            QCOMPARE(BOOL(file.dpi.enable[i]), values[i] ? flags[i] : 0);
        }
    }

    void dpiListNeedsSevenLevels_data()
    {
        QTest::addColumn<QList<DWORD>>("values");
        QTest::addColumn<QList<BOOL>>("flags");
        // Both rows must be refused: six values instead of seven, and seven values with no level
        // enabled.
        QTest::newRow("six values") << QList<DWORD>{400, 800, 1600, 3200, 4000, 5000} << QList<BOOL>{1, 1, 1, 1, 1, 1};
        QTest::newRow("no level on") << QList<DWORD>{400, 800, 1600, 3200, 4000, 5000, 200}
                                     << QList<BOOL>{0, 0, 0, 0, 0, 0, 0};
    }

    void dpiListNeedsSevenLevels()
    {
        QFETCH(QList<DWORD>, values);
        QFETCH(QList<BOOL>, flags);
        CorvoBench bench(MouseType_Lark);
        QVERIFY(bench.open());
        const QByteArray fileBefore = bench.configBytes();
        const QByteArray mouseBefore = bench.mouseImage();
        // Refused before anything reaches the mouse or the file, as the two comparisons check.
        QVERIFY(!bench.manager->SetCPIList(values, flags, 1));
        QCOMPARE(bench.mouseImage(), mouseBefore);
        QCOMPARE(bench.configBytes(), fileBefore);
    }

    void buttonChangeWritesItsEntry_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifier");
        QTest::addColumn<QString>("entry");
        // The second column is the change code passed to ChangeButtonToKey; key and modifier are
        // used only by the key-combination row.
        QTest::newRow("middle disabled") << 2 << 0 << 0 << 0 << "07 00 00 00";
        QTest::newRow("button 10 restored") << 10 << 24 << 0 << 0 << "07 00 03 00";
        QTest::newRow("forward to right click") << 4 << 3 << 0 << 0 << "01 00 f1 00";
        QTest::newRow("back to ctrl+C") << 5 << 22 << int('C') << 1 << "00 01 06 00";
        QTest::newRow("wheel up to DPI up") << 8 << 10 << 0 << 0 << "07 00 01 00";
        QTest::newRow("wheel down to fire") << 9 << 31 << 0 << 0 << "0a f0 18 02";
        QTest::newRow("right to sniper") << 3 << 32 << 0 << 0 << "07 00 04 05";
        QTest::newRow("middle to media player") << 2 << 46 << 0 << 0 << "03 00 83 01";
        QTest::newRow("middle to volume down") << 2 << 51 << 0 << 0 << "03 00 ea 00";
        QTest::newRow("middle to mute") << 2 << 53 << 0 << 0 << "03 00 e2 00";
        QTest::newRow("wheel up to play/pause") << 8 << 47 << 0 << 0 << "03 00 cd 00";
    }

    void buttonChangeWritesItsEntry()
    {
        QFETCH(int, button);
        QFETCH(int, change);
        QFETCH(int, key);
        QFETCH(int, modifier);
        QFETCH(QString, entry);
        CorvoBench bench(MouseType_Robin);
        QVERIFY(bench.open());
        // For the restore row, the button is disabled first, so restoring actually writes its
        // default entry back.
        if (change == KeyChange_RestoreDefault)
            QVERIFY(bench.manager->ChangeButtonToKey(button, 0, 0, KeyChange_Disabled, 1));
        QVERIFY(bench.manager->ChangeButtonToKey(button, uint(key), modifier, change, 1));
        const int position = PloverDeviceData::keyEntryPositionOfButton(button);
        QCOMPARE(bench.keyEntry(position), entry);
        // The other entries stay as they were.
        QByteArray others = bench.mouse->keyTable();
        QByteArray factory = FactoryKeyTable;
        QCOMPARE(others.remove(position * 4, 4), factory.remove(position * 4, 4));
        // File and a fresh read of the mouse agree with the profile.
        const QString assigned = describeButton(bench.corvo().currentProfile().buttons.entry[button - 1]);
        QCOMPARE(describeButton(bench.file().buttons.entry[button - 1]), assigned);
        // A fresh read from the mouse gives the same assignment as the profile and the file.
        QVERIFY(bench.manager->GetProfileData());
        QCOMPARE(describeButton(bench.corvo().currentProfile().buttons.entry[button - 1]), assigned);
    }

    // Assignments the key table has no entry for: the change is refused and the mouse keeps its
    // whole table (writing it without the entry would clear the buttons after it).
    void inexpressibleButtonChangeIsRefused_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("change");
        QTest::newRow("media key 26") << 2 << int(KeyChange_FurtherMediaKey);
        QTest::newRow("macro switch") << 1 << int(KeyChange_MacroSwitch);
        QTest::newRow("mode switch") << 4 << int(KeyChange_ModeSwitch);
    }

    void inexpressibleButtonChangeIsRefused()
    {
        QFETCH(int, button);
        QFETCH(int, change);
        CorvoBench bench(MouseType_Finch);
        QVERIFY(bench.open());
        // Button 3 becomes a second left click first, so that changing button 1 in the
        // macro-switch row meets the refusal under test rather than the only-left-click rule of
        // onlyLeftClickIsKept.
        QVERIFY(bench.manager->ChangeButtonToKey(3, 0, 0, KeyChange_LeftButton, 1));
        const QByteArray table = bench.mouse->keyTable();
        const QByteArray fileBefore = bench.configBytes();
        const QString profileBefore = describeRecord(bench.corvo().currentProfile());
        bench.mouse->clearLog();
        // Refused without any SetFeature report and without touching the table, the file or the
        // profile.
        QVERIFY(!bench.manager->ChangeButtonToKey(button, 0, 0, change, 1));
        QCOMPARE(bench.mouse->keyTable(), table);
        QVERIFY(bench.mouse->reports(VirtualReportKind::SetFeature).isEmpty());
        QCOMPARE(bench.configBytes(), fileBefore);
        QCOMPARE(describeRecord(bench.corvo().currentProfile()), profileBefore);
    }

    void onlyLeftClickIsKept()
    {
        CorvoBench bench(MouseType_Lark);
        QVERIFY(bench.open());
        // The spy counts each time the manager warns that a change would remove the only left
        // click.
        QSignalSpy warning(bench.manager.get(), &USBDriverManger::sig_WarningOnlyLeftButton);
        const QByteArray fileBefore = bench.configBytes();
        bench.mouse->clearLog();
        // The call still returns true, but it warns once with argument 6, sends nothing, and
        // leaves the table and the file unchanged.
        QVERIFY(bench.manager->ChangeButtonToKey(1, 0, 0, KeyChange_RightButton, 1));
        QCOMPARE(warning.count(), 1);
        QCOMPARE(warning.at(0).at(0).toInt(), 6);
        QCOMPARE(bench.mouse->keyTable(), FactoryKeyTable);
        QVERIFY(bench.mouse->reports(VirtualReportKind::SetFeature).isEmpty());
        QCOMPARE(bench.configBytes(), fileBefore);
        // The same for a macro on it.
        QVERIFY(bench.manager->WriteSingleMacro(1, writeMacroFile("m", {10, -20})));
        QCOMPARE(warning.count(), 2);
        QCOMPARE(bench.mouse->keyTable(), FactoryKeyTable);

        // With a second left click the first one may go.
        QVERIFY(bench.manager->ChangeButtonToKey(5, 0, 0, KeyChange_LeftButton, 1));
        QVERIFY(bench.manager->ChangeButtonToKey(1, 0, 0, KeyChange_RightButton, 1));
        QCOMPARE(warning.count(), 2);
        QCOMPARE(bench.keyEntry(0), QString("01 00 f1 00"));
        QCOMPARE(bench.keyEntry(4), QString("01 00 f0 00"));
    }

    void singleMacroTakesTheFirstFreeSlot()
    {
        CorvoBench bench(MouseType_Wren);
        QVERIFY(bench.open());
        QVERIFY(bench.manager->WriteSingleMacro(4, writeMacroFile("first", {10, -20}, 0, 3)));
        // The first two bytes are the repeat count, high byte first: 3 here, 300 as "01 2c" in
        // macroRecordsOfTheBlock.
        QCOMPARE(blockHead(bench.mouse->macroBlock(1), 8), QString("00 03 02 04 83 04 00 00"));
        // Slot 1 takes the first free slot; after its record the 1024-byte block is zero-filled.
        QCOMPARE(bench.mouse->macroBlock(1).mid(6), QByteArray(1018, '\0'));
        // Position 5 is button 4; its entry now points at macro slot 1.
        QCOMPARE(bench.keyEntry(5), QString("09 00 01 00"));
        QCOMPARE(describeButton(bench.file().buttons.entry[3]), describeButton(MouseButtonParameter{NormalMacroKey, 0, 1, 0}));

        QVERIFY(bench.manager->WriteSingleMacro(2, writeMacroFile("second", {30}, 2)));
        // The second macro goes to slot 2; macro type 2 gives the block its "ff fe" head in place
        // of a repeat count.
        QCOMPARE(blockHead(bench.mouse->macroBlock(2), 4), QString("ff fe 04 04"));
        QCOMPARE(bench.keyEntry(2), QString("09 00 02 00"));
        // Button 4 keeps slot 1 after the second write.
        QCOMPARE(bench.keyEntry(5), QString("09 00 01 00"));
        QCOMPARE(describeButton(bench.file().buttons.entry[1]), describeButton(MouseButtonParameter{NormalMacroKey, 0, 2, 0}));
    }

    void macroRecordsOfTheBlock_data()
    {
        QTest::addColumn<QList<int>>("delays");
        QTest::addColumn<int>("macroType");
        QTest::addColumn<int>("repeat");
        QTest::addColumn<int>("ignoreDelay");
        QTest::addColumn<QString>("head");
        // Row names give the boundaries: up to 1260 ms a delay fits the two-byte record, longer
        // delays take the six-byte record with its unit byte, and above 6553500 ms an item is left
        // out while the next one is still written.
        QTest::newRow("1260 ms, two bytes") << QList<int>{1260} << 0 << 1 << 0 << "00 01 7f 04 00 00 00 00";
        QTest::newRow("1261 ms, six bytes") << QList<int>{-1261} << 0 << 1 << 0 << "00 01 81 04 00 01 00 7e";
        QTest::newRow("655350 ms") << QList<int>{655350} << 0 << 1 << 0 << "00 01 01 04 00 01 ff ff";
        QTest::newRow("655351 ms, unit 2") << QList<int>{655351} << 0 << 1 << 0 << "00 01 01 04 00 02 7f ff";
        QTest::newRow("2000000 ms, unit 3") << QList<int>{2000000} << 0 << 1 << 0 << "00 01 01 04 00 03 9c 40";
        QTest::newRow("6553500 ms, unit 4") << QList<int>{6553500} << 0 << 1 << 0 << "00 01 01 04 00 04 ff ff";
        QTest::newRow("longer is left out") << QList<int>{6553501, 10} << 0 << 1 << 0 << "00 01 02 04 00 00 00 00";
        // Ignoring delays replaces both long delays, so the block differs from the 5000 ms row
        // shape above.
        QTest::newRow("delays ignored") << QList<int>{5000, -3000} << 0 << 1 << 2 << "00 01 01 04 81 04 00 00";
        // Macro type 4 repeats while the button is held and writes ff ff in place of a repeat
        // count.
        QTest::newRow("while held") << QList<int>{10} << 4 << 1 << 0 << "ff ff 02 04 00 00 00 00";
        QTest::newRow("300 times") << QList<int>{10} << 0 << 300 << 0 << "01 2c 02 04 00 00 00 00";
    }

    void macroRecordsOfTheBlock()
    {
        QFETCH(QList<int>, delays);
        QFETCH(int, macroType);
        QFETCH(int, repeat);
        QFETCH(int, ignoreDelay);
        QFETCH(QString, head);
        CorvoBench bench(MouseType_Robin);
        QVERIFY(bench.open());
        QVERIFY(bench.manager->WriteSingleMacro(3, writeMacroFile("m", delays, macroType, repeat, ignoreDelay)));
        // The first free slot is 1 on the opened robin, so the head is read from there.
        QCOMPARE(blockHead(bench.mouse->macroBlock(1), 8), head);
    }

    void noFreeMacroSlot_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("another button") << 8;
        QTest::newRow("one of the four") << 3;
    }

    void noFreeMacroSlot()
    {
        QFETCH(int, button);
        CorvoBench bench(MouseType_Lark);
        QByteArray table = FactoryKeyTable;
        // Buttons 2 to 5 take macro slots 1 to 4 in the table before the open, so the opened lark
        // has no free slot.
        const int buttons[] = {2, 3, 4, 5};
        for (int slot = 1; slot <= 4; ++slot)
            table.replace(PloverDeviceData::keyEntryPositionOfButton(buttons[slot - 1]) * 4, 4,
                          QByteArray::fromHex("0900") + char(slot) + '\0');
        bench.mouse->setKeyTable(table);
        QVERIFY(bench.open());
        // The manager signals a missing slot once per refused write.
        QSignalSpy noSlot(&bench.corvo(), &UsbDriverManger_Plover::sigNoUsefulMacroID);
        const QByteArray mouseBefore = bench.mouseImage();
        const QByteArray fileBefore = bench.configBytes();
        // Even a button that already holds a slot is refused ("one of the four" row); its own slot
        // is not reused.
        QVERIFY(!bench.manager->WriteSingleMacro(button, writeMacroFile("m", {10})));
        QCOMPARE(noSlot.count(), 1);
        QCOMPARE(bench.mouseImage(), mouseBefore);
        QCOMPARE(bench.configBytes(), fileBefore);
    }

    // A macro of thousands of items does not fit the 1024-byte block: refused whole, instead of
    // a button that plays the first part of it.
    void macroBeyondTheBlockIsRefused()
    {
        CorvoBench bench(MouseType_Lark);
        QVERIFY(bench.open());
        QList<int> delays;
        // 3000 press/release pairs: 6000 items.
        for (int i = 0; i < 3000; ++i)
            delays << 10 << -10;
        const QByteArray mouseBefore = bench.mouseImage();
        const QByteArray fileBefore = bench.configBytes();
        QVERIFY(!bench.manager->WriteSingleMacro(2, writeMacroFile("long", delays)));
        QCOMPARE(bench.mouseImage(), mouseBefore);
        QCOMPARE(bench.configBytes(), fileBefore);
        // The last two-byte record starts at byte 1020: 510 fit, 511 do not.
        QVERIFY(!bench.manager->WriteSingleMacro(2, writeMacroFile("over", delays.mid(0, 511))));
        QCOMPARE(bench.mouseImage(), mouseBefore);
        QVERIFY(bench.manager->WriteSingleMacro(2, writeMacroFile("fits", delays.mid(0, 510))));
        // The last six bytes of the block hold the end of the 510-item macro.
        QCOMPARE(bench.mouse->macroBlock(1).mid(1018, 6), hexBytes("02 04 82 04 00 00"));
    }

    // The key table is refused after the block went in: the button keeps its old function on
    // the mouse, in the profile and in the file.
    void macroFailingHalfWay()
    {
        CorvoBench bench(MouseType_Lark);
        QVERIFY(bench.open());
        const QByteArray fileBefore = bench.configBytes();
        const QString profileBefore = describeRecord(bench.corvo().currentProfile());
        // Only reports with this command code are refused, so the macro block goes in and the
        // later write fails.
        bench.mouse->refusedCode = 0x12;
        QVERIFY(!bench.manager->WriteSingleMacro(2, writeMacroFile("m", {10, -20})));
        // The table, file and profile all keep button 2's previous assignment even though the
        // block was written.
        QCOMPARE(bench.mouse->keyTable(), FactoryKeyTable);
        QCOMPARE(bench.configBytes(), fileBefore);
        QCOMPARE(describeRecord(bench.corvo().currentProfile()), profileBefore);
        // Once the mouse takes tables again the same slot is used.
        bench.mouse->refusedCode = -1;
        QVERIFY(bench.manager->WriteSingleMacro(2, writeMacroFile("m", {10, -20})));
        // The retry lands in slot 1 again, so the half-done attempt did not mark the slot as
        // taken.
        QCOMPARE(bench.keyEntry(2), QString("09 00 01 00"));
    }

    void breathSpeedOnlyWhileBreathing()
    {
        CorvoBench bench(MouseType_Lark);
        QVERIFY(bench.open());
        const QString profileBefore = describeRecord(bench.corvo().currentProfile());
        bench.mouse->clearLog();
        // The lark is not breathing after the open, so the speed change is refused before any
        // report is sent.
        QVERIFY(!bench.manager->SetBreathSpeed(false, 4, 1));
        QVERIFY(bench.mouse->log().isEmpty());
        QCOMPARE(describeRecord(bench.corvo().currentProfile()), profileBefore);
        QVERIFY(bench.manager->SetMouseLightMode(false, BreathMode, 1));
        // While breathing, the brightness change is refused instead.
        QVERIFY(!bench.manager->SetContinueLightDegree(false, 4, 1));
        QVERIFY(bench.manager->SetBreathSpeed(false, 4, 1));
        // The speed lands in the second effect byte and in the file's logo zone.
        QCOMPARE(int(bench.mouse->ledEffect()[1]), 4);
        QCOMPARE(int(bench.file().logoLight.speed), 4);
    }

    void unknownReportRateFailsTheRead()
    {
        CorvoBench bench(MouseType_Lark);
        // Interval 3 is not one of the intervals the read knows, so GetProfileData fails.
        bench.mouse->setReportInterval(3);
        QVERIFY(bench.manager->OpenDevice());
        LogCapture log;
        QVERIFY(!bench.manager->GetProfileData());
        QCOMPARE(log.matching("GetReportRate false").size(), 1);
        int asked = 0;
        // Counts feature reports whose second byte is 0x81: three, so that request is repeated
        // before the read gives up.
        for (const QByteArray &report : bench.mouse->reports(VirtualReportKind::SetFeature))
            asked += std::uint8_t(report[1]) == 0x81;
        QCOMPARE(asked, 3);
    }

    void compareWithTheSelectedFile()
    {
        CorvoBench bench(MouseType_Lark);
        QVERIFY(bench.open());
        // Comparing works against the selected file: after the configure number is set to 5, the
        // comparison still agrees and the number is back to the selected id 1.
        QVERIFY(bench.manager->SetConfigureNumber(5));
        QVERIFY(bench.manager->CompareFileAndMouse());
        QCOMPARE(bench.corvo().currentConfigureNumber(), ConfigId);

        // Only the logo zone counts: a breathing mouse whose brightness differs still agrees.
        QVERIFY(bench.manager->SetMouseLightMode(false, BreathMode, 1));
        // Only the third effect byte differs from what the manager wrote.
        bench.mouse->setLedEffect(BreathMode, 1, 99);
        QVERIFY(bench.manager->GetProfileData());
        QVERIFY(bench.manager->CompareFileAndMouse());

        // The colour changed behind the program's back.
        bench.mouse->setLedColor(1, 2, 3);
        // The colour no longer matches the file, so the comparison fails, and the profile's DPI
        // gear is back at the lark's default.
        bench.mouse->setCurrentDpiLevel(6);
        QVERIFY(bench.manager->GetProfileData());
        QVERIFY(!bench.manager->CompareFileAndMouse());
        QCOMPARE(int(bench.corvo().currentProfile().dpi.gear), getDefaultDPIGearByMouseType(MouseType_Lark));
    }

    void loadConfiguration()
    {
        CorvoBench bench(MouseType_Lark);
        QVERIFY(bench.open());
        MouseCommonStruct record = bench.file();
        // Every changed field below is checked on the mouse after the load.
        record.reportRate = Hz250;
        record.dpi.gear = 2;
        const std::int16_t values[] = {400, 800, 1200, 1600, 2000, 2400, 2800};
        std::copy(std::begin(values), std::end(values), record.dpi.value);
        record.dpi.enable[6] = 0;
        record.logoLight = makeLightZoneParameter(ContinueLight, 3, 1, 0x10, 0x20, 0x30);
        record.buttons.entry[3] = MouseButtonParameter{NormalMacroKey, 0, 2, 0};
        record.buttons.entry[1] = makeButtonKeyParameter('B', 4);
        // Twice, so that the new file has its level list and keeps the flags as given.
        QVERIFY(JsonHandle::setMouseCommonStruct(record, bench.type, 2));
        QVERIFY(JsonHandle::setMouseCommonStruct(record, bench.type, 2));
        MacroCommonStruct macro;
        macro.repeatTimes = 2;
        macro.items = {keyEvent('A', 0, 10), keyEvent('A', 1, 20)};
        // The macro is stored for button ForwardKeyL (button 4) of configuration 2, which entry[3]
        // points to slot 2.
        QVERIFY(JsonHandle::setMacroCommonStruct(2, ForwardKeyL, macro, bench.type));
        store()->setSelectConfigId(2);

        QVERIFY(bench.manager->LoadConfigFileByNumber(2));
        // Hz250 becomes interval 4, index 1 in the intervals table of settingReachesMouseAndFile.
        QCOMPARE(bench.mouse->reportInterval(), 4);
        QCOMPARE(bench.mouse->currentDpiLevel(), 2);
        // The seventh level is disabled, so six codes are written and then ff.
        QCOMPARE(blockHead(bench.mouse->dpiTable(), 8), QString("03 07 0b 0f 13 17 ff 00"));
        QCOMPARE(bench.mouse->ledColor(), makeColorRef(0x10, 0x20, 0x30));
        // Steady light at the selected file's brightness.
        QCOMPARE(int(bench.mouse->ledEffect()[0]), 1);
        QCOMPARE(int(bench.mouse->ledEffect()[1]), 3);
        QCOMPARE(bench.keyEntry(5), QString("09 00 02 00"));
        // Button 2 at position 2 gets 'B' with modifier 4.
        QCOMPARE(bench.keyEntry(2), QString("00 04 05 00"));
        // Slot 2 receives the configuration's macro, repeat count 2.
        QCOMPARE(blockHead(bench.mouse->macroBlock(2), 6), QString("00 02 02 04 83 04"));
        // Read back, the mouse agrees with the file.
        QVERIFY(bench.manager->GetProfileData());
        QVERIFY(bench.manager->CompareFileAndMouse());
    }

    // Configurations the mouse cannot hold whole: refused before anything is written.
    void configurationThatDoesNotFitIsRefused_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("macroItems");
        QTest::newRow("list macro on a button") << 2 << int(ListMacroKey) << 1 << 0;
        QTest::newRow("macro switch") << 3 << int(MouseKey) << int(SwitchMacroKey) << 0;
        QTest::newRow("right-hand side button of another model") << 5 << int(MouseKey) << int(ForwardKeyR) << 0;
        QTest::newRow("macro of thousands of items") << 4 << int(NormalMacroKey) << 0 << 4000;
    }

    void configurationThatDoesNotFitIsRefused()
    {
        QFETCH(int, button);
        QFETCH(int, kind);
        QFETCH(int, value);
        QFETCH(int, macroItems);
        CorvoBench bench(MouseType_Lark);
        QVERIFY(bench.open());
        MouseCommonStruct record = bench.file();
        record.reportRate = Hz125;
        // The record's entry is overwritten with an assignment the lark cannot hold, and the load
        // must refuse it.
        record.buttons.entry[button - 1] = MouseButtonParameter{std::uint8_t(kind), std::uint8_t(value), 1, 0};
        QVERIFY(JsonHandle::setMouseCommonStruct(record, bench.type, 2));
        MacroCommonStruct macro;
        // Alternating states, 10 ms each; 4000 items do not fit the block.
        for (int i = 0; i < macroItems; ++i)
            macro.items << keyEvent('A', i % 2, 10);
        QVERIFY(JsonHandle::setMacroCommonStruct(2, button, macro, bench.type));
        store()->setSelectConfigId(2);
        const QByteArray mouseBefore = bench.mouseImage();
        const QByteArray fileBefore = bench.configBytes(2);
        const QString profileBefore = describeRecord(bench.corvo().currentProfile());

        // Refused whole: mouse, file and in-memory profile all match their snapshots.
        QVERIFY(!bench.manager->LoadConfigFileByNumber(2));
        QCOMPARE(bench.mouseImage(), mouseBefore);
        QCOMPARE(bench.configBytes(2), fileBefore);
        QCOMPARE(describeRecord(bench.corvo().currentProfile()), profileBefore);
    }

    // Values no device wrote: the mouse gets what its commands can carry and nothing crashes.
    void legacyValuesOutOfRange()
    {
        CorvoBench bench(MouseType_Lark);
        QVERIFY(bench.open());
        MouseCommonStruct record = bench.file();
        record.reportRate = 9;    // any unknown index is 1000 Hz
        record.dpi.gear = 0;      // the first level
        record.dpi.value[0] = 123; // no code: 0
        record.dpi.value[1] = 30000;
        record.logoLight = makeLightZoneParameter(9, 0, 0, 1, 2, 3);
        QVERIFY(JsonHandle::setMouseCommonStruct(record, bench.type, 2));
        store()->setSelectConfigId(2);
        QVERIFY(bench.manager->LoadConfigFileByNumber(2));
        // Report rate 9 gives interval 1.
        QCOMPARE(bench.mouse->reportInterval(), 1);
        QCOMPARE(bench.mouse->currentDpiLevel(), 0);
        // Neither 123 nor 30000 has a code, so the first two table bytes are 00.
        QCOMPARE(blockHead(bench.mouse->dpiTable(), 2), QString("00 00"));
        // Whatever mode the load leaves in the profile also reaches the mouse; the mouse rejects
        // nothing.
        QCOMPARE(int(bench.mouse->ledEffect()[0]), int(bench.corvo().currentProfile().logoLight.mode));
        QCOMPARE(bench.mouse->rejectedCount(), 0);

        // A gear beyond the mouse's seven levels is refused by the mouse; the rest still goes.
        record.dpi.gear = 40;
        record.dpi.value[0] = 400;
        QVERIFY(JsonHandle::setMouseCommonStruct(record, bench.type, 2));
        QVERIFY(bench.manager->LoadConfigFileByNumber(2));
        QCOMPARE(bench.mouse->currentDpiLevel(), 0);
        QCOMPARE(blockHead(bench.mouse->dpiTable(), 1), QString("03"));
    }

    // A configuration made on a crane, found in the lark's folder: converted to the lark when
    // loaded and stored back as the lark's.
    void configurationOfAnotherModel()
    {
        CorvoBench bench(MouseType_Lark);
        QVERIFY(bench.open());
        MouseCommonStruct crane = defaultRecord(MouseType_Crane);
        for (int b = 0; b < MouseButtonParameterStruct::ButtonCount; ++b)
            crane.buttons.entry[b] = bench.file().buttons.entry[b];
        crane.dpi.value[0] = 1130;
        QVERIFY(JsonHandle::setMouseCommonStruct(crane, MouseType_Crane, 2));
        // The crane's file is copied byte for byte into the lark's folder as configuration 2.
        QVERIFY(writeRaw(bench.configPath(2), readRaw(currentConfigJsonFilePath(MouseType_Crane, 2))));
        store()->setSelectConfigId(2);

        MouseCommonStruct expected = JsonHandle::getMouseCommonStruct(MouseType_Crane, 2);
        // The expected record is the crane's converted to the lark by the same converter, and the
        // load must match it.
        ProfileTypeConverter().convertToMouseType(expected, MouseType_Lark);
        QVERIFY(bench.manager->LoadConfigFileByNumber(2));
        QCOMPARE(JsonHandle::readJsonObject(bench.configPath(2)).value("MouseType").toString(), QString("lark"));
        QCOMPARE(int(bench.file(2).mouseType), int(MouseType_Lark));
        QCOMPARE(int(bench.corvo().currentProfile().dpi.value[0]), int(expected.dpi.value[0]));
        const auto map = PloverDeviceData::dpiCodeMapForType(MouseType_Lark);
        // The mouse's first DPI code maps back, through the lark's code table, to the converted
        // value.
        QCOMPARE(int(map.at(std::uint8_t(bench.mouse->dpiTable()[0]))), int(expected.dpi.value[0]));
    }

    // A configuration file that still carries an old profile key is not migrated for a Corvo
    // model: loaded as it is, the old key left in place.
    void oldKeyInACorvoFileIsLeftAlone()
    {
        CorvoBench bench(MouseType_Robin);
        QVERIFY(bench.open());
        // The old profile key is written into the robin's configuration 1.
        QVERIFY(JsonHandle::setGunShootStruct(JsonHandle::defaultGunShootRecord(MouseType_Crane), bench.type, ConfigId));
        const QByteArray before = bench.configBytes();
        bench.mouse->setLedColor(9, 9, 9);
        QVERIFY(bench.manager->LoadConfigFileByNumber(ConfigId));
        // The load still writes the file's colour, overwriting the 9, 9, 9 set on the mouse just
        // before.
        QCOMPARE(bench.mouse->ledColor(), makeColorRef(0xFF, 0, 0));
        // The old key is still present afterwards, with its original first byte.
        QVERIFY(JsonHandle::hasLegacyMouseData(bench.type, ConfigId));
        QCOMPARE(JsonHandle::getGunShootStruct(bench.type, ConfigId).bytes[0],
                 JsonHandle::defaultGunShootRecord(MouseType_Crane).bytes[0]);
        Q_UNUSED(before);
    }

    // The mouse leaves in the middle of loading a configuration: the load fails, nothing
    // crashes, the file keeps the configuration, and once the mouse is back a second load puts
    // all of it into the mouse.
    void mouseLeavesWhileLoading_data()
    {
        // skip is the number of transfers that succeed before the mouse disappears.
        QTest::addColumn<int>("skip");
        QTest::addColumn<bool>("differs"); // the comparison sees the half-written mouse
        QTest::newRow("after 4 transfers") << 4 << true;
        QTest::newRow("after 14 transfers") << 14 << false;
        QTest::newRow("after 24 transfers") << 24 << false;
        QTest::newRow("after 40 transfers") << 40 << false;
    }

    void mouseLeavesWhileLoading()
    {
        QFETCH(int, skip);
        QFETCH(bool, differs);
        CorvoBench bench(MouseType_Lark);
        QVERIFY(bench.open());
        MouseCommonStruct record = bench.file();
        record.logoLight = makeLightZoneParameter(ContinueLight, 3, 1, 0x10, 0x20, 0x30);
        record.dpi.value[0] = 300;
        record.buttons.entry[3] = MouseButtonParameter{NormalMacroKey, 0, 1, 0};
        QVERIFY(JsonHandle::setMouseCommonStruct(record, bench.type, 2));
        MacroCommonStruct macro;
        macro.items = {keyEvent('A', 0, 10), keyEvent('A', 1, 20)};
        QVERIFY(JsonHandle::setMacroCommonStruct(2, ForwardKeyL, macro, bench.type));
        store()->setSelectConfigId(2);
        // The file's content before the failing load, compared again after it.
        const QString fileRecord = describeRecord(bench.file(2));

        bench.mouse->setFault(VirtualFault::DisappearMidTransfer, 1, skip);
        QVERIFY(!bench.manager->LoadConfigFileByNumber(2));
        QCOMPARE(describeRecord(bench.file(2)), fileRecord);

        // The same mouse object is plugged back, its memory holding whatever got through before it
        // dropped out.
        bench.backend.plug(bench.mouse);
        QVERIFY(bench.manager->OpenDevice());
        QVERIFY(bench.manager->GetProfileData());
        // Only the drop after 4 transfers leaves a mouse that CompareFileAndMouse sees as
        // different; from 14 on, what it compares is already written.
        QCOMPARE(!bench.manager->CompareFileAndMouse(), differs);
        // A second load completes everything, including the macro block in slot 1.
        QVERIFY(bench.manager->LoadConfigFileByNumber(2));
        QVERIFY(bench.manager->GetProfileData());
        QVERIFY(bench.manager->CompareFileAndMouse());
        QCOMPARE(blockHead(bench.mouse->macroBlock(1), 6), QString("00 01 02 04 83 04"));
    }

    void firmwareVersion()
    {
        CorvoBench bench(MouseType_Lark);
        QVERIFY(bench.manager->OpenDevice());
        int version = -1;
        QVERIFY(bench.manager->GetFwVersion(&version));
        // The version is read from the virtual mouse; no profile read is needed first.
        QCOMPARE(version, 0x0112);
    }
};

// QTEST_MAIN, unlike the GUI-less main of tst_KHID, creates the full application object for this
// test.
QTEST_MAIN(TestManagerCorvo)
#include "tst_ManagerCorvo.moc"
