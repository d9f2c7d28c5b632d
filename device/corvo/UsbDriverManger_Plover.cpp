/*
 * Keeps a MouseCommonStruct profile that mirrors a Corvo mouse and drives the Plover transport for
 * every setting. Most setters copy the profile, apply the change, send it with up to Tries
 * attempts, and on failure restore the copy through keepProfile. On success they save the profile
 * into the selected configuration file and usually resend the report rate. GetProfileData reopens
 * the device and reads each area into the profile. WriteSettingsToMouse writes the profile back in
 * a fixed order, and LoadConfigFileByNumber checks the key table and every macro before writing
 * anything. SetUSBDriver must hand over a Plover transport first, since device calls return FALSE
 * without one.
 */
#include "device/corvo/UsbDriverManger_Plover.h"

#include "device/common/ConfigFileLoading.h"
#include "device/common/CurrentMouseType.h"
#include "device/common/MouseFileComparison.h"
#include "device/corvo/USBDriver_Plover.h"
#include "platform/Clock.h"
#include "profile/ConfigVocabulary.h"
#include "profile/DebugLog.h"
#include "profile/JsonHandle.h"
#include "profile/stores/MouseConfigControl.h"

#include <QDebug>

using namespace PloverDeviceData;

namespace {

MouseConfigControl &store()
{
    return *MouseConfigControl::instance();
}

bool hasOwnEntry(int button)
{
    // Buttons 1 to 5 and 8 to 14 have a profile entry at index button - 1. Buttons 6 and 7 and any
    // others have none, and entryOf gives them the scratch entry.
    return (button >= 1 && button <= 5) || (button >= 8 && button <= 14);
}

bool isLeftClick(const MouseButtonParameter &entry)
{
    return entry.kind == MouseKey && entry.value == LeftKey;
}

// These two log lines bracket each WriteSingleMacro run.
const QString MacroStartText = QStringLiteral("---------------------- 开始写入宏 ---------------------");
const QString MacroEndText = QStringLiteral("---------------------- 成功写入宏 ---------------------");

} // namespace

UsbDriverManger_Plover::UsbDriverManger_Plover(QObject *parent)
    : USBDriverManger(parent), jsonHandle(std::make_unique<JsonHandle>())
{
    rebuildDpiCodeMap();
    debugLog(QStringLiteral("UsbDriverManger_Plover() over"));
}

UsbDriverManger_Plover::~UsbDriverManger_Plover()
{
    debugLog(QStringLiteral("UsbDriverManger_Plover::~UsbDriverManger_Plover()"));
}

void UsbDriverManger_Plover::rebuildDpiCodeMap()
{
    // The map depends on the mouse type in the store at call time, so it is rebuilt here and again
    // in GetProfileData.
    dpiCodeMap = dpiCodeMapForType(store().getMouseType());
}

BOOL UsbDriverManger_Plover::keepProfile(const MouseCommonStruct &before)
{
    // The mouse did not take the change: the profile goes on saying what the mouse holds, so
    // the next save does not put the refused value into the file.
    profile = before;
    return FALSE;
}

bool UsbDriverManger_Plover::tryThreeTimes(const std::function<bool()> &call, int waitMs) const
{
    // There are up to Tries attempts, with a wait before each one when waitMs > 0, the first
    // included. With waitMs 50 every attempt, even one that succeeds, costs at least 50 ms.
    for (int attempt = 0; attempt < Tries; ++attempt) {
        if (waitMs > 0)
            ClockWait::Sleep(waitMs);
        if (call())
            return true;
    }
    return false;
}

MouseButtonParameter &UsbDriverManger_Plover::entryOf(int button)
{
    // The scratch entry is reset on every call for a button without its own entry. A change
    // through it never reaches the profile, and a reference held from an earlier call sees the
    // reset.
    if (hasOwnEntry(button))
        return profile.buttons.entry[button - 1];
    scratchEntry = MouseButtonParameter();
    return scratchEntry;
}

// ---- Saving after a change ----

