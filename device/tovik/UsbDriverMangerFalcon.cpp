/*
 * Manages one family of mice over the USBDriverFalcon transport. Each setter writes the value to
 * the mouse, updates the matching field of m_profile and, for most settings, saves m_profile as
 * the selected configuration's JSON file. SetUSBDriver must run first: it takes ownership of the
 * transport and creates the model's translator that turns DPI values into device codes, and calls
 * needing a transport return FALSE without one. Saving also moves a mouse still in mode 0 to the
 * profile mode. The Ibis and Merlin classes reuse all of it, changing only the translator and the
 * default DPI level index.
 */
#include "device/tovik/UsbDriverMangerFalcon.h"

#include "device/common/CurrentMouseType.h"
#include "device/tovik/TranslateStructTovik.h"
#include "device/tovik/USBDriverFalcon.h"
#include "profile/ConfigVocabulary.h"
#include "profile/DebugLog.h"
#include "profile/JsonHandle.h"
#include "profile/stores/MouseConfigControl.h"

namespace {

// The level a new list starts at when it has that many levels.
constexpr int FalconDefaultLevelIndex = 3;
// Ibis and Merlin start a new list at level index 2 instead. setCPIList caps either value at the
// list's highest level.
constexpr int IbisDefaultLevelIndex = 2;

// Buttons whose macro the mouse can hold: 1..11 on their own slots, and the list-macro buttons,
// read back from the first single-macro slots.
constexpr int MacroTableButtons[] = {1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 17, 18, 19};

} // namespace

UsbDriverMangerFalcon::UsbDriverMangerFalcon(QObject *parent)
    : UsbDriverMangerFalcon(FalconDefaultLevelIndex, parent)
{
}

UsbDriverMangerFalcon::UsbDriverMangerFalcon(int defaultLevelIndex, QObject *parent)
    : USBDriverManger(parent), m_defaultLevelIndex(defaultLevelIndex)
{
    // m_macroTable starts with an empty MacroCommonStruct for each button in MacroTableButtons.
    for (int button : MacroTableButtons)
        m_macroTable.emplace(button, MacroCommonStruct());
}

UsbDriverMangerFalcon::~UsbDriverMangerFalcon() = default;

TranslateStructTovik *UsbDriverMangerFalcon::createTranslator()
{
    return new TranslateStructTovik_Falcon;
}

void UsbDriverMangerFalcon::SetUSBDriver(TovikUSBDriver *transport)
{
    if (transport != m_transport.get()) {
        // A transport of another class is deleted and m_transport becomes null, so ready() then
        // fails. Passing null also clears m_transport, and passing the transport already held
        // keeps it.
        auto *falcon = qobject_cast<USBDriverFalcon *>(transport);
        if (transport && !falcon) {
            debugLog(QStringLiteral("UsbDriverMangerFalcon::SetUSBDriver: not a Tovik transport"));
            delete transport; // handed over to us, and of no use to this family
        }
        m_transport.reset(falcon);
    }
    m_translator.reset(createTranslator());
}

bool UsbDriverMangerFalcon::ready() const
{
    // Both parts are needed, since setCPIList builds DPI codes with the translator and writes them
    // through the transport. The translator is recreated on every SetUSBDriver call.
    if (m_transport && m_translator)
        return true;
    debugLog(QStringLiteral("UsbDriverMangerFalcon: no transport"));
    return false;
}

MouseType UsbDriverMangerFalcon::mouseType() const
{
    return MouseType(currentMouseType.load());
}

int UsbDriverMangerFalcon::selectedConfigId() const
{
    return MouseConfigControl::instance()->getSelectConfigIdFromIni();
}

BOOL UsbDriverMangerFalcon::OpenDevice()
{
    return m_transport ? m_transport->FindHIDDevice() : FALSE;
}

void UsbDriverMangerFalcon::CloseDevice()
{
    if (m_transport)
        m_transport->UnInitDevice();
}

void UsbDriverMangerFalcon::SetPidVid(USHORT, USHORT)
{
}

BOOL UsbDriverMangerFalcon::SetCurrentConfigure(int configure)
{
    return m_transport ? m_transport->SetCurrentConfigure(configure) : FALSE;
}

BOOL UsbDriverMangerFalcon::GetCurrentConfigure(int *configure)
{
    return m_transport ? m_transport->GetCurrentConfigure(configure) : FALSE;
}

BOOL UsbDriverMangerFalcon::GetFwVersion(int *version)
{
    DWORD value = 0;
    if (!version || !m_transport || !m_transport->GetFwVersion(&value))
        return FALSE;
    *version = int(value);
    return TRUE;
}

