/*
 * Gives every transport operation a default body that does no I/O: each BOOL operation returns
 * TRUE without reading or writing its arguments, and each void one does nothing, so a family
 * overrides only what its firmware supports.
 */
#include "device/common/TovikUSBDriver.h"

TovikUSBDriver::TovikUSBDriver(QObject *parent) : QObject(parent)
{
}

TovikUSBDriver::~TovikUSBDriver() = default;

void TovikUSBDriver::UnInitDevice()
{
}

void TovikUSBDriver::SetPidVid(USHORT, USHORT)
{
}

// Success here means nothing was sent; the blocks are not looked at.
BOOL TovikUSBDriver::WriteMacroBlocks(const QList<MacroBlock> &)
{
    return TRUE;
}

BOOL TovikUSBDriver::WriteBlock80(const BYTE *)
{
    return TRUE;
}

BOOL TovikUSBDriver::ReadBlock80(BYTE *)
{
    // The caller's buffer is not written, so it keeps whatever it held before the call.
    return TRUE;
}

BOOL TovikUSBDriver::GetProfileData(BYTE *)
{
    return TRUE;
}

BOOL TovikUSBDriver::SetProfileData(const BYTE *)
{
    return TRUE;
}

BOOL TovikUSBDriver::SetCurrentConfigure(int)
{
    return TRUE;
}

BOOL TovikUSBDriver::GetCurrentConfigure(int *)
{
    return TRUE;
}

BOOL TovikUSBDriver::GetFwVersion(DWORD *)
{
    // version keeps the caller's value; a caller that checks only the result sees success with no
    // version read.
    return TRUE;
}

BOOL TovikUSBDriver::ReservedOperation(BYTE *, int, int)
{
    return TRUE;
}

BOOL TovikUSBDriver::GetWorkMode()
{
    return TRUE;
}

BOOL TovikUSBDriver::EnterBootLoader()
{
    // No bootloader request is sent, so the device is not switched.
    return TRUE;
}

BOOL TovikUSBDriver::GetDeviceWord(WORD *)
{
    return TRUE;
}

BOOL TovikUSBDriver::GetBatteryRaw(DWORD *)
{
    // value is left untouched, as in every getter of this class.
    return TRUE;
}

BOOL TovikUSBDriver::SendCommandAB(BYTE)
{
    return TRUE;
}

// length and mode are ignored; no area is read.
BOOL TovikUSBDriver::ReadDeviceArea(BYTE *, int, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::WriteDeviceArea(const BYTE *, int, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::ReadModeEEPROM(BYTE *, int, DWORD, int)
{
    return TRUE;
}

BOOL TovikUSBDriver::WriteModeEEPROM(const BYTE *, int, DWORD, int)
{
    return TRUE;
}

BOOL TovikUSBDriver::GetKeyCode(int, DWORD *, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::SetKeyCode(int, DWORD, DWORD)
{
    return TRUE;
}

// The defaulted mode in the declaration changes nothing here, since mode is unused.
BOOL TovikUSBDriver::GetReportInterval(DWORD *, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::SetReportInterval(DWORD, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::GetSilentHeight(DWORD *, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::SetSilentHeight(DWORD, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::ReadDPITable(BYTE *, int, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::WriteDPITable(const BYTE *, int, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::GetDpiLedRateLightIntensity(BYTE *, BYTE *, BYTE *, BYTE *, DWORD)
{
    // None of the four outputs is written.
    return TRUE;
}

BOOL TovikUSBDriver::SetDpiLedRateLightIntensity(BYTE, BYTE, BYTE, BYTE, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::GetCurrentDpiLevel(BYTE *, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::SetCurrentDpiLevel(BYTE, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::GetLightMode(BYTE *, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::SetLightMode(BYTE, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::GetBreathRate(BYTE *, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::SetBreathRate(BYTE, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::GetLightIntensity(BYTE *, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::SetLightIntensity(BYTE, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::GetDisplayListWord(DWORD *, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::SetDisplayListWord(DWORD, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::GetOledBrightness(BYTE *, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::SetOledBrightness(BYTE, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::SetOledScreenCode(BYTE, BYTE, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::GetListMacroPointer(BYTE *, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::SetListMacroPointer(BYTE, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::GetLedColor(DWORD *, int, DWORD)
{
    return TRUE;
}

BOOL TovikUSBDriver::SetLedColor(DWORD, int, DWORD)
{
    return TRUE;
}

// count is ignored, so no color is read from colors even when count is positive.
BOOL TovikUSBDriver::SetLedColorMatrixAll(const DWORD *, int, DWORD)
{
    return TRUE;
}

// value is not set; a caller reading it after a TRUE result reads its own initial value.
BOOL TovikUSBDriver::GetBatteryWord(int *)
{
    return TRUE;
}

// Both strings are dropped; only families that override this keep them.
void TovikUSBDriver::SetWiredWirelessString(const QString &, const QString &)
{
}
