#pragma once

#include "device/tovik/TovikMemoryLayout.h"
#include "platform/WinTypes.h"
#include "profile/MacroCommonStruct.h"
#include "profile/MouseCommonStruct.h"
#include "profile/MouseType.h"

#include <QObject>

#include <array>
#include <cstdint>

// Key codes of the Tovik family, as 32-bit little-endian values (byte 0 is the kind).
namespace TovikKeyCode {
constexpr DWORD LeftButton = 0x00010003;
constexpr DWORD RightButton = 0x00020003;
constexpr DWORD MiddleButton = 0x00040003;
constexpr DWORD BackButton = 0x00080003;
constexpr DWORD ForwardButton = 0x00100003;
constexpr DWORD DpiUp = 0x00050008;
constexpr DWORD DpiDown = 0x00060008;
constexpr DWORD Wheel = 0xFFFFFFFF;
constexpr DWORD Fire = 0x01000103;
constexpr DWORD Sniper = 0x00000109;
constexpr DWORD MacroSwitch = 0x00000309;
constexpr DWORD Disabled = 0x00000007;
constexpr DWORD Nothing = 0x00000000;
// The Ibis keeps the keys "1" and "3" on its buttons 6 and 7.
constexpr DWORD IbisKeyOne = 0x001E0000;
constexpr DWORD IbisKeyThree = 0x00200000;

// Kinds in byte 0.
constexpr BYTE KindKey = 0x00;
constexpr BYTE KindKeyWithModifiers = 0x02;
constexpr BYTE KindMedia = 0x04;
constexpr BYTE KindSingleMacro = 0x05;

DWORD keyboardKey(int usage, int deviceModifiers);
DWORD media(int value); // 0 for a value outside the media table
DWORD singleMacro(int slot);
// Program modifier bits (1 CTRL, 2 SHIFT) and device bits (1 SHIFT, 2 CTRL) are each other
// with bits 0 and 1 exchanged.
int swapCtrlShift(int bits);
} // namespace TovikKeyCode

// Items of a Tovik macro block (3 bytes each, after a 4-byte head).
namespace TovikMacro {
constexpr int HeadSize = 4;
constexpr int ItemSize = 3;
constexpr int MaxItems = (TovikMemory::MacroBlockSize - HeadSize) / ItemSize; // 1364
constexpr BYTE CursorMarker = 0xF7;
constexpr int MaxDelay = 0x7FFF; // the item word keeps 15 bits of delay
constexpr std::int16_t ToggleMode = -2; // MacroType 2
constexpr std::int16_t HoldMode = -1;   // MacroType 4
} // namespace TovikMacro

// Converts between the common profile record and a Tovik-family mouse's data: DPI codes, the
// key table, the 128-byte device profile record and macro blocks. Pure and stateless; the
// mouse type is the caller's. The base class does the model-independent part; the DPI formula
// and the key table order come from the model subclasses.
class TranslateStructTovik : public QObject
{
    Q_OBJECT

public:
    using DpiList = std::array<std::int16_t, TovikMemory::DpiLevels>;

    explicit TranslateStructTovik(QObject *parent = nullptr);

    virtual void DPIFromDevice(const DpiList &codes, DpiList &values) const;
    virtual void DPIToDevice(const DpiList &values, DpiList &codes) const;
    virtual void KeysFromDevice(const TovikKeyTable &table, MouseButtonParameterStruct &buttons) const;
    virtual void KeysToDevice(const MouseButtonParameterStruct &buttons, TovikKeyTable &table) const;
    // The function a code does on `button`; 0 when none.
    virtual int KeyNumberOfDeviceCode(DWORD code, int button) const;
    virtual DWORD DefaultDeviceKeyCode(int function) const;

