#pragma once

#include "device/common/TwoChannelTransport.h"

#include <QString>

#include <array>
#include <cstddef>
#include <initializer_list>

// What the two information blocks of a Corvo mouse hold (commands 0x94 and 0x14).
struct CorvoInfoRecord
{
    quint32 value = 0;     // bytes 4 and 5 of block 1
    quint16 firstWord = 0; // bytes 0 and 1 of block 1
    quint16 secondWord = 0; // bytes 2 and 3 of block 1
    QString firstText;     // block 1 from byte 18
    QString secondText;    // block 2 from byte 2
};

// The HID transport of the Corvo family (mouse types 2 to 6): short feature-report commands
// answered by an echoing feature report, bulk data as 32-byte input and output reports.
// Serves one call at a time from the device thread; every wait goes through the clock.
class USBDriver_Plover : public TwoChannelTransport
{
    Q_OBJECT

public:
    static constexpr std::uint16_t VendorUsagePage = 0xFF01;
    static constexpr int BufferSize = 255;
    static constexpr int DataLength = 32;         // data bytes of an input or output report
    static constexpr int ReplyLength = 8;         // reply bytes after the report id
    static constexpr int CommandLength = 8;       // command bytes the operations pass
    static constexpr int InfoBlockSize = 64;
    static constexpr int MacroSlotCount = 8;
    // The file reads of a report have no bound of their own; this one lets the three read
    // rounds of 0x91 and 0x92 and the manager's tries happen on a mouse that stays silent.
    static constexpr int ReadTimeoutMs = 300;
    // Fixed guard of command 0x0F; the firmware only acts on this exact word and value.
    static constexpr std::array<BYTE, 4> GuardWord{{0x5A, 0xA5, 0xC3, 0x3C}};
    static constexpr std::array<BYTE, 2> GuardValue{{0x96, 0x69}};

    explicit USBDriver_Plover(QObject *parent = nullptr);
    ~USBDriver_Plover() override;

    BOOL FindHIDDevice() override;
    BOOL GetFwVersion(DWORD *version) override;
    BOOL ReadDeviceArea(BYTE *data, int length, DWORD mode) override;
    BOOL WriteDeviceArea(const BYTE *data, int length, DWORD mode) override;
    BOOL GetReportInterval(DWORD *interval, DWORD mode = 0) override;
    BOOL SetReportInterval(DWORD interval, DWORD mode = 0) override;
    BOOL ReadDPITable(BYTE *data, int length, DWORD mode = 0) override;
    BOOL WriteDPITable(const BYTE *data, int length, DWORD mode = 0) override;
    BOOL GetCurrentDpiLevel(BYTE *level, DWORD mode = 0) override;
    BOOL SetCurrentDpiLevel(BYTE level, DWORD mode = 0) override;
    BOOL GetLedColor(DWORD *color, int offset = 0, DWORD mode = 0) override;
    BOOL SetLedColor(DWORD color, int offset = 0, DWORD mode = 0) override;
    void SetWiredWirelessString(const QString &wired, const QString &receiver) override;

    // The key table (64 bytes); the named form of the shared device-area pair.
    BOOL ReadKeyMatrix(BYTE *data, int length);
    BOOL WriteKeyMatrix(const BYTE *data, int length);

    // Own operations.
    virtual BOOL WriteMacroBlock(int slot, const BYTE *data, int length, int kind);
    virtual BOOL SendGuardedCommand0F();
    virtual BOOL Check8F();
    virtual BOOL SetFeatureReport(HidChannel &channel, const BYTE *bytes, int length);
    virtual BOOL GetFeatureReport(HidChannel &channel, BYTE *out, int length);
    virtual BOOL WriteOutputReport(HidChannel &channel, BYTE *buffer, int length);
    // Reads one report of `length` data bytes into buffer (byte 0 the report id, so the buffer
    // holds length + 1). With `received` given, a shorter report is accepted and its size told.
    virtual BOOL ReadInputReport(HidChannel &channel, BYTE *buffer, int length, int *received = nullptr);
    virtual BOOL ReadInputBlocks(HidChannel &channel, BYTE *out, int length);
    virtual BOOL WriteOutputBlocks(HidChannel &channel, const BYTE *data, int length);
    virtual BOOL SetValue04(BYTE value);
    virtual BOOL GetValue84(BYTE *value);
    virtual BOOL SendCommand08();
    virtual BOOL ReadInfoBlocks(CorvoInfoRecord *record);
    virtual BOOL ReadBlock89(BYTE *data, int length);
    virtual BOOL SetFlags03(bool first, bool second);
    virtual BOOL GetValue83(BYTE *value);
    virtual BOOL WriteInfoBlocks(const CorvoInfoRecord &record);

    BOOL GetLedEffect(BYTE *mode, BYTE *first, BYTE *second);
    BOOL SetLedEffect(BYTE mode, BYTE first, BYTE second);

    // For the developer view and tests.
    QString identityText() const { return identity; }

protected:
    bool placeInterface(const ProbedInterface &probed, std::uint32_t reportId) override;

private:
    bool sendCommand(std::initializer_list<int> bytes);
    bool fetchReply();
    bool echoIs(std::initializer_list<int> bytes) const;
    // Command, wait, reply, echo check: the exchange of every command that answers.
    bool queryExchange(std::initializer_list<int> bytes, int waitMs, std::initializer_list<int> echo);

    QString identity;
    BYTE sendBuffer[BufferSize];
    BYTE replyBuffer[BufferSize];
};
