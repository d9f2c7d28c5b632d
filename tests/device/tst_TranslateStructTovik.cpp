// The Tovik record translators: DPI codes, key tables, the 128-byte device profile record and
// macro blocks, for the three model classes.
#include "common/VirtualBench.h"
#include "TranslatorTestSupport.h"
#include "common/AppDirFixture.h"
#include "common/FileTestSupport.h"
#include "device/tovik/TranslateStructTovik.h"
#include "profile/JsonHandle.h"
#include "profile/PathHelpers.h"
#include "profile/ProfileBuilders.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <climits>
#include <cstring>
#include <memory>

// Lets MouseButtonParameter travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(MouseButtonParameter)

namespace {

// Model types the Tovik translators serve; translatorFor maps each to one of three translator
// classes.
const QList<int> TovikTypes = {MouseType_Falcon, MouseType_Ibis, MouseType_Petrel, MouseType_Gannet,
                               MouseType_Merlin, MouseType_Kestrel};

// Falcon and Kestrel share the Falcon translator, Merlin has its own, and Ibis, Petrel and Gannet
// fall to the Ibis translator.
std::unique_ptr<TranslateStructTovik> translatorFor(int type)
{
    if (type == MouseType_Falcon || type == MouseType_Kestrel)
        return std::make_unique<TranslateStructTovik_Falcon>();
    if (type == MouseType_Merlin)
        return std::make_unique<TranslateStructTovik_Merlin>();
    return std::make_unique<TranslateStructTovik_Ibis>();
}

// The three types whose key table uses the Ibis button order; the factory-table case checks the
// prepared record only for the other types.
bool ibisOrder(int type)
{
    return type == MouseType_Ibis || type == MouseType_Petrel || type == MouseType_Gannet;
}

// The two types whose DPI code is value / 50; the rest use (value - 200) / 100, as the dpiCodes
// rows show.
bool falconDpi(int type)
{
    return type == MouseType_Falcon || type == MouseType_Kestrel;
}

MouseButtonParameter parameter(int kind, int value, int modifier = 0)
{
    return makeButtonParameter(kind, value, modifier);
}

// Spaced lowercase hex of a raw byte run, the form every expected string here is written in.
QByteArray hexOf(const std::uint8_t *bytes, int length)
{
    return QByteArray(reinterpret_cast<const char *>(bytes), length).toHex(' ');
}

// All bytes of the device profile record, for whole-record comparisons.
QByteArray recordBytes(const TovikProfileRecord &record)
{
    return QByteArray(reinterpret_cast<const char *>(record.data()), int(record.size()));
}

// Lays the code out with writeDword, as the key table stores it, so it can be compared with a
// table position's four bytes.
QByteArray codeBytes(DWORD code)
{
    std::uint8_t bytes[4];
    writeDword(bytes, code);
    return hexOf(bytes, 4);
}

// A record whose every field the device record carries both ways for this model.
MouseCommonStruct randomRecord(Dice &dice, int type)
{
    MouseCommonStruct r;
    r.reportRate = std::uint8_t(dice.below(4));
    // Unlike the Varen record, the level count is drawn from 1 up to the model's maximum.
    r.dpi.number = std::uint8_t(dice.between(1, getMaxDPIGearByMouseType(type)));
    r.dpi.gear = std::uint8_t(dice.between(1, r.dpi.number));
    for (int level = 0; level < 7; ++level) {
        // The device record does not carry the enable flags; recordsRoundTrip takes the expected
        // ones from the record read over.
        r.dpi.enable[level] = std::uint8_t(dice.below(2));
        // Each value is a whole code on its model's scale: 6200 on an Ibis gives (6200 - 200) /
        // 100 = 60, 16000 on a Falcon gives 320.
        r.dpi.value[level] = std::int16_t(falconDpi(type) ? 50 * dice.between(1, 320) : 200 + 100 * dice.below(61));
    }
    // The logo zone takes any byte in every field.
    r.logoLight = makeLightZoneParameter(dice.below(256), dice.below(256), dice.below(256), dice.below(256),
                                         dice.below(256), dice.below(256));
    // The device record has no wheel zone, and reading sets it to all zeros, as recordsRoundTrip
    // expects.
    r.wheelLight = MCLightStruct{};
    // Screen code 8 is the user picture's, so mode 8 would read back as 3.
    r.oled.mode = std::uint8_t(dice.pick(QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    r.oled.brightness = std::uint8_t(dice.below(256));
    // oled.number follows the mode, 8 for the user picture and 7 otherwise, as the readNumber
    // column of oledModes shows.
    r.oled.number = r.oled.mode == ShowUserPicture ? 8 : 7;
    // The list macro count is drawn from 0 to 4; above 1 it turns button 1 into the list macro key
    // below.
    r.yaQiang = YaQiangStruct{std::uint8_t(dice.below(256)), std::uint8_t(dice.below(5))};

    // Only keys that survive virtualKeyToDeviceUsage both ways.
    static const QList<int> keys = keysThatRoundTrip(virtualKeyToDeviceUsage);
    static const QList<int> media = {MediaPlayer, PlayPause, VolumeDown, VolumeUp, Mute};
    for (int button = 1; button <= 11; ++button) {
        MouseButtonParameter &p = r.buttons.entry[button - 1];
        // Functions any button may take; forward, back and wheel values are added only on the
        // buttons they name.
        QList<int> functions = {1, 2, 3, 10, 11, 31, 32, 33};
        if (button >= 4 && button <= 9)
            functions << button; // forward, back and wheel name the button they sit on
        // The default case repeats case 0, so function entries come up twice as often.
        switch (dice.below(6)) {
        case 0: p = parameter(MouseKey, dice.pick(functions)); break;
        case 1: {
            const int key = dice.pick(keys);
            int modifier = dice.below(16);
            // The Ibis reads keys "1" and "3" alone on buttons 6 and 7 as their functions.
            const int usage = virtualKeyToDeviceUsage(key);
            if (modifier == 0 && (button == 6 || button == 7) && (usage == 0x1E || usage == 0x20))
                modifier = 8;
            p = parameter(ButtonKey, key, modifier);
            break;
        }
        case 2: p = parameter(MediaKey, dice.pick(media)); break;
        // A macro entry's value is the button's macro slot, since reading gives back the slot
        // whatever value was written: 9 on button 7 reads as 5 in keyCodes.
        case 3: p = parameter(NormalMacroKey, TranslateStructTovik::macroSlotOfButton(button)); break;
        case 4: p = parameter(ForbiddenKey, 0); break;
        default: p = parameter(MouseKey, dice.pick(functions)); break;
        }
    }
    // A list macro is the left click of button 1 while more than one list macro is in use.
    if (r.yaQiang.number > 1)
        r.buttons.entry[0] = makeListMacroKeyParameter();
    else if (r.buttons.entry[0].kind == ListMacroKey)
        r.buttons.entry[0] = parameter(MouseKey, LeftKey);
    // Reading sets mouseType to the type it is given, as
    // readRecordLimitsLevelsAndRestoresListMacro checks for the Kestrel.
    r.mouseType = std::uint8_t(type);
    return r;
}

// The record is value-initialised, so a shorter array leaves the rest zero; a longer one is cut at
// the record's size.
TovikProfileRecord recordFrom(const QByteArray &bytes)
{
    TovikProfileRecord record{};
    std::memcpy(record.data(), bytes.constData(), std::min<int>(bytes.size(), int(record.size())));
    return record;
}

// The first word is the block's length in bytes; less the head and divided by the item size it
// gives the item count, so a length of 4 + 3 * 2 = 10 lists two items.
QStringList blockItems(const TovikMacroBlock &block)
{
    QStringList items;
    const int count = (readWord(block.data()) - TovikMacro::HeadSize) / TovikMacro::ItemSize;
    for (int i = 0; i < count; ++i)
        items << QString::fromLatin1(hexOf(block.data() + TovikMacro::HeadSize + TovikMacro::ItemSize * i, 3));
    return items;
}

// Defaults are type 0, repeat 1 and delays kept.
MacroCommonStruct macroOf(const QList<MacroItem> &items, int type = 0, int repeat = 1, int ignore = 0)
{
    MacroCommonStruct macro;
    macro.items = items;
    macro.macroType = type;
    macro.repeatTimes = repeat;
    macro.ignoreDelayTime = ignore;
    return macro;
}

} // namespace

class TestTranslateStructTovik : public QObject
{
    Q_OBJECT

private slots:
    // Silences debug logging once before any case runs.
    void initTestCase() { quietDebugLog(); }

    void dpiCodes_data();
    void dpiCodes();
    void keyCodes_data();
    void keyCodes();
    void defaultButtonsGiveTheFactoryKeyTable_data();
    void defaultButtonsGiveTheFactoryKeyTable();
    void wheelPositionsReadAsTheirButtons();
    void singleChangeUsesTheTableEncoding_data();
    void singleChangeUsesTheTableEncoding();
    void keyPositions();
    void profileRecordFields();
    void oledModes_data();
    void oledModes();
    void recordWithoutDpiLevelIsRefused();
    void readRecordLimitsLevelsAndRestoresListMacro();
    void recordsRoundTrip_data();
    void recordsRoundTrip();
    void macroBlockItems_data();
    void macroBlockItems();
    void macroModes_data();
    void macroModes();
    void macrosRoundTrip();
    void macroLongerThanASlotIsRefused();
    void blockLengthBeyondTheSlotIsRefused();
    void legacyMacroSizeNeverReadsPastTheBlock();
    void randomBytesDecodeSafely();
};

// Each row converts one value to a device code and back, truncating: 75 on the Kestrel gives 75 /
// 50 = 1, read back as 50; 250 on the Petrel gives (250 - 200) / 100 = 0, read back as 200.
void TestTranslateStructTovik::dpiCodes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("readBack");

    QTest::newRow("falcon 16000") << int(MouseType_Falcon) << 16000 << 320 << 16000;
    QTest::newRow("falcon 800") << int(MouseType_Falcon) << 800 << 16 << 800;
    QTest::newRow("kestrel 75 truncates") << int(MouseType_Kestrel) << 75 << 1 << 50;
    QTest::newRow("ibis 400") << int(MouseType_Ibis) << 400 << 2 << 400;
    QTest::newRow("ibis code 0") << int(MouseType_Ibis) << 200 << 0 << 200;
    QTest::newRow("petrel 250 truncates") << int(MouseType_Petrel) << 250 << 0 << 200;
    QTest::newRow("merlin 800") << int(MouseType_Merlin) << 800 << 6 << 800;
    // 0 lies below the base: (0 - 200) / 100 = -2, which reads back as -2 * 100 + 200 = 0.
    QTest::newRow("merlin 0 is below the scale") << int(MouseType_Merlin) << 0 << -2 << 0;
}

void TestTranslateStructTovik::dpiCodes()
{
    QFETCH(int, type);
    QFETCH(int, value);
    QFETCH(int, code);
    QFETCH(int, readBack);

    const auto translator = translatorFor(type);
    // Only index 4 is set; the other levels stay zero and are not checked.
    TranslateStructTovik::DpiList values{};
    TranslateStructTovik::DpiList codes{};
    values[4] = std::int16_t(value);
    translator->DPIToDevice(values, codes);
    QCOMPARE(int(codes[4]), code);
    TranslateStructTovik::DpiList back{};
    translator->DPIFromDevice(codes, back);
    QCOMPARE(int(back[4]), readBack);
}

// Each row sets one button for a Falcon or Ibis, gives the four bytes at that button's table
// position, and the entry reading gives back.
void TestTranslateStructTovik::keyCodes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("button");
    QTest::addColumn<MouseButtonParameter>("written");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<MouseButtonParameter>("read");

