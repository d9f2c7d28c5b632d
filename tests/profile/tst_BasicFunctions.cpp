/*
 * Checks the basic-function tables of the profile layer: which function rows a button offers for a
 * mouse model, the translated row texts, the key change each row sends, which change types the
 * device layer accepts, and which buttons may take a hold macro. Each data-driven slot pairs a
 * _data table of inputs and expected results with a body that calls one profile function and
 * compares the result. Row ids tie the tables together: every id a row list can hold also appears
 * in eachRowSendsItsChange, and every change sent there must pass isKeyChangeType.
 */
#include "common/MarkingTranslator.h"
#include "profile/BasicFunctions.h"
#include "profile/KeyChangeType.h"
#include "profile/KeyEnums.h"
#include "profile/MouseType.h"

#include <QtTest>

namespace {

// Keeps the ids in the order the rows came, so a comparison checks both which rows are offered and
// their order.
QList<int> ids(const QList<BasicFunctionRow> &rows)
{
    QList<int> found;
    for (const BasicFunctionRow &row : rows)
        found << row.id;
    return found;
}

// Sixteen ids every case below starts with, whatever the model or button; the model-specific
// extras are appended after them, so getBasicFunctionRows must list these first.
const QList<int> everyButtonRows = {34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 51, 52, 53};

} // namespace

class TestBasicFunctions : public QObject
{
    Q_OBJECT

private slots:
    void rowsFollowButtonAndModel_data();
    void rowsFollowButtonAndModel();
    void rowTextsAreTranslated();
    void eachRowSendsItsChange_data();
    void eachRowSendsItsChange();
    void unknownRowSendsNothing_data();
    void unknownRowSendsNothing();
    void deviceLayerKnowsTheChangeTypes_data();
    void deviceLayerKnowsTheChangeTypes();
    void holdMacroButtons_data();
    void holdMacroButtons();
};

void TestBasicFunctions::rowsFollowButtonAndModel_data()
{
    QTest::addColumn<int>("mouseType");
    QTest::addColumn<int>("button");
    QTest::addColumn<QList<int>>("expected");

    // Extras differ per case: 54 (sniper) and 55 (fire) for a side button, only 55 for wheel
    // buttons, and 59 (mode switch) added for the Osprey and Crane models.
    QTest::newRow("corvo side button") << int(MouseType_Lark) << int(ForwardKeyL) << everyButtonRows + QList<int>{54, 55};
    QTest::newRow("tovik wheel forward") << int(MouseType_Falcon) << int(WheelForward) << everyButtonRows + QList<int>{55};
    QTest::newRow("corvo wheel back") << int(MouseType_Plover) << int(WheelBack) << everyButtonRows + QList<int>{55};
    QTest::newRow("varen left button") << int(MouseType_Osprey) << int(LeftKey) << everyButtonRows + QList<int>{54, 55, 59};
    QTest::newRow("varen wheel back") << int(MouseType_Crane) << int(WheelBack) << everyButtonRows + QList<int>{55, 59};
    // With no mouse model set, a DPI button still gets 54 and 55 appended, the same as a side
    // button.
    QTest::newRow("no mouse yet") << int(MouseType_None) << int(DPIAdd) << everyButtonRows + QList<int>{54, 55};
}

void TestBasicFunctions::rowsFollowButtonAndModel()
{
    QFETCH(int, mouseType);
    QFETCH(int, button);
    QFETCH(QList<int>, expected);
    QCOMPARE(ids(getBasicFunctionRows(mouseType, button)), expected);
}

void TestBasicFunctions::rowTextsAreTranslated()
{
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // Rows are built while the translator is installed, so their texts are fixed then; removing it
    // before the comparison leaves them unchanged.
    const QList<BasicFunctionRow> rows = getBasicFunctionRows(MouseType_Heron, BackKeyL);
    QCoreApplication::removeTranslator(&translator);

    QStringList texts;
    for (const BasicFunctionRow &row : rows)
        texts << row.text;
    // Nineteen source texts: the sixteen shared rows, then sniper, fire and mode switch, so
    // Heron's back button offers all three extras; each must come back with the T: mark.
    const QStringList expected = {"关闭窗口", "锁定电脑", "运行", "显示桌面", "放大屏幕", "缩小屏幕",
                                  "查找", "鼠标左键", "鼠标右键", "鼠标中键", "前进键", "后退键",
                                  "播放器", "音量减小", "音量加大", "静音", "狙击键", "火力键",
                                  "模式切换键"};
    QStringList marked;
    for (const QString &text : expected)
        marked << QStringLiteral("T:") + text;
    QCOMPARE(texts, marked);
}

