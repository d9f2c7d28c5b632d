#pragma once

#include "device/common/MacroBlock.h"
#include "device/common/TwoChannelTransport.h"

#include <QList>

#include <array>
#include <vector>

// The HID transport of the Varen family (mouse types 7, 8, 11, 12, 13): a 6-byte command
// collection and a 1032-byte bulk collection on usage page 0xFF00. It moves the 476-byte
// profile record, 1024-byte macro blocks and the picture block; it knows only the record's
// outer frame and its two checks. Device thread only; waits go through the clock.
class USBDriver_Osprey : public TwoChannelTransport
{
    Q_OBJECT

public:
    static constexpr std::uint16_t VendorUsagePage = 0xFF00;
    static constexpr int BlockSize = 1024;
    static constexpr int SlotCount = 25;
    static constexpr int RecordSize = 476;
    static constexpr int PayloadOffset = 8;          // data start in a bulk report
    static constexpr int ProfilePayloadRecordBytes = 504;
    static constexpr int BlockNumberCount = 24;
    static constexpr int ReadMacroBlockCount = 17;
    static constexpr std::uint8_t ReplyReportId = 6;
    static constexpr std::uint8_t PictureBlockNumber = 0x80;
    // Two header bytes and 2-byte items fill a 1024-byte block: 511 items at most.
    static constexpr int MaxMacroItems = (BlockSize - 2) / 2;
    static constexpr int StatusPolls = 4;
    // A bound for the file read of an input report, which would otherwise wait for ever.
    static constexpr int ReadTimeoutMs = 300;

    enum StatusIndex { ProfileStatus = 1, MacroStatus = 2, PictureStatus = 3 };

    explicit USBDriver_Osprey(QObject *parent = nullptr);
    ~USBDriver_Osprey() override;

    BOOL WriteMacroBlocks(const QList<MacroBlock> &blocks) override;
    BOOL WriteBlock80(const BYTE *data) override;
    BOOL ReadBlock80(BYTE *data) override;
    BOOL GetProfileData(BYTE *record) override;
    BOOL SetProfileData(const BYTE *record) override;

    virtual BOOL ReadMacroBlocks(QList<MacroBlock> &blocks);
    virtual BOOL ReadMacroBlock(int blockNumber, MacroBlock &block);
    virtual BOOL SetFeatureReport(HidChannel &channel, const BYTE *data, int length);
    virtual BOOL GetFeatureReport(HidChannel &channel, BYTE *out, int length);
    virtual BOOL WriteOutputReport(HidChannel &channel, const BYTE *data, int length);
    virtual BOOL ReadInputReport(HidChannel &channel, BYTE *buffer, int length);
    // Checks the model block and fills the trailer and the settings checksum (record of at
    // least 481 bytes).
    virtual bool VerifyProfileRecord(BYTE *record);

    BOOL GetStatus(BYTE *status, int index);
    BOOL SetMacroStruct(const MacroBlock &block, int blockNumber);

    // The weighted sum of the record checks: odd positions once, even positions thrice.
    static quint32 weightedSum(const BYTE *record, int first, int last);
    // Parses a bulk reply holding a macro block; false for an empty block or one without items.
    static bool ParseMacroBlock(const BYTE *report, int length, MacroBlock &block);

    const QList<int> &blockNumberList() const { return blockNumbers; }
    const BYTE *deviceSlot(int slot) const { return deviceBuffer.data() + slot * BlockSize; }
    BYTE lastTrailerByte() const { return trailerByte; }
    int builtMacroCount() const { return macroCount; }

protected:
    bool placeInterface(const ProbedInterface &probed, std::uint32_t reportId) override;

private:
    bool sendCommand(std::initializer_list<int> bytes);
    bool BuildMacroBlocks(const QList<MacroBlock> &blocks);
    bool replyMatches(const BYTE *report, int code, int blockNumber) const;
    // 84 n 00 and its answer, which must be for block n.
    bool fetchMacroBlock(int blockNumber, std::vector<BYTE> &report);
    // Waits, then polls the status of `index`; true only when it reads 0.
    bool statusDoneAfter(int waitMs, int index);

    std::vector<BYTE> deviceBuffer;
    BYTE macroCount = 0;
    QList<int> blockNumbers;
    BYTE trailerByte = 0;
    BYTE trailerAdjust = 0;
};
