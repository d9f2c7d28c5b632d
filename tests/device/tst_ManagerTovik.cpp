// The Tovik-family managers end to end: a manager from the factory on a transport set up as the
// device controller sets it up, against the virtual Tovik mouse (on its cable or behind its
// receiver), with the configuration files in a fixture application folder. Each test asserts
// what lands in the mouse's memory and in the selected configuration file.
#include "common/VirtualBench.h"
#include "TranslatorTestSupport.h"
#include "common/AppDirFixture.h"
#include "common/FileTestSupport.h"
#include "device/common/CurrentMouseType.h"
#include "device/common/DeviceIdString.h"
#include "device/common/ModelManagerFactory.h"
#include "device/tovik/UsbDriverMangerFalcon.h"
#include "device/tovik/USBDriverFalcon.h"
#include "platform/hid/MouseModelTable.h"
#include "platform/hid/virtual/VirtualTovikReceiver.h"
#include "profile/JsonHandle.h"
#include "profile/KeyChangeType.h"
#include "profile/PathHelpers.h"
#include "profile/stores/MouseConfigControl.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <map>
#include <optional>

namespace {

// Every setting call in this file passes Mode, so each expected address in the tests is the one
// that call writes for this mode.
constexpr int Mode = 1; // the onboard configuration the controller passes
// open() saves to this configuration, and file(), configPath() and configBytes() read it.
// compareWithTheSelectedFile expects a matching compare to set the manager's configure number back
// to this value.
constexpr int ConfigId = 1;

// A mouse that refuses (status 0) every memory write that starts inside one address range:
// a device that fails half-way through an operation.
class FailingTovikMouse : public VirtualTovikMouse
{
public:
    using VirtualTovikMouse::VirtualTovikMouse;
    // The defaults form an empty range, because no address is both at least 0xFFFFFFFF and below
    // 0. The mouse therefore acts exactly like VirtualTovikMouse until a test narrows the range,
    // as macroListFailingHalfWayStaysEmpty does with 0x11000..0x12000.
    std::uint32_t failWritesFrom = 0xFFFFFFFF;
    std::uint32_t failWritesTo = 0;

protected:
    // Every frame passes through here before the base mouse sees it. Only memory writes whose
    // start address falls in the range are refused, while reads and writes elsewhere go on
    // working. This lets an operation made of several writes fail part-way.
    void onFrame(const QByteArray &frame) override
    {
        // BA, marker, A5, n, four address bytes, data
        if (frame.size() >= 8 && std::uint8_t(frame[2]) == WriteMemory) {
            const auto *bytes = reinterpret_cast<const std::uint8_t *>(frame.constData());
            const std::uint32_t address = readDword(bytes + 4);
            // The range is half-open, so a write starting at failWritesTo itself is accepted. Only
            // the start address is tested, so a write that begins below the range and runs into it
            // still goes through.
            if (address >= failWritesFrom && address < failWritesTo) {
                // The function returns without calling the base class, so a refused write leaves
                // the mouse's memory as it was.
                failCommand();
                return;
            }
        }
        VirtualTovikMouse::onFrame(frame);
    }
};

// Selects whether ManagerBench plugs the mouse in directly or behind a VirtualTovikReceiver. The
// choice also sets the transport's connection mode and where writeCommands finds the command byte
// in the log.
enum class Link { Cable, Receiver };

// One mouse of `type`, its manager from the factory and the selected configuration 1, set up as
// the device controller does it: transport with both identities and the connection mode, manager
// given the transport, store told the type.
struct ManagerBench
{
    // Members are built in this order and destroyed in reverse. The manager, declared last, is
    // therefore destroyed while the backend it talks to and its scoped registration still exist.
    // The application-folder fixture goes last.
    AppDirFixture app;
    // The clock is optional so that realClockReadAndChange can run on the real clock. When present
    // it starts at 0.
    std::optional<ScopedFakeClock> clock;
    VirtualHidBackend backend;
    // This member registers the backend for the bench's lifetime, so it must be declared after
    // backend.
    ScopedHidBackend scoped{&backend};
    int type;
    std::shared_ptr<FailingTovikMouse> mouse;
    std::shared_ptr<VirtualTovikReceiver> receiver;
    std::unique_ptr<USBDriverManger> manager;

    // The mouse is plugged in before the transport is built. currentMouseType and the store's type
    // are both set before the factory creates the manager, so anything read during creation sees
    // this model. The model table row is used without a null check, so mouseType must be a type
    // listed in MouseModelTable.
    explicit ManagerBench(int mouseType, Link link = Link::Cable, bool fakeTime = true) : type(mouseType)
    {
        if (fakeTime)
            clock.emplace(0);
        mouse = std::make_shared<FailingTovikMouse>(type);
        // On the receiver link the backend creates the receiver and hands it the mouse, so the
        // mouse is reached only through that receiver.
        if (link == Link::Receiver)
            receiver = backend.plugNew<VirtualTovikReceiver>(type, mouse);
        else
            backend.plug(mouse);
        const MouseModelTable::Row *row = MouseModelTable::byType(type);
        auto *driver = new USBDriverFalcon;
        // The model's row supplies both the cable and the receiver identity. The connection mode
        // below then chooses which link the transport uses.
        driver->SetWiredWirelessString(deviceIdString(row->wiredPid, false), deviceIdString(row->receiverPid, false));
        driver->setConnectionMode(link == Link::Receiver ? USBDriverFalcon::DeviceWireless24G
                                                         : USBDriverFalcon::DeviceWiredDefault);
        currentMouseType = type;
        store()->setMouseType(MouseType(type));
        manager = createModelManager(MouseType(type));
        // No device is opened here. Tests call OpenDevice or open() themselves, so a test can act
        // before the first read, as reportRateOfInterval does by setting memory.
        manager->SetUSBDriver(driver);
    }

    // The store is one shared instance across all benches and tests, which is why every bench sets
    // the mouse type on it again.
    static MouseConfigControl *store() { return MouseConfigControl::instance(); }
    // This cast is unchecked. It is valid only when the factory returned a UsbDriverMangerFalcon
    // or a class derived from it; factoryGivesTheModelsManager lists the class the factory returns
    // for each type.
    UsbDriverMangerFalcon &tovik() { return static_cast<UsbDriverMangerFalcon &>(*manager); }

    // Opened and read, and the mouse's profile saved as the selected configuration 1: the state
    // after the controller's first open of a new mouse.
    bool open()
    {
        // The checks short-circuit: GetProfileData runs only after OpenDevice succeeds. If either
        // one fails, nothing is selected or saved.
        if (!manager->OpenDevice() || !manager->GetProfileData())
            return false;
        store()->setSelectConfigId(ConfigId);
        manager->SaveConfigFileByConfigureNumber(ConfigId);
        // open() succeeds only if saving actually produced the selected file on disk, not merely
        // if the save call returned.
        return QFileInfo::exists(configPath());
    }

