// Button assignments and macros of the Tovik managers.
#include "device/tovik/UsbDriverMangerFalcon.h"

#include "device/tovik/TranslateStructTovik.h"
#include "device/tovik/USBDriverFalcon.h"
#include "profile/DebugLog.h"
#include "profile/JsonHandle.h"
#include "profile/KeyChangeType.h"
#include "profile/ProfileBuilders.h"
#include "profile/WarningType.h"
#include "profile/stores/MouseConfigControl.h"

namespace {

// Buttons that have a place in the key table.
constexpr int FirstButton = LeftKey;
constexpr int LastButton = DPIReduce;

bool isKeyTableButton(int button)
{
    return button >= FirstButton && button <= LastButton;
}

// What a change of the key-setting dialog makes of a button: the entry's kind and value.
// The key code written is the translator's encoding of that entry, the same a full profile
// write gives the button.
constexpr int ValueFromKey = -1;    // the virtual key and modifiers that come with the change
constexpr int ValueOwnButton = -2;  // the button's own function
struct ChangeEntry
{
    int changeType;
    int kind;
    int value;
};
constexpr ChangeEntry ChangeEntries[] = {
    {KeyChange_Disabled, ForbiddenKey, 0},
    {KeyChange_LeftButton, MouseKey, LeftKey},
    {KeyChange_MiddleButton, MouseKey, MidKey},
    {KeyChange_RightButton, MouseKey, RightKey},
    {KeyChange_ForwardButton, MouseKey, ForwardKeyL},
    {KeyChange_BackButton, MouseKey, BackKeyL},
    {KeyChange_DPIUp, MouseKey, DPIAdd},
    {KeyChange_DPIDown, MouseKey, DPIReduce},
    {KeyChange_KeyCombination, ButtonKey, ValueFromKey},
    {KeyChange_SystemShortcut, ButtonKey, ValueFromKey},
    {KeyChange_RestoreDefault, MouseKey, ValueOwnButton},
    {KeyChange_Fire, MouseKey, FireKey},
    {KeyChange_Sniper, MouseKey, DpiInstant},
    {KeyChange_MacroSwitch, MouseKey, SwitchMacroKey},
    {KeyChange_MediaPlayer, MediaKey, MediaPlayer},
    {KeyChange_PlayPause, MediaKey, PlayPause},
    {KeyChange_VolumeDown, MediaKey, VolumeDown},
    {KeyChange_VolumeUp, MediaKey, VolumeUp},
    {KeyChange_Mute, MediaKey, Mute},
};

// The list-macro buttons PullDownMacro1..3, on the three list slots.
constexpr int FirstListButton = PullDownMacro1;

} // namespace

int UsbDriverMangerFalcon::macroSlotIndex(int button)
{
    if (button >= FirstListButton && button < FirstListButton + TovikMemory::ListMacroSlots)
        return button - FirstListButton;
    return TranslateStructTovik::macroSlotOfButton(button);
}

int UsbDriverMangerFalcon::keyOffset(int button)
{
    // Any other button lands on button 2's place, as the mouse's own tool does.
    const int position = m_translator ? m_translator->keyPositionOfButton(isKeyTableButton(button) ? button : MidKey)
                                      : -1;
    return position < 0 ? -1 : int(TovikMemory::keyCodeOffset(position));
}

// ---- The only left button ----

bool UsbDriverMangerFalcon::checkCurrentButtonIsLeftButton(int button) const
{
    if (button < 1 || button > MouseButtonParameterStruct::ButtonCount)
        return false;
    const MouseButtonParameter &entry = m_profile.buttons.entry[button - 1];
    return entry.kind == MouseKey && entry.value == LeftKey;
}

bool UsbDriverMangerFalcon::checkIsChangeOnlyLeftButton(int button) const
{
    int leftKeyNumber = 0;
    for (int other = FirstButton; other <= LastButton; ++other) {
        if (checkCurrentButtonIsLeftButton(other))
            ++leftKeyNumber;
    }
    debugLog(QStringLiteral("checkIsChangeOnlyLeftButton LeftKeyNumber %1").arg(leftKeyNumber));
    return leftKeyNumber == 1 && checkCurrentButtonIsLeftButton(button);
}