void UsbDriverManger_Plover::saveProfileToSelectedFile()
{
    const int id = store().getSelectConfigId();
    // Without a selected configuration there is no file to keep in step; "Config-1.json" would
    // turn up as a configuration of its own.
    if (id < 0) {
        debugLog(QStringLiteral("UsbDriverManger_Plover: no configuration selected, profile not saved"));
        return;
    }
    // The file is written for currentMouseType, not the store's mouse type.
    if (!JsonHandle::setMouseCommonStruct(profile, currentMouseType, id))
        debugLog(QStringLiteral("UsbDriverManger_Plover: profile not saved into configuration %1").arg(id));
}

void UsbDriverManger_Plover::resendReportRate()
{
    ClockWait::Sleep(100);
    // The result is ignored. SetReportRate saves the file again on success, and on failure
    // restores the profile it had just copied, leaving it unchanged.
    SetReportRate(profile.reportRate, 0);
}

// ---- Device ----

void UsbDriverManger_Plover::SetUSBDriver(TovikUSBDriver *driver)
{
    // Ownership comes with the pointer; a transport of another family is not kept.
    std::unique_ptr<TovikUSBDriver> owned(driver);
    transport.reset(qobject_cast<USBDriver_Plover *>(driver));
    if (transport)
        owned.release();
    else if (driver)
        debugLog(QStringLiteral("UsbDriverManger_Plover::SetUSBDriver: not a Corvo transport"));
}

BOOL UsbDriverManger_Plover::OpenDevice()
{
    // deviceOpen is also checked by writeMacroBlock before every attempt.
    deviceOpen = transport && transport->FindHIDDevice();
    return deviceOpen;
}

void UsbDriverManger_Plover::CloseDevice()
{
    if (transport)
        transport->UnInitDevice();
}

void UsbDriverManger_Plover::SetPidVid(USHORT pid, USHORT vid)
{
    if (transport)
        transport->SetPidVid(pid, vid);
}

void UsbDriverManger_Plover::SetMouseName(QString modelWord)
{
    m_mouseName = modelWord;
}

BOOL UsbDriverManger_Plover::GetFwVersion(int *version)
{
    if (!transport || !version)
        return FALSE;
    qDebug() << "UsbDriverManger_Plover::GetFwVersion" << transport->GetHidVersion();
    qDebug() << "UsbDriverManger_Plover::GetFwVersion" << *version;
    *version = transport->GetHidVersion();
    return TRUE;
}

BOOL UsbDriverManger_Plover::SetConfigureNumber(int number)
{
    configureNumber = number;
    return TRUE;
}

// ---- Report rate ----

BOOL UsbDriverManger_Plover::GetReportRate(int *index, int)
{
    if (!transport || !index)
        return FALSE;
    return tryThreeTimes(
        [&] {
            DWORD code = 0;
            if (!transport->GetReportInterval(&code))
                return false;
            // An interval that is not a known code counts as a failed attempt and is read again.
            if (!isKnownReportInterval(int(code)))
                return false;
            *index = intervalToReportRate(int(code));
            return true;
        },
        50);
}

BOOL UsbDriverManger_Plover::SetReportRate(int index, int)
{
    const MouseCommonStruct before = profile;
    // The profile is changed before the send, so a failure can restore the copy taken just above.
    profile.reportRate = std::uint8_t(index);
    const DWORD code = DWORD(reportRateToInterval(index));
    // No wait is given, so all attempts follow each other at once.
    if (!transport || !tryThreeTimes([&] { return transport->SetReportInterval(code) != FALSE; }))
        return keepProfile(before);
    saveProfileToSelectedFile();
    return TRUE;
}

// ---- DPI ----

BOOL UsbDriverManger_Plover::GetCPIStageMatrix(QList<DWORD> *values, QList<BOOL> *enabled, int)
{
    if (!transport || !values || !enabled)
        return FALSE;
    ClockWait::Sleep(50);
    debugLog(QStringLiteral("GetCPIStageMatrix FirstTime 0"));
    DpiTable table{};
    if (!transport->ReadDPITable(table.data(), DpiTableSize))
        return FALSE;
    dpiLevelsFromTable(table, dpiCodeMap, *values, *enabled);
    return TRUE;
}

