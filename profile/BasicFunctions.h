#pragma once

#include "profile/KeyChangeType.h"

#include <QList>
#include <QString>

// The basic functions the key-setting dialog offers for a button: each row's id is the item
// data of its list row and maps to one fixed change.
enum BasicFunctionId : int {
    BasicFunction_CloseWindow = 34,
    BasicFunction_LockComputer = 35,
    BasicFunction_Run = 36,
    BasicFunction_ShowDesktop = 37,
    BasicFunction_ZoomIn = 38,
    BasicFunction_ZoomOut = 39,
    BasicFunction_Find = 40,
    BasicFunction_LeftButton = 41,
    BasicFunction_RightButton = 42,
    BasicFunction_MiddleButton = 43,
    BasicFunction_ForwardButton = 44,
    BasicFunction_BackButton = 45,
    BasicFunction_MediaPlayer = 46,
    BasicFunction_VolumeDown = 51,
    BasicFunction_VolumeUp = 52,
    BasicFunction_Mute = 53,
    BasicFunction_Sniper = 54,
    BasicFunction_Fire = 55,
    BasicFunction_ModeSwitch = 59,
};

struct BasicFunctionRow
{
    int id = 0;
    QString text; // translated
};

// The rows offered for `button` (KeyEnumList 1 to 14) of a mouse of `mouseType`, in the
// dialog's order: no sniper key on the wheel notches, the mode switch only on the Varen family.
QList<BasicFunctionRow> getBasicFunctionRows(int mouseType, int button);

// The change a row sends. False, with `change` untouched, for an id outside the table.
bool getBasicFunctionChange(int id, KeyChange &change);

// Id of the system shortcut (modifier bits, virtual key) among the rows, or -1: how a stored
// shortcut is shown again as the function it came from.
int getBasicFunctionByShortcut(int modifier, int virtualKey);

// Whether `button` may take a macro that plays only while its button is held ("MacroType" 4):
// not the wheel notches, and not the DPI buttons outside the Varen family.
bool canTakeHoldMacro(int mouseType, int button);

// "MacroType" of a macro file that plays while its button is held.
constexpr int HoldMacroType = 4;
