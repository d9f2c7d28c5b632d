/*
 * Translates between the app's common mouse settings and macro records and one mouse's raw
 * formats: a settings area at fixed byte offsets, and macro blocks of two-byte items. Both
 * settings directions walk the same parts: report rate, DPI levels, logo and wheel lighting, OLED
 * and the key slots. They share tables: DPI code tables for two models (built into maps by the
 * constructor), the slot-to-button list, button block numbers, fixed function codes and media
 * codes. Most write steps have a read counterpart, but effect templates and the level count are
 * only written. The macro pair encodes key events with delays and cursor moves, and parses them
 * back up to an end marker.
 */
#include "device/varen/TranslateStruct.h"

#include "profile/ConfigVocabulary.h"
#include "profile/DebugLog.h"
#include "profile/KeyCodeTables.h"
#include "profile/ProfileBuilders.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace GunShootLayout;
using KeyCode = TranslateStruct::KeyCode;

constexpr int FirstTableDpi = 200;
constexpr int TableDpiStep = 100;
// Models without a table use code = DPI / 50, so 1600 DPI is code 32, and code 32 reads back as
// 1600.
constexpr int StepDpiUnit = 50; // DPI per code of the models without a table

// Codes of 200, 300, ... 6200 DPI.
constexpr BYTE HeronCodes[] = {
    4,   6,   9,   11,  14,  16,  18,  21,  23,  25,  // 200-1100
    27,  29,  32,  34,  36,  39,  41,  43,  46,  48,  // 1200-2100
    50,  52,  55,  57,  59,  62,  64,  66,  69,  72,  // 2200-3100
    74,  77,  78,  81,  84,  85,  88,  91,  93,  95,  // 3200-4100
    98,  100, 102, 105, 107, 109, 112, 114, 116, 119, // 4200-5100
    121, 123, 126, 128, 130, 133, 135, 137, 140, 142, // 5200-6100
    145,                                              // 6200
};

constexpr BYTE CraneCodes[] = {
    4,   6,   9,   11,  13,  15,  18,  20,  22,  24,  // 200-1100
    27,  29,  31,  33,  36,  38,  40,  43,  45,  47,  // 1200-2100
    49,  52,  54,  56,  58,  61,  63,  65,  67,  70,  // 2200-3100
    72,  74,  77,  79,  81,  83,  86,  88,  90,  92,  // 3200-4100
    95,                                               // 4200: between 92 and 97, on the table's slope
    97,  99,  102, 104, 106, 108, 111, 113, 115,      // 4300-5100
    117, 120, 122, 124, 127, 129, 131, 133, 135, 138, // 5200-6100
    140,                                              // 6200
};
// The constructor maps index n to 200 + 100n DPI, so the 61st code stands for 6200. The asserts
// keep both tables at that length.
static_assert(sizeof(HeronCodes) == 61 && sizeof(CraneCodes) == 61, "61 codes: 200 to 6200 DPI");

struct ButtonBlock
{
    int button;
    BYTE block;
};

// Block number per button, written as byte 3 of a normal macro key code. A button not listed gets
// 0.
constexpr ButtonBlock ButtonBlocks[] = {
    {1, 140}, {3, 144}, {2, 148}, {5, 152}, {4, 156}, {9, 160},
    {8, 164}, {10, 168}, {11, 172}, {12, 176}, {13, 180}, {14, 184},
};

// Button of each key slot; 0: the slot is never written.
constexpr int SlotButtons[ButtonSlotCount] = {1, 3, 2, 5, 4, 10, 11, 12, 13, 14, 0, 0, 0, 0, 8, 9};

struct FunctionCode
{
    int function;
    KeyCode code;
};

