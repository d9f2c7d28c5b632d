/*
 * Tests JsonHandle, which turns a mouse profile record (MouseCommonStruct) into the
 * MouseDataOfGamingModeV3 section of a JSON config file chosen by mouse type and id, and reads it
 * back. Each test creates its own AppDirFixture, so config paths point into a scratch folder.
 * Files are set up and checked byte for byte with readRaw and writeRaw, and records are compared
 * through describe so a failure names the differing field. The reader tests feed missing, broken
 * or partial JSON and expect fixed fallback values. The writer tests check that keys the writer
 * does not own survive, that output is compact, that DPI flags follow the level-array rules, and
 * that writes from several threads take turns on JsonHandle::fileMutex.
 */
#include "common/AppDirFixture.h"
#include "common/FileTestSupport.h"
#include "profile/ConfigVocabulary.h"
#include "profile/JsonHandle.h"
#include "profile/MouseType.h"
#include "profile/PathHelpers.h"

#include <QJsonDocument>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {

// Every test uses this type unless it passes another type explicitly.
constexpr int Type = MouseType_Heron;

// Path of the current config file for the test type; the id defaults to 1, the profile most tests
// use.
QString configPath(int id = 1)
{
    return currentConfigJsonFilePath(Type, id);
}

// Parses the whole file. Anything that is not a JSON object yields an empty object, so later
// lookups simply find nothing.
QJsonObject fileObject(int id = 1)
{
    return QJsonDocument::fromJson(readRaw(configPath(id))).object();
}

// Only the profile section the record is written to, as stored on disk.
QJsonObject profileJson(int id = 1)
{
    return fileObject(id).value("MouseDataOfGamingModeV3").toObject();
}

// Compact encoding, matching the layout the writer itself produces, so hand-built files look like
// real ones.
QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Every field of the record spelt out, so a failed comparison says which one differs.
QString describe(const MouseCommonStruct &r)
{
    QStringList parts;
    parts << QString("rate %1").arg(r.reportRate);
    QStringList dpi;
    // All seven DPI levels are listed as value/flag pairs, so a single wrong enable flag shows in
    // the message.
    for (int i = 0; i < 7; ++i)
        dpi << QString("%1/%2").arg(r.dpi.value[i]).arg(r.dpi.enable[i]);
    parts << QString("dpi %1 %2 [%3]").arg(r.dpi.gear).arg(r.dpi.number).arg(dpi.join(' '));
    // Both light zones use the same six-field format, logo first, then wheel.
    for (const MCLightStruct *z : {&r.logoLight, &r.wheelLight})
        parts << QString("light %1 %2 %3 %4 %5 %6")
                     .arg(z->mode).arg(z->brightness).arg(z->speed)
                     .arg(z->red).arg(z->green).arg(z->blue);
    parts << QString("oled %1 %2 %3").arg(r.oled.mode).arg(r.oled.brightness).arg(r.oled.number);
    QStringList buttons;
    for (const MouseButtonParameter &b : r.buttons.entry)
        buttons << QString("%1:%2:%3:%4").arg(b.kind).arg(b.value).arg(b.modifier).arg(b.extra);
    parts << "buttons " + buttons.join(' ');
    parts << QString("yaqiang %1 %2").arg(r.yaQiang.point).arg(r.yaQiang.number);
    parts << QString("type %1").arg(r.mouseType);
    return parts.join(" | ");
}

// What getMouseCommonStruct returns when the file offers nothing usable: report rate 3, default
// DPI, both zones mode 1 with every other field zero, OLED mode 1. Buttons stay as the struct's
// default.
MouseCommonStruct fallbackRecord()
{
    MouseCommonStruct r;
    r.reportRate = 3;
    r.dpi = MCDPIStruct();
    r.logoLight = r.wheelLight = MCLightStruct{1, 0, 0, 0, 0, 0};
    r.oled = OLEDStruct{1, 0, 0};
    r.yaQiang = YaQiangStruct{0, 0};
    r.mouseType = 0;
    return r;
}

