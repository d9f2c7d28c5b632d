#pragma once

#include <QString>

#include <cstdint>

// Keys are Windows virtual-key codes in assignments and macros, and USB HID keyboard usages on
// the mice. These tables bridge the two and name each key for display.

struct HidUsageVkPair
{
    std::uint8_t usage;
    std::uint8_t virtualKey;
};

struct KeyNameEntry
{
    int virtualKey;
    const char *name;
};

extern const HidUsageVkPair hidUsageToVkTable[102];
extern const KeyNameEntry keyNameTable[106];

// First pair's match; 0 when none.
int hidUsageToVirtualKey(int usage);
int virtualKeyToHidUsage(int virtualKey);

// Display name; empty for 0 and for codes without a name (those are also logged).
QString VKCodeTransToString(int virtualKey);

// Usage byte the device families put into their key codes; 0 when none.
int virtualKeyToDeviceUsage(int virtualKey);
