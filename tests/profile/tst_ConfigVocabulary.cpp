/*
 * Checks the profile layer's text and number vocabularies and the small conversion functions and
 * builders next to them. Each entry of vocabularies() pairs a to-text and a to-code function with
 * the words they must map both ways and the fallbacks they must give for anything else. The
 * data-driven slots feed a row index, or raw input and output numbers, into these shared tables,
 * so a new vocabulary or mapping case is a new row rather than a new test. The other slots cover
 * the inverse pairs of the light-mode and report-rate maps, the old macro slot tables, the
 * builders that fill MouseButtonParameter and MCLightStruct, and the intersection of per-mouse key
 * lists.
 */
#include "profile/ConfigVocabulary.h"
#include "profile/MouseType.h"
#include "profile/ProfileBuilders.h"

#include <QtTest>

#include <functional>

// Registers KeyEnumList with the meta-type system so QTest columns in intersection_data can hold
// lists of it.
Q_DECLARE_METATYPE(KeyEnumList)

namespace {

using ToText = std::function<QString(int)>;
using ToCode = std::function<int(const QString &)>;

// One conversion pair under test. toText and toCode must map every entry of words in both
// directions, toText must give fallbackText for any code not in words, and toCode must give
// fallbackCode for any text not in words.
struct Vocabulary
{
    // Used as the QTest row name, so a failure names the vocabulary.
    const char *name;
    ToText toText;
    ToCode toCode;
    // Codes with their exact stored spellings. Gaps are allowed; KeyEnumList has no 15 and nothing
    // from 21 to 30, and the fallbacks test checks that those gaps give the fallback text.
    QList<QPair<int, QString>> words;
    QString fallbackText;
    // For KeyEnumList this is the -7 that the wrapping lambda passes as the caller's default, so
    // the test shows that the caller's value comes back and not a built-in one.
    int fallbackCode;
};

// A function-local static built on first use and returned by reference, so the data functions and
// the test bodies index the same list. Its order defines the row indices.
const QList<Vocabulary> &vocabularies()
{
    // In several entries the fallback text is itself a listed word, for example "DisableKey" is 0,
    // "ContinueLight" is 1 and "Hz1000" is 3. For those, an unknown code that is written out and
    // read back becomes that word's code. MouseKeyType's "Error" is not listed, so it reads back
    // as fallbackCode 1.
    static const QList<Vocabulary> list = {
        {"MouseKeyType", mouseKeyTypeToString, stringToMouseKeyType,
         {{1, "MouseKey"}, {2, "ButtonKey"}, {3, "MediaKey"}, {4, "NormalMacroKey"},
          {5, "ListMacroKey"}, {6, "ForbiddenKey"}},
         "Error", 1},
        {"KeyEnumList", keyEnumToString,
         [](const QString &t) { return stringToKeyEnum(t, -7); },
         {{0, "DisableKey"}, {1, "LeftKey"}, {2, "MidKey"}, {3, "RightKey"},
          {4, "ForwardKeyL"}, {5, "BackKeyL"}, {6, "ForwardKeyR"}, {7, "BackKeyR"},
          {8, "WheelForward"}, {9, "WheelBack"}, {10, "DPIAdd"}, {11, "DPIReduce"},
          {12, "Custom2"}, {13, "Custom1"}, {14, "Custom3"}, {16, "DPILoop"},
          {17, "PullDownMacro1"}, {18, "PullDownMacro2"}, {19, "PullDownMacro3"},
          {20, "PullDownMacro4"}, {31, "FireKey"}, {32, "DpiInstant"}, {33, "SwitchMacroKey"}},
         "DisableKey", -7},
        {"LightMode", lightModeToString, stringToLightMode,
         {{0, "CloseLight"}, {1, "ContinueLight"}, {2, "BreathMode"}, {3, "AmpBreath"},
          {4, "LightCircle"}, {5, "ColorIntrigue"}},
         "ContinueLight", 1},
        {"MediaKeyCode", mediaKeyToString, stringToMediaKey,
         {{0x2E, "MediaPlayer"}, {0x2F, "PlayPause"}, {0x33, "VolumeDown"}, {0x34, "VolumeUp"},
          {0x35, "Mute"}},
         "MeidaError", 0x2E},
        {"OLEDMode", oledModeToString, stringToOLEDMode,
         {{0, "CloseOLEDScreen"}, {1, "ShowDPIValue"}, {2, "ShowUserAPM"}, {3, "ShowUserPicture"}},
         "ShowDPIValue", 1},
        {"ReportRate", reportRateToText, stringToReportRate,
         {{0, "Hz125"}, {1, "Hz250"}, {2, "Hz500"}, {3, "Hz1000"}},
         "Hz1000", 3},
    };
    return list;
}

} // namespace

