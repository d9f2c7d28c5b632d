/*
 * Checks MouseType's per-model predicates and its DPI and key tables over the types -1..18, which
 * covers every model (2..17) and the values just outside. predicateCases pairs each predicate with
 * the exact set of types it must accept, and predicate() compares the two over the whole range.
 * The DPI tests read ranges through getOneStepDPIRange/getTwoStepDPIRange and snap values with the
 * adjust functions. oneStepSnap and ploverSnap chain the two steps, so a test can check that a
 * value is already valid.
 */
#include "profile/MouseType.h"

#include <QSet>
#include <QtTest>

#include <functional>

namespace {

using Predicate = std::function<bool(int)>;

// One row per predicate: the name used as the data row tag, the function under test and the exact
// set of types it returns true for.
struct PredicateCase
{
    const char *name;
    Predicate predicate;
    QSet<int> trueFor;
};

// Both ends are included; e.g. range(2, 6) is {2, 3, 4, 5, 6}.
QSet<int> range(int from, int to)
{
    QSet<int> set;
    for (int t = from; t <= to; ++t)
        set.insert(t);
    return set;
}

QSet<int> allBut(const QSet<int> &excluded)
{
    // Complements within -1..18, the same span predicate() scans, so types outside it never
    // matter.
    return range(-1, 18).subtract(excluded);
}

const QList<PredicateCase> &predicateCases()
{
    // Static, so predicate_data and predicate see the same list and a fetched index picks the same
    // row.
    static const QList<PredicateCase> cases = {
        {"isCorvoMouse", isCorvoMouse, range(2, 6)},
        {"isVarenMouse", isVarenMouse, {7, 8, 11, 12, 13}},
        {"isTovikMouse", isTovikMouse, {9, 10, 14, 15, 16, 17}},
        {"isNotCorvoMouse", isNotCorvoMouse, allBut(range(2, 6))},
        {"isWrenFamilyMouse", isWrenFamilyMouse, range(3, 6)},
        {"isPloverMouse", isPloverMouse, {2}},
        {"isIbisMouse", isIbisMouse, {10}},
        {"isIbisFamilyMouse", isIbisFamilyMouse, {10, 14, 15}},
        {"isFalconFamilyMouse", isFalconFamilyMouse, {9, 16, 17}},
        {"isCraneMouse", isCraneMouse, {7}},
        {"isStorkMouse", isStorkMouse, {12}},
        {"isCraneFamilyMouse", isCraneFamilyMouse, {7, 12}},
        {"isHeronMouse", isHeronMouse, {11}},
        {"isHeronFamilyMouse", isHeronFamilyMouse, {11, 13}},
        {"isOspreyMouse", isOspreyMouse, {8}},
        {"isSevenGearHighDPIMouse", isSevenGearHighDPIMouse, {8, 9, 13}},
        {"isMaxDPI16000Mouse", isMaxDPI16000Mouse, {8, 9, 12, 13}},
        {"isMaxDPI6200Mouse", isMaxDPI6200Mouse, {7, 11}},
        {"isOneStepDPIMouse", isOneStepDPIMouse, allBut({2})},
        {"isDPIGearSwitchMouse", isDPIGearSwitchMouse, allBut(range(2, 8) + range(11, 13))},
        {"isLogoLightOnlyMouse", isLogoLightOnlyMouse, range(2, 6) + QSet<int>{9, 10} + range(14, 17)},
        {"isColorIntrigueMouse", isColorIntrigueMouse, range(2, 6) + QSet<int>{11, 13}},
        {"isOLEDMouse", isOLEDMouse, {8, 9, 17}},
        {"isOLEDPictureMouse", isOLEDPictureMouse, {9, 17}},
    };
    return cases;
}

// Looks up the type's range and snaps the value; the result equals the input only when the input
// lies on that type's grid within min..max.
int oneStepSnap(int type, int value)
{
    int min = 0, max = 0, step = 0;
    getOneStepDPIRange(type, min, max, step);
    return adjustOneStepDPIValue(value, min, max, step);
}

// Only Plover has a two-step range, so the type is fixed.
int ploverSnap(int value)
{
    int min = 0, max = 0, lowStep = 0, highStep = 0, threshold = 0;
    getTwoStepDPIRange(MouseType_Plover, min, max, lowStep, highStep, threshold);
    return adjustTwoStepDPIValue(value, threshold, min, max, lowStep, highStep);
}

} // namespace

