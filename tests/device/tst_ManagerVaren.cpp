/*
 * Checks a Varen-family mouse manager against a simulated mouse: the profile it reads, each
 * setting it writes, macros, loading stored configurations, the OLED picture and the conversion of
 * old text configuration files. Each test builds a VarenManagerRig, usually opens and reads the
 * mouse first, then calls one manager method. It then compares three things: the bytes the virtual
 * mouse now holds, the log of writes the mouse saw, and the JSON record saved for the selected
 * configuration. Fault injection on the mouse shows that a refused write changes neither the file
 * nor the manager's held profile.
 */
#include "TranslatorTestSupport.h"
#include "VarenManagerRig.h"

#include "profile/KeyCodeTables.h"
#include "profile/stores/ConfigQueries.h"

#include <QImage>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

// Short wrapper so the case tables can build expected button parameters in one call; modifier
// defaults to no modifier.
MouseButtonParameter param(int kind, int value, int modifier = 0)
{
    return makeButtonParameter(kind, value, modifier);
}

// "offset:hex bytes|offset:hex bytes" against the settings area.
void compareSettings(const QByteArray &settings, const QString &expected)
{
    // Each "|"-separated part is "offset:hex bytes". For "6:05|58:08 10 00 40 40" this checks 1
    // byte at offset 6 and then 5 bytes at offset 58. Both sides are compared as spaced hex
    // strings so a failure prints the bytes. mid() stops at the end of the area, so an offset past
    // the end gives a shorter string and fails.
    for (const QString &part : expected.split('|', Qt::SkipEmptyParts)) {
        const int offset = part.section(':', 0, 0).toInt();
        const QByteArray bytes = hexBytes(part.section(':', 1));
        QCOMPARE(QString::fromLatin1(settings.mid(offset, bytes.size()).toHex(' ')),
                 QString::fromLatin1(bytes.toHex(' ')));
    }
}

// Two events for one key, the second argument 0 then 1, each with its own delay; most macros in
// these tests are built from these pairs.
QList<MacroItem> keyTap(int virtualKey, int downDelay, int upDelay)
{
    return {keyEvent(virtualKey, 0, downDelay), keyEvent(virtualKey, 1, upDelay)};
}

// One row of eachSettingReachesMouseAndFile: a manager call, the settings bytes it must produce
// and a predicate on the saved file record.
struct SettingCase
{
    // Row name shown by QtTest; also the data tag.
    const char *name;
    // Applies the change to an already opened and read manager; must return true for the row to
    // pass.
    std::function<BOOL(UsbDriverManger_Osprey &)> change;
    const char *settings; // expected bytes of the osprey's settings area
    // Checked against the JSON record after the change; its failure message prints the whole
    // record.
    std::function<bool(const MouseCommonStruct &)> inFile;
};

// Each field is truncated to 8 bits by the casts, so values above 255 wrap rather than fail.
LightColorZone zone(int mode, int speed, int brightness, COLORREF color)
{
    LightColorZone z;
    z.mode = std::uint8_t(mode);
    z.speed = std::uint8_t(speed);
    z.brightness = std::uint8_t(brightness);
    z.color = color;
    return z;
}

const QList<SettingCase> &settingCases()
{
    // Built once and returned by reference, so the _data function and the test body index the same
    // list and a row number always names the same case.
    static const QList<SettingCase> cases = {
        {"report rate 250 Hz", [](auto &m) { return m.SetReportRate(Hz250, 1); }, "0:01",
         [](const auto &f) { return f.reportRate == Hz250; }},
        {"dpi list with a level off",
         [](auto &m) { return m.SetCPIList({400, 800, 1600, 3200, 16000}, {1, 1, 0, 1, 1}, 1); },
         "6:05|58:08 10 00 40 40|66:00 00 00 00 01|74:08 10 00 40 40|82:00 00 00 00 01",
         [](const auto &f) {
             // Level 2 was passed disabled, so enable[2] is 0 while its neighbour stays enabled;
             // number counts every passed level, enabled or not.
             return f.dpi.number == 5 && f.dpi.value[4] == 16000 && f.dpi.enable[2] == 0 && f.dpi.enable[3] == 1;
         }},
        {"both light zones",
         [](auto &m) {
             // Both zones are set in one call, so one settings comparison covers the two zone rows
             // at once.
             LightColorParam light;
             light.wheel = zone(BreathMode, 5, 9, makeColorRef(0x40, 0x80, 0xFF));
             light.logo = zone(ContinueLight, 3, 7, makeColorRef(0xFF, 0, 0));
             return m.SetLightParameter(light, 1);
         },
         "14:81 07 0a 82 09 00|20:ff 00 00|26:03|39:40 80 ff|45:05",
         [](const auto &f) {
             return f.wheelLight.mode == BreathMode && f.wheelLight.blue == 0xFF && f.logoLight.brightness == 7
                    && f.logoLight.red == 0xFF && f.wheelLight.speed == 5;
         }},
        {"wheel colour", [](auto &m) { return m.SetMouseColor(true, makeColorRef(1, 2, 3), 1); }, "39:01 02 03",
         [](const auto &f) { return f.wheelLight.red == 1 && f.wheelLight.green == 2 && f.wheelLight.blue == 3; }},
        {"logo light mode", [](auto &m) { return m.SetMouseLightMode(false, LightCircle, 1); }, "14:83",
         [](const auto &f) { return f.logoLight.mode == LightCircle; }},
        {"wheel brightness", [](auto &m) { return m.SetContinueLightDegree(true, 200, 1); }, "18:c8",
         [](const auto &f) { return f.wheelLight.brightness == 200; }},
        {"logo breathing speed", [](auto &m) { return m.SetBreathSpeed(false, 6, 1); }, "26:06",
         [](const auto &f) { return f.logoLight.speed == 6; }},
        {"oled shows the apm", [](auto &m) { return m.SetOLEDScreenParameter(ShowUserAPM); }, "11:04",
         [](const auto &f) { return f.oled.mode == ShowUserAPM; }},
        {"oled brightness", [](auto &m) { return m.SetOLEDScreenLightIntensity(77); }, "12:4d",
         [](const auto &f) { return f.oled.brightness == 77; }},
        {"right button to ctrl+shift+A", [](auto &m) { return m.ChangeButtonToKey(3, 'A', 3, 21, 1); }, "94:00 03 04 00",
         [](const auto &f) { return f.buttons.entry[2] == param(ButtonKey, 'A', 3); }},
        {"back button to media player", [](auto &m) { return m.ChangeButtonToKey(5, 0, 0, 46, 1); }, "102:03 01 83 00",
         [](const auto &f) { return f.buttons.entry[4] == param(MediaKey, MediaPlayer); }},
        {"forward button disabled", [](auto &m) { return m.ChangeButtonToKey(4, 0, 0, 0, 1); }, "106:00 00 00 00",
         [](const auto &f) { return f.buttons.entry[3] == param(ForbiddenKey, 0); }},
        {"middle button to dpi up", [](auto &m) { return m.ChangeButtonToKey(2, 0, 0, 10, 1); }, "98:07 00 01 00",
         [](const auto &f) { return f.buttons.entry[1] == param(MouseKey, DPIAdd); }},
        {"wheel back restored after a key",
         [](auto &m) { return m.ChangeButtonToKey(9, 'B', 0, 21, 1) && m.ChangeButtonToKey(9, 0, 0, 24, 1); },
         "150:04 00 02 00", [](const auto &f) { return f.buttons.entry[8] == param(MouseKey, WheelBack); }},
    };
    // Rows that change a button show the mapping from button number to record entry: number 3
    // lands in entry[2], 5 in entry[4], 4 in entry[3], 2 in entry[1] and 9 in entry[8], i.e.
    // number minus one.
    return cases;
}

} // namespace