// A record whose fields all differ from the fallback. It holds one button of each kind, and DPI
// flags 0 at levels 2 and 6 next to nonzero values, so flag handling is visible after a round
// trip. Entry 0 is left at its default.
MouseCommonStruct sampleRecord()
{
    MouseCommonStruct r;
    r.reportRate = Hz500;
    r.dpi.gear = 3;
    r.dpi.number = 7;
    const std::int16_t values[7] = {400, 800, 1600, 3200, 6400, 12000, 16000};
    const std::uint8_t enable[7] = {1, 1, 0, 1, 1, 1, 0};
    for (int i = 0; i < 7; ++i) {
        r.dpi.value[i] = values[i];
        r.dpi.enable[i] = enable[i];
    }
    r.logoLight = MCLightStruct{BreathMode, 7, 3, 255, 128, 1};
    r.wheelLight = MCLightStruct{ColorIntrigue, 2, 9, 10, 20, 30};
    r.oled = OLEDStruct{ShowUserPicture, 60, 4};
    r.buttons.entry[1] = MouseButtonParameter{ButtonKey, 0x41, 3, 0};
    r.buttons.entry[2] = MouseButtonParameter{MediaKey, VolumeUp, 0, 0};
    r.buttons.entry[3] = MouseButtonParameter{NormalMacroKey, 2, 1, 0};
    r.buttons.entry[4] = MouseButtonParameter{ListMacroKey, 0, 0, 0};
    r.buttons.entry[5] = MouseButtonParameter{ForbiddenKey, 0, 0, 0};
    r.buttons.entry[6] = MouseButtonParameter{MouseKey, DPILoop, 0, 0};
    r.yaQiang = YaQiangStruct{5, 2};
    r.mouseType = MouseType_Heron;
    return r;
}

} // namespace

// Slots run in declaration order. Each test builds its own fixture, so no file state carries over
// from one test to the next.
class TestJsonHandle : public QObject
{
    Q_OBJECT

private slots:
    void missingFileReadsAsFallbacksAndIsLeftEmpty();
    void unusableFileReadsAsEmpty_data();
    void unusableFileReadsAsEmpty();
    void readOnlyFactoryFileIsRead();
    void okFlagSetOnlyForAnObject();

    void dpiLevelsFromArray();
    void buttonMembers_data();
    void buttonMembers();
    void numbersAreCutToTheirField();

    void roundTripKeepsRecord();
    void writerKeepsKeysItDoesNotOwn();
    void writerStoresTypeArgumentWord();
    void unknownKindIsStoredAsOwnFunction();
    void dpiEnableFlagRules_data();
    void dpiEnableFlagRules();
    void shortDpiArrayIsCompleted();
    void longDpiArrayKeepsExtraEntries();
    void compactLayout();

    void narrowReaders();
    void intValues();

    void failedWriteIsReportedAndKeepsFile();
    void writerWaitsForTheFileLock();
    void concurrentWritersLoseNoUpdate();
};

// Reading a profile whose file does not exist returns the fallback record and leaves behind a
// zero-byte file at that path.
void TestJsonHandle::missingFileReadsAsFallbacksAndIsLeftEmpty()
{
    AppDirFixture app;
    const MouseCommonStruct r = JsonHandle::getMouseCommonStruct(Type, 4);
    QCOMPARE(describe(r), describe(fallbackRecord()));
    QVERIFY(QFileInfo(configPath(4)).isFile());
    // The file is created, but nothing is written into it.
    QCOMPARE(QFileInfo(configPath(4)).size(), 0);
}

// Each row is file content that cannot supply a profile: top-level non-objects, text that is not
// JSON, truncated JSON, a profile section of the wrong type, every section of the wrong type, and
// 4000 levels of nested arrays.
void TestJsonHandle::unusableFileReadsAsEmpty_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("array") << QByteArray("[1,2,3]");
    QTest::newRow("not json") << QByteArray("MouseDataOfGamingModeV3 = 1");
    QTest::newRow("null") << QByteArray("null");
    QTest::newRow("number") << QByteArray("42");
    QTest::newRow("cut short") << QByteArray(R"({"MouseDataOfGamingModeV3":{"ReportRate":"Hz5)");
    QTest::newRow("profile of wrong type") << QByteArray(R"({"MouseDataOfGamingModeV3":[1]})");
    QTest::newRow("sections of wrong type")
        << QByteArray(R"({"MouseDataOfGamingModeV3":{"DPI":"x","Light":7,"OLED":[],)"
                      R"("MouseButton":true,"YaQiang":null,"ReportRate":5},"MouseType":3})");
    QTest::newRow("deep nesting") << QByteArray(4000, '[') + QByteArray(4000, ']');
}

void TestJsonHandle::unusableFileReadsAsEmpty()
{
    QFETCH(QByteArray, content);
    AppDirFixture app;
    QVERIFY(writeRaw(configPath(), content));
    QCOMPARE(describe(JsonHandle::getMouseCommonStruct(Type, 1)), describe(fallbackRecord()));
    // Reading never rewrites a bad file; the bytes on disk stay exactly as they were.
    QCOMPARE(readRaw(configPath()), content);
}