class TestMouseType : public QObject
{
    Q_OBJECT

private slots:
    void modelName_data();
    void modelName();
    void modelWordRoundTrip();
    void textToMouseType_data();
    void textToMouseType();

    void predicate_data();
    void predicate();
    void familiesPartitionTheModels();
    void batteryPowerUnfiltered_data();
    void batteryPowerUnfiltered();
    void wirelessReceiverPid_data();
    void wirelessReceiverPid();

    void dpiLevels_data();
    void dpiLevels();
    void oneStepRange_data();
    void oneStepRange();
    void twoStepRange();
    void oneStepSnapping_data();
    void oneStepSnapping();
    void twoStepSnapping_data();
    void twoStepSnapping();
    void twoStepGridIsFixedPoint();
    void defaultDPITable_data();
    void defaultDPITable();
    void defaultDPIWithoutTableIsValid();
    void keyList_data();
    void keyList();
};

void TestMouseType::modelName_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("word");
    // Indexed by type - 2, so words[0] is type 2.
    const char *words[] = {"plover", "wren",  "robin", "lark",   "finch",  "crane",
                           "osprey", "falcon", "ibis", "heron",  "stork",  "egret",
                           "petrel", "gannet", "merlin", "kestrel"};
    for (int type = 2; type <= 17; ++type)
        QTest::addRow("%d", type) << type << QString::fromLatin1(words[type - 2]);
    // Types outside 2..17 fall back to "osprey", which is type 8's word, so they do not
    // round-trip.
    for (int type : {0, 1, 18, -1, 255})
        QTest::addRow("unknown %d", type) << type << QStringLiteral("osprey");
}

void TestMouseType::modelName()
{
    QFETCH(int, type);
    QFETCH(QString, word);
    QCOMPARE(getMouseModelName(type), word);
}

void TestMouseType::modelWordRoundTrip()
{
    // Only types 2..17 round-trip, because of the fallback above.
    for (int type = 2; type <= 17; ++type)
        QCOMPARE(stringToMouseType(getMouseModelName(type)), type);
}

void TestMouseType::textToMouseType_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::newRow("osprey") << "osprey" << 8;
    QTest::newRow("falcon") << "falcon" << 9;
    // Matching is exact: any change of case, an extra blank, an empty string or a digit gives 0.
    QTest::newRow("upper case") << "FALCON" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("trailing blank") << "falcon " << 0;
    QTest::newRow("number") << "9" << 0;
}

void TestMouseType::textToMouseType()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QCOMPARE(::stringToMouseType(text), type);
}

void TestMouseType::predicate_data()
{
    QTest::addColumn<int>("index");
    // Each row's tag is the predicate's name and its data is an index into predicateCases.
    for (int i = 0; i < predicateCases().size(); ++i)
        QTest::newRow(predicateCases().at(i).name) << i;
}

void TestMouseType::predicate()
{
    QFETCH(int, index);
    const PredicateCase &c = predicateCases().at(index);
    for (int type = -1; type <= 18; ++type) {
        // QFAIL reports the first type where the predicate and its set disagree, together with the
        // value it returned.
        if (c.predicate(type) != c.trueFor.contains(type))
            QFAIL(qPrintable(QStringLiteral("%1(%2) gives %3").arg(c.name).arg(type).arg(c.predicate(type))));
    }
}

void TestMouseType::familiesPartitionTheModels()
{
    for (int type = -1; type <= 18; ++type) {
        // Each model type belongs to exactly one family, and types outside 2..17 belong to none.
        const int families = int(isCorvoMouse(type)) + int(isVarenMouse(type)) + int(isTovikMouse(type));
        QCOMPARE(families, (type >= 2 && type <= 17) ? 1 : 0);
        // Every model with a wheel zone belongs to the Varen family.
        if (type >= 2 && type <= 17)
            QCOMPARE(!isLogoLightOnlyMouse(type), isVarenMouse(type));
        // A picture number needs a screen.
        if (isOLEDPictureMouse(type))
            QVERIFY(isOLEDMouse(type));
    }
}