// Each slot opens its own rig, so no test depends on the state another one leaves behind.
class TestManagerVaren : public QObject
{
    Q_OBJECT

private slots:
    // Silences the manager's debug output for the whole run.
    void initTestCase() { quietDebugLog(); }

    void factoryPlugsTheVarenManagerIn_data();
    void factoryPlugsTheVarenManagerIn();
    void readsTheWholeProfile_data();
    void readsTheWholeProfile();
    void unknownReportRateLeavesTheCallersValue();
    void failedReadsAreCounted();
    void unreadableMacroBlockKeepsTheMacroHeld();
    void eachSettingReachesMouseAndFile_data();
    void eachSettingReachesMouseAndFile();
    void everyWriteMarksConfigurationOne();
    void refusedWriteLeavesFileAndProfile_data();
    void refusedWriteLeavesFileAndProfile();
    void dpiListBeyondSevenLevelsIsClamped();
    void dpiListWithoutLevelsIsRefused();
    void nothingSelectedMeansNothingSaved();

    void onlyLeftClickIsKept_data();
    void onlyLeftClickIsKept();
    void singleMacroGoesToItsBlockThenTheButton();
    void macroLongerThanABlockIsRefused();
    void changedButtonLosesItsMacroOnlyOnceWritten();
    void listMacrosFillTheListBlocks();
    void listMacroRefusals_data();
    void listMacroRefusals();

    void loadWritesMacrosAndProfile();
    void compareWithTheSelectedFile();
    void loadMigratesAnOldConfiguration();
    void loadedLevelOutsideTheListIsClamped_data();
    void loadedLevelOutsideTheListIsClamped();
    void loadWithAMacroTheMouseCannotTakeFails();

    void pictureGoesOutTwiceAndReadsBack_data();
    void pictureGoesOutTwiceAndReadsBack();
    void pictureOfAnotherSizeIsNoPicture();

    void oldTextFilesBecomeLegacyConfigurations();
    void oldTextFileShorterThanItsRecordIsKept();
    void oldTextFilesWaitForTheFirstOne();
    void oldTextFilesCanBeRemoved();
};

// Every type listed here is expected to get the same manager class from the factory.
void TestManagerVaren::factoryPlugsTheVarenManagerIn_data()
{
    QTest::addColumn<int>("type");
    for (int type : {7, 8, 11, 12, 13})
        QTest::addRow("type %d", type) << type;
}

// The factory returns an owning unique_ptr; the manager must have no Qt parent, or the parent
// would delete it a second time.
void TestManagerVaren::factoryPlugsTheVarenManagerIn()
{
    QFETCH(int, type);
    const std::unique_ptr<USBDriverManger> manager = createModelManager(MouseType(type));
    QVERIFY(qobject_cast<UsbDriverManger_Osprey *>(manager.get()));
    QVERIFY(!manager->parent());
    // A wired family: no battery, and nothing read yet.
    DWORD battery = 7;
    // The call must fail for these types; the value in battery is not checked afterwards.
    QVERIFY(!manager->GetBatteryPower(&battery));
    // The error count starts at zero before any profile read.
    QCOMPARE(manager->GetErrorCount(), 0);
}

void TestManagerVaren::readsTheWholeProfile_data()
{
    // The type and the factory DPI levels expected for it; a row's list may be shorter than the
    // model's level count, and only the listed levels are compared.
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("dpi");
    // The factory levels: table models 400 to 3200 and one level off, the others in steps of
    // 50 DPI; the level count is the model's.
    QTest::newRow("crane") << 7 << QList<int>{400, 800, 1600, 3200, 0};
    QTest::newRow("osprey") << 8 << QList<int>{800, 1600, 3200, 6400, 12000, 0, 0};
    QTest::newRow("heron") << 11 << QList<int>{400, 800, 1600, 3100, 0, 0, 0};
    QTest::newRow("stork") << 12 << QList<int>{800, 1600, 3200, 6400, 12000};
    QTest::newRow("egret") << 13 << QList<int>{800, 1600, 3200, 6400, 12000, 0, 0};
}

void TestManagerVaren::readsTheWholeProfile()
{
    QFETCH(int, type);
    QFETCH(QList<int>, dpi);
    // The rig is built for this row's type, so each model reads its own factory profile.
    VarenManagerRig rig(type);
    const QByteArray macro = hexBytes("00 02 32 04 b2 04 00 00");
    // Set before the read so the manager's read of the profile also fetches this macro block.
    rig.mouse->setMacroBlock(144, macro); // button 3's block
    QVERIFY(rig.openAndRead());

    const MouseCommonStruct &r = rig.manager->commonProfile();
    QCOMPARE(int(r.reportRate), int(Hz1000));
    QCOMPARE(int(r.dpi.gear), 1);
    // The level count read back must equal the model's maximum from getMaxDPIGearByMouseType.
    QCOMPARE(int(r.dpi.number), getMaxDPIGearByMouseType(type));
    for (int level = 0; level < dpi.size(); ++level)
        QCOMPARE(int(r.dpi.value[level]), dpi.at(level));
    // The factory zones carry mode code 1, which no light mode has: it reads as off.
    QCOMPARE(describeZone(r.logoLight), describeZone(makeLightZoneParameter(CloseLight, 0xFF, 5, 0xFF, 0, 0)));
    // Compared through describe* strings so a mismatch prints every field of the zone.
    QCOMPARE(describeZone(r.wheelLight), describeZone(makeLightZoneParameter(CloseLight, 0xFF, 5, 0, 0, 0xFF)));
    QCOMPARE(int(r.oled.mode), int(ShowDPIValue));
    QCOMPARE(describeButton(r.buttons.entry[0]), describeButton(param(MouseKey, LeftKey)));
    QCOMPARE(describeButton(r.buttons.entry[9]), describeButton(param(MouseKey, DPIAdd)));
    QCOMPARE(describeButton(r.buttons.entry[13]), describeButton(param(MouseKey, Custom3)));

    // The block placed at 144 must come back as the right button's macro: repeat 2 and one tap of
    // A with 50 ms each way.
    const MacroCommonStruct &read = rig.manager->buttonMacro(RightKey);
    QCOMPARE(read.repeatTimes, 2);
    QCOMPARE(describeMacro(read), describeMacro(MacroCommonStruct{0, 2, 0, {}, {}, keyTap('A', 50, 50)}));

    int version = 0;
    QVERIFY(rig.manager->GetFwVersion(&version));
    // The simulated firmware answers version 0x0102.
    QCOMPARE(version, 0x0102);
}

