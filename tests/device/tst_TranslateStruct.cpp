// The Varen record translator: settings area and macro blocks, both ways.
#include "common/VirtualBench.h"
#include "TranslatorTestSupport.h"
#include "device/varen/TranslateStruct.h"
#include "profile/JsonHandle.h"
#include "profile/ProfileBuilders.h"

#include <QtTest>

#include <climits>
#include <cstring>

// Lets MouseButtonParameter travel through QTest data columns and QFETCH, which the written and
// read columns of keyCodes_data need.
Q_DECLARE_METATYPE(MouseButtonParameter)

namespace {

// Every model type the Varen translator serves; the round-trip, stored-default and random-decode
// cases run once over each of them.
const QList<int> VarenTypes = {MouseType_Crane, MouseType_Osprey, MouseType_Heron, MouseType_Stork, MouseType_Egret};

// Copies exactly GunShootStruct::Size raw bytes into a QByteArray, so a case can index fields by
// their GunShootLayout offsets and compare whole runs as hex.
QByteArray areaBytes(const GunShootStruct &area)
{
    return QByteArray(reinterpret_cast<const char *>(area.bytes), GunShootStruct::Size);
}

// Fills an area from raw bytes. A shorter array copies only its own length and leaves the rest as
// a default-constructed area holds it; a longer one is cut at Size.
GunShootStruct areaOf(const QByteArray &bytes)
{
    GunShootStruct area;
    std::memcpy(area.bytes, bytes.constData(), std::min<int>(bytes.size(), GunShootStruct::Size));
    return area;
}

// Each button slot is four bytes from GunShootLayout::ButtonSlots on, so slot 2 is read from
// ButtonSlots + 8 to ButtonSlots + 11.
QByteArray keyCodeAt(const GunShootStruct &area, int slot)
{
    return areaBytes(area).mid(GunShootLayout::ButtonSlots + 4 * slot, 4);
}

// Inverts TranslateStruct::buttonOfSlot by a linear search and gives -1 when no slot maps to the
// button, so callers pass only buttons that have a slot.
int slotOfButton(int button)
{
    for (int slot = 0; slot < GunShootLayout::ButtonSlotCount; ++slot)
        if (TranslateStruct::buttonOfSlot(slot) == button)
            return slot;
    return -1;
}

MouseButtonParameter parameter(int kind, int value, int modifier = 0)
{
    return makeButtonParameter(kind, value, modifier);
}

// Keeps only the common modes from 0 to 5 that come back unchanged after going to the device's
// code and back, so a random zone never holds a mode the area cannot carry.
QList<int> roundTripLightModes()
{
    QList<int> modes;
    for (int mode = 0; mode <= 5; ++mode)
        if (turnGunShootLightModeToCommon(turnCommonLightModeToGunShoot(mode)) == mode)
            modes << mode;
    return modes;
}

// A mode from roundTripLightModes, then five values each drawn from 0 to 255.
MCLightStruct randomZone(Dice &dice)
{
    return makeLightZoneParameter(dice.pick(roundTripLightModes()), dice.below(256), dice.below(256), dice.below(256),
                                  dice.below(256), dice.below(256));
}

// A record whose every field the settings area carries both ways.
MouseCommonStruct randomRecord(Dice &dice, int type)
{
    MouseCommonStruct r;
    r.reportRate = std::uint8_t(dice.below(4));
    // Unlike the Tovik record, the level count is not drawn: it is fixed at the model's maximum,
    // and only the gear is drawn within it.
    r.dpi.number = std::uint8_t(getMaxDPIGearByMouseType(type));
    r.dpi.gear = std::uint8_t(dice.between(1, r.dpi.number));
    for (int level = 0; level < 7; ++level) {
        // About four levels in five are enabled; a disabled level keeps value 0, which the
        // assignment below applies.
        r.dpi.enable[level] = dice.chance(80) ? 1 : 0;
        int value = 0;
        // Crane and Heron get 200 to 6200 in steps of 100, the others 50 to 16000 in steps of 50;
        // dpiCodes shows values of this form, such as 6200 on the Crane and 16000 on the Osprey,
        // reading back unchanged.
        if (type == MouseType_Crane || type == MouseType_Heron)
            value = 200 + 100 * dice.below(61);
        else
            value = 50 * dice.between(1, 320);
        r.dpi.value[level] = std::int16_t(r.dpi.enable[level] ? value : 0);
    }
    r.logoLight = randomZone(dice);
    r.wheelLight = randomZone(dice);
    r.oled.mode = std::uint8_t(dice.below(4));
    r.oled.brightness = std::uint8_t(dice.below(256));
    // Function values a MouseKey entry may take here; 15 is left out, since keyCodes shows a
    // function without a code reading back as a left click.
    static const QList<int> functions = {1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 16, 31, 32, 33};
    static const QList<int> media = {MediaPlayer, VolumeDown, VolumeUp, Mute};
    // Only virtual keys that survive the HID usage conversion both ways, so a key entry reads back
    // as written.
    static const QList<int> keys = keysThatRoundTrip(virtualKeyToHidUsage);
    // Only slots that map to a button are filled; the other entries keep what a
    // default-constructed record holds.
    for (int slot = 0; slot < GunShootLayout::ButtonSlotCount; ++slot) {
        const int button = TranslateStruct::buttonOfSlot(slot);
        if (button == 0)
            continue;
        MouseButtonParameter &p = r.buttons.entry[button - 1];
        // Six equally likely cases; the default case makes a disabled button.
        switch (dice.below(6)) {
        case 0: p = parameter(MouseKey, dice.pick(functions)); break;
        case 1: {
            // Key "4" alone has the code of function 13; give it a modifier.
            const int key = dice.pick(keys);
            const int modifier = dice.below(16);
            p = parameter(ButtonKey, key, virtualKeyToHidUsage(key) == 0x21 && modifier == 0 ? 1 : modifier);
            break;
        }
        case 2: p = parameter(MediaKey, dice.pick(media)); break;
        // A macro entry carries its own button number as the modifier, since reading gives that
        // back: the macro row of keyCodes writes value 2 on button 3 and reads modifier 3.
        case 3: p = parameter(NormalMacroKey, dice.below(256), button); break;
        case 4: p = parameter(ListMacroKey, 0); break;
        default: p = parameter(ForbiddenKey, 0); break;
        }
    }
    return r;
}

MacroItem keyAt(int virtualKey, int state, int delay)
{
    return keyEvent(virtualKey, state, delay);
}

// Renders each two-byte item as two lowercase two-digit hex numbers, so {0x14, 0x04} becomes "14
// 04", the form the macroItems rows are written in.
QStringList itemsText(const MacroBlock &block)
{
    QStringList items;
    for (const auto &item : block.items)
        items << QStringLiteral("%1 %2").arg(item[0], 2, 16, QLatin1Char('0')).arg(item[1], 2, 16, QLatin1Char('0'));
    return items;
}

} // namespace