    QString configPath() const { return currentConfigJsonFilePath(type, ConfigId); }
    QByteArray configBytes() const { return readRaw(configPath()); }
    MouseCommonStruct file() const { return JsonHandle::getMouseCommonStruct(type, ConfigId); }
    QByteArray memory(std::uint32_t address, int length) const { return mouse->memory(address, length); }
    // Everything the mouse keeps: settings of both modes, macro slots, list slots, pictures.
    QByteArray mouseImage() const
    {
        // Four ranges totalling 0x17000 bytes are read. The gaps 0xC000..0x10000 and
        // 0x13000..0x22000 are not part of the image, so changes there go unseen by comparisons of
        // it.
        return memory(0, 0x1000) + memory(0x1000, 0xB000) + memory(0x10000, 0x3000) + memory(0x22000, 0x8000);
    }
    // Memory writes (A5) the mouse carried out or refused since the last clear.
    int writeCommands() const
    {
        int count = 0;
        // Through a receiver the mouse logs relayed requests, which carry the command at byte 0.
        // On the cable it logs output reports framed as BA, marker, command, which puts the
        // command at byte 2. Calling clearLog before an action makes the count cover that action
        // alone.
        const QVector<QByteArray> frames = receiver ? mouse->relayedRequests() : mouse->reports(VirtualReportKind::Output);
        for (const QByteArray &frame : frames)
            count += frame.size() > 2 && std::uint8_t(frame[receiver ? 0 : 2]) == VirtualTovikMouse::WriteMemory;
        return count;
    }
};

// A macro library file: `pairs` presses and releases of the key A, 10 ms after a press and
// 20 ms after a release.
QString writeMacroFile(const QString &name, int pairs, int repeatTimes = 1)
{
    // Each pair adds a press (state 0, 10 ms) followed by a release (state 1, 20 ms). For example,
    // pairs = 3 gives six items and a MacroLength of 6, and pairs = 0 gives an empty macro.
    QList<MacroItem> items;
    for (int i = 0; i < pairs; ++i) {
        for (int state : {0, 1}) {
            MacroItem item;
            item.valueType = 3;
            item.keyValue = 0x41;
            item.state = state;
            item.timeLapse = state == 0 ? 10 : 20;
            items << item;
        }
    }
    // The macro folder is created first so that the write cannot fail on a missing directory.
    const QString path = getMacroFilesPath() + QStringLiteral("/") + name + QStringLiteral(".json");
    makeDirPath(getMacroFilesPath());
    const QJsonObject object{{"Name", name},
                             {"MacroType", 0},
                             {"RepeatTimes", repeatTimes},
                             {"IgnoreDelayTime", 0},
                             {"MacroLength", items.size()},
                             {"Macro", JsonHandle::macroItemsToJsonArray(items)}};
    // The function returns the file's path, or an empty string if the write failed. Callers pass
    // the result on unchecked, so a failed write shows up as a refused or failed manager call. The
    // one-pair block below is a 4-byte header plus two 3-byte items, which is 10 bytes.
    return JsonHandle::writeJsonObject(path, object) ? path : QString();
}

// The device block of writeMacroFile(name, 1): length 10, repeat 1, A down (10 ms), A up (20 ms).
const QByteArray OnePairBlock = hexBytes("0a 00 01 00 15 00 04 28 00 04");

// Single settings, each with fixed arguments.
using Operation = std::function<BOOL(USBDriverManger &)>;
// The table is built once, on the first call. A suffix on the key separates calls of one method
// with different arguments, such as the three OLED parameters and the two picture configurations.
// failedSettingLeavesFileAndProfile creates one row per key, so any new entry is covered there
// automatically.
const std::map<QString, Operation> &operations()
{
    static const std::map<QString, Operation> table = {
        {"SetReportRate", [](USBDriverManger &m) { return m.SetReportRate(Hz250, Mode); }},
        {"SetMouseLightMode", [](USBDriverManger &m) { return m.SetMouseLightMode(false, BreathMode, Mode); }},
        {"SetContinueLightDegree", [](USBDriverManger &m) { return m.SetContinueLightDegree(false, 7, Mode); }},
        {"SetBreathSpeed", [](USBDriverManger &m) { return m.SetBreathSpeed(true, 3, Mode); }},
        {"SetMouseColor", [](USBDriverManger &m) { return m.SetMouseColor(false, 0x00332211, Mode); }},
        {"SetOLEDScreenLightIntensity", [](USBDriverManger &m) { return m.SetOLEDScreenLightIntensity(40); }},
        {"SetOLEDScreenParameter 0", [](USBDriverManger &m) { return m.SetOLEDScreenParameter(CloseOLEDScreen); }},
        {"SetOLEDScreenParameter 2", [](USBDriverManger &m) { return m.SetOLEDScreenParameter(ShowUserAPM); }},
        {"SetOLEDScreenParameter 3", [](USBDriverManger &m) { return m.SetOLEDScreenParameter(ShowUserPicture); }},
        {"SetYaQiangPoint", [](USBDriverManger &m) { return m.SetYaQiangPoint(2, Mode); }},
        {"SetSilentHeight", [](USBDriverManger &m) { return m.SetSilentHeight(5, Mode); }},
        {"SetCPIList", [](USBDriverManger &m) { return m.SetCPIList({400, 800, 1600}, {1, 1, 1}, Mode); }},
        {"ChangeButtonToKey", [](USBDriverManger &m) { return m.ChangeButtonToKey(3, 0x41, 0, KeyChange_KeyCombination, Mode); }},
        {"WriteImageToMouse 0", [](USBDriverManger &m) { return m.WriteImageToMouse(MouseType(currentMouseType.load()), "0", 0, Mode); }},
        {"WriteImageToMouse 1", [](USBDriverManger &m) { return m.WriteImageToMouse(MouseType(currentMouseType.load()), "1", 0, Mode); }},
    };
    // The picture entries read currentMouseType at call time, so they use the model of whichever
    // bench set it last.
    return table;
}

// Fields of the common record that a test names.
int fieldOf(const MouseCommonStruct &r, const QString &field)
{
    // fields.at throws std::out_of_range for an unknown name, so a mistyped field in a data row
    // aborts the test instead of comparing something else. The logo.rgb entry rebuilds the colour
    // with makeColorRef: after SetMouseColor(0x00332211) the row expects 0x332211.
    static const std::map<QString, std::function<int(const MouseCommonStruct &)>> fields = {
        {"reportRate", [](const MouseCommonStruct &r) { return int(r.reportRate); }},
        {"logo.mode", [](const MouseCommonStruct &r) { return int(r.logoLight.mode); }},
        {"logo.brightness", [](const MouseCommonStruct &r) { return int(r.logoLight.brightness); }},
        {"logo.speed", [](const MouseCommonStruct &r) { return int(r.logoLight.speed); }},
        {"logo.rgb", [](const MouseCommonStruct &r) { return int(makeColorRef(r.logoLight.red, r.logoLight.green, r.logoLight.blue)); }},
        {"oled.mode", [](const MouseCommonStruct &r) { return int(r.oled.mode); }},
        {"oled.brightness", [](const MouseCommonStruct &r) { return int(r.oled.brightness); }},
        {"yaQiang.point", [](const MouseCommonStruct &r) { return int(r.yaQiang.point); }},
    };
    return fields.at(field)(r);
}

} // namespace

// Registers Link with Qt's metatype system, which QTest::addColumn<Link> and QFETCH(Link, ...)
// require.
Q_DECLARE_METATYPE(Link)