// Id 0 resolves into the OriginalFile folder. The file is made read-only (0444) to show that
// reading does not need write access.
void TestJsonHandle::readOnlyFactoryFileIsRead()
{
    AppDirFixture app;
    const QString path = configPath(0);
    QVERIFY(path.endsWith("OriginalFile/Config0.json"));
    QVERIFY(writeRaw(path, R"({"MouseDataOfGamingModeV3":{"ReportRate":"Hz250"}})"));
    ReadOnlyForTest readOnly(app.path(), path, 0444);
    // When running as root, permission bits are not enforced, so the precondition cannot be set up
    // and the test is skipped.
    if (!readOnly.permissionsApply())
        QSKIP("cannot drop root rights here");
    // A file that holds only ReportRate is still read; both the narrow reader and the full reader
    // see the value.
    QCOMPARE(JsonHandle::getReportRate(Type, 0), int(Hz250));
    QCOMPARE(JsonHandle::getMouseCommonStruct(Type, 0).reportRate, std::uint8_t(Hz250));
}

// readJsonObject only touches the flag on success: it sets true for an object and otherwise leaves
// whatever the caller put there.
void TestJsonHandle::okFlagSetOnlyForAnObject()
{
    AppDirFixture app;
    QVERIFY(writeRaw(app.filePath("a.json"), "[]"));
    QVERIFY(writeRaw(app.filePath("b.json"), "{\"k\":1}"));
    bool ok = false;
    QVERIFY(JsonHandle::readJsonObject(app.filePath("a.json"), &ok).isEmpty());
    QVERIFY(!ok);
    ok = true;
    JsonHandle::readJsonObject(app.filePath("a.json"), &ok);
    QVERIFY(ok); // left alone
    ok = false;
    QCOMPARE(JsonHandle::readJsonObject(app.filePath("b.json"), &ok).value("k").toInt(), 1);
    QVERIFY(ok);
}

// Nine levels are offered, but only the first seven are read. Level 1 has no GearEnable, so it
// reads as flag 0. The rest follow i % 2 == 0, giving flags 1,0,1,0,1,0,1 and values 100, 250, 300
// … 700.
void TestJsonHandle::dpiLevelsFromArray()
{
    QJsonArray levels;
    for (int i = 0; i < 9; ++i)
        levels.append(QJsonObject{{"GearCurrentValue", 100 * (i + 1)}, {"GearEnable", i % 2 == 0}});
    levels.replace(1, QJsonObject{{"GearCurrentValue", 250}}); // no flag: false
    const MCDPIStruct dpi =
        JsonHandle::dpiFromJsonObject({{"Gear", 2}, {"Number", 7}, {"Value", levels}});
    QCOMPARE(int(dpi.gear), 2);
    QCOMPARE(int(dpi.number), 7);
    const int values[7] = {100, 250, 300, 400, 500, 600, 700};
    const int flags[7] = {1, 0, 1, 0, 1, 0, 1};
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(int(dpi.value[i]), values[i]);
        QCOMPARE(int(dpi.enable[i]), flags[i]);
    }

    // Levels without an entry keep value 0 and flag 1.
    const MCDPIStruct two = JsonHandle::dpiFromJsonObject(
        {{"Value", QJsonArray{QJsonObject{{"GearCurrentValue", 800}, {"GearEnable", true}},
                              QJsonObject{{"GearCurrentValue", 1600}}}}});
    // Level 1 lacks GearEnable and reads as 0. Level 2 has no entry at all, so it keeps the struct
    // default of value 0 and flag 1.
    QCOMPARE(int(two.value[0]), 800);
    QCOMPARE(int(two.enable[1]), 0);
    QCOMPARE(int(two.value[2]), 0);
    QCOMPARE(int(two.enable[2]), 1);
}

