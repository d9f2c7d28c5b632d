/*
 * Checks how JsonHandle reads and writes macros, both as standalone library files and as members
 * of the "MacroData" object in a mouse configuration file. Library-file tests write a file with
 * writeRaw and then check the parsed MacroCommonStruct, the single-field getters and setters, and
 * the raw bytes left behind. Configuration tests use currentConfigJsonFilePath for the Falcon type
 * and check that saving one button's macro keeps every other key. Helpers build a sample macro and
 * print every event field, so a mismatch shows which field differs.
 */
#include "common/AppDirFixture.h"
#include "common/FileTestSupport.h"
#include "profile/JsonHandle.h"
#include "profile/MouseType.h"
#include "profile/PathHelpers.h"
#include "profile/ProfileBuilders.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

constexpr int Type = MouseType_Falcon;

// Builds a key event with mouseValue set to -1.
MacroItem item(int valueType, int key, int delay, int state, const QString &text)
{
    MacroItem i;
    i.valueType = valueType;
    i.mouseValue = -1;
    i.keyValue = key;
    i.timeLapse = delay;
    i.state = state;
    i.text = text;
    return i;
}

// Gives every top-level field a non-default value and adds two key events and a move event with
// coordinates, so round trips cover each kind of member.
MacroCommonStruct sampleMacro(const QString &name)
{
    MacroCommonStruct m;
    m.ignoreDelayTime = 2;
    m.repeatTimes = 5;
    m.macroType = 4;
    m.name = name;
    m.path = "/macros/默认文件夹/" + name + ".json";
    m.items = {item(3, 65, 30, 0, "A"), item(3, 65, 10, 1, "A")};
    // The move event leaves keyValue, timeLapse, state and text at their defaults.
    MacroItem move;
    move.valueType = 6;
    move.coordinateX = 640;
    move.coordinateY = 480;
    move.mouseValue = 7;
    m.items.append(move);
    return m;
}

// Prints every event field on one line in a fixed order, so a failed comparison shows the
// differing field by its position.
QString describe(const MacroItem &i)
{
    return QString("%1 %2 %3 %4 %5 %6 %7 '%8'")
        .arg(i.valueType).arg(i.mouseValue).arg(i.keyValue).arg(i.timeLapse)
        .arg(i.coordinateX).arg(i.coordinateY).arg(i.state).arg(i.text);
}

} // namespace

class TestJsonHandleMacro : public QObject
{
    Q_OBJECT

private slots:
    void libraryFileWithNameOnly();
    void libraryFileWithoutName();
    void emptyPathTouchesNothing();
    void eventDefaults();
    void nonObjectEventsAreSkipped();
    void macroThatIsNotAnArray();
    void eventsRoundTrip();
    void settersReplaceOneKeyCompact();
    void settersReportFailure();

    void configMacroOfButtonWithoutMember();
    void configMacroRoundTripKeepsOthers();
    void profileAndMacrosInOneWriteEqualSeparateWrites();
    void buttonMacroName();
    void listMacroNames_data();
    void listMacroNames();
};

void TestJsonHandleMacro::libraryFileWithNameOnly()
{
    AppDirFixture app;
    const QString path = app.filePath("A.json");
    QVERIFY(writeRaw(path, R"({"Name": "A"})"));
    const MacroCommonStruct m = JsonHandle::getMacroCommonStructFromFile(path);
    // Fields missing from the file take defaults: repeat count 1, type and delay flag 0, no
    // events.
    QCOMPARE(m.name, QStringLiteral("A"));
    QCOMPARE(m.repeatTimes, 1);
    QCOMPARE(m.macroType, 0);
    QCOMPARE(m.ignoreDelayTime, 0);
    QVERIFY(m.items.isEmpty());
    // The path comes from the argument, not from the file's content.
    QCOMPARE(m.path, path);
    QCOMPARE(JsonHandle::getMacroItemCount(path), 0);
    QCOMPARE(JsonHandle::getRepeatTimes(path), 1);
    // Reading leaves the file byte for byte unchanged, indentation included.
    QCOMPARE(readRaw(path), QByteArray(R"({"Name": "A"})"));
}