// Four-byte codes for the fixed functions. encodeKey matches them by function and decodeKey by all
// four bytes, so a code shared by two functions would read back as the first one.
constexpr FunctionCode FunctionCodes[] = {
    {LeftKey, {0x01, 0x00, 0xF0, 0x00}},      {MidKey, {0x01, 0x00, 0xF2, 0x00}},
    {RightKey, {0x01, 0x00, 0xF1, 0x00}},     {ForwardKeyL, {0x01, 0x00, 0xF4, 0x00}},
    {BackKeyL, {0x01, 0x00, 0xF3, 0x00}},     {WheelForward, {0x04, 0x00, 0x01, 0x00}},
    {WheelBack, {0x04, 0x00, 0x02, 0x00}},    {DPIAdd, {0x07, 0x00, 0x01, 0x00}},
    {DPIReduce, {0x07, 0x00, 0x02, 0x00}},    {Custom2, {0x11, 0x00, 0x00, 0x00}},
    {Custom1, {0x00, 0x00, 0x21, 0x00}},      {Custom3, {0x08, 0x00, 0x03, 0x00}},
    {DPILoop, {0x07, 0x00, 0x03, 0x00}},      {FireKey, {0x0A, 0xF0, 0x10, 0x02}},
    {DpiInstant, {0x07, 0x00, 0x04, 0x0A}},   {SwitchMacroKey, {0x10, 0x00, 0x03, 0x00}},
};

// Key code kinds (byte 0) besides the fixed function codes.
constexpr BYTE KindKeyboard = 0x00;
constexpr BYTE KindMedia = 0x03;
constexpr BYTE KindMacro = 0x09;
// Shares its first byte with Custom2's code but differs in byte 1, so decodeKey can tell them
// apart.
constexpr KeyCode ListMacroCode = {0x11, 0x01, 0x00, 0x00};
constexpr KeyCode DisabledCode = {0x00, 0x00, 0x00, 0x00};

struct MediaBytes
{
    int value;
    BYTE a;
    BYTE b;
};

// Media values that have their own byte pairs; decodeKey tests the same pairs by hand.
constexpr MediaBytes MediaCodes[] = {
    {MediaPlayer, 0x01, 0x83},
    {VolumeDown, 0x00, 0xEA},
    {VolumeUp, 0x00, 0xE9},
    {Mute, 0x00, 0xE2},
};

// Each template is copied whole into its zone's effect area; only the speed byte is then set from
// the record.
constexpr BYTE LogoTemplate[EffectSize] = {0x00, 0x09, 0x00, 0x05, 0x08, 0x05, 0x08, 0x09,
                                           0x09, 0x05, 0x08, 0x01, 0x09, 0x09, 0x09, 0x09};
constexpr BYTE WheelTemplate[EffectSize] = {0x00, 0x09, 0x00, 0x05, 0x08, 0x05, 0x03, 0x01,
                                            0x08, 0x09, 0x08, 0x01, 0x09, 0x1E, 0x09, 0x1E};

// OLED mode of the record and its code in the settings area.
BYTE oledModeToCode(int mode)
{
    // Codes 0, 4 and 7 map one to one. Every other mode, ShowDPIValue included, is written as 1,
    // and oledCodeToMode reads 1 or any unknown code as ShowDPIValue.
    switch (mode) {
    case CloseOLEDScreen: return 0;
    case ShowUserAPM: return 4;
    case ShowUserPicture: return 7;
    default: return 1;
    }
}

BYTE oledCodeToMode(int code)
{
    switch (code) {
    case 0: return CloseOLEDScreen;
    case 4: return ShowUserAPM;
    case 7: return ShowUserPicture;
    default: return ShowDPIValue;
    }
}

// Heron and Crane use the code tables; every other type uses the 50-DPI step.
bool usesDpiTable(MouseType type)
{
    return type == MouseType_Crane || type == MouseType_Heron;
}

void writeZone(std::uint8_t *bytes, int zone, int color, int effect, BYTE constant, const BYTE (&effectTemplate)[EffectSize],
               const MCLightStruct &light)
{
    // The zone bytes are mode, brightness and a per-zone constant; readZone takes back only mode
    // and brightness.
    bytes[zone] = BYTE(turnCommonLightModeToGunShoot(light.mode));
    bytes[zone + 1] = light.brightness;
    bytes[zone + 2] = constant;
    bytes[color] = light.red;
    bytes[color + 1] = light.green;
    bytes[color + 2] = light.blue;
    // The template goes first and the speed after it; in the other order the template's own speed
    // byte would overwrite light.speed.
    std::memcpy(bytes + effect, effectTemplate, EffectSize);
    bytes[effect + EffectSpeedByte] = light.speed;
}

void readZone(const std::uint8_t *bytes, int zone, int color, int effect, MCLightStruct &light)
{
    light.mode = BYTE(turnGunShootLightModeToCommon(bytes[zone]));
    light.brightness = bytes[zone + 1];
    light.speed = bytes[effect + EffectSpeedByte];
    light.red = bytes[color];
    light.green = bytes[color + 1];
    light.blue = bytes[color + 2];
}