BOOL UsbDriverManger_Plover::SetCPIList(QList<DWORD> values, QList<BOOL> enabled, int)
{
    if (values.size() != DpiLevels || enabled.size() != DpiLevels) {
        debugLog(QStringLiteral("DPI List count != 7!"));
        return FALSE;
    }
    const MouseCommonStruct before = profile;
    QList<DWORD> used;
    // All seven values and flags go into the profile, but only the enabled values are sent. For
    // example, with 400, 800 and 1600 where the second is disabled, {400, 1600} is sent.
    for (int i = 0; i < DpiLevels; ++i) {
        profile.dpi.value[i] = std::int16_t(values.at(i));
        profile.dpi.enable[i] = std::uint8_t(enabled.at(i) != 0);
        if (enabled.at(i) != 0)
            used.append(values.at(i));
    }
    return SetCPIStageList(used) ? TRUE : keepProfile(before);
}

BOOL UsbDriverManger_Plover::SetCPIStageList(const QList<DWORD> &dpiList)
{
    if (dpiList.isEmpty()) {
        debugLog(QStringLiteral("SetCPIStageList: dwordList count == 0!"));
        return FALSE;
    }
    if (!transport)
        return FALSE;
    // The enabled values are coded in order, with 0xFF after the last code when fewer than seven
    // are sent.
    const DpiTable table = dpiTableFromValues(dpiList, dpiCodeMap);
    if (!tryThreeTimes([&] { return transport->WriteDPITable(table.data(), DpiTableSize) != FALSE; }))
        return FALSE;
    saveProfileToSelectedFile();
    resendReportRate();
    return TRUE;
}

BOOL UsbDriverManger_Plover::GetCurrentDpiLevel(BYTE *level)
{
    if (!transport || !level)
        return FALSE;
    return tryThreeTimes([&] { return transport->GetCurrentDpiLevel(level) != FALSE; }, 50);
}

// ---- Light ----

BOOL UsbDriverManger_Plover::GetLightParameter(LightColorParam *light, int)
{
    if (!light)
        return FALSE;
    // Light settings come from the profile, not from the mouse.
    light->wheel = lightZoneToColorZone(profile.wheelLight);
    light->logo = lightZoneToColorZone(profile.logoLight);
    return TRUE;
}

BOOL UsbDriverManger_Plover::GetLedColor(COLORREF *color)
{
    if (!transport || !color)
        return FALSE;
    return tryThreeTimes([&] { return transport->GetLedColor(color) != FALSE; }, 50);
}

BOOL UsbDriverManger_Plover::GetLedEffect(BYTE *mode, BYTE *first, BYTE *second)
{
    if (!transport)
        return FALSE;
    return tryThreeTimes([&] { return transport->GetLedEffect(mode, first, second) != FALSE; }, 50);
}

BOOL UsbDriverManger_Plover::SetMouseColor(bool, COLORREF color, int)
{
    const MouseCommonStruct before = profile;
    // The colour is stored in the logo zone. The first parameter is ignored.
    setZoneColor(profile.logoLight, color);
    if (!transport || !tryThreeTimes([&] { return transport->SetLedColor(color) != FALSE; }))
        return keepProfile(before);
    saveProfileToSelectedFile();
    resendReportRate();
    return TRUE;
}

BOOL UsbDriverManger_Plover::SetMouseLightMode(bool, int mode, int)
{
    // The brightness and speed a mode starts with are the selected file's.
    const int id = store().getSelectConfigId();
    // With no configuration selected, the profile's own logo zone supplies the brightness and
    // speed.
    const LightColorZone fileLogo =
        id >= 0 ? JsonHandle::getLightColorParam(store().getMouseType(), id).logo : lightZoneToColorZone(profile.logoLight);
    const MouseCommonStruct before = profile;
    BYTE p = 0;
    BYTE q = 0;
    // Parameters sent per mode: ContinueLight sends the file's brightness and 1, BreathMode the
    // file's speed and 1, AmpBreath 2 and 3, ColorIntrigue 4 and 0, and every other mode 0 and 0.
    switch (mode) {
    case ContinueLight:
        p = fileLogo.brightness;
        q = 1;
        profile.logoLight.brightness = p;
        break;
    case BreathMode:
        p = fileLogo.speed;
        q = 1;
        profile.logoLight.speed = p;
        break;
    case AmpBreath:
        p = 2;
        q = 3;
        break;
    case ColorIntrigue:
        p = 4;
        q = 0;
        break;
    default:
        // Off, light circle, and modes this program does not define: no parameters.
        break;
    }
    profile.logoLight.mode = std::uint8_t(mode);
    // On failure, keepProfile also undoes the mode and the brightness or speed set above.
    if (!transport || !tryThreeTimes([&] { return transport->SetLedEffect(BYTE(mode), p, q) != FALSE; }))
        return keepProfile(before);
    saveProfileToSelectedFile();
    resendReportRate();
    return TRUE;
}

