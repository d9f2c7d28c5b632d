/*
 * Default bodies for the model manager interface: each BOOL operation returns TRUE and leaves its
 * arguments alone, each void one does nothing, and the three int getters return 1, so a family
 * overrides only what its model supports.
 */
#include "device/common/USBDriverManger.h"

#include "device/common/TovikUSBDriver.h"

USBDriverManger::USBDriverManger(QObject *parent) : QObject(parent)
{
}

USBDriverManger::~USBDriverManger() = default;

void USBDriverManger::CloseDevice()
{
}

BOOL USBDriverManger::SetCurrentConfigure(int)
{
    return TRUE;
}

BOOL USBDriverManger::GetCurrentConfigure(int *)
{
    return TRUE;
}

BOOL USBDriverManger::GetReportRate(int *, int)
{
    return TRUE;
}

BOOL USBDriverManger::SetReportRate(int, int)
{
    return TRUE;
}

BOOL USBDriverManger::GetSilentHeight(int *, int)
{
    return TRUE;
}

BOOL USBDriverManger::SetSilentHeight(int, int)
{
    return TRUE;
}

// Both lists come back as the caller passed them.
BOOL USBDriverManger::GetCPIStageMatrix(QList<DWORD> *, QList<BOOL> *, int)
{
    return TRUE;
}

BOOL USBDriverManger::SetCPIList(QList<DWORD> values, QList<BOOL> enabled, int)
{
    // values and enabled are copies taken by value; clearing them changes nothing for the caller.
    values.clear();
    enabled.clear();
    return TRUE;
}

BOOL USBDriverManger::GetYaQiangPoint(char *, int)
{
    return TRUE;
}

BOOL USBDriverManger::SetYaQiangPoint(int, int)
{
    return TRUE;
}

BOOL USBDriverManger::SetLightParameter(LightColorParam, int)
{
    return TRUE;
}

BOOL USBDriverManger::GetLightParameter(LightColorParam *, int)
{
    return TRUE;
}

BOOL USBDriverManger::SetMouseColor(bool, COLORREF, int)
{
    return TRUE;
}

BOOL USBDriverManger::SetMouseLightMode(bool, int, int)
{
    return TRUE;
}

BOOL USBDriverManger::SetContinueLightDegree(bool, int, int)
{
    return TRUE;
}

BOOL USBDriverManger::SetBreathSpeed(bool, int, int)
{
    return TRUE;
}

BOOL USBDriverManger::ChangeButtonToKey(int, uint, int, int, int)
{
    return TRUE;
}

BOOL USBDriverManger::WriteSingleMacro(int, QString)
{
    return TRUE;
}

BOOL USBDriverManger::WriteListMacro(QStringList)
{
    return TRUE;
}

BOOL USBDriverManger::SetChangeButtonToMacro(int, int, int)
{
    return TRUE;
}

BOOL USBDriverManger::WriteImageToMouse(MouseType, QString, int, int)
{
    return TRUE;
}

// image is not written; the caller's QImage stays as it was.
BOOL USBDriverManger::ReadImageFromMouse(int, QImage *, int)
{
    return TRUE;
}

// All fourteen arguments are ignored.
BOOL USBDriverManger::ReadMouseBlock(int, int, int, int, int, int, int, int, int, int, int, int, int, int)
{
    return TRUE;
}

BOOL USBDriverManger::ReadMouseParameters(int *, int)
{
    return TRUE;
}

// pid is not set; a TRUE result does not mean a pid was read.
BOOL USBDriverManger::GetMousePid(int *)
{
    return TRUE;
}

BOOL USBDriverManger::SetOLEDScreenParameter(int)
{
    return TRUE;
}

BOOL USBDriverManger::SetOLEDScreenLightIntensity(int)
{
    return TRUE;
}

void USBDriverManger::SetMouseName(QString)
{
}

BOOL USBDriverManger::CompareFileAndMouse()
{
    // A family without its own comparison reports every mouse as matching the file.
    return TRUE;
}

BOOL USBDriverManger::GetProfileData()
{
    return TRUE;
}

BOOL USBDriverManger::WriteSettingsToMouse()
{
    // Nothing reaches the mouse, yet the caller sees the write succeed.
    return TRUE;
}

BOOL USBDriverManger::GetFwVersion(int *)
{
    return TRUE;
}

BOOL USBDriverManger::SetConfigureNumber(int)
{
    return TRUE;
}

BOOL USBDriverManger::LoadConfigFileByNumber(int)
{
    return TRUE;
}

void USBDriverManger::SaveConfigFileByConfigureNumber(int)
{
}

BOOL USBDriverManger::WriteProfileToMouse()
{
    return TRUE;
}

// value keeps the caller's content.
BOOL USBDriverManger::GetBatteryPower(DWORD *)
{
    return TRUE;
}

void USBDriverManger::TurnOldTxtFileToNewJsonFile()
{
}

void USBDriverManger::CreateDefaultOldTxtFiles()
{
}

void USBDriverManger::RemoveOldTxtFiles()
{
}

// 1 rather than 0 for both OLED getters, whether or not the model has a screen.
int USBDriverManger::GetOLEDScreenLightIntensity()
{
    return 1;
}

int USBDriverManger::GetOLEDScreenParameter()
{
    return 1;
}

int USBDriverManger::GetErrorCount()
{
    // The same 1 on every call, so the count never grows for families that do not override this.
    return 1;
}
