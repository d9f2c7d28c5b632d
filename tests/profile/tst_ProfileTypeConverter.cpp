/*
 * Tests ProfileTypeConverter, which rewrites a MouseCommonStruct in place so a profile of one
 * mouse model fits another. Each case builds sampleRecord for a source type, runs
 * convertToMouseType through converted(), and compares one area against what the target allows:
 * buttons, wheel light, OLED, DPI level count, yaQiang, light modes, DPI values and the move of
 * the last two levels. The last tests check that mouseType and other fields outside the conversion
 * are kept. They also check that convertKeys, convertLightParameter and convertDPINumber each
 * change only their own part.
 */
#include "profile/ProfileBuilders.h"
#include "profile/ProfileTypeConverter.h"

#include <QtTest>

#include <cstring>

using Levels = QVector<int>;
// Lets a QVector<int> be a QTest column; it holds seven DPI values, seven enable flags or a list
// of 1-based button numbers.
Q_DECLARE_METATYPE(Levels)

namespace {

// A record in which every field differs from what any conversion step would write, so a step
// that runs shows up and a step that is skipped leaves its old value behind.
MouseCommonStruct sampleRecord(int type)
{
    MouseCommonStruct r;
    r.mouseType = std::uint8_t(type);
    r.reportRate = Hz250;
    r.dpi.gear = 2;
    r.dpi.number = 3;
    // All seven slots are filled and enabled, including the two beyond a five-level model, so a
    // later move or snap of any slot shows up.
    const std::int16_t values[7] = {400, 800, 1200, 1600, 2000, 2400, 3000};
    for (int i = 0; i < 7; ++i) {
        r.dpi.value[i] = values[i];
        r.dpi.enable[i] = 1;
    }
    r.logoLight = makeLightZoneParameter(BreathMode, 8, 2, 11, 12, 13);
    r.wheelLight = makeLightZoneParameter(AmpBreath, 7, 3, 21, 22, 23);
    r.oled.mode = ShowUserAPM;
    r.oled.brightness = 50;
    r.oled.number = 3;
    // Button n goes to entry n-1 with key code 64+n, so every button differs from its neighbours.
    for (int n = 1; n <= 14; ++n)
        r.buttons.entry[n - 1] = makeButtonKeyParameter(64 + n, 1);
    r.yaQiang.point = 3;
    r.yaQiang.number = 2;
    return r;
}

bool sameLight(const MCLightStruct &a, const MCLightStruct &b)
{
    // Compares byte for byte, so a change to any field, or to padding, counts as a difference.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

QString lightText(const MCLightStruct &z)
{
    // Prints the six fields so a failed QCOMPARE shows which light field differs.
    return QStringLiteral("{%1,%2,%3,%4,%5,%6}")
            .arg(z.mode).arg(z.brightness).arg(z.speed).arg(z.red).arg(z.green).arg(z.blue);
}

// The record is taken by value, so the caller's copy stays as the before-state for comparison.
MouseCommonStruct converted(MouseCommonStruct record, int target)
{
    // Only the target is passed; the converter takes the source model from the record's own
    // mouseType, which sampleRecord sets.
    ProfileTypeConverter().convertToMouseType(record, MouseType(target));
    return record;
}

Levels dpiValues(const MouseCommonStruct &r)
{
    Levels v;
    for (int i = 0; i < 7; ++i)
        v << r.dpi.value[i];
    return v;
}

Levels dpiFlags(const MouseCommonStruct &r)
{
    Levels v;
    for (int i = 0; i < 7; ++i)
        v << r.dpi.enable[i];
    return v;
}

void setLevels(MouseCommonStruct &r, const Levels &values, const Levels &flags)
{
    for (int i = 0; i < 7; ++i) {
        // QVector::value gives 0 past the end, so a shorter list leaves the remaining slots at 0.
        r.dpi.value[i] = std::int16_t(values.value(i));
        r.dpi.enable[i] = std::uint8_t(flags.value(i));
    }
}

} // namespace

class TestProfileTypeConverter : public QObject
{
    Q_OBJECT

private slots:
    void buttonsOutsideBothListsGetTargetDefaults_data();
    void buttonsOutsideBothListsGetTargetDefaults();
    void wheelZoneFollowsTargetZones_data();
    void wheelZoneFollowsTargetZones();
    void oledFollowsTargetScreen_data();
    void oledFollowsTargetScreen();
    void levelCount_data();
    void levelCount();
    void listMacroClearedOnlyFromCorvoRecords_data();
    void listMacroClearedOnlyFromCorvoRecords();
    void colorIntrigueModeBecomesLightCircle_data();
    void colorIntrigueModeBecomesLightCircle();
    void dpiValuesSnapOntoTargetGrid_data();
    void dpiValuesSnapOntoTargetGrid();
    void lastTwoLevelsMoveDownToFiveLevels_data();
    void lastTwoLevelsMoveDownToFiveLevels();
    void levelCountIsTakenBeforeTheMove();
    void fieldsOutsideTheConversionStay();
    void stepFunctionsTouchOnlyTheirPart();
};

void TestProfileTypeConverter::buttonsOutsideBothListsGetTargetDefaults_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<Levels>("reset");

