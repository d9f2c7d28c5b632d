#pragma once

#include "device/common/MacroBlock.h"
#include "platform/WinTypes.h"

#include <QList>
#include <QObject>
#include <QString>

// The HID transport interface every firmware family implements. The base class does no I/O:
// every operation a family leaves alone succeeds without touching the device. Managers call a
// transport through their own family's class; only SetWiredWirelessString is called by the
// device controller. Operations are declared in the order later families rely on.
class TovikUSBDriver : public QObject
{
    Q_OBJECT

public:
    explicit TovikUSBDriver(QObject *parent = nullptr);
    ~TovikUSBDriver() override;

    virtual BOOL FindHIDDevice() = 0;
    virtual void UnInitDevice();
    virtual void SetPidVid(USHORT pid, USHORT vid);
    virtual BOOL WriteMacroBlocks(const QList<MacroBlock> &blocks);
    virtual BOOL WriteBlock80(const BYTE *data);
    virtual BOOL ReadBlock80(BYTE *data);
    virtual BOOL GetProfileData(BYTE *record);
    virtual BOOL SetProfileData(const BYTE *record);
    virtual BOOL SetCurrentConfigure(int mode);
    virtual BOOL GetCurrentConfigure(int *mode);
    virtual BOOL GetFwVersion(DWORD *version);
    // A slot no family implements and nothing calls; kept so the later slots keep their place.
    virtual BOOL ReservedOperation(BYTE *data, int length, int mode);
    virtual BOOL GetWorkMode();
    virtual BOOL EnterBootLoader();
    virtual BOOL GetDeviceWord(WORD *value);
    virtual BOOL GetBatteryRaw(DWORD *value);
    virtual BOOL SendCommandAB(BYTE value);
    // One pair, two meanings: the Tovik family's mode area and the Corvo family's key table.
    // Each family forwards these to its own named operation.
    virtual BOOL ReadDeviceArea(BYTE *data, int length, DWORD mode);
    virtual BOOL WriteDeviceArea(const BYTE *data, int length, DWORD mode);
    virtual BOOL ReadModeEEPROM(BYTE *data, int length, DWORD mode, int offset);
    virtual BOOL WriteModeEEPROM(const BYTE *data, int length, DWORD mode, int offset);
    virtual BOOL GetKeyCode(int key, DWORD *code, DWORD mode);
    virtual BOOL SetKeyCode(int key, DWORD code, DWORD mode);
    virtual BOOL GetReportInterval(DWORD *interval, DWORD mode = 0);
    virtual BOOL SetReportInterval(DWORD interval, DWORD mode = 0);
    virtual BOOL GetSilentHeight(DWORD *value, DWORD mode);
    virtual BOOL SetSilentHeight(DWORD value, DWORD mode);
    virtual BOOL ReadDPITable(BYTE *data, int length, DWORD mode = 0);
    virtual BOOL WriteDPITable(const BYTE *data, int length, DWORD mode = 0);
    virtual BOOL GetDpiLedRateLightIntensity(BYTE *dpiLevel, BYTE *lightMode, BYTE *breathRate,
                                             BYTE *intensity, DWORD mode);
    virtual BOOL SetDpiLedRateLightIntensity(BYTE dpiLevel, BYTE lightMode, BYTE breathRate,
                                             BYTE intensity, DWORD mode);
    virtual BOOL GetCurrentDpiLevel(BYTE *level, DWORD mode = 0);
    virtual BOOL SetCurrentDpiLevel(BYTE level, DWORD mode = 0);
    virtual BOOL GetLightMode(BYTE *value, DWORD mode);
    virtual BOOL SetLightMode(BYTE value, DWORD mode);
    virtual BOOL GetBreathRate(BYTE *value, DWORD mode);
    virtual BOOL SetBreathRate(BYTE value, DWORD mode);
    virtual BOOL GetLightIntensity(BYTE *value, DWORD mode);
    virtual BOOL SetLightIntensity(BYTE value, DWORD mode);
    virtual BOOL GetDisplayListWord(DWORD *value, DWORD mode);
    virtual BOOL SetDisplayListWord(DWORD value, DWORD mode);
    virtual BOOL GetOledBrightness(BYTE *value, DWORD mode);
    virtual BOOL SetOledBrightness(BYTE value, DWORD mode);
    virtual BOOL SetOledScreenCode(BYTE code, BYTE offFlag, DWORD mode);
    virtual BOOL GetListMacroPointer(BYTE *value, DWORD mode);
    virtual BOOL SetListMacroPointer(BYTE value, DWORD mode);
    virtual BOOL GetLedColor(DWORD *color, int offset = 0, DWORD mode = 0);
    virtual BOOL SetLedColor(DWORD color, int offset = 0, DWORD mode = 0);
    virtual BOOL SetLedColorMatrixAll(const DWORD *colors, int count, DWORD mode);
    virtual BOOL GetBatteryWord(int *value);
    virtual void SetWiredWirelessString(const QString &wired, const QString &receiver);
};
