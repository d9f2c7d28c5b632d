/*
 * Checks the texts the profile layer shows for mouse buttons: default button names per model,
 * function names, shortcut lookup, modifier text, and the state-and-text pair JsonHandle builds
 * for each button from a stored configuration. Pure lookups are tested directly; the tests that
 * read configurations first create an AppDirFixture, check isValid, and write their data with
 * JsonHandle setters before reading it back. writeMacroConfiguration stores the record and macros
 * that the macro and list-macro cases depend on.
 */
#include "common/AppDirFixture.h"
#include "common/MarkingTranslator.h"
#include "profile/BasicFunctions.h"
#include "profile/ButtonDisplayNames.h"
#include "profile/JsonHandle.h"
#include "profile/KeyCodeTables.h"
#include "profile/MouseType.h"
#include "profile/ProfileBuilders.h"

#include <QtTest>

namespace {

constexpr int unnamedKey = 0xE8; // a virtual-key code without a display name

// Builds an assignment from plain ints, narrowing each to its field width; the tables below show
// how kind selects the meaning: 1 function, 2 key with modifier, 3 media, 4 macro, 5 list macro, 6
// forbidden.
MouseButtonParameter assignment(int kind, int value, int modifier, int extra = 0)
{
    MouseButtonParameter p;
    p.kind = std::uint8_t(kind);
    p.value = std::uint8_t(value);
    p.modifier = std::uint8_t(modifier);
    p.extra = std::uint16_t(extra);
    return p;
}

MacroCommonStruct namedMacro(const QString &name)
{
    MacroCommonStruct macro;
    macro.name = name;
    return macro;
}

// A configuration with single macros on buttons 6 ("连发") and 7 (no name), list macros
// "a" and an unnamed one, and `listCount` list macros in use.
void writeMacroConfiguration(int type, int id, int listCount)
{
    // Left at defaults except yaQiang.number, which the list-macro cases read as how many list
    // macros are in use.
    MouseCommonStruct record;
    record.yaQiang.number = std::uint8_t(listCount);
    QVERIFY(JsonHandle::setMouseCommonStruct(record, type, id));
    QVERIFY(JsonHandle::setMacroCommonStruct(id, ForwardKeyR, namedMacro(QStringLiteral("连发")), type));
    QVERIFY(JsonHandle::setMacroCommonStruct(id, BackKeyR, namedMacro(QString()), type));
    QVERIFY(JsonHandle::setMacroCommonStruct(id, PullDownMacro1, namedMacro(QStringLiteral("a")), type));
    QVERIFY(JsonHandle::setMacroCommonStruct(id, PullDownMacro2, namedMacro(QString()), type));
}

} // namespace

Q_DECLARE_METATYPE(MouseButtonParameter)

class TestButtonDisplayNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mouseButtonName_data();
    void mouseButtonName();
    void functionName_data();
    void functionName();
    void shortcutFunction_data();
    void shortcutFunction();
    void modifierText_data();
    void modifierText();
    void translationContextAndUntranslatedTexts();
    void singleKeyStateAndString_data();
    void singleKeyStateAndString();
    void displayListOfAConfiguration();
    void displayListOfAMissingConfigurationShowsDefaults();
};

void TestButtonDisplayNames::initTestCase()
{
    // Guards the premise of the unnamed-key cases: if this code ever gains a name, those cases
    // would fail for an unrelated reason.
    QVERIFY(VKCodeTransToString(unnamedKey).isEmpty());
    QCOMPARE(VKCodeTransToString(65), QStringLiteral("A"));
}