class TestManagerTovik : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests, so debug logging stays quiet for the whole run.
    void initTestCase() { quietDebugLog(); }

    // Each _data slot fills the table that the slot of the same name then runs once per row,
    // reading the columns by name through QFETCH.
    void factoryGivesTheModelsManager_data();
    void factoryGivesTheModelsManager();
    void readsTheWholeProfile_data();
    void readsTheWholeProfile();
    void compareWithTheSelectedFile_data();
    void compareWithTheSelectedFile();
    void loadConfiguration_data();
    void loadConfiguration();
    void settingReachesMouseAndFile_data();
    void settingReachesMouseAndFile();
    void failedSettingLeavesFileAndProfile_data();
    void failedSettingLeavesFileAndProfile();
    void dpiListWritesEnabledLevels_data();
    void dpiListWritesEnabledLevels();
    void dpiListWithoutLevelIsRefused();
    void buttonChangeWritesTheTableEncoding_data();
    void buttonChangeWritesTheTableEncoding();
    void unknownChangeOrButtonIsRefused_data();
    void unknownChangeOrButtonIsRefused();
    void onlyLeftButtonIsKept();
    void restoringButtonOneEndsTheListMacro();
    void singleMacroGoesToTheButtonsSlot();
    void oneMacroListIsASingleMacroOfButtonOne();
    void macroListFillsTheListSlots();
    void macroListBeyondTheSlotsIsRefused_data();
    void macroListBeyondTheSlotsIsRefused();
    void macroListFailingHalfWayStaysEmpty();
    void batteryPercentOfRawReading_data();
    void batteryPercentOfRawReading();
    void reportRateOfInterval_data();
    void reportRateOfInterval();
    void pairedMouseIdThroughTheReceiver();
    void pictureRemovalShowsTheDpi();
    void pictureIsWrittenToTheScreen();
    void oldTextFilesAreKeptAsBackups();
    void defaultOldTextFilesComeAndGo();
    void realClockReadAndChange();
};

void TestManagerTovik::factoryGivesTheModelsManager_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("className");
    // Types 14 and 15 get the Ibis manager, and type 17 shares the Falcon manager with type 9.
    QTest::newRow("falcon") << 9 << "UsbDriverMangerFalcon";
    QTest::newRow("ibis") << 10 << "UsbDriverMangerIbis";
    QTest::newRow("petrel") << 14 << "UsbDriverMangerIbis";
    QTest::newRow("gannet") << 15 << "UsbDriverMangerIbis";
    QTest::newRow("merlin") << 16 << "UsbDriverMangerMerlin";
    QTest::newRow("kestrel") << 17 << "UsbDriverMangerFalcon";
}

void TestManagerTovik::factoryGivesTheModelsManager()
{
    QFETCH(int, type);
    QFETCH(QString, className);
    const std::unique_ptr<USBDriverManger> manager = createModelManager(MouseType(type));
    QVERIFY(manager);
    QCOMPARE(QString(manager->metaObject()->className()), className);
    // The factory gives the manager no QObject parent, so the unique_ptr is its only owner.
    QVERIFY(!manager->parent());
}

void TestManagerTovik::readsTheWholeProfile_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Link>("link");
    QTest::newRow("falcon cable") << 9 << Link::Cable;
    QTest::newRow("falcon receiver") << 9 << Link::Receiver;
    QTest::newRow("ibis cable") << 10 << Link::Cable;
    QTest::newRow("petrel receiver") << 14 << Link::Receiver;
    QTest::newRow("gannet cable") << 15 << Link::Cable;
    QTest::newRow("merlin receiver") << 16 << Link::Receiver;
    QTest::newRow("kestrel cable") << 17 << Link::Cable;
}

void TestManagerTovik::readsTheWholeProfile()
{
    QFETCH(int, type);
    QFETCH(Link, link);
    ManagerBench bench(type, link);
    // open() both reads the mouse and saves configuration 1, so the record and the file can be
    // checked against each other below.
    QVERIFY(bench.open());

    // The factory image: 1 ms interval, the model's levels, every button on its own function
    // (the Ibis line's keys "1" and "3" on buttons 6 and 7 read as those buttons), no picture.
    const MouseCommonStruct read = bench.tovik().currentProfile();
    QCOMPARE(int(read.reportRate), int(Hz1000));
    // A factory mouse holds as many levels as getMaxDPIGearByMouseType reports for its model.
    QCOMPARE(int(read.dpi.number), getMaxDPIGearByMouseType(type));
    QCOMPARE(int(read.oled.mode), int(ShowDPIValue));
    // The factory OLED number is 7, the same value pictureRemovalShowsTheDpi expects after a
    // picture is removed.
    QCOMPARE(int(read.oled.number), 7);
    QCOMPARE(int(read.mouseType), type);
    // Buttons 1..11 are exactly the range ChangeButtonToKey accepts;
    // unknownChangeOrButtonIsRefused refuses buttons 0 and 12.
    for (int button = 1; button <= 11; ++button)
        QCOMPARE(describeButton(read.buttons.entry[button - 1]), describeButton(makeMouseKeyParameter(button)));
    // Saved whole into the selected configuration, under the model's type.
    QCOMPARE(describeRecord(bench.file()), describeRecord(read));
    // Besides the saved record, the manager's own OLED getter must report the mode it read from
    // the mouse.
    QCOMPARE(bench.manager->GetOLEDScreenParameter(), int(ShowDPIValue));
}

void TestManagerTovik::compareWithTheSelectedFile_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("falcon, picture number compared") << 9;
    QTest::newRow("ibis") << 10;
    QTest::newRow("merlin") << 16;
    QTest::newRow("kestrel, picture number compared") << 17;
}

void TestManagerTovik::compareWithTheSelectedFile()
{
    QFETCH(int, type);
    ManagerBench bench(type);
    QVERIFY(bench.open());
    // The value 5 differs from ConfigId, so the test can see whether the compare resets it.
    bench.manager->SetConfigureNumber(5);
    // Right after open() the file and the mouse agree. The compare succeeds and sets the configure
    // number back to the selected configuration, 1.
    QVERIFY(bench.manager->CompareFileAndMouse());
    QCOMPARE(bench.tovik().configureNumber(), ConfigId);

    // The file was changed while the mouse kept its settings.
    MouseCommonStruct changed = bench.file();
    // Only the file's second level changes, by 100, for example from 800 to 900. The compare must
    // then fail and leave the configure number at 5.
    changed.dpi.value[1] = std::int16_t(changed.dpi.value[1] + 100);
    QVERIFY(JsonHandle::setMouseCommonStruct(changed, type, ConfigId));
    bench.manager->SetConfigureNumber(5);
    QVERIFY(!bench.manager->CompareFileAndMouse());
    QCOMPARE(bench.tovik().configureNumber(), 5);
}

void TestManagerTovik::loadConfiguration_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Link>("link");
    QTest::newRow("falcon cable") << 9 << Link::Cable;
    QTest::newRow("merlin receiver") << 16 << Link::Receiver;
}