void TestJsonHandleMacro::libraryFileWithoutName()
{
    AppDirFixture app;
    const QString path = app.filePath("B.json");
    QVERIFY(writeRaw(path, R"({"RepeatTimes":3,"MacroType":2,"IgnoreDelayTime":2})"));
    // A missing Name reads as the fixed text "ErrorName", while the other fields are still read.
    QCOMPARE(JsonHandle::getMacroName(path), QStringLiteral("ErrorName"));
    const MacroCommonStruct m = JsonHandle::getMacroCommonStructFromFile(path);
    QCOMPARE(m.name, QStringLiteral("ErrorName"));
    QCOMPARE(m.repeatTimes, 3);
    QCOMPARE(m.macroType, 2);
    QCOMPARE(m.ignoreDelayTime, 2);
    // A file that does not exist gives the same placeholder.
    QCOMPARE(JsonHandle::getMacroName(app.filePath("garbage.json")), QStringLiteral("ErrorName"));
}

void TestJsonHandleMacro::emptyPathTouchesNothing()
{
    AppDirFixture app;
    // An empty path returns a default-constructed struct, with no name or path filled in, and
    // creates nothing in the application directory.
    const MacroCommonStruct m = JsonHandle::getMacroCommonStructFromFile(QString());
    QCOMPARE(m, MacroCommonStruct());
    QVERIFY(m.name.isEmpty());
    QVERIFY(QDir(app.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

void TestJsonHandleMacro::eventDefaults()
{
    // Missing fields read as -1, except TimeLapse, which defaults to 1, and Text, which defaults
    // to empty.
    const MacroItem i = JsonHandle::macroItemFromJsonObject({{"ValueType", 3}, {"KeyValue", 65}});
    QCOMPARE(describe(i), QStringLiteral("3 -1 65 1 -1 -1 -1 ''"));
    // A key that is present but not a number reads as 0.
    const MacroItem j = JsonHandle::macroItemFromJsonObject({{"TimeLapse", "x"}, {"Text", 5}});
    // The fields absent here stay -1, and a Text that is not a string reads as empty.
    QCOMPARE(describe(j), QStringLiteral("-1 -1 -1 0 -1 -1 -1 ''"));
}

void TestJsonHandleMacro::nonObjectEventsAreSkipped()
{
    // Of the four array elements only the object is kept; the number, the string and the nested
    // array are dropped rather than turned into default events.
    const QList<MacroItem> items = JsonHandle::macroItemListFromJsonObject(
        {{"Macro", QJsonArray{1, QJsonObject{{"State", 0}}, "x", QJsonArray{}}}});
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.at(0).state, 0);
}

void TestJsonHandleMacro::macroThatIsNotAnArray()
{
    AppDirFixture app;
    const QString path = app.filePath("C.json");
    // A Macro member that is an object rather than an array counts as no events.
    QVERIFY(writeRaw(path, R"({"Name":"C","Macro":{"0":{"State":1}}})"));
    QCOMPARE(JsonHandle::getMacroItemCount(path), 0);
    QVERIFY(JsonHandle::getMacroItemList(path).isEmpty());
}

void TestJsonHandleMacro::eventsRoundTrip()
{
    AppDirFixture app;
    const QString path = app.filePath("D.json");
    // The file starts indented and holds only a name, so the setter must add Macro while keeping
    // Name.
    QVERIFY(writeRaw(path, "{\n    \"Name\": \"D\"\n}\n"));
    const QList<MacroItem> items = sampleMacro("D").items;
    QVERIFY(JsonHandle::setMacroItemList(path, items));
    QCOMPARE(JsonHandle::getMacroItemList(path), items);
    QCOMPARE(JsonHandle::getMacroItemCount(path), 3);
    QCOMPARE(JsonHandle::getMacroName(path), QStringLiteral("D"));
    // Each event is written with all eight keys, even for fields left at their defaults; keys()
    // lists them in sorted order.
    const QJsonObject event = JsonHandle::macroItemsToJsonArray(items).at(2).toObject();
    QCOMPARE(event.keys(), QStringList({"CoordinateX", "CoordinateY", "KeyValue", "MouseValue",
                                        "State", "Text", "TimeLapse", "ValueType"}));
    QCOMPARE(event.value("MouseValue").toInt(), 7);
}

void TestJsonHandleMacro::settersReplaceOneKeyCompact()
{
    AppDirFixture app;
    const QString path = app.filePath("E.json");
    // After the setters the whole file is rewritten compactly: indentation disappears, keys come
    // out sorted, and MacroLength is added although it was absent.
    QVERIFY(writeRaw(path, "{\n    \"Name\": \"E\",\n    \"RepeatTimes\": 1\n}\n"));
    QVERIFY(JsonHandle::setRepeatTimes(path, 9));
    QVERIFY(JsonHandle::setMacroType(path, 2));
    QVERIFY(JsonHandle::setIgnoreDelayTime(path, 2));
    QVERIFY(JsonHandle::setMacroLength(path, 12));
    QCOMPARE(readRaw(path),
             QByteArray(R"({"IgnoreDelayTime":2,"MacroLength":12,"MacroType":2,"Name":"E","RepeatTimes":9})"));
}

void TestJsonHandleMacro::settersReportFailure()
{
    AppDirFixture app;
    // A path inside a directory that does not exist makes both setters return false.
    QVERIFY(!JsonHandle::setRepeatTimes(app.filePath("no/such/F.json"), 1));
    QVERIFY(!JsonHandle::setMacroItemList(app.filePath("no/such/F.json"), {}));
}

void TestJsonHandleMacro::configMacroOfButtonWithoutMember()
{
    AppDirFixture app;
    // No configuration file has been written, so LeftKey has no macro member.
    const MacroCommonStruct m = JsonHandle::getMacroCommonStruct(LeftKey, Type, 1);
    QCOMPARE(m.ignoreDelayTime, 0);
    QCOMPARE(m.repeatTimes, 0); // unlike a library file
    QCOMPARE(m.macroType, 0);
    QVERIFY(m.name.isEmpty());
    QVERIFY(m.path.isEmpty());
    QVERIFY(m.items.isEmpty());
    QVERIFY(JsonHandle::getMacroCommonStructJsonObject(LeftKey, Type, 1).isEmpty());
}

void TestJsonHandleMacro::configMacroRoundTripKeepsOthers()
{
    AppDirFixture app;
    const QString path = currentConfigJsonFilePath(Type, 2);
    // MidKey starts with a Note that the struct has no field for.
    const QJsonObject before{
        {"configName", "x"},
        {"MouseDataOfGamingModeV3", QJsonObject{{"ReportRate", "Hz250"}}},
        {"MacroData", QJsonObject{{"RightKey", QJsonObject{{"Name", "right"}}},
                                  {"MidKey", QJsonObject{{"Name", "old"}, {"Note", "kept"}}}}}};
    QVERIFY(writeRaw(path, QJsonDocument(before).toJson(QJsonDocument::Compact)));

    const MacroCommonStruct macro = sampleMacro("中键宏");
    // Saving MidKey merges into the existing member, so Note survives beside the fields the struct
    // writes. RightKey, configName and the V3 object are left as they were.
    QVERIFY(JsonHandle::setMacroCommonStruct(2, MidKey, macro, Type));
    QCOMPARE(JsonHandle::getMacroCommonStruct(MidKey, Type, 2), macro);

    const QJsonObject after = QJsonDocument::fromJson(readRaw(path)).object();
    QCOMPARE(after.value("configName").toString(), QStringLiteral("x"));
    QCOMPARE(after.value("MouseDataOfGamingModeV3").toObject(),
             before.value("MouseDataOfGamingModeV3").toObject());
    const QJsonObject data = after.value("MacroData").toObject();
    QCOMPARE(data.value("RightKey").toObject(), (QJsonObject{{"Name", "right"}}));
    const QJsonObject mid = data.value("MidKey").toObject();
    QCOMPARE(mid.value("Note").toString(), QStringLiteral("kept"));
    QCOMPARE(mid.keys(), QStringList({"IgnoreDelayTime", "Macro", "MacroType", "Name", "Note",
                                      "Path", "RepeatTimes"}));
}

void TestJsonHandleMacro::profileAndMacrosInOneWriteEqualSeparateWrites()
{
    AppDirFixture app;
    // Both files start alike, with keys of their own and a DPI list whose flags count.
    const QJsonObject start{
        {"configName", "x"},
        {"MouseDataOfGamingModeV3",
         QJsonObject{{"DPI", QJsonObject{{"Value", QJsonArray{QJsonObject{{"GearCurrentValue", 1}, {"Note", 1}}}}}}}},
        {"MacroData", QJsonObject{{"MidKey", QJsonObject{{"Note", "kept"}}}}}};
    // Both configurations start from identical bytes, so any difference afterwards comes from the
    // write path alone.
    for (int id : {1, 2})
        QVERIFY(writeRaw(currentConfigJsonFilePath(Type, id), QJsonDocument(start).toJson()));
    MouseCommonStruct record;
    record.reportRate = 2;
    // A non-default report rate, a disabled first DPI step at 800 and a key on button 2 make sure
    // the profile part of the file really changes.
    record.dpi.value[0] = 800;
    record.dpi.enable[0] = 0;
    record.buttons.entry[2] = makeButtonParameter(ButtonKey, 'Q', 1);
    const QMap<int, MacroCommonStruct> macros{{MidKey, sampleMacro("mid")}, {PullDownMacro1, sampleMacro("list")}};

    QVERIFY(JsonHandle::setMouseCommonStruct(record, Type, 1));
    for (auto it = macros.cbegin(); it != macros.cend(); ++it)
        QVERIFY(JsonHandle::setMacroCommonStruct(1, it.key(), it.value(), Type));
    // The combined write on config 2 must produce exactly the bytes of the three separate writes
    // on config 1, including key order and formatting.
    QVERIFY(JsonHandle::setMouseCommonStructAndMacros(record, macros, Type, 2));
    QCOMPARE(readRaw(currentConfigJsonFilePath(Type, 2)), readRaw(currentConfigJsonFilePath(Type, 1)));
}

void TestJsonHandleMacro::buttonMacroName()
{
    AppDirFixture app;
    QVERIFY(JsonHandle::setMacroCommonStruct(1, BackKeyL, sampleMacro("后退宏"), Type));
    QCOMPARE(JsonHandle::getButtonMacroName(BackKeyL, Type, 1), QStringLiteral("后退宏"));
    // A button with no saved macro gets a fixed placeholder name instead of an empty string.
    QCOMPARE(JsonHandle::getButtonMacroName(LeftKey, Type, 1), QStringLiteral("宏按键"));
}

void TestJsonHandleMacro::listMacroNames_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    // With number 0 the result is a null string. Otherwise names are joined with '/', and any
    // unnamed or unsaved slot shows the placeholder; row "four" reaches PullDownMacro4, which is
    // never saved.
    QTest::newRow("none") << 0 << QString();
    QTest::newRow("one") << 1 << "a";
    QTest::newRow("two, second unnamed") << 2 << "a/宏按键";
    QTest::newRow("four") << 4 << "a/宏按键/c/宏按键";
}

void TestJsonHandleMacro::listMacroNames()
{
    QFETCH(int, number);
    QFETCH(QString, expected);
    AppDirFixture app;
    MouseCommonStruct record;
    // How many pull-down macro names are listed is taken from yaQiang.number in the saved profile.
    record.yaQiang.number = std::uint8_t(number);
    QVERIFY(JsonHandle::setMouseCommonStruct(record, Type, 1));
    MacroCommonStruct named;
    named.name = "a";
    QVERIFY(JsonHandle::setMacroCommonStruct(1, PullDownMacro1, named, Type));
    // Slot 2 is saved with an empty name, so it is listed as the placeholder.
    QVERIFY(JsonHandle::setMacroCommonStruct(1, PullDownMacro2, MacroCommonStruct(), Type));
    named.name = "c";
    QVERIFY(JsonHandle::setMacroCommonStruct(1, PullDownMacro3, named, Type));
    QCOMPARE(JsonHandle::getListMacroNames(Type, 1), expected);
}

QTEST_MAIN(TestJsonHandleMacro)
#include "tst_JsonHandleMacro.moc"