class TestTranslateStruct : public QObject
{
    Q_OBJECT

private slots:
    // Silences debug logging once before any case runs.
    void initTestCase() { quietDebugLog(); }

    void dpiCodes_data();
    void dpiCodes();
    void keyCodes_data();
    void keyCodes();
    void unknownKeyCodeKeepsTheEntry();
    void settingsAreaFields();
    void recordsRoundTrip_data();
    void recordsRoundTrip();
    void uninterpretedBytesPassThrough();
    void storedDefaultAreasDecodeStably_data();
    void storedDefaultAreasDecodeStably();
    void macroItems_data();
    void macroItems();
    void macrosRoundTrip();
    void delayFreeMacroReadsBackWithoutDelays();
    void macroLongerThanABlockIsRefused();
    void randomBlocksDecodeSafely();
};

// Each row writes one value at level 2 and gives the 16-bit code the area must hold and the value
// read back. On the Osprey, 16000 gives 0x0140 = 320 = 16000 / 50; on the Egret, 75 truncates to
// code 1, which reads back as 50.
void TestTranslateStruct::dpiCodes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("readBack");

    QTest::newRow("osprey 16000") << 8 << 16000 << true << 0x0140 << 16000;
    QTest::newRow("stork 800") << 12 << 800 << true << 16 << 800;
    QTest::newRow("egret 75 rounds down") << 13 << 75 << true << 1 << 50;
    QTest::newRow("heron 200") << 11 << 200 << true << 4 << 200;
    QTest::newRow("heron 6200") << 11 << 6200 << true << 145 << 6200;
    // The Heron has no code for 4250: the area holds 0 and 0 reads back.
    QTest::newRow("heron 4250 has no code") << 11 << 4250 << true << 0 << 0;
    QTest::newRow("crane 4100") << 7 << 4100 << true << 92 << 4100;
    QTest::newRow("crane 4200") << 7 << 4200 << true << 95 << 4200;
    QTest::newRow("crane 4300") << 7 << 4300 << true << 97 << 4300;
    QTest::newRow("crane 6200") << 7 << 6200 << true << 140 << 6200;
    // A disabled level writes code 0 and reads back 0, whatever value the record held there.
    QTest::newRow("crane level off") << 7 << 800 << false << 0 << 0;
    QTest::newRow("osprey level off") << 8 << 800 << false << 0 << 0;
}