void TestManagerTovik::loadConfiguration()
{
    QFETCH(int, type);
    QFETCH(Link, link);
    ManagerBench bench(type, link);
    QVERIFY(bench.open());
    MouseCommonStruct stored = bench.file();
    stored.reportRate = Hz250;
    stored.dpi.value[0] = 800;
    stored.dpi.gear = 1;
    // The changes go into configuration 2, not the selected one. The load must therefore take a
    // file that open() never wrote.
    QVERIFY(JsonHandle::setMouseCommonStruct(stored, type, 2));

    QVERIFY(bench.manager->LoadConfigFileByNumber(2));
    // Read back, the mouse holds what the file holds.
    QVERIFY(bench.manager->GetProfileData());
    const MouseCommonStruct read = bench.tovik().currentProfile();
    QCOMPARE(int(read.reportRate), int(Hz250));
    QCOMPARE(int(read.dpi.gear), 1);
    QCOMPARE(read.dpi.value[0], std::int16_t(800));

    // A mouse that refuses the write keeps its settings, and so does the program.
    stored.reportRate = Hz500;
    QVERIFY(JsonHandle::setMouseCommonStruct(stored, type, 3));
    // From here on the mouse refuses every command. Loading configuration 3, which holds Hz500,
    // must report failure, and the profile must keep Hz250 from the previous load.
    bench.mouse->setFault(VirtualFault::CommandFailed);
    QVERIFY(!bench.manager->LoadConfigFileByNumber(3));
    QCOMPARE(int(bench.tovik().currentProfile().reportRate), int(Hz250));
}

void TestManagerTovik::settingReachesMouseAndFile_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<uint>("address");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("field"); // empty: the file does not change
    QTest::addColumn<int>("value");
    // Each row pins an encoding. For example, Hz250 writes the interval 04 00 00 00 while the file
    // stores index 1, matching reportRateOfInterval, where an interval of 4 reads as index 1.
    QTest::newRow("report rate") << "SetReportRate" << 0x880u << hexBytes("04 00 00 00") << "reportRate" << 1;
    QTest::newRow("light mode") << "SetMouseLightMode" << 0x899u << hexBytes("02") << "logo.mode" << 2;
    QTest::newRow("brightness") << "SetContinueLightDegree" << 0x89Bu << hexBytes("07") << "logo.brightness" << 7;
    QTest::newRow("breath speed, wheel flag ignored") << "SetBreathSpeed" << 0x89Au << hexBytes("03") << "logo.speed" << 3;
    // The colour 0x00332211 is written red first (11 22 33), followed by the eight bytes shown.
    QTest::newRow("colour") << "SetMouseColor" << 0x8B8u << hexBytes("11 22 33 00 ff ff ff 00 ff ff ff 00")
                            << "logo.rgb" << 0x332211;
    // A brightness of 40 is written as the single byte 0x28, and the file stores 40.
    QTest::newRow("OLED brightness") << "SetOLEDScreenLightIntensity" << 0x89Cu << hexBytes("28") << "oled.brightness" << 40;
    QTest::newRow("OLED off") << "SetOLEDScreenParameter 0" << 0x8ADu << hexBytes("00 01") << "oled.mode" << 0;
    QTest::newRow("OLED APM") << "SetOLEDScreenParameter 2" << 0x8ADu << hexBytes("02 00") << "oled.mode" << 2;
    QTest::newRow("OLED picture") << "SetOLEDScreenParameter 3" << 0x8ADu << hexBytes("08 00") << "oled.mode" << 3;
    // An empty field means the setting must leave the file byte-for-byte unchanged; the comparison
    // at 403 checks this.
    QTest::newRow("list pointer") << "SetYaQiangPoint" << 0x89Du << hexBytes("02") << "" << 0;
    QTest::newRow("silent height") << "SetSilentHeight" << 0x884u << hexBytes("05 00 00 00") << "" << 0;
}

void TestManagerTovik::settingReachesMouseAndFile()
{
    QFETCH(QString, operation);
    QFETCH(uint, address);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, field);
    QFETCH(int, value);
    // Only type 9 is used, so every expected address is the one that model's manager writes.
    ManagerBench bench(9);
    QVERIFY(bench.open());
    // The file is captured after open(), so only the operation's own changes can show.
    const QByteArray fileBefore = bench.configBytes();

    QVERIFY(operations().at(operation)(*bench.manager));
    // Both sides are compared as spaced hex so that a failure prints readable bytes.
    QCOMPARE(bench.memory(address, bytes.size()).toHex(' '), bytes.toHex(' '));
    if (field.isEmpty()) {
        QCOMPARE(bench.configBytes(), fileBefore);
    } else {
        QCOMPARE(fieldOf(bench.file(), field), value);
        // The saved file and the manager's in-memory profile must both carry the new value.
        QCOMPARE(fieldOf(bench.tovik().currentProfile(), field), value);
    }
    // What the file says is what the mouse says when read again.
    QVERIFY(bench.manager->GetProfileData());
    if (!field.isEmpty())
        QCOMPARE(fieldOf(bench.tovik().currentProfile(), field), value);
}

void TestManagerTovik::failedSettingLeavesFileAndProfile_data()
{
    QTest::addColumn<QString>("operation");
    // One row is created per table key, so every operation is run with a failing mouse.
    for (const auto &entry : operations())
        QTest::newRow(qPrintable(entry.first)) << entry.first;
}

void TestManagerTovik::failedSettingLeavesFileAndProfile()
{
    QFETCH(QString, operation);
    ManagerBench bench(9);
    QVERIFY(bench.open());
    const QByteArray fileBefore = bench.configBytes();
    const QString profileBefore = describeRecord(bench.tovik().currentProfile());

    // The fault is set after open(), so only the operation fails. Neither the file bytes nor the
    // described profile may change: a setting is recorded only once the mouse has accepted it.
    bench.mouse->setFault(VirtualFault::CommandFailed);
    QVERIFY(!operations().at(operation)(*bench.manager));
    QCOMPARE(bench.configBytes(), fileBefore);
    QCOMPARE(describeRecord(bench.tovik().currentProfile()), profileBefore);
}

void TestManagerTovik::dpiListWritesEnabledLevels_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<DWORD>>("values");
    QTest::addColumn<QList<BOOL>>("enabled");
    QTest::addColumn<QByteArray>("table"); // 0x888..0x897: 7 codes, highest level index, 0
    QTest::addColumn<int>("current");      // 0x898
    const QList<DWORD> seven = {400, 800, 1600, 3200, 6400, 12800, 16000};
    // The expected Falcon codes are each value divided by 50: 400 becomes 08, and 16000 becomes
    // 0x140, written 40 01. Byte 14 is the number of enabled levels minus one: 06 for seven
    // levels.
    QTest::newRow("falcon, 7 levels") << 9 << seven << QList<BOOL>{1, 1, 1, 1, 1, 1, 1}
                                      << hexBytes("08 00 10 00 20 00 40 00 80 00 00 01 40 01 06 00") << 3;
    QTest::newRow("falcon, 2 levels") << 9 << seven << QList<BOOL>{1, 1, 0, 0, 0, 0, 0}
                                      << hexBytes("08 00 10 00 00 00 00 00 00 00 00 00 00 00 01 00") << 1;
    // Disabled levels are dropped and the enabled ones packed from the start. Here 400, 1600 and
    // 6400 become 08, 20 and 80, with highest index 2.
    QTest::newRow("falcon, disabled level skipped") << 9 << seven << QList<BOOL>{1, 0, 1, 0, 1, 0, 0}
                                                    << hexBytes("08 00 20 00 80 00 00 00 00 00 00 00 00 00 02 00") << 2;
    // In the Ibis and Merlin rows each code is the value divided by 100, minus 2: 400 gives 02,
    // 2000 gives 0x12, and 800 gives 06. The Kestrel row follows Falcon's division by 50.
    QTest::newRow("ibis, 5 levels") << 10 << QList<DWORD>{400, 800, 1200, 1600, 2000} << QList<BOOL>{1, 1, 1, 1, 1}
                                    << hexBytes("02 00 06 00 0a 00 0e 00 12 00 00 00 00 00 04 00") << 2;
    QTest::newRow("merlin, 800") << 16 << QList<DWORD>{800} << QList<BOOL>{1}
                                 << hexBytes("06 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00") << 0;
    QTest::newRow("kestrel, 800") << 17 << QList<DWORD>{800, 1600} << QList<BOOL>{1, 1}
                                  << hexBytes("10 00 20 00 00 00 00 00 00 00 00 00 00 00 01 00") << 1;
}

