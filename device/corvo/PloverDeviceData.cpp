/*
 * Converts the controller's setting structures to and from Plover-family byte layouts. DPI levels
 * become one-byte codes through a per-type code map, button assignments become four-byte key
 * entries at fixed table positions, and macros become a repeat header followed by timed key
 * records. dpiCodeMapForType builds the map that dpiTableFromValues and dpiLevelsFromTable both
 * need. encodeKeyEntry and decodeKeyEntry handle single entries, which buildKeyTable and
 * readKeyTable place at the position keyEntryPositionOfButton gives. The builders fill a local
 * copy and assign the output only on success.
 */
#include "device/corvo/PloverDeviceData.h"

#include "profile/KeyCodeTables.h"
#include "profile/KeyEnums.h"
#include "profile/MouseType.h"

#include <QDebug>

#include <algorithm>

namespace PloverDeviceData {

namespace {

// Type 2 has its own ten steps; the other models count in hundreds from 200.
constexpr std::uint16_t PloverDpi[] = {250, 500, 750, 1000, 1250, 1500, 1750, 2000, 3000, 4000};
// Code 1 gives 200 and code 49 gives 5000.
constexpr int HundredsCodes = 49; // code n gives 100 + 100 n

// Key table position of each button (KeyEnumList); positions 6 to 13 are not used.
struct ButtonPosition
{
    int button;
    int position;
};
// A button missing from this list gives position -1 from keyEntryPositionOfButton.
constexpr ButtonPosition KeyPositions[] = {
    {1, 0},  // LeftKey
    {3, 1},  // RightKey
    {2, 2},  // MidKey
    {10, 3}, // DPIAdd's place; the button's own function is DPILoop
    {5, 4},  // BackKeyL
    {4, 5},  // ForwardKeyL
    {8, 14}, // WheelForward
    {9, 15}, // WheelBack
};

// Assignments with a fixed entry (byte 0 is the entry's class).
struct FixedEntry
{
    int kind;
    int value;
    KeyEntry bytes;
};
// Searched in order and the first match wins.
constexpr FixedEntry FixedEntries[] = {
    {MouseKey, DisableKey, {0x07, 0x00, 0x00, 0x00}},
    {MouseKey, LeftKey, {0x01, 0x00, 0xF0, 0x00}},
    {MouseKey, MidKey, {0x01, 0x00, 0xF2, 0x00}},
    {MouseKey, RightKey, {0x01, 0x00, 0xF1, 0x00}},
    {MouseKey, ForwardKeyL, {0x01, 0x00, 0xF4, 0x00}},
    {MouseKey, BackKeyL, {0x01, 0x00, 0xF3, 0x00}},
    {MouseKey, WheelForward, {0x04, 0x00, 0x01, 0x00}},
    {MouseKey, WheelBack, {0x04, 0x00, 0x02, 0x00}},
    {MouseKey, DPIAdd, {0x07, 0x00, 0x01, 0x00}},
    {MouseKey, DPIReduce, {0x07, 0x00, 0x02, 0x00}},
    {MouseKey, DPILoop, {0x07, 0x00, 0x03, 0x00}},
    {MouseKey, FireKey, {0x0A, 0xF0, 0x18, 0x02}},
    {MouseKey, DpiInstant, {0x07, 0x00, 0x04, 0x05}},
    // Media keys carry their HID consumer usage, low byte first.
    {MediaKey, 0x2E, {0x03, 0x00, 0x83, 0x01}},
    {MediaKey, 0x2F, {0x03, 0x00, 0xCD, 0x00}},
    {MediaKey, 0x30, {0x03, 0x00, 0xB7, 0x00}},
    {MediaKey, 0x31, {0x03, 0x00, 0xB6, 0x00}},
    {MediaKey, 0x32, {0x03, 0x00, 0xB5, 0x00}},
    {MediaKey, 0x33, {0x03, 0x00, 0xEA, 0x00}},
    {MediaKey, 0x34, {0x03, 0x00, 0xE9, 0x00}},
    {MediaKey, 0x35, {0x03, 0x00, 0xE2, 0x00}},
    {ForbiddenKey, 0, {0x07, 0x00, 0x00, 0x00}},
};

// Entry classes.
constexpr std::uint8_t ClassKey = 0x00;
constexpr std::uint8_t ClassButton = 0x01;
constexpr std::uint8_t ClassMedia = 0x03;
constexpr std::uint8_t ClassWheel = 0x04;
constexpr std::uint8_t ClassFunction = 0x07;
constexpr std::uint8_t ClassMacro = 0x09;
constexpr std::uint8_t ClassFire = 0x0A;

// Decoding: class 01 by byte 2, class 03 by byte 2 (83 01 is checked whole first).
constexpr std::pair<std::uint8_t, int> ButtonCodes[] = {
    {0xF0, LeftKey}, {0xF1, RightKey}, {0xF2, MidKey}, {0xF3, BackKeyL}, {0xF4, ForwardKeyL}};
constexpr std::pair<std::uint8_t, int> MediaCodes[] = {
    {0xCD, 0x2F}, {0xB7, 0x30}, {0xB6, 0x31}, {0xB5, 0x32}, {0xEA, 0x33}, {0xE9, 0x34}, {0xE2, 0x35}};
constexpr std::pair<std::uint8_t, int> FunctionCodes[] = {{1, DPIAdd}, {2, DPIReduce}, {3, DPILoop}};

// Linear search that returns -1 for an absent code; callers test for >= 0.
template <std::size_t N>
int lookup(const std::pair<std::uint8_t, int> (&table)[N], std::uint8_t code)
{
    for (const auto &row : table) {
        if (row.first == code)
            return row.second;
    }
    return -1;
}

// Macro records.
constexpr int ShortRecordMaxDelay = 1260;     // two bytes: t = d / 10 + 1 fits 7 bits
constexpr int LongRecordMaxDelay = 6553500;   // six bytes: a 16-bit count of 100 ms
constexpr std::uint8_t UpFlag = 0x80;
constexpr int LastShortRecordStart = MacroBlockSize - 4; // 1020
constexpr int LastLongRecordStart = MacroBlockSize - 8;  // 1016
// Only items of this value type are encoded, and all others are skipped.
constexpr int KeyItem = 3;

// For every row upTo / divisor is 65535, so the count always fits the record's two count bytes.
struct DelayUnit
{
    int upTo;
    std::uint8_t code;
    int divisor;
};
constexpr DelayUnit DelayUnits[] = {
    {655350, 1, 10},
    {1310700, 2, 20},
    {3276750, 3, 50},
    {LongRecordMaxDelay, 4, 100},
};

// Used when an entry is not recognised: MouseKey with the button's own number, except button 10,
// which gets DPILoop.
MouseButtonParameter defaultOfButton(int button)
{
    MouseButtonParameter p;
    p.kind = MouseKey;
    p.value = std::uint8_t(button == 10 ? DPILoop : button);
    return p;
}

} // namespace

DpiCodeMap dpiCodeMapForType(int type)
{
    DpiCodeMap map;
    // Plover codes 1 to 10 map to its ten steps, for example code 4 to 1000.
    if (type == MouseType_Plover) {
        for (int i = 0; i < int(std::size(PloverDpi)); ++i)
            map[std::uint8_t(i + 1)] = PloverDpi[i];
    } else {
        for (int code = 1; code <= HundredsCodes; ++code)
            map[std::uint8_t(code)] = std::uint16_t(100 + 100 * code);
    }
    return map;
}

DpiTable dpiTableFromValues(const QList<DWORD> &values, const DpiCodeMap &map)
{
    // Zero-initialised, so every level after the end marker stays 0.
    DpiTable table{};
    int written = 0;
    for (DWORD value : values) {
        // Zero values are skipped and use no level.
        if (value == 0)
            continue;
        if (written == DpiLevels)
            break; // the table has seven levels
        std::uint8_t code = 0;
        // A value with no code in the map is written as code 0.
        for (const auto &entry : map) {
            if (entry.second == value) {
                code = entry.first;
                break;
            }
        }
        table[written++] = code;
    }
    // For example, {400, 0, 800} with the hundreds map gives codes 3 and 7, then EndOfLevels at
    // index 2.
    if (written < DpiLevels)
        table[written] = EndOfLevels;
    return table;
}

// Appends exactly DpiLevels entries to each list without clearing them. A code missing from the
// map gives 0, and the flag only says whether the code is non-zero.
void dpiLevelsFromTable(const DpiTable &table, const DpiCodeMap &map, QList<DWORD> &values, QList<BOOL> &flags)
{
    for (int level = 0; level < DpiLevels; ++level) {
        const std::uint8_t code = table[level];
        const auto found = map.find(code);
        values.append(found == map.end() ? 0 : found->second);
        flags.append(code != 0 ? 1 : 0);
    }
}

int keyEntryPositionOfButton(int button)
{
    for (const ButtonPosition &row : KeyPositions) {
        if (row.button == button)
            return row.position;
    }
    return -1;
}

bool encodeKeyEntry(const MouseButtonParameter &assignment, KeyEntry &out)
{
    // Key and macro entries are built from the assignment's fields, and everything else comes from
    // the fixed table. False means no row matches, and buildKeyTable then gives up.
    switch (assignment.kind) {
    case ButtonKey:
        // Byte 1 holds the modifier and byte 2 the HID usage of the virtual key.
        out = {ClassKey, assignment.modifier, std::uint8_t(virtualKeyToHidUsage(assignment.value)), 0x00};
        return true;
    case NormalMacroKey:
        out = {ClassMacro, 0x00, assignment.modifier, 0x00};
        return true;
    default:
        break;
    }
    for (const FixedEntry &row : FixedEntries) {
        // A forbidden button carries no value; everything else is matched by its value.
        if (row.kind == assignment.kind && (row.kind == ForbiddenKey || row.value == assignment.value)) {
            out = row.bytes;
            return true;
        }
    }
    return false;
}

MouseButtonParameter decodeKeyEntry(const KeyEntry &e, int button)
{
    // Starting from the default means that unrecognised bytes yield the button's default
    // assignment.
    MouseButtonParameter p = defaultOfButton(button);
    auto set = [&p](int kind, int value) {
        p.kind = std::uint8_t(kind);
        p.value = std::uint8_t(value);
    };
    switch (e[0]) {
    case ClassKey: {
        p.kind = ButtonKey;
        const int key = hidUsageToVirtualKey(e[2]);
        // Value and modifier are taken only when the entry names a key or a modifier.
        if (key != 0 || e[1] != 0) {
            p.value = std::uint8_t(key);
            p.modifier = e[1];
        }
        break;
    }
    case ClassButton:
        if (const int function = lookup(ButtonCodes, e[2]); function >= 0)
            set(MouseKey, function);
        break;
    case ClassMedia:
        if (e[2] == 0x83 && e[3] == 0x01)
            set(MediaKey, 0x2E);
        else if (const int media = lookup(MediaCodes, e[2]); media >= 0)
            set(MediaKey, media);
        break;
    case ClassWheel:
        if (e[2] == 1)
            set(MouseKey, WheelForward);
        else if (e[2] == 2)
            set(MouseKey, WheelBack);
        break;
    case ClassFunction:
        // The full four-byte patterns are tested before the lookup by byte 2.
        if (e[1] == 0 && e[2] == 0x04 && e[3] == 0x05)
            set(MouseKey, DpiInstant);
        else if (e[1] == 0 && e[2] == 0x00 && e[3] == 0x00)
            set(ForbiddenKey, 0);
        else if (const int function = lookup(FunctionCodes, e[2]); function >= 0)
            set(MouseKey, function);
        break;
    case ClassMacro:
        set(NormalMacroKey, 0);
        // Byte 2 goes back into modifier, mirroring encodeKeyEntry.
        p.modifier = e[2];
        break;
    case ClassFire:
        if (e[1] == 0xF0 && e[2] == 0x18 && e[3] == 0x02)
            set(MouseKey, FireKey);
        break;
    default:
        break;
    }
    return p;
}

bool buildKeyTable(const MouseButtonParameterStruct &buttons, KeyTable &out)
{
    KeyTable table{};
    for (int button : KeyTableButtons) {
        // Buttons are numbered from 1, so button n reads entry n - 1.
        const MouseButtonParameter &assignment = buttons.entry[button - 1];
        qDebug() << "state=" << assignment.kind;
        KeyEntry entry;
        if (!encodeKeyEntry(assignment, entry)) {
            qDebug() << "buildKeyTable: button" << button << "kind" << assignment.kind << "value"
                     << assignment.value << "has no entry in the key table";
            return false;
        }
        const int position = keyEntryPositionOfButton(button);
        // Each entry starts at position × KeyEntrySize; with four-byte entries, WheelForward at 14
        // starts at byte 56.
        std::copy(entry.begin(), entry.end(), table.begin() + position * KeyEntrySize);
    }
    // Positions no button uses stay zero, and out is untouched when any button fails.
    out = table;
    return true;
}

void readKeyTable(const KeyTable &table, MouseButtonParameterStruct &buttons)
{
    // Only buttons in KeyTableReadOrder are overwritten, and the others keep their values.
    for (int button : KeyTableReadOrder) {
        const int position = keyEntryPositionOfButton(button);
        KeyEntry entry;
        std::copy_n(table.begin() + position * KeyEntrySize, KeyEntrySize, entry.begin());
        buttons.entry[button - 1] = decodeKeyEntry(entry, button);
    }
}

bool buildMacroBlock(const MacroCommonStruct &macro, MacroBlockBytes &out)
{
    MacroBlockBytes block{};
    // Types 2 and 4 get marker bytes; otherwise the repeat count is stored high byte first, so 300
    // becomes 01 2C.
    if (macro.macroType == 2) {
        block[0] = 0xFF; // toggle with the key
        block[1] = 0xFE;
    } else if (macro.macroType == 4) {
        block[0] = 0xFF; // play while held
        block[1] = 0xFF;
    } else {
        // A count beyond the 16-bit field plays as often as the field allows, not a wrapped count.
        const int repeat = std::clamp(macro.repeatTimes, 0, 0xFFFF);
        block[0] = std::uint8_t(repeat >> 8);
        block[1] = std::uint8_t(repeat);
    }
    int at = 2;
    for (const MacroItem &item : macro.items) {
        if (item.valueType != KeyItem)
            continue;
        // With ignoreDelayTime 2 every delay becomes 1 ms, which gives a short record whose first
        // byte is 1 for a key down.
        const int delay = macro.ignoreDelayTime == 2 ? 1 : std::max(item.timeLapse, 0);
        const std::uint8_t usage = std::uint8_t(virtualKeyToHidUsage(item.keyValue));
        const bool up = item.state == 1;
        if (delay <= ShortRecordMaxDelay) {
            // When a record would start past the limit, the whole block is rejected and out is
            // untouched.
            if (at > LastShortRecordStart)
                return false;
            // For example, a 35 ms key up gives 35 / 10 + 1 = 4 with the up flag, which is 0x84.
            block[at++] = std::uint8_t((delay / 10 + 1) | (up ? UpFlag : 0));
            block[at++] = usage;
        } else if (delay <= LongRecordMaxDelay) {
            if (at > LastLongRecordStart)
                return false;
            // Picks the first unit whose upTo covers the delay. A 2000 ms key down uses unit 1
            // with divisor 10, count 200, and gives 01, usage, 00 01 00 C8.
            const DelayUnit *unit = std::find_if(std::begin(DelayUnits), std::end(DelayUnits),
                                                 [delay](const DelayUnit &u) { return delay <= u.upTo; });
            const int count = delay / unit->divisor;
            block[at++] = up ? 0x81 : 0x01;
            block[at++] = usage;
            block[at++] = 0x00;
            block[at++] = unit->code;
            block[at++] = std::uint8_t(count >> 8);
            block[at++] = std::uint8_t(count);
        }
        // Longer delays than the six-byte record can count are left out.
    }
    out = block;
    return true;
}

} // namespace PloverDeviceData