using Item = std::array<std::uint8_t, 2>;

// Each argument is cut to its low byte, so item(x >> 8, x) stores a 16-bit value high byte first:
// 300 becomes 01 2C.
Item item(int first, int second)
{
    return Item{std::uint8_t(first), std::uint8_t(second)};
}

bool isMarker(const Item &it, std::uint8_t kind)
{
    return it[0] == VarenMacroItem::Marker && it[1] == kind;
}

} // namespace

TranslateStruct::TranslateStruct(QObject *parent) : QObject(parent)
{
    // Keys are codes and values are DPI: CraneCodes[2] = 9 gives the entry 9 -> 400. If a code
    // repeated, emplace would keep its first DPI.
    for (int n = 0; n < int(sizeof(CraneCodes)); ++n)
        craneDpiCodes.emplace(CraneCodes[n], FirstTableDpi + TableDpiStep * n);
    for (int n = 0; n < int(sizeof(HeronCodes)); ++n)
        heronDpiCodes.emplace(HeronCodes[n], FirstTableDpi + TableDpiStep * n);
    for (const ButtonBlock &entry : ButtonBlocks)
        buttonBlockMap.emplace(entry.button, entry.block);
}

// Null means the model has no table, and callers fall back to the 50-DPI step.
const std::map<BYTE, int> *TranslateStruct::dpiTableOf(MouseType type) const
{
    if (type == MouseType_Crane)
        return &craneDpiCodes;
    if (type == MouseType_Heron)
        return &heronDpiCodes;
    return nullptr;
}

WORD TranslateStruct::dpiToCode(int value, MouseType type) const
{
    // Walks codes in ascending order and returns the first whose DPI equals value, so Heron 400
    // DPI gives 9. A DPI not in the table, such as 250 or the 0 of a level that is off, gives 0.
    if (const std::map<BYTE, int> *table = dpiTableOf(type)) {
        // Ascending code order: the first code that gives the value.
        for (const auto &entry : *table)
            if (entry.second == value)
                return entry.first;
        return 0;
    }
    return WORD(value / StepDpiUnit);
}

int TranslateStruct::codeToDpi(WORD code, MouseType type) const
{
    if (const std::map<BYTE, int> *table = dpiTableOf(type)) {
        // Only the low byte is looked up: Crane code 95 gives 4200, while code 0 or any code not
        // in the table gives 0 DPI.
        const auto it = table->find(BYTE(code & 0xFF));
        return it == table->end() ? 0 : it->second;
    }
    return int(code) * StepDpiUnit;
}

BYTE TranslateStruct::blockNumberOf(int button) const
{
    const auto it = buttonBlockMap.find(button);
    return it == buttonBlockMap.end() ? 0 : it->second;
}

int TranslateStruct::buttonOfSlot(int slot)
{
    // Out-of-range slots give 0, like the slots that are never written.
    return slot >= 0 && slot < ButtonSlotCount ? SlotButtons[slot] : 0;
}

// ---- Settings area ----

void TranslateStruct::mouseCommonStructToGunShootStruct(GunShootStruct &out, const MouseCommonStruct &in,
                                                        MouseType type) const
{
    std::uint8_t *bytes = out.bytes;
    bytes[ReportRateIndex] = in.reportRate;
    // The record's level is 1-based and the device's is 0-based: gear 1 is stored as 0 and read
    // back with 1 added.
    bytes[CurrentDpiLevel] = BYTE(in.dpi.gear - 1);
    bytes[DpiLevelCount] = in.dpi.number;
    setDPIValueListInGunshootStruct(out, in.dpi, type);
    writeZone(bytes, LogoZone, LogoColor, LogoEffect, LogoConstant, LogoTemplate, in.logoLight);
    writeZone(bytes, WheelZone, WheelColor, WheelEffect, WheelConstant, WheelTemplate, in.wheelLight);
    bytes[OledMode] = oledModeToCode(in.oled.mode);
    bytes[OledBrightness] = in.oled.brightness;
    setKeyParameterInGunShootStruct(out, in.buttons);
}

