#pragma once

#include "device/common/USBDriverManger.h"
#include "device/tovik/TovikMemoryLayout.h"
#include "profile/MacroCommonStruct.h"
#include "profile/MouseCommonStruct.h"

#include <map>
#include <memory>

class TranslateStructTovik;
class USBDriverFalcon;

// The model manager of the Tovik family: types 9 and 17 here, the Ibis and Merlin lines in the
// subclasses below. It turns each operation of the device controller into accessor calls on the
// family's transport, keeps the mouse's profile (what was last read from or written to it) and
// stores it into the selected configuration file after every change, and converts between the
// common record and the device's bytes through the model's translator, the one encoding of keys,
// DPI codes, records and macro blocks. Device thread only; the configuration files are shared
// with the GUI thread through JsonHandle's lock.
//
// Setting operations change the kept profile only once the mouse accepted the write, so the
// profile never claims what the mouse does not hold; a failed write returns FALSE and the file
// is left alone.
class UsbDriverMangerFalcon : public USBDriverManger
{
    Q_OBJECT

public:
    explicit UsbDriverMangerFalcon(QObject *parent = nullptr);
    ~UsbDriverMangerFalcon() override;

    // ---- The manager interface ----
    // Keeps a Tovik transport (another family's is deleted) and creates the model's translator.
    void SetUSBDriver(TovikUSBDriver *transport) override;
    BOOL OpenDevice() override;
    void CloseDevice() override;
    void SetPidVid(USHORT pid, USHORT vid) override;
    BOOL SetCurrentConfigure(int configure) override;
    BOOL GetCurrentConfigure(int *configure) override;
    // Rate index 3, 2, 1, 0 for an interval of 1, 2, 4, 8 ms; any other interval as it is.
    BOOL GetReportRate(int *index, int configure) override;
    BOOL SetReportRate(int index, int configure) override;
    BOOL GetSilentHeight(int *value, int configure) override;
    BOOL SetSilentHeight(int value, int configure) override;
    // The DPI page's lists of the selected configuration file, seven each.
    BOOL GetCPIStageMatrix(QList<DWORD> *values, QList<BOOL> *enabled, int configure) override;
    BOOL SetCPIList(QList<DWORD> values, QList<BOOL> enabled, int configure) override;
    BOOL GetYaQiangPoint(char *point, int configure) override;
    BOOL SetYaQiangPoint(int point, int configure) override;
    // Logo zone only (the family has one light zone); neither changes the kept profile.
    BOOL SetLightParameter(LightColorParam light, int configure) override;
    BOOL GetLightParameter(LightColorParam *light, int configure) override;
    BOOL SetMouseColor(bool isWheelLightChange, COLORREF color, int configure) override;
    BOOL SetMouseLightMode(bool isWheelLightChange, int mode, int configure) override;
    BOOL SetContinueLightDegree(bool isWheelLightChange, int brightness, int configure) override;
    BOOL SetBreathSpeed(bool isWheelLightChange, int speed, int configure) override;
    // Buttons 1..11. Refused (TRUE, with sig_WarningOnlyLeftButton(6)) when the change would
    // take away the only left button.
    BOOL ChangeButtonToKey(int button, uint vkCode, int modifyKey, int changeType, int configure) override;
    BOOL WriteSingleMacro(int button, QString macroFilePath) override;
    // One path: a single macro of button 1. Two or three: the list macro of button 1. More
    // than the three list slots, or none, is refused before anything is written.
    BOOL WriteListMacro(QStringList macroFilePaths) override;
    // Picture text "0" removes the user picture; any other text is the configuration number
    // whose "drawImage.BMP" goes to picture `pictureNumber`.
    BOOL WriteImageToMouse(MouseType type, QString configNumber, int pictureNumber, int configure) override;
    BOOL ReadImageFromMouse(int pictureNumber, QImage *image, int configure) override;
    BOOL ReadMouseBlock(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9,
                        int a10, int a11, int a12, int a13, int a14) override;
    // `out` holds 13 values (picture selector, OLED word, screen code, two reserved words, the
    // eight parameter bytes).
    BOOL ReadMouseParameters(int *out, int configure) override;
    // Through a receiver: the product id of the mouse paired with it.
    BOOL GetMousePid(int *pid) override;
    BOOL SetOLEDScreenParameter(int behaviour) override;
    BOOL SetOLEDScreenLightIntensity(int intensity) override;
    // The whole profile and the macros of the used slots, from the mouse.
    BOOL GetProfileData() override;
    BOOL CompareFileAndMouse() override;
    BOOL WriteSettingsToMouse() override;
    BOOL GetFwVersion(int *version) override;
    BOOL SetConfigureNumber(int number) override;
    void SaveConfigFileByConfigureNumber(int number) override;
    BOOL LoadConfigFileByNumber(int number) override;
    BOOL WriteProfileToMouse() override;
    BOOL GetBatteryPower(DWORD *value) override;
    // Old text configurations of an earlier program version are put aside under a backup name,
    // never deleted.
    void TurnOldTxtFileToNewJsonFile() override;
    void CreateDefaultOldTxtFiles() override;
    void RemoveOldTxtFiles() override;
    int GetOLEDScreenLightIntensity() override;
    int GetOLEDScreenParameter() override;