    const int falcon = MouseType_Falcon;
    const int ibis = MouseType_Ibis;
    const MouseButtonParameter left = parameter(MouseKey, LeftKey);
    const MouseButtonParameter disabled = parameter(ForbiddenKey, 0);
    QTest::newRow("left") << falcon << 1 << left << QByteArray("03 00 01 00") << left;
    QTest::newRow("middle") << falcon << 2 << parameter(MouseKey, MidKey) << QByteArray("03 00 04 00")
                            << parameter(MouseKey, MidKey);
    QTest::newRow("dpi down") << ibis << 11 << parameter(MouseKey, DPIReduce) << QByteArray("08 00 06 00")
                              << parameter(MouseKey, DPIReduce);
    QTest::newRow("falcon forward on button 6") << falcon << 6 << parameter(MouseKey, ForwardKeyR)
                                                << QByteArray("03 00 10 00") << parameter(MouseKey, ForwardKeyR);
    // On the Falcon one code serves both forward functions, and the button decides which it reads
    // as: button 4 reads it as ForwardKeyL, button 6 as ForwardKeyR.
    QTest::newRow("falcon right forward on button 4 reads as left forward")
        << falcon << 4 << parameter(MouseKey, ForwardKeyR) << QByteArray("03 00 10 00")
        << parameter(MouseKey, ForwardKeyL);
    // On the Ibis, buttons 6 and 7 write forward and back as the plain keys with usages 1e and 20,
    // which is why randomRecord gives those keys a modifier there.
    QTest::newRow("ibis forward on button 6 is key 1") << ibis << 6 << parameter(MouseKey, ForwardKeyR)
                                                       << QByteArray("00 00 1e 00") << parameter(MouseKey, ForwardKeyR);
    QTest::newRow("ibis key 1 on button 4 is a key") << ibis << 4 << parameter(ButtonKey, 0x31)
                                                     << QByteArray("00 00 1e 00") << parameter(ButtonKey, 0x31);
    QTest::newRow("ibis back on button 7 is key 3") << ibis << 7 << parameter(MouseKey, BackKeyR)
                                                    << QByteArray("00 00 20 00") << parameter(MouseKey, BackKeyR);
    QTest::newRow("ibis forward on button 6 reads as left forward")
        << ibis << 6 << parameter(MouseKey, ForwardKeyL) << QByteArray("03 00 10 00") << parameter(MouseKey, ForwardKeyL);
    QTest::newRow("fire") << falcon << 5 << parameter(MouseKey, FireKey) << QByteArray("03 01 00 01")
                          << parameter(MouseKey, FireKey);
    QTest::newRow("sniper") << falcon << 5 << parameter(MouseKey, DpiInstant) << QByteArray("09 01 00 00")
                            << parameter(MouseKey, DpiInstant);
    QTest::newRow("macro switch") << ibis << 5 << parameter(MouseKey, SwitchMacroKey) << QByteArray("09 03 00 00")
                                  << parameter(MouseKey, SwitchMacroKey);
    // A function with no code writes zeros, which read back as a disabled button.
    QTest::newRow("function without code") << falcon << 3 << parameter(MouseKey, Custom2) << QByteArray("00 00 00 00")
                                           << disabled;
    QTest::newRow("key A") << falcon << 2 << parameter(ButtonKey, 0x41) << QByteArray("00 00 04 00")
                           << parameter(ButtonKey, 0x41);
    // A plain key starts 00, a modified one 02; modifier 1 goes out as 02 and 2 as 01, while 11
    // with both low bits set stays 0b.
    QTest::newRow("ctrl A") << falcon << 2 << parameter(ButtonKey, 0x41, 1) << QByteArray("02 00 02 04")
                            << parameter(ButtonKey, 0x41, 1);
    QTest::newRow("shift A") << falcon << 2 << parameter(ButtonKey, 0x41, 2) << QByteArray("02 00 01 04")
                             << parameter(ButtonKey, 0x41, 2);
    QTest::newRow("ctrl shift win A") << ibis << 2 << parameter(ButtonKey, 0x41, 11) << QByteArray("02 00 0b 04")
                                      << parameter(ButtonKey, 0x41, 11);
    QTest::newRow("media player") << falcon << 3 << parameter(MediaKey, MediaPlayer) << QByteArray("04 01 00 83")
                                  << parameter(MediaKey, MediaPlayer);
    QTest::newRow("play pause") << falcon << 3 << parameter(MediaKey, PlayPause) << QByteArray("04 00 00 cd")
                                << parameter(MediaKey, PlayPause);
    QTest::newRow("volume down") << falcon << 3 << parameter(MediaKey, VolumeDown) << QByteArray("04 00 00 ea")
                                 << parameter(MediaKey, VolumeDown);
    // Media value 50 has no code, writes zeros and reads back disabled.
    QTest::newRow("media 50 has no code") << falcon << 3 << parameter(MediaKey, 50) << QByteArray("00 00 00 00")
                                          << disabled;
    // The written macro value is replaced by the button's slot: value 9 on button 7 goes out as 5
    // and reads back as 5.
    QTest::newRow("macro on button 7") << falcon << 7 << parameter(NormalMacroKey, 9) << QByteArray("05 00 05 00")
                                       << parameter(NormalMacroKey, 5);
    QTest::newRow("macro on button 1") << ibis << 1 << parameter(NormalMacroKey, 0) << QByteArray("05 00 0a 00")
                                       << parameter(NormalMacroKey, 10);
    // A list macro is not kept in the key table; it goes out as a left click, and the record's
    // list count brings it back when reading a whole record.
    QTest::newRow("list macro clicks left") << falcon << 1 << parameter(ListMacroKey, 0) << QByteArray("03 00 01 00")
                                            << left;
    // A disabled button writes 07 00 00 00, though a code of zeros also reads back disabled.
    QTest::newRow("disabled") << ibis << 8 << disabled << QByteArray("07 00 00 00") << disabled;
}