void TestManagerVaren::unknownReportRateLeavesTheCallersValue()
{
    // With no argument the rig is built for its default type.
    VarenManagerRig rig;
    QByteArray area = rig.mouse->profileArea();
    // Byte 242 of the profile area is given 7 before the read; GetReportRate must still succeed
    // but leave the caller's 2 in place.
    area[242] = 7;
    rig.mouse->setProfileArea(area);
    QVERIFY(rig.openAndRead());
    int index = 2;
    QVERIFY(rig.manager->GetReportRate(&index, 1));
    QCOMPARE(index, 2);
}

void TestManagerVaren::failedReadsAreCounted()
{
    VarenManagerRig rig;
    QVERIFY(rig.manager->OpenDevice());
    // The fault covers four reads: the loop shows each failure raising the count by one, and the
    // fifth read succeeds.
    rig.mouse->setFault(VirtualFault::BadChecksum, 4);
    for (int failed = 1; failed <= 4; ++failed) {
        QVERIFY(!rig.manager->GetProfileData());
        QCOMPARE(rig.manager->GetErrorCount(), failed);
    }
    QVERIFY(rig.manager->GetProfileData());
    // A successful read sets the error count back to zero instead of lowering it one step.
    QCOMPARE(rig.manager->GetErrorCount(), 0);
}

void TestManagerVaren::unreadableMacroBlockKeepsTheMacroHeld()
{
    VarenManagerRig rig;
    // A first read with a valid block, so the manager holds a two-item macro for the right button.
    rig.mouse->setMacroBlock(144, hexBytes("00 01 32 04 b2 04 00 00"));
    QVERIFY(rig.openAndRead());
    const MacroCommonStruct held = rig.manager->buttonMacro(RightKey);
    QCOMPARE(held.items.size(), 2);

    rig.mouse->setMacroBlock(144, hexBytes("00 01 0a 05 00 00"));
    // The profile answer comes, every block answer after it is lost.
    rig.mouse->setFault(VirtualFault::MissingAnswer, -1, 1);
    // The profile read still succeeds although every later block answer is lost.
    QVERIFY(rig.manager->GetProfileData());
    // The held macro must match what was held before, not the block now on the mouse nor an empty
    // macro.
    QCOMPARE(describeMacro(rig.manager->buttonMacro(RightKey)), describeMacro(held));
}

void TestManagerVaren::eachSettingReachesMouseAndFile_data()
{
    QTest::addColumn<int>("index");
    // One row per SettingCase, named by its case; the row carries only the index into
    // settingCases().
    for (int i = 0; i < settingCases().size(); ++i)
        QTest::newRow(settingCases().at(i).name) << i;
}

void TestManagerVaren::eachSettingReachesMouseAndFile()
{
    QFETCH(int, index);
    const SettingCase &c = settingCases().at(index);
    VarenManagerRig rig;
    QVERIFY(rig.openAndRead());
    // Snapshot of the settings area as the mouse had it after the read, used for the tail check
    // below.
    const QByteArray before = rig.settings();

    // c.change receives the manager by reference; the row fails if the call returns FALSE.
    QVERIFY(c.change(*rig.manager));
    compareSettings(rig.settings(), QString::fromLatin1(c.settings));
    // Bytes the change does not own stay as the mouse had them.
    QCOMPARE(rig.settings().mid(154), before.mid(154));
    const QStringList writes = rig.writes();
    QVERIFY(!writes.isEmpty());
    // Duplicates collapse in the set, so a change may send several profile writes but never a
    // block or picture write.
    QCOMPARE(QSet<QString>(writes.begin(), writes.end()), QSet<QString>{"profile"});
    const MouseCommonStruct file = rig.fileRecord();
    QVERIFY2(c.inFile(file), qPrintable(describeRecord(file)));
    // The rest of the file is the manager's record too, and the configuration keeps its name.
    const MouseCommonStruct &held = rig.manager->commonProfile();
    // The two zones and all 14 button entries in the file must equal the manager's held record,
    // not only the field the change touched.
    QCOMPARE(describeZone(file.logoLight), describeZone(held.logoLight));
    QCOMPARE(describeZone(file.wheelLight), describeZone(held.wheelLight));
    for (int b = 0; b < 14; ++b)
        QCOMPARE(describeButton(file.buttons.entry[b]), describeButton(held.buttons.entry[b]));
    // Saving must not rename the selected configuration in the configuration index.
    QCOMPARE(getConfigNameById(VarenManagerRig::SelectedId, rig.type, "AFile/ConfigJsonFile"), QStringLiteral("默认配置"));
}

void TestManagerVaren::everyWriteMarksConfigurationOne()
{
    VarenManagerRig rig;
    QVERIFY(rig.openAndRead());
    // Choosing configuration 3 is answered from the manager without any write to the mouse.
    QVERIFY(rig.manager->SetCurrentConfigure(3));
    int configure = 0;
    QVERIFY(rig.manager->GetCurrentConfigure(&configure));
    QCOMPARE(configure, 3);
    QCOMPARE(rig.writes(), QStringList());
    QVERIFY(rig.manager->SetReportRate(Hz500, 1));
    // The next write still puts 1 in the first byte of the profile area, whatever
    // SetCurrentConfigure was given.
    QCOMPARE(int(rig.mouse->profileArea().at(0)), 1);
}

void TestManagerVaren::refusedWriteLeavesFileAndProfile_data()
{
    // Each row names the fault and whether the mouse's settings ended up with the refused DPI list
    // anyway.
    QTest::addColumn<VirtualFault>("fault");
    QTest::addColumn<bool>("mouseTookIt");
    QTest::newRow("gone before the write") << VirtualFault::DisappearMidTransfer << false;
    // The record arrived, but the mouse never said it was done: still a failure.
    QTest::newRow("status never read") << VirtualFault::MissingAnswer << true;
    QTest::newRow("busy in every poll") << VirtualFault::Busy << true;
}

