#pragma once

#include "device/common/MacroBlock.h"
#include "device/common/USBDriverManger.h"
#include "device/varen/TranslateStruct.h"
#include "device/varen/USBDriver_Osprey.h"
#include "profile/JsonHandle.h"
#include "profile/MacroCommonStruct.h"
#include "profile/MouseCommonStruct.h"

#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The model manager of the Varen family (mouse types 7, 8, 11, 12, 13). It keeps the mouse's
// 476-byte profile record and the common record with the sixteen button macros, applies every
// change to the common record, writes the whole record to the mouse and saves it into the
// selected configuration file. It also writes button macros into the mouse's macro blocks,
// sends the OLED picture and converts the family's old text configuration files.
//
// Device thread only; no locks. The common record and the macros always hold what the mouse
// and the selected file were last brought to agree on: a change the mouse refused is undone.
class UsbDriverManger_Osprey : public USBDriverManger
{
    Q_OBJECT

public:
    static constexpr int RecordSize = USBDriver_Osprey::RecordSize;
    static constexpr int SettingsOffset = 242; // the GunShootStruct inside the record
    static constexpr int MaxDpiLevels = 7;
    static constexpr int MaxListMacros = 4; // list macros live on buttons 17 to 20
    static constexpr int OldConfigCount = 5;
    // OLED picture: 128 x 32 one-bit pixels in 4 pages of 128 columns; the 1024-byte picture
    // block carries them twice.
    static constexpr int PictureWidth = 128;
    static constexpr int PictureHeight = 32;
    static constexpr int PictureBytes = 512;
    static constexpr int LeftButtonWarning = 6;

    explicit UsbDriverManger_Osprey(QObject *parent = nullptr);
    ~UsbDriverManger_Osprey() override;

    // Keeps a Varen transport; any other transport is deleted (the manager owns what it is
    // given) and none is kept.
    void SetUSBDriver(TovikUSBDriver *transport) override;
    BOOL OpenDevice() override;
    void CloseDevice() override;
    void SetPidVid(USHORT pid, USHORT vid) override;
    // Record byte 0 only; the next write sets it to 1 again.
    BOOL SetCurrentConfigure(int configure) override;
    BOOL GetCurrentConfigure(int *configure) override;
    BOOL GetReportRate(int *index, int configure) override;
    BOOL SetReportRate(int index, int configure) override;
    BOOL SetCPIList(QList<DWORD> values, QList<BOOL> enabled, int configure) override;
    BOOL GetYaQiangPoint(char *point, int configure) override;
    BOOL SetYaQiangPoint(int point, int configure) override;
    BOOL SetLightParameter(LightColorParam light, int configure) override;
    BOOL GetLightParameter(LightColorParam *light, int configure) override;
    BOOL SetMouseColor(bool isWheelLightChange, COLORREF color, int configure) override;
    BOOL SetMouseLightMode(bool isWheelLightChange, int mode, int configure) override;
    BOOL SetContinueLightDegree(bool isWheelLightChange, int brightness, int configure) override;
    BOOL SetBreathSpeed(bool isWheelLightChange, int speed, int configure) override;
    BOOL ChangeButtonToKey(int button, uint vkCode, int modifyKey, int changeType, int configure) override;
    BOOL WriteSingleMacro(int button, QString macroFilePath) override;
    BOOL WriteListMacro(QStringList macroFilePaths) override;
    BOOL SetChangeButtonToMacro(int button, int unused, int value) override;
    BOOL WriteImageToMouse(MouseType type, QString configNumber, int pictureNumber, int configure) override;
    BOOL SetOLEDScreenParameter(int behaviour) override;
    BOOL SetOLEDScreenLightIntensity(int intensity) override;
    void SetMouseName(QString modelWord) override;
    BOOL CompareFileAndMouse() override;
    BOOL GetProfileData() override;
    BOOL GetFwVersion(int *version) override;
    BOOL SetConfigureNumber(int number) override;
    BOOL LoadConfigFileByNumber(int number) override;
    void SaveConfigFileByConfigureNumber(int number) override;
    BOOL WriteProfileToMouse() override;
    BOOL GetBatteryPower(DWORD *value) override;
    void TurnOldTxtFileToNewJsonFile() override;
    void CreateDefaultOldTxtFiles() override;
    void RemoveOldTxtFiles() override;
    int GetOLEDScreenLightIntensity() override;
    int GetOLEDScreenParameter() override;
    int GetErrorCount() override;

    virtual BOOL GetYaQiangNumber(char *number);
    virtual BOOL SetYaQiangNumber(int number);

    // The 512 picture bytes of a 128 x 32 one-bit image (least significant bit first): page p
    // holds rows 8p to 8p + 7, byte x of it column x with row 8p in bit 7; a bit is set where
    // the image's bit is 0. False unless the image holds 512 bytes and `length` is 512.
    static bool ImageToByteArr(const QImage &image, BYTE *out, int length);

    // The buttons whose macros the mouse keeps, ascending: 1 to 5, 8 to 14, and the list
    // macros 17 to 20.
    static const std::array<int, 16> &macroButtons();
    // The macro block of a button; 0 when the mouse keeps no macro for it.
    int blockNumberOf(int button) const;
    // The old text file of configuration n (0 the factory one); creates its folder.
    QString getOldConfigFilePath(int n) const;

    // What the manager holds, for the device controller's developer view and the tests.
    const MouseCommonStruct &commonProfile() const { return commonRecord; }
    const MacroCommonStruct &buttonMacro(int button) const;
    int configureNumberValue() const { return configureNumber; }

private:
    using Change = std::function<void(MouseCommonStruct &)>;

    // "Write and save": applies the change, writes the record, runs `afterWrite`, saves the
    // selected configuration. A refused write undoes the change and saves nothing.
    BOOL applyWriteAndSave(const Change &change, const std::function<void()> &afterWrite = nullptr);
    // Saves into configuration n; false when n names no configuration or a write failed.
    bool saveConfigFile(int number);
    BOOL writeButtonMacro(int button);
    void loadButtonMacroFromFile(const QString &path, int button, int macroType);
    // True (and warning 6 emitted) when changing `button` would leave no left click.
    bool leftButtonGuardRefuses(int button);
    MacroCommonStruct &macroOf(int button);
    MCLightStruct &zoneOf(bool isWheel);
    // Current level and level count the device can take; false when there is no level.
    bool normaliseDpiLevels();
    int selectedConfigId() const;

    USBDriver_Osprey *m_pUSBDriver = nullptr; // owned
    std::array<BYTE, RecordSize> deviceRecord{};
    bool isOpened = false;
    int configureNumber = 1;
    int errorCount = 0;
    QString mouseName;
    TranslateStruct translator;
    MouseCommonStruct commonRecord;
    QMap<int, MacroCommonStruct> buttonMacros; // one entry for each of macroButtons()
    JsonHandle jsonHandle;
};