void TestMouseType::batteryPowerUnfiltered_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("unfiltered");
    // Falcon switches between versions 31 and 32. Kestrel is true for every version, even 0 and
    // -1; Merlin and type 0 stay false.
    QTest::newRow("falcon 31") << 9 << 31 << false;
    QTest::newRow("falcon 32") << 9 << 32 << true;
    QTest::newRow("falcon 200") << 9 << 200 << true;
    QTest::newRow("kestrel 0") << 17 << 0 << true;
    QTest::newRow("kestrel -1") << 17 << -1 << true;
    QTest::newRow("merlin 100") << 16 << 100 << false;
    QTest::newRow("none 100") << 0 << 100 << false;
}

void TestMouseType::batteryPowerUnfiltered()
{
    QFETCH(int, type);
    QFETCH(int, version);
    QFETCH(bool, unfiltered);
    QCOMPARE(isBatteryPowerUnfiltered(type, version), unfiltered);
}

void TestMouseType::wirelessReceiverPid_data()
{
    QTest::addColumn<int>("pid");
    QTest::addColumn<bool>("receiver");
    for (int pid : {0x1804, 0x180A, 0x180B, 0x180C, 0x180D, 0x4133})
        QTest::addRow("0x%x", pid) << pid << true;
    // Neighbouring ids, the Ibis cable id 0x4132, the boot id 0x3000 and 0 are not receivers.
    for (int pid : {0x1809, 0x180E, 0x1803, 0x1805, 0x4132, 0x4134, 0x3000, 0})
        QTest::addRow("0x%x", pid) << pid << false;
}

void TestMouseType::wirelessReceiverPid()
{
    QFETCH(int, pid);
    QFETCH(bool, receiver);
    QCOMPARE(isWirelessReceiverPid(USHORT(pid)), receiver);
}

void TestMouseType::dpiLevels_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("levels");
    QTest::addColumn<int>("defaultLevel");
    // Nine models have seven levels and all other types, out-of-range ones included, have five.
    // The default level is 4 everywhere except Ibis (10), which uses 3.
    const QSet<int> seven = {2, 3, 4, 5, 6, 8, 9, 11, 13};
    for (int type = -1; type <= 18; ++type)
        QTest::addRow("%d", type) << type << (seven.contains(type) ? 7 : 5) << (type == 10 ? 3 : 4);
}

void TestMouseType::dpiLevels()
{
    QFETCH(int, type);
    QFETCH(int, levels);
    QFETCH(int, defaultLevel);
    QCOMPARE(getMaxDPIGearByMouseType(type), levels);
    QCOMPARE(getDefaultDPIGearByMouseType(type), defaultLevel);
    QVERIFY(defaultLevel <= levels);
}

void TestMouseType::oneStepRange_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("step");
    for (int type = -1; type <= 18; ++type) {
        // Types 8, 9, 12 and 13 use 50..16000 in steps of 50, and 7 and 11 use 200..6200 in steps
        // of 100. Every other type, out-of-range ones included, gets 200..5000 in steps of 100.
        if (QSet<int>{8, 9, 12, 13}.contains(type))
            QTest::addRow("%d", type) << type << 50 << 16000 << 50;
        else if (type == 7 || type == 11)
            QTest::addRow("%d", type) << type << 200 << 6200 << 100;
        else
            QTest::addRow("%d", type) << type << 200 << 5000 << 100;
    }
}

void TestMouseType::oneStepRange()
{
    QFETCH(int, type);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, step);
    int gotMin = -1, gotMax = -1, gotStep = -1;
    getOneStepDPIRange(type, gotMin, gotMax, gotStep);
    QCOMPARE(gotMin, min);
    QCOMPARE(gotMax, max);
    QCOMPARE(gotStep, step);
}

void TestMouseType::twoStepRange()
{
    int min = -1, max = -1, lowStep = -1, highStep = -1, threshold = -1;
    // Plover uses steps of 250 up to the 2000 threshold and steps of 1000 above it, up to 4000.
    getTwoStepDPIRange(MouseType_Plover, min, max, lowStep, highStep, threshold);
    QCOMPARE(min, 250);
    QCOMPARE(max, 4000);
    QCOMPARE(lowStep, 250);
    QCOMPARE(highStep, 1000);
    QCOMPARE(threshold, 2000);
}