void TestButtonDisplayNames::mouseButtonName_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("name");

    // Expected default names by button number 1 to 14: where Osprey has forward and back, Falcon
    // has custom keys 1 and 2, and both end with custom keys 2, 1 and 3.
    const QStringList falcon = {"左键", "中键", "右键", "自定义键1", "自定义键2", "自定义键3",
                                "自定义键4", "滚轮前滚", "滚轮后滚", "DPI+", "DPI-", "自定义键2",
                                "自定义键1", "自定义键3"};
    const QStringList osprey = {"左键", "中键", "右键", "前进", "后退", "自定义键1",
                                "自定义键2", "滚轮前滚", "滚轮后滚", "DPI+", "DPI-", "自定义键2",
                                "自定义键1", "自定义键3"};
    for (int n = 1; n <= 14; ++n) {
        QTest::addRow("falcon %d", n) << 9 << n << falcon.at(n - 1);
        QTest::addRow("osprey %d", n) << 8 << n << osprey.at(n - 1);
    }
    // Type 16 follows the Falcon table for button 4.
    QTest::newRow("merlin is falcon family") << 16 << 4 << QStringLiteral("自定义键1");
    // Button 10 is shown as DPI on types 3 and 11 but keeps DPI+ on type 10.
    QTest::newRow("wren DPI button") << 3 << 10 << QStringLiteral("DPI");
    QTest::newRow("heron DPI button") << 11 << 10 << QStringLiteral("DPI");
    QTest::newRow("ibis DPI button") << 10 << 10 << QStringLiteral("DPI+");
    QTest::newRow("crane button 12") << 7 << 12 << QStringLiteral("自定义键");
    QTest::newRow("stork button 12") << 12 << 12 << QStringLiteral("自定义键");
    QTest::newRow("kestrel button 12") << 17 << 12 << QStringLiteral("自定义键2");
    // Button 16 is the DPI loop on both families; buttons 0, 15 and 17 have no name and give an
    // empty string.
    QTest::newRow("DPI loop") << 8 << 16 << QStringLiteral("DPI");
    QTest::newRow("falcon DPI loop") << 9 << 16 << QStringLiteral("DPI");
    QTest::newRow("button 0") << 8 << 0 << QString();
    QTest::newRow("button 15") << 8 << 15 << QString();
    QTest::newRow("list macro slot") << 9 << 17 << QString();
    // An unknown type 0 falls back to the Osprey-style name for button 4.
    QTest::newRow("unknown type") << 0 << 4 << QStringLiteral("前进");
}

void TestButtonDisplayNames::mouseButtonName()
{
    QFETCH(int, type);
    QFETCH(int, button);
    QFETCH(QString, name);
    QCOMPARE(getMouseButtonName(type, button), name);
}

void TestButtonDisplayNames::functionName_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");

    // Function ids 10, 11 and 29 are named with CPI, while button names use DPI.
    QTest::newRow("1") << 1 << QStringLiteral("鼠标左键");
    QTest::newRow("2") << 2 << QStringLiteral("鼠标中键");
    QTest::newRow("3") << 3 << QStringLiteral("鼠标右键");
    QTest::newRow("4") << 4 << QStringLiteral("前进键");
    QTest::newRow("5") << 5 << QStringLiteral("后退键");
    QTest::newRow("10") << 10 << QStringLiteral("CPI+");
    QTest::newRow("11") << 11 << QStringLiteral("CPI-");
    QTest::newRow("14") << 14 << QStringLiteral("模式切换键");
    QTest::newRow("29") << 29 << QStringLiteral("CPI");
    QTest::newRow("31") << 31 << QStringLiteral("火力键");
    QTest::newRow("32") << 32 << QStringLiteral("狙击键");
    QTest::newRow("33") << 33 << QStringLiteral("宏切换");
    QTest::newRow("34") << 34 << QStringLiteral("关闭窗口");
    QTest::newRow("35") << 35 << QStringLiteral("锁定电脑");
    QTest::newRow("36") << 36 << QStringLiteral("运行");
    QTest::newRow("37") << 37 << QStringLiteral("显示桌面");
    QTest::newRow("38") << 38 << QStringLiteral("放大屏幕");
    QTest::newRow("39") << 39 << QStringLiteral("缩小屏幕");
    QTest::newRow("40") << 40 << QStringLiteral("查找");
    QTest::newRow("46") << 46 << QStringLiteral("播放器");
    QTest::newRow("47") << 47 << QStringLiteral("播放暂停");
    QTest::newRow("51") << 51 << QStringLiteral("音量减小");
    QTest::newRow("52") << 52 << QStringLiteral("音量加大");
    QTest::newRow("53") << 53 << QStringLiteral("静音");
    // Ids with no function name give an empty string, among them 0, 16 and 21.
    QTest::newRow("0 disabled") << 0 << QString();
    QTest::newRow("16 DPI loop") << 16 << QString();
    QTest::newRow("21 key combination") << 21 << QString();
    QTest::newRow("54") << 54 << QString();
    QTest::newRow("-1") << -1 << QString();
}