void TranslateStruct::setDPIValueListInGunshootStruct(GunShootStruct &out, const MCDPIStruct &dpi,
                                                      MouseType type) const
{
    for (int level = 0; level < DpiLevels; ++level) {
        // A level that is off is written as code 0 on every model.
        const int value = dpi.enable[level] ? dpi.value[level] : 0;
        const WORD code = usesDpiTable(type) ? dpiToCode(value, type) : WORD(value / StepDpiUnit);
        debugLog(QString::asprintf("setDPIValueListInGunshootStruct %x %x %x", level, value, code));
        // Each code is written twice, low and high bytes each to a main offset and a copy; the
        // reader uses only the main ones. On a model without a table, 1600 DPI is code 32: low
        // byte 0x20, high byte 0.
        out.bytes[DpiLow + level] = out.bytes[DpiLowCopy + level] = BYTE(code & 0xFF);
        out.bytes[DpiHigh + level] = out.bytes[DpiHighCopy + level] = BYTE(code >> 8);
    }
}

void TranslateStruct::setKeyParameterInGunShootStruct(GunShootStruct &out,
                                                      const MouseButtonParameterStruct &buttons) const
{
    debugLogFunctionState(QStringLiteral("setKeyParameterInGunShootStruct"), 0);
    for (int slot = 0; slot < ButtonSlotCount; ++slot) {
        const int button = SlotButtons[slot];
        if (button == 0)
            continue;
        KeyCode code;
        // entry is indexed by button minus 1. When encodeKey rejects an unknown kind, the slot
        // keeps whatever out already held.
        if (encodeKey(buttons.entry[button - 1], button, code))
            std::memcpy(out.bytes + ButtonSlots + slot * KeyCodeSize, code.data(), KeyCodeSize);
    }
}

bool TranslateStruct::encodeKey(const MouseButtonParameter &parameter, int button, KeyCode &code) const
{
    switch (parameter.kind) {
    case MouseKey: {
        // A function without a code of its own does the left click.
        code = FunctionCodes[0].code;
        // There is no break, so the last match wins; with each function listed once it is the only
        // match.
        for (const FunctionCode &function : FunctionCodes)
            if (function.function == parameter.value)
                code = function.code;
        return true;
    }
    case ButtonKey:
        puttChangeKeyValueIntoGunShootStruct(parameter, code);
        return true;
    case MediaKey: {
        // Values outside the table go out as the value twice (play/pause: 03 2F 2F 00).
        code = {KindMedia, parameter.value, parameter.value, 0x00};
        for (const MediaBytes &media : MediaCodes)
            if (media.value == parameter.value)
                code = {KindMedia, media.a, media.b, 0x00};
        return true;
    }
    case NormalMacroKey:
        // Byte 1 is the macro number and byte 3 the button's block: button 5 with macro n gives 09
        // n 00 98 (block 152).
        code = {KindMacro, parameter.value, 0x00, blockNumberOf(button)};
        return true;
    case ListMacroKey:
        code = ListMacroCode;
        return true;
    case ForbiddenKey:
        code = DisabledCode;
        return true;
    default:
        return false;
    }
}

void TranslateStruct::puttChangeKeyValueIntoGunShootStruct(const MouseButtonParameter &parameter, KeyCode &code) const
{
    // A keyboard key is kind 0, then the modifier byte, then the HID usage of the virtual key,
    // then 0.
    code = {KindKeyboard, parameter.modifier, BYTE(virtualKeyToHidUsage(parameter.value)), 0x00};
}

void TranslateStruct::gunShootStructToMouseCommonStruct(const GunShootStruct &in, MouseCommonStruct &out,
                                                        MouseType type) const
{
    const std::uint8_t *bytes = in.bytes;
    out.reportRate = bytes[ReportRateIndex];
    out.dpi.gear = BYTE(bytes[CurrentDpiLevel] + 1);
    // The level count comes from the model's maximum, not from the byte the write direction
    // stores.
    out.dpi.number = BYTE(getMaxDPIGearByMouseType(type));
    setGunShootStructDPIValueListInMouseCommonStruct(in, out.dpi, type);
    readZone(bytes, LogoZone, LogoColor, LogoEffect, out.logoLight);
    readZone(bytes, WheelZone, WheelColor, WheelEffect, out.wheelLight);
    out.oled.mode = oledCodeToMode(bytes[OledMode]);
    out.oled.brightness = bytes[OledBrightness];
    for (int slot = 0; slot < ButtonSlotCount; ++slot) {
        const int button = SlotButtons[slot];
        if (button == 0)
            continue;
        KeyCode code;
        std::memcpy(code.data(), bytes + ButtonSlots + slot * KeyCodeSize, KeyCodeSize);
        decodeKey(code, button, out.buttons.entry[button - 1]);
    }
}

