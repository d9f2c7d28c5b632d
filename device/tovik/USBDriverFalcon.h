#pragma once

#include "device/common/TwoChannelTransport.h"
#include "device/tovik/HidParse.h"
#include "device/tovik/TovikMemoryLayout.h"

#include <QImage>
#include <QString>

// The HID transport of the Tovik family (types 9, 10, 14 to 17 and their receivers). Every
// command is one 32-byte output frame with report id 0xBA; every answer a 32-byte input report
// fetched on demand, status first (1 done, 0 failed: send again, 2 busy: read again). On top of
// that exchange: the command set A1 to AB, memory reads and writes in chunks of 24 bytes, and
// the accessors of each setting at its place in memory (TovikMemoryLayout.h). The device is
// found and opened through the HidParse functions; its one vendor collection is both channels
// of the shared skeleton, and frames go out through the channel's report core. Device thread
// only; waits go through the clock.
class USBDriverFalcon : public TwoChannelTransport
{
    Q_OBJECT

public:
    enum ConnectionMode { DeviceWiredDefault = 0, DeviceWireless24G = 1 };

    static constexpr std::uint8_t ReportId = 0xBA;
    static constexpr int FrameSize = 32;
    static constexpr int MaxRequest = 30;     // after the report id and the connection marker
    static constexpr int MaxRawRequest = 31;  // after the report id
    static constexpr int AnswerSize = 32;
    static constexpr std::uint8_t WiredMarker = 0xFF;
    static constexpr std::uint8_t WirelessMarker = 0xA5;
    static constexpr USHORT VendorUsagePage = 0xFF00;
    static constexpr USHORT VendorUsage = 0x0E;
    // Commands (request byte 0).
    static constexpr BYTE CmdSetMode = 0xA1;
    static constexpr BYTE CmdGetMode = 0xA2;
    static constexpr BYTE CmdVersion = 0xA3;
    static constexpr BYTE CmdRead = 0xA4;
    static constexpr BYTE CmdWrite = 0xA5;
    static constexpr BYTE CmdWorkMode = 0xA7;
    static constexpr BYTE CmdBootLoader = 0xA8;
    static constexpr BYTE CmdDeviceWord = 0xA9;
    static constexpr BYTE CmdBattery = 0xAA;
    static constexpr BYTE CmdAB = 0xAB;
    // A memory command: the command, the length, the 32-bit address, then a write's data; its
    // answer: the status, three bytes, then the data read.
    static constexpr int MemoryRequestHead = 6;
    static constexpr int MemoryAnswerHead = 4;
    // Answer statuses.
    static constexpr BYTE StatusFailed = 0;
    static constexpr BYTE StatusDone = 1;
    static constexpr BYTE StatusBusy = 2;
    // Replies read by GetBatteryWord after its one frame.
    static constexpr int BatteryWordReads = 5;
    static constexpr int PictureBytes = TovikMemory::PictureSize;

    explicit USBDriverFalcon(QObject *parent = nullptr);
    ~USBDriverFalcon() override;