// Columns: button number (1-based), the JSON member stored under that button's key (an undefined
// value means no member is inserted), and the expected kind, value and modifier. A member that
// cannot be used leaves the button at kind 1 with its own number as value, the same default every
// other button has.
void TestJsonHandle::buttonMembers_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QJsonValue>("member");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("modifier");

    using O = QJsonObject;
    using A = QJsonArray;
    // For a forbidden button the Value array is ignored, so value and modifier stay 0.
    QTest::newRow("forbidden ignores value") << 4 << QJsonValue(O{{"State", "ForbiddenKey"}, {"Value", A{5}}}) << 6 << 0 << 0;
    QTest::newRow("unknown state") << 5 << QJsonValue(O{{"State", "Error"}}) << 1 << 5 << 0;
    QTest::newRow("no member") << 9 << QJsonValue() << 1 << 9 << 0;
    QTest::newRow("member not an object") << 9 << QJsonValue("LeftKey") << 1 << 9 << 0;
    // A function name that is known is looked up, here giving 16. A name that is unknown, or an
    // empty Value array, falls back to the button's own number.
    QTest::newRow("function") << 2 << QJsonValue(O{{"State", "MouseKey"}, {"Value", A{"DPILoop"}}}) << 1 << 16 << 0;
    QTest::newRow("unknown function") << 2 << QJsonValue(O{{"State", "MouseKey"}, {"Value", A{"Nope"}}}) << 1 << 2 << 0;
    QTest::newRow("function, empty value") << 3 << QJsonValue(O{{"State", "MouseKey"}, {"Value", A{}}}) << 1 << 3 << 0;
    // ButtonKey takes the key code from the first number and the modifier from the second. A
    // missing second number reads as modifier 0.
    QTest::newRow("key") << 1 << QJsonValue(O{{"State", "ButtonKey"}, {"Value", A{65, 3}}}) << 2 << 65 << 3;
    QTest::newRow("key, one number") << 1 << QJsonValue(O{{"State", "ButtonKey"}, {"Value", A{65}}}) << 2 << 65 << 0;
    // A media name is looked up. An unknown name falls back to 0x2E rather than to the button
    // number.
    QTest::newRow("media") << 6 << QJsonValue(O{{"State", "MediaKey"}, {"Value", A{"VolumeUp"}}}) << 3 << 0x34 << 0;
    QTest::newRow("unknown media") << 6 << QJsonValue(O{{"State", "MediaKey"}, {"Value", A{"Louder"}}}) << 3 << 0x2E << 0;
    QTest::newRow("macro") << 7 << QJsonValue(O{{"State", "NormalMacroKey"}, {"Value", A{7, 1}}}) << 4 << 7 << 1;
    // For a list macro, both numbers in Value are ignored.
    QTest::newRow("list macro") << 8 << QJsonValue(O{{"State", "ListMacroKey"}, {"Value", A{9, 9}}}) << 5 << 0 << 0;
}

void TestJsonHandle::buttonMembers()
{
    QFETCH(int, button);
    QFETCH(QJsonValue, member);
    QFETCH(int, kind);
    QFETCH(int, value);
    QFETCH(int, modifier);
    QJsonObject buttons;
    // An undefined value in the data row means the button key is left out of the object entirely.
    if (!member.isUndefined())
        buttons.insert(keyEnumToString(button), member);
    const MouseButtonParameterStruct s = JsonHandle::getMouseButtonParameterStruct(buttons);
    const MouseButtonParameter &e = s.entry[button - 1];
    QCOMPARE(int(e.kind), kind);
    QCOMPARE(int(e.value), value);
    QCOMPARE(int(e.modifier), modifier);
    QCOMPARE(int(e.extra), 0);
    // Other buttons keep their own function.
    const int other = button == 1 ? 14 : 1;
    // Untouched buttons default to kind 1 with their own 1-based number as value.
    QCOMPARE(s.entry[other - 1], (MouseButtonParameter{1, std::uint8_t(other), 0, 0}));
}

// Numbers are converted to int and then narrowed to the field's width. An unknown mode becomes 1.
// 300 wraps to 44 (300 − 256) and −1 wraps to 255. A string ("5"), a non-integral value (2.5) and
// an out-of-range double (1e300) all read as 0.
void TestJsonHandle::numbersAreCutToTheirField()
{
    const MCLightStruct zone = JsonHandle::lightFromJsonObject(
        {{"Mode", "NoSuchMode"}, {"Brightness", 300}, {"Speed", "5"}, {"Red", 2.5},
         {"Green", -1}, {"Blue", 1e300}});
    QCOMPARE(int(zone.mode), 1);
    QCOMPARE(int(zone.brightness), 44);
    QCOMPARE(int(zone.speed), 0);
    QCOMPARE(int(zone.red), 0);
    QCOMPARE(int(zone.green), 255);
    QCOMPARE(int(zone.blue), 0);

    // Gear 258 wraps to 2 in its byte. A level value of 70000 is stored as whatever
    // std::int16_t(70000) gives.
    const MCDPIStruct dpi = JsonHandle::dpiFromJsonObject(
        {{"Gear", 258}, {"Value", QJsonArray{QJsonObject{{"GearCurrentValue", 70000}}}}});
    QCOMPARE(int(dpi.gear), 2);
    QCOMPARE(int(dpi.value[0]), int(std::int16_t(70000)));
}