void TranslateStruct::setGunShootStructDPIValueListInMouseCommonStruct(const GunShootStruct &in, MCDPIStruct &dpi,
                                                                       MouseType type) const
{
    for (int level = 0; level < DpiLevels; ++level) {
        // Only the main low and high bytes are read; the copies are ignored.
        const WORD code = WORD(in.bytes[DpiLow + level] | (in.bytes[DpiHigh + level] << 8));
        dpi.value[level] = std::int16_t(codeToDpi(code, type));
        debugLog(QString::asprintf("setGunShootStructDPIValueListInMouseCommonStruct %d %x %d", level, code,
                                   dpi.value[level]));
    }
}

void TranslateStruct::decodeKey(const KeyCode &code, int button, MouseButtonParameter &parameter) const
{
    // Kind starts as MouseKey, so a function code match only has to set the value.
    parameter.kind = MouseKey;
    // Function codes are tried first. Custom1's code also starts with kind 0 and Custom2's with
    // 0x11, so in another order they would decode as a keyboard key or match nothing.
    for (const FunctionCode &function : FunctionCodes) {
        if (function.code == code) {
            parameter.value = BYTE(function.function);
            return;
        }
    }
    // The all-zero disabled code is tested before the keyboard kind, which shares its first byte
    // 0.
    if (code == DisabledCode) {
        parameter = makeForbiddenKeyParameter();
    } else if (code[0] == KindKeyboard) {
        parameter = makeButtonKeyParameter(hidUsageToVirtualKey(code[2]), code[1]);
    } else if (code[0] == KindMedia) {
        // A media pair not in the table, 00 EA included, reads as VolumeDown; the play/pause code
        // 03 2F 2F 00 also reads back as VolumeDown.
        int value = VolumeDown;
        if (code[1] == 0x01 && code[2] == 0x83)
            value = MediaPlayer;
        else if (code[1] == 0x00 && code[2] == 0xE9)
            value = VolumeUp;
        else if (code[1] == 0x00 && code[2] == 0xE2)
            value = Mute;
        parameter = makeMediaKeyParameter(value);
    } else if (code[0] == KindMacro) {
        // The block number in byte 3 is not read back; makeButtonParameter gets the button
        // instead.
        parameter = makeButtonParameter(NormalMacroKey, code[1], button);
    } else if (code == ListMacroCode) {
        parameter = makeListMacroKeyParameter();
    }
    // Any other code keeps the rest of the entry, now of kind 1.
}

// ---- Macro blocks ----

bool TranslateStruct::macroStructToMacroBlock(MacroBlock &out, const MacroCommonStruct &in) const
{
    MacroBlock block;
    // The repeat count goes high byte first into the two header bytes: 300 repeats give 01 2C.
    block.header[0] = BYTE((in.repeatTimes >> 8) & 0xFF);
    block.header[1] = BYTE(in.repeatTimes & 0xFF);
    // With ignoreDelayTime 2, every delay is sent as 1 ms; the reader recognises this and sets the
    // flag back to 2.
    const bool ignoreDelays = in.ignoreDelayTime == 2;
    for (const MacroItem &event : in.items) {
        // Only key events (type 3) and cursor moves (type 6) are encoded; other types are dropped.
        if (event.valueType == 3) {
            const BYTE usage = BYTE(virtualKeyToHidUsage(event.keyValue));
            // The release flag is added to the delay in the item's first byte; a press adds
            // nothing.
            const int release = event.state == 1 ? VarenMacroItem::Release : 0;
            // The device cannot wait 0 ms; a negative delay from a file is no delay either.
            const int d = ignoreDelays || event.timeLapse <= 0 ? 1 : event.timeLapse;
            if (d <= VarenMacroItem::MaxShortDelay) {
                block.items.append(item(d + release, usage));
            } else {
                // A longer delay is split into a remainder kept in the key item and a count of
                // LongDelayUnit units in a following marker pair: d = 3 * LongDelayUnit + 7 gives
                // a key item with 7 and a count of 3. A remainder of 0 is sent as 1.
                const int rest = d % VarenMacroItem::LongDelayUnit;
                const int hundreds = d / VarenMacroItem::LongDelayUnit;
                block.items.append(item((rest == 0 ? 1 : rest) + release, usage));
                block.items.append(item(VarenMacroItem::Marker, VarenMacroItem::LongDelay));
                block.items.append(item(hundreds >> 8, hundreds));
            }
        } else if (event.valueType == 6 && (event.coordinateX != 0 || event.coordinateY != 0)) {
            // The move marker is followed by X and the negated Y in one item: X = 5, Y = 5 gives
            // 05 FB. Moves with both coordinates 0 are left out.
            block.items.append(item(VarenMacroItem::Marker, VarenMacroItem::CursorMove));
            // Only the low byte travels; in unsigned arithmetic any value from a file negates
            // without overflow (-2147483648 included).
            block.items.append(item(event.coordinateX, int((0u - unsigned(event.coordinateY)) & 0xFFu)));
            // The move delay follows only when delays are kept and the delay is positive. It is
            // stored high byte first, with no short/long split.
            if (!ignoreDelays && event.timeLapse > 0) {
                block.items.append(item(VarenMacroItem::Marker, VarenMacroItem::MoveDelay));
                block.items.append(item(event.timeLapse >> 8, event.timeLapse));
            }
        }
    }
    // The size check runs after building, so out is left unchanged when the block is too big.
    if (block.items.size() > VarenMacroItem::MaxItems) {
        debugLog(QStringLiteral("macroStructToMacroBlock: %1 items do not fit a block of %2")
                     .arg(block.items.size()).arg(VarenMacroItem::MaxItems));
        return false;
    }
    out = block;
    return true;
}