// QtTest runs each private slot in turn, and a slot with a _data twin runs once for each row that
// twin adds.
class TestConfigVocabulary : public QObject
{
    Q_OBJECT

private slots:
    void storedWords_data();
    void storedWords();
    void fallbacks_data();
    void fallbacks();
    void keyEnumFallbackIsCallers();
    void playPauseSurvivesStorage();

    void codeMap_data();
    void codeMap();
    void lightModeMapsAreInverse();
    void oldMacroSlots_data();
    void oldMacroSlots();

    void buttonBuilders_data();
    void buttonBuilders();
    void defaultMouseKey_data();
    void defaultMouseKey();
    void lightBuilders();
    void defaultLight_data();
    void defaultLight();
    void intersection_data();
    void intersection();
};

// Adds one row per vocabulary, named after it and carrying its index. fallbacks_data reuses these
// rows.
void TestConfigVocabulary::storedWords_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < vocabularies().size(); ++i)
        QTest::newRow(vocabularies().at(i).name) << i;
}

void TestConfigVocabulary::storedWords()
{
    QFETCH(int, index);
    const Vocabulary &v = vocabularies().at(index);
    for (const auto &word : v.words) {
        QCOMPARE(v.toText(word.first), word.second);
        // Both directions are checked, so a spelling that differs between the two tables fails
        // here.
        QCOMPARE(v.toCode(word.second), word.first);
        // Text comparisons are exact.
        QCOMPARE(v.toCode(word.second.toLower()), v.fallbackCode);
        // No trimming is done either. For ReportRate, "Hz125 " reads as the fallback 3, not as 0.
        QCOMPARE(v.toCode(word.second + QLatin1Char(' ')), v.fallbackCode);
    }
}

void TestConfigVocabulary::fallbacks_data()
{
    // Reuses the same rows so both tests cover every vocabulary.
    storedWords_data();
}

void TestConfigVocabulary::fallbacks()
{
    QFETCH(int, index);
    const Vocabulary &v = vocabularies().at(index);
    QList<int> known;
    for (const auto &word : v.words)
        known.append(word.first);
    // The sweep from -2 to 300 covers negative codes, the gaps inside each table and values above
    // a byte. Only codes absent from words are checked against the fallback text, so listed codes
    // such as MediaKeyCode's 0x2E to 0x35 are skipped.
    for (int code = -2; code <= 300; ++code) {
        if (!known.contains(code))
            QCOMPARE(v.toText(code), v.fallbackText);
    }
    // An empty string has no special path: it falls back like any unknown word.
    QCOMPARE(v.toCode(QString()), v.fallbackCode);
    QCOMPARE(v.toCode(QStringLiteral("Unknown")), v.fallbackCode);
}

// stringToKeyEnum returns the caller's second argument for unknown text. Code 15 is unlisted and
// is written as "DisableKey", which is a listed word, so reading it back gives 0 and not the
// default 9.
void TestConfigVocabulary::keyEnumFallbackIsCallers()
{
    QCOMPARE(keyEnumToString(15), QStringLiteral("DisableKey"));
    QCOMPARE(stringToKeyEnum(keyEnumToString(15), 9), 0);
    // Matching is case-sensitive, so "leftKey" and "LEFTKEY" both return the caller's default 5
    // instead of LeftKey's 1.
    QCOMPARE(stringToKeyEnum(QStringLiteral("leftKey"), 5), 5);
    QCOMPARE(stringToKeyEnum(QStringLiteral("LEFTKEY"), 5), 5);
    // For MouseKeyType, code 0 writes as "Error", and "Error" reads back as 1. A stored 0
    // therefore becomes 1 after a round trip.
    QCOMPARE(stringToMouseKeyType(QStringLiteral("Error")), 1);
    QCOMPARE(mouseKeyTypeToString(0), QStringLiteral("Error"));
}