// A first successful write gives a known file and held record to compare against after the refused
// one.
void TestManagerVaren::refusedWriteLeavesFileAndProfile()
{
    QFETCH(VirtualFault, fault);
    QFETCH(bool, mouseTookIt);
    VarenManagerRig rig;
    QVERIFY(rig.openAndRead());
    QVERIFY(rig.manager->SetReportRate(Hz500, 1));
    const QByteArray file = readRaw(rig.configPath());
    const QString held = describeRecord(rig.manager->commonProfile());

    rig.mouse->setFault(fault);
    // Two levels are sent, so settings byte 6 would read 2 if the mouse took them.
    QVERIFY(!rig.manager->SetCPIList({1000, 2000}, {1, 1}, 1));
    // Whether or not the mouse took the bytes, the file and the held profile must stay as they
    // were before the failed call.
    QCOMPARE(readRaw(rig.configPath()), file);
    QCOMPARE(describeRecord(rig.manager->commonProfile()), held);
    // DisappearMidTransfer fails before the mouse gets the record; the other two fail after it.
    QCOMPARE(rig.settings().at(6) == 2, mouseTookIt);

    // The next change carries only itself, and mouse and file agree again.
    rig.mouse->clearFaults();
    // Only the disappearing fault unplugs the mouse, so it is plugged back in only when needed
    // before reopening.
    if (!rig.mouse->isPlugged())
        rig.bench.backend.plug(rig.mouse);
    QVERIFY(rig.manager->OpenDevice());
    QVERIFY(rig.manager->SetMouseColor(false, makeColorRef(9, 9, 9), 1));
    // The later colour change must not carry the refused two-level list: byte 6 and the file both
    // show the model's full level count, while the earlier report rate of Hz500 is still saved.
    QCOMPARE(int(rig.settings().at(6)), int(rig.fileRecord().dpi.number));
    QCOMPARE(int(rig.fileRecord().dpi.number), getMaxDPIGearByMouseType(rig.type));
    QCOMPARE(int(rig.fileRecord().reportRate), int(Hz500));
}

void TestManagerVaren::dpiListBeyondSevenLevelsIsClamped()
{
    VarenManagerRig rig;
    QVERIFY(rig.openAndRead());
    const QByteArray before = rig.settings();
    // Nine levels are passed; only the first seven reach the mouse and the file.
    QVERIFY(rig.manager->SetCPIList({100, 200, 300, 400, 500, 600, 700, 800, 900}, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 1));
    // Byte 6 reads 07, and both seven-byte level rows start at 58 and 74.
    compareSettings(rig.settings(), "6:07|58:02 04 06 08 0a 0c 0e|74:02 04 06 08 0a 0c 0e");
    // The byte after each seven-level row is not a level.
    for (int offset : {65, 73, 81, 89})
        QCOMPARE(rig.settings().at(offset), before.at(offset));
    // The file keeps the clamped count of 7, not the 9 that was passed.
    QCOMPARE(int(rig.fileRecord().dpi.number), 7);
}

void TestManagerVaren::dpiListWithoutLevelsIsRefused()
{
    VarenManagerRig rig;
    QVERIFY(rig.openAndRead());
    const QByteArray file = readRaw(rig.configPath());
    // An empty level list is refused before any transfer: no write reaches the mouse and the file
    // keeps its bytes.
    QVERIFY(!rig.manager->SetCPIList({}, {}, 1));
    QCOMPARE(rig.writes(), QStringList());
    QCOMPARE(readRaw(rig.configPath()), file);
}

void TestManagerVaren::nothingSelectedMeansNothingSaved()
{
    VarenManagerRig rig;
    QVERIFY(rig.openAndRead());
    // With no configuration selected (-1), settings still go to the mouse but nothing is saved.
    MouseConfigControl::instance()->setSelectConfigId(-1);
    QVERIFY(rig.manager->SetReportRate(Hz125, 1));
    QCOMPARE(int(rig.settings().at(0)), int(Hz125));
    // No file may be created under id -1.
    QVERIFY(!QFile::exists(rig.configPath(-1)));
}

// ---- Buttons and macros ----

namespace {

// A second left click on the right button lets button 1 change.
BOOL secondLeftClick(UsbDriverManger_Osprey &m)
{
    // Button code 1 on the right button makes it a second left click, which the guard cases then
    // rely on.
    return m.ChangeButtonToKey(RightKey, 0, 0, 1, 1);
}

// One row of onlyLeftClickIsKept: a change aimed at button 1, whether the right button was first
// made a left click, and the expected outcome.
struct GuardCase
{
    const char *name;
    // When true, secondLeftClick runs first so button 1 is not the only left click.
    bool anotherLeftClick;
    // Receives the manager and the path of a freshly written macro file; cases that do not use the
    // path ignore it.
    std::function<BOOL(UsbDriverManger_Osprey &, const QString &macro)> change;
    bool result;
    // Whether exactly one sig_WarningOnlyLeftButton with first argument 6 is expected.
    bool warned;
    // Expected write log after the change, in order.
    QStringList writes;
    // Button 1 as it must stand afterwards, both in the manager and, when anything was written, in
    // the file.
    MouseButtonParameter button1;
};

const QList<GuardCase> &guardCases()
{
    // The first three rows keep button 1 a left click yet differ in the result: a key change
    // returns true and still writes the profile, a single macro returns true with no write, and a
    // list macro returns false.
    static const QList<GuardCase> cases = {
        // The unchanged record is still written and saved.
        {"key on the only left click", false, [](auto &m, auto &) { return m.ChangeButtonToKey(1, 'A', 0, 21, 1); },
         true, true, {"profile"}, makeButtonParameter(MouseKey, LeftKey, 0)},
        {"macro on the only left click", false, [](auto &m, auto &path) { return m.WriteSingleMacro(1, path); }, true,
         true, {}, makeButtonParameter(MouseKey, LeftKey, 0)},
        {"list on the only left click", false, [](auto &m, auto &path) { return m.WriteListMacro({path}); }, false,
         true, {}, makeButtonParameter(MouseKey, LeftKey, 0)},
        {"key beside another left click", true, [](auto &m, auto &) { return m.ChangeButtonToKey(1, 'A', 0, 21, 1); },
         true, false, {"profile"}, makeButtonParameter(ButtonKey, 'A', 0)},
    };
    return cases;
}

} // namespace

void TestManagerVaren::onlyLeftClickIsKept_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < guardCases().size(); ++i)
        QTest::newRow(guardCases().at(i).name) << i;
}