void TestMouseType::oneStepSnapping_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("expected");
    // Halfway values round down: 1025 lies between 1000 and 1050 and becomes 1000, while 1026
    // becomes 1050.
    QTest::newRow("tie rounds down") << 1025 << 50 << 16000 << 50 << 1000;
    QTest::newRow("past tie rounds up") << 1026 << 50 << 16000 << 50 << 1050;
    QTest::newRow("max") << 16000 << 50 << 16000 << 50 << 16000;
    // Out-of-range values clamp: 16001 becomes 16000, and 49 and -300 become 50.
    QTest::newRow("above max") << 16001 << 50 << 16000 << 50 << 16000;
    QTest::newRow("below min") << 49 << 50 << 16000 << 50 << 50;
    QTest::newRow("negative") << -300 << 50 << 16000 << 50 << 50;
    // 150 lies below min, so it ends at 200; 250 is halfway between 200 and 300 and rounds down to
    // 200.
    QTest::newRow("150 to min") << 150 << 200 << 5000 << 100 << 200;
    QTest::newRow("250 tie") << 250 << 200 << 5000 << 100 << 200;
    QTest::newRow("251") << 251 << 200 << 5000 << 100 << 300;
    QTest::newRow("on grid") << 3400 << 200 << 5000 << 100 << 3400;
    QTest::newRow("just below max") << 4999 << 200 << 5000 << 100 << 5000;
    QTest::newRow("6200 range") << 6149 << 200 << 6200 << 100 << 6100;
    // The grid counts from 0: a min off the grid does not shift it.
    QTest::newRow("grid from zero") << 260 << 250 << 5000 << 100 << 300;
}

void TestMouseType::oneStepSnapping()
{
    QFETCH(int, value);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, step);
    QFETCH(int, expected);
    QCOMPARE(adjustOneStepDPIValue(value, min, max, step), expected);
}

void TestMouseType::twoStepSnapping_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");
    // Below the threshold the step is 250, so 1125, halfway between 1000 and 1250, becomes 1000.
    QTest::newRow("1125 tie") << 1125 << 1000;
    QTest::newRow("1126") << 1126 << 1250;
    // Above the threshold the step is 1000, so 2500 becomes 2000 and 2501 becomes 3000.
    QTest::newRow("2500 tie") << 2500 << 2000;
    QTest::newRow("2501") << 2501 << 3000;
    // 1990 is below the threshold but its nearest 250-step point is 2000.
    QTest::newRow("1990 across threshold") << 1990 << 2000;
    QTest::newRow("threshold") << 2000 << 2000;
    QTest::newRow("max") << 4000 << 4000;
    QTest::newRow("3500 tie") << 3500 << 3000;
    QTest::newRow("below min") << 200 << 250;
    QTest::newRow("above max") << 4100 << 4000;
    QTest::newRow("min") << 250 << 250;
    QTest::newRow("1750") << 1750 << 1750;
    QTest::newRow("3999") << 3999 << 4000;
}

void TestMouseType::twoStepSnapping()
{
    QFETCH(int, value);
    QFETCH(int, expected);
    QCOMPARE(ploverSnap(value), expected);
}

void TestMouseType::twoStepGridIsFixedPoint()
{
    // Every snapped value is a grid point, and grid points stay where they are.
    const QList<int> grid = {250, 500, 750, 1000, 1250, 1500, 1750, 2000, 3000, 4000};
    // Steps of 7 from 0 to 4494 reach odd values, values below min and values past max.
    for (int value = 0; value <= 4500; value += 7) {
        const int snapped = ploverSnap(value);
        QVERIFY2(grid.contains(snapped), qPrintable(QString::number(value)));
        QCOMPARE(ploverSnap(snapped), snapped);
    }
}