// The first write goes to a file with no DPI level array, so every level is stored enabled. Only
// the second write, with the array in place, carries the record's own flags.
void TestJsonHandle::roundTripKeepsRecord()
{
    AppDirFixture app;
    MouseCommonStruct written = sampleRecord();
    // Neither the button's extra field nor the record's mouseType survives the trip: extra reads
    // back as 0, and the type comes from the argument.
    written.buttons.entry[0].extra = 0x1234; // not stored
    written.mouseType = MouseType_Osprey;    // the type argument wins
    // The file has no level array yet, so every level comes back enabled.
    QVERIFY(JsonHandle::setMouseCommonStruct(written, Type, 1));
    MouseCommonStruct expected = sampleRecord();
    for (auto &flag : expected.dpi.enable)
        flag = 1;
    QCOMPARE(describe(JsonHandle::getMouseCommonStruct(Type, 1)), describe(expected));

    // With the array in place the flags travel.
    QVERIFY(JsonHandle::setMouseCommonStruct(written, Type, 1));
    QCOMPARE(describe(JsonHandle::getMouseCommonStruct(Type, 1)), describe(sampleRecord()));
}

// The writer replaces only the record's sections inside MouseDataOfGamingModeV3. Top-level keys
// such as configName, MacroData, the older MouseDataOfGamingMode and Extra must come back
// unchanged.
void TestJsonHandle::writerKeepsKeysItDoesNotOwn()
{
    AppDirFixture app;
    const QJsonObject macroData{{"LeftKey", QJsonObject{{"Name", "m"}}}};
    const QJsonObject before{
        {"configName", "我的配置"},
        {"MacroData", macroData},
        {"MouseDataOfGamingMode", QJsonObject{{"0", 3}}},
        {"Extra", 17},
        {"MouseDataOfGamingModeV3",
         QJsonObject{{"Unknown", 1},
                     {"DPI", QJsonObject{{"Color", "red"}, {"Gear", 9}, {"Value", QJsonArray{}}}}}}};
    QVERIFY(writeRaw(configPath(), json(before)));
    QVERIFY(JsonHandle::setMouseCommonStruct(sampleRecord(), Type, 1));

    const QJsonObject after = fileObject();
    QCOMPARE(after.value("configName").toString(), QStringLiteral("我的配置"));
    QCOMPARE(after.value("MacroData").toObject(), macroData);
    QCOMPARE(after.value("MouseDataOfGamingMode").toObject(), (QJsonObject{{"0", 3}}));
    QCOMPARE(after.value("Extra").toInt(), 17);
    const QJsonObject profile = after.value("MouseDataOfGamingModeV3").toObject();
    // Keys inside the profile section that the writer does not own are dropped. Only the six
    // record sections remain, listed in QJsonObject's sorted key order.
    QVERIFY(!profile.contains("Unknown"));
    QCOMPARE(profile.keys(),
             QStringList({"DPI", "Light", "MouseButton", "OLED", "ReportRate", "YaQiang"}));
    // Inside an owned section, unknown members such as Color are kept, while Gear is overwritten
    // with the record's 3.
    QCOMPARE(profile.value("DPI").toObject().value("Color").toString(), QStringLiteral("red"));
    QCOMPARE(profile.value("DPI").toObject().value("Gear").toInt(), 3);
}

// The record says Plover, but the file is written for the Stork argument and stores that type's
// word.
void TestJsonHandle::writerStoresTypeArgumentWord()
{
    AppDirFixture app;
    MouseCommonStruct r = sampleRecord();
    r.mouseType = MouseType_Plover;
    QVERIFY(JsonHandle::setMouseCommonStruct(r, MouseType_Stork, 2));
    const QJsonObject file =
        QJsonDocument::fromJson(readRaw(currentConfigJsonFilePath(MouseType_Stork, 2))).object();
    QCOMPARE(file.value("MouseType").toString(), QStringLiteral("stork"));
}