BOOL UsbDriverMangerFalcon::SetConfigureNumber(int number)
{
    m_configureNumber = number;
    return TRUE;
}

// ---- Saving ----

bool UsbDriverMangerFalcon::saveProfile()
{
    // Always targets the configuration selected in the ini file, whatever mode or configure
    // argument the calling setter received.
    return saveProfileInto(selectedConfigId());
}

bool UsbDriverMangerFalcon::saveProfileInto(int id)
{
    debugLogFunctionValue(QStringLiteral("SaveConfigFileByConfigureNumber"), QStringLiteral("Enter"));
    // With no configuration selected there is no file to keep in step ("Config-1.json" is none).
    if (id < 0) {
        debugLog(QStringLiteral("SaveConfigFileByConfigureNumber: no configuration %1").arg(id));
        return false;
    }
    // The result returned is the file save's alone. The mode switch below is attempted even if the
    // save failed, and its own failure is not reported.
    const bool saved = JsonHandle::setMouseCommonStruct(m_profile, mouseType(), id);
    if (!saved)
        debugLog(QStringLiteral("SaveConfigFileByConfigureNumber: Config%1.json not written").arg(id));
    // The settings just written live in mode 1; a mouse still running mode 0 switches over.
    int mode = -1;
    if (m_transport && m_transport->GetCurrentConfigure(&mode) && mode == 0)
        m_transport->SetCurrentConfigure(int(TovikMemory::ProfileMode));
    return saved;
}

void UsbDriverMangerFalcon::SaveConfigFileByConfigureNumber(int number)
{
    saveProfileInto(number);
}

// ---- Report rate and silent height ----

BOOL UsbDriverMangerFalcon::GetReportRate(int *index, int configure)
{
    DWORD interval = 0;
    if (!index || !m_transport || !m_transport->GetReportInterval(&interval, DWORD(configure)))
        return FALSE;
    *index = isKnownReportInterval(int(interval)) ? intervalToReportRate(int(interval)) : int(interval);
    return TRUE;
}

BOOL UsbDriverMangerFalcon::SetReportRate(int index, int configure)
{
    const int interval = reportRateToInterval(index);
    // TRUE needs both the mouse write and the file save to succeed.
    if (!m_transport || !m_transport->SetReportInterval(DWORD(interval), DWORD(configure)))
        return FALSE;
    // The rate the written interval stands for: an index outside 0..3 was written as 1000 Hz.
    m_profile.reportRate = std::uint8_t(intervalToReportRate(interval));
    return saveProfile();
}

BOOL UsbDriverMangerFalcon::GetSilentHeight(int *value, int configure)
{
    DWORD height = 0;
    if (!value || !m_transport || !m_transport->GetSilentHeight(&height, DWORD(configure)))
        return FALSE;
    *value = int(height);
    return TRUE;
}

BOOL UsbDriverMangerFalcon::SetSilentHeight(int value, int configure)
{
    // Unlike SetReportRate, this updates neither m_profile nor the file.
    return m_transport ? m_transport->SetSilentHeight(DWORD(value), DWORD(configure)) : FALSE;
}

// ---- DPI ----

BOOL UsbDriverMangerFalcon::GetCPIStageMatrix(QList<DWORD> *values, QList<BOOL> *enabled, int)
{
    if (!values || !enabled)
        return FALSE;
    // Values come from the selected configuration's file, not from the mouse. The mode argument is
    // ignored.
    JsonHandle::getDPIPageValue(*values, *enabled, mouseType(), selectedConfigId());
    return TRUE;
}

BOOL UsbDriverMangerFalcon::SetCPIList(QList<DWORD> values, QList<BOOL> enabled, int configure)
{
    return setCPIList(values, enabled, configure, m_defaultLevelIndex);
}

int UsbDriverMangerFalcon::dpiCodeTable(const std::int16_t *values, const std::uint8_t *enabled, int levels,
                                        BYTE table[TovikMemory::DpiTableSize]) const
{
    // The mouse knows only how many levels it has: the enabled ones go first, in order, and
    // the codes after them stay 0.
    TranslateStructTovik::DpiList given{};
    TranslateStructTovik::DpiList codes{};
    // Example: values 400, 800, 1600 with enabled 1, 0, 1 give given = {400, 1600} and count 2.
    // Their two codes fill the first four bytes of the table, and the rest stays zero.
    int count = 0;
    for (int level = 0; level < levels && level < TovikMemory::DpiLevels; ++level) {
        if (enabled[level])
            given[count++] = values[level];
    }
    // The translator converts the packed list as a whole, but only the first count codes are
    // copied out.
    m_translator->DPIToDevice(given, codes);
    std::fill(table, table + TovikMemory::DpiTableSize, BYTE(0));
    for (int level = 0; level < count; ++level)
        writeWord(table + 2 * level, WORD(codes[level]));
    return count;
}