void TestButtonDisplayNames::functionName()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    // Both getters must agree for every id.
    QCOMPARE(getFunctionName(id), name);
    QCOMPARE(getFunctionNameText(id), name);
}

void TestButtonDisplayNames::shortcutFunction_data()
{
    QTest::addColumn<int>("modifier");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("function");

    // Seven modifier-and-key pairs map to a function id; the same key under another modifier, or
    // with extra modifier bits, gives -1, e.g. WIN F and CTRL SHIFT F.
    QTest::newRow("CTRL F") << 1 << 70 << 40;
    QTest::newRow("CTRL W") << 1 << 87 << 34;
    QTest::newRow("CTRL plus") << 1 << 187 << 38;
    QTest::newRow("CTRL minus") << 1 << 189 << 39;
    QTest::newRow("WIN D") << 8 << 68 << 37;
    QTest::newRow("WIN L") << 8 << 76 << 35;
    QTest::newRow("WIN R") << 8 << 82 << 36;
    QTest::newRow("WIN F") << 8 << 70 << -1;
    QTest::newRow("CTRL SHIFT F") << 3 << 70 << -1;
    QTest::newRow("CTRL D") << 1 << 68 << -1;
    QTest::newRow("F alone") << 0 << 70 << -1;
    QTest::newRow("CTRL WIN L") << 9 << 76 << -1;
}

void TestButtonDisplayNames::shortcutFunction()
{
    QFETCH(int, modifier);
    QFETCH(int, key);
    QFETCH(int, function);
    QCOMPARE(getBasicFunctionByShortcut(modifier, key), function);
}

void TestButtonDisplayNames::modifierText_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("text");

    // Bits 1, 2, 4 and 8 name CTRL, SHIFT, ALT and WIN, joined by " + " in that order; values
    // outside 0 to 15, such as 16, 255 and -1, give an empty string.
    QTest::newRow("0") << 0 << QString();
    QTest::newRow("1") << 1 << QStringLiteral("CTRL");
    QTest::newRow("2") << 2 << QStringLiteral("SHIFT");
    QTest::newRow("3") << 3 << QStringLiteral("CTRL + SHIFT");
    QTest::newRow("4") << 4 << QStringLiteral("ALT");
    QTest::newRow("5") << 5 << QStringLiteral("CTRL + ALT");
    QTest::newRow("6") << 6 << QStringLiteral("SHIFT + ALT");
    QTest::newRow("7") << 7 << QStringLiteral("CTRL + SHIFT + ALT");
    QTest::newRow("8") << 8 << QStringLiteral("WIN");
    QTest::newRow("9") << 9 << QStringLiteral("CTRL + WIN");
    QTest::newRow("10") << 10 << QStringLiteral("SHIFT + WIN");
    QTest::newRow("11") << 11 << QStringLiteral("CTRL + SHIFT + WIN");
    QTest::newRow("12 keeps its leading blank") << 12 << QStringLiteral(" ALT + WIN");
    QTest::newRow("13 named like the others") << 13 << QStringLiteral("CTRL + ALT + WIN");
    QTest::newRow("14") << 14 << QStringLiteral("SHIFT + ALT + WIN");
    QTest::newRow("15") << 15 << QStringLiteral("CTRL + SHIFT + ALT + WIN");
    QTest::newRow("16") << 16 << QString();
    QTest::newRow("255") << 255 << QString();
    QTest::newRow("-1") << -1 << QString();
}

