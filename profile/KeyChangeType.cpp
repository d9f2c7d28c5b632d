/*
 * Checks whether an integer is one of the KeyChangeType values by scanning a private copy of them
 * in order.
 */
#include "profile/KeyChangeType.h"

namespace {

// Must list every KeyChangeType enumerator; a value added to the enum but not here makes
// isKeyChangeType reject it.
constexpr int knownChangeTypes[] = {
    KeyChange_Disabled,      KeyChange_LeftButton,      KeyChange_MiddleButton,
    KeyChange_RightButton,   KeyChange_ForwardButton,   KeyChange_BackButton,
    KeyChange_DPIUp,         KeyChange_DPIDown,         KeyChange_ModeSwitch,
    KeyChange_KeyCombination, KeyChange_SystemShortcut, KeyChange_RestoreDefault,
    KeyChange_FurtherMediaKey, KeyChange_Fire,          KeyChange_Sniper,
    KeyChange_MacroSwitch,   KeyChange_MediaPlayer,     KeyChange_PlayPause,
    KeyChange_VolumeDown,    KeyChange_VolumeUp,        KeyChange_Mute,
};

} // namespace

bool isKeyChangeType(int value)
{
    for (int known : knownChangeTypes) {
        if (known == value)
            return true;
    }
    return false;
}