void TranslateStruct::turnMacroStructToMouseCommonStruct(const MacroBlock &in, MacroCommonStruct &out) const
{
    debugLog(QStringLiteral("turnMacroStructToMouseCommonStruct"));
    QList<MacroItem> events;
    const int count = in.items.size();
    for (int i = 0; i < count; ++i) {
        const Item &current = in.items.at(i);
        // Items after the end marker are ignored.
        if (isMarker(current, VarenMacroItem::End))
            break;
        MacroItem event;
        if (isMarker(current, VarenMacroItem::CursorMove)) {
            if (i + 1 >= count)
                break; // a move without its coordinates: the block ends here
            const Item &move = in.items.at(i + 1);
            event.valueType = 6;
            // Both bytes are read as signed and Y is negated back, so 05 FB gives X = 5, Y = 5.
            event.coordinateX = std::int8_t(move[0]);
            event.coordinateY = -int(std::int8_t(move[1]));
            event.timeLapse = 0;
            i += 1;
            // i now points at the coordinate item. A MoveDelay marker right after it, together
            // with its value item, is folded into this event.
            if (i + 2 < count && isMarker(in.items.at(i + 1), VarenMacroItem::MoveDelay)) {
                const Item &delay = in.items.at(i + 2);
                event.timeLapse = (delay[0] << 8) | delay[1];
                i += 2;
            }
            events.append(event);
            continue;
        }
        const int b = current[0];
        // A first byte above Release marks a release whose delay is the excess; byte 1 is the HID
        // usage.
        const bool release = b > VarenMacroItem::Release;
        event.valueType = 3;
        event.state = release ? 1 : 0;
        event.timeLapse = release ? b - VarenMacroItem::Release : b;
        event.keyValue = hidUsageToVirtualKey(current[1]);
        event.text = VKCodeTransToString(event.keyValue);
        // Mirrors the writer: a key item with 7 followed by a count of 3 gives a delay of 3 *
        // LongDelayUnit + 7.
        if (i + 2 < count && isMarker(in.items.at(i + 1), VarenMacroItem::LongDelay)) {
            const Item &hundreds = in.items.at(i + 2);
            event.timeLapse += ((hundreds[0] << 8) | hundreds[1]) * VarenMacroItem::LongDelayUnit;
            i += 2;
        }
        events.append(event);
    }
    out.repeatTimes = in.header[0] * 256 + in.header[1];
    // When every event has delay 1, the block is taken as written with ignoreDelayTime 2, and the
    // delays are cleared. An empty block counts too, since all_of is true on no events.
    const bool allOne = std::all_of(events.cbegin(), events.cend(), [](const MacroItem &e) { return e.timeLapse == 1; });
    out.ignoreDelayTime = allOne ? 2 : 0;
    if (allOne) {
        for (MacroItem &event : events)
            event.timeLapse = 0;
    }
    out.items = events;
}