// Kinds 0 and 9 are outside the known set. Those buttons are stored as MouseKey whose function is
// the button's own key name, so they read back as the default function.
void TestJsonHandle::unknownKindIsStoredAsOwnFunction()
{
    AppDirFixture app;
    MouseCommonStruct r = sampleRecord();
    // Entry 2 is RightKey in the stored key names; the sample record's media setting there is
    // replaced by the unknown kind.
    r.buttons.entry[2].kind = 0;
    r.buttons.entry[12].kind = 9;
    QVERIFY(JsonHandle::setMouseCommonStruct(r, Type, 1));
    const QJsonObject buttons = profileJson().value("MouseButton").toObject();
    QCOMPARE(buttons.value("RightKey").toObject(),
             (QJsonObject{{"State", "MouseKey"}, {"Value", QJsonArray{"RightKey"}}}));
    QCOMPARE(buttons.value("Custom1").toObject(),
             (QJsonObject{{"State", "MouseKey"}, {"Value", QJsonArray{"Custom1"}}}));
    QCOMPARE(buttons.value("MidKey").toObject(),
             (QJsonObject{{"State", "ButtonKey"}, {"Value", QJsonArray{0x41, 3}}}));
    QCOMPARE(buttons.value("ForwardKeyL").toObject(),
             (QJsonObject{{"State", "NormalMacroKey"}, {"Value", QJsonArray{2, 1}}}));
    // List-macro and forbidden buttons are stored with an empty Value array.
    QCOMPARE(buttons.value("BackKeyL").toObject(),
             (QJsonObject{{"State", "ListMacroKey"}, {"Value", QJsonArray{}}}));
    QCOMPARE(buttons.value("ForwardKeyR").toObject(),
             (QJsonObject{{"State", "ForbiddenKey"}, {"Value", QJsonArray{}}}));
    // All 14 buttons are written, not only the ones the record changed.
    QCOMPARE(buttons.size(), 14);
}

// Columns: whether a level array already exists before the write under test, the value and flag
// put in level 4, and the GearEnable expected on disk. With no array, every level is stored
// enabled. With an array, GearEnable is true only when the value is nonzero and the flag is set.
void TestJsonHandle::dpiEnableFlagRules_data()
{
    QTest::addColumn<bool>("hadArray");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("stored");
    QTest::newRow("fresh file, value 0 flag 1") << false << 0 << 1 << true;
    QTest::newRow("fresh file, flag 0") << false << 800 << 0 << true;
    QTest::newRow("array, value 0 flag 1") << true << 0 << 1 << false;
    QTest::newRow("array, flag 0") << true << 800 << 0 << false;
    QTest::newRow("array, value and flag") << true << 800 << 1 << true;
}

void TestJsonHandle::dpiEnableFlagRules()
{
    QFETCH(bool, hadArray);
    QFETCH(int, value);
    QFETCH(int, flag);
    QFETCH(bool, stored);
    AppDirFixture app;
    // Writing once first leaves a seven-level array in the file, so the second write takes the
    // array branch.
    if (hadArray)
        QVERIFY(JsonHandle::setMouseCommonStruct(sampleRecord(), Type, 1));
    MouseCommonStruct r = sampleRecord();
    r.dpi.value[4] = std::int16_t(value);
    r.dpi.enable[4] = std::uint8_t(flag);
    QVERIFY(JsonHandle::setMouseCommonStruct(r, Type, 1));
    const QJsonArray levels = profileJson().value("DPI").toObject().value("Value").toArray();
    QCOMPARE(levels.size(), 7);
    QCOMPARE(levels.at(4).toObject().value("GearEnable").toBool(), stored);
    QCOMPARE(levels.at(4).toObject().value("GearCurrentValue").toInt(), value);
}

// An existing three-level array is extended to seven levels. The three existing level objects keep
// their extra Tag member, and only their value and flag are replaced.
void TestJsonHandle::shortDpiArrayIsCompleted()
{
    AppDirFixture app;
    QJsonArray three;
    for (int i = 0; i < 3; ++i)
        three.append(QJsonObject{{"GearCurrentValue", 1}, {"GearEnable", true}, {"Tag", i}});
    QVERIFY(writeRaw(configPath(),
                     json({{"MouseDataOfGamingModeV3",
                            QJsonObject{{"DPI", QJsonObject{{"Value", three}}}}}})));
    QVERIFY(JsonHandle::setMouseCommonStruct(sampleRecord(), Type, 1));

    const QJsonArray levels = profileJson().value("DPI").toObject().value("Value").toArray();
    QCOMPARE(levels.size(), 7);
    const MCDPIStruct &dpi = sampleRecord().dpi;
    for (int i = 0; i < 7; ++i) {
        const QJsonObject level = levels.at(i).toObject();
        QCOMPARE(level.value("GearCurrentValue").toInt(), int(dpi.value[i]));
        // Levels 2 and 6 carry flag 0 in the sample record, so they are stored disabled even
        // though the earlier entries said true.
        QCOMPARE(level.value("GearEnable").toBool(), dpi.enable[i] != 0);
        QCOMPARE(level.contains("Tag"), i < 3);
    }
    QCOMPARE(levels.at(2).toObject().value("Tag").toInt(), 2);
}