    // ---- Base operations ----
    BOOL FindHIDDevice() override;
    void UnInitDevice() override;
    void SetPidVid(USHORT pid, USHORT vid) override;
    BOOL SetCurrentConfigure(int mode) override;
    BOOL GetCurrentConfigure(int *mode) override;
    BOOL GetFwVersion(DWORD *version) override;
    BOOL GetWorkMode() override;
    BOOL EnterBootLoader() override;
    BOOL GetDeviceWord(WORD *value) override;
    BOOL GetBatteryRaw(DWORD *value) override;
    BOOL SendCommandAB(BYTE value) override;
    // The mode area: ReadModeArea and WriteModeArea.
    BOOL ReadDeviceArea(BYTE *data, int length, DWORD mode) override;
    BOOL WriteDeviceArea(const BYTE *data, int length, DWORD mode) override;
    // At least 32 bytes (a multiple of 4) from base + 0x400; any mode number.
    BOOL ReadModeArea(BYTE *data, int length, DWORD dwMode);
    // At most 32 bytes (a multiple of 4) to base + 0x400; any mode number.
    BOOL WriteModeArea(const BYTE *data, int length, DWORD dwMode);
    BOOL ReadModeEEPROM(BYTE *data, int length, DWORD dwMode, int offset) override;
    BOOL WriteModeEEPROM(const BYTE *data, int length, DWORD dwMode, int offset) override;
    BOOL GetKeyCode(int key, DWORD *code, DWORD dwMode) override;
    BOOL SetKeyCode(int key, DWORD code, DWORD dwMode) override;
    BOOL GetReportInterval(DWORD *interval, DWORD dwMode) override;
    BOOL SetReportInterval(DWORD interval, DWORD dwMode) override;
    BOOL GetSilentHeight(DWORD *value, DWORD dwMode) override;
    BOOL SetSilentHeight(DWORD value, DWORD dwMode) override;
    BOOL ReadDPITable(BYTE *data, int length, DWORD dwMode) override;
    // A whole 16-byte table keeps the highest-level byte the mouse holds (read first).
    BOOL WriteDPITable(const BYTE *data, int length, DWORD dwMode) override;
    BOOL GetDpiLedRateLightIntensity(BYTE *dpiLevel, BYTE *lightMode, BYTE *breathRate, BYTE *intensity,
                                     DWORD dwMode) override;
    BOOL SetDpiLedRateLightIntensity(BYTE dpiLevel, BYTE lightMode, BYTE breathRate, BYTE intensity,
                                     DWORD dwMode) override;
    BOOL GetCurrentDpiLevel(BYTE *level, DWORD dwMode) override;
    BOOL SetCurrentDpiLevel(BYTE level, DWORD dwMode) override;
    BOOL GetLightMode(BYTE *value, DWORD dwMode) override;
    BOOL SetLightMode(BYTE value, DWORD dwMode) override;
    BOOL GetBreathRate(BYTE *value, DWORD dwMode) override;
    BOOL SetBreathRate(BYTE value, DWORD dwMode) override;
    BOOL GetLightIntensity(BYTE *value, DWORD dwMode) override;
    BOOL SetLightIntensity(BYTE value, DWORD dwMode) override;
    BOOL GetDisplayListWord(DWORD *value, DWORD dwMode) override;
    BOOL SetDisplayListWord(DWORD value, DWORD dwMode) override;
    BOOL GetOledBrightness(BYTE *value, DWORD dwMode) override;
    BOOL SetOledBrightness(BYTE value, DWORD dwMode) override;
    BOOL SetOledScreenCode(BYTE code, BYTE offFlag, DWORD dwMode) override;
    BOOL GetListMacroPointer(BYTE *value, DWORD dwMode) override;
    BOOL SetListMacroPointer(BYTE value, DWORD dwMode) override;
    // `offset` in bytes from the first colour entry.
    BOOL GetLedColor(DWORD *color, int offset, DWORD dwMode) override;
    BOOL SetLedColor(DWORD color, int offset, DWORD dwMode) override;
    BOOL SetLedColorMatrixAll(const DWORD *colors, int count, DWORD dwMode) override;
    BOOL GetBatteryWord(int *value) override;
    void SetWiredWirelessString(const QString &wired, const QString &receiver) override;

    // ---- Operations of this family ----
    using TovikUSBDriver::GetProfileData;
    using TovikUSBDriver::SetProfileData;
    // The record of the mouse's current mode: A2, A9 and AA answers, key table, settings.
    virtual BOOL GetProfileData(TovikProfileRecord *record);
    // Writes the record's key table and settings block into the current mode.
    virtual BOOL SetProfileData(const TovikProfileRecord *record);
    // Refuses an index above the last level (0xFF would come from a list with no level).
    virtual BOOL SetHighestDpiLevel(BYTE level, DWORD dwMode);
    virtual BOOL GetHighestDpiLevel(BYTE *level, DWORD dwMode);
    virtual BOOL GetLedColorMatrixAll(DWORD *colors, int count, DWORD dwMode);
    virtual BOOL SetPictureSelector(DWORD value, DWORD dwMode);
    virtual BOOL GetPictureSelector(DWORD *value, DWORD dwMode);
    virtual BOOL SetParameterByte(int index, BYTE value, DWORD dwMode);
    virtual BOOL GetParameterByte(int index, BYTE *value, DWORD dwMode);
    virtual BOOL SetOledWord(DWORD value, DWORD dwMode);
    virtual BOOL GetOledWord(DWORD *value, DWORD dwMode);
    virtual BOOL GetOledScreenCode(BYTE *code, DWORD dwMode);     // 0 when the read fails
    virtual BOOL SetListMacroCount(BYTE count, DWORD dwMode);
    virtual BOOL GetListMacroCount(BYTE *count, DWORD dwMode);    // 0 when the read fails
    virtual BOOL SetReserved4B0(DWORD value, DWORD dwMode);
    virtual BOOL GetReserved4B0(DWORD *value, DWORD dwMode);
    virtual BOOL SetReserved4B4(DWORD value, DWORD dwMode);
    virtual BOOL GetReserved4B4(DWORD *value, DWORD dwMode);
    virtual BOOL WritePicture(int picture, const BYTE *bytes);   // 384 bytes
    virtual BOOL ReadPicture(int picture, BYTE *bytes);          // 384 bytes