void TestManagerVaren::onlyLeftClickIsKept()
{
    QFETCH(int, index);
    const GuardCase &c = guardCases().at(index);
    VarenManagerRig rig;
    QVERIFY(rig.openAndRead());
    // The macro file is written before the change so the macro cases have a real path.
    const QString macro = writeMacroFile("tap", keyTap('A', 20, 20));
    if (c.anotherLeftClick) {
        QVERIFY(secondLeftClick(*rig.manager));
        // Clearing the log keeps secondLeftClick's own profile write out of the comparison below.
        rig.mouse->clearLog();
    }
    // Connected only now, so a warning raised by secondLeftClick would not be counted.
    QSignalSpy warnings(rig.manager, &USBDriverManger::sig_WarningOnlyLeftButton);

    QCOMPARE(bool(c.change(*rig.manager, macro)), c.result);
    // Together with the next line: warned rows need exactly one warning with argument 6, and the
    // others need none at all.
    QCOMPARE(warnings.count() == 1 && warnings.at(0).at(0).toInt() == 6, c.warned);
    QCOMPARE(warnings.isEmpty(), !c.warned);
    QCOMPARE(rig.writes(), c.writes);
    QCOMPARE(describeButton(rig.manager->commonProfile().buttons.entry[0]), describeButton(c.button1));
    // With no writes the file was never touched, so only the held record is checked.
    if (!c.writes.isEmpty())
        QCOMPARE(describeButton(rig.fileRecord().buttons.entry[0]), describeButton(c.button1));
}

void TestManagerVaren::singleMacroGoesToItsBlockThenTheButton()
{
    VarenManagerRig rig;
    QVERIFY(rig.openAndRead());
    // Macro type 2 and repeat 3 are passed through writeMacroFile and must come back from the file
    // unchanged.
    const QString path = writeMacroFile("toggle", keyTap('A', 50, 250), 2, 3);

    QVERIFY(rig.manager->WriteSingleMacro(RightKey, path));
    // The block must be written before the profile that points the button at it.
    QCOMPARE(rig.writes(), (QStringList{"block 144", "profile"}));
    // Repeat 3; A down after 50 ms; A up after 250 ms as 50 plus two hundreds; the end.
    QCOMPARE(rig.mouse->macroBlock(144).left(12).toHex(' '), QByteArray("00 03 32 04 b2 04 00 01 00 02 00 00"));
    // The right button's four bytes at offset 94 now refer to the macro.
    compareSettings(rig.settings(), "94:09 02 00 90");

    // In the record the button becomes a normal macro whose modifier field holds the button number
    // RightKey.
    QCOMPARE(describeButton(rig.fileRecord().buttons.entry[2]), describeButton(param(NormalMacroKey, 2, RightKey)));
    const MacroCommonStruct stored = rig.fileMacro(RightKey);
    QCOMPARE(stored.name, QStringLiteral("toggle"));
    QCOMPARE(stored.path, path);
    QCOMPARE(stored.macroType, 2);
    QCOMPARE(stored.repeatTimes, 3);
    QCOMPARE(stored.items.size(), 2);
}

void TestManagerVaren::macroLongerThanABlockIsRefused()
{
    VarenManagerRig rig;
    QVERIFY(rig.openAndRead());
    QList<MacroItem> items;
    // 1500 taps make 3000 events, more than one block can hold.
    for (int i = 0; i < 1500; ++i)
        items += keyTap('A' + i % 26, 10, 10);
    const QString path = writeMacroFile("endless", items);
    const QByteArray file = readRaw(rig.configPath());
    const QByteArray block = rig.mouse->macroBlock(144);

    // Refused before any transfer: no block or profile write, the mouse's block and the file keep
    // their bytes.
    QVERIFY(!rig.manager->WriteSingleMacro(RightKey, path));
    QCOMPARE(rig.writes(), QStringList());
    QCOMPARE(rig.mouse->macroBlock(144), block);
    QCOMPARE(readRaw(rig.configPath()), file);
    // The manager holds no macro for the button and keeps it as a plain right click.
    QVERIFY(rig.manager->buttonMacro(RightKey).items.isEmpty());
    QCOMPARE(describeButton(rig.manager->commonProfile().buttons.entry[2]), describeButton(param(MouseKey, RightKey)));
}

void TestManagerVaren::changedButtonLosesItsMacroOnlyOnceWritten()
{
    VarenManagerRig rig;
    QVERIFY(rig.openAndRead());
    // Gives the right button a macro that is on the mouse and in the file before the failing
    // change.
    QVERIFY(rig.manager->WriteSingleMacro(RightKey, writeMacroFile("tap", keyTap('A', 20, 20))));
    const QByteArray block = rig.mouse->macroBlock(144);

    rig.mouse->setFault(VirtualFault::DisappearMidTransfer);
    // The change fails mid-transfer; the macro must stay in both the file and the manager and the
    // button keeps its macro kind.
    QVERIFY(!rig.manager->ChangeButtonToKey(RightKey, 'B', 0, 21, 1));
    QCOMPARE(rig.fileMacro(RightKey).name, QStringLiteral("tap"));
    QCOMPARE(rig.manager->buttonMacro(RightKey).name, QStringLiteral("tap"));
    QCOMPARE(int(rig.fileRecord().buttons.entry[2].kind), int(NormalMacroKey));

    rig.mouse->clearFaults();
    // The fault unplugged the mouse, so it is plugged back and reopened before the retry.
    rig.bench.backend.plug(rig.mouse);
    QVERIFY(rig.manager->OpenDevice());
    QVERIFY(rig.manager->ChangeButtonToKey(RightKey, 'B', 0, 21, 1));
    const MacroCommonStruct cleared = rig.fileMacro(RightKey);
    // Once the key change succeeds, the file's macro for the button is emptied: name, path, items
    // and repeat count.
    QVERIFY(cleared.name.isEmpty() && cleared.path.isEmpty() && cleared.items.isEmpty());
    QCOMPARE(cleared.repeatTimes, 0);
    QCOMPARE(describeButton(rig.fileRecord().buttons.entry[2]), describeButton(param(ButtonKey, 'B')));
    // The block itself stays on the mouse.
    QCOMPARE(rig.mouse->macroBlock(144), block);
}

void TestManagerVaren::listMacrosFillTheListBlocks()
{
    VarenManagerRig rig;
    QVERIFY(rig.openAndRead());
    // Needed so that moving button 1 to a list macro passes the only-left-click guard.
    QVERIFY(secondLeftClick(*rig.manager));
    rig.mouse->clearLog();
    const QStringList paths = {writeMacroFile("one", keyTap('A', 20, 20)), writeMacroFile("two", keyTap('B', 30, 30))};

    QVERIFY(rig.manager->WriteListMacro(paths));
    // One block per macro in list order, then the profile that points button 1 at the list.
    QCOMPARE(rig.writes(), (QStringList{"block 208", "block 212", "profile"}));
    QCOMPARE(rig.mouse->macroBlock(212).left(8).toHex(' '), QByteArray("00 01 1e 05 9e 05 00 00"));
    compareSettings(rig.settings(), "90:11 01 00 00");
    const MouseCommonStruct file = rig.fileRecord();
    // The file counts two list macros, and the second list slot stores macro "two" with type 4.
    QCOMPARE(int(file.yaQiang.number), 2);
    QCOMPARE(describeButton(file.buttons.entry[0]), describeButton(makeListMacroKeyParameter()));
    QCOMPARE(rig.fileMacro(PullDownMacro2).name, QStringLiteral("two"));
    QCOMPARE(rig.fileMacro(PullDownMacro2).macroType, 4);
}