void TestTranslateStructTovik::keyCodes()
{
    QFETCH(int, type);
    QFETCH(int, button);
    QFETCH(MouseButtonParameter, written);
    QFETCH(QByteArray, code);
    QFETCH(MouseButtonParameter, read);

    // Through the whole key table, at the button's place in this model's order.
    const auto translator = translatorFor(type);
    MouseButtonParameterStruct buttons;
    // The other entries keep their defaults.
    buttons.entry[button - 1] = written;
    TovikKeyTable table{};
    translator->KeysToDevice(buttons, table);
    // keyPositionOfButton gives the button's four-byte position in this model's table.
    const int position = translator->keyPositionOfButton(button);
    QCOMPARE(hexOf(table.data() + 4 * position, 4), code);

    MouseButtonParameterStruct back;
    translator->KeysFromDevice(table, back);
    QCOMPARE(describeButton(back.entry[button - 1]), describeButton(read));
}

// Each row gives the whole table a default button set produces; Falcon and Merlin share one order,
// the Ibis has another.
void TestTranslateStructTovik::defaultButtonsGiveTheFactoryKeyTable_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("table");
    const QByteArray falcon = "03 00 01 00 03 00 04 00 03 00 02 00 08 00 05 00 08 00 06 00 03 00 10 00 "
                              "03 00 08 00 03 00 10 00 03 00 08 00 ff ff ff ff ff ff ff ff";
    QTest::newRow("falcon") << int(MouseType_Falcon) << falcon;
    QTest::newRow("merlin") << int(MouseType_Merlin) << falcon;
    QTest::newRow("ibis") << int(MouseType_Ibis)
                          << QByteArray("03 00 10 00 08 00 06 00 08 00 05 00 00 00 1e 00 03 00 01 00 00 00 20 00 "
                                        "03 00 08 00 03 00 04 00 03 00 02 00 ff ff ff ff ff ff ff ff");
}