    // reset lists the buttons that must become the target's defaults; every other button must keep
    // its sample value.
    QTest::newRow("osprey to crane") << 8 << 7 << Levels{6, 7, 13, 14};
    QTest::newRow("falcon to osprey") << 9 << 8 << Levels{6, 7, 12, 13, 14};
    QTest::newRow("wren to ibis") << 3 << 10 << Levels{6, 7, 11, 12, 13, 14};
    // Buttons the model lacks are reset even when the type does not change.
    QTest::newRow("crane to crane") << 7 << 7 << Levels{6, 7, 13, 14};
    QTest::newRow("crane to wren") << 7 << 3 << Levels{6, 7, 11, 12, 13, 14};
}

void TestProfileTypeConverter::buttonsOutsideBothListsGetTargetDefaults()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(Levels, reset);

    const MouseCommonStruct before = sampleRecord(source);
    const MouseCommonStruct after = converted(before, target);
    for (int n = 1; n <= 14; ++n) {
        const MouseButtonParameter expected = reset.contains(n)
                                                      ? makeDefaultMouseKeyParameter(n, target)
                                                      : before.buttons.entry[n - 1];
        QVERIFY2(after.buttons.entry[n - 1] == expected, qPrintable(QString::number(n)));
    }
}

void TestProfileTypeConverter::wheelZoneFollowsTargetZones_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("wheel");

    // sampleRecord gives every type the same wheel light, so type 0's record serves as the
    // unchanged expectation.
    const MCLightStruct kept = sampleRecord(0).wheelLight;
    QTest::newRow("logo only to both zones gets default")
            << 3 << 8 << lightText(getDefaultLightParameter(8));
    QTest::newRow("heron default brightness")
            << 10 << 11 << lightText(getDefaultLightParameter(11));
    // A logo-only target gets the whole wheel light cleared to zeros, not just switched off.
    QTest::newRow("both zones to logo only is cleared") << 8 << 9 << lightText(MCLightStruct{0, 0, 0, 0, 0, 0});
    QTest::newRow("both zones to both zones stays") << 8 << 7 << lightText(kept);
    QTest::newRow("logo only to logo only stays") << 9 << 10 << lightText(kept);
}

void TestProfileTypeConverter::wheelZoneFollowsTargetZones()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(QString, wheel);

    const MouseCommonStruct before = sampleRecord(source);
    const MouseCommonStruct after = converted(before, target);
    QCOMPARE(lightText(after.wheelLight), wheel);
    // The logo zone is never expected to change in these rows.
    QVERIFY(sameLight(after.logoLight, before.logoLight));
}

void TestProfileTypeConverter::oledFollowsTargetScreen_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("brightness");
    QTest::addColumn<int>("number");

    // A screenless target, or a screen target coming from a screenless source, gets brightness 100
    // and count 7. A screen-to-screen move keeps the sample's 50 and 3.
    QTest::newRow("screen to no screen") << 8 << 7 << int(ShowUserAPM) << 100 << 7;
    QTest::newRow("screen to screen stays") << 9 << 8 << int(ShowUserAPM) << 50 << 3;
    QTest::newRow("no screen to screen shows DPI") << 3 << 9 << int(ShowDPIValue) << 100 << 7;
    QTest::newRow("no screen to no screen") << 3 << 10 << int(ShowUserAPM) << 100 << 7;
}