// A nine-level array keeps its length. The first seven entries take the record's values, and the
// last two are left as they were (5007 and 5008).
void TestJsonHandle::longDpiArrayKeepsExtraEntries()
{
    AppDirFixture app;
    QJsonArray nine;
    for (int i = 0; i < 9; ++i)
        nine.append(QJsonObject{{"GearCurrentValue", 5000 + i}, {"GearEnable", true}});
    QVERIFY(writeRaw(configPath(),
                     json({{"MouseDataOfGamingModeV3",
                            QJsonObject{{"DPI", QJsonObject{{"Value", nine}}}}}})));
    QVERIFY(JsonHandle::setMouseCommonStruct(sampleRecord(), Type, 1));
    const QJsonArray levels = profileJson().value("DPI").toObject().value("Value").toArray();
    QCOMPARE(levels.size(), 9);
    QCOMPARE(levels.at(6).toObject().value("GearCurrentValue").toInt(), 16000);
    QCOMPARE(levels.at(8).toObject().value("GearCurrentValue").toInt(), 5008);
}

// writeJsonObject writes a single line with keys in sorted order and non-ASCII text written as is,
// not escaped.
void TestJsonHandle::compactLayout()
{
    AppDirFixture app;
    const QString path = app.filePath("c.json");
    QVERIFY(JsonHandle::writeJsonObject(path, {{"b", 1}, {"a", QJsonArray{1, "x"}}, {"名", "值"}}));
    QCOMPARE(readRaw(path), QByteArray(R"({"a":[1,"x"],"b":1,"名":"值"})"));

    QVERIFY(JsonHandle::setMouseCommonStruct(sampleRecord(), Type, 1));
    const QByteArray bytes = readRaw(configPath());
    QVERIFY(!bytes.contains('\n'));
    QVERIFY(!bytes.contains(": "));
    // On a fresh file the first level is stored with GearEnable true, and the profile section
    // comes first because keys are sorted.
    QVERIFY(bytes.startsWith(R"({"MouseDataOfGamingModeV3":{"DPI":{"Gear":3,"Number":7,"Value":[{"GearCurrentValue":400,"GearEnable":true},)"));
    // MouseType is stored as the lower-case word for the test type, after the profile section.
    QVERIFY(bytes.endsWith(R"("YaQiang":{"Number":2,"Point":5}},"MouseType":"heron"})"));
}