BOOL UsbDriverManger_Plover::SetContinueLightDegree(bool, int brightness, int)
{
    // This works only while the profile's mode is ContinueLight. Otherwise it returns FALSE
    // without touching the mouse.
    if (profile.logoLight.mode != ContinueLight)
        return FALSE;
    const MouseCommonStruct before = profile;
    profile.logoLight.brightness = std::uint8_t(brightness);
    if (!transport
        || !tryThreeTimes([&] { return transport->SetLedEffect(ContinueLight, BYTE(brightness), 1) != FALSE; }))
        return keepProfile(before);
    saveProfileToSelectedFile();
    resendReportRate();
    return TRUE;
}

BOOL UsbDriverManger_Plover::SetBreathSpeed(bool, int speed, int)
{
    if (profile.logoLight.mode != BreathMode)
        return FALSE;
    const MouseCommonStruct before = profile;
    profile.logoLight.speed = std::uint8_t(speed);
    if (!transport || !tryThreeTimes([&] { return transport->SetLedEffect(BreathMode, BYTE(speed), 1) != FALSE; }))
        return keepProfile(before);
    saveProfileToSelectedFile();
    resendReportRate();
    return TRUE;
}

// ---- Buttons ----

bool UsbDriverManger_Plover::checkIsChangeOnlyLeftButton(int button) const
{
    int leftKeys = 0;
    // Left-click assignments are counted over entries 1 to 11, including those stored for buttons
    // 6 and 7.
    for (int b = 1; b <= 11; ++b) {
        if (isLeftClick(profile.buttons.entry[b - 1]))
            ++leftKeys;
    }
    debugLog(QStringLiteral("checkIsChangeOnlyLeftButton LeftKeyNumber %1").arg(leftKeys));
    // True only when this button holds the one left click. For example, if only button 1 is left
    // click, changing button 1 warns and changing button 2 goes ahead.
    return leftKeys == 1 && hasOwnEntry(button) && button <= 11 && isLeftClick(profile.buttons.entry[button - 1]);
}

bool UsbDriverManger_Plover::writeKeyTable()
{
    KeyTable table{};
    // When buildKeyTable refuses, nothing is sent and the mouse keeps its table.
    if (!buildKeyTable(profile.buttons, table))
        return false;
    // There is no transport check here, so callers check it first.
    return tryThreeTimes([&] { return transport->WriteKeyMatrix(table.data(), KeyTableSize) != FALSE; });
}

BOOL UsbDriverManger_Plover::ReadMouseKeyMatrix(KeyTable &table)
{
    if (!transport)
        return FALSE;
    ClockWait::Sleep(50);
    table.fill(0);
    if (!transport->ReadKeyMatrix(table.data(), KeyTableSize)) {
        debugLog(QStringLiteral("UsbDriverManger_Plover::ReadMouseKeyMatrix"));
        debugLog(QStringLiteral("error occur"));
        return FALSE;
    }
    return TRUE;
}