void TestTranslateStructTovik::defaultButtonsGiveTheFactoryKeyTable()
{
    QFETCH(int, type);
    QFETCH(QByteArray, table);
    const auto translator = translatorFor(type);
    TovikKeyTable keys{};
    // A default-constructed button set, as a fresh record holds.
    translator->KeysToDevice(MouseButtonParameterStruct(), keys);
    QCOMPARE(hexOf(keys.data(), int(keys.size())), table);
    if (!ibisOrder(type)) {
        // The record the managers prepare holds the same table.
        const TovikProfileRecord prepared = prepareTovikProfileRecord();
        // The table sits at RecordKeyTable inside the 128-byte record.
        QCOMPARE(hexOf(prepared.data() + TovikMemory::RecordKeyTable, TovikMemory::KeyTableSize), table);
    }
}

// Every position holds the wheel code; the wheel buttons must still read as themselves, and the
// left button's position reads as WheelBack.
void TestTranslateStructTovik::wheelPositionsReadAsTheirButtons()
{
    TranslateStructTovik_Falcon translator;
    TovikKeyTable table{};
    for (int position = 0; position < TovikMemory::KeyCount; ++position)
        writeDword(table.data() + 4 * position, TovikKeyCode::Wheel);
    MouseButtonParameterStruct buttons;
    translator.KeysFromDevice(table, buttons);
    QCOMPARE(describeButton(buttons.entry[WheelForward - 1]), describeButton(parameter(MouseKey, WheelForward)));
    QCOMPARE(describeButton(buttons.entry[WheelBack - 1]), describeButton(parameter(MouseKey, WheelBack)));
    QCOMPARE(describeButton(buttons.entry[LeftKey - 1]), describeButton(parameter(MouseKey, WheelBack)));
}

void TestTranslateStructTovik::singleChangeUsesTheTableEncoding_data()
{
    QTest::addColumn<MouseButtonParameter>("change");
    QTest::newRow("fire") << parameter(MouseKey, FireKey);
    QTest::newRow("sniper") << parameter(MouseKey, DpiInstant);
    QTest::newRow("macro switch") << parameter(MouseKey, SwitchMacroKey);
    QTest::newRow("media player") << parameter(MediaKey, MediaPlayer);
    QTest::newRow("ctrl alt key") << parameter(ButtonKey, 0x41, 5);
}

void TestTranslateStructTovik::singleChangeUsesTheTableEncoding()
{
    // The code a single button change writes is the code the whole table holds for it, so a
    // profile read after the change shows the button as set.
    QFETCH(MouseButtonParameter, change);
    TranslateStructTovik_Falcon translator;
    const int button = 4;
    // keyCodeOfButton encodes one entry alone for button 4.
    const DWORD single = translator.keyCodeOfButton(change, button);
    MouseButtonParameterStruct buttons;
    buttons.entry[button - 1] = change;
    TovikKeyTable table{};
    translator.KeysToDevice(buttons, table);
    QCOMPARE(codeBytes(single), hexOf(table.data() + 4 * translator.keyPositionOfButton(button), 4));
    // buttonOfKeyCode must also decode that single code back to the change.
    QCOMPARE(describeButton(translator.buttonOfKeyCode(single, button)), describeButton(change));
}