void TestButtonDisplayNames::modifierText()
{
    QFETCH(int, bits);
    QFETCH(QString, text);
    QCOMPARE(getModifyKeyString(bits), text);
    // Both getters must agree for every value.
    QCOMPARE(getModifyKeyText(bits), text);
}

void TestButtonDisplayNames::translationContextAndUntranslatedTexts()
{
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // Gathered while a marking translator is installed, so the T: prefix in the expected list
    // shows which texts go through translation.
    const QStringList seen = {
        getMouseButtonName(MouseType_Osprey, ForwardKeyL),
        getMouseButtonName(MouseType_Crane, Custom2),
        getMouseButtonName(MouseType_Wren, DPIAdd),
        getMouseButtonName(MouseType_Falcon, DPIReduce),
        getMouseButtonName(MouseType_Falcon, DPILoop),
        getFunctionName(40),
        getFunctionName(10),
        getFunctionName(29),
        getDisableKeyText(),
        getModifyKeyString(1),
    };
    QCoreApplication::removeTranslator(&translator);

    // DPI and CPI names and modifier text come back unmarked; Chinese button and function names
    // and the disable text are marked.
    const QStringList expected = {
        QStringLiteral("T:前进"), QStringLiteral("T:自定义键"), QStringLiteral("DPI"),
        QStringLiteral("DPI-"),   QStringLiteral("DPI"),        QStringLiteral("T:查找"),
        QStringLiteral("CPI+"),   QStringLiteral("CPI"),        QStringLiteral("T:禁用按键"),
        QStringLiteral("CTRL"),
    };
    QCOMPARE(seen, expected);
}