    // The two bytes of the paired mouse's product id (read through a receiver).
    BOOL GetMousePid(BYTE *low, BYTE *high);
    // Writes a macro block (its length word says how much) into single slot i or list slot i.
    // A block that claims more than its slot is refused.
    BOOL WriteMacroBlock(int slot, const TovikMacroBlock &block, bool list);
    // The slot's block, or zeros when the slot is empty or cannot be read; FALSE for a slot
    // index of 11 or more or a failed read.
    BOOL ReadMacroBlock(TovikMacroBlock *block, int slot, bool list);
    BOOL IsMacroSlotFree(int slot);

    // ---- Building blocks ----
    BOOL SendFrame(const BYTE *request, int length);
    BOOL SendRawFrame(const BYTE *request, int length);
    BOOL ReadReply(BYTE *destination, int length);
    // The answer loop of one send: 1 done, 0 failed, 2 anything else after the last read.
    int PollReply(BYTE *destination, int length);
    // One command with its retries; the answer overwrites `buffer`, which holds at least
    // max(requestLength, answerLength) bytes.
    BOOL Transact(BYTE *buffer, int requestLength, int answerLength);
    BOOL ReadEEPROM(DWORD address, int length, BYTE *destination);
    BOOL WriteEEPROM(DWORD address, int length, const BYTE *source);
    // A 64 x 48 one-bit image to the mouse's 384 picture bytes and back.
    static BOOL ImageToByteArr(const QImage &image, BYTE *destination, int length);
    static BOOL ByteArrToImage(QImage *image, const BYTE *bytes, int length);

    // ---- State ----
    int connectionMode() const { return m_connectionMode; }
    void setConnectionMode(int mode) { m_connectionMode = mode; }
    QString wiredIdentity() const { return m_wiredIdentity; }
    QString receiverIdentity() const { return m_receiverIdentity; }
    int currentMode() const { return m_currentMode; }
    // INVALID_HANDLE_VALUE (InvalidHidHandle) while closed, 0 after a failed open.
    HidHandle deviceHandle() const { return m_deviceHandle; }

signals:
    void sigMsg(QString message);
    void sigWriteIntoMouseSucced();

protected:
    // The family is opened through OpenHidDevice, never by the skeleton's search.
    bool placeInterface(const ProbedInterface &probed, std::uint32_t reportId) override;

private:
    bool deviceOpen() const;
    bool validMode(DWORD mode) const;
    void log(const QString &line);
    // One command of a fixed request and answer length; the answer in `answer` on success.
    BOOL command(std::initializer_list<BYTE> request, int answerLength, BYTE *answer);
    BOOL readDwordAt(DWORD mode, DWORD offset, DWORD *value);
    BOOL writeDwordAt(DWORD mode, DWORD offset, DWORD value);
    BOOL readByte(DWORD mode, DWORD wordOffset, int byteIndex, BYTE *value);
    // Reads the 4-byte word (8 bytes for the parameter row), changes one byte, writes it back;
    // nothing is written when the read fails.
    BOOL changeByte(DWORD mode, DWORD wordOffset, int wordSize, int byteIndex, BYTE value);
    // One frame: the bytes after the report id.
    BOOL sendReport(const BYTE *frame);
    // A memory read (into) or write (from) in chunks of 24 bytes.
    BOOL transferChunks(DWORD address, int length, BYTE *into, const BYTE *from);
    void takeHandle(HidHandle handle);
    DWORD macroAddress(int slot, bool list) const;

    HidHandle m_deviceHandle = InvalidHidHandle;
    int m_connectionMode = DeviceWireless24G;
    QString m_wiredIdentity;
    QString m_receiverIdentity;
    int m_pollInterval = 10;
    int m_pollCount = 25;
    int m_sendAttempts = 4;
    int m_currentMode = 0;
};