void TestTranslateStructTovik::keyPositions()
{
    // Where a single change of button 2 lands: 0x604 on the Falcon, 0x61C on the Ibis.
    QCOMPARE(TovikMemory::keyCodeOffset(TranslateStructTovik_Falcon().keyPositionOfButton(2)), DWORD(0x204));
    // Merlin shares the Falcon key order, so button 2 lands at the same offset.
    QCOMPARE(TovikMemory::keyCodeOffset(TranslateStructTovik_Merlin().keyPositionOfButton(2)), DWORD(0x204));
    QCOMPARE(TovikMemory::keyCodeOffset(TranslateStructTovik_Ibis().keyPositionOfButton(2)), DWORD(0x21C));
    // The Ibis has no position for button 12, and the base translator has none for any button.
    QCOMPARE(TranslateStructTovik_Ibis().keyPositionOfButton(12), -1);
    QCOMPARE(TranslateStructTovik().keyPositionOfButton(1), -1);
}

void TestTranslateStructTovik::profileRecordFields()
{
    TranslateStructTovik_Falcon translator;
    MouseCommonStruct record = defaultRecord(MouseType_Falcon);
    record.reportRate = Hz250;
    record.dpi.number = 4;
    record.dpi.gear = 2;
    for (int level = 0; level < 7; ++level)
        record.dpi.value[level] = std::int16_t(400 * (level + 1));
    record.logoLight = makeLightZoneParameter(BreathMode, 9, 5, 0x12, 0x34, 0x56);
    record.oled.brightness = 0x40;
    record.yaQiang = YaQiangStruct{1, 3};
    Dice dice(3);
    // A random background shows that bytes the translator does not own survive the write.
    const QByteArray background = dice.bytes(TovikMemory::RecordSize);
    TovikProfileRecord bytes = recordFrom(background);
    // The write returns true when the record has at least one DPI level;
    // recordWithoutDpiLevelIsRefused covers the false case.
    QVERIFY(translator.commonToDeviceProfile(record, bytes, MouseType_Falcon));

    auto field = [&](int offset, int length) { return hexOf(bytes.data() + offset, length); };
    QCOMPARE(field(60, 4), QByteArray("04 00 00 00"));            // 250 reports a second
    QCOMPARE(field(64, 4), QByteArray("ff ff ff ff"));
    // Falcon codes are value / 50, each a little-endian word: 400 gives 08 and 2800 gives 56 =
    // 0x38.
    QCOMPARE(field(68, 14), QByteArray("08 00 10 00 18 00 20 00 28 00 30 00 38 00"));
    // Four levels are stored as 3, the count less one.
    QCOMPARE(field(82, 1), QByteArray("03"));
    QCOMPARE(field(84, 4), QByteArray("01 02 05 09"));            // level, light mode, speed, brightness
    QCOMPARE(field(88, 1), QByteArray("40"));
    QCOMPARE(field(89, 2), QByteArray("01 03"));                  // list pointer and count
    QCOMPARE(field(96, 8), QByteArray("00 01 02 03 04 05 06 07"));
    // The logo colour bytes 12 34 56 sit at 116 to 118, inside the light block at 112.
    QCOMPARE(field(112, 16), QByteArray("03 00 00 00 12 34 56 00 ff ff ff 00 ff ff ff 00"));
    // The bytes the program does not own keep what was there.
    for (int offset : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 83, 91, 104, 107, 108, 109, 110, 111})
        QCOMPARE(int(bytes[std::size_t(offset)]), int(std::uint8_t(background[offset])));
}

// Each mode writes a screen byte and an off flag at 105 and 106 and a selector word at 92; in
// every row the number read back equals that selector.
void TestTranslateStructTovik::oledModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("screenAndOff");
    QTest::addColumn<int>("selector");
    QTest::addColumn<int>("readMode");
    QTest::addColumn<int>("readNumber");

    // Mode 0 writes screen 00 with the off flag set; every other mode clears the flag.
    QTest::newRow("off") << 0 << QByteArray("00 01") << 7 << 0 << 7;
    QTest::newRow("dpi") << 1 << QByteArray("01 00") << 7 << 1 << 7;
    QTest::newRow("apm") << 2 << QByteArray("02 00") << 7 << 2 << 7;
    // The user picture is screen code 8, the code randomRecord avoids as a mode.
    QTest::newRow("user picture") << 3 << QByteArray("08 00") << 8 << 3 << 8;
}

void TestTranslateStructTovik::oledModes()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, screenAndOff);
    QFETCH(int, selector);
    QFETCH(int, readMode);
    QFETCH(int, readNumber);

    TranslateStructTovik_Falcon translator;
    MouseCommonStruct record = defaultRecord(MouseType_Falcon);
    record.oled.mode = std::uint8_t(mode);
    TovikProfileRecord bytes = prepareTovikProfileRecord();
    QVERIFY(translator.commonToDeviceProfile(record, bytes, MouseType_Falcon));
    QCOMPARE(hexOf(bytes.data() + 105, 2), screenAndOff);
    QCOMPARE(int(readDword(bytes.data() + 92)), selector);
    MouseCommonStruct back;
    translator.deviceProfileToCommon(bytes, back, MouseType_Falcon);
    QCOMPARE(int(back.oled.mode), readMode);
    QCOMPARE(int(back.oled.number), readNumber);
}

void TestTranslateStructTovik::recordWithoutDpiLevelIsRefused()
{
    TranslateStructTovik_Ibis translator;
    MouseCommonStruct record = defaultRecord(MouseType_Ibis);
    record.dpi.number = 0;
    TovikProfileRecord bytes = prepareTovikProfileRecord();
    const TovikProfileRecord before = bytes;
    // A record with no levels is refused, and the bytes stay exactly as before.
    QVERIFY(!translator.commonToDeviceProfile(record, bytes, MouseType_Ibis));
    QCOMPARE(recordBytes(bytes), recordBytes(before));
}