void TestTranslateStruct::dpiCodes()
{
    QFETCH(int, type);
    QFETCH(int, value);
    QFETCH(bool, enabled);
    QFETCH(int, code);
    QFETCH(int, readBack);

    TranslateStruct translator;
    // Starting from defaultRecord keeps every row alike except for level 2's value and enable
    // flag.
    MouseCommonStruct record = defaultRecord(type);
    const int level = 2;
    record.dpi.value[level] = std::int16_t(value);
    record.dpi.enable[level] = enabled ? 1 : 0;
    GunShootStruct area;
    translator.mouseCommonStructToGunShootStruct(area, record, MouseType(type));
    const QByteArray bytes = areaBytes(area);
    // The code is split into a low byte at DpiLow and a high byte at DpiHigh, each indexed by
    // level; 0x0140 puts 0x40 and 0x01 there.
    QCOMPARE(std::uint8_t(bytes[GunShootLayout::DpiLow + level]), std::uint8_t(code & 0xFF));
    QCOMPARE(std::uint8_t(bytes[GunShootLayout::DpiHigh + level]), std::uint8_t(code >> 8));
    // The area holds a second copy of both seven-byte DPI arrays, which must match the first byte
    // for byte.
    QCOMPARE(bytes.mid(GunShootLayout::DpiLowCopy, 7), bytes.mid(GunShootLayout::DpiLow, 7));
    QCOMPARE(bytes.mid(GunShootLayout::DpiHighCopy, 7), bytes.mid(GunShootLayout::DpiHigh, 7));

    MouseCommonStruct back;
    // back starts default-constructed; only its level 2 value is checked.
    translator.gunShootStructToMouseCommonStruct(area, back, MouseType(type));
    QCOMPARE(int(back.dpi.value[level]), readBack);
}

// Each row sets one button on an Osprey record, gives the four bytes its slot must hold and the
// entry that reading the area gives back, which can differ from what was written.
void TestTranslateStruct::keyCodes_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<MouseButtonParameter>("written");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<MouseButtonParameter>("read");

    const MouseButtonParameter left = parameter(MouseKey, LeftKey);
    QTest::newRow("left click") << 1 << left << hexBytes("01 00 f0 00") << left;
    QTest::newRow("middle") << 2 << parameter(MouseKey, MidKey) << hexBytes("01 00 f2 00") << parameter(MouseKey, MidKey);
    QTest::newRow("wheel forward") << 8 << parameter(MouseKey, WheelForward) << hexBytes("04 00 01 00")
                                   << parameter(MouseKey, WheelForward);
    QTest::newRow("fire") << 4 << parameter(MouseKey, FireKey) << hexBytes("0a f0 10 02") << parameter(MouseKey, FireKey);
    // A function with no device code goes out as the left click's code and so reads back as a left
    // click.
    QTest::newRow("function without code clicks left")
        << 5 << parameter(MouseKey, 15) << hexBytes("01 00 f0 00") << left;
    // Modifier 3 goes out in the second byte and virtual key 0x41 as usage 04 in the third.
    QTest::newRow("ctrl shift A") << 3 << parameter(ButtonKey, 0x41, 3) << hexBytes("00 03 04 00")
                                  << parameter(ButtonKey, 0x41, 3);
    // The firmware's code of Custom1 is the key "4" alone.
    QTest::newRow("key 4 reads as Custom1") << 3 << parameter(ButtonKey, 0x34, 0) << hexBytes("00 00 21 00")
                                            << parameter(MouseKey, Custom1);
    QTest::newRow("media player") << 2 << parameter(MediaKey, MediaPlayer) << hexBytes("03 01 83 00")
                                  << parameter(MediaKey, MediaPlayer);
    QTest::newRow("volume up") << 2 << parameter(MediaKey, VolumeUp) << hexBytes("03 00 e9 00")
                               << parameter(MediaKey, VolumeUp);
    // Play/pause has no pair of its own: the value goes out twice and reads back as volume down.
    QTest::newRow("play pause") << 2 << parameter(MediaKey, PlayPause) << hexBytes("03 2f 2f 00")
                                << parameter(MediaKey, VolumeDown);
    // Written on button 3, the macro reads back carrying 3 as its modifier.
    QTest::newRow("macro") << 3 << parameter(NormalMacroKey, 2) << hexBytes("09 02 00 90")
                           << parameter(NormalMacroKey, 2, 3);
    QTest::newRow("list macro") << 1 << parameter(ListMacroKey, 0) << hexBytes("11 01 00 00") << parameter(ListMacroKey, 0);
    QTest::newRow("disabled") << 9 << parameter(ForbiddenKey, 0) << hexBytes("00 00 00 00") << parameter(ForbiddenKey, 0);
}