bool UsbDriverMangerFalcon::refuseChangeOfOnlyLeftButton(int button)
{
    if (!checkIsChangeOnlyLeftButton(button))
        return false;
    // Reported as done, so that the controller shows this warning and no write error.
    emit sig_WarningOnlyLeftButton(Warning_KeepOneLeftKey);
    return true;
}

// ---- Key codes ----

bool UsbDriverMangerFalcon::entryOfChange(int button, uint vkCode, int modifyKey, int changeType,
                                          MouseButtonParameter &entry) const
{
    for (const ChangeEntry &change : ChangeEntries) {
        if (change.changeType != changeType)
            continue;
        if (change.value == ValueFromKey)
            entry = makeButtonKeyParameter(int(vkCode), modifyKey);
        else if (change.value == ValueOwnButton)
            entry = makeMouseKeyParameter(button);
        else if (change.kind == MouseKey)
            entry = makeMouseKeyParameter(change.value);
        else if (change.kind == MediaKey)
            entry = makeMediaKeyParameter(change.value);
        else
            entry = makeForbiddenKeyParameter();
        return true;
    }
    return false;
}

BOOL UsbDriverMangerFalcon::writeButtonEntry(int button, const MouseButtonParameter &entry, int mode)
{
    BYTE code[TovikMemory::KeyCodeSize];
    writeDword(code, m_translator->keyCodeOfButton(entry, button));
    const int offset = keyOffset(button);
    if (offset < 0 || !m_transport->WriteModeEEPROM(code, TovikMemory::KeyCodeSize, DWORD(mode), offset)) {
        debugLog(QStringLiteral("UsbDriverMangerFalcon: key code of button %1 not written").arg(button));
        return FALSE;
    }
    // Only now: the kept profile says what the mouse holds.
    m_profile.buttons.entry[button - 1] = entry;
    return TRUE;
}

BOOL UsbDriverMangerFalcon::ChangeButtonToKey(int button, uint vkCode, int modifyKey, int changeType, int configure)
{
    if (!ready())
        return FALSE;
    // Putting button 1 back to its own function while it is a mouse function is always allowed.
    const bool restoresLeftButton = button == LeftKey && m_profile.buttons.entry[0].kind == MouseKey
                                    && changeType == KeyChange_RestoreDefault;
    if (!restoresLeftButton && refuseChangeOfOnlyLeftButton(button))
        return TRUE;
    if (!isKeyTableButton(button))
        return FALSE;
    MouseButtonParameter entry;
    if (!entryOfChange(button, vkCode, modifyKey, changeType, entry)) {
        debugLog(QStringLiteral("ChangeButtonToKey: change type %1 is not known").arg(changeType));
        return FALSE;
    }
    const bool restore = changeType == KeyChange_RestoreDefault;
    // Button 1's own function is the left click the list macro plays from: restoring it ends
    // the list macro.
    if (restore && m_translator->DefaultDeviceKeyCode(button) == m_translator->DefaultDeviceKeyCode(LeftKey)
        && !clearListMacro())
        return FALSE;
    if (!writeButtonEntry(button, entry, configure))
        return FALSE;
    // The macro goes only once the button no longer plays it.
    if (restore)
        clearButtonMacro(button);
    return saveProfile();
}

// ---- Macros ----

MacroCommonStruct UsbDriverMangerFalcon::heldMacro(int button) const
{
    const auto it = m_macroTable.find(button);
    return it == m_macroTable.end() ? MacroCommonStruct() : it->second;
}

bool UsbDriverMangerFalcon::encodeMacro(const MacroCommonStruct &macro, TovikMacroBlock &block) const
{
    if (m_translator->macroToDeviceBlock(block, macro))
        return true;
    debugLog(QStringLiteral("UsbDriverMangerFalcon: macro \"%1\" with %2 items does not fit a slot")
                 .arg(macro.name)
                 .arg(macro.items.size()));
    return false;
}

BOOL UsbDriverMangerFalcon::writeMacroFile(int button, const QString &path, MacroCommonStruct &entry, bool listArea)
{
    // A file that cannot be read gives the empty default macro, which is written as such.
    entry = JsonHandle::getMacroCommonStructFromFile(path);
    TovikMacroBlock block;
    return encodeMacro(entry, block) && m_transport->WriteMacroBlock(macroSlotIndex(button), block, listArea);
}

