/*
 * Keeps the host-side state of a Varen mouse: the raw device record (deviceRecord), its decoded
 * form (commonRecord) and one macro per macro button, and drives the USBDriver_Osprey transport it
 * owns. GetProfileData reads the record, decodes its settings area through the translator and then
 * reads each button's macro block. WriteProfileToMouse encodes commonRecord back into the settings
 * area of deviceRecord, keeping bytes the translator does not own, and sends the record. Most
 * setters go through applyWriteAndSave, which changes commonRecord, writes it, restores the
 * earlier values on failure and saves the selected config file. Reads and writes fail until
 * OpenDevice has found the device.
 */
#include "device/varen/UsbDriverManger_Osprey.h"

#include "device/common/CurrentMouseType.h"
#include "profile/DebugLog.h"
#include "profile/KeyEnums.h"
#include "profile/stores/MouseConfigControl.h"

#include <algorithm>
#include <cstring>

namespace {

// The sixteen buttons with a macro block; buttons 6 and 7 have none.
constexpr std::array<int, 16> MacroButtons = {1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 17, 18, 19, 20};
// The list macros' blocks follow the twelve button blocks of the translator: 17 → 208,
// 18 → 212, 19 → 216, 20 → 220.
constexpr int FirstListMacroBlock = 208;
constexpr int BlockStep = 4;

// Everything zero but the level flags, which start enabled, and the buttons, which do their
// own functions: the mouse has no slot for buttons 6 and 7, so a read never fills them, and
// kind 0 would go into the file as the button's own function and never compare equal again.
MouseCommonStruct zeroRecord()
{
    MouseCommonStruct record;
    record.logoLight = MCLightStruct{0, 0, 0, 0, 0, 0};
    record.wheelLight = record.logoLight;
    record.oled = OLEDStruct{0, 0, 0};
    return record;
}

} // namespace

UsbDriverManger_Osprey::UsbDriverManger_Osprey(QObject *parent)
    : USBDriverManger(parent), commonRecord(zeroRecord())
{
    // Configure number 1 before any read.
    deviceRecord[0] = 1;
    // Every macro button gets an empty macro here, so macroOf never has to add a key.
    for (int button : MacroButtons)
        buttonMacros.insert(button, MacroCommonStruct());
}

UsbDriverManger_Osprey::~UsbDriverManger_Osprey()
{
    // The manager owns its transport.
    delete m_pUSBDriver;
}

const std::array<int, 16> &UsbDriverManger_Osprey::macroButtons()
{
    return MacroButtons;
}

// Example: PullDownMacro1 + 2 gives 208 + 4·2 = 216; every other button takes the translator's
// number, 0 when it has none.
int UsbDriverManger_Osprey::blockNumberOf(int button) const
{
    if (button >= PullDownMacro1 && button <= PullDownMacro4)
        return FirstListMacroBlock + BlockStep * (button - PullDownMacro1);
    return translator.blockNumberOf(button);
}

const MacroCommonStruct &UsbDriverManger_Osprey::buttonMacro(int button) const
{
    // Buttons without an entry get this shared empty macro, whose reference stays valid.
    static const MacroCommonStruct none;
    const auto it = buttonMacros.constFind(button);
    return it == buttonMacros.cend() ? none : it.value();
}

MacroCommonStruct &UsbDriverManger_Osprey::macroOf(int button)
{
    // Callers ask only for the buttons of macroButtons(), which the constructor put in.
    return buttonMacros[button];
}

MCLightStruct &UsbDriverManger_Osprey::zoneOf(bool isWheel)
{
    return isWheel ? commonRecord.wheelLight : commonRecord.logoLight;
}

int UsbDriverManger_Osprey::selectedConfigId() const
{
    return MouseConfigControl::instance()->getSelectConfigIdFromIni();
}

// ---- Transport ----