void TestTranslateStructTovik::readRecordLimitsLevelsAndRestoresListMacro()
{
    TranslateStructTovik_Falcon translator;
    TovikProfileRecord bytes = prepareTovikProfileRecord();
    bytes[82] = 6; // seven levels on a five-level model
    bytes[90] = 2; // two list macros
    MouseCommonStruct record;
    // Read as a Kestrel: the count is capped at the model's maximum, and button 1 becomes the list
    // macro key as more than one list macro is in use.
    translator.deviceProfileToCommon(bytes, record, MouseType_Kestrel);
    QCOMPARE(int(record.dpi.number), getMaxDPIGearByMouseType(MouseType_Kestrel));
    QCOMPARE(describeButton(record.buttons.entry[0]), describeButton(makeListMacroKeyParameter()));
    QCOMPARE(int(record.mouseType), int(MouseType_Kestrel));

    bytes[82] = 0xFF; // erased memory
    bytes[90] = 1;
    // The same record is read again: 0xFF is capped too, and with one list macro button 1 reads as
    // the left click the prepared table holds.
    translator.deviceProfileToCommon(bytes, record, MouseType_Kestrel);
    QCOMPARE(int(record.dpi.number), getMaxDPIGearByMouseType(MouseType_Kestrel));
    QCOMPARE(describeButton(record.buttons.entry[0]), describeButton(parameter(MouseKey, LeftKey)));
}

void TestTranslateStructTovik::recordsRoundTrip_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("random");
    for (int type : TovikTypes) {
        QTest::addRow("default %d", type) << type << false;
        QTest::addRow("random %d", type) << type << true;
    }
}

void TestTranslateStructTovik::recordsRoundTrip()
{
    QFETCH(int, type);
    QFETCH(bool, random);

    const auto translator = translatorFor(type);
    // Seeding with the type keeps every row reproducible and different from the others.
    Dice dice(0x70F1C000u + quint32(type));
    for (int round = 0; round < (random ? 200 : 1); ++round) {
        MouseCommonStruct record = random ? randomRecord(dice, type) : defaultRecord(type);
        // Reading sets oled.number from the mode, so the written record is given the number the
        // read will produce, for the default record as well.
        record.oled.number = record.oled.mode == ShowUserPicture ? 8 : 7;
        // Random background bytes, so the write's untouched bytes are random too.
        TovikProfileRecord bytes = recordFrom(dice.bytes(TovikMemory::RecordSize));
        QVERIFY(translator->commonToDeviceProfile(record, bytes, MouseType(type)));

        // Read over a record that differs everywhere: only the DPI flags and buttons 12 to 14,
        // which the device record does not carry, keep what that record held.
        MouseCommonStruct back = randomRecord(dice, type);
        // A non-zero wheel zone, which reading must clear to all zeros.
        back.wheelLight = makeLightZoneParameter(1, 2, 3, 4, 5, 6);
        back.buttons.entry[12] = parameter(MediaKey, dice.below(256));
        MouseCommonStruct expected = record;
        std::copy(std::begin(back.dpi.enable), std::end(back.dpi.enable), std::begin(expected.dpi.enable));
        // Entries 11 to 13 are buttons 12 to 14.
        for (int b = 11; b < 14; ++b)
            expected.buttons.entry[b] = back.buttons.entry[b];
        expected.wheelLight = MCLightStruct{0, 0, 0, 0, 0, 0};
        translator->deviceProfileToCommon(bytes, back, MouseType(type));
        QCOMPARE(describeRecord(back), describeRecord(expected));

        // Writing what was read changes no byte, the device's own bytes included.
        TovikProfileRecord again = bytes;
        QVERIFY(translator->commonToDeviceProfile(back, again, MouseType(type)));
        QCOMPARE(recordBytes(again).toHex(' '), recordBytes(bytes).toHex(' '));
    }
}

// Each item is three bytes: a little-endian word, then a usage byte. For a key the word is 2 *
// delay, plus 1 for a press: press 7 gives 0x0f, release 7 gives 0x0e, press 300 gives 601 =
// 0x0259.
void TestTranslateStructTovik::macroBlockItems_data()
{
    QTest::addColumn<QList<MacroItem>>("items");
    QTest::addColumn<int>("ignoreDelays");
    QTest::addColumn<QStringList>("written");

    const int a = 0x41; // usage 04
    MacroItem other;
    other.valueType = 9;
    QTest::newRow("press 7") << QList<MacroItem>{keyEvent(a, 0, 7)} << 0 << QStringList{"0f 00 04"};
    QTest::newRow("release 7") << QList<MacroItem>{keyEvent(a, 1, 7)} << 0 << QStringList{"0e 00 04"};
    QTest::newRow("press 300") << QList<MacroItem>{keyEvent(a, 0, 300)} << 0 << QStringList{"59 02 04"};
    QTest::newRow("delays ignored") << QList<MacroItem>{keyEvent(a, 0, 300), keyEvent(a, 1, 5)} << 2
                                    << QStringList{"01 00 04", "00 00 04"};
    // 2 * 40000 + 1 exceeds 65535, so the word is held at ffff.
    QTest::newRow("delay held at the word's limit") << QList<MacroItem>{keyEvent(a, 0, 40000)} << 0
                                                    << QStringList{"ff ff 04"};
    // A cursor move takes two items: a delay item, word 2 * 10 = 20 with f7, then x and y as
    // 12-bit values, high nibbles in the first byte; x 0xffb and y 0xffd give ff fb fd, so y goes
    // out with its sign flipped.
    QTest::newRow("cursor -5 3") << QList<MacroItem>{cursorEvent(-5, 3, 10)} << 0 << QStringList{"14 00 f7", "ff fb fd"};
    // x 0x12c and y 0x002 give 10 2c 02.
    QTest::newRow("cursor 300 -2") << QList<MacroItem>{cursorEvent(300, -2, 0)} << 0
                                   << QStringList{"00 00 f7", "10 2c 02"};
    QTest::newRow("cursor at rest") << QList<MacroItem>{cursorEvent(0, 0, 10)} << 0 << QStringList{};
    // Any number a file holds: only the low 12 bits go out.
    QTest::newRow("cursor at the ends of int") << QList<MacroItem>{cursorEvent(INT_MAX, INT_MIN, 0)} << 0
                                              << QStringList{"00 00 f7", "f0 ff 00"};
    // INT_MIN + 1 with its sign flipped is INT_MAX, low 12 bits 0xfff, so x 1 and y give 0f 01 ff.
    QTest::newRow("cursor y one above int's end") << QList<MacroItem>{cursorEvent(1, INT_MIN + 1, 0)} << 0
                                                  << QStringList{"00 00 f7", "0f 01 ff"};
    // An event of another kind still takes one item, written as zeros.
    QTest::newRow("other event") << QList<MacroItem>{other} << 0 << QStringList{"00 00 00"};
}