void TestButtonDisplayNames::singleKeyStateAndString_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("button");
    QTest::addColumn<MouseButtonParameter>("assigned");
    QTest::addColumn<int>("listCount");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");

    // Columns: model, button number, the assignment, list-macro count written into the
    // configuration, then the expected state and text; state 0 is the default.
    QTest::newRow("osprey default forward") << 8 << 4 << assignment(1, 4, 0) << 0 << 0 << QStringLiteral("前进");
    // Function 4 on button 4 counts as the default, so the model's button name is shown, and
    // Falcon shows its custom-key name rather than the function name.
    QTest::newRow("falcon default forward") << 9 << 4 << assignment(1, 4, 0) << 0 << 0 << QStringLiteral("自定义键1");
    // Function 16 on button 10 is the default on Wren, showing DPI; on Ibis the same assignment is
    // state 1 with no text, since function 16 has no name.
    QTest::newRow("wren DPI loop is its default") << 3 << 10 << assignment(1, 16, 0) << 0 << 0 << QStringLiteral("DPI");
    QTest::newRow("ibis DPI loop is a function") << 10 << 10 << assignment(1, 16, 0) << 0 << 1 << QString();
    // A nonzero extra field stops the assignment counting as the default: state 1 and the function
    // name are shown instead.
    QTest::newRow("extra byte makes it no default") << 8 << 4 << assignment(1, 4, 0, 5) << 0 << 1 << QStringLiteral("前进键");
    QTest::newRow("mouse function") << 8 << 1 << assignment(1, 3, 0) << 0 << 1 << QStringLiteral("鼠标右键");
    QTest::newRow("fire key") << 8 << 5 << assignment(1, 31, 0) << 0 << 1 << QStringLiteral("火力键");
    // Kind 3 codes map to function names: 0x35 is 53 (mute) and 0x2E is 46 (player).
    QTest::newRow("media mute") << 8 << 5 << assignment(3, 0x35, 0) << 0 << 1 << QStringLiteral("静音");
    QTest::newRow("media player") << 8 << 5 << assignment(3, 0x2E, 0) << 0 << 1 << QStringLiteral("播放器");
    // A modifier and key that getBasicFunctionByShortcut knows give state 1 and the function name;
    // any other pair is state 2 with the modifier text and key name.
    QTest::newRow("shortcut CTRL F") << 8 << 5 << assignment(2, 70, 1) << 0 << 1 << QStringLiteral("查找");
    QTest::newRow("shortcut WIN D") << 8 << 5 << assignment(2, 68, 8) << 0 << 1 << QStringLiteral("显示桌面");
    QTest::newRow("CTRL SHIFT F is a combination") << 8 << 5 << assignment(2, 70, 3) << 0 << 2 << QStringLiteral("CTRL + SHIFT + F");
    QTest::newRow("CTRL A") << 8 << 5 << assignment(2, 65, 1) << 0 << 2 << QStringLiteral("CTRL + A");
    // With no modifier the result keeps a leading blank; an unnamed key leaves a trailing blank
    // and no " + ".
    QTest::newRow("A alone has a leading blank") << 8 << 5 << assignment(2, 65, 0) << 0 << 2 << QStringLiteral(" A");
    QTest::newRow("unnamed key alone") << 8 << 5 << assignment(2, unnamedKey, 0) << 0 << 2 << QStringLiteral(" ");
    QTest::newRow("CTRL and unnamed key") << 8 << 5 << assignment(2, unnamedKey, 1) << 0 << 2 << QStringLiteral("CTRL ");
    QTest::newRow("ALT WIN A") << 8 << 5 << assignment(2, 65, 12) << 0 << 2 << QStringLiteral(" ALT + WIN + A");
    QTest::newRow("CTRL ALT WIN A") << 8 << 5 << assignment(2, 65, 13) << 0 << 2 << QStringLiteral("CTRL + ALT + WIN + A");
    // Kind 4 reads the macro stored for the button: button 6 shows its name, while button 7's
    // empty name and button 8's missing macro both fall back to 宏按键.
    QTest::newRow("named macro") << 8 << 6 << assignment(4, 1, 0) << 0 << 3 << QStringLiteral("连发");
    QTest::newRow("macro without name") << 8 << 7 << assignment(4, 1, 0) << 0 << 3 << QStringLiteral("宏按键");
    QTest::newRow("macro missing from file") << 8 << 8 << assignment(4, 1, 0) << 0 << 3 << QStringLiteral("宏按键");
    // Kind 5 joins the names of the first listCount list macros with "/", an empty name shown as
    // 宏按键: count 2 gives "a/宏按键", 1 gives "a", and 0 gives empty text but still state 4.
    QTest::newRow("list macro of two") << 8 << 3 << assignment(5, 0, 0) << 2 << 4 << QStringLiteral("a/宏按键");
    QTest::newRow("list macro of one") << 8 << 3 << assignment(5, 0, 0) << 1 << 4 << QStringLiteral("a");
    QTest::newRow("list macro of none") << 8 << 3 << assignment(5, 0, 0) << 0 << 4 << QString();
    // Kind 6 and out-of-range kinds 0 and 7 all show the disable text with state 5.
    QTest::newRow("forbidden") << 8 << 2 << assignment(6, 5, 0) << 0 << 5 << QStringLiteral("禁用按键");
    QTest::newRow("kind 0") << 8 << 2 << assignment(0, 2, 0) << 0 << 5 << QStringLiteral("禁用按键");
    QTest::newRow("kind 7") << 8 << 2 << assignment(7, 2, 0) << 0 << 5 << QStringLiteral("禁用按键");
}