void TestConfigVocabulary::playPauseSurvivesStorage()
{
    // 47 is 0x2F, the PlayPause code. It must be written as its own word, not as the fallback
    // text, and read back as 47.
    const QString stored = mediaKeyToString(47);
    QVERIFY(stored != QStringLiteral("MeidaError"));
    QCOMPARE(stringToMediaKey(stored), 47);
    // The old words keep their meaning, and old files holding the fallback still read as before.
    QCOMPARE(stringToMediaKey(QStringLiteral("MediaPlayer")), 0x2E);
    QCOMPARE(stringToMediaKey(QStringLiteral("MeidaError")), 0x2E);
    // 0x30 lies between listed codes and is unlisted, so it is written as the fallback text.
    QCOMPARE(mediaKeyToString(0x30), QStringLiteral("MeidaError"));
    // The media-key builder stores the PlayPause code unchanged in value.
    QCOMPARE(int(makeMediaKeyParameter(PlayPause).value), 47);
}

// Each row names one of six maps by a short key, then gives an input and its expected output. All
// the maps share one table and one test body.
void TestConfigVocabulary::codeMap_data()
{
    QTest::addColumn<QString>("map");
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    // 129 to 133 map to 1, 2, 4, 3 and 5, so 131 and 132 cross over. Every other input, including
    // 128, 134, 0 and 1, collapses to 0.
    const QList<QPair<int, int>> gunToCommon = {{129, 1}, {130, 2}, {131, 4}, {132, 3}, {133, 5},
                                                 {128, 0}, {134, 0}, {0, 0}, {1, 0}};
    for (const auto &p : gunToCommon)
        QTest::addRow("gunShootToCommon %d", p.first) << "g2c" << p.first << p.second;
    // 0 to 5 map to 128, 129, 130, 132, 131 and 133. Unlike the reverse map, any other value (6,
    // -1, 200) passes through unchanged.
    const QList<QPair<int, int>> commonToGun = {{0, 128}, {1, 129}, {2, 130}, {3, 132}, {4, 131},
                                                 {5, 133}, {6, 6}, {-1, -1}, {200, 200}};
    for (const auto &p : commonToGun)
        QTest::addRow("commonToGunShoot %d", p.first) << "c2g" << p.first << p.second;
    // Mode 0 goes to row 4, modes 1 to 4 move up one row, 5 stays at 5, and anything out of range
    // lands on row 0.
    const QList<QPair<int, int>> toRow = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {0, 4}, {5, 5}, {6, 0}, {-1, 0}};
    for (const auto &p : toRow)
        QTest::addRow("lightModeToComboIndex %d", p.first) << "m2r" << p.first << p.second;
    // This is the reverse of toRow: row 4 gives mode 0, rows 0 to 3 give modes 1 to 4, and
    // anything out of range gives mode 1.
    const QList<QPair<int, int>> toMode = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {5, 5}, {6, 1}, {-1, 1}};
    for (const auto &p : toMode)
        QTest::addRow("comboIndexToLightMode %d", p.first) << "r2m" << p.first << p.second;
    // Rates 0 to 3 give 8, 4, 2 and 1, which is 1000 divided by 125, 250, 500 and 1000. Any
    // out-of-range rate gives 1.
    const QList<QPair<int, int>> toInterval = {{0, 8}, {1, 4}, {2, 2}, {3, 1}, {7, 1}, {-1, 1}};
    for (const auto &p : toInterval)
        QTest::addRow("reportRateToInterval %d", p.first) << "r2i" << p.first << p.second;
    // Only the exact intervals 8, 4, 2 and 1 map back to rates 0 to 3. Any other interval, such as
    // 3, 0 or 16, gives 3.
    const QList<QPair<int, int>> toRate = {{8, 0}, {4, 1}, {2, 2}, {1, 3}, {3, 3}, {0, 3}, {16, 3}};
    for (const auto &p : toRate)
        QTest::addRow("intervalToReportRate %d", p.first) << "i2r" << p.first << p.second;
}

void TestConfigVocabulary::codeMap()
{
    QFETCH(QString, map);
    QFETCH(int, in);
    QFETCH(int, out);
    // The plain functions are wrapped in std::function so one QMap can hold all six, and each
    // row's key picks its map.
    const QMap<QString, std::function<int(int)>> maps = {
        {"g2c", turnGunShootLightModeToCommon}, {"c2g", turnCommonLightModeToGunShoot},
        {"m2r", lightModeToComboIndex},         {"r2m", comboIndexToLightMode},
        {"r2i", reportRateToInterval},          {"i2r", intervalToReportRate},
    };
    QCOMPARE(maps.value(map)(in), out);
}