void TestTranslateStructTovik::macroBlockItems()
{
    QFETCH(QList<MacroItem>, items);
    QFETCH(int, ignoreDelays);
    QFETCH(QStringList, written);

    TranslateStructTovik translator;
    TovikMacroBlock block;
    // Filled with 0xEE first to show the writer clears everything past the items.
    block.fill(0xEE);
    QVERIFY(translator.macroToDeviceBlock(block, macroOf(items, 0, 3, ignoreDelays)));
    // The length word is the 4-byte head plus 3 per item, so one item gives 7.
    QCOMPARE(int(readWord(block.data())), 4 + 3 * written.size());
    // The second word holds repeat 3.
    QCOMPARE(int(readWord(block.data() + 2)), 3);
    QCOMPARE(blockItems(block), written);
    // The rest of the block is cleared, not left as it was.
    QCOMPARE(int(block[std::size_t(4 + 3 * written.size())]), 0);
    QCOMPARE(int(block[4095]), 0);
}

void TestTranslateStructTovik::macroModes_data()
{
    QTest::addColumn<int>("macroType");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("readType");
    QTest::addColumn<int>("readRepeat");

    // The head word at offset 2 holds fffe for toggle, ffff for while-held, and the repeat count
    // itself for repeat mode; toggle and while-held read back with repeat 1.
    QTest::newRow("toggle") << 2 << 9 << QByteArray("fe ff") << 2 << 1;
    QTest::newRow("while held") << 4 << 9 << QByteArray("ff ff") << 4 << 1;
    // Repeat mode reads back as type 1: the device keeps only the count.
    QTest::newRow("repeat 5") << 0 << 5 << QByteArray("05 00") << 1 << 5;
}

void TestTranslateStructTovik::macroModes()
{
    QFETCH(int, macroType);
    QFETCH(int, repeat);
    QFETCH(QByteArray, head);
    QFETCH(int, readType);
    QFETCH(int, readRepeat);

    TranslateStructTovik translator;
    TovikMacroBlock block{};
    QVERIFY(translator.macroToDeviceBlock(block, macroOf({keyEvent(0x41, 0, 5)}, macroType, repeat)));
    QCOMPARE(hexOf(block.data() + 2, 2), head);
    MacroCommonStruct back;
    QVERIFY(translator.deviceBlockToMacro(block, back));
    QCOMPARE(back.macroType, readType);
    QCOMPARE(back.repeatTimes, readRepeat);
}

void TestTranslateStructTovik::macrosRoundTrip()
{
    TranslateStructTovik translator;
    Dice dice(0xDEC0DE);
    const QList<int> keys = keysThatRoundTrip(virtualKeyToHidUsage);
    for (int round = 0; round < 300; ++round) {
        const int mode = dice.pick(QList<int>{1, 2, 4});
        // Only repeat mode keeps its count, so the other modes use 1, which is what they read back
        // with.
        MacroCommonStruct macro = macroOf({}, mode, mode == 1 ? dice.below(32768) : 1);
        // Up to 80 events, two items at most for each, stay far below MaxItems.
        const int count = dice.between(0, 80);
        for (int i = 0; i < count; ++i) {
            if (dice.chance(25)) {
                int x = 0;
                int y = 0;
                while (x == 0 && y == 0) {
                    // y stops at -2047 while x reaches -2048: y goes out with its sign flipped,
                    // and 2048 has no 12-bit signed form.
                    x = dice.between(-2048, 2047);
                    y = dice.between(-2047, 2047);
                }
                // Delays below 32768 keep 2 * delay + 1 within a word: 32767 gives 65535.
                macro.items << cursorEvent(x, y, dice.below(32768));
            } else {
                macro.items << keyEvent(dice.pick(keys), dice.below(2), dice.below(32768));
            }
        }
        TovikMacroBlock block{};
        QVERIFY(translator.macroToDeviceBlock(block, macro));
        MacroCommonStruct back;
        QVERIFY(translator.deviceBlockToMacro(block, back));
        QCOMPARE(describeMacro(back), describeMacro(macro));

        // Writing what was read must give the same 4096 bytes.
        TovikMacroBlock again{};
        QVERIFY(translator.macroToDeviceBlock(again, back));
        QVERIFY(again == block);
    }
}

void TestTranslateStructTovik::macroLongerThanASlotIsRefused()
{
    TranslateStructTovik translator;
    MacroCommonStruct macro;
    // Each key takes one item, so MaxItems keys give a length of 4 + 3 * MaxItems = 4096, the
    // whole slot.
    for (int i = 0; i < TovikMacro::MaxItems; ++i)
        macro.items << keyEvent(0x41, i % 2, 10);
    TovikMacroBlock block{};
    QVERIFY(translator.macroToDeviceBlock(block, macro));
    QCOMPARE(int(readWord(block.data())), TovikMemory::MacroBlockSize);

    // A cursor move in the last place takes two items: one more than the slot holds.
    macro.items.last() = cursorEvent(4, 4, 0);
    TovikMacroBlock untouched;
    // A refused write must leave every byte as it was.
    untouched.fill(0x5A);
    QVERIFY(!translator.macroToDeviceBlock(untouched, macro));
    QVERIFY(std::all_of(untouched.begin(), untouched.end(), [](std::uint8_t b) { return b == 0x5A; }));

    // One plain key past MaxItems is refused too.
    macro.items.last() = keyEvent(0x41, 1, 10);
    macro.items << keyEvent(0x41, 0, 10);
    QVERIFY(!translator.macroToDeviceBlock(untouched, macro));
}