void TestTranslateStruct::keyCodes()
{
    QFETCH(int, button);
    QFETCH(MouseButtonParameter, written);
    QFETCH(QByteArray, code);
    QFETCH(MouseButtonParameter, read);

    TranslateStruct translator;
    MouseCommonStruct record = defaultRecord(MouseType_Osprey);
    record.buttons.entry[button - 1] = written;
    GunShootStruct area;
    translator.mouseCommonStructToGunShootStruct(area, record, MouseType_Osprey);
    // Compared as spaced hex so a failure shows which byte differs.
    QCOMPARE(keyCodeAt(area, slotOfButton(button)).toHex(' '), code.toHex(' '));

    MouseCommonStruct back;
    translator.gunShootStructToMouseCommonStruct(area, back, MouseType_Osprey);
    // Entries are compared through describeButton, as text, rather than as structs.
    QCOMPARE(describeButton(back.buttons.entry[button - 1]), describeButton(read));
}

// A slot whose first byte is 0x0C, a code no keyCodes row writes, turns the entry's kind to
// MouseKey while its value 7 and modifier 9 stay.
void TestTranslateStruct::unknownKeyCodeKeepsTheEntry()
{
    TranslateStruct translator;
    GunShootStruct area;
    // Only button 3's slot is set; every other slot holds what a default-constructed area holds.
    std::memcpy(area.bytes + GunShootLayout::ButtonSlots + 4 * slotOfButton(3), "\x0C\x00\x00\x00", 4);
    MouseCommonStruct record;
    record.buttons.entry[2] = parameter(NormalMacroKey, 7, 9);
    translator.gunShootStructToMouseCommonStruct(area, record, MouseType_Osprey);
    QCOMPARE(describeButton(record.buttons.entry[2]), describeButton(parameter(MouseKey, 7, 9)));
}

