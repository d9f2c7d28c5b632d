#pragma once

// A change of one button's function, as the key-setting dialog sends it and the device layer
// turns it into the model's button record: (button, key, modifier bits, KeyChangeType).
// Single and list macros travel on their own signals and are not part of this vocabulary.

// Kind of a button change. Every value the device layer accepts; not all are sent by the
// dialog (10, 11, 26, 33 and 47 come from nowhere in the program today).
enum KeyChangeType : int {
    KeyChange_Disabled = 0,
    KeyChange_LeftButton = 1,
    KeyChange_MiddleButton = 2,
    KeyChange_RightButton = 3,
    KeyChange_ForwardButton = 4,
    KeyChange_BackButton = 5,
    KeyChange_DPIUp = 10,
    KeyChange_DPIDown = 11,
    KeyChange_ModeSwitch = 14,         // Varen family only
    KeyChange_KeyCombination = 21,     // key: virtual-key code, or 0 for modifiers alone
    KeyChange_SystemShortcut = 22,     // modifier plus virtual-key code
    KeyChange_RestoreDefault = 24,
    KeyChange_FurtherMediaKey = 26,    // taken with 46 to 53 by some model families
    KeyChange_Fire = 31,
    KeyChange_Sniper = 32,
    KeyChange_MacroSwitch = 33,
    KeyChange_MediaPlayer = 46,
    KeyChange_PlayPause = 47,
    KeyChange_VolumeDown = 51,
    KeyChange_VolumeUp = 52,
    KeyChange_Mute = 53,
};

// True for the values above; anything else names no change the device layer knows.
bool isKeyChangeType(int value);

// Modifier bits of a change; the same bits getModifyKeyString turns into text.
enum KeyChangeModifier : unsigned int {
    KeyModifier_Ctrl = 1,
    KeyModifier_Shift = 2,
    KeyModifier_Alt = 4,
    KeyModifier_Win = 8,
};

// Keys sent with the mouse-button and media changes. 240 to 248 name mouse buttons and are no
// virtual-key codes; the media codes are the low bytes of the HID consumer-page usages
// (0x183 AL Consumer Control Configuration, 0xEA, 0xE9, 0xE2).
enum KeyChangeKey : unsigned int {
    ChangeKey_None = 0,
    ChangeKey_LeftButton = 240,
    ChangeKey_RightButton = 241,
    ChangeKey_MiddleButton = 242,
    ChangeKey_ForwardButton = 247,
    ChangeKey_BackButton = 248,
    ChangeKey_MediaPlayer = 131,
    ChangeKey_VolumeDown = 234,
    ChangeKey_VolumeUp = 233,
    ChangeKey_Mute = 226,
};

// The three values of a change besides the button.
struct KeyChange
{
    int changeType = KeyChange_Disabled;
    unsigned int modifier = 0;
    unsigned int key = 0;

    friend bool operator==(const KeyChange &a, const KeyChange &b)
    {
        return a.changeType == b.changeType && a.modifier == b.modifier && a.key == b.key;
    }
};
