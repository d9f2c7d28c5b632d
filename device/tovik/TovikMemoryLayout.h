#pragma once

#include "platform/WinTypes.h"

#include <array>
#include <cstdint>

// Where a Tovik-family mouse keeps each setting in its non-volatile memory, and the 128-byte
// device profile record that carries one mode's key table and settings block. Pure data and
// address arithmetic: the transport reads and writes at these places, the translators give
// the bytes their meaning. Addresses are 32-bit, little-endian on the wire.
namespace TovikMemory {

// ---- Modes ----
constexpr int ModeCount = 2;
constexpr DWORD ModeStride = 0x400; // mode m starts at m * 0x400
constexpr DWORD ProfileMode = 1;    // the mode the program works in
constexpr DWORD modeBase(DWORD mode) { return mode * ModeStride; }
constexpr bool isValidMode(DWORD mode) { return mode < DWORD(ModeCount); }

// ---- Addresses below 0x1000 move in whole 4-byte words ----
constexpr DWORD WordAlignedBelow = 0x1000;
constexpr int WordSize = 4;

// ---- Fields of a mode, as offsets from its base ----
constexpr DWORD KeyTable = 0x200;
constexpr int KeyCount = 11;
constexpr int KeyCodeSize = 4;
constexpr int KeyTableSize = KeyCount * KeyCodeSize; // 44
constexpr DWORD ModeArea = 0x400;
constexpr int ModeAreaMinimum = 32;
constexpr DWORD Settings = 0x480;
constexpr int SettingsSize = 68;

constexpr DWORD ReportInterval = 0x480;  // 32-bit: 1, 2, 4 or 8 ms
constexpr DWORD SilentHeight = 0x484;    // 32-bit
constexpr DWORD DpiTable = 0x488;        // 7 codes of 16 bits, then the word below
constexpr int DpiTableSize = 16;
constexpr int DpiLevels = 7;
constexpr DWORD DpiWord = 0x494;         // the word holding the highest level index
constexpr int HighestDpiLevelByte = 2;   // 0x496: enabled levels - 1
constexpr int DpiWordZeroByte = 3;       // 0x497: written as 0
constexpr DWORD LightWord = 0x498;       // current DPI level, light mode, breathing rate, intensity
constexpr int CurrentDpiLevelByte = 0;
constexpr int LightModeByte = 1;
constexpr int BreathRateByte = 2;
constexpr int LightIntensityByte = 3;
constexpr DWORD DisplayListWord = 0x49C; // OLED brightness, list pointer, list count, unused
constexpr int OledBrightnessByte = 0;
constexpr int ListMacroPointerByte = 1;
constexpr int ListMacroCountByte = 2;
constexpr DWORD PictureSelector = 0x4A0; // 32-bit: 7 none, 8 the user picture
constexpr DWORD ParameterRow = 0x4A4;    // eight single-byte parameters
constexpr int ParameterCount = 8;
constexpr DWORD OledWord = 0x4AC;        // unused, screen code, off flag, unused
constexpr int OledScreenCodeByte = 1;
constexpr int OledOffFlagByte = 2;
constexpr DWORD Reserved4B0 = 0x4B0;
constexpr DWORD Reserved4B4 = 0x4B4;
constexpr DWORD ColorMatrix = 0x4B8;     // 3 colour entries of 32 bits
constexpr int ColorEntries = 3;
static_assert(ColorMatrix + ColorEntries * 4 == Settings + SettingsSize, "the settings block ends with the colours");
static_assert(DpiTable + DpiTableSize == LightWord, "the DPI table takes in the highest-level word");

constexpr DWORD PictureSelectorNone = 7;
constexpr DWORD PictureSelectorUser = 8;
constexpr DWORD ColorMatrixFill = 0x00FFFFFF; // entries 1 and 2

// ---- Outside the modes ----
constexpr DWORD MousePid = 0x0004; // 2 bytes, little-endian; read through a receiver
constexpr int MousePidReadLength = 4;

constexpr DWORD MacroSlotSize = 0x1000;
constexpr int MacroBlockSize = 4096;
constexpr int SingleMacroSlots = 11;
constexpr int ListMacroSlots = 3;
constexpr int ListMacroFirstSlot = 16; // list slot i is at (i + 16) * 0x1000
constexpr DWORD macroSlotAddress(int slot, bool list)
{
    return DWORD(slot + (list ? ListMacroFirstSlot : 1)) * MacroSlotSize;
}
// A macro block starts with its length in bytes; 0 and anything above a slot mean empty
// (erased memory reads 0xFFFF).
constexpr int MacroLengthSize = 2;
constexpr bool isMacroLengthUsed(int length) { return length >= 1 && length <= MacroBlockSize; }

constexpr DWORD PictureBase = 0x22000;
constexpr DWORD PictureStride = 0x1000;
constexpr int PictureSize = 384; // 6 pages of 64 columns
constexpr DWORD pictureAddress(int picture) { return PictureBase + DWORD(picture) * PictureStride; }

constexpr BYTE Erased = 0xFF;

// ---- The key table ----
// Key numbers 1..11 of the key accessors and their positions in the table.
constexpr int KeyPositions[KeyCount] = {0, 2, 1, 3, 4, 5, 6, 9, 10, 7, 8};
constexpr DWORD keyCodeOffset(int position) { return KeyTable + DWORD(position * KeyCodeSize); }

// ---- The device profile record ----
constexpr int RecordSize = 128;
constexpr int RecordCurrentMode = 0;  // 32-bit, the A2 answer
constexpr int RecordDeviceWord = 8;   // 16-bit, the A9 answer
constexpr int RecordBattery = 12;     // 32-bit, the AA answer
constexpr int RecordKeyTable = 16;    // 44 bytes
constexpr int RecordSettings = 60;    // 68 bytes
constexpr int recordOffsetOf(DWORD settingsOffset) { return RecordSettings + int(settingsOffset - Settings); }
static_assert(RecordKeyTable + KeyTableSize == RecordSettings, "settings follow the key table");
static_assert(RecordSettings + SettingsSize == RecordSize, "the record ends with the settings");

// Key codes of a record the managers prepare, positions 0..10.
constexpr DWORD PreparedKeyCodes[KeyCount] = {
    0x00010003, 0x00040003, 0x00020003, 0x00050008, 0x00060008, 0x00100003,
    0x00080003, 0x00100003, 0x00080003, 0xFFFFFFFF, 0xFFFFFFFF,
};

// ---- Transfers ----
constexpr int ChunkSize = 24; // bytes per A4 or A5 command

} // namespace TovikMemory

using TovikProfileRecord = std::array<std::uint8_t, TovikMemory::RecordSize>;
using TovikKeyTable = std::array<std::uint8_t, TovikMemory::KeyTableSize>;
using TovikMacroBlock = std::array<std::uint8_t, TovikMemory::MacroBlockSize>;

// Little-endian fields of device bytes.
inline DWORD readDword(const std::uint8_t *bytes)
{
    return DWORD(bytes[0]) | (DWORD(bytes[1]) << 8) | (DWORD(bytes[2]) << 16) | (DWORD(bytes[3]) << 24);
}
inline WORD readWord(const std::uint8_t *bytes)
{
    return WORD(bytes[0] | (bytes[1] << 8));
}
inline void writeDword(std::uint8_t *bytes, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = std::uint8_t(value >> (8 * i));
}
inline void writeWord(std::uint8_t *bytes, WORD value)
{
    bytes[0] = std::uint8_t(value & 0xFF);
    bytes[1] = std::uint8_t(value >> 8);
}

// 128 zero bytes with the prepared key codes: the record before a read, or before it is filled
// from a common record for a write.
TovikProfileRecord prepareTovikProfileRecord();