BOOL UsbDriverManger_Plover::ChangeButtonToKey(int button, uint vkCode, int modifyKey, int changeType, int)
{
    // The warning is reported as TRUE, and neither the profile nor the mouse is changed.
    if (checkIsChangeOnlyLeftButton(button)) {
        emit sig_WarningOnlyLeftButton(WarningOnlyLeftButton);
        return TRUE;
    }
    MouseButtonParameter &e = entryOf(button);
    const MouseButtonParameter before = e;
    switch (changeType) {
    case 0:
        e.kind = ForbiddenKey;
        e.value = 0;
        break;
    case 24: // restore default
        e.kind = MouseKey;
        // The default is the button's own number, except button 10, which gets DPILoop.
        e.value = std::uint8_t(button == 10 ? DPILoop : button);
        e.modifier = 0;
        break;
    case 1: case 2: case 3: case 4: case 5: case 10: case 11: case 14: case 31: case 32: case 33:
        e.kind = MouseKey;
        e.value = std::uint8_t(changeType);
        break;
    case 21: case 22: // key or combination, system shortcut
        e.kind = ButtonKey;
        e.value = std::uint8_t(vkCode);
        e.modifier = std::uint8_t(modifyKey);
        break;
    case 26: case 46: case 47: case 51: case 52: case 53:
        e.kind = MediaKey;
        e.value = std::uint8_t(changeType);
        break;
    // An unlisted changeType leaves the entry as it was, but the table is still rebuilt and
    // written.
    default:
        break;
    }
    // An assignment the key table cannot express is refused as a whole (the table is built
    // before anything is sent): writing it without the entry would clear the buttons after it.
    if (!transport || !writeKeyTable()) {
        debugLog(QStringLiteral("ChangeButtonToKey: button %1 change %2 not written").arg(button).arg(changeType));
        // `e` is the profile entry or the scratch entry, so the restore undoes the change in
        // whichever one was edited.
        e = before;
        return FALSE;
    }
    resendReportRate();
    saveProfileToSelectedFile();
    return TRUE;
}

BOOL UsbDriverManger_Plover::SetChangeButtonToMacro(int button, int slot, int)
{
    // Only the profile is changed here. A caller must still write the key table for the mouse to
    // follow.
    MouseButtonParameter &e = entryOf(button);
    e.kind = NormalMacroKey;
    e.value = 0;
    e.modifier = std::uint8_t(slot);
    return TRUE;
}

bool UsbDriverManger_Plover::writeMacroBlock(int slot, const MacroBlockBytes &block)
{
    for (int attempt = 0; attempt < Tries; ++attempt) {
        // deviceOpen is checked before each attempt, so a closed device stops the retries at once.
        if (!deviceOpen)
            return false;
        if (transport->WriteMacroBlock(slot, block.data(), MacroBlockSize, 1))
            return true;
        // The 100 ms wait comes only after a failed attempt.
        ClockWait::Sleep(100);
    }
    return false;
}

BOOL UsbDriverManger_Plover::WriteSingleMacro(int button, QString macroFilePath)
{
    debugLog(MacroStartText);
    if (!transport)
        return FALSE;
    KeyTable table{};
    // The mouse's table is read first, so slot selection and the only-left-button check use what
    // the mouse actually holds.
    if (!tryThreeTimes([&] { return transport->ReadKeyMatrix(table.data(), KeyTableSize) != FALSE; }))
        return FALSE;
    readKeyTable(table, profile.buttons);

    if (checkIsChangeOnlyLeftButton(button)) {
        emit sig_WarningOnlyLeftButton(WarningOnlyLeftButton);
        return TRUE;
    }

    // The slot no button names yet, the target button's own slot included.
    QList<int> taken;
    for (int b : KeyTableButtons) {
        const MouseButtonParameter &entry = profile.buttons.entry[b - 1];
        if (entry.kind == NormalMacroKey)
            taken.append(entry.modifier);
    }
    int slot = FirstMacroSlot;
    // The lowest free slot is used: with slots 1 and 3 taken, slot 2 is chosen.
    while (slot <= LastMacroSlot && taken.contains(slot))
        ++slot;
    // With all four slots named by buttons, no slot is free. The signal is emitted and nothing is
    // written.
    if (slot > LastMacroSlot) {
        emit sigNoUsefulMacroID();
        return FALSE;
    }

    const MacroCommonStruct macro = JsonHandle::getMacroCommonStructFromFile(macroFilePath);
    qDebug() << "slot_WriteSingleMacro macroType=" << macro.macroType << " lowRepeatTime= "
             << (macro.repeatTimes & 0xFF) << " highRepeatTime= " << ((macro.repeatTimes >> 8) & 0xFF)
             << " macroNodeList count=" << macro.items.size();
    MacroBlockBytes block{};
    if (!buildMacroBlock(macro, block)) {
        debugLog(QStringLiteral("WriteSingleMacro: %1 does not fit a macro block; nothing written").arg(macroFilePath));
        return FALSE;
    }
    // The block goes into the free slot before any button names it, so a failure on the way
    // never leaves a button playing what the slot held before.
    const bool written = writeMacroBlock(slot, block);
    bool assigned = false;
    if (written) {
        // The entry is copied before SetChangeButtonToMacro edits it, so a refused key table puts
        // it back.
        const MouseButtonParameter before = entryOf(button);
        SetChangeButtonToMacro(button, slot, 0);
        assigned = writeKeyTable();
        if (assigned) {
            saveProfileToSelectedFile();
            resendReportRate();
        } else {
            entryOf(button) = before;
        }
    }
    debugLog(MacroEndText);
    return assigned;
}