void TestManagerTovik::dpiListWritesEnabledLevels()
{
    QFETCH(int, type);
    QFETCH(QList<DWORD>, values);
    QFETCH(QList<BOOL>, enabled);
    QFETCH(QByteArray, table);
    QFETCH(int, current);
    ManagerBench bench(type);
    QVERIFY(bench.open());

    QVERIFY(bench.manager->SetCPIList(values, enabled, Mode));
    QCOMPARE(bench.memory(0x888, 16).toHex(' '), table.toHex(' '));
    // The current level is the single byte at 0x898, just after the 16-byte table.
    QCOMPARE(int(bench.memory(0x898, 1).at(0)), current);
    // The file keeps every level given, disabled ones too, and the page reads them back.
    const MouseCommonStruct file = bench.file();
    int count = 0;
    for (int level = 0; level < values.size(); ++level) {
        // The file keeps every level at its own index, disabled levels included, unlike the packed
        // table in the mouse.
        QCOMPARE(int(file.dpi.value[level]), int(values[level]));
        QCOMPARE(int(file.dpi.enable[level]), int(enabled[level]));
        count += enabled[level] ? 1 : 0;
    }
    QCOMPARE(int(file.dpi.number), count);
    // The file's gear is one more than the device byte: a current byte of 3 is stored as gear 4.
    QCOMPARE(int(file.dpi.gear), current + 1);
    QList<DWORD> pageValues;
    QList<BOOL> pageFlags;
    // The lists read back can be longer than the lists given, so only the first values.size()
    // entries are compared.
    QVERIFY(bench.manager->GetCPIStageMatrix(&pageValues, &pageFlags, Mode));
    QCOMPARE(pageValues.mid(0, values.size()), values);
    QCOMPARE(pageFlags.mid(0, enabled.size()), enabled);
}

void TestManagerTovik::dpiListWithoutLevelIsRefused()
{
    ManagerBench bench(9);
    QVERIFY(bench.open());
    const QByteArray fileBefore = bench.configBytes();
    // Taking a full snapshot and clearing the log checks two separate things: no command was sent,
    // and no memory changed.
    const QByteArray mouseBefore = bench.mouseImage();
    bench.mouse->clearLog();

    // Both levels are disabled, leaving no level to write, so the call must be refused before any
    // write.
    QVERIFY(!bench.manager->SetCPIList({400, 800}, {0, 0}, Mode));
    QCOMPARE(bench.writeCommands(), 0);
    QVERIFY(bench.mouseImage() == mouseBefore);
    QCOMPARE(bench.configBytes(), fileBefore);
}

void TestManagerTovik::buttonChangeWritesTheTableEncoding_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("button");
    QTest::addColumn<uint>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("changeType");
    QTest::addColumn<uint>("address");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QString>("entry"); // the button's entry afterwards, in file and mouse
    // describeButton prints each entry as four numbers; the 65 in these entries is the key value
    // 0x41 that was passed in.
    QTest::newRow("key A") << 9 << 2 << 0x41u << 0 << int(KeyChange_KeyCombination) << 0x604u << hexBytes("00 00 04 00") << "{2,65,0,0}";
    QTest::newRow("ctrl+A") << 9 << 2 << 0x41u << 1 << int(KeyChange_KeyCombination) << 0x604u << hexBytes("02 00 02 04") << "{2,65,1,0}";
    QTest::newRow("shortcut shift+A") << 9 << 2 << 0x41u << 2 << int(KeyChange_SystemShortcut) << 0x604u << hexBytes("02 00 01 04") << "{2,65,2,0}";
    QTest::newRow("ibis button 2") << 10 << 2 << 0x41u << 0 << int(KeyChange_KeyCombination) << 0x61Cu << hexBytes("00 00 04 00") << "{2,65,0,0}";
    QTest::newRow("disabled") << 9 << 4 << 0u << 0 << int(KeyChange_Disabled) << 0x614u << hexBytes("07 00 00 00") << "{6,0,0,0}";
    QTest::newRow("right button") << 9 << 4 << 0u << 0 << int(KeyChange_RightButton) << 0x614u << hexBytes("03 00 02 00") << "{1,3,0,0}";
    QTest::newRow("DPI+") << 9 << 5 << 0u << 0 << int(KeyChange_DPIUp) << 0x618u << hexBytes("08 00 05 00") << "{1,10,0,0}";
    QTest::newRow("fire") << 9 << 3 << 0u << 0 << int(KeyChange_Fire) << 0x608u << hexBytes("03 01 00 01") << "{1,31,0,0}";
    QTest::newRow("sniper") << 9 << 3 << 0u << 0 << int(KeyChange_Sniper) << 0x608u << hexBytes("09 01 00 00") << "{1,32,0,0}";
    QTest::newRow("macro switch") << 9 << 3 << 0u << 0 << int(KeyChange_MacroSwitch) << 0x608u << hexBytes("09 03 00 00") << "{1,33,0,0}";
    QTest::newRow("media player") << 9 << 3 << 0u << 0 << int(KeyChange_MediaPlayer) << 0x608u << hexBytes("04 01 00 83") << "{3,46,0,0}";
    QTest::newRow("volume up") << 9 << 3 << 0u << 0 << int(KeyChange_VolumeUp) << 0x608u << hexBytes("04 00 00 e9") << "{3,52,0,0}";
    // Restoring Ibis button 6 writes 00 00 1e 00, yet the entry reads back as {1,6,0,0}.
    // readsTheWholeProfile notes that the Ibis line's key on button 6 reads as that button.
    QTest::newRow("restore ibis key 1") << 10 << 6 << 0u << 0 << int(KeyChange_RestoreDefault) << 0x60Cu << hexBytes("00 00 1e 00") << "{1,6,0,0}";
}

void TestManagerTovik::buttonChangeWritesTheTableEncoding()
{
    QFETCH(int, type);
    QFETCH(int, button);
    QFETCH(uint, key);
    QFETCH(int, modifiers);
    QFETCH(int, changeType);
    QFETCH(uint, address);
    QFETCH(QByteArray, code);
    QFETCH(QString, entry);
    ManagerBench bench(type);
    QVERIFY(bench.open());
    // Restoring a button still in its factory state would write the same bytes it already holds.
    // Disabling it first makes the restore visible in memory.
    if (changeType == KeyChange_RestoreDefault) // something to restore from
        QVERIFY(bench.manager->ChangeButtonToKey(button, 0, 0, KeyChange_Disabled, Mode));

    QVERIFY(bench.manager->ChangeButtonToKey(button, key, modifiers, changeType, Mode));
    QCOMPARE(bench.memory(address, 4).toHex(' '), code.toHex(' '));
    // The file entry is checked first. The re-read that follows then checks that decoding the
    // mouse gives the same entry.
    QCOMPARE(describeButton(bench.file().buttons.entry[button - 1]), entry);
    // One encoding both ways: reading the mouse gives back the same assignment.
    QVERIFY(bench.manager->GetProfileData());
    QCOMPARE(describeButton(bench.tovik().currentProfile().buttons.entry[button - 1]), entry);
}