void TestTranslateStruct::settingsAreaFields()
{
    TranslateStruct translator;
    MouseCommonStruct record = defaultRecord(MouseType_Heron);
    record.reportRate = Hz500;
    record.dpi.gear = 3;
    record.logoLight = makeLightZoneParameter(BreathMode, 7, 4, 0x11, 0x22, 0x33);
    record.wheelLight = makeLightZoneParameter(ContinueLight, 9, 6, 0x44, 0x55, 0x66);
    record.oled = OLEDStruct{ShowUserPicture, 50, 8};
    GunShootStruct area;
    translator.mouseCommonStructToGunShootStruct(area, record, MouseType_Heron);
    const QByteArray bytes = areaBytes(area);

    QCOMPARE(int(bytes[GunShootLayout::ReportRateIndex]), int(Hz500));
    // Gear 3 is stored as 2: the area counts levels from 0.
    QCOMPARE(int(bytes[GunShootLayout::CurrentDpiLevel]), 2);
    QCOMPARE(int(bytes[GunShootLayout::DpiLevelCount]), 7);
    // The common mode ShowUserPicture is stored as 7.
    QCOMPARE(int(bytes[GunShootLayout::OledMode]), 7);
    QCOMPARE(int(bytes[GunShootLayout::OledBrightness]), 50);
    // Bytes 14 to 22 hold both light zones; each mode is run through turnCommonLightModeToGunShoot
    // and printed as two hex digits, so the expected text follows that conversion rather than
    // fixing its numbers.
    QCOMPARE(bytes.mid(14, 9).toHex(' '),
             QByteArray::number(turnCommonLightModeToGunShoot(BreathMode), 16).rightJustified(2, '0')
                 + " 07 0a " + QByteArray::number(turnCommonLightModeToGunShoot(ContinueLight), 16).rightJustified(2, '0')
                 + " 09 00 11 22 33");
    // Bytes 23 to 57 are compared whole against fixed hex, so any change to how this Heron record
    // fills them shows here; 44 55 66 at 39 are the wheel zone's colour values set above.
    QCOMPARE(bytes.mid(23, 16).toHex(' '), QByteArray("00 09 00 04 08 05 08 09 09 05 08 01 09 09 09 09"));
    QCOMPARE(bytes.mid(39, 19).toHex(' '), QByteArray("44 55 66 00 09 00 06 08 05 03 01 08 09 08 01 09 1e 09 1e"));
}

void TestTranslateStruct::recordsRoundTrip_data()
{
    // Each type gets a default row that runs once and a random row that runs 200 rounds.
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("random");
    for (int type : VarenTypes) {
        QTest::addRow("default %d", type) << type << false;
        QTest::addRow("random %d", type) << type << true;
    }
}

void TestTranslateStruct::recordsRoundTrip()
{
    QFETCH(int, type);
    QFETCH(bool, random);

    TranslateStruct translator;
    // Seeding with the type keeps every row reproducible and different from the others.
    Dice dice(0x5EED0000u + quint32(type));
    for (int round = 0; round < (random ? 200 : 1); ++round) {
        const MouseCommonStruct record = random ? randomRecord(dice, type) : defaultRecord(type);
        // The area starts as random bytes, so anything the writer leaves alone stays random and a
        // stray write shows up as a mismatch.
        GunShootStruct area = areaOf(dice.bytes(GunShootStruct::Size));
        translator.mouseCommonStructToGunShootStruct(area, record, MouseType(type));

        // What the area holds reads back as the record, over a record that differs in every
        // field; the fields the area does not carry keep what that record held.
        MouseCommonStruct back = randomRecord(dice, type);
        // randomRecord does not set these, so they are drawn here to differ from record too.
        back.oled.number = std::uint8_t(dice.below(256));
        back.yaQiang = YaQiangStruct{std::uint8_t(dice.below(256)), std::uint8_t(dice.below(256))};
        back.mouseType = std::uint8_t(dice.below(256));
        back.buttons.entry[5] = parameter(MediaKey, dice.below(256));
        MouseCommonStruct expected = record;
        // The area does not carry the per-level enable flags, so expected takes back's.
        std::copy(std::begin(back.dpi.enable), std::end(back.dpi.enable), std::begin(expected.dpi.enable));
        expected.oled.number = back.oled.number;
        expected.yaQiang = back.yaQiang;
        expected.mouseType = back.mouseType;
        // Entries 5 and 6, buttons 6 and 7, have no slot in the area and keep back's values.
        expected.buttons.entry[5] = back.buttons.entry[5];
        expected.buttons.entry[6] = back.buttons.entry[6];
        // A function code sets the kind and the value only.
        for (int b = 0; b < MouseButtonParameterStruct::ButtonCount; ++b) {
            if (b != 5 && b != 6 && expected.buttons.entry[b].kind == MouseKey) {
                expected.buttons.entry[b].modifier = back.buttons.entry[b].modifier;
                expected.buttons.entry[b].extra = back.buttons.entry[b].extra;
            }
        }
        // Reading writes into back in place; fields the area does not carry are left as they were.
        translator.gunShootStructToMouseCommonStruct(area, back, MouseType(type));
        QCOMPARE(describeRecord(back), describeRecord(expected));

        // ...and writing what was read changes no byte.
        MouseCommonStruct reread = record;
        // reread starts as record, so the fields the area does not carry already hold record's
        // values before the read.
        translator.gunShootStructToMouseCommonStruct(area, reread, MouseType(type));
        GunShootStruct again = area;
        translator.mouseCommonStructToGunShootStruct(again, reread, MouseType(type));
        QCOMPARE(areaBytes(again).toHex(' '), areaBytes(area).toHex(' '));
    }
}