    // ---- Added by this family ----
    // Gives `button` the macro of `slot` (key code 05 00 slot 00) and saves.
    virtual BOOL writeMacroKeyCode(int button, int slot, int ignored, int mode);
    // Offset of the button's key code from its mode's base (0x200 + 4 * position).
    virtual int keyOffset(int button);
    // `defaultLevelIndex`: the level the mouse switches to when it has that many levels.
    virtual BOOL setCPIList(QList<DWORD> values, QList<BOOL> enabled, int mode, int defaultLevelIndex);
    virtual TranslateStructTovik *createTranslator();

    // ---- State, for the device controller and tests ----
    const MouseCommonStruct &currentProfile() const { return m_profile; }
    int configureNumber() const { return m_configureNumber; }
    // The macro read from the mouse for a button of the macro table (an empty macro for others).
    MacroCommonStruct heldMacro(int button) const;

    // Battery percentage of a raw reading.
    static int batteryPercent(DWORD raw);
    // Macro slot of a button: its single-macro slot, 0..2 for the list-macro buttons 17..19.
    static int macroSlotIndex(int button);
    // The old text configuration i of the model (0 the factory one, 1..5 the user ones); creates
    // its folder.
    static QString getConfigFilePath(int type, int i);

protected:
    // `defaultLevelIndex` is the only number the model lines differ in besides their translator.
    UsbDriverMangerFalcon(int defaultLevelIndex, QObject *parent);

private:
    // The transport and translator are there (SetUSBDriver came); logs when not.
    bool ready() const;
    // Changes that reach the mouse save the kept profile into the selected configuration.
    bool saveProfile();
    bool saveProfileInto(int id);
    // The selected configuration id of the store, -1 when none.
    int selectedConfigId() const;
    MouseType mouseType() const;

    bool checkCurrentButtonIsLeftButton(int button) const;
    bool checkIsChangeOnlyLeftButton(int button) const;
    // Emits the warning when the change would take the only left button.
    bool refuseChangeOfOnlyLeftButton(int button);
    // The button's new entry for a change, false for a change type this family does not know.
    bool entryOfChange(int button, uint vkCode, int modifyKey, int changeType,
                       MouseButtonParameter &entry) const;
    BOOL writeButtonEntry(int button, const MouseButtonParameter &entry, int mode);
    BOOL clearListMacro();
    void clearButtonMacro(int button);
    // Reads the macro library file, encodes it and writes it to the button's slot.
    BOOL writeMacroFile(int button, const QString &path, MacroCommonStruct &entry, bool listArea);
    // False (logged) when the macro has more items than a slot holds.
    bool encodeMacro(const MacroCommonStruct &macro, TovikMacroBlock &block) const;
    // The macros of the table into their single-macro slots; false when one was not written.
    bool writeHeldMacros();
    BOOL writeScreenCode(int behaviour);
    BOOL writeLogoColor(COLORREF color, int configure);
    // The 16-byte DPI table of the enabled levels (up to `levels`) as the mouse takes it;
    // returns how many levels are enabled.
    int dpiCodeTable(const std::int16_t *values, const std::uint8_t *enabled, int levels,
                     BYTE table[TovikMemory::DpiTableSize]) const;
    BOOL readMacroTable();

    int m_defaultLevelIndex;
    std::unique_ptr<TranslateStructTovik> m_translator;
    std::unique_ptr<USBDriverFalcon> m_transport;
    MouseCommonStruct m_profile;
    // The macros found on the mouse, by button.
    std::map<int, MacroCommonStruct> m_macroTable;
    int m_configureNumber = 1;
};

// Types 10, 14 and 15: the Ibis translator (DPI in steps of 100 from 200, its own key order);
// a new list of levels starts at the third.
class UsbDriverMangerIbis : public UsbDriverMangerFalcon
{
    Q_OBJECT

public:
    explicit UsbDriverMangerIbis(QObject *parent = nullptr);

    TranslateStructTovik *createTranslator() override;
};

// Type 16: the Falcon keys with the Ibis DPI codes and default level.
class UsbDriverMangerMerlin : public UsbDriverMangerFalcon
{
    Q_OBJECT

public:
    explicit UsbDriverMangerMerlin(QObject *parent = nullptr);

    TranslateStructTovik *createTranslator() override;
};