void TestManagerTovik::unknownChangeOrButtonIsRefused_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("changeType");
    // These rows cover ModeSwitch, type 99 (which is not in the table), and buttons outside 1..11.
    // Each must be refused with no write sent and the file unchanged.
    QTest::newRow("mode switch") << 3 << int(KeyChange_ModeSwitch);
    QTest::newRow("unknown type") << 3 << 99;
    QTest::newRow("button 12") << 12 << int(KeyChange_KeyCombination);
    QTest::newRow("button 0") << 0 << int(KeyChange_KeyCombination);
}

void TestManagerTovik::unknownChangeOrButtonIsRefused()
{
    QFETCH(int, button);
    QFETCH(int, changeType);
    ManagerBench bench(9);
    QVERIFY(bench.open());
    const QByteArray fileBefore = bench.configBytes();
    bench.mouse->clearLog();

    QVERIFY(!bench.manager->ChangeButtonToKey(button, 0x41, 0, changeType, Mode));
    QCOMPARE(bench.writeCommands(), 0);
    QCOMPARE(bench.configBytes(), fileBefore);
}

void TestManagerTovik::onlyLeftButtonIsKept()
{
    ManagerBench bench(9);
    QVERIFY(bench.open());
    const QString macro = writeMacroFile("m", 1);
    // The spy counts every refusal concerning button 1. The test expects each one to carry the
    // argument 6.
    QSignalSpy warnings(bench.manager.get(), &USBDriverManger::sig_WarningOnlyLeftButton);
    const QByteArray mouseBefore = bench.mouseImage();

    // Button 1 is the mouse's only left button: nothing may take it, and it is no write error.
    QVERIFY(bench.manager->ChangeButtonToKey(1, 0, 0, KeyChange_MiddleButton, Mode));
    QVERIFY(bench.manager->WriteSingleMacro(1, macro));
    QVERIFY(bench.manager->WriteListMacro({macro}));
    QCOMPARE(warnings.count(), 3);
    for (const QList<QVariant> &warning : warnings)
        QCOMPARE(warning.at(0).toInt(), 6);
    QVERIFY(bench.mouseImage() == mouseBefore);

    // Restoring it to its own function goes through.
    QVERIFY(bench.manager->ChangeButtonToKey(1, 0, 0, KeyChange_RestoreDefault, Mode));
    QCOMPARE(warnings.count(), 3);
    QCOMPARE(bench.memory(0x600, 4).toHex(' '), QByteArray("03 00 01 00"));

    // With a second left button, button 1 is free to change.
    QVERIFY(bench.manager->ChangeButtonToKey(3, 0, 0, KeyChange_LeftButton, Mode));
    QVERIFY(bench.manager->ChangeButtonToKey(1, 0x41, 0, KeyChange_KeyCombination, Mode));
    QCOMPARE(bench.memory(0x600, 4).toHex(' '), QByteArray("00 00 04 00"));
    QCOMPARE(warnings.count(), 3);
}

void TestManagerTovik::restoringButtonOneEndsTheListMacro()
{
    ManagerBench bench(9);
    QVERIFY(bench.open());
    QVERIFY(bench.manager->WriteListMacro({writeMacroFile("a", 1), writeMacroFile("b", 1)}));
    // 0x89E holds the number of macros in the list, here 2.
    QCOMPARE(int(bench.memory(0x89E, 1).at(0)), 2);

    // Restoring button 1 ends the list. The count drops to 0 in both mouse and file, and button 1
    // is the left click again.
    QVERIFY(bench.manager->ChangeButtonToKey(1, 0, 0, KeyChange_RestoreDefault, Mode));
    QCOMPARE(int(bench.memory(0x89E, 1).at(0)), 0);
    QCOMPARE(bench.memory(0x600, 4).toHex(' '), QByteArray("03 00 01 00"));
    const MouseCommonStruct file = bench.file();
    QCOMPARE(int(file.yaQiang.number), 0);
    QCOMPARE(describeButton(file.buttons.entry[0]), QString("{1,1,0,0}"));
    // Button 1's own slot now holds the empty macro (no items, played once), and so does the file.
    QCOMPARE(bench.memory(0xB000, 4).toHex(' '), QByteArray("04 00 01 00"));
    QVERIFY(JsonHandle::getMacroCommonStruct(LeftKey, bench.type, ConfigId).items.isEmpty());
}

void TestManagerTovik::singleMacroGoesToTheButtonsSlot()
{
    ManagerBench bench(9);
    QVERIFY(bench.open());
    const QString path = writeMacroFile("one", 1);

    // RightKey's entry at 0x608 becomes 05 00 01 00, pointing at slot 1, whose block starts at
    // 0x2000.
    QVERIFY(bench.manager->WriteSingleMacro(RightKey, path));
    QCOMPARE(bench.memory(0x2000, OnePairBlock.size()).toHex(' '), OnePairBlock.toHex(' ')); // slot 1
    QCOMPARE(bench.memory(0x608, 4).toHex(' '), QByteArray("05 00 01 00"));
    QCOMPARE(int(bench.file().buttons.entry[RightKey - 1].kind), int(NormalMacroKey));
    // The macro is also stored under the button's number in the selected configuration, with the
    // library file's name and both items.
    const MacroCommonStruct stored = JsonHandle::getMacroCommonStruct(RightKey, bench.type, ConfigId);
    QCOMPARE(stored.name, QString("one"));
    QCOMPARE(stored.items.size(), 2);

    // Read back from the mouse into the manager's macro table.
    QVERIFY(bench.manager->GetProfileData());
    const MacroCommonStruct held = bench.tovik().heldMacro(RightKey);
    QCOMPARE(held.items.size(), 2);
    QCOMPARE(held.items.at(0).keyValue, 0x41);
    QCOMPARE(held.items.at(1).timeLapse, 20);
    QCOMPARE(int(bench.tovik().currentProfile().buttons.entry[RightKey - 1].kind), int(NormalMacroKey));
}

void TestManagerTovik::oneMacroListIsASingleMacroOfButtonOne()
{
    ManagerBench bench(9);
    QVERIFY(bench.open());
    // A second left button is needed first. On the mouse's only left button, WriteListMacro is
    // turned down with the warning shown in onlyLeftButtonIsKept.
    QVERIFY(bench.manager->ChangeButtonToKey(3, 0, 0, KeyChange_LeftButton, Mode)); // a second left button

    // A single path uses no list slot. It becomes a single macro of button 1, stored in slot 10 at
    // 0xB000, and the entry 05 00 0a 00 names slot 10.
    QVERIFY(bench.manager->WriteListMacro({writeMacroFile("one", 1)}));
    QCOMPARE(bench.memory(0xB000, OnePairBlock.size()).toHex(' '), OnePairBlock.toHex(' ')); // slot 10
    QCOMPARE(bench.memory(0x600, 4).toHex(' '), QByteArray("05 00 0a 00"));
    QCOMPARE(int(bench.file().buttons.entry[0].kind), int(NormalMacroKey));
}