// A random background under a default Osprey record shows which byte ranges the writer never
// touches.
void TestTranslateStruct::uninterpretedBytesPassThrough()
{
    TranslateStruct translator;
    Dice dice(77);
    const QByteArray background = dice.bytes(GunShootStruct::Size);
    GunShootStruct area = areaOf(background);
    translator.mouseCommonStructToGunShootStruct(area, defaultRecord(MouseType_Osprey), MouseType_Osprey);
    const QByteArray written = areaBytes(area);
    // The device's own bytes between and after the fields, and the four slots never written.
    const QList<QPair<int, int>> untouched = {{1, 4}, {7, 4}, {13, 1}, {65, 1}, {73, 1}, {81, 1}, {89, 1},
                                              {130, 16}, {154, 80}};
    // Each pair is an offset and a length; {154, 80} covers bytes 154 to 233.
    for (const auto &range : untouched)
        QCOMPARE(written.mid(range.first, range.second).toHex(), background.mid(range.first, range.second).toHex());
}

void TestTranslateStruct::storedDefaultAreasDecodeStably_data()
{
    QTest::addColumn<int>("type");
    for (int type : VarenTypes)
        QTest::addRow("%d", type) << type;
}

void TestTranslateStruct::storedDefaultAreasDecodeStably()
{
    // The areas older files stored: read, written and read again, they give the same record.
    QFETCH(int, type);
    TranslateStruct translator;
    // JsonHandle::defaultGunShootRecord supplies the stored area for the type.
    GunShootStruct area = JsonHandle::defaultGunShootRecord(type);
    MouseCommonStruct first;
    translator.gunShootStructToMouseCommonStruct(area, first, MouseType(type));
    // Writing first back over the same area changes only what the writer sets, so second must
    // decode to exactly first.
    translator.mouseCommonStructToGunShootStruct(area, first, MouseType(type));
    MouseCommonStruct second;
    translator.gunShootStructToMouseCommonStruct(area, second, MouseType(type));
    // The two reads are compared, not the bytes, so bytes the first write changes do not fail the
    // case.
    QCOMPARE(describeRecord(second), describeRecord(first));
}