void UsbDriverManger_Osprey::SetUSBDriver(TovikUSBDriver *transport)
{
    // Passing the current transport again changes nothing and does not delete it.
    if (transport == m_pUSBDriver)
        return;
    delete m_pUSBDriver;
    // A transport that is not a USBDriver_Osprey is deleted and leaves no transport; any change
    // clears isOpened, so the new one must be opened.
    m_pUSBDriver = qobject_cast<USBDriver_Osprey *>(transport);
    isOpened = false;
    if (transport && !m_pUSBDriver) {
        debugLog(QStringLiteral("UsbDriverManger_Osprey::SetUSBDriver: not a Varen transport"));
        delete transport;
    }
}

BOOL UsbDriverManger_Osprey::OpenDevice()
{
    isOpened = m_pUSBDriver && m_pUSBDriver->FindHIDDevice();
    return isOpened ? TRUE : FALSE;
}

void UsbDriverManger_Osprey::CloseDevice()
{
    isOpened = false;
    if (m_pUSBDriver)
        m_pUSBDriver->UnInitDevice();
}

void UsbDriverManger_Osprey::SetPidVid(USHORT pid, USHORT vid)
{
    if (m_pUSBDriver)
        m_pUSBDriver->SetPidVid(pid, vid);
}

BOOL UsbDriverManger_Osprey::GetFwVersion(int *version)
{
    // Returns TRUE even without a transport, leaving `version` untouched.
    if (version && m_pUSBDriver)
        *version = m_pUSBDriver->GetHidVersion();
    return TRUE;
}

BOOL UsbDriverManger_Osprey::GetBatteryPower(DWORD *)
{
    // A wired family: there is no battery to read.
    return FALSE;
}

void UsbDriverManger_Osprey::SetMouseName(QString modelWord)
{
    mouseName = modelWord;
}

// ---- Profile record ----

BOOL UsbDriverManger_Osprey::SetCurrentConfigure(int configure)
{
    // Memory only; WriteProfileToMouse sets this byte back to 1 before each write.
    deviceRecord[0] = BYTE(configure);
    return TRUE;
}

BOOL UsbDriverManger_Osprey::GetCurrentConfigure(int *configure)
{
    if (configure)
        *configure = deviceRecord[0];
    return TRUE;
}

BOOL UsbDriverManger_Osprey::GetProfileData()
{
    // Each failed read adds to errorCount and a good one resets it.
    if (!isOpened || !m_pUSBDriver || !m_pUSBDriver->GetProfileData(deviceRecord.data())) {
        ++errorCount;
        debugLog(QStringLiteral("UsbDriverManger_Osprey::GetProfileData Failure"));
        return FALSE;
    }
    errorCount = 0;
    GunShootStruct settings;
    // Only the settings area at SettingsOffset is decoded; fields the translator does not fill
    // keep their values in commonRecord.
    std::memcpy(settings.bytes, deviceRecord.data() + SettingsOffset, GunShootStruct::Size);
    translator.gunShootStructToMouseCommonStruct(settings, commonRecord, MouseType(currentMouseType.load()));
    for (int button : MacroButtons) {
        const int blockNumber = blockNumberOf(button);
        debugLog(QString::asprintf("setMouseMacroDataIntoMacroCommonStrcutByButtonType address 0x%x", blockNumber));
        MacroBlock block;
        block.header[0] = 0x00;
        block.header[1] = 0x01;
        // An empty or unreadable block keeps the macro held before.
        if (m_pUSBDriver->ReadMacroBlock(blockNumber, block))
            translator.turnMacroStructToMouseCommonStruct(block, macroOf(button));
    }
    // TRUE once the record is read, whatever the macro blocks gave.
    return TRUE;
}