void TestTranslateStructTovik::blockLengthBeyondTheSlotIsRefused()
{
    TranslateStructTovik translator;
    MacroCommonStruct macro = macroOf({keyEvent(0x42, 0, 3)}, 2);
    const MacroCommonStruct before = macro;
    TovikMacroBlock block{};
    // 4097 is one past the 4096-byte slot; the refusal leaves the macro as it was.
    writeWord(block.data(), 4097);
    QVERIFY(!translator.deviceBlockToMacro(block, macro));
    QCOMPARE(describeMacro(macro), describeMacro(before));

    // Erased memory: 0xFFFF.
    block.fill(0xFF);
    QVERIFY(!translator.deviceBlockToMacro(block, macro));

    // A length that fills the slot exactly is read to its last item.
    block.fill(0);
    // A length of 4096 covers MaxItems items, since 4 + 3 * MaxItems = 4096.
    writeWord(block.data(), 4096);
    block[4093] = 0x0B; // last item: press, delay 5
    // Byte 4095 holds usage 04, which reads back as key 0x41; 0x0b = 2 * 5 + 1.
    block[4095] = 0x04;
    QVERIFY(translator.deviceBlockToMacro(block, macro));
    QCOMPARE(macro.items.size(), TovikMacro::MaxItems);
    // Wrapping both items in macros of the same type and repeat compares the item alone.
    QCOMPARE(describeMacro(macroOf({macro.items.last()}, 1, 0)), describeMacro(macroOf({keyEvent(0x41, 0, 5)}, 1, 0)));
}

void TestTranslateStructTovik::legacyMacroSizeNeverReadsPastTheBlock()
{
    // An old configuration file names the macro's size itself; a size beyond the block is refused.
    AppDirFixture app;
    QJsonArray events;
    // 30 event values, enough for ten three-byte items.
    for (int i = 0; i < 30; ++i)
        events.append(i % 3 == 2 ? 4 : 0x0B);
    // Builds a config whose macro 0 has repeat 2 and the given size.
    const auto file = [&](int size) {
        return QJsonDocument(QJsonObject{{"MacroDataOfGamingMode",
                                          QJsonObject{{"0", QJsonObject{{"RepeatTimes", 2}, {"MacroSize", size},
                                                                        {"Macro", events}}}}}})
            .toJson(QJsonDocument::Compact);
    };
    TranslateStructTovik translator;
    MacroCommonStruct macro;

    // 70000 lies beyond the block, so the read is refused and leaves no items.
    QVERIFY(writeRaw(currentConfigJsonFilePath(MouseType_Ibis, 1), file(70000)));
    LegacyMacroBlock legacy = JsonHandle::getLegacyMacroBlock(MouseType_Ibis, 1, 0);
    TovikMacroBlock block{};
    std::memcpy(block.data(), legacy.bytes, block.size());
    QVERIFY(!translator.deviceBlockToMacro(block, macro));
    QVERIFY(macro.items.isEmpty());

    // 4 + 3 * 10 = 34 names exactly ten items.
    QVERIFY(writeRaw(currentConfigJsonFilePath(MouseType_Ibis, 1), file(4 + 3 * 10)));
    legacy = JsonHandle::getLegacyMacroBlock(MouseType_Ibis, 1, 0);
    std::memcpy(block.data(), legacy.bytes, block.size());
    QVERIFY(translator.deviceBlockToMacro(block, macro));
    QCOMPARE(macro.items.size(), 10);
    QCOMPARE(macro.repeatTimes, 2);
}

void TestTranslateStructTovik::randomBytesDecodeSafely()
{
    Dice dice(0xBADB10C);
    for (int round = 0; round < 2000; ++round) {
        const int type = dice.pick(TovikTypes);
        const auto translator = translatorFor(type);
        const TovikProfileRecord bytes = recordFrom(dice.bytes(TovikMemory::RecordSize));
        MouseCommonStruct record;
        translator->deviceProfileToCommon(bytes, record, MouseType(type));
        // Any record bytes must give a level count within the model's maximum and only button
        // kinds from MouseKey to ForbiddenKey.
        QVERIFY(record.dpi.number <= getMaxDPIGearByMouseType(type));
        for (const MouseButtonParameter &p : record.buttons.entry)
            QVERIFY(p.kind >= MouseKey && p.kind <= ForbiddenKey);

        // Blocks with any length word, mostly plausible ones.
        TovikMacroBlock block{};
        const QByteArray noise = dice.bytes(TovikMemory::MacroBlockSize);
        std::memcpy(block.data(), noise.constData(), block.size());
        // About 70% of lengths lie within 0 to 4096, the rest anywhere in a word.
        const int length = dice.chance(70) ? dice.below(4097) : dice.below(65536);
        writeWord(block.data(), WORD(length));
        MacroCommonStruct macro;
        const bool read = translator->deviceBlockToMacro(block, macro);
        // Reading must succeed exactly when the length word is at most 4096, and never give more
        // than MaxItems items.
        QCOMPARE(read, length <= TovikMemory::MacroBlockSize);
        QVERIFY(macro.items.size() <= TovikMacro::MaxItems);
    }
}

// Runs the cases without a GUI application object.
QTEST_GUILESS_MAIN(TestTranslateStructTovik)
#include "tst_TranslateStructTovik.moc"
