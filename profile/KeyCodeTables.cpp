/*
 * Holds lookup tables between USB HID keyboard usages and Windows virtual-key codes, display names
 * for virtual keys, and a separate usage table for the device families, with a linear-scan lookup
 * over each. Every lookup returns the first matching entry in table order, and 0 or an empty text
 * when nothing matches, so where a value repeats, the order of entries decides the answer.
 * hidUsageToVkTable is searched in both directions, while deviceUsageTable and keyNameTable are
 * searched by virtual key only.
 */
#include "profile/KeyCodeTables.h"

#include <QDebug>

#include <iterator>

// The header's extern declaration gives this constexpr definition external linkage, so other files
// can read it; its size of 102 must equal the one in the header.
constexpr HidUsageVkPair hidUsageToVkTable[102] = {
    // A to Z
    {4, 65},
    {5, 66},
    {6, 67},
    {7, 68},
    {8, 69},
    {9, 70},
    {10, 71},
    {11, 72},
    {12, 73},
    {13, 74},
    {14, 75},
    {15, 76},
    {16, 77},
    {17, 78},
    {18, 79},
    {19, 80},
    {20, 81},
    {21, 82},
    {22, 83},
    {23, 84},
    {24, 85},
    {25, 86},
    {26, 87},
    {27, 88},
    {28, 89},
    {29, 90},
    // 1 to 9, 0
    {30, 49},
    {31, 50},
    {32, 51},
    {33, 52},
    {34, 53},
    {35, 54},
    {36, 55},
    {37, 56},
    {38, 57},
    {39, 48},
    // Enter, Escape, Backspace, Tab, Space
    {40, 13},
    {41, 27},
    {42, 8},
    {43, 9},
    {44, 32},
    // - = [ ] backslash
    {45, 189},
    {46, 187},
    {47, 219},
    {48, 221},
    {49, 220},
    // ; ' ` , . /
    {51, 186},
    {52, 222},
    {53, 192},
    {54, 188},
    {55, 190},
    {56, 191},
    // Caps Lock
    {57, 20},
    // F1 to F12
    {58, 112},
    {59, 113},
    {60, 114},
    {61, 115},
    {62, 116},
    {63, 117},
    {64, 118},
    {65, 119},
    {66, 120},
    {67, 121},
    {68, 122},
    {69, 123},
    // Print Screen, Scroll Lock, Pause
    {70, 44},
    {71, 145},
    {72, 19},
    // Insert, Home, Page Up, Delete, End, Page Down
    {73, 45},
    {74, 36},
    {75, 33},
    {76, 46},
    {77, 35},
    {78, 34},
    // Right, Left, Down, Up
    {79, 39},
    {80, 37},
    {81, 40},
    {82, 38},
    // Num Lock
    {83, 144},
    // keypad / * - + Enter (Enter shares 13)
    {84, 111},
    {85, 106},
    {86, 109},
    {87, 107},
    {88, 13},
    // keypad 1 to 9, 0, .
    {89, 97},
    {90, 98},
    {91, 99},
    {92, 100},
    {93, 101},
    {94, 102},
    {95, 103},
    {96, 104},
    {97, 105},
    {98, 96},
    {99, 110},
    // left Ctrl, Shift, Alt, Windows key
    {224, 162},
    {225, 160},
    {226, 164},
    {227, 91},
    // the mice's own codes for left, right and middle button
    {240, 1},
    {241, 2},
    {242, 4},
};