void TestButtonDisplayNames::singleKeyStateAndString()
{
    QFETCH(int, type);
    QFETCH(int, button);
    QFETCH(MouseButtonParameter, assigned);
    QFETCH(int, listCount);
    QFETCH(int, state);
    QFETCH(QString, text);

    // Each row writes configuration 1 for its model inside a fresh fixture, so rows do not see
    // each other's files.
    AppDirFixture app;
    QVERIFY(app.isValid());
    writeMacroConfiguration(type, 1, listCount);

    const MouseKeyStateAndString shown =
            JsonHandle::getSingleKeyStateAndString(button, type, 1, assigned);
    QCOMPARE(int(shown.state), state);
    QCOMPARE(shown.text, text);
}

void TestButtonDisplayNames::displayListOfAConfiguration()
{
    AppDirFixture app;
    QVERIFY(app.isValid());
    const int type = MouseType_Osprey;
    writeMacroConfiguration(type, 2, 2);
    // Reading the record back keeps yaQiang.number at 2, so the list-macro button shows both
    // names.
    MouseCommonStruct record = JsonHandle::getMouseCommonStruct(type, 2);
    // Entry i holds button i+1, so entries 0, 2, 4, 5, 8 and 9 change buttons 1, 3, 5, 6, 9 and
    // 10; button 6 has the stored macro named 连发.
    record.buttons.entry[0] = makeMouseKeyParameter(RightKey);
    record.buttons.entry[2] = makeListMacroKeyParameter();
    record.buttons.entry[4] = makeButtonKeyParameter(65, 1);
    record.buttons.entry[5] = assignment(NormalMacroKey, 1, 0);
    record.buttons.entry[8] = makeForbiddenKeyParameter();
    // 0x2F is 47, shown by its function name with state 1.
    record.buttons.entry[9] = makeMediaKeyParameter(0x2F);
    QVERIFY(JsonHandle::setMouseCommonStruct(record, type, 2));

    const QList<MouseKeyStateAndString> list = JsonHandle::getMouseButtonDisplayStringList(type, 2);
    // One entry per button 1 to 14, in button order.
    QCOMPARE(list.size(), 14);
    const QList<QPair<int, QString>> expected = {
        {1, QStringLiteral("鼠标右键")},  {0, QStringLiteral("中键")},
        {4, QStringLiteral("a/宏按键")},  {0, QStringLiteral("前进")},
        {2, QStringLiteral("CTRL + A")},  {3, QStringLiteral("连发")},
        {0, QStringLiteral("自定义键2")}, {0, QStringLiteral("滚轮前滚")},
        {5, QStringLiteral("禁用按键")},  {1, QStringLiteral("播放暂停")},
        {0, QStringLiteral("DPI-")},      {0, QStringLiteral("自定义键2")},
        {0, QStringLiteral("自定义键1")}, {0, QStringLiteral("自定义键3")},
    };
    for (int i = 0; i < 14; ++i) {
        QCOMPARE(int(list.at(i).state), expected.at(i).first);
        QCOMPARE(list.at(i).text, expected.at(i).second);
    }
}

void TestButtonDisplayNames::displayListOfAMissingConfigurationShowsDefaults()
{
    AppDirFixture app;
    QVERIFY(app.isValid());
    // Configuration 5 was never written in this fixture, so every button must show its Falcon
    // default name with the default state.
    const QList<MouseKeyStateAndString> list =
            JsonHandle::getMouseButtonDisplayStringList(MouseType_Falcon, 5);
    QCOMPARE(list.size(), 14);
    for (int n = 1; n <= 14; ++n) {
        QCOMPARE(int(list.at(n - 1).state), int(KeyStringState_Default));
        QCOMPARE(list.at(n - 1).text, getMouseButtonName(MouseType_Falcon, n));
    }
}

QTEST_GUILESS_MAIN(TestButtonDisplayNames)
#include "tst_ButtonDisplayNames.moc"