BOOL UsbDriverMangerFalcon::setCPIList(QList<DWORD> values, QList<BOOL> enabled, int mode, int defaultLevelIndex)
{
    QStringList text;
    for (DWORD value : values)
        text << QString::number(value);
    debugLog(QStringLiteral("setCPIList ") + text.join(QLatin1Char(' ')));
    if (!ready())
        return FALSE;
    // Levels beyond the shorter of the two lists, or beyond DpiLevels, stay 0 and disabled.
    const int levels = std::min({int(values.size()), int(enabled.size()), TovikMemory::DpiLevels});
    std::int16_t given[TovikMemory::DpiLevels] = {};
    std::uint8_t flags[TovikMemory::DpiLevels] = {};
    for (int level = 0; level < levels; ++level) {
        given[level] = std::int16_t(values[level]);
        flags[level] = std::uint8_t(enabled[level]);
    }
    BYTE table[TovikMemory::DpiTableSize];
    const int count = dpiCodeTable(given, flags, levels, table);
    if (count == 0) {
        debugLog(QStringLiteral("setCPIList: no level enabled, nothing written"));
        return FALSE;
    }
    // Example with the Falcon default of 3: seven enabled levels give highest 6 and current 3,
    // stored as gear 4. Two enabled levels give highest 1 and current 1, stored as gear 2.
    const int highest = count - 1;
    const int current = highest < defaultLevelIndex ? highest : defaultLevelIndex;
    const DWORD profileMode = TovikMemory::ProfileMode;
    // The highest and current level always go to ProfileMode, while the table goes to mode. Each
    // m_profile field changes only after its write succeeds, and a failure stops the sequence
    // without a save.
    if (!m_transport->SetHighestDpiLevel(BYTE(highest), profileMode))
        return FALSE;
    m_profile.dpi.number = std::uint8_t(count);
    if (!m_transport->SetCurrentDpiLevel(BYTE(current), profileMode))
        return FALSE;
    m_profile.dpi.gear = std::uint8_t(current + 1);
    if (!m_transport->WriteDPITable(table, TovikMemory::DpiTableSize, DWORD(mode)))
        return FALSE;
    // Disabled levels keep their values in the file, for when they are enabled again.
    std::copy(given, given + levels, m_profile.dpi.value);
    std::copy(flags, flags + levels, m_profile.dpi.enable);
    return saveProfile();
}

// ---- Light ----

BOOL UsbDriverMangerFalcon::writeLogoColor(COLORREF color, int configure)
{
    // Entry 0 is the logo colour and the remaining entries get ColorMatrixFill. All ColorEntries
    // are written in one transfer.
    const DWORD colors[TovikMemory::ColorEntries] = {color, TovikMemory::ColorMatrixFill,
                                                     TovikMemory::ColorMatrixFill};
    return m_transport->SetLedColorMatrixAll(colors, TovikMemory::ColorEntries, DWORD(configure));
}

BOOL UsbDriverMangerFalcon::SetLightParameter(LightColorParam light, int configure)
{
    if (!m_transport)
        return FALSE;
    // The light word also holds the current DPI level, so the level is read first and written back
    // with the new light values.
    BYTE level = 0;
    const DWORD mode = DWORD(configure);
    // The calls stop at the first failure. m_profile is not changed and no file is saved here.
    return m_transport->GetCurrentDpiLevel(&level, mode)
           && m_transport->SetDpiLedRateLightIntensity(level, light.logo.mode, light.logo.speed,
                                                       light.logo.brightness, mode)
           && writeLogoColor(light.logo.color, configure);
}

BOOL UsbDriverMangerFalcon::GetLightParameter(LightColorParam *light, int configure)
{
    if (!light || !m_transport)
        return FALSE;
    BYTE level = 0;
    BYTE mode = 0;
    BYTE speed = 0;
    BYTE brightness = 0;
    DWORD color = 0;
    // The DPI level read along with the light values is discarded. If the colour read fails, the
    // three logo fields already set stay changed.
    if (!m_transport->GetDpiLedRateLightIntensity(&level, &mode, &speed, &brightness, DWORD(configure)))
        return FALSE;
    light->logo.mode = mode;
    light->logo.speed = speed;
    light->logo.brightness = brightness;
    if (!m_transport->GetLedColorMatrixAll(&color, 1, DWORD(configure)))
        return FALSE;
    light->logo.color = color;
    return TRUE;
}

