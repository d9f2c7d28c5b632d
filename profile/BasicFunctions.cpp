/*
 * Holds one static table of the basic functions a mouse button can be given, in dialog order, and
 * answers three questions from it: which rows to offer for a model and button, which KeyChange a
 * chosen id stands for, and which id a saved system shortcut maps back to. Each entry's Offered
 * value decides, per model and button, whether it is listed. Texts are translated each time rows
 * are built. canTakeHoldMacro applies the same wheel and model limits to hold macros.
 */
#include "profile/BasicFunctions.h"

#include "profile/KeyEnums.h"
#include "profile/MouseType.h"

#include <QCoreApplication>

namespace {

// Always: every model and button. NotOnWheel: hidden for the two wheel-notch buttons. VarenOnly:
// listed only for models isVarenMouse accepts.
enum class Offered { Always, NotOnWheel, VarenOnly };

// changeType, modifier and key are copied as they stand into a KeyChange. For shortcut entries,
// key is the Windows virtual-key code pressed with modifier; for the button and media entries, it
// is a ChangeKey value.
struct BasicFunctionEntry
{
    int id;
    const char *text;
    int changeType;
    unsigned int modifier;
    unsigned int key;
    Offered offered;
};

// The dialog's order. Texts share the "QObject" context of the button function names.
constexpr BasicFunctionEntry basicFunctionTable[] = {
    {BasicFunction_CloseWindow, QT_TRANSLATE_NOOP("QObject", "关闭窗口"), KeyChange_SystemShortcut, KeyModifier_Ctrl, 87, Offered::Always},   // 'W'
    {BasicFunction_LockComputer, QT_TRANSLATE_NOOP("QObject", "锁定电脑"), KeyChange_SystemShortcut, KeyModifier_Win, 76, Offered::Always},   // 'L'
    {BasicFunction_Run, QT_TRANSLATE_NOOP("QObject", "运行"), KeyChange_SystemShortcut, KeyModifier_Win, 82, Offered::Always},                // 'R'
    {BasicFunction_ShowDesktop, QT_TRANSLATE_NOOP("QObject", "显示桌面"), KeyChange_SystemShortcut, KeyModifier_Win, 68, Offered::Always},    // 'D'
    {BasicFunction_ZoomIn, QT_TRANSLATE_NOOP("QObject", "放大屏幕"), KeyChange_SystemShortcut, KeyModifier_Ctrl, 187, Offered::Always},       // VK_OEM_PLUS
    {BasicFunction_ZoomOut, QT_TRANSLATE_NOOP("QObject", "缩小屏幕"), KeyChange_SystemShortcut, KeyModifier_Ctrl, 189, Offered::Always},      // VK_OEM_MINUS
    {BasicFunction_Find, QT_TRANSLATE_NOOP("QObject", "查找"), KeyChange_SystemShortcut, KeyModifier_Ctrl, 70, Offered::Always},              // 'F'
    {BasicFunction_LeftButton, QT_TRANSLATE_NOOP("QObject", "鼠标左键"), KeyChange_LeftButton, 0, ChangeKey_LeftButton, Offered::Always},
    {BasicFunction_RightButton, QT_TRANSLATE_NOOP("QObject", "鼠标右键"), KeyChange_RightButton, 0, ChangeKey_RightButton, Offered::Always},
    {BasicFunction_MiddleButton, QT_TRANSLATE_NOOP("QObject", "鼠标中键"), KeyChange_MiddleButton, 0, ChangeKey_MiddleButton, Offered::Always},
    {BasicFunction_ForwardButton, QT_TRANSLATE_NOOP("QObject", "前进键"), KeyChange_ForwardButton, 0, ChangeKey_ForwardButton, Offered::Always},
    {BasicFunction_BackButton, QT_TRANSLATE_NOOP("QObject", "后退键"), KeyChange_BackButton, 0, ChangeKey_BackButton, Offered::Always},
    {BasicFunction_MediaPlayer, QT_TRANSLATE_NOOP("QObject", "播放器"), KeyChange_MediaPlayer, 1, ChangeKey_MediaPlayer, Offered::Always},
    {BasicFunction_VolumeDown, QT_TRANSLATE_NOOP("QObject", "音量减小"), KeyChange_VolumeDown, 0, ChangeKey_VolumeDown, Offered::Always},
    {BasicFunction_VolumeUp, QT_TRANSLATE_NOOP("QObject", "音量加大"), KeyChange_VolumeUp, 0, ChangeKey_VolumeUp, Offered::Always},
    {BasicFunction_Mute, QT_TRANSLATE_NOOP("QObject", "静音"), KeyChange_Mute, 0, ChangeKey_Mute, Offered::Always},
    {BasicFunction_Sniper, QT_TRANSLATE_NOOP("QObject", "狙击键"), KeyChange_Sniper, 0, ChangeKey_None, Offered::NotOnWheel},
    {BasicFunction_Fire, QT_TRANSLATE_NOOP("QObject", "火力键"), KeyChange_Fire, 0, ChangeKey_None, Offered::Always},
    {BasicFunction_ModeSwitch, QT_TRANSLATE_NOOP("QObject", "模式切换键"), KeyChange_ModeSwitch, 0, ChangeKey_None, Offered::VarenOnly},
};

bool isWheelNotch(int button)
{
    return button == WheelForward || button == WheelBack;
}

bool isOffered(const BasicFunctionEntry &entry, int mouseType, int button)
{
    switch (entry.offered) {
    case Offered::Always:
        return true;
    case Offered::NotOnWheel:
        return !isWheelNotch(button);
    case Offered::VarenOnly:
        return isVarenMouse(mouseType);
    }
    // Reached only for a value outside the enum; such an entry is not offered.
    return false;
}

} // namespace

// Rows keep table order. Example: with button WheelForward the sniper entry is dropped, and the
// mode-switch entry appears only when isVarenMouse accepts mouseType.
QList<BasicFunctionRow> getBasicFunctionRows(int mouseType, int button)
{
    QList<BasicFunctionRow> rows;
    for (const BasicFunctionEntry &entry : basicFunctionTable) {
        if (isOffered(entry, mouseType, button))
            rows.append({entry.id, QCoreApplication::translate("QObject", entry.text)});
    }
    return rows;
}

// Linear search by id. When the id is unknown, change is left untouched and false is returned.
bool getBasicFunctionChange(int id, KeyChange &change)
{
    for (const BasicFunctionEntry &entry : basicFunctionTable) {
        if (entry.id == id) {
            change = {entry.changeType, entry.modifier, entry.key};
            return true;
        }
    }
    return false;
}

// Only shortcut entries can match, so a button or media entry is never returned even if its
// modifier and key equal the arguments. Example: KeyModifier_Ctrl with 70 gives
// BasicFunction_Find. Returns -1 when nothing matches.
int getBasicFunctionByShortcut(int modifier, int virtualKey)
{
    for (const BasicFunctionEntry &entry : basicFunctionTable) {
        if (entry.changeType == KeyChange_SystemShortcut && int(entry.modifier) == modifier
            && int(entry.key) == virtualKey)
            return entry.id;
    }
    return -1;
}

// Wheel notches never take hold macros. DPIAdd and DPIReduce take them only on models isVarenMouse
// accepts, and every other button always does.
bool canTakeHoldMacro(int mouseType, int button)
{
    if (isWheelNotch(button))
        return false;
    if ((button == DPIAdd || button == DPIReduce) && !isVarenMouse(mouseType))
        return false;
    return true;
}