    // Fills the record for a full write; bytes it does not own stay as the caller prepared
    // them. False, with the record untouched, when the record has no DPI level: the highest
    // level index would be written as 0xFF.
    bool commonToDeviceProfile(const MouseCommonStruct &in, TovikProfileRecord &record, MouseType type) const;
    void deviceProfileToCommon(const TovikProfileRecord &record, MouseCommonStruct &out, MouseType type) const;
    // False, with the block untouched, when the macro has more items than a slot holds.
    bool macroToDeviceBlock(TovikMacroBlock &block, const MacroCommonStruct &macro) const;
    // False, with the macro untouched, when the length word claims more than the block.
    bool deviceBlockToMacro(const TovikMacroBlock &block, MacroCommonStruct &macro) const;
    // The mouse-function and disabled forms; false when the code is neither.
    bool getMouseSingleKey(DWORD code, MouseButtonParameter &parameter, int button) const;

    // One button's key code, the same encoding the whole key table uses: what a single button
    // change writes. `button` chooses the function numbers and the macro slot.
    DWORD keyCodeOfButton(const MouseButtonParameter &parameter, int button) const;
    MouseButtonParameter buttonOfKeyCode(DWORD code, int button) const;
    // Position of a button in this model's key table; -1 for a button the table lacks.
    int keyPositionOfButton(int button) const;
    // Single-macro slot of a button (1 -> 10, 2 -> 0, ... 11 -> 9; any other -> 0).
    static int macroSlotOfButton(int button);

protected:
    // Button (KeyEnumList) at each position of the model's key table; null in the base.
    virtual const int *keyOrder() const;
    void keysFromDeviceInOrder(const TovikKeyTable &table, MouseButtonParameterStruct &buttons) const;
    void keysToDeviceInOrder(const MouseButtonParameterStruct &buttons, TovikKeyTable &table) const;

private:
    void setMacroCommonStructMacroItem(const TovikMacroBlock &block, int count, QList<MacroItem> &items) const;
};

// Types 9 and 17: DPI in steps of 50, the Falcon key order.
class TranslateStructTovik_Falcon : public TranslateStructTovik
{
    Q_OBJECT

public:
    explicit TranslateStructTovik_Falcon(QObject *parent = nullptr);

    void DPIFromDevice(const DpiList &codes, DpiList &values) const override;
    void DPIToDevice(const DpiList &values, DpiList &codes) const override;
    void KeysFromDevice(const TovikKeyTable &table, MouseButtonParameterStruct &buttons) const override;
    void KeysToDevice(const MouseButtonParameterStruct &buttons, TovikKeyTable &table) const override;
    int KeyNumberOfDeviceCode(DWORD code, int button) const override;
    DWORD DefaultDeviceKeyCode(int function) const override;

protected:
    const int *keyOrder() const override;
};

// Types 10, 14 and 15: DPI in steps of 100 from 200, the Ibis key order, keys "1" and "3" on
// buttons 6 and 7.
class TranslateStructTovik_Ibis : public TranslateStructTovik
{
    Q_OBJECT

public:
    explicit TranslateStructTovik_Ibis(QObject *parent = nullptr);

    void DPIFromDevice(const DpiList &codes, DpiList &values) const override;
    void DPIToDevice(const DpiList &values, DpiList &codes) const override;
    void KeysFromDevice(const TovikKeyTable &table, MouseButtonParameterStruct &buttons) const override;
    void KeysToDevice(const MouseButtonParameterStruct &buttons, TovikKeyTable &table) const override;
    int KeyNumberOfDeviceCode(DWORD code, int button) const override;
    DWORD DefaultDeviceKeyCode(int function) const override;

protected:
    const int *keyOrder() const override;
};

// Type 16: the Falcon keys with the Ibis DPI formula.
class TranslateStructTovik_Merlin : public TranslateStructTovik_Falcon
{
    Q_OBJECT

public:
    explicit TranslateStructTovik_Merlin(QObject *parent = nullptr);

    void DPIFromDevice(const DpiList &codes, DpiList &values) const override;
    void DPIToDevice(const DpiList &values, DpiList &codes) const override;
};

