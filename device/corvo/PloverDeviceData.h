#pragma once

#include "platform/WinTypes.h"
#include "profile/MacroCommonStruct.h"
#include "profile/MouseCommonStruct.h"

#include <QList>

#include <array>
#include <cstdint>
#include <map>

// The data a Corvo mouse keeps, and its conversion from and to the common profile record: the
// DPI table, the key table and macro blocks. The transport only moves these bytes.
namespace PloverDeviceData {

constexpr int DpiLevels = 7;
constexpr int DpiTableSize = 32;
constexpr std::uint8_t EndOfLevels = 0xFF; // after the last code when fewer than 7 are written
constexpr int KeyTableSize = 64;
constexpr int KeyEntrySize = 4;
constexpr int KeyEntryCount = KeyTableSize / KeyEntrySize;
constexpr int MacroBlockSize = 1024;
constexpr int FirstMacroSlot = 1; // the mouse holds four macros, slots 1 to 4
constexpr int LastMacroSlot = 4;

using DpiCodeMap = std::map<std::uint8_t, std::uint16_t>;
using DpiTable = std::array<std::uint8_t, DpiTableSize>;
using KeyTable = std::array<std::uint8_t, KeyTableSize>;
using KeyEntry = std::array<std::uint8_t, KeyEntrySize>;
using MacroBlockBytes = std::array<std::uint8_t, MacroBlockSize>;

// Device DPI code to DPI, ordered by code; depends on the model.
DpiCodeMap dpiCodeMapForType(int type);

// The table for a list of DPI values: their codes from byte 0 (0 values skipped, unknown
// values code 0), then 0xFF when fewer than seven codes were written.
DpiTable dpiTableFromValues(const QList<DWORD> &values, const DpiCodeMap &map);
// Seven values and enable flags from bytes 0 to 6 (a level is enabled when its code is not 0).
void dpiLevelsFromTable(const DpiTable &table, const DpiCodeMap &map, QList<DWORD> &values, QList<BOOL> &flags);

// Buttons of the key table in the order the table is built, and each one's entry position.
constexpr int KeyTableButtons[] = {1, 2, 3, 4, 5, 8, 9, 10};
// The order the table is read back in.
constexpr int KeyTableReadOrder[] = {1, 3, 2, 5, 4, 8, 9, 10};
int keyEntryPositionOfButton(int button); // -1 for a button the table lacks

// False for an assignment the table cannot express (`out` untouched).
bool encodeKeyEntry(const MouseButtonParameter &assignment, KeyEntry &out);
// The button's default assignment unless the entry is recognised.
MouseButtonParameter decodeKeyEntry(const KeyEntry &entry, int button);
// The whole table from the buttons' assignments; false, with `out` untouched, when one of
// them cannot be expressed (the caller then leaves the mouse's table as it is).
bool buildKeyTable(const MouseButtonParameterStruct &buttons, KeyTable &out);
// The table's buttons back into `buttons`; the other entries stay.
void readKeyTable(const KeyTable &table, MouseButtonParameterStruct &buttons);

// The macro's block: play mode, then one record per key item. False, with `out` untouched,
// when the items do not fit the block.
bool buildMacroBlock(const MacroCommonStruct &macro, MacroBlockBytes &out);

} // namespace PloverDeviceData