void TestManagerVaren::listMacroRefusals_data()
{
    // Each row lists macro names and the writes expected before the refusal.
    QTest::addColumn<QStringList>("names"); // "long" is a macro no block can hold, "gone" no file
    QTest::addColumn<QStringList>("writes");
    // The mouse keeps four list macros; a fifth block belongs to no list macro.
    QTest::newRow("five macros") << QStringList{"a", "b", "c", "d", "e"} << QStringList{};
    QTest::newRow("a missing file") << QStringList{"a", "gone"} << QStringList{};
    // "a" is written to block 208 before "long" is refused, so the mouse has that block although
    // nothing is saved.
    QTest::newRow("second block fails") << QStringList{"a", "long", "c"} << QStringList{"block 208"};
}

void TestManagerVaren::listMacroRefusals()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, writes);
    VarenManagerRig rig;
    QVERIFY(rig.openAndRead());
    QVERIFY(secondLeftClick(*rig.manager));
    rig.mouse->clearLog();
    QStringList paths;
    for (const QString &name : names) {
        QList<MacroItem> items = keyTap('A', 20, 20);
        if (name == "long") {
            // 1 tap plus 600 more gives 1202 events for the "long" macro.
            for (int i = 0; i < 600; ++i)
                items += keyTap('B', 20, 20);
        }
        // "gone" gets a path in the macro folder but no file is ever written there.
        paths << (name == "gone" ? getMacroFilesPath("gone.json") : writeMacroFile(name, items));
    }
    const QByteArray file = readRaw(rig.configPath());
    // The second list slot's macro before the call; a refusal must leave it as it was.
    const MacroCommonStruct second = rig.manager->buttonMacro(PullDownMacro2);

    QVERIFY(!rig.manager->WriteListMacro(paths));
    QCOMPARE(rig.writes(), writes);
    QCOMPARE(readRaw(rig.configPath()), file);
    // Even after a partial transfer the held button 1 stays a left click and the list count stays
    // 0.
    QCOMPARE(describeButton(rig.manager->commonProfile().buttons.entry[0]), describeButton(param(MouseKey, LeftKey)));
    QCOMPARE(int(rig.manager->commonProfile().yaQiang.number), 0);
    QCOMPARE(describeMacro(rig.manager->buttonMacro(PullDownMacro2)), describeMacro(second));
    // A failed list write must not create the missing macro file.
    QVERIFY(!QFile::exists(getMacroFilesPath("gone.json")));
}

// ---- Loading a configuration ----

namespace {

// A configuration of the osprey that differs from the mouse's factory profile in every part.
MouseCommonStruct storedRecord()
{
    // Starts from the osprey's defaults and changes report rate, DPI gear, first level, one enable
    // flag, the logo zone, OLED brightness and the right button.
    MouseCommonStruct r = defaultRecord(MouseType_Osprey);
    r.reportRate = Hz500;
    r.dpi.gear = 3;
    r.dpi.value[0] = 1000;
    r.dpi.enable[6] = 0;
    r.logoLight = makeLightZoneParameter(BreathMode, 40, 4, 1, 2, 3);
    r.oled.brightness = 66;
    // The right button points at a macro, so loading this record also needs a macro for RightKey.
    r.buttons.entry[2] = makeButtonParameter(NormalMacroKey, 0, RightKey);
    return r;
}

} // namespace

void TestManagerVaren::loadWritesMacrosAndProfile()
{
    VarenManagerRig rig;
    QVERIFY(rig.openAndRead());
    // Configuration 2 gets both the record and a macro for the right button before it is loaded.
    QVERIFY(JsonHandle::setMouseCommonStruct(storedRecord(), rig.type, 2));
    QVERIFY(JsonHandle::setMacroCommonStruct(2, RightKey, MacroCommonStruct{0, 1, 0, "tap", {}, keyTap('C', 40, 40)},
                                             rig.type));

    // The number is set before the load; configureNumberValue() is checked afterwards.
    QVERIFY(rig.manager->SetConfigureNumber(2));
    QVERIFY(rig.manager->LoadConfigFileByNumber(2));
    QStringList expected;
    // One block write per button in macroButtons() order, each at that button's block, then the
    // profile.
    for (int button : UsbDriverManger_Osprey::macroButtons())
        expected << QStringLiteral("block %1").arg(rig.manager->blockNumberOf(button));
    expected << "profile";
    QCOMPARE(rig.writes(), expected);
    QCOMPARE(rig.mouse->macroBlock(144).left(6).toHex(' '), QByteArray("00 01 28 06 a8 06"));
    // Each part of storedRecord shows up: report rate at 0, gear at 5, the first level at 58,
    // brightness at 12, the logo zone at 14, 20 and 26, and the macro button at 94.
    compareSettings(rig.settings(), "0:02|5:02|58:14|12:42|14:82 28|20:01 02 03|26:04|94:09 00 00 90");
    QCOMPARE(rig.manager->configureNumberValue(), 2);
    // After the load the manager holds the configuration's macro, not the one read from the mouse.
    QCOMPARE(rig.manager->buttonMacro(RightKey).name, QStringLiteral("tap"));
}

void TestManagerVaren::compareWithTheSelectedFile()
{
    VarenManagerRig rig;
    QVERIFY(rig.openAndRead());
    // Saving the mouse's current state under the selected id makes the file and the mouse agree.
    rig.manager->SaveConfigFileByConfigureNumber(VarenManagerRig::SelectedId);
    rig.manager->SetConfigureNumber(5);
    // When they agree, the compare succeeds and switches the configure number to the selected id.
    QVERIFY(rig.manager->CompareFileAndMouse());
    QCOMPARE(rig.manager->configureNumberValue(), VarenManagerRig::SelectedId);

    // The file was changed while the mouse kept its settings.
    MouseCommonStruct changed = rig.fileRecord();
    // One colour byte in the file is changed; the mouse keeps the old one.
    changed.logoLight.red = std::uint8_t(changed.logoLight.red + 1);
    QVERIFY(JsonHandle::setMouseCommonStruct(changed, rig.type, VarenManagerRig::SelectedId));
    rig.manager->SetConfigureNumber(5);
    // A mismatch returns false and leaves the number set just before at 5.
    QVERIFY(!rig.manager->CompareFileAndMouse());
    QCOMPARE(rig.manager->configureNumberValue(), 5);
}

