#pragma once

#include "platform/WinTypes.h"
#include "profile/MouseCommonStruct.h"
#include "profile/MouseType.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class TovikUSBDriver;

// The model manager interface through which the device controller reaches every model.
// The base class has no data; operations a family leaves alone succeed without any I/O.
// "configure" arguments are the onboard configuration number the controller passes.
class USBDriverManger : public QObject
{
    Q_OBJECT

public:
    explicit USBDriverManger(QObject *parent = nullptr);
    ~USBDriverManger() override;

    // Takes ownership of the transport (deleted with the manager).
    virtual void SetUSBDriver(TovikUSBDriver *transport) = 0;
    virtual BOOL OpenDevice() = 0;
    virtual void CloseDevice();
    virtual void SetPidVid(USHORT pid, USHORT vid) = 0;
    virtual BOOL SetCurrentConfigure(int configure);
    virtual BOOL GetCurrentConfigure(int *configure);
    virtual BOOL GetReportRate(int *index, int configure);
    virtual BOOL SetReportRate(int index, int configure);
    virtual BOOL GetSilentHeight(int *value, int configure);
    virtual BOOL SetSilentHeight(int value, int configure);
    virtual BOOL GetCPIStageMatrix(QList<DWORD> *values, QList<BOOL> *enabled, int configure);
    virtual BOOL SetCPIList(QList<DWORD> values, QList<BOOL> enabled, int configure);
    virtual BOOL GetYaQiangPoint(char *point, int configure);
    virtual BOOL SetYaQiangPoint(int point, int configure);
    virtual BOOL SetLightParameter(LightColorParam light, int configure);
    virtual BOOL GetLightParameter(LightColorParam *light, int configure);
    virtual BOOL SetMouseColor(bool isWheelLightChange, COLORREF color, int configure);
    virtual BOOL SetMouseLightMode(bool isWheelLightChange, int mode, int configure);
    virtual BOOL SetContinueLightDegree(bool isWheelLightChange, int brightness, int configure);
    virtual BOOL SetBreathSpeed(bool isWheelLightChange, int speed, int configure);
    virtual BOOL ChangeButtonToKey(int button, uint vkCode, int modifyKey, int changeType, int configure);
    virtual BOOL WriteSingleMacro(int button, QString macroFilePath);
    virtual BOOL WriteListMacro(QStringList macroFilePaths);
    virtual BOOL SetChangeButtonToMacro(int button, int unused, int value);
    virtual BOOL WriteImageToMouse(MouseType type, QString configNumber, int pictureNumber, int configure);
    virtual BOOL ReadImageFromMouse(int pictureNumber, QImage *image, int configure);
    // Only the Tovik managers give these fourteen arguments a meaning (sixth and last).
    virtual BOOL ReadMouseBlock(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9,
                                int a10, int a11, int a12, int a13, int a14);
    virtual BOOL ReadMouseParameters(int *out, int configure);
    virtual BOOL GetMousePid(int *pid);
    virtual BOOL SetOLEDScreenParameter(int behaviour);
    virtual BOOL SetOLEDScreenLightIntensity(int intensity);
    virtual void SetMouseName(QString modelWord);
    virtual BOOL CompareFileAndMouse();
    virtual BOOL GetProfileData();
    virtual BOOL WriteSettingsToMouse();
    virtual BOOL GetFwVersion(int *version);
    virtual BOOL SetConfigureNumber(int number);
    virtual BOOL LoadConfigFileByNumber(int number);
    virtual void SaveConfigFileByConfigureNumber(int number);
    virtual BOOL WriteProfileToMouse();
    virtual BOOL GetBatteryPower(DWORD *value);
    virtual void TurnOldTxtFileToNewJsonFile();
    virtual void CreateDefaultOldTxtFiles();
    virtual void RemoveOldTxtFiles();
    virtual int GetOLEDScreenLightIntensity();
    virtual int GetOLEDScreenParameter();
    // 1 keeps the controller's threshold of four failed reads out of reach for families
    // that do not count.
    virtual int GetErrorCount();

signals:
    void sig_CurrentButtonIsOriginalButton(bool state, int button);
    void sig_WarningOnlyLeftButton(int warningType);
    void sig_TovikMouseUpdateResult(bool result);
    void sig_TrueMouseValue(int currentButton, int changeType, int trueValue, int modifyValue);
};
