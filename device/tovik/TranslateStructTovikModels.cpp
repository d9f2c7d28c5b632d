// The model subclasses of the Tovik translator: DPI formulas, key table orders and the
// function numbers of each model's key codes.
#include "device/tovik/TranslateStructTovik.h"

#include "profile/KeyEnums.h"

namespace {

using namespace TovikKeyCode;

// Falcon codes are DPI divided by 50 with no offset: code 8 reads as 8 * 50 = 400, and 400 writes
// back as 400 / 50 = 8.
constexpr int FalconUnit = 50;  // DPI per code
constexpr int IbisUnit = 100;   // DPI per code, above the lowest value
// Ibis codes count 100-DPI steps up from 200: code 14 reads as 14 * 100 + 200 = 1600, and 1600
// writes as (1600 - 200) / 100 = 14. A value between steps is cut toward zero, so 1650 also gives
// 14.
constexpr int IbisLowest = 200; // DPI of code 0

// Button at each position 0..10 of the key table.
constexpr int FalconOrder[TovikMemory::KeyCount] = {1, 2, 3, 10, 11, 4, 5, 6, 7, 8, 9};
// Indexed by table position: position 4 holds button 1, so button 1's code sits in entry 4 of the
// Ibis table, while the Falcon table keeps it in entry 0.
constexpr int IbisOrder[TovikMemory::KeyCount] = {4, 11, 10, 6, 1, 7, 5, 2, 3, 8, 9};

// Both side variants of forward and back share one code, and both wheel directions share the Wheel
// code. A function with no code here gives Nothing (0).
DWORD falconDefaultCode(int function)
{
    switch (function) {
    case LeftKey: return LeftButton;
    case MidKey: return MiddleButton;
    case RightKey: return RightButton;
    case ForwardKeyL:
    case ForwardKeyR: return ForwardButton;
    case BackKeyL:
    case BackKeyR: return BackButton;
    case WheelForward:
    case WheelBack: return Wheel;
    case DPIAdd: return DpiUp;
    case DPIReduce: return DpiDown;
    case FireKey: return Fire;
    case DpiInstant: return Sniper;
    case SwitchMacroKey: return MacroSwitch;
    default: return Nothing;
    }
}

// The function numbers every model shares; forward, back and wheel depend on the model and
// the button and are left to the caller.
int sharedKeyNumber(DWORD code)
{
    // An unknown code gives 0, which the model methods pass on as no function.
    switch (code) {
    case LeftButton: return LeftKey;
    case MiddleButton: return MidKey;
    case RightButton: return RightKey;
    case DpiUp: return DPIAdd;
    case DpiDown: return DPIReduce;
    case MacroSwitch: return SwitchMacroKey;
    case Sniper: return DpiInstant;
    case Fire: return FireKey;
    default: return 0;
    }
}

// The Wheel code does not carry its direction, so the button supplies it: WheelForward stays
// WheelForward, and any other button, not only WheelBack, reads as WheelBack.
int wheelNumber(int button)
{
    return button == WheelForward ? WheelForward : WheelBack;
}

// Converts each level of `in` with one unit and offset. Toward the device it subtracts and
// divides; from the device it multiplies and adds. The result is cut to 16 bits.
void dpiByFormula(const TranslateStructTovik::DpiList &in, TranslateStructTovik::DpiList &out, int unit, int lowest,
                  bool toDevice)
{
    for (std::size_t level = 0; level < in.size(); ++level)
        out[level] = std::int16_t(toDevice ? (in[level] - lowest) / unit : in[level] * unit + lowest);
}

} // namespace

// ---- Falcon (types 9 and 17) ----

TranslateStructTovik_Falcon::TranslateStructTovik_Falcon(QObject *parent) : TranslateStructTovik(parent)
{
}

void TranslateStructTovik_Falcon::DPIFromDevice(const DpiList &codes, DpiList &values) const
{
    dpiByFormula(codes, values, FalconUnit, 0, false);
}

void TranslateStructTovik_Falcon::DPIToDevice(const DpiList &values, DpiList &codes) const
{
    dpiByFormula(values, codes, FalconUnit, 0, true);
}

