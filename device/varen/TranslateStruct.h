#pragma once

#include "device/common/MacroBlock.h"
#include "platform/WinTypes.h"
#include "profile/LegacyRecords.h"
#include "profile/MacroCommonStruct.h"
#include "profile/MouseCommonStruct.h"
#include "profile/MouseType.h"

#include <QObject>

#include <array>
#include <map>

// Byte places of the Varen settings area (GunShootStruct, 234 bytes). Bytes not named here
// are the device's own: they pass from a read to the next write untouched.
namespace GunShootLayout {
constexpr int ReportRateIndex = 0;
constexpr int CurrentDpiLevel = 5;
constexpr int DpiLevelCount = 6;
constexpr int OledMode = 11;
constexpr int OledBrightness = 12;
constexpr int LogoZone = 14;  // mode, brightness, constant
constexpr int WheelZone = 17; // mode, brightness, constant
constexpr int LogoColor = 20; // red, green, blue
constexpr int LogoEffect = 23;
constexpr int WheelColor = 39;
constexpr int WheelEffect = 42;
constexpr int EffectSize = 16;
constexpr int EffectSpeedByte = 3; // breathing speed inside an effect block
constexpr int DpiLow = 58;
constexpr int DpiHigh = 66;
constexpr int DpiLowCopy = 74;
constexpr int DpiHighCopy = 82;
constexpr int DpiLevels = 7;
constexpr int ButtonSlots = GunShootStruct::KeyCodeOffset; // 16 slots of 4 bytes
constexpr int ButtonSlotCount = 16;
constexpr int KeyCodeSize = 4;
constexpr std::uint8_t LogoConstant = 0x0A;
constexpr std::uint8_t WheelConstant = 0x00;
static_assert(ButtonSlots + ButtonSlotCount * KeyCodeSize <= GunShootStruct::Size, "button slots fit the area");
} // namespace GunShootLayout

// Items of a Varen macro block (two bytes each).
namespace VarenMacroItem {
constexpr std::uint8_t Marker = 0x00;      // first byte of every marker item
constexpr std::uint8_t End = 0x00;         // 00 00
constexpr std::uint8_t LongDelay = 0x01;   // 00 01, then delay / 100
constexpr std::uint8_t CursorMove = 0x02;  // 00 02, then x and -y
constexpr std::uint8_t MoveDelay = 0x03;   // 00 03, then the delay
constexpr std::uint8_t Release = 0x80;     // added to the delay byte of a key release
constexpr int MaxShortDelay = 127;
constexpr int LongDelayUnit = 100;
// Two header bytes and the items fill one 1024-byte block; the block's zero padding is the end
// item, so a full block needs none of its own.
constexpr int MaxItems = (1024 - 2) / 2;
} // namespace VarenMacroItem

// Converts between the common profile record and the Varen family's settings area, and between
// a macro and the family's macro block. Pure: no I/O, no state beyond the tables filled once by
// the constructor; the mouse type is the caller's.
class TranslateStruct : public QObject
{
    Q_OBJECT

public:
    using KeyCode = std::array<std::uint8_t, 4>;

    explicit TranslateStruct(QObject *parent = nullptr);

    // Fills the settings area from the record; bytes it does not own keep what `out` held.
    void mouseCommonStructToGunShootStruct(GunShootStruct &out, const MouseCommonStruct &in, MouseType type) const;
    // Fills reportRate, dpi (not enable), both light zones, oled mode and brightness and the
    // twelve mapped buttons; every other field of `out` stays.
    void gunShootStructToMouseCommonStruct(const GunShootStruct &in, MouseCommonStruct &out, MouseType type) const;
    // False (and `out` untouched) when the macro does not fit one block.
    bool macroStructToMacroBlock(MacroBlock &out, const MacroCommonStruct &in) const;
    void turnMacroStructToMouseCommonStruct(const MacroBlock &in, MacroCommonStruct &out) const;

    // One button's device key code, and the reverse; `button` chooses the macro block.
    // Returns false for a kind that leaves the slot as it was.
    bool encodeKey(const MouseButtonParameter &parameter, int button, KeyCode &code) const;
    void decodeKey(const KeyCode &code, int button, MouseButtonParameter &parameter) const;

    // DPI code of a level value and its reverse, for the given type.
    WORD dpiToCode(int value, MouseType type) const;
    int codeToDpi(WORD code, MouseType type) const;

    // Macro block number of a button; 0 when it has none.
    BYTE blockNumberOf(int button) const;
    // Button of each of the 16 slots; 0 for the four slots that are never written.
    static int buttonOfSlot(int slot);

    const std::map<BYTE, int> &craneDpiTable() const { return craneDpiCodes; }
    const std::map<BYTE, int> &heronDpiTable() const { return heronDpiCodes; }

private:
    void setDPIValueListInGunshootStruct(GunShootStruct &out, const MCDPIStruct &dpi, MouseType type) const;
    void setGunShootStructDPIValueListInMouseCommonStruct(const GunShootStruct &in, MCDPIStruct &dpi,
                                                          MouseType type) const;
    void setKeyParameterInGunShootStruct(GunShootStruct &out, const MouseButtonParameterStruct &buttons) const;
    void puttChangeKeyValueIntoGunShootStruct(const MouseButtonParameter &parameter, KeyCode &code) const;
    const std::map<BYTE, int> *dpiTableOf(MouseType type) const;

    std::map<BYTE, int> craneDpiCodes;
    std::map<BYTE, int> heronDpiCodes;
    std::map<int, BYTE> buttonBlockMap;
};