void TestManagerVaren::loadMigratesAnOldConfiguration()
{
    VarenManagerRig rig;
    QVERIFY(rig.openAndRead());
    // A configuration of an earlier program version: the settings bytes as the mouse keeps them.
    GunShootStruct old = JsonHandle::defaultGunShootRecord(rig.type);
    old.bytes[20] = 0x11;
    old.bytes[21] = 0x22;
    old.bytes[22] = 0x33;
    QVERIFY(JsonHandle::setGunShootStruct(old, rig.type, 2));

    QVERIFY(rig.manager->LoadConfigFileByNumber(2));
    // The loaded bytes reach the mouse at their same offsets.
    compareSettings(rig.settings(), "20:11 22 33");
    // The load converts the configuration and drops its old-format data.
    QVERIFY(!JsonHandle::hasLegacyMouseData(rig.type, 2));
    // The profile is the migrated file's, all but the type the manager keeps.
    MouseCommonStruct migrated = rig.fileRecord(2);
    // mouseType is copied over so the comparison covers every other field.
    migrated.mouseType = rig.manager->commonProfile().mouseType;
    QCOMPARE(describeRecord(rig.manager->commonProfile()), describeRecord(migrated));
}

void TestManagerVaren::loadedLevelOutsideTheListIsClamped_data()
{
    QTest::addColumn<int>("gear");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("levelByte");
    // Expected level byte: gear 0 gives 0, gear 9 with 5 levels gives the last level 4, and 12
    // levels clamp to 7 with last level 6.
    QTest::newRow("gear 0") << 0 << 7 << 0;
    QTest::newRow("gear past the levels") << 9 << 5 << 4;
    QTest::newRow("more than seven levels") << 9 << 12 << 6;
}

void TestManagerVaren::loadedLevelOutsideTheListIsClamped()
{
    QFETCH(int, gear);
    QFETCH(int, number);
    QFETCH(int, levelByte);
    VarenManagerRig rig;
    QVERIFY(rig.openAndRead());
    MouseCommonStruct stored = storedRecord();
    stored.dpi.gear = std::uint8_t(gear);
    stored.dpi.number = std::uint8_t(number);
    QVERIFY(JsonHandle::setMouseCommonStruct(stored, rig.type, VarenManagerRig::SelectedId));

    QVERIFY(rig.manager->LoadConfigFileByNumber(VarenManagerRig::SelectedId));
    QCOMPARE(int(rig.settings().at(5)), levelByte);
    // Byte 6 holds the level count, at most 7.
    QCOMPARE(int(rig.settings().at(6)), std::min(number, 7));
    // The next save keeps the file in step with the mouse.
    QVERIFY(rig.manager->SetReportRate(Hz125, 1));
    // The next save writes gear back as level byte plus one: 0 becomes 1, 4 becomes 5 and 6
    // becomes 7.
    QCOMPARE(int(rig.fileRecord().dpi.gear), levelByte + 1);
}

void TestManagerVaren::loadWithAMacroTheMouseCannotTakeFails()
{
    VarenManagerRig rig;
    QVERIFY(rig.openAndRead());
    QList<MacroItem> items;
    // 600 taps make 1200 events, too many for one block.
    for (int i = 0; i < 600; ++i)
        items += keyTap('D', 20, 20);
    QVERIFY(JsonHandle::setMouseCommonStruct(storedRecord(), rig.type, 2));
    QVERIFY(JsonHandle::setMacroCommonStruct(2, RightKey, MacroCommonStruct{0, 1, 0, "long", {}, items}, rig.type));
    const QByteArray block = rig.mouse->macroBlock(144);

    // The load reports failure, yet the profile is still written; only the too-long block is left
    // out.
    QVERIFY(!rig.manager->LoadConfigFileByNumber(2));
    QVERIFY(!rig.writes().contains("block 144"));
    QCOMPARE(rig.mouse->macroBlock(144), block);
    // Everything else did arrive.
    QCOMPARE(rig.writes().last(), QStringLiteral("profile"));
    QCOMPARE(int(rig.settings().at(0)), int(Hz500));
    // The manager holds no macro for the right button after that failure.
    QVERIFY(rig.manager->buttonMacro(RightKey).items.isEmpty());
}

// ---- OLED picture ----