// The round trips hold only inside CloseLight..ColorIntrigue and Hz125..Hz1000. Outside those
// ranges the codeMap rows show they do not hold; for example, mode 6 gives row 0, which gives mode
// 1.
void TestConfigVocabulary::lightModeMapsAreInverse()
{
    for (int mode = CloseLight; mode <= ColorIntrigue; ++mode) {
        QCOMPARE(comboIndexToLightMode(lightModeToComboIndex(mode)), mode);
        QCOMPARE(turnGunShootLightModeToCommon(turnCommonLightModeToGunShoot(mode)), mode);
    }
    for (int rate = Hz125; rate <= Hz1000; ++rate)
        QCOMPARE(intervalToReportRate(reportRateToInterval(rate)), rate);
}

// Each list gives, by position, the button that an old macro slot number stands for. The varen
// table has 16 slots and the tovik table has 14.
void TestConfigVocabulary::oldMacroSlots_data()
{
    QTest::addColumn<bool>("varen");
    QTest::addColumn<QList<int>>("buttons");
    QTest::newRow("varen") << true
                           << QList<int>{1, 3, 2, 5, 4, 9, 8, 10, 11, 12, 13, 14, 17, 18, 19, 20};
    QTest::newRow("tovik") << false << QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1, 17, 18, 19};
}

void TestConfigVocabulary::oldMacroSlots()
{
    QFETCH(bool, varen);
    QFETCH(QList<int>, buttons);
    // Both tables are plain functions of the same signature, so one pointer serves either row.
    const auto map = varen ? varenOldMacroIndexToButton : tovikOldMacroIndexToButton;
    for (int slot = 0; slot < buttons.size(); ++slot)
        QCOMPARE(map(slot), buttons.at(slot));
    // Slots beyond the old table pass through.
    for (int slot : {-1, int(buttons.size()), 30, 255})
        QCOMPARE(map(slot), slot);
}

void TestConfigVocabulary::buttonBuilders_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("modifier");
    QTest::addColumn<int>("expectedKind");
    QTest::addColumn<int>("expectedValue");
    QTest::addColumn<int>("expectedModifier");
    // kind selects the builder; value/modifier are its arguments.
    QTest::newRow("mouse key fire") << 1 << 31 << 0 << 1 << 31 << 0;
    QTest::newRow("button key ctrl+shift+A") << 2 << 65 << 3 << 2 << 65 << 3;
    QTest::newRow("button key win") << 2 << 0x5B << 8 << 2 << 0x5B << 8;
    QTest::newRow("media volume up") << 3 << 0x34 << 0 << 3 << 0x34 << 0;
    QTest::newRow("list macro") << 5 << 0 << 0 << 5 << 0 << 0;
    QTest::newRow("forbidden") << 6 << 0 << 0 << 6 << 0 << 0;
}

void TestConfigVocabulary::buttonBuilders()
{
    QFETCH(int, kind);
    QFETCH(int, value);
    QFETCH(int, modifier);
    QFETCH(int, expectedKind);
    QFETCH(int, expectedValue);
    QFETCH(int, expectedModifier);
    MouseButtonParameter p;
    // extra is set to a nonzero value first. The check at the end then proves that the builder's
    // returned struct carries extra 0, not a leftover value.
    p.extra = 0xFFFF;
    // There is no default case; every kind used in the data rows has its own case.
    switch (kind) {
    case 1: p = makeMouseKeyParameter(value); break;
    case 2: p = makeButtonKeyParameter(value, modifier); break;
    case 3: p = makeMediaKeyParameter(value); break;
    case 5: p = makeListMacroKeyParameter(); break;
    case 6: p = makeForbiddenKeyParameter(); break;
    }
    QCOMPARE(int(p.kind), expectedKind);
    QCOMPARE(int(p.value), expectedValue);
    QCOMPARE(int(p.modifier), expectedModifier);
    QCOMPARE(int(p.extra), 0);
}

// DPIAdd (10) on types 2, 11 and 13 becomes DPILoop (16). On any other type, including unknown 0,
// and for every other button, the default keeps the button's own code.
void TestConfigVocabulary::defaultMouseKey_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("value");
    QTest::newRow("dpi+ on plover cycles") << 10 << 2 << 16;
    QTest::newRow("dpi+ on heron cycles") << 10 << 11 << 16;
    QTest::newRow("dpi+ on egret cycles") << 10 << 13 << 16;
    QTest::newRow("dpi+ on osprey") << 10 << 8 << 10;
    QTest::newRow("dpi+ on falcon") << 10 << 9 << 10;
    QTest::newRow("dpi+ on unknown") << 10 << 0 << 10;
    QTest::newRow("dpi- on plover") << 11 << 2 << 11;
    QTest::newRow("left on lark") << 1 << 5 << 1;
    QTest::newRow("custom3 on osprey") << 14 << 8 << 14;
}