// No virtual key appears twice here, so entry order affects only search time; codes absent from
// it, 0 among them, have no name.
constexpr KeyNameEntry keyNameTable[106] = {
    {65, "A"},
    {66, "B"},
    {67, "C"},
    {68, "D"},
    {69, "E"},
    {70, "F"},
    {71, "G"},
    {72, "H"},
    {73, "I"},
    {74, "J"},
    {75, "K"},
    {76, "L"},
    {77, "M"},
    {78, "N"},
    {79, "O"},
    {80, "P"},
    {81, "Q"},
    {82, "R"},
    {83, "S"},
    {84, "T"},
    {85, "U"},
    {86, "V"},
    {87, "W"},
    {88, "X"},
    {89, "Y"},
    {90, "Z"},
    {48, "0"},
    {49, "1"},
    {50, "2"},
    {51, "3"},
    {52, "4"},
    {53, "5"},
    {54, "6"},
    {55, "7"},
    {56, "8"},
    {57, "9"},
    {112, "F1"},
    {113, "F2"},
    {114, "F3"},
    {115, "F4"},
    {116, "F5"},
    {117, "F6"},
    {118, "F7"},
    {119, "F8"},
    {120, "F9"},
    {121, "F10"},
    {122, "F11"},
    {123, "F12"},
    {96, "NUM 0"},
    {97, "NUM 1"},
    {98, "NUM 2"},
    {99, "NUM 3"},
    {100, "NUM 4"},
    {101, "NUM 5"},
    {102, "NUM 6"},
    {103, "NUM 7"},
    {104, "NUM 8"},
    {105, "NUM 9"},
    {106, "NUM *"},
    {107, "NUM +"},
    {108, "NUM Enter"},
    {109, "NUM -"},
    {110, "NUM Del"},
    {111, "NUM /"},
    {144, "NUM"},
    {8, "Backspace"},
    {9, "Tab"},
    {13, "Enter"},
    {20, "Cap"},
    {27, "ESC"},
    {32, "Space"},
    {160, "L_Shift"},
    {161, "R_Shift"},
    {162, "L_Ctrl"},
    {163, "R_Ctrl"},
    {164, "L_Alt"},
    {165, "R_Alt"},
    {91, "L_Win"},
    {92, "R_Win"},
    {42, "Print"},
    {145, "Scroll"},
    {19, "Pause"},
    {45, "Insert"},
    {36, "Home"},
    {46, "Delete"},
    {35, "End"},
    {33, "Page Up"},
    {34, "Page Down"},
    {38, "UP"},
    {40, "DOWN"},
    {37, "LEFT"},
    {39, "RIGHT"},
    {1, "Left Button"},
    {2, "Right Button"},
    {4, "Middle Button"},
    {192, "~"},
    {189, "-"},
    {187, "="},
    {220, "|"},
    {219, "["},
    {221, "]"},
    {186, ";"},
    {222, "'"},
    {188, "<"},
    {190, ">"},
    {191, "?"},
};

// A short initialiser would leave zero entries at the end; make sure every slot is filled.
static_assert(hidUsageToVkTable[101].usage != 0, "usage table has 102 pairs");
static_assert(keyNameTable[105].name != nullptr, "name table has 106 entries");