// ---- Whole profile ----

BOOL UsbDriverManger_Plover::GetProfileData()
{
    // The device is reopened before reading. The result of OpenDevice is not checked, so a failed
    // open shows up in the first read.
    CloseDevice();
    ClockWait::Sleep(50);
    OpenDevice();

    // The wheel light mode and the display mode are set to fixed values instead of being read from
    // the mouse.
    profile.wheelLight.mode = 0;
    profile.oled.mode = ShowDPIValue;
    profile.mouseType = std::uint8_t(store().getMouseType());

    int rate = 0;
    if (!GetReportRate(&rate, 0)) {
        debugLog(QStringLiteral("GetReportRate false"));
        return FALSE;
    }
    profile.reportRate = std::uint8_t(rate);

    BYTE level = 0;
    if (!GetCurrentDpiLevel(&level)) {
        debugLog(QStringLiteral("GetDPICurrentStage false"));
        return FALSE;
    }
    profile.dpi.gear = level;

    // The map is rebuilt before the DPI table is decoded, so its codes translate for the current
    // mouse type.
    rebuildDpiCodeMap();
    QList<DWORD> values;
    QList<BOOL> flags;
    if (!GetCPIStageMatrix(&values, &flags, 0))
        return FALSE;
    profile.dpi.number = DpiLevels;
    for (int i = 0; i < DpiLevels; ++i) {
        profile.dpi.value[i] = std::int16_t(values.at(i));
        profile.dpi.enable[i] = std::uint8_t(flags.at(i));
    }

    COLORREF color = 0;
    if (!GetLedColor(&color)) {
        debugLog(QStringLiteral("GetLedColor false"));
        return FALSE;
    }
    setZoneColor(profile.logoLight, color);

    BYTE mode = 0, first = 0, second = 0;
    if (!GetLedEffect(&mode, &first, &second)) {
        debugLog(QStringLiteral("GetLedEffect false"));
        return FALSE;
    }
    profile.logoLight.mode = mode;
    // What the two effect bytes mean depends on the mode: ContinueLight gives brightness first,
    // other modes give speed then brightness.
    if (mode == ContinueLight) {
        profile.logoLight.brightness = first;
    } else {
        profile.logoLight.speed = first;
        profile.logoLight.brightness = second;
    }

    KeyTable table{};
    if (!ReadMouseKeyMatrix(table))
        return FALSE;
    readKeyTable(table, profile.buttons);
    debugLog(QStringLiteral("***************GetProfileData ok ****** what bellow this is for test"));
    return TRUE;
}

BOOL UsbDriverManger_Plover::WriteSettingsToMouse()
{
    if (!transport)
        return FALSE;
    ClockWait::Sleep(100);
    // A failure to set the current level is ignored and does not stop the write.
    tryThreeTimes([&] { return transport->SetCurrentDpiLevel(profile.dpi.gear) != FALSE; });

    ClockWait::Sleep(100);
    QList<DWORD> used;
    for (int i = 0; i < DpiLevels; ++i) {
        if (profile.dpi.enable[i] != 0)
            used.append(DWORD(std::uint16_t(profile.dpi.value[i])));
    }
    // SetCPIStageList also saves the file and resends the report rate.
    if (!SetCPIStageList(used))
        return FALSE;

    ClockWait::Sleep(100);
    // SetMouseLightMode takes brightness or speed from the selected configuration file and
    // overwrites those profile fields. It retries inside itself as well, so up to Tries × Tries
    // sends can happen.
    if (!tryThreeTimes([&] { return SetMouseLightMode(false, profile.logoLight.mode, 0) != FALSE; }))
        return FALSE;

    ClockWait::Sleep(100);
    const COLORREF color = makeColorRef(profile.logoLight.red, profile.logoLight.green, profile.logoLight.blue);
    if (!tryThreeTimes([&] { return transport->SetLedColor(color) != FALSE; }))
        return FALSE;

    ClockWait::Sleep(100);
    if (!writeKeyTable())
        return FALSE;

    // SetReportRate retries inside itself as well and saves the profile into the selected file on
    // success.
    return tryThreeTimes([&] { return SetReportRate(profile.reportRate, 0) != FALSE; });
}

