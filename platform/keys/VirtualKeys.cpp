#include "platform/keys/VirtualKeys.h"

#include <cstddef>

namespace {

// A key as Qt or Linux numbers it, and its Windows code.
struct KeyPair
{
    int key;
    int virtualKey;
};

// Keys whose Windows code does not depend on Shift or the keypad. Shifted symbols of the
// US layout map to the key that carries them, as Windows reports the key, not the character.
constexpr KeyPair keyTable[] = {
    {Qt::Key_Backspace, 0x08},
    {Qt::Key_Tab, 0x09},
    {Qt::Key_Backtab, 0x09}, // Shift+Tab
    {Qt::Key_Clear, 0x0C},
    {Qt::Key_Return, 0x0D},
    {Qt::Key_Enter, 0x0D}, // keypad Enter reports VK_RETURN too
    {Qt::Key_Shift, 0x10},
    {Qt::Key_Control, 0x11},
    {Qt::Key_Alt, 0x12},
    {Qt::Key_AltGr, 0x12},
    {Qt::Key_Pause, 0x13},
    {Qt::Key_CapsLock, 0x14},
    {Qt::Key_Escape, 0x1B},
    {Qt::Key_Space, 0x20},
    {Qt::Key_PageUp, 0x21},
    {Qt::Key_PageDown, 0x22},
    {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},
    {Qt::Key_Left, 0x25},
    {Qt::Key_Up, 0x26},
    {Qt::Key_Right, 0x27},
    {Qt::Key_Down, 0x28},
    {Qt::Key_Select, 0x29},
    {Qt::Key_Printer, 0x2A},
    {Qt::Key_Execute, 0x2B},
    {Qt::Key_Print, 0x2C}, // VK_SNAPSHOT
    {Qt::Key_SysReq, 0x2C},
    {Qt::Key_Insert, 0x2D},
    {Qt::Key_Delete, 0x2E},
    {Qt::Key_Help, 0x2F},
    {Qt::Key_ParenRight, 0x30},
    {Qt::Key_Exclam, 0x31},
    {Qt::Key_At, 0x32},
    {Qt::Key_NumberSign, 0x33},
    {Qt::Key_Dollar, 0x34},
    {Qt::Key_Percent, 0x35},
    {Qt::Key_AsciiCircum, 0x36},
    {Qt::Key_Ampersand, 0x37},
    {Qt::Key_Asterisk, 0x38},
    {Qt::Key_ParenLeft, 0x39},
    {Qt::Key_Super_L, 0x5B},
    {Qt::Key_Super_R, 0x5C},
    {Qt::Key_Menu, 0x5D},
    {Qt::Key_Sleep, 0x5F},
    {Qt::Key_NumLock, 0x90},
    {Qt::Key_ScrollLock, 0x91},
    {Qt::Key_Back, 0xA6},
    {Qt::Key_Forward, 0xA7},
    {Qt::Key_Refresh, 0xA8},
    {Qt::Key_Stop, 0xA9},
    {Qt::Key_Search, 0xAA},
    {Qt::Key_Favorites, 0xAB},
    {Qt::Key_HomePage, 0xAC},
    {Qt::Key_VolumeMute, 0xAD},
    {Qt::Key_VolumeDown, 0xAE},
    {Qt::Key_VolumeUp, 0xAF},
    {Qt::Key_MediaNext, 0xB0},
    {Qt::Key_MediaPrevious, 0xB1},
    {Qt::Key_MediaStop, 0xB2},
    {Qt::Key_MediaPlay, 0xB3},
    {Qt::Key_MediaPause, 0xB3},
    {Qt::Key_MediaTogglePlayPause, 0xB3},
    {Qt::Key_LaunchMail, 0xB4},
    {Qt::Key_LaunchMedia, 0xB5},
    {Qt::Key_Launch0, 0xB6},
    {Qt::Key_Launch1, 0xB7},
    {Qt::Key_Semicolon, 0xBA},
    {Qt::Key_Colon, 0xBA},
    {Qt::Key_Equal, 0xBB},
    {Qt::Key_Plus, 0xBB},
    {Qt::Key_Comma, 0xBC},
    {Qt::Key_Less, 0xBC},
    {Qt::Key_Minus, 0xBD},
    {Qt::Key_Underscore, 0xBD},
    {Qt::Key_Period, 0xBE},
    {Qt::Key_Greater, 0xBE},
    {Qt::Key_Slash, 0xBF},
    {Qt::Key_Question, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0},
    {Qt::Key_AsciiTilde, 0xC0},
    {Qt::Key_BracketLeft, 0xDB},
    {Qt::Key_BraceLeft, 0xDB},
    {Qt::Key_Backslash, 0xDC},
    {Qt::Key_Bar, 0xDC},
    {Qt::Key_BracketRight, 0xDD},
    {Qt::Key_BraceRight, 0xDD},
    {Qt::Key_Apostrophe, 0xDE},
    {Qt::Key_QuoteDbl, 0xDE},
    {Qt::Key_Play, 0xFA},
    {Qt::Key_Zoom, 0xFB},
};

// The keypad's digits and operators (Qt sets KeypadModifier on them). With Num Lock off the
// digit keys arrive as Home, Up and so on, which keyTable already gives as Windows does.
constexpr KeyPair keypadTable[] = {
    {Qt::Key_0, 0x60},
    {Qt::Key_1, 0x61},
    {Qt::Key_2, 0x62},
    {Qt::Key_3, 0x63},
    {Qt::Key_4, 0x64},
    {Qt::Key_5, 0x65},
    {Qt::Key_6, 0x66},
    {Qt::Key_7, 0x67},
    {Qt::Key_8, 0x68},
    {Qt::Key_9, 0x69},
    {Qt::Key_Asterisk, 0x6A},
    {Qt::Key_Plus, 0x6B},
    {Qt::Key_Minus, 0x6D},
    {Qt::Key_Period, 0x6E},
    {Qt::Key_Comma, 0x6E}, // decimal key of layouts that write a comma
    {Qt::Key_Slash, 0x6F},
};

// Linux input event codes (evdev) of the keys, each with the Windows code of the key at the
// same place on a US keyboard. The native scan code of a key event on X11 and Wayland (xkb)
// is the event code + 8.
constexpr KeyPair evdevTable[] = {
    {1, 0x1B},   // Esc
    {2, 0x31},   // 1
    {3, 0x32},   // 2
    {4, 0x33},   // 3
    {5, 0x34},   // 4
    {6, 0x35},   // 5
    {7, 0x36},   // 6
    {8, 0x37},   // 7
    {9, 0x38},   // 8
    {10, 0x39},  // 9
    {11, 0x30},  // 0
    {12, 0xBD},  // -
    {13, 0xBB},  // =
    {14, 0x08},  // Backspace
    {15, 0x09},  // Tab
    {16, 0x51},  // Q
    {17, 0x57},  // W
    {18, 0x45},  // E
    {19, 0x52},  // R
    {20, 0x54},  // T
    {21, 0x59},  // Y
    {22, 0x55},  // U
    {23, 0x49},  // I
    {24, 0x4F},  // O
    {25, 0x50},  // P
    {26, 0xDB},  // [
    {27, 0xDD},  // ]
    {28, 0x0D},  // Enter
    {29, 0x11},  // left Ctrl
    {30, 0x41},  // A
    {31, 0x53},  // S
    {32, 0x44},  // D
    {33, 0x46},  // F
    {34, 0x47},  // G
    {35, 0x48},  // H
    {36, 0x4A},  // J
    {37, 0x4B},  // K
    {38, 0x4C},  // L
    {39, 0xBA},  // ;
    {40, 0xDE},  // '
    {41, 0xC0},  // `
    {42, 0x10},  // left Shift
    {43, 0xDC},  // backslash
    {44, 0x5A},  // Z
    {45, 0x58},  // X
    {46, 0x43},  // C
    {47, 0x56},  // V
    {48, 0x42},  // B
    {49, 0x4E},  // N
    {50, 0x4D},  // M
    {51, 0xBC},  // ,
    {52, 0xBE},  // .
    {53, 0xBF},  // /
    {54, 0x10},  // right Shift
    {55, 0x6A},  // keypad *
    {56, 0x12},  // left Alt
    {57, 0x20},  // Space
    {58, 0x14},  // Caps Lock
    {59, 0x70},  // F1
    {60, 0x71},  // F2
    {61, 0x72},  // F3
    {62, 0x73},  // F4
    {63, 0x74},  // F5
    {64, 0x75},  // F6
    {65, 0x76},  // F7
    {66, 0x77},  // F8
    {67, 0x78},  // F9
    {68, 0x79},  // F10
    {69, 0x90},  // Num Lock
    {70, 0x91},  // Scroll Lock
    {71, 0x67},  // keypad 7
    {72, 0x68},  // keypad 8
    {73, 0x69},  // keypad 9
    {74, 0x6D},  // keypad -
    {75, 0x64},  // keypad 4
    {76, 0x65},  // keypad 5
    {77, 0x66},  // keypad 6
    {78, 0x6B},  // keypad +
    {79, 0x61},  // keypad 1
    {80, 0x62},  // keypad 2
    {81, 0x63},  // keypad 3
    {82, 0x60},  // keypad 0
    {83, 0x6E},  // keypad decimal
    {86, 0xE2},  // the key beside left Shift on ISO keyboards
    {87, 0x7A},  // F11
    {88, 0x7B},  // F12
    {96, 0x0D},  // keypad Enter
    {97, 0x11},  // right Ctrl
    {98, 0x6F},  // keypad /
    {99, 0x2C},  // Print Screen
    {100, 0x12}, // right Alt (AltGr)
    {102, 0x24}, // Home
    {103, 0x26}, // Up
    {104, 0x21}, // Page Up
    {105, 0x25}, // Left
    {106, 0x27}, // Right
    {107, 0x23}, // End
    {108, 0x28}, // Down
    {109, 0x22}, // Page Down
    {110, 0x2D}, // Insert
    {111, 0x2E}, // Delete
    {113, 0xAD}, // Mute
    {114, 0xAE}, // Volume Down
    {115, 0xAF}, // Volume Up
    {119, 0x13}, // Pause
    {125, 0x5B}, // left Windows key
    {126, 0x5C}, // right Windows key
    {127, 0x5D}, // Menu
    {128, 0xA9}, // browser Stop
    {142, 0x5F}, // Sleep
    {155, 0xB4}, // Mail
    {156, 0xAB}, // browser Favorites
    {158, 0xA6}, // browser Back
    {159, 0xA7}, // browser Forward
    {163, 0xB0}, // next track
    {164, 0xB3}, // play/pause
    {165, 0xB1}, // previous track
    {166, 0xB2}, // stop media
    {172, 0xAC}, // browser Home
    {173, 0xA8}, // browser Refresh
    {183, 0x7C}, // F13
    {184, 0x7D}, // F14
    {185, 0x7E}, // F15
    {186, 0x7F}, // F16
    {187, 0x80}, // F17
    {188, 0x81}, // F18
    {189, 0x82}, // F19
    {190, 0x83}, // F20
    {191, 0x84}, // F21
    {192, 0x85}, // F22
    {193, 0x86}, // F23
    {194, 0x87}, // F24
    {217, 0xAA}, // browser Search
};

// The sides of the modifiers, by event code.
constexpr KeyPair evdevSidedTable[] = {
    {42, 0xA0},  // left Shift
    {54, 0xA1},  // right Shift
    {29, 0xA2},  // left Ctrl
    {97, 0xA3},  // right Ctrl
    {56, 0xA4},  // left Alt
    {100, 0xA5}, // right Alt (AltGr)
};

// xkb keycodes are the event codes moved up by 8.
constexpr quint32 XkbKeycodeOffset = 8;

// X keysyms of the keys on the right side.
constexpr quint32 KeysymShiftR = 0xFFE2;
constexpr quint32 KeysymControlR = 0xFFE4;
constexpr quint32 KeysymMetaR = 0xFFE8;
constexpr quint32 KeysymAltR = 0xFFEA;
constexpr quint32 KeysymSuperR = 0xFFEC;
constexpr quint32 KeysymLevel3Shift = 0xFE03; // AltGr

template <std::size_t N>
int lookUp(const KeyPair (&table)[N], int key)
{
    for (const KeyPair &pair : table) {
        if (pair.key == key)
            return pair.virtualKey;
    }
    return 0;
}

int fromQtKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeVirtualKey)
{
    if (modifiers & Qt::KeypadModifier) {
        if (const int code = lookUp(keypadTable, qtKey))
            return code;
    }
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey; // same numbers as the Windows codes
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + (qtKey - Qt::Key_F1);
    // X11 reports the Windows keys as Meta when the layout says so.
    if (qtKey == Qt::Key_Meta)
        return (nativeVirtualKey == KeysymMetaR || nativeVirtualKey == KeysymSuperR) ? 0x5C : 0x5B;
    return lookUp(keyTable, qtKey);
}

int sidedFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeVirtualKey)
{
    switch (qtKey) {
    case Qt::Key_Shift:
        return nativeVirtualKey == KeysymShiftR ? 0xA1 : 0xA0;
    case Qt::Key_Control:
        return nativeVirtualKey == KeysymControlR ? 0xA3 : 0xA2;
    case Qt::Key_Alt:
        return (nativeVirtualKey == KeysymAltR || nativeVirtualKey == KeysymLevel3Shift) ? 0xA5
                                                                                         : 0xA4;
    case Qt::Key_AltGr:
        return 0xA5;
    default:
        return fromQtKey(qtKey, modifiers, nativeVirtualKey);
    }
}

// The event code of the key, 0 when the platform gave no scan code.
int evdevCodeOf(quint32 nativeScanCode)
{
    return nativeScanCode > XkbKeycodeOffset ? int(nativeScanCode - XkbKeycodeOffset) : 0;
}

// The keypad's digits and decimal key follow Num Lock: without it they are Home, Up, Delete
// and so on, and Windows reports those; Qt's key tells which it is.
bool followsNumLock(int evdevCode)
{
    return (evdevCode >= 71 && evdevCode <= 73) || (evdevCode >= 75 && evdevCode <= 77)
           || (evdevCode >= 79 && evdevCode <= 83);
}

// The physical key's code, or 0 when it cannot be told from the scan code.
int byPosition(int evdevCode, int byQtKey)
{
    const int code = lookUp(evdevTable, evdevCode);
    if (code != 0 && followsNumLock(evdevCode) && byQtKey != 0 && (byQtKey < 0x60 || byQtKey > 0x6F))
        return byQtKey;
    return code;
}

} // namespace

namespace VirtualKeys {

int fromKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode,
            quint32 nativeVirtualKey)
{
    const int byQtKey = fromQtKey(qtKey, modifiers, nativeVirtualKey);
    const int code = byPosition(evdevCodeOf(nativeScanCode), byQtKey);
    return code != 0 ? code : byQtKey;
}

int sidedFromKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode,
                 quint32 nativeVirtualKey)
{
    const int evdevCode = evdevCodeOf(nativeScanCode);
    if (const int sided = lookUp(evdevSidedTable, evdevCode))
        return sided;
    const int byQtKey = sidedFromQtKey(qtKey, modifiers, nativeVirtualKey);
    const int code = byPosition(evdevCode, byQtKey);
    return code != 0 ? code : byQtKey;
}

} // namespace VirtualKeys