void TestJsonHandle::narrowReaders()
{
    AppDirFixture app;
    // Two writes are needed so the level array exists and the stored flags match the record's own.
    QVERIFY(JsonHandle::setMouseCommonStruct(sampleRecord(), Type, 1));
    QVERIFY(JsonHandle::setMouseCommonStruct(sampleRecord(), Type, 1));
    QCOMPARE(JsonHandle::getReportRate(Type, 1), int(Hz500));

    // getDPIPageValue appends to the lists rather than clearing them, so the 99 placed beforehand
    // stays at the front.
    QList<DWORD> values{99};
    QList<BOOL> flags{99};
    JsonHandle::getDPIPageValue(values, flags, Type, 1);
    QCOMPARE(values, (QList<DWORD>{99, 400, 800, 1600, 3200, 6400, 12000, 16000}));
    QCOMPARE(flags, (QList<BOOL>{99, 1, 1, 0, 1, 1, 1, 0}));

    values.clear();
    flags.clear();
    // For an id with no file, seven zero values and seven zero flags are appended. This differs
    // from dpiFromJsonObject, whose missing levels default to flag 1.
    JsonHandle::getDPIPageValue(values, flags, Type, 7); // no file: zeros
    QCOMPARE(values, (QList<DWORD>{0, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(flags, (QList<BOOL>{0, 0, 0, 0, 0, 0, 0}));

    const LightColorParam light = JsonHandle::getLightColorParam(Type, 1);
    QCOMPARE(int(light.logo.mode), int(BreathMode));
    QCOMPARE(int(light.logo.brightness), 7);
    QCOMPARE(int(light.logo.speed), 3);
    // The colour is packed with red in the low byte, then green, then blue: 255 | 128 << 8 | 1 <<
    // 16.
    QCOMPARE(light.logo.color, COLORREF(255 | 128 << 8 | 1 << 16));
    QCOMPARE(int(light.wheel.mode), int(ColorIntrigue));
    QCOMPARE(light.wheel.color, COLORREF(10 | 20 << 8 | 30 << 16));

    QCOMPARE(JsonHandle::getMouseDataV3Object(Type, 1), profileJson());
    // An id with no file gives an empty profile object.
    QVERIFY(JsonHandle::getMouseDataV3Object(Type, 8).isEmpty());
}

// getIntValue returns the default both for a missing key and for a value that is not a number.
// setIntValue rewrites the whole file compactly, keeping the other keys in sorted order.
void TestJsonHandle::intValues()
{
    AppDirFixture app;
    const QString path = app.filePath("m.json");
    QVERIFY(writeRaw(path, R"({"A":5,"S":"x","Name":"keep"})"));
    QCOMPARE(JsonHandle::getIntValue(path, "A", 1), 5);
    QCOMPARE(JsonHandle::getIntValue(path, "B", 1), 1);
    QCOMPARE(JsonHandle::getIntValue(path, "S", 1), 1);
    QVERIFY(JsonHandle::setIntValue(path, "A", 6));
    QCOMPARE(readRaw(path), QByteArray(R"({"A":6,"Name":"keep","S":"x"})"));
}

void TestJsonHandle::failedWriteIsReportedAndKeepsFile()
{
    AppDirFixture app;
    // The writer does not create missing folders, so writing into a folder that does not exist
    // fails and reports false.
    QVERIFY(!JsonHandle::writeJsonObject(app.filePath("missing/x.json"), {{"a", 1}}));

    QVERIFY(JsonHandle::setMouseCommonStruct(sampleRecord(), Type, 1));
    const QByteArray before = readRaw(configPath());
    const QString folder = QFileInfo(configPath()).absolutePath();
    // Only the folder is made read-only; the config file keeps its own mode.
    ReadOnlyForTest readOnly(app.path(), folder, 0555);
    if (!readOnly.permissionsApply())
        QSKIP("cannot drop root rights here");
    MouseCommonStruct changed = sampleRecord();
    changed.reportRate = Hz125;
    // Both writers report failure, and the bytes from the earlier successful write are still on
    // disk.
    QVERIFY(!JsonHandle::setMouseCommonStruct(changed, Type, 1));
    QVERIFY(!JsonHandle::setIntValue(configPath(), "x", 1));
    QCOMPARE(readRaw(configPath()), before);
}

// While the test thread holds JsonHandle::fileMutex, a writer on another thread must block. During
// the 150 ms wait it has not finished and the file is unchanged. Once the lock is released at the
// end of the block, the writer completes.
void TestJsonHandle::writerWaitsForTheFileLock()
{
    AppDirFixture app;
    const QString path = app.filePath("locked.json");
    QVERIFY(writeRaw(path, "{}"));
    std::atomic<bool> done{false};
    std::thread writer;
    {
        QMutexLocker held(&JsonHandle::fileMutex());
        writer = std::thread([&] {
            JsonHandle::setIntValue(path, "k", 1);
            done = true;
        });
        // qWait keeps the event loop running while the writer thread gets a chance to run.
        QTest::qWait(150);
        QVERIFY(!done);
        QCOMPARE(readRaw(path), QByteArray("{}"));
    }
    writer.join();
    QVERIFY(done);
    QCOMPARE(readRaw(path), QByteArray(R"({"k":1})"));
}

// Each writer reads the file, changes its own part and writes it back. Both final values can be
// present only if those steps never interleave across the two threads.
void TestJsonHandle::concurrentWritersLoseNoUpdate()
{
    // The GUI thread stores a macro while the device thread saves the profile: both land.
    AppDirFixture app;
    constexpr int Rounds = 150;
    std::thread device([] {
        MouseCommonStruct r = sampleRecord();
        for (int i = 0; i < Rounds; ++i) {
            // Gear takes each round number (0 to 149), so the last value fits in the byte and can
            // be compared exactly.
            r.dpi.gear = std::uint8_t(i);
            JsonHandle::setMouseCommonStruct(r, Type, 1);
        }
    });
    for (int i = 0; i < Rounds; ++i) {
        MacroCommonStruct macro;
        macro.name = QString::number(i);
        JsonHandle::setMacroCommonStruct(1, LeftKey, macro, Type);
    }
    device.join();
    // The last macro name and the last gear must both be in the file after both threads finish.
    QCOMPARE(JsonHandle::getMacroCommonStruct(LeftKey, Type, 1).name, QString::number(Rounds - 1));
    QCOMPARE(int(JsonHandle::getMouseCommonStruct(Type, 1).dpi.gear), Rounds - 1);
}

QTEST_MAIN(TestJsonHandle)
#include "tst_JsonHandle.moc"