void TestProfileTypeConverter::oledFollowsTargetScreen()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(int, mode);
    QFETCH(int, brightness);
    QFETCH(int, number);

    const MouseCommonStruct after = converted(sampleRecord(source), target);
    QCOMPARE(int(after.oled.mode), mode);
    QCOMPARE(int(after.oled.brightness), brightness);
    QCOMPARE(int(after.oled.number), number);
}

void TestProfileTypeConverter::levelCount_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<Levels>("flags");
    QTest::addColumn<int>("number");

    // Fixed-level targets get their fixed count whatever the flags are.
    QTest::newRow("fixed five levels") << 8 << 7 << Levels{1, 0, 1, 0, 1, 0, 1} << 5;
    QTest::newRow("fixed seven levels") << 7 << 8 << Levels{1, 0, 1, 0, 1, 0, 1} << 7;
    // Switchable levels count the enabled ones the target can reach.
    QTest::newRow("switchable counts first five") << 9 << 10 << Levels{1, 0, 1, 1, 0, 1, 1} << 3;
    // Flags 1,0,1,1,0,1,1 have five enabled across all seven slots but only three in the first
    // five.
    QTest::newRow("switchable seven") << 10 << 9 << Levels{1, 0, 1, 1, 0, 1, 1} << 5;
    // Only slots 6 and 7 are enabled, so a five-level switchable target counts 0.
    QTest::newRow("switchable none enabled") << 10 << 14 << Levels{0, 0, 0, 0, 0, 1, 1} << 0;
}

void TestProfileTypeConverter::levelCount()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(Levels, flags);
    QFETCH(int, number);

    MouseCommonStruct record = sampleRecord(source);
    // The flags are replaced while the sample's DPI values are kept.
    setLevels(record, dpiValues(record), flags);
    QCOMPARE(int(converted(record, target).dpi.number), number);
}

void TestProfileTypeConverter::listMacroClearedOnlyFromCorvoRecords_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("point");
    QTest::addColumn<int>("number");

    // Rows from wren and finch clear point and number, while rows from osprey and falcon keep the
    // sample's 3 and 2.
    QTest::newRow("wren to ibis") << 3 << 10 << 0 << 0;
    QTest::newRow("finch to lark") << 6 << 5 << 0 << 0;
    QTest::newRow("osprey to crane") << 8 << 7 << 3 << 2;
    QTest::newRow("falcon to plover") << 9 << 2 << 3 << 2;
}

void TestProfileTypeConverter::listMacroClearedOnlyFromCorvoRecords()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(int, point);
    QFETCH(int, number);

    const MouseCommonStruct after = converted(sampleRecord(source), target);
    QCOMPARE(int(after.yaQiang.point), point);
    QCOMPARE(int(after.yaQiang.number), number);
}

void TestProfileTypeConverter::colorIntrigueModeBecomesLightCircle_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("logoBefore");
    QTest::addColumn<int>("wheelBefore");
    QTest::addColumn<int>("logoAfter");
    QTest::addColumn<int>("wheelAfter");

    // Mode 5 becomes 4 in each zone it appears in, other modes stay, and a move to heron keeps 5.
    // An osprey source keeps 5 on the logo.
    QTest::newRow("wren to ibis") << 3 << 10 << 5 << 2 << 4 << 2;
    QTest::newRow("heron to osprey, both zones") << 11 << 8 << 5 << 5 << 4 << 4;
    QTest::newRow("egret to crane, other modes stay") << 13 << 7 << 3 << 5 << 3 << 4;
    QTest::newRow("wren to heron keeps the effect") << 3 << 11 << 5 << 5 << 5 << 5;
    QTest::newRow("osprey has no such effect to lose") << 8 << 9 << 5 << 2 << 5 << 0;
}

void TestProfileTypeConverter::colorIntrigueModeBecomesLightCircle()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(int, logoBefore);
    QFETCH(int, wheelBefore);
    QFETCH(int, logoAfter);
    QFETCH(int, wheelAfter);

    MouseCommonStruct record = sampleRecord(source);
    record.logoLight.mode = std::uint8_t(logoBefore);
    record.wheelLight.mode = std::uint8_t(wheelBefore);
    const MouseCommonStruct after = converted(record, target);
    QCOMPARE(int(after.logoLight.mode), logoAfter);
    // The wheel mode is compared only when neither model is logo-only; otherwise the zone step
    // rewrites the wheel and wheelAfter is not checked.
    if (!isLogoLightOnlyMouse(source) && !isLogoLightOnlyMouse(target))
        QCOMPARE(int(after.wheelLight.mode), wheelAfter);
    // Red stays at the sample's 11, so only the mode field is changed.
    QCOMPARE(int(after.logoLight.red), 11);
}