void TestConfigVocabulary::defaultMouseKey()
{
    QFETCH(int, button);
    QFETCH(int, type);
    QFETCH(int, value);
    // Every default is a MouseKey with zero modifier and zero extra. Only value varies with the
    // button and type.
    const MouseButtonParameter p = makeDefaultMouseKeyParameter(button, type);
    QCOMPARE(int(p.kind), int(MouseKey));
    QCOMPARE(int(p.value), value);
    QCOMPARE(int(p.modifier), 0);
    QCOMPARE(int(p.extra), 0);
}

void TestConfigVocabulary::lightBuilders()
{
    // The arguments are, in order, mode, brightness, speed, red, green and blue. Distinct numbers
    // show that each one lands in its own field.
    const MCLightStruct zone = makeLightZoneParameter(2, 7, 3, 10, 20, 30);
    QCOMPARE(int(zone.mode), 2);
    QCOMPARE(int(zone.brightness), 7);
    QCOMPARE(int(zone.speed), 3);
    QCOMPARE(int(zone.red), 10);
    QCOMPARE(int(zone.green), 20);
    QCOMPARE(int(zone.blue), 30);
}

// Covers types -1 to 18. Only 11 and 13 expect brightness 4; every other type, known or not,
// expects 9.
void TestConfigVocabulary::defaultLight_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("brightness");
    for (int type = -1; type <= 18; ++type)
        QTest::addRow("%d", type) << type << ((type == 11 || type == 13) ? 4 : 9);
}

void TestConfigVocabulary::defaultLight()
{
    QFETCH(int, type);
    QFETCH(int, brightness);
    // Mode, speed and colour are the same for every type; only brightness depends on it.
    const MCLightStruct zone = getDefaultLightParameter(type);
    QCOMPARE(int(zone.mode), int(LightCircle));
    QCOMPARE(int(zone.brightness), brightness);
    QCOMPARE(int(zone.speed), 5);
    QCOMPARE(int(zone.red), 0);
    QCOMPARE(int(zone.green), 0);
    QCOMPARE(int(zone.blue), 255);
}

// The intersection keeps each element of a, in a's order and with its repeats, when it occurs
// anywhere in b. Repeats in b add nothing; for example, {DPIAdd, LeftKey, DPIAdd, Custom3} against
// b gives {DPIAdd, LeftKey, DPIAdd}. An empty list on either side gives an empty result.
void TestConfigVocabulary::intersection_data()
{
    QTest::addColumn<QList<KeyEnumList>>("a");
    QTest::addColumn<QList<KeyEnumList>>("b");
    QTest::addColumn<QList<KeyEnumList>>("expected");
    // Real per-type lists: types 8 and 13 share eight keys, and DPIReduce is not among them.
    QTest::newRow("osprey with egret")
        << getKeyEnumListByMouseType(8) << getKeyEnumListByMouseType(13)
        << QList<KeyEnumList>{LeftKey, MidKey, RightKey, ForwardKeyL, BackKeyL, WheelForward,
                              WheelBack, DPIAdd};
    QTest::newRow("falcon with crane")
        << getKeyEnumListByMouseType(9) << getKeyEnumListByMouseType(7)
        << QList<KeyEnumList>{LeftKey, MidKey, RightKey, ForwardKeyL, BackKeyL, WheelForward,
                              WheelBack, DPIAdd, DPIReduce};
    QTest::newRow("keeps a's order and repetitions")
        << QList<KeyEnumList>{DPIAdd, LeftKey, DPIAdd, Custom3}
        << QList<KeyEnumList>{LeftKey, DPIAdd, DPIAdd, DPIAdd}
        << QList<KeyEnumList>{DPIAdd, LeftKey, DPIAdd};
    QTest::newRow("empty b") << QList<KeyEnumList>{LeftKey} << QList<KeyEnumList>{}
                             << QList<KeyEnumList>{};
    QTest::newRow("empty a") << QList<KeyEnumList>{} << QList<KeyEnumList>{LeftKey}
                             << QList<KeyEnumList>{};
}

void TestConfigVocabulary::intersection()
{
    QFETCH(QList<KeyEnumList>, a);
    QFETCH(QList<KeyEnumList>, b);
    QFETCH(QList<KeyEnumList>, expected);
    QCOMPARE(getIntersectionKeyEnumList(a, b), expected);
}

QTEST_GUILESS_MAIN(TestConfigVocabulary)
#include "tst_ConfigVocabulary.moc"