// The family has one light zone: the wheel flag of the four changes below is not looked at.

BOOL UsbDriverMangerFalcon::SetMouseColor(bool, COLORREF color, int configure)
{
    if (!m_transport || !writeLogoColor(color, configure))
        return FALSE;
    setZoneColor(m_profile.logoLight, color);
    return saveProfile();
}

BOOL UsbDriverMangerFalcon::SetMouseLightMode(bool, int mode, int configure)
{
    if (!m_transport || !m_transport->SetLightMode(BYTE(mode), DWORD(configure)))
        return FALSE;
    m_profile.logoLight.mode = std::uint8_t(mode);
    return saveProfile();
}

BOOL UsbDriverMangerFalcon::SetContinueLightDegree(bool, int brightness, int configure)
{
    if (!m_transport || !m_transport->SetLightIntensity(BYTE(brightness), DWORD(configure)))
        return FALSE;
    m_profile.logoLight.brightness = std::uint8_t(brightness);
    return saveProfile();
}

BOOL UsbDriverMangerFalcon::SetBreathSpeed(bool, int speed, int configure)
{
    if (!m_transport || !m_transport->SetBreathRate(BYTE(speed), DWORD(configure)))
        return FALSE;
    m_profile.logoLight.speed = std::uint8_t(speed);
    return saveProfile();
}

// ---- List-macro pointer ----

BOOL UsbDriverMangerFalcon::GetYaQiangPoint(char *point, int configure)
{
    BYTE value = 0;
    if (!point || !m_transport || !m_transport->GetListMacroPointer(&value, DWORD(configure)))
        return FALSE;
    *point = char(value);
    return TRUE;
}

BOOL UsbDriverMangerFalcon::SetYaQiangPoint(int point, int configure)
{
    if (!m_transport || !m_transport->SetListMacroPointer(BYTE(point), DWORD(configure)))
        return FALSE;
    // m_profile is updated but, unlike the light and OLED setters, not saved here.
    m_profile.yaQiang.point = std::uint8_t(point);
    return TRUE;
}

// ---- OLED screen ----

BOOL UsbDriverMangerFalcon::writeScreenCode(int behaviour)
{
    // Off is its own flag; the user picture has screen code 8, not its behaviour number 3.
    BYTE code = BYTE(behaviour);
    BYTE off = 0;
    // Example: CloseOLEDScreen writes code 0 with off flag 1, and ShowUserPicture writes
    // PictureSelectorUser with flag 0. Any other behaviour is written as its own number with flag
    // 0, always into ProfileMode.
    if (behaviour == CloseOLEDScreen) {
        code = 0;
        off = 1;
    } else if (behaviour == ShowUserPicture) {
        code = BYTE(TovikMemory::PictureSelectorUser);
    }
    return m_transport ? m_transport->SetOledScreenCode(code, off, TovikMemory::ProfileMode) : FALSE;
}

BOOL UsbDriverMangerFalcon::SetOLEDScreenParameter(int behaviour)
{
    if (!writeScreenCode(behaviour))
        return FALSE;
    // m_profile keeps the behaviour number rather than the code written, and
    // GetOLEDScreenParameter hands that number back.
    m_profile.oled.mode = std::uint8_t(behaviour);
    return saveProfile();
}

BOOL UsbDriverMangerFalcon::SetOLEDScreenLightIntensity(int intensity)
{
    if (!m_transport || !m_transport->SetOledBrightness(BYTE(intensity), TovikMemory::ProfileMode))
        return FALSE;
    m_profile.oled.brightness = std::uint8_t(intensity);
    return saveProfile();
}

int UsbDriverMangerFalcon::GetOLEDScreenLightIntensity()
{
    // Returns the cached m_profile value, not a reading from the mouse.
    return m_profile.oled.brightness;
}

int UsbDriverMangerFalcon::GetOLEDScreenParameter()
{
    debugLog(QStringLiteral("GetOLEDScreenParameter"));
    return m_profile.oled.mode;
}

// ---- Reads the system does not use ----