void TestManagerTovik::macroListFillsTheListSlots()
{
    // On the receiver link every slot write travels as a relayed request.
    ManagerBench bench(9, Link::Receiver);
    QVERIFY(bench.open());
    const QStringList paths = {writeMacroFile("a", 1), writeMacroFile("b", 2), writeMacroFile("c", 3)};

    QVERIFY(bench.manager->WriteListMacro(paths));
    // Each block is a 4-byte header plus 6 bytes per pair, so 1, 2 and 3 pairs give 10, 16 and 22.
    // Slot n starts at 0x10000 + n * 0x1000.
    const QList<int> lengths = {10, 16, 22};
    for (int slot = 0; slot < 3; ++slot) {
        QCOMPARE(int(readWord(reinterpret_cast<const std::uint8_t *>(bench.memory(0x10000 + slot * 0x1000, 2).constData()))),
                 lengths.at(slot));
        QCOMPARE(JsonHandle::getMacroCommonStruct(PullDownMacro1 + slot, bench.type, ConfigId).items.size(),
                 2 * (slot + 1));
    }
    // 0x89D is the list pointer, starting at 0, and 0x89E is the count, 3.
    QCOMPARE(bench.memory(0x89D, 2).toHex(' '), QByteArray("00 03")); // pointer 0, count 3
    // In memory, button 1 still holds the left-click entry, while the file records it as the
    // list-macro key.
    QCOMPARE(bench.memory(0x600, 4).toHex(' '), QByteArray("03 00 01 00")); // plays from the left click
    const MouseCommonStruct file = bench.file();
    QCOMPARE(int(file.yaQiang.number), 3);
    QCOMPARE(describeButton(file.buttons.entry[0]), describeButton(makeListMacroKeyParameter()));
    // The mouse reads back as holding a list macro on button 1.
    QVERIFY(bench.manager->GetProfileData());
    QCOMPARE(describeButton(bench.tovik().currentProfile().buttons.entry[0]),
             describeButton(makeListMacroKeyParameter()));
}

void TestManagerTovik::macroListBeyondTheSlotsIsRefused_data()
{
    QTest::addColumn<int>("macros");
    QTest::addColumn<int>("longPairs"); // key presses of the second macro
    QTest::newRow("four macros") << 4 << 1;
    QTest::newRow("none") << 0 << 1;
    // 3000 pairs make 4 + 6 * 3000 = 18004 bytes, more than a 0x1000 (4096-byte) slot. Four macros
    // exceed the three list slots, and an empty list has nothing to write.
    QTest::newRow("thousands of items") << 2 << 3000;
}

void TestManagerTovik::macroListBeyondTheSlotsIsRefused()
{
    QFETCH(int, macros);
    QFETCH(int, longPairs);
    ManagerBench bench(9);
    QVERIFY(bench.open());
    QStringList paths;
    for (int i = 0; i < macros; ++i)
        paths << writeMacroFile(QString::number(i), i == 1 ? longPairs : 1);
    const QByteArray fileBefore = bench.configBytes();
    const QByteArray mouseBefore = bench.mouseImage();

    // The refusal must come before any write: the mouse image and the file bytes both stay as they
    // were.
    QVERIFY(!bench.manager->WriteListMacro(paths));
    QVERIFY(bench.mouseImage() == mouseBefore);
    QCOMPARE(bench.configBytes(), fileBefore);
}

void TestManagerTovik::macroListFailingHalfWayStaysEmpty()
{
    ManagerBench bench(9);
    QVERIFY(bench.open());
    // A valid two-macro list is written first, so the mouse and the file already hold a list when
    // the next write fails.
    QVERIFY(bench.manager->WriteListMacro({writeMacroFile("a", 1), writeMacroFile("b", 1)}));
    // The mouse stops taking writes to the second list slot.
    bench.mouse->failWritesFrom = 0x11000;
    bench.mouse->failWritesTo = 0x12000;

    QVERIFY(!bench.manager->WriteListMacro({writeMacroFile("c", 1), writeMacroFile("d", 1), writeMacroFile("e", 1)}));
    // No list plays a slot that holds something else: mouse and file both have none, and
    // button 1 is the left button again.
    QCOMPARE(int(bench.memory(0x89E, 1).at(0)), 0);
    QCOMPARE(bench.memory(0x600, 4).toHex(' '), QByteArray("03 00 01 00"));
    const MouseCommonStruct file = bench.file();
    QCOMPARE(int(file.yaQiang.number), 0);
    QCOMPARE(describeButton(file.buttons.entry[0]), QString("{1,1,0,0}"));
    // The manager's profile must match the file as a whole, not just the fields checked above.
    QCOMPARE(describeRecord(bench.tovik().currentProfile()), describeRecord(file));
}

void TestManagerTovik::batteryPercentOfRawReading_data()
{
    QTest::addColumn<uint>("raw");
    QTest::addColumn<uint>("percent");
    // The rows pin the edges: a reading of 0 gives 0, any nonzero reading up to 540 gives 1, and
    // 541 gives 2. A reading of 674 or more gives 100, and 638 gives 51.
    QTest::newRow("600") << 600u << 14u;
    QTest::newRow("541") << 541u << 2u;
    QTest::newRow("540") << 540u << 1u;
    QTest::newRow("1") << 1u << 1u;
    QTest::newRow("0") << 0u << 0u;
    QTest::newRow("674") << 674u << 100u;
    QTest::newRow("700") << 700u << 100u;
    QTest::newRow("637 step") << 638u << 51u;
}

void TestManagerTovik::batteryPercentOfRawReading()
{
    QFETCH(uint, raw);
    QFETCH(uint, percent);
    // Type 17 on the receiver. Only OpenDevice is called, because the battery reading needs no
    // profile.
    ManagerBench bench(17, Link::Receiver);
    QVERIFY(bench.manager->OpenDevice());
    bench.mouse->setBatteryRaw(raw);
    // 999 is outside the range of results, so a call that does not write the value cannot pass.
    DWORD value = 999;
    QVERIFY(bench.manager->GetBatteryPower(&value));
    QCOMPARE(uint(value), percent);
}

void TestManagerTovik::reportRateOfInterval_data()
{
    QTest::addColumn<QByteArray>("interval");
    QTest::addColumn<int>("index");
    // Intervals of 1, 4 and 8 give indices 3, 1 and 0. Other raw intervals come back unchanged as
    // the index: 3 reads as 3, and 5 reads as 5.
    QTest::newRow("1 ms") << hexBytes("01 00 00 00") << 3;
    QTest::newRow("4 ms") << hexBytes("04 00 00 00") << 1;
    QTest::newRow("8 ms") << hexBytes("08 00 00 00") << 0;
    QTest::newRow("unexpected 3") << hexBytes("03 00 00 00") << 3;
    QTest::newRow("unexpected 5") << hexBytes("05 00 00 00") << 5;
}

void TestManagerTovik::reportRateOfInterval()
{
    QFETCH(QByteArray, interval);
    QFETCH(int, index);
    ManagerBench bench(10);
    QVERIFY(bench.manager->OpenDevice());
    // The raw interval is placed straight into the mouse at 0x880, bypassing the manager, before
    // the getter reads it.
    bench.mouse->setMemory(0x880, interval);
    // -1 is not among the expected indices, so a call that leaves the rate untouched fails.
    int rate = -1;
    QVERIFY(bench.manager->GetReportRate(&rate, Mode));
    QCOMPARE(rate, index);
}

