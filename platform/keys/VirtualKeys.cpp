#include "platform/keys/VirtualKeys.h"

#include <cstddef>

namespace {

struct KeyPair
{
    int qtKey;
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

// X keysyms of the keys on the right side.
constexpr quint32 KeysymShiftR = 0xFFE2;
constexpr quint32 KeysymControlR = 0xFFE4;
constexpr quint32 KeysymMetaR = 0xFFE8;
constexpr quint32 KeysymAltR = 0xFFEA;
constexpr quint32 KeysymSuperR = 0xFFEC;
constexpr quint32 KeysymLevel3Shift = 0xFE03; // AltGr

template <std::size_t N>
int lookUp(const KeyPair (&table)[N], int qtKey)
{
    for (const KeyPair &pair : table) {
        if (pair.qtKey == qtKey)
            return pair.virtualKey;
    }
    return 0;
}

} // namespace

namespace VirtualKeys {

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

} // namespace VirtualKeys
