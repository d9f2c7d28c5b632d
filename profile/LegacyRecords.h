#pragma once

#include <QList>

#include <cstdint>

// Records of older program versions, kept as raw device bytes. The translators of the device
// layer give the bytes their meaning; here they are only stored and read back.

// Varen-family settings area (types 7, 8, 11, 12, 13). Bytes 90 to 153 hold 16 device key
// codes, 32-bit little-endian.
struct GunShootStruct
{
    static constexpr int Size = 234;
    static constexpr int KeyCodeOffset = 90;
    std::uint8_t bytes[Size] = {};
};

// Tovik-family 128-byte profile record (types 9, 10, 14 to 17).
struct LegacyMouseData128
{
    static constexpr int Size = 128;
    std::uint8_t bytes[Size] = {};
};

// Varen-family macro of one slot.
struct LegacyMacroStruct
{
    std::uint8_t repeatHigh = 0;
    std::uint8_t repeatLow = 1; // one repetition
    QList<std::uint16_t> words;
};

// Tovik-family macro block: size word, repeat word (both little-endian), then three bytes an
// event.
struct LegacyMacroBlock
{
    static constexpr int Size = 4096;
    static constexpr int MaxEvents = 1364;
    std::uint8_t bytes[Size] = {};
};

static_assert(sizeof(GunShootStruct) == 234, "settings area is 234 bytes");
static_assert(sizeof(LegacyMouseData128) == 128, "Tovik record is 128 bytes");
static_assert(sizeof(LegacyMacroBlock) == 4096, "macro block is 4 KiB");

// The device layer's table of 16 Varen key codes, in its default-constructed state.
struct GunShootKeyCodes
{
    static constexpr int Count = 16;
    GunShootKeyCodes();
    std::uint32_t code[Count];
};

void initDefaultGunShootKeyCodes(GunShootKeyCodes &table);