void TestTranslateStruct::macroItems_data()
{
    // Each row encodes a macro and lists the two-byte items it must give; virtual key 0x41 goes
    // out as usage 04 in the second byte.
    QTest::addColumn<QList<MacroItem>>("items");
    QTest::addColumn<int>("ignoreDelays");
    QTest::addColumn<QStringList>("written");

    const int a = 0x41; // usage 04
    // For a press, the first byte is the delay: 0x14 = 20.
    QTest::newRow("press 20") << QList<MacroItem>{keyAt(a, 0, 20)} << 0 << QStringList{"14 04"};
    // A release sets the first byte's top bit: 0x80 | 0x14 = 0x94.
    QTest::newRow("release 20") << QList<MacroItem>{keyAt(a, 1, 20)} << 0 << QStringList{"94 04"};
    QTest::newRow("no delay goes out as 1") << QList<MacroItem>{keyAt(a, 0, 0)} << 0 << QStringList{"01 04"};
    // A delay above 127 splits: 250 puts 0x32 = 50 in the key item, then a 00 01 item and a 00 02
    // item for two hundreds, 2 * 100 + 50 = 250.
    QTest::newRow("250 ms") << QList<MacroItem>{keyAt(a, 0, 250)} << 0 << QStringList{"32 04", "00 01", "00 02"};
    // 1000 leaves 0 below the hundreds, which goes out as 1 like a zero delay, then ten hundreds;
    // read back this is 1001, which macrosRoundTrip allows for.
    QTest::newRow("1000 ms") << QList<MacroItem>{keyAt(a, 1, 1000)} << 0 << QStringList{"81 04", "00 01", "00 0a"};
    // With ignoreDelayTime 2 each key item carries 1 and no hundreds items follow.
    QTest::newRow("delays ignored") << QList<MacroItem>{keyAt(a, 0, 500), keyAt(a, 1, 30)} << 2
                                    << QStringList{"01 04", "81 04"};
    // A cursor move is a 00 02 item, x and y as low bytes, then a 00 03 item and the delay high
    // byte first, 0x012c = 300; -4 appears as 04, so y goes out with its sign flipped.
    QTest::newRow("cursor with delay") << QList<MacroItem>{cursorEvent(3, -4, 300)} << 0
                                       << QStringList{"00 02", "03 04", "00 03", "01 2c"};
    // Without delays the 00 03 item and delay are left out; y 5 appears as fb.
    QTest::newRow("cursor, delays ignored") << QList<MacroItem>{cursorEvent(-2, 5, 300)} << 2
                                            << QStringList{"00 02", "fe fb"};
    // Any number a file holds: only the low byte goes out.
    QTest::newRow("cursor at the ends of int") << QList<MacroItem>{cursorEvent(INT_MAX, INT_MIN, 0)} << 0
                                              << QStringList{"00 02", "ff 00"};
    // INT_MIN + 1 with its sign flipped is INT_MAX, whose low byte is ff.
    QTest::newRow("cursor y one above int's end") << QList<MacroItem>{cursorEvent(1, INT_MIN + 1, 0)} << 0
                                                  << QStringList{"00 02", "01 ff"};
    // Events that move nothing, or are neither key nor cursor events, add no items.
    QTest::newRow("cursor at rest writes nothing") << QList<MacroItem>{cursorEvent(0, 0, 10)} << 0 << QStringList{};
    MacroItem other;
    other.valueType = 9;
    QTest::newRow("other events write nothing") << QList<MacroItem>{other} << 0 << QStringList{};
}

void TestTranslateStruct::macroItems()
{
    QFETCH(QList<MacroItem>, items);
    QFETCH(int, ignoreDelays);
    QFETCH(QStringList, written);

    TranslateStruct translator;
    MacroCommonStruct macro;
    macro.items = items;
    macro.ignoreDelayTime = ignoreDelays;
    // 0x0203 shows the header storing repeatTimes high byte first: 2, then 3.
    macro.repeatTimes = 0x0203;
    MacroBlock block;
    // true means the items fitted in one block.
    QVERIFY(translator.macroStructToMacroBlock(block, macro));
    QCOMPARE(int(block.header[0]), 2);
    QCOMPARE(int(block.header[1]), 3);
    QCOMPARE(itemsText(block), written);
}

// 300 random macros must read back as written, within the delay rules below.
void TestTranslateStruct::macrosRoundTrip()
{
    TranslateStruct translator;
    Dice dice(0xFACE);
    const QList<int> keys = keysThatRoundTrip(virtualKeyToHidUsage);
    for (int round = 0; round < 300; ++round) {
        MacroCommonStruct macro;
        // Any 16-bit repeat count, since the header holds two bytes.
        macro.repeatTimes = dice.below(65536);
        const int count = dice.between(1, 60);
        for (int i = 0; i < count; ++i) {
            if (dice.chance(20)) {
                int x = 0;
                int y = 0;
                // A cursor at rest is dropped on writing, so at least one of x and y is redrawn
                // until non-zero; both stay within -127 to 127 so one byte holds each.
                while (x == 0 && y == 0) {
                    x = dice.between(-127, 127);
                    y = dice.between(-127, 127);
                }
                // Cursor delays run up to 65535, which the two delay bytes hold.
                macro.items << cursorEvent(x, y, dice.chance(30) ? 0 : dice.between(1, 65535));
            } else {
                // Whole hundreds above 127 ms come back one higher; everything else exactly.
                int delay = dice.chance(50) ? dice.between(2, 127) : dice.between(128, 60000);
                // 300, for example, is written as 1 plus three hundreds and reads back as 301, so
                // the macro holds 301 from the start.
                if (delay > 127 && delay % 100 == 0)
                    ++delay;
                macro.items << keyAt(dice.pick(keys), dice.below(2), delay);
            }
        }
        MacroBlock block;
        QVERIFY(translator.macroStructToMacroBlock(block, macro));
        MacroCommonStruct back;
        // Reading fills back from empty; the comparison covers the repeat count and every item.
        translator.turnMacroStructToMouseCommonStruct(block, back);
        QCOMPARE(describeMacro(back), describeMacro(macro));
    }
}