void TestMouseType::defaultDPITable_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("values");
    // Expected default rows; the types they do not list are covered in
    // defaultDPIWithoutTableIsValid.
    const QList<int> high = {800, 1000, 1500, 2000, 3000, 8000, 16000};
    const QList<int> corvo = {1000, 1500, 2000, 2500, 3000, 4000, 5000};
    const QList<int> ibis = {1000, 1500, 2000, 3000, 5000};
    for (int type : {8, 9, 13})
        QTest::addRow("%d", type) << type << high;
    QTest::newRow("11") << 11 << QList<int>{400, 800, 1200, 1600, 2000, 2400, 3000};
    QTest::newRow("7") << 7 << QList<int>{800, 1200, 1800, 3000, 6200};
    QTest::newRow("12") << 12 << QList<int>{500, 800, 1600, 2000, 2500};
    for (int type : {10, 14, 15})
        QTest::addRow("%d", type) << type << ibis;
    for (int type : {3, 4, 5, 6})
        QTest::addRow("%d", type) << type << corvo;
}

void TestMouseType::defaultDPITable()
{
    QFETCH(int, type);
    QFETCH(QList<int>, values);
    // Each filled row is exactly as long as the model's level count.
    QCOMPARE(values.size(), getMaxDPIGearByMouseType(type));
    for (int level = 0; level < values.size(); ++level)
        QCOMPARE(getDefaultDPIValueByMouseType(type, level), values.at(level));
}

void TestMouseType::defaultDPIWithoutTableIsValid()
{
    // Where no default exists the value is still a valid DPI of the type.
    for (int type = -1; type <= 18; ++type) {
        // Levels -1 and 8 fall outside every row, since no model has more than seven levels, which
        // exercises the fallback.
        for (int level = -1; level <= 8; ++level) {
            const int value = getDefaultDPIValueByMouseType(type, level);
            // isOneStepDPIMouse is false only for Plover, so only Plover's values are checked
            // against the two-step grid.
            if (isOneStepDPIMouse(type))
                QCOMPARE(oneStepSnap(type, value), value);
            else
                QCOMPARE(ploverSnap(value), value);
        }
    }
    // Plover has no listed row, but its levels 0, 3 and 6 still give 1000, 2000 and 4000.
    QCOMPARE(getDefaultDPIValueByMouseType(MouseType_Plover, 0), 1000);
    QCOMPARE(getDefaultDPIValueByMouseType(MouseType_Plover, 3), 2000);
    QCOMPARE(getDefaultDPIValueByMouseType(MouseType_Plover, 6), 4000);
    QCOMPARE(getDefaultDPIValueByMouseType(MouseType_Merlin, 4), 3000);
    QCOMPARE(getDefaultDPIValueByMouseType(MouseType_Kestrel, 0), 1000);
    QCOMPARE(getDefaultDPIValueByMouseType(MouseType_None, 2), 2000);
    // Past the row: the last filled level.
    QCOMPARE(getDefaultDPIValueByMouseType(MouseType_Crane, 5), 6200);
    QCOMPARE(getDefaultDPIValueByMouseType(MouseType_Osprey, 7), 16000);
    // A negative level gives the row's first value, 800.
    QCOMPARE(getDefaultDPIValueByMouseType(MouseType_Osprey, -1), 800);
}

void TestMouseType::keyList_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("buttons");
    // The entries are KeyEnumList values as ints; every other type, out-of-range ones included,
    // gets the eight-button list.
    const QList<int> twelve = {1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14};
    const QList<int> eleven = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const QList<int> ten = {1, 2, 3, 4, 5, 8, 9, 10, 11, 12};
    const QList<int> eight = {1, 2, 3, 4, 5, 8, 9, 10};
    for (int type = -1; type <= 18; ++type) {
        QList<int> buttons = eight;
        // Osprey (8) is checked first; the six Tovik models get eleven buttons, and Crane and
        // Stork (7, 12) get ten.
        if (type == 8)
            buttons = twelve;
        else if (QSet<int>{9, 16, 17, 10, 14, 15}.contains(type))
            buttons = eleven;
        else if (type == 7 || type == 12)
            buttons = ten;
        QTest::addRow("%d", type) << type << buttons;
    }
}

void TestMouseType::keyList()
{
    QFETCH(int, type);
    QFETCH(QList<int>, buttons);
    QList<int> got;
    // Each enum value is converted to int so the result can be compared with the QList<int>
    // column.
    for (KeyEnumList key : getKeyEnumListByMouseType(type))
        got.append(key);
    QCOMPARE(got, buttons);
}

QTEST_GUILESS_MAIN(TestMouseType)
#include "tst_MouseType.moc"