void TestBasicFunctions::eachRowSendsItsChange_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("changeType");
    QTest::addColumn<uint>("modifier");
    QTest::addColumn<uint>("key");

    // Columns are the row id, then the change type, modifier bits and key code that row must fill
    // in; rows 34 to 40 share type 22 and differ in modifier and key.
    QTest::newRow("close window") << 34 << 22 << 1u << 87u;
    QTest::newRow("lock computer") << 35 << 22 << 8u << 76u;
    QTest::newRow("run") << 36 << 22 << 8u << 82u;
    QTest::newRow("show desktop") << 37 << 22 << 8u << 68u;
    QTest::newRow("zoom in") << 38 << 22 << 1u << 187u;
    QTest::newRow("zoom out") << 39 << 22 << 1u << 189u;
    QTest::newRow("find") << 40 << 22 << 1u << 70u;
    QTest::newRow("left button") << 41 << 1 << 0u << 240u;
    // Change types do not follow row order: rows 41, 42 and 43 give types 1, 3 and 2.
    QTest::newRow("right button is type 3") << 42 << 3 << 0u << 241u;
    QTest::newRow("middle button is type 2") << 43 << 2 << 0u << 242u;
    QTest::newRow("forward") << 44 << 4 << 0u << 247u;
    QTest::newRow("back") << 45 << 5 << 0u << 248u;
    // Media rows use their own id as change type; 46 is the only one with a nonzero modifier.
    QTest::newRow("media player carries modifier 1") << 46 << 46 << 1u << 131u;
    QTest::newRow("volume down") << 51 << 51 << 0u << 234u;
    QTest::newRow("volume up") << 52 << 52 << 0u << 233u;
    QTest::newRow("mute") << 53 << 53 << 0u << 226u;
    // These three rows send a change type only, with modifier and key left at zero.
    QTest::newRow("sniper") << 54 << 32 << 0u << 0u;
    QTest::newRow("fire") << 55 << 31 << 0u << 0u;
    QTest::newRow("mode switch") << 59 << 14 << 0u << 0u;
}

void TestBasicFunctions::eachRowSendsItsChange()
{
    QFETCH(int, id);
    QFETCH(int, changeType);
    QFETCH(uint, modifier);
    QFETCH(uint, key);

    KeyChange change;
    QVERIFY(getBasicFunctionChange(id, change));
    QCOMPARE(change.changeType, changeType);
    QCOMPARE(change.modifier, modifier);
    QCOMPARE(change.key, key);
    // Ties this table to deviceLayerKnowsTheChangeTypes: no row may send a type the device layer
    // rejects.
    QVERIFY(isKeyChangeType(change.changeType));
}

void TestBasicFunctions::unknownRowSendsNothing_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("0") << 0;
    QTest::newRow("33, a function but no row") << 33;
    QTest::newRow("47, play/pause has no row") << 47;
    QTest::newRow("56") << 56;
    QTest::newRow("-1") << -1;
}

void TestBasicFunctions::unknownRowSendsNothing()
{
    QFETCH(int, id);
    // Distinct preset values let the comparison below prove that a failed lookup leaves the
    // out-parameter as it was.
    KeyChange change{KeyChange_Fire, 4, 9};
    QVERIFY(!getBasicFunctionChange(id, change));
    QCOMPARE(change, (KeyChange{KeyChange_Fire, 4, 9}));
}

void TestBasicFunctions::deviceLayerKnowsTheChangeTypes_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("known");

    // Accepted values include every type the rows send plus others; the rejected list holds gaps
    // between them, a negative value and one far above.
    for (int value : {0, 1, 2, 3, 4, 5, 10, 11, 14, 21, 22, 24, 26, 31, 32, 33, 46, 47, 51, 52, 53})
        QTest::addRow("%d", value) << value << true;
    for (int value : {-1, 6, 9, 12, 23, 25, 34, 48, 50, 54, 240})
        QTest::addRow("%d", value) << value << false;
}

void TestBasicFunctions::deviceLayerKnowsTheChangeTypes()
{
    QFETCH(int, value);
    QFETCH(bool, known);
    QCOMPARE(isKeyChangeType(value), known);
}

void TestBasicFunctions::holdMacroButtons_data()
{
    QTest::addColumn<int>("mouseType");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("allowed");

    // Left button allows a hold macro and wheel buttons do not; DPI buttons depend on the model,
    // refused on Wren and Falcon, allowed on Osprey and Egret.
    QTest::newRow("corvo left") << int(MouseType_Wren) << int(LeftKey) << true;
    QTest::newRow("corvo wheel forward") << int(MouseType_Wren) << int(WheelForward) << false;
    QTest::newRow("varen wheel back") << int(MouseType_Osprey) << int(WheelBack) << false;
    QTest::newRow("corvo DPI+") << int(MouseType_Wren) << int(DPIAdd) << false;
    QTest::newRow("tovik DPI-") << int(MouseType_Falcon) << int(DPIReduce) << false;
    QTest::newRow("varen DPI+") << int(MouseType_Osprey) << int(DPIAdd) << true;
    QTest::newRow("varen DPI-") << int(MouseType_Egret) << int(DPIReduce) << true;
    QTest::newRow("tovik custom 3") << int(MouseType_Falcon) << int(Custom3) << true;
}

void TestBasicFunctions::holdMacroButtons()
{
    QFETCH(int, mouseType);
    QFETCH(int, button);
    QFETCH(bool, allowed);
    QCOMPARE(canTakeHoldMacro(mouseType, button), allowed);
}

QTEST_GUILESS_MAIN(TestBasicFunctions)
#include "tst_BasicFunctions.moc"