void TranslateStructTovik_Falcon::KeysFromDevice(const TovikKeyTable &table, MouseButtonParameterStruct &buttons) const
{
    keysFromDeviceInOrder(table, buttons);
}

void TranslateStructTovik_Falcon::KeysToDevice(const MouseButtonParameterStruct &buttons, TovikKeyTable &table) const
{
    keysToDeviceInOrder(buttons, table);
}

// The Falcon sends the same forward and back codes from both sides, so the button picks the side:
// ForwardButton on button ForwardKeyR gives ForwardKeyR, and on any other button it gives
// ForwardKeyL.
int TranslateStructTovik_Falcon::KeyNumberOfDeviceCode(DWORD code, int button) const
{
    switch (code) {
    case ForwardButton: return button == ForwardKeyR ? ForwardKeyR : ForwardKeyL;
    case BackButton: return button == BackKeyR ? BackKeyR : BackKeyL;
    case Wheel: return wheelNumber(button);
    default: return sharedKeyNumber(code);
    }
}

DWORD TranslateStructTovik_Falcon::DefaultDeviceKeyCode(int function) const
{
    return falconDefaultCode(function);
}

const int *TranslateStructTovik_Falcon::keyOrder() const
{
    return FalconOrder;
}

// ---- Ibis (types 10, 14 and 15) ----

TranslateStructTovik_Ibis::TranslateStructTovik_Ibis(QObject *parent) : TranslateStructTovik(parent)
{
}

void TranslateStructTovik_Ibis::DPIFromDevice(const DpiList &codes, DpiList &values) const
{
    dpiByFormula(codes, values, IbisUnit, IbisLowest, false);
}

void TranslateStructTovik_Ibis::DPIToDevice(const DpiList &values, DpiList &codes) const
{
    dpiByFormula(values, codes, IbisUnit, IbisLowest, true);
}

void TranslateStructTovik_Ibis::KeysFromDevice(const TovikKeyTable &table, MouseButtonParameterStruct &buttons) const
{
    keysFromDeviceInOrder(table, buttons);
}

void TranslateStructTovik_Ibis::KeysToDevice(const MouseButtonParameterStruct &buttons, TovikKeyTable &table) const
{
    keysToDeviceInOrder(buttons, table);
}

int TranslateStructTovik_Ibis::KeyNumberOfDeviceCode(DWORD code, int button) const
{
    // Only the right side buttons may carry the key codes of "1" and "3", and those codes on any
    // other button give 0. ForwardButton and BackButton always read as the left functions.
    const bool sideKeyButton = button == ForwardKeyR || button == BackKeyR;
    switch (code) {
    case ForwardButton: return ForwardKeyL;
    case BackButton: return BackKeyL;
    case Wheel: return wheelNumber(button);
    case IbisKeyOne: return sideKeyButton ? ForwardKeyR : 0;
    case IbisKeyThree: return sideKeyButton ? BackKeyR : 0;
    default: return sharedKeyNumber(code);
    }
}

DWORD TranslateStructTovik_Ibis::DefaultDeviceKeyCode(int function) const
{
    // Mirrors KeyNumberOfDeviceCode: ForwardKeyR writes IbisKeyOne, which reads back as
    // ForwardKeyR on that button.
    if (function == ForwardKeyR)
        return IbisKeyOne;
    if (function == BackKeyR)
        return IbisKeyThree;
    return falconDefaultCode(function);
}

const int *TranslateStructTovik_Ibis::keyOrder() const
{
    return IbisOrder;
}

// ---- Merlin (type 16) ----

TranslateStructTovik_Merlin::TranslateStructTovik_Merlin(QObject *parent) : TranslateStructTovik_Falcon(parent)
{
}

// Merlin keeps Falcon's key order and key numbers and replaces only the DPI formula, so code 0
// reads as 200 DPI here but as 0 on a Falcon.
void TranslateStructTovik_Merlin::DPIFromDevice(const DpiList &codes, DpiList &values) const
{
    dpiByFormula(codes, values, IbisUnit, IbisLowest, false);
}

void TranslateStructTovik_Merlin::DPIToDevice(const DpiList &values, DpiList &codes) const
{
    dpiByFormula(values, codes, IbisUnit, IbisLowest, true);
}