void TestManagerTovik::pairedMouseIdThroughTheReceiver()
{
    ManagerBench bench(16, Link::Receiver);
    // Both the paired mouse's id and its firmware version are read from the virtual mouse through
    // the receiver.
    QVERIFY(bench.manager->OpenDevice());
    int pid = 0;
    QVERIFY(bench.manager->GetMousePid(&pid));
    QCOMPARE(pid, 0x4137);
    int version = 0;
    QVERIFY(bench.manager->GetFwVersion(&version));
    QCOMPARE(version, 0x21);
}

void TestManagerTovik::pictureRemovalShowsTheDpi()
{
    ManagerBench bench(9);
    QVERIFY(bench.open());
    // Picture mode is switched on and a two-byte file is placed at configuration 1's picture path,
    // so there is both a mode and a file to remove.
    QVERIFY(bench.manager->SetOLEDScreenParameter(ShowUserPicture));
    const QString picture = currentPicturePath(bench.type, QString::number(ConfigId));
    QVERIFY(writeRaw(picture, "BM"));

    // Configuration "0" removes the picture. The mouse gets 07 at 0x8A0 and 01 00 at 0x8AD, the
    // file returns to ShowDPIValue with number 7 (the factory state), and the picture file is
    // deleted.
    QVERIFY(bench.manager->WriteImageToMouse(MouseType(bench.type), "0", 0, Mode));
    QCOMPARE(bench.memory(0x8A0, 4).toHex(' '), QByteArray("07 00 00 00"));
    QCOMPARE(bench.memory(0x8AD, 2).toHex(' '), QByteArray("01 00"));
    QCOMPARE(int(bench.file().oled.mode), int(ShowDPIValue));
    QCOMPARE(int(bench.file().oled.number), 7);
    QCOMPARE(bench.manager->GetOLEDScreenParameter(), int(ShowDPIValue));
    QVERIFY(!QFileInfo::exists(picture));
}

void TestManagerTovik::pictureIsWrittenToTheScreen()
{
    ManagerBench bench(17);
    QVERIFY(bench.open());
    // The top eight rows white, the rest black. A picture file keeps white as bit 0, and a bit 0
    // is a lit dot: page 0 (rows 0..7) all lit, pages 1..5 dark.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(255, 255, 255));
    // The image is saved as configuration "2"'s picture in one-bit BMP form, the format the
    // manager reads.
    QVERIFY(image.convertToFormat(QImage::Format_Mono).save(currentPicturePath(bench.type, "2"), "BMP"));

    QVERIFY(bench.manager->WriteImageToMouse(MouseType(bench.type), "2", 0, Mode));
    QCOMPARE(bench.memory(0x22000, 384).toHex(), (QByteArray(64, '\xff') + QByteArray(320, '\0')).toHex());
    // Showing a picture writes 08 at 0x8A0 and 08 00 at 0x8AD, and the file records
    // ShowUserPicture with number 8.
    QCOMPARE(bench.memory(0x8A0, 4).toHex(' '), QByteArray("08 00 00 00"));
    QCOMPARE(bench.memory(0x8AD, 2).toHex(' '), QByteArray("08 00"));
    QCOMPARE(int(bench.file().oled.mode), int(ShowUserPicture));
    QCOMPARE(int(bench.file().oled.number), 8);

    // A configuration without a picture, or with one that claims an absurd size, blanks the
    // screen rather than fail or decode it.
    QVERIFY(writeRaw(currentPicturePath(bench.type, "3"),
                     hexBytes("42 4d 36 00 00 00 00 00 00 00 36 00 00 00 28 00 00 00 00 00 01 00 00 00 01 00 01 00 18 00")));
    for (const char *configuration : {"3", "4"}) {
        // The picture area is refilled with 11 before each call, so each call must itself
        // overwrite all 384 bytes with ff.
        bench.mouse->setMemory(0x22000, QByteArray(384, '\x11'));
        QVERIFY(bench.manager->WriteImageToMouse(MouseType(bench.type), configuration, 0, Mode));
        QCOMPARE(bench.memory(0x22000, 384), QByteArray(384, '\xff'));
    }
}

void TestManagerTovik::oldTextFilesAreKeptAsBackups()
{
    ManagerBench bench(10);
    QMap<QString, QByteArray> contents;
    // Files 0..5 are written except number 3, so a missing file must be skipped without stopping
    // the conversion of the rest.
    for (int i = 0; i <= 5; ++i) {
        if (i == 3)
            continue; // a user who had only some of them
        const QString path = UsbDriverMangerFalcon::getConfigFilePath(bench.type, i);
        contents.insert(path, "old configuration " + QByteArray::number(i));
        QVERIFY(writeRaw(path, contents.value(path)));
    }
    // A backup of an earlier run is not overwritten.
    const QString fileOne = UsbDriverMangerFalcon::getConfigFilePath(bench.type, 1);
    QVERIFY(writeRaw(fileOne + ".bak", "earlier backup"));

    // Each old file is moved aside as .bak. File 1 already has a .bak, so its copy goes to .bak2
    // and the earlier backup is kept.
    bench.manager->TurnOldTxtFileToNewJsonFile();
    for (auto it = contents.cbegin(); it != contents.cend(); ++it) {
        QVERIFY2(!QFileInfo::exists(it.key()), qPrintable(it.key()));
        const QString backup = it.key() == fileOne ? fileOne + ".bak2" : it.key() + ".bak";
        QCOMPARE(readRaw(backup), it.value());
    }
    QCOMPARE(readRaw(fileOne + ".bak"), QByteArray("earlier backup"));

    // Nothing left to put aside: a second run changes nothing.
    bench.manager->TurnOldTxtFileToNewJsonFile();
    QVERIFY(!QFileInfo::exists(fileOne + ".bak3"));
}

void TestManagerTovik::defaultOldTextFilesComeAndGo()
{
    ManagerBench bench(9);
    // Files 1..5 are created but not file 0. Each holds the 128-byte default legacy record for
    // type 9 followed by 56 zero bytes, 184 bytes in all.
    bench.manager->CreateDefaultOldTxtFiles();
    const QByteArray legacy(reinterpret_cast<const char *>(JsonHandle::defaultLegacyMouseData128(9).bytes), 128);
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(readRaw(UsbDriverMangerFalcon::getConfigFilePath(bench.type, i)), legacy + QByteArray(56, '\0'));
    QVERIFY(!QFileInfo::exists(UsbDriverMangerFalcon::getConfigFilePath(bench.type, 0)));

    // The removal covers the same five numbers, and every one of those files must be gone
    // afterwards.
    bench.manager->RemoveOldTxtFiles();
    for (int i = 1; i <= 5; ++i)
        QVERIFY(!QFileInfo::exists(UsbDriverMangerFalcon::getConfigFilePath(bench.type, i)));
}

void TestManagerTovik::realClockReadAndChange()
{
    // No fake clock: the transport's real 10 ms polls against the mouse's real answer times.
    ManagerBench bench(9, Link::Receiver, false);
    QVERIFY(bench.open());
    // Hz500 writes the interval 02 00 00 00 and stores Hz500 in the file, the same encoding the
    // fake-clock tests see.
    QVERIFY(bench.manager->SetReportRate(Hz500, Mode));
    QCOMPARE(bench.memory(0x880, 4).toHex(' '), QByteArray("02 00 00 00"));
    QCOMPARE(int(bench.file().reportRate), int(Hz500));
}

QTEST_GUILESS_MAIN(TestManagerTovik)
#include "tst_ManagerTovik.moc"