namespace {

// Search order matters: the first match wins (0x0D is Enter before keypad Enter, and 0xF0/0xF1
// stand for right Ctrl/Shift before the mouse buttons).
constexpr HidUsageVkPair deviceUsageTable[] = {
    {0x29, 0x1B},
    {0x3A, 0x70},
    {0x3B, 0x71},
    {0x3C, 0x72},
    {0x3D, 0x73},
    {0x3E, 0x74},
    {0x3F, 0x75},
    {0x40, 0x76},
    {0x41, 0x77},
    {0x42, 0x78},
    {0x43, 0x79},
    {0x44, 0x7A},
    {0x45, 0x7B},
    {0x04, 0x41},
    {0x05, 0x42},
    {0x06, 0x43},
    {0x07, 0x44},
    {0x08, 0x45},
    {0x09, 0x46},
    {0x0A, 0x47},
    {0x0B, 0x48},
    {0x0C, 0x49},
    {0x0D, 0x4A},
    {0x0E, 0x4B},
    {0x0F, 0x4C},
    {0x10, 0x4D},
    {0x11, 0x4E},
    {0x12, 0x4F},
    {0x13, 0x50},
    {0x14, 0x51},
    {0x15, 0x52},
    {0x16, 0x53},
    {0x17, 0x54},
    {0x18, 0x55},
    {0x19, 0x56},
    {0x1A, 0x57},
    {0x1B, 0x58},
    {0x1C, 0x59},
    {0x1D, 0x5A},
    {0x1E, 0x31},
    {0x1F, 0x32},
    {0x20, 0x33},
    {0x21, 0x34},
    {0x22, 0x35},
    {0x23, 0x36},
    {0x24, 0x37},
    {0x25, 0x38},
    {0x26, 0x39},
    {0x27, 0x30},
    {0x2B, 0x09},
    {0x39, 0x14},
    {0x28, 0x0D},
    {0x2A, 0x08},
    {0x2C, 0x20},
    {0x2F, 0xDB},
    {0x30, 0xDD},
    {0x31, 0xDC},
    {0x33, 0xBA},
    {0x34, 0xDE},
    {0x36, 0xBC},
    {0x37, 0xBE},
    {0x38, 0xBF},
    {0x35, 0xC0},
    {0x2E, 0xBB},
    {0x2D, 0xBD},
    {0x46, 0x2C},
    {0x47, 0x91},
    {0x48, 0x13},
    {0x49, 0x2D},
    {0x4A, 0x24},
    {0x4B, 0x21},
    {0x4C, 0x2E},
    {0x4D, 0x23},
    {0x4E, 0x22},
    {0x52, 0x26},
    {0x51, 0x28},
    {0x50, 0x25},
    {0x4F, 0x27},
    {0x59, 0x61},
    {0x5A, 0x62},
    {0x5B, 0x63},
    {0x5C, 0x64},
    {0x5D, 0x65},
    {0x5E, 0x66},
    {0x5F, 0x67},
    {0x60, 0x68},
    {0x61, 0x69},
    {0x62, 0x60},
    {0x57, 0x6B},
    {0x56, 0x6D},
    {0x55, 0x6A},
    {0x54, 0x6F},
    {0x53, 0x90},
    {0x58, 0x0D},
    {0x63, 0x6E},
    {0xE0, 0xA2},
    {0xE1, 0xA0},
    {0xE2, 0xA4},
    {0xE3, 0x5B},
    {0xF0, 0xA3},
    {0xF1, 0xA1},
    {0xE6, 0xA5},
    {0xE7, 0x5C},
    {0x65, 0x5D},
    {0xF0, 0x01},
    {0xF1, 0x02},
    {0xF2, 0x04},
};
// Counting the anonymous table here pins its length, so adding or removing a pair stops the build
// until this number changes with it.
static_assert(std::size(deviceUsageTable) == 107, "device key table size");

} // namespace

// The usage field is one byte, so an argument below 0 or above 255 never matches and gives 0; no
// pair holds usage 0 either, so 0 always means no match.
int hidUsageToVirtualKey(int usage)
{
    for (const HidUsageVkPair &pair : hidUsageToVkTable) {
        if (pair.usage == usage)
            return pair.virtualKey;
    }
    return 0;
}

// A virtual key held by two pairs converts to the earlier one: 13 returns usage 40, never 88. No
// pair holds virtual key 0, so 0 cannot be told apart from no match.
int virtualKeyToHidUsage(int virtualKey)
{
    for (const HidUsageVkPair &pair : hidUsageToVkTable) {
        if (pair.virtualKey == virtualKey)
            return pair.usage;
    }
    return 0;
}

// 0 returns before the search without logging; any other code missing from keyNameTable is logged
// and also gives an empty text, so callers cannot tell the two cases apart by the result.
QString VKCodeTransToString(int virtualKey)
{
    if (virtualKey == 0)
        return QString();
    // The names are string literals with static lifetime, read as Latin-1 on each call.
    for (const KeyNameEntry &entry : keyNameTable) {
        if (entry.virtualKey == virtualKey)
            return QString::fromLatin1(entry.name);
    }
    qDebug() << "VKCodeTransToString" << virtualKey;
    return QString();
}

// Searches deviceUsageTable, not hidUsageToVkTable, so its answers can differ from
// virtualKeyToHidUsage; only the virtual-key column is compared, so usages repeated in the other
// column do not matter here, and virtual keys 0x01, 0x02 and 0x04 give 0xF0, 0xF1 and 0xF2.
int virtualKeyToDeviceUsage(int virtualKey)
{
    for (const HidUsageVkPair &pair : deviceUsageTable) {
        if (pair.virtualKey == virtualKey)
            return pair.usage;
    }
    return 0;
}