BOOL UsbDriverMangerFalcon::writeMacroKeyCode(int button, int slot, int, int mode)
{
    if (!ready() || !isKeyTableButton(button))
        return FALSE;
    // The code names the button's own slot, as the full profile write encodes it.
    if (!writeButtonEntry(button, makeButtonParameter(NormalMacroKey, slot, 0), mode))
        return FALSE;
    return saveProfile();
}

void UsbDriverMangerFalcon::clearButtonMacro(int button)
{
    MacroCommonStruct entry;
    if (writeMacroFile(button, QString(), entry, false))
        JsonHandle::setMacroCommonStruct(selectedConfigId(), button, entry, mouseType());
    else
        debugLog(QStringLiteral("clearButtonMacro: slot of button %1 not cleared").arg(button));
}

BOOL UsbDriverMangerFalcon::clearListMacro()
{
    if (!m_transport->SetListMacroCount(0, TovikMemory::ProfileMode))
        return FALSE;
    m_profile.yaQiang.number = 0;
    return SetYaQiangPoint(0, int(TovikMemory::ProfileMode));
}

BOOL UsbDriverMangerFalcon::WriteSingleMacro(int button, QString macroFilePath)
{
    debugLog(QStringLiteral("UsbDriverMangerFalcon slot_WriteSingleMacro"));
    if (!ready())
        return FALSE;
    if (refuseChangeOfOnlyLeftButton(button))
        return TRUE;
    // Another button would land on button 2's key code.
    if (!isKeyTableButton(button)) {
        debugLog(QStringLiteral("WriteSingleMacro: button %1 has no key code").arg(button));
        return FALSE;
    }
    MacroCommonStruct entry;
    if (!writeMacroFile(button, macroFilePath, entry, false))
        return FALSE;
    if (!writeMacroKeyCode(button, macroSlotIndex(button), 0, int(TovikMemory::ProfileMode)))
        return FALSE;
    return JsonHandle::setMacroCommonStruct(selectedConfigId(), button, entry, mouseType());
}

BOOL UsbDriverMangerFalcon::WriteListMacro(QStringList macroFilePaths)
{
    if (macroFilePaths.size() == 1)
        return WriteSingleMacro(LeftKey, macroFilePaths.first());
    // The mouse has three list slots; a longer list would run past them.
    if (macroFilePaths.isEmpty() || macroFilePaths.size() > TovikMemory::ListMacroSlots) {
        debugLog(QStringLiteral("WriteListMacro: %1 macros refused").arg(macroFilePaths.size()));
        return FALSE;
    }
    if (!ready())
        return FALSE;
    // Every macro is read and encoded before the mouse is touched: one that does not fit its
    // slot refuses the whole list.
    QList<MacroCommonStruct> macros;
    QList<TovikMacroBlock> blocks;
    for (const QString &path : macroFilePaths) {
        macros << JsonHandle::getMacroCommonStructFromFile(path);
        blocks << TovikMacroBlock();
        if (!encodeMacro(macros.last(), blocks.last()))
            return FALSE;
    }
    // Button 1 back to the left click the list plays from, with no list yet.
    if (!clearListMacro() || !writeButtonEntry(LeftKey, makeMouseKeyParameter(LeftKey), int(TovikMemory::ProfileMode)))
        return FALSE;
    clearButtonMacro(LeftKey);
    saveProfile();
    const MouseType storeType = MouseConfigControl::instance()->getMouseType();
    for (int i = 0; i < macroFilePaths.size(); ++i) {
        debugLog(QStringLiteral("WriteListMacroPath") + macroFilePaths.at(i));
        // A list with a hole would play a slot that holds another macro: stop here, with the
        // list still empty on the mouse and in the file.
        if (!m_transport->WriteMacroBlock(i, blocks.at(i), true))
            return FALSE;
        JsonHandle::setMacroCommonStruct(selectedConfigId(), FirstListButton + i, macros.at(i), storeType);
    }
    const int count = macroFilePaths.size();
    debugLog(QStringLiteral("WriteListMacro %1").arg(count));
    if (!m_transport->SetListMacroCount(BYTE(count), TovikMemory::ProfileMode))
        return FALSE;
    m_profile.yaQiang.number = std::uint8_t(count);
    if (!SetYaQiangPoint(0, int(TovikMemory::ProfileMode)))
        return FALSE;
    m_profile.buttons.entry[0] = makeListMacroKeyParameter();
    return saveProfile();
}