namespace {

// Black, with two white (lit) pixels in opposite corners.
void drawCornerPicture(const QString &path)
{
    // Sized from the manager's own picture constants so the image passes the size check in
    // ImageToByteArr.
    QImage image(UsbDriverManger_Osprey::PictureWidth, UsbDriverManger_Osprey::PictureHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    image.setPixel(0, 0, qRgb(255, 255, 255));
    image.setPixel(127, 31, qRgb(255, 255, 255));
    // The parent folders are created first because QImage::save does not create them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QVERIFY inside a void helper returns only from the helper; the calling test goes on after a
    // failed save.
    QVERIFY(image.save(path, "BMP"));
}

} // namespace

void TestManagerVaren::pictureGoesOutTwiceAndReadsBack_data()
{
    // Each row sets whether a user picture exists, the flag passed to WriteImageToMouse, whether a
    // default picture exists, and the OLED mode and lit corners expected.
    QTest::addColumn<bool>("ownPicture");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("defaultPicture");
    QTest::addColumn<int>("oledMode");
    QTest::addColumn<bool>("cornersLit");
    QTest::newRow("own picture") << true << "1" << false << int(ShowUserPicture) << true;
    QTest::newRow("own picture dropped") << true << "0" << true << int(ShowDPIValue) << true;
    QTest::newRow("no picture at all") << false << "1" << false << int(ShowDPIValue) << false;
}

void TestManagerVaren::pictureGoesOutTwiceAndReadsBack()
{
    QFETCH(bool, ownPicture);
    QFETCH(QString, flag);
    QFETCH(bool, defaultPicture);
    QFETCH(int, oledMode);
    QFETCH(bool, cornersLit);
    VarenManagerRig rig;
    QVERIFY(rig.openAndRead());
    // Where the user's picture for this osprey configuration is looked for.
    const QString own = rig.app.filePath("ConfigFiles/MouseFile/osprey/AFile/PictureFile/1/drawImage.BMP");
    if (ownPicture)
        drawCornerPicture(own);
    if (defaultPicture)
        drawCornerPicture(rig.app.filePath("ConfigFiles/RecoverFile/PictureFile/osprey/drawImage.BMP"));

    // Every row returns true and writes the picture and then the profile, even with no picture
    // file at all.
    QVERIFY(rig.manager->WriteImageToMouse(MouseType_Osprey, flag, 0, 1));
    QCOMPARE(rig.writes(), (QStringList{"picture", "profile"}));
    // Flag "0" removes the user picture; with any other flag it stays if it existed.
    QCOMPARE(QFile::exists(own), ownPicture && flag != "0");
    // 1024 bytes, all zero when no picture was found.
    QByteArray expected(1024, '\0');
    if (cornersLit) {
        // Row 0 is bit 7 of page 0, row 31 bit 0 of page 3; the 512 bytes go out twice.
        expected[0] = expected[512] = char(0x80);
        expected[511] = expected[1023] = char(0x01);
    }
    // The two corners give 0x80 at bytes 0 and 512 and 0x01 at bytes 511 and 1023.
    QCOMPARE(rig.mouse->pictureBlock().toHex(), expected.toHex());
    // With flag "0" the default picture is sent but the mode is ShowDPIValue; only an own picture
    // kept gives ShowUserPicture.
    QCOMPARE(int(rig.manager->commonProfile().oled.mode), oledMode);
    QCOMPARE(int(rig.fileRecord().oled.mode), oledMode);
}

void TestManagerVaren::pictureOfAnotherSizeIsNoPicture()
{
    BYTE out[512];
    // 256 by 16 has the same pixel count as 128 by 32, but the size itself is checked, so it is
    // refused.
    QImage wide(256, 16, QImage::Format_MonoLSB);
    QVERIFY(!UsbDriverManger_Osprey::ImageToByteArr(wide, out, 512));
    // The right size is refused too when the output buffer is 384 bytes instead of 512.
    QVERIFY(!UsbDriverManger_Osprey::ImageToByteArr(QImage(128, 32, QImage::Format_MonoLSB), out, 384));
}

// ---- Old text files ----

namespace {

QString oldTextPath(const AppDirFixture &app, int n)
{
    // File 0 lives in OriginalFile and every other number in AFile, both under the osprey folder.
    return app.filePath(QStringLiteral("ConfigFiles/MouseFile/osprey/%1/Config%2.txt")
                            .arg(n == 0 ? "OriginalFile" : "AFile")
                            .arg(n));
}

// The type's default record, then a macro tapping A twice as slowly as the first, between
// filler, and an empty second macro.
QByteArray oldTextFile(int type)
{
    // The type's default record as raw bytes, GunShootStruct::Size long.
    const GunShootStruct record = JsonHandle::defaultGunShootRecord(type);
    QByteArray bytes(reinterpret_cast<const char *>(record.bytes), GunShootStruct::Size);
    // 16 bytes of macro data follow the record, mixed with ff filler.
    bytes += hexBytes("ff ff 00 01 32 04 ff ff b2 04 00 00 00 02 00 00");
    return bytes;
}

} // namespace

void TestManagerVaren::oldTextFilesBecomeLegacyConfigurations()
{
    VarenManagerRig rig;
    // Files 0, 1 and 3 exist; there is no file 2.
    QVERIFY(writeRaw(oldTextPath(rig.app, 0), oldTextFile(rig.type)));
    QVERIFY(writeRaw(oldTextPath(rig.app, 1), oldTextFile(rig.type)));
    QVERIFY(writeRaw(oldTextPath(rig.app, 3), oldTextFile(rig.type)));

    rig.manager->TurnOldTxtFileToNewJsonFile();
    // Every converted text file is deleted, including file 0.
    for (int n : {0, 1, 3})
        QVERIFY2(!QFile::exists(oldTextPath(rig.app, n)), qPrintable(oldTextPath(rig.app, n)));
    for (int n : {1, 3}) {
        QVERIFY(JsonHandle::hasLegacyMouseData(rig.type, n));
        const GunShootStruct record = JsonHandle::getGunShootStruct(rig.type, n);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(record.bytes), GunShootStruct::Size),
                 oldTextFile(rig.type).left(GunShootStruct::Size));
        const LegacyMacroStruct first = JsonHandle::getLegacyMacroStruct(rig.type, n, 0);
        // The repeat count is split into a high and a low byte: 0 × 256 + 1 = 1 for the first
        // macro.
        QCOMPARE(int(first.repeatHigh * 256 + first.repeatLow), 1);
        // The ff filler is dropped; only the three data words remain.
        QCOMPARE(first.words, (QList<std::uint16_t>{0x0432, 0x04b2, 0x0000}));
        const LegacyMacroStruct second = JsonHandle::getLegacyMacroStruct(rig.type, n, 1);
        QCOMPARE(int(second.repeatLow), 2);
        QVERIFY(second.words.isEmpty());
    }
    // No file 2 existed, so no legacy data is made for it.
    QVERIFY(!JsonHandle::hasLegacyMouseData(rig.type, 2));
}

void TestManagerVaren::oldTextFileShorterThanItsRecordIsKept()
{
    VarenManagerRig rig;
    QVERIFY(writeRaw(oldTextPath(rig.app, 1), oldTextFile(rig.type)));
    // 100 bytes is less than one record, so file 2 cannot be converted.
    const QByteArray cut = oldTextFile(rig.type).left(100);
    QVERIFY(writeRaw(oldTextPath(rig.app, 2), cut));

    rig.manager->TurnOldTxtFileToNewJsonFile();
    // The short file stays on disk byte for byte and gets no legacy data; file 1 beside it is
    // still converted.
    QCOMPARE(readRaw(oldTextPath(rig.app, 2)), cut);
    QVERIFY(!JsonHandle::hasLegacyMouseData(rig.type, 2));
    QVERIFY(JsonHandle::hasLegacyMouseData(rig.type, 1));
}

void TestManagerVaren::oldTextFilesWaitForTheFirstOne()
{
    VarenManagerRig rig;
    // Only files 0 and 2 exist, no file 1.
    QVERIFY(writeRaw(oldTextPath(rig.app, 0), oldTextFile(rig.type)));
    QVERIFY(writeRaw(oldTextPath(rig.app, 2), oldTextFile(rig.type)));
    // With no file 1 nothing is converted: both text files stay and no configuration 2 is created.
    rig.manager->TurnOldTxtFileToNewJsonFile();
    QVERIFY(QFile::exists(oldTextPath(rig.app, 0)));
    QVERIFY(QFile::exists(oldTextPath(rig.app, 2)));
    QVERIFY(!QFile::exists(rig.configPath(2)));
}

void TestManagerVaren::oldTextFilesCanBeRemoved()
{
    VarenManagerRig rig;
    // Files 0 to 5 are written.
    for (int n = 0; n <= 5; ++n)
        QVERIFY(writeRaw(oldTextPath(rig.app, n), oldTextFile(rig.type)));
    // Only the AFile text files 1 to 5 are deleted; file 0 in OriginalFile stays.
    rig.manager->RemoveOldTxtFiles();
    for (int n = 1; n <= 5; ++n)
        QVERIFY(!QFile::exists(oldTextPath(rig.app, n)));
    QVERIFY(QFile::exists(oldTextPath(rig.app, 0)));
}

// QTEST_MAIN runs all the slots, and the moc include compiles the Q_OBJECT class defined in this
// file.
QTEST_MAIN(TestManagerVaren)
#include "tst_ManagerVaren.moc"
