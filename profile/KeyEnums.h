#pragma once

// Small integer codes of a configuration. Each is stored in configuration files as the
// word given in ConfigVocabulary.cpp, so the numbers and words must not change.

// Kind of one button assignment (MouseButtonParameter::kind).
enum MouseKeyType : int {
    MouseKey = 1,
    ButtonKey = 2,
    MediaKey = 3,
    NormalMacroKey = 4,
    ListMacroKey = 5,
    ForbiddenKey = 6,
};

// Physical buttons (1 to 14) and mouse functions; 17 to 20 are the list-macro slots.
enum KeyEnumList : int {
    DisableKey = 0,
    LeftKey = 1,
    MidKey = 2,
    RightKey = 3,
    ForwardKeyL = 4,
    BackKeyL = 5,
    ForwardKeyR = 6,
    BackKeyR = 7,
    WheelForward = 8,
    WheelBack = 9,
    DPIAdd = 10,
    DPIReduce = 11,
    Custom2 = 12,
    Custom1 = 13,
    Custom3 = 14,
    DPILoop = 16,
    PullDownMacro1 = 17,
    PullDownMacro2 = 18,
    PullDownMacro3 = 19,
    PullDownMacro4 = 20,
    FireKey = 31,
    DpiInstant = 32,
    SwitchMacroKey = 33,
};

// Effect of one light zone.
enum LightMode : int {
    CloseLight = 0,
    ContinueLight = 1,
    BreathMode = 2,
    AmpBreath = 3,
    LightCircle = 4,
    ColorIntrigue = 5,
};

// Value of a media assignment; the numbers are those the key-setting dialog sends.
enum MediaKeyCode : int {
    MediaPlayer = 0x2E,
    PlayPause = 0x2F,
    VolumeDown = 0x33,
    VolumeUp = 0x34,
    Mute = 0x35,
};

enum OLEDMode : int {
    CloseOLEDScreen = 0,
    ShowDPIValue = 1,
    ShowUserAPM = 2,
    ShowUserPicture = 3,
};

// USB report rate index of a profile.
enum ReportRate : int {
    Hz125 = 0,
    Hz250 = 1,
    Hz500 = 2,
    Hz1000 = 3,
};

// How the button list shows one button's assignment.
enum MouseKeyStringState : int {
    KeyStringState_Default = 0,   // the button's own function
    KeyStringState_Function = 1,  // mouse function, media function or system shortcut
    KeyStringState_Key = 2,       // keyboard key or combination
    KeyStringState_Macro = 3,
    KeyStringState_ListMacro = 4,
    KeyStringState_Disabled = 5,
};