void TestProfileTypeConverter::dpiValuesSnapOntoTargetGrid_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<Levels>("before");
    QTest::addColumn<Levels>("after");

    // Traced: 1130 becomes 1250, 100 becomes 250, 5000 becomes 4000 and 3300 becomes 3000 on
    // plover.
    QTest::newRow("seven levels to plover's two steps")
            << 8 << 2 << Levels{3300, 1130, 100, 5000, 1990, 2600, 250}
            << Levels{3000, 1250, 250, 4000, 2000, 3000, 250};
    // With steps of 50, 1130 rises to 1150 and a midpoint like 1175 goes down to 1150.
    // Out-of-range values clamp: 30 to 50 and 17000 to 16000.
    QTest::newRow("seven levels to one step of 50")
            << 9 << 12 << Levels{30, 1130, 1175, 16025, 826, 5049, 17000}
            << Levels{50, 1150, 1150, 16000, 850, 5050, 16000};
    // Only the levels the source has are snapped; the others stay as stored.
    QTest::newRow("five levels to seven")
            << 7 << 8 << Levels{30, 1130, 1175, 16025, 826, 33, 17000}
            << Levels{50, 1150, 1150, 16000, 850, 33, 17000};
    // In 200..6200, 100 rises to 200 and 7000 falls to 6200. Midpoints go down, 1150 to 1100 and
    // 250 to 200, and slots 6 and 7 keep 8 and 9.
    QTest::newRow("five levels to 200..6200 by 100")
            << 10 << 11 << Levels{100, 1150, 1149, 7000, 250, 8, 9}
            << Levels{200, 1100, 1100, 6200, 200, 8, 9};
}

void TestProfileTypeConverter::dpiValuesSnapOntoTargetGrid()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(Levels, before);
    QFETCH(Levels, after);

    MouseCommonStruct record = sampleRecord(source);
    // All slots are enabled, so snapping is checked independently of the enable flags.
    setLevels(record, before, Levels{1, 1, 1, 1, 1, 1, 1});
    QCOMPARE(dpiValues(converted(record, target)), after);
}

void TestProfileTypeConverter::lastTwoLevelsMoveDownToFiveLevels_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<Levels>("flags");
    QTest::addColumn<Levels>("values");
    QTest::addColumn<Levels>("flagsAfter");
    QTest::addColumn<Levels>("valuesAfter");

    const Levels values{800, 1000, 1500, 2000, 3000, 8000, 16000};
    // When only slots 6 and 7 are enabled and the target has five levels, their values and flags
    // are copied into slots 4 and 5. Slots 6 and 7 then lose their flags but keep their values.
    QTest::newRow("osprey levels 6 and 7 to stork")
            << 8 << 12 << Levels{0, 0, 0, 0, 0, 1, 1} << values << Levels{0, 0, 0, 1, 1, 0, 0}
            << Levels{800, 1000, 1500, 8000, 16000, 8000, 16000};
    QTest::newRow("three enabled levels stay")
            << 8 << 12 << Levels{0, 0, 0, 0, 1, 1, 1} << values << Levels{0, 0, 0, 0, 1, 1, 1}
            << values;
    // The move needs slots 6 and 7 to be the only enabled ones; any other enabled slot leaves
    // everything in place.
    QTest::newRow("two enabled but not the last two stay")
            << 8 << 12 << Levels{0, 0, 0, 1, 0, 0, 1} << values << Levels{0, 0, 0, 1, 0, 0, 1}
            << values;
    // Only a flag of exactly 1 counts as set.
    QTest::newRow("flag 2 is not counted")
            << 8 << 12 << Levels{0, 0, 2, 0, 0, 1, 1} << values << Levels{0, 0, 2, 1, 1, 0, 0}
            << Levels{800, 1000, 1500, 8000, 16000, 8000, 16000};
    QTest::newRow("seven to seven stays")
            << 8 << 9 << Levels{0, 0, 0, 0, 0, 1, 1} << values << Levels{0, 0, 0, 0, 0, 1, 1}
            << values;
    // A five-level source going to a five-level target keeps even the flags in slots 6 and 7.
    QTest::newRow("five to five stays")
            << 12 << 7 << Levels{0, 0, 0, 0, 0, 1, 1} << Levels{800, 1000, 1500, 2000, 3000, 6000, 6200}
            << Levels{0, 0, 0, 0, 0, 1, 1} << Levels{800, 1000, 1500, 2000, 3000, 6000, 6200};
}