BOOL UsbDriverManger_Plover::WriteProfileToMouse()
{
    return WriteSettingsToMouse();
}

// ---- Configuration files ----

BOOL UsbDriverManger_Plover::CompareFileAndMouse()
{
    return compareProfileWithSelectedConfig(&profile, configureNumber) ? TRUE : FALSE;
}

MouseCommonStruct UsbDriverManger_Plover::getLocalProfileByConfigureNumber(int number) const
{
    debugLog(QStringLiteral("getLocalProfileByConfigureNumber() into"));
    // The profile is loaded for currentMouseType, not the store's type.
    return loadMouseCommonStructForType(MouseType(currentMouseType.load()), number);
}

bool UsbDriverManger_Plover::macroBlocksOfConfiguration(const MouseCommonStruct &record, int number,
                                                        QList<std::pair<int, MacroBlockBytes>> &blocks) const
{
    for (int button : KeyTableButtons) {
        const MouseButtonParameter &entry = record.buttons.entry[button - 1];
        // Buttons not assigned a macro, or naming a slot outside 1 to 4, produce no block.
        if (entry.kind != NormalMacroKey || entry.modifier < FirstMacroSlot || entry.modifier > LastMacroSlot)
            continue;
        const MacroCommonStruct macro = JsonHandle::getMacroCommonStruct(button, store().getMouseType(), number);
        qDebug() << "slot_WriteSingleMacro macroType=" << macro.macroType << " repeatTime= " << macro.repeatTimes
                 << " lowRepeatTime= " << (macro.repeatTimes & 0xFF) << " highRepeatTime= "
                 << ((macro.repeatTimes >> 8) & 0xFF) << " macroNodeList count=" << macro.items.size();
        MacroBlockBytes block{};
        if (!buildMacroBlock(macro, block)) {
            debugLog(QStringLiteral("LoadConfigFileByNumber: macro of button %1 does not fit a macro block").arg(button));
            return false;
        }
        // Each qualifying button adds a block, so two buttons naming one slot add two blocks for
        // it, written in table order.
        blocks.append({entry.modifier, block});
    }
    return true;
}

BOOL UsbDriverManger_Plover::LoadConfigFileByNumber(int number)
{
    const MouseCommonStruct loaded = getLocalProfileByConfigureNumber(number);
    // Every macro is checked before anything is written: a configuration the mouse cannot hold
    // is refused whole and the mouse keeps what it has.
    QList<std::pair<int, MacroBlockBytes>> blocks;
    KeyTable table{};
    // Both checks run before the profile is replaced, so a refusal leaves the profile and the
    // mouse as they were.
    if (!buildKeyTable(loaded.buttons, table) || !macroBlocksOfConfiguration(loaded, number, blocks)) {
        debugLog(QStringLiteral("LoadConfigFileByNumber: configuration %1 does not fit the mouse; nothing written")
                     .arg(number));
        return FALSE;
    }
    // The profile becomes the loaded record before writing, because WriteSettingsToMouse writes
    // from the profile.
    profile = loaded;
    if (!WriteSettingsToMouse())
        return FALSE;
    // The macro blocks are written only after all the settings and the key table went through.
    for (const auto &slotBlock : blocks) {
        if (!writeMacroBlock(slotBlock.first, slotBlock.second))
            return FALSE;
    }
    return TRUE;
}

void UsbDriverManger_Plover::SaveConfigFileByConfigureNumber(int number)
{
    // The profile is saved for currentMouseType. A failure is only logged.
    if (!JsonHandle::setMouseCommonStruct(profile, currentMouseType, number))
        debugLog(QStringLiteral("SaveConfigFileByConfigureNumber: configuration %1 not saved").arg(number));
}
