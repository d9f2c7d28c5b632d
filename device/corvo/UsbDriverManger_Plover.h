#pragma once

#include "device/common/USBDriverManger.h"
#include "device/corvo/PloverDeviceData.h"
#include "profile/MouseCommonStruct.h"

#include <QString>

#include <functional>
#include <utility>
#include <memory>

class JsonHandle;
class USBDriver_Plover;

// The model manager of the Corvo family (types 2 to 6). Holds the mouse's profile, reads it
// piece by piece, writes every change to the mouse and then saves the whole profile into the
// selected configuration file. Called from the device thread only; blocks it during waits.
// The zone argument of the light operations is ignored: these mice have the logo zone only.
class UsbDriverManger_Plover : public USBDriverManger
{
    Q_OBJECT

public:
    // The device's answers to the only-left-button rule and to a full set of macro slots.
    static constexpr int WarningOnlyLeftButton = 6;
    static constexpr int Tries = 3;

    explicit UsbDriverManger_Plover(QObject *parent = nullptr);
    ~UsbDriverManger_Plover() override;

    void SetUSBDriver(TovikUSBDriver *transport) override;
    BOOL OpenDevice() override;
    void CloseDevice() override;
    void SetPidVid(USHORT pid, USHORT vid) override;
    BOOL GetReportRate(int *index, int configure) override;
    BOOL SetReportRate(int index, int configure) override;
    BOOL GetCPIStageMatrix(QList<DWORD> *values, QList<BOOL> *enabled, int configure) override;
    BOOL SetCPIList(QList<DWORD> values, QList<BOOL> enabled, int configure) override;
    BOOL GetLightParameter(LightColorParam *light, int configure) override;
    BOOL SetMouseColor(bool isWheelLightChange, COLORREF color, int configure) override;
    BOOL SetMouseLightMode(bool isWheelLightChange, int mode, int configure) override;
    BOOL SetContinueLightDegree(bool isWheelLightChange, int brightness, int configure) override;
    BOOL SetBreathSpeed(bool isWheelLightChange, int speed, int configure) override;
    BOOL ChangeButtonToKey(int button, uint vkCode, int modifyKey, int changeType, int configure) override;
    BOOL WriteSingleMacro(int button, QString macroFilePath) override;
    BOOL SetChangeButtonToMacro(int button, int unused, int value) override;
    void SetMouseName(QString modelWord) override;
    BOOL CompareFileAndMouse() override;
    BOOL GetProfileData() override;
    BOOL WriteSettingsToMouse() override;
    BOOL GetFwVersion(int *version) override;
    BOOL SetConfigureNumber(int number) override;
    BOOL LoadConfigFileByNumber(int number) override;
    void SaveConfigFileByConfigureNumber(int number) override;
    BOOL WriteProfileToMouse() override;

    // Own operations.
    virtual BOOL SetCPIStageList(const QList<DWORD> &dpiList);
    virtual BOOL GetLedColor(COLORREF *color);
    virtual BOOL GetCurrentDpiLevel(BYTE *level);
    BOOL GetLedEffect(BYTE *mode, BYTE *first, BYTE *second);
    BOOL ReadMouseKeyMatrix(PloverDeviceData::KeyTable &table);
    // True when `button` holds the only left click among buttons 1 to 11 (logged).
    bool checkIsChangeOnlyLeftButton(int button) const;
    // The stored profile of configuration `number` of the connected type (migrated and
    // converted as every manager loads it).
    MouseCommonStruct getLocalProfileByConfigureNumber(int number) const;

    // What the manager holds; for the device controller's developer view and tests.
    const MouseCommonStruct &currentProfile() const { return profile; }
    int currentConfigureNumber() const { return configureNumber; }
    bool isDeviceOpen() const { return deviceOpen; }
    QString mouseName() const { return m_mouseName; }

signals:
    void sigNoUsefulMacroID();

private:
    // The transport call tried up to three times, `waitMs` before each try.
    bool tryThreeTimes(const std::function<bool()> &call, int waitMs = 0) const;
    // Puts back the profile of before a failed device write; returns failure.
    BOOL keepProfile(const MouseCommonStruct &before);
    // S1: the whole profile into the selected configuration file.
    void saveProfileToSelectedFile();
    // S2: the report rate once more (the firmware drops it after other writes); result unused.
    void resendReportRate();
    bool writeKeyTable();
    bool writeMacroBlock(int slot, const PloverDeviceData::MacroBlockBytes &block);
    // Blocks of the macros a record's buttons name, read from configuration `number`; false
    // when one of them does not fit its block.
    bool macroBlocksOfConfiguration(const MouseCommonStruct &record, int number,
                                    QList<std::pair<int, PloverDeviceData::MacroBlockBytes>> &blocks) const;
    // Entry of a button in `profile`; buttons without one work on a scratch entry.
    MouseButtonParameter &entryOf(int button);
    void rebuildDpiCodeMap();

    MouseCommonStruct profile;
    std::unique_ptr<JsonHandle> jsonHandle;
    std::unique_ptr<USBDriver_Plover> transport;
    int configureNumber = 1;
    bool deviceOpen = false;
    QString m_mouseName;
    PloverDeviceData::DpiCodeMap dpiCodeMap;
    MouseButtonParameter scratchEntry;
};
