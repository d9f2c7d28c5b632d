// Button assignments and macros of the Varen manager.

#include "device/varen/UsbDriverManger_Osprey.h"

#include "profile/DebugLog.h"
#include "profile/FileHelpers.h"
#include "profile/KeyEnums.h"
#include "profile/ProfileBuilders.h"

#include <algorithm>

namespace {

// Change types of the key-setting dialog that this family turns into a button assignment.
namespace Change {
constexpr int Disabled = 0;
constexpr int RestoreDefault = 24;
constexpr int MouseFunctions[] = {1, 2, 3, 4, 5, 10, 11, 14, 31, 32, 33}; // function id = change type
constexpr int Keys[] = {21, 22};                                          // key or combination, shortcut
constexpr int Media[] = {26, 46, 47, 51, 52, 53};                         // media code = change type
} // namespace Change

// Every list macro plays while its button is held.
constexpr int ListMacroType = 4;

template <std::size_t N>
bool isOneOf(int value, const int (&list)[N])
{
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

bool isLeftClick(const MouseButtonParameter &parameter)
{
    return parameter.kind == MouseKey && parameter.value == LeftKey;
}

bool isPhysicalButton(int button)
{
    return button >= 1 && button <= MouseButtonParameterStruct::ButtonCount;
}

// The assignment a change makes of the button; false for a change type that leaves it.
bool parameterForChange(int button, uint vkCode, int modifyKey, int changeType, MouseButtonParameter &out)
{
    if (changeType == Change::Disabled)
        out = makeForbiddenKeyParameter();
    else if (changeType == Change::RestoreDefault)
        out = makeMouseKeyParameter(button);
    else if (isOneOf(changeType, Change::MouseFunctions))
        out = makeMouseKeyParameter(changeType);
    else if (isOneOf(changeType, Change::Keys))
        out = makeButtonKeyParameter(int(vkCode), modifyKey);
    else if (isOneOf(changeType, Change::Media))
        out = makeMediaKeyParameter(changeType);
    else
        return false;
    return true;
}

// A macro with nothing to play, as a button that no longer plays one keeps it.
MacroCommonStruct clearedMacro()
{
    MacroCommonStruct macro;
    macro.repeatTimes = 0;
    return macro;
}

} // namespace

bool UsbDriverManger_Osprey::leftButtonGuardRefuses(int button)
{
    const MouseButtonParameter *entries = commonRecord.buttons.entry;
    if (!isPhysicalButton(button) || !isLeftClick(entries[button - 1]))
        return false;
    int leftClicks = 0;
    for (int b : macroButtons()) {
        if (isPhysicalButton(b) && isLeftClick(entries[b - 1]))
            ++leftClicks;
    }
    if (leftClicks != 1)
        return false;
    debugLog(QStringLiteral("UsbDriverManger_Osprey: button %1 is the only left click").arg(button));
    emit sig_WarningOnlyLeftButton(LeftButtonWarning);
    return true;
}

BOOL UsbDriverManger_Osprey::ChangeButtonToKey(int button, uint vkCode, int modifyKey, int changeType, int)
{
    if (!isPhysicalButton(button)) {
        debugLog(QStringLiteral("UsbDriverManger_Osprey::ChangeButtonToKey: no button %1").arg(button));
        return FALSE;
    }
    const bool refused = leftButtonGuardRefuses(button);
    // The button's macro goes only once the mouse has taken the new assignment: a refused
    // write must leave the button playing it, in the mouse and in the file alike.
    return applyWriteAndSave(
        [&](MouseCommonStruct &r) {
            MouseButtonParameter parameter;
            if (!refused && parameterForChange(button, vkCode, modifyKey, changeType, parameter))
                r.buttons.entry[button - 1] = parameter;
        },
        [&] {
            if (buttonMacros.contains(button)) {
                debugLog(QStringLiteral("clearCorrespondingMacro"));
                macroOf(button) = clearedMacro();
            }
        });
}

BOOL UsbDriverManger_Osprey::SetChangeButtonToMacro(int button, int, int value)
{
    debugLogFunctionState(QStringLiteral("SetChangeButtonToMacro"), 0);
    if (!isPhysicalButton(button))
        return FALSE;
    return applyWriteAndSave([&](MouseCommonStruct &r) {
        MouseButtonParameter &entry = r.buttons.entry[button - 1];
        entry.kind = NormalMacroKey;
        entry.value = std::uint8_t(value);
        entry.modifier = std::uint8_t(button);
    });
}

void UsbDriverManger_Osprey::loadButtonMacroFromFile(const QString &path, int button, int macroType)
{
    MacroCommonStruct macro = jsonHandle.getMacroCommonStructFromFile(path);
    macro.macroType = macroType;
    macroOf(button) = macro;
}

BOOL UsbDriverManger_Osprey::writeButtonMacro(int button)
{
    if (!isOpened || !m_pUSBDriver)
        return FALSE;
    MacroBlock block;
    block.header[0] = 0x00;
    block.header[1] = 0x01;
    if (!translator.macroStructToMacroBlock(block, macroOf(button)))
        return FALSE;
    return m_pUSBDriver->SetMacroStruct(block, blockNumberOf(button));
}

BOOL UsbDriverManger_Osprey::WriteSingleMacro(int button, QString macroFilePath)
{
    if (!buttonMacros.contains(button) || !isPhysicalButton(button)) {
        debugLog(QStringLiteral("UsbDriverManger_Osprey::WriteSingleMacro: button %1 keeps no macro").arg(button));
        return FALSE;
    }
    if (leftButtonGuardRefuses(button))
        return TRUE;
    if (!isFileExists(macroFilePath)) {
        debugLog(QStringLiteral("UsbDriverManger_Osprey::WriteSingleMacro: no macro file ") + macroFilePath);
        return FALSE;
    }
    const MacroCommonStruct before = macroOf(button);
    const int macroType = jsonHandle.getMacroType(macroFilePath);
    loadButtonMacroFromFile(macroFilePath, button, macroType);
    if (!writeButtonMacro(button)) {
        // The block on the mouse is the old one still.
        macroOf(button) = before;
        return FALSE;
    }
    return SetChangeButtonToMacro(button, 0, macroType);
}

BOOL UsbDriverManger_Osprey::WriteListMacro(QStringList macroFilePaths)
{
    // The mouse keeps four list macros (buttons 17 to 20); a fifth would go into a block
    // that is not a list macro's.
    if (macroFilePaths.size() > MaxListMacros) {
        debugLog(QStringLiteral("UsbDriverManger_Osprey::WriteListMacro: %1 macros, the list holds %2")
                     .arg(macroFilePaths.size()).arg(MaxListMacros));
        return FALSE;
    }
    if (leftButtonGuardRefuses(LeftKey))
        return FALSE;
    for (const QString &path : macroFilePaths) {
        if (!isFileExists(path)) {
            debugLog(QStringLiteral("UsbDriverManger_Osprey::WriteListMacro: no macro file ") + path);
            return FALSE;
        }
    }
    for (int i = 0; i < macroFilePaths.size(); ++i) {
        const int button = PullDownMacro1 + i;
        const MacroCommonStruct before = macroOf(button);
        loadButtonMacroFromFile(macroFilePaths.at(i), button, ListMacroType);
        if (!writeButtonMacro(button)) {
            macroOf(button) = before;
            return FALSE;
        }
    }
    const int written = macroFilePaths.size();
    return applyWriteAndSave([written](MouseCommonStruct &r) {
        r.yaQiang.number = std::uint8_t(written);
        r.buttons.entry[LeftKey - 1] = makeListMacroKeyParameter();
    });
}