void TestTranslateStruct::delayFreeMacroReadsBackWithoutDelays()
{
    TranslateStruct translator;
    MacroCommonStruct macro;
    macro.ignoreDelayTime = 2;
    // The three delays, including the 300 that would need hundreds items, must all read back as 0,
    // and the flag itself must survive.
    macro.items << keyAt(0x41, 0, 40) << keyAt(0x41, 1, 300) << keyAt(0x42, 0, 0);
    MacroBlock block;
    QVERIFY(translator.macroStructToMacroBlock(block, macro));
    MacroCommonStruct back;
    translator.turnMacroStructToMouseCommonStruct(block, back);
    QCOMPARE(back.ignoreDelayTime, 2);
    for (const MacroItem &item : back.items)
        QCOMPARE(item.timeLapse, 0);
}

void TestTranslateStruct::macroLongerThanABlockIsRefused()
{
    TranslateStruct translator;
    MacroCommonStruct macro;
    // A key event with delay 10 takes one item, so MaxItems of them fill the block exactly.
    for (int i = 0; i < VarenMacroItem::MaxItems; ++i)
        macro.items << keyAt(0x41, i % 2, 10);
    MacroBlock block;
    QVERIFY(translator.macroStructToMacroBlock(block, macro));
    QCOMPARE(block.items.size(), VarenMacroItem::MaxItems);

    // One long delay more takes two more items: the block would overflow.
    macro.items.last() = keyAt(0x41, 1, 250);
    MacroBlock untouched;
    untouched.header[0] = 0x77;
    // A refused write must leave the block as it was: header byte 0x77 and no items.
    QVERIFY(!translator.macroStructToMacroBlock(untouched, macro));
    QCOMPARE(int(untouched.header[0]), 0x77);
    QVERIFY(untouched.items.isEmpty());
}

void TestTranslateStruct::randomBlocksDecodeSafely()
{
    // Blocks as a mouse or a file might hand them over: random items, often cut short right
    // after a marker that promises more.
    TranslateStruct translator;
    // Fixed seed, so the 2000 rounds are the same on every run.
    Dice dice(0xB10C);
    for (int round = 0; round < 2000; ++round) {
        MacroBlock block;
        // Both header bytes are random, so the read repeat count must equal header[0] * 256 +
        // header[1] for every value.
        block.header[0] = std::uint8_t(dice.below(256));
        block.header[1] = std::uint8_t(dice.below(256));
        const int count = dice.below(40);
        for (int i = 0; i < count; ++i) {
            // About two items in five are markers, first byte 0 and second byte 0 to 3, which
            // covers the 00 01, 00 02 and 00 03 forms the writer uses, and a block may end right
            // after one.
            const bool marker = dice.chance(40);
            block.items.append({std::uint8_t(marker ? 0 : dice.below(256)),
                                std::uint8_t(marker ? dice.below(4) : dice.below(256))});
        }
        MacroCommonStruct macro;
        translator.turnMacroStructToMouseCommonStruct(block, macro);
        // Decoding must never yield more macro items than the block holds.
        QVERIFY(macro.items.size() <= count);
        QCOMPARE(macro.repeatTimes, block.header[0] * 256 + block.header[1]);

        // The same round also reads a random settings area, which must still give a level count of
        // 5 or 7.
        GunShootStruct area = areaOf(dice.bytes(GunShootStruct::Size));
        MouseCommonStruct record;
        translator.gunShootStructToMouseCommonStruct(area, record, MouseType(dice.pick(VarenTypes)));
        QVERIFY(record.dpi.number == 5 || record.dpi.number == 7);
    }
}

// Runs the cases without a GUI application object.
QTEST_GUILESS_MAIN(TestTranslateStruct)
#include "tst_TranslateStruct.moc"