void TestProfileTypeConverter::lastTwoLevelsMoveDownToFiveLevels()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(Levels, flags);
    QFETCH(Levels, values);
    QFETCH(Levels, flagsAfter);
    QFETCH(Levels, valuesAfter);

    MouseCommonStruct record = sampleRecord(source);
    setLevels(record, values, flags);
    const MouseCommonStruct after = converted(record, target);
    QCOMPARE(dpiFlags(after), flagsAfter);
    QCOMPARE(dpiValues(after), valuesAfter);
}

void TestProfileTypeConverter::levelCountIsTakenBeforeTheMove()
{
    // Ibis counts its enabled levels; before the move none of its five is enabled.
    MouseCommonStruct record = sampleRecord(MouseType_Osprey);
    setLevels(record, {800, 1000, 1500, 2000, 3000, 5000, 5000}, {0, 0, 0, 0, 0, 1, 1});
    const MouseCommonStruct after = converted(record, MouseType_Ibis);
    // The move still happens, but the count of 0 comes from slots 1 to 5 as they were before slots
    // 6 and 7 were copied in.
    QCOMPARE(dpiFlags(after), (Levels{0, 0, 0, 1, 1, 0, 0}));
    QCOMPARE(int(after.dpi.number), 0);
}

void TestProfileTypeConverter::fieldsOutsideTheConversionStay()
{
    const MouseCommonStruct before = sampleRecord(MouseType_Wren);
    const MouseCommonStruct after = converted(before, MouseType_Osprey);
    // After conversion mouseType still holds the source type, and report rate, DPI gear and logo
    // colours are kept as well.
    QCOMPARE(int(after.mouseType), int(MouseType_Wren));
    QCOMPARE(int(after.reportRate), int(Hz250));
    QCOMPARE(int(after.dpi.gear), 2);
    QCOMPARE(int(after.logoLight.red), 11);
    QCOMPARE(int(after.logoLight.green), 12);
    QCOMPARE(int(after.logoLight.blue), 13);
}

void TestProfileTypeConverter::stepFunctionsTouchOnlyTheirPart()
{
    const MouseCommonStruct before = sampleRecord(MouseType_Osprey);
    ProfileTypeConverter converter;

    MouseCommonStruct keys = before;
    // convertKeys resets button 6 to crane's default but touches neither the light nor the DPI
    // count.
    converter.convertKeys(keys, MouseType_Crane);
    QVERIFY(keys.buttons.entry[5] == makeDefaultMouseKeyParameter(6, MouseType_Crane));
    QVERIFY(sameLight(keys.wheelLight, before.wheelLight));
    QCOMPARE(int(keys.dpi.number), 3);

    MouseCommonStruct light = before;
    // convertLightParameter clears the wheel zone for logo-only falcon, leaving buttons and OLED
    // brightness as they were.
    converter.convertLightParameter(light, MouseType_Falcon);
    QCOMPARE(int(light.wheelLight.brightness), 0);
    QVERIFY(light.buttons.entry[5] == before.buttons.entry[5]);
    QCOMPARE(int(light.oled.brightness), 50);

    MouseCommonStruct dpi = before;
    // convertDPINumber sets crane's five-level count without snapping any DPI value.
    converter.convertDPINumber(dpi, MouseType_Crane);
    QCOMPARE(int(dpi.dpi.number), 5);
    QCOMPARE(dpiValues(dpi), dpiValues(before));
}

// Runs the test object without a GUI application object.
QTEST_GUILESS_MAIN(TestProfileTypeConverter)
#include "tst_ProfileTypeConverter.moc"