bool UsbDriverManger_Osprey::normaliseDpiLevels()
{
    MCDPIStruct &dpi = commonRecord.dpi;
    if (dpi.number == 0) {
        debugLog(QStringLiteral("UsbDriverManger_Osprey: a DPI list without levels is not written"));
        return false;
    }
    // The record holds seven levels; a current level outside the list (a file's "Gear" 0, a
    // list shortened under it) would reach the mouse as level 255 or past the last one.
    dpi.number = std::uint8_t(std::min<int>(dpi.number, MaxDpiLevels));
    dpi.gear = std::uint8_t(std::clamp<int>(dpi.gear, 1, dpi.number));
    return true;
}

BOOL UsbDriverManger_Osprey::WriteProfileToMouse()
{
    // The first record byte goes out as 1 in every write.
    deviceRecord[0] = 1;
    if (!isOpened || !m_pUSBDriver) {
        debugLog(QStringLiteral("UsbDriverManger_Osprey::WriteProfileToMouse: device not opened"));
        return FALSE;
    }
    // Edits commonRecord itself, so the clamped values are what gets written and saved.
    if (!normaliseDpiLevels())
        return FALSE;
    GunShootStruct settings;
    // Starts from the bytes last read so the bytes the translator does not own go back unchanged.
    std::memcpy(settings.bytes, deviceRecord.data() + SettingsOffset, GunShootStruct::Size);
    translator.mouseCommonStructToGunShootStruct(settings, commonRecord, MouseType(currentMouseType.load()));
    std::memcpy(deviceRecord.data() + SettingsOffset, settings.bytes, GunShootStruct::Size);
    return m_pUSBDriver->SetProfileData(deviceRecord.data());
}

BOOL UsbDriverManger_Osprey::applyWriteAndSave(const Change &change, const std::function<void()> &afterWrite)
{
    // The snapshot also covers normaliseDpiLevels' changes, which a failed write undoes with the
    // rest.
    const MouseCommonStruct before = commonRecord;
    change(commonRecord);
    if (!WriteProfileToMouse()) {
        commonRecord = before;
        return FALSE;
    }
    // Runs only after a good write and before the save.
    if (afterWrite)
        afterWrite();
    // A failed save returns FALSE although the mouse already holds the new settings.
    return saveConfigFile(selectedConfigId()) ? TRUE : FALSE;
}

// ---- Single settings ----

BOOL UsbDriverManger_Osprey::GetReportRate(int *index, int)
{
    // An out-of-range rate leaves `index` untouched.
    if (index && commonRecord.reportRate <= Hz1000)
        *index = commonRecord.reportRate;
    return TRUE;
}

BOOL UsbDriverManger_Osprey::SetReportRate(int index, int)
{
    if (index < Hz125 || index > Hz1000) {
        debugLog(QStringLiteral("UsbDriverManger_Osprey::SetReportRate: no report rate %1").arg(index));
        return FALSE;
    }
    return applyWriteAndSave([index](MouseCommonStruct &r) { r.reportRate = std::uint8_t(index); });
}

BOOL UsbDriverManger_Osprey::SetCPIList(QList<DWORD> values, QList<BOOL> enabled, int)
{
    // The record has seven levels; further values have nowhere to go.
    const int count = std::min<int>(values.size(), MaxDpiLevels);
    if (count == 0) {
        debugLog(QStringLiteral("UsbDriverManger_Osprey::SetCPIList: no level given"));
        return FALSE;
    }
    // The lambda runs inside applyWriteAndSave, so its reference captures are still valid; levels
    // past `count` keep their old values.
    return applyWriteAndSave([&](MouseCommonStruct &r) {
        r.dpi.number = std::uint8_t(count);
        for (int level = 0; level < count; ++level) {
            r.dpi.value[level] = std::int16_t(values.at(level));
            // A level without a flag keeps the one it has.
            if (level < enabled.size())
                r.dpi.enable[level] = enabled.at(level) ? 1 : 0;
        }
    });
}

BOOL UsbDriverManger_Osprey::GetYaQiangPoint(char *point, int)
{
    if (point)
        *point = char(commonRecord.yaQiang.point);
    return TRUE;
}