BOOL UsbDriverMangerFalcon::ReadMouseBlock(int, int, int, int, int, int a6, int, int, int, int, int, int,
                                           int, int a14)
{
    if (m_transport)
        m_transport->SetParameterByte(0, BYTE(a6), DWORD(a14));
    return FALSE;
}

BOOL UsbDriverMangerFalcon::ReadMouseParameters(int *out, int configure)
{
    // out must hold at least 5 + ParameterCount ints: 0 picture selector, 1 OLED word, 2 screen
    // code in its low byte with the upper bits kept, 3 and 4 the two reserved words, then one
    // parameter byte each. A failure stops partway, with earlier slots already filled.
    if (!out || !m_transport)
        return FALSE;
    const DWORD mode = DWORD(configure);
    DWORD word = 0;
    if (!m_transport->GetPictureSelector(&word, mode))
        return FALSE;
    out[0] = int(word);
    if (!m_transport->GetOledWord(&word, mode))
        return FALSE;
    out[1] = int(word);
    if (!m_transport->GetReserved4B4(&word, mode))
        return FALSE;
    out[4] = int(word);
    BYTE byte = 0;
    if (!m_transport->GetOledScreenCode(&byte, mode))
        return FALSE;
    out[2] = (out[2] & ~0xFF) | byte;
    if (!m_transport->GetReserved4B0(&word, mode))
        return FALSE;
    out[3] = int(word);
    for (int index = 0; index < TovikMemory::ParameterCount; ++index) {
        if (!m_transport->GetParameterByte(index, &byte, mode))
            return FALSE;
        out[5 + index] = byte;
    }
    return TRUE;
}

// ---- Receiver and battery ----

BOOL UsbDriverMangerFalcon::GetMousePid(int *pid)
{
    BYTE low = 0;
    BYTE high = 0;
    if (!pid || !m_transport || !m_transport->GetMousePid(&low, &high))
        return FALSE;
    debugLog(QString::asprintf("UsbDriverMangerFalcon::GetMousePid %x %x ", low, high));
    *pid = high * 256 + low;
    debugLog(QString::asprintf("UsbDriverMangerFalcon::GetMousePid %x ", *pid));
    return TRUE;
}

int UsbDriverMangerFalcon::batteryPercent(DWORD raw)
{
    // Raw reading above which the percentage holds; the first row that holds wins.
    struct Step
    {
        DWORD above;
        int percent;
    };
    static constexpr Step Steps[] = {
        {673, 100}, {671, 99}, {669, 98}, {667, 97}, {665, 96}, {664, 95}, {662, 94}, {661, 93},
        {659, 91},  {657, 90}, {655, 89}, {653, 88}, {652, 87}, {650, 86}, {648, 84}, {647, 81},
        {646, 78},  {643, 76}, {641, 74}, {640, 71}, {638, 67}, {637, 51}, {635, 45}, {634, 41},
        {632, 37},  {630, 35}, {628, 33}, {626, 30}, {625, 28}, {623, 25}, {615, 23}, {613, 21},
        {610, 19},  {607, 16}, {599, 14}, {595, 12}, {591, 10}, {582, 8},  {574, 7},  {565, 6},
        {557, 4},   {549, 3},  {540, 2},
    };
    // Example: raw 660 fails every row down to 661 and first passes 659, giving 91. A reading of
    // 540 or below passes no row and gives 1, except 0, which gives 0.
    for (const Step &step : Steps) {
        if (raw > step.above)
            return step.percent;
    }
    return raw == 0 ? 0 : 1;
}

BOOL UsbDriverMangerFalcon::GetBatteryPower(DWORD *value)
{
    DWORD raw = 0;
    if (!value || !m_transport || !m_transport->GetBatteryRaw(&raw))
        return FALSE;
    *value = DWORD(batteryPercent(raw));
    return TRUE;
}

// ---- The other model lines ----

UsbDriverMangerIbis::UsbDriverMangerIbis(QObject *parent) : UsbDriverMangerFalcon(IbisDefaultLevelIndex, parent)
{
}

// Same manager as Falcon with default level index 2. Only the DPI translator differs.
TranslateStructTovik *UsbDriverMangerIbis::createTranslator()
{
    return new TranslateStructTovik_Ibis;
}

// Merlin shares the Ibis default level index of 2 but builds its own translator.
UsbDriverMangerMerlin::UsbDriverMangerMerlin(QObject *parent) : UsbDriverMangerFalcon(IbisDefaultLevelIndex, parent)
{
}

TranslateStructTovik *UsbDriverMangerMerlin::createTranslator()
{
    return new TranslateStructTovik_Merlin;
}