BOOL UsbDriverManger_Osprey::SetYaQiangPoint(int point, int)
{
    // Memory only: neither this nor SetYaQiangNumber writes the mouse or saves the file.
    commonRecord.yaQiang.point = std::uint8_t(point);
    return TRUE;
}

BOOL UsbDriverManger_Osprey::GetYaQiangNumber(char *number)
{
    if (number)
        *number = char(commonRecord.yaQiang.number);
    return TRUE;
}

BOOL UsbDriverManger_Osprey::SetYaQiangNumber(int number)
{
    commonRecord.yaQiang.number = std::uint8_t(number);
    return TRUE;
}

BOOL UsbDriverManger_Osprey::SetLightParameter(LightColorParam light, int)
{
    const auto take = [](MCLightStruct &zone, const LightColorZone &from) {
        zone.mode = from.mode;
        zone.speed = from.speed;
        zone.brightness = from.brightness;
        setZoneColor(zone, from.color);
    };
    // Both zones change in one write and one save.
    return applyWriteAndSave([&](MouseCommonStruct &r) {
        take(r.wheelLight, light.wheel);
        take(r.logoLight, light.logo);
    });
}

BOOL UsbDriverManger_Osprey::GetLightParameter(LightColorParam *light, int)
{
    if (light) {
        light->wheel = lightZoneToColorZone(commonRecord.wheelLight);
        light->logo = lightZoneToColorZone(commonRecord.logoLight);
    }
    return TRUE;
}

BOOL UsbDriverManger_Osprey::SetMouseColor(bool isWheelLightChange, COLORREF color, int)
{
    // The lambda ignores its argument: zoneOf reaches the same commonRecord, so a failed write
    // still restores the old colour.
    return applyWriteAndSave([&](MouseCommonStruct &) {
        setZoneColor(zoneOf(isWheelLightChange), color);
    });
}

BOOL UsbDriverManger_Osprey::SetMouseLightMode(bool isWheelLightChange, int mode, int)
{
    debugLog(QStringLiteral("SetMouseLightMode %1").arg(mode));
    return applyWriteAndSave([&](MouseCommonStruct &) { zoneOf(isWheelLightChange).mode = std::uint8_t(mode); });
}

BOOL UsbDriverManger_Osprey::SetContinueLightDegree(bool isWheelLightChange, int brightness, int)
{
    return applyWriteAndSave(
        [&](MouseCommonStruct &) { zoneOf(isWheelLightChange).brightness = std::uint8_t(brightness); });
}

BOOL UsbDriverManger_Osprey::SetBreathSpeed(bool isWheelLightChange, int speed, int)
{
    return applyWriteAndSave([&](MouseCommonStruct &) { zoneOf(isWheelLightChange).speed = std::uint8_t(speed); });
}

BOOL UsbDriverManger_Osprey::SetOLEDScreenParameter(int behaviour)
{
    return applyWriteAndSave([behaviour](MouseCommonStruct &r) { r.oled.mode = std::uint8_t(behaviour); });
}

BOOL UsbDriverManger_Osprey::SetOLEDScreenLightIntensity(int intensity)
{
    return applyWriteAndSave([intensity](MouseCommonStruct &r) { r.oled.brightness = std::uint8_t(intensity); });
}

// Comes from commonRecord, the last read or set value, without asking the mouse.
int UsbDriverManger_Osprey::GetOLEDScreenLightIntensity()
{
    return commonRecord.oled.brightness;
}

int UsbDriverManger_Osprey::GetOLEDScreenParameter()
{
    return commonRecord.oled.mode;
}

int UsbDriverManger_Osprey::GetErrorCount()
{
    return errorCount;
}

BOOL UsbDriverManger_Osprey::SetConfigureNumber(int number)
{
    // Only stored.
    configureNumber = number;
    return TRUE;
}
