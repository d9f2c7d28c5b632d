/*
 * Moves the profile record, macro blocks and the picture block between host and mouse over two HID
 * feature collections: a short command collection that asks for data, and a 1032-byte bulk
 * collection that carries it both ways. A read sends a command, fetches the bulk reply and accepts
 * it only when its report id, command code and block number match the request. A write sends a
 * bulk payload with a 7-byte header, waits, then polls the status until the matching status byte
 * reads 0. deviceBuffer holds slot 0 as the profile area and slots 1 to 24 as built macro blocks.
 * trailerByte comes from the last GetProfileData and goes into every later record check, so a read
 * should come before a write.
 */
#include "device/varen/USBDriver_Osprey.h"

#include "device/common/CurrentMouseType.h"
#include "device/common/VendorInterfaceProbe.h"
#include "platform/Clock.h"
#include "platform/hid/VarenModelCheck.h"
#include "profile/DebugLog.h"

#include <algorithm>
#include <cstring>

namespace {

// placeInterface sorts interfaces by feature report length: this length marks the bulk collection
// and CommandFeatureLength the command collection.
constexpr std::uint16_t BulkFeatureLength = 1032;
constexpr std::uint16_t CommandFeatureLength = 6;
// Inclusive record range summed for the model check in VerifyProfileRecord.
constexpr int ModelBlockFirst = 1;
constexpr int ModelBlockLast = 241;
// Inclusive range summed for the settings checksum stored at 479 and 480; 242 to 475 is 234 bytes,
// the size of the settings area.
constexpr int SettingsFirst = 242;
constexpr int SettingsLast = 475;

void logText(const QString &text)
{
    debugLog(text);
}

} // namespace

USBDriver_Osprey::USBDriver_Osprey(QObject *parent)
    : TwoChannelTransport(VendorUsagePage, QStringLiteral("Osprey"), parent),
      deviceBuffer(std::size_t(SlotCount) * BlockSize, 0)
{
    // Yields the 24 numbers 140, 144, …, 232, one per BlockNumberCount entry; macro list entry i
    // is written to number 140 + 4·i.
    for (int number = 140; number < 236; number += 4)
        blockNumbers.append(number);
}

USBDriver_Osprey::~USBDriver_Osprey() = default;

// ---- Finding the device ----

bool USBDriver_Osprey::placeInterface(const ProbedInterface &probed, std::uint32_t reportId)
{
    // Interfaces of any other feature length return false and are not kept.
    HidChannel *channel = nullptr;
    if (probed.caps.featureReportByteLength == BulkFeatureLength)
        channel = &bulkChannel;
    else if (probed.caps.featureReportByteLength == CommandFeatureLength)
        channel = &commandChannel;
    if (!channel)
        return false;
    fillChannel(*channel, probed, reportId, probed.caps.featureReportByteLength);
    return true;
}

// ---- Channel primitives ----

BOOL USBDriver_Osprey::SetFeatureReport(HidChannel &channel, const BYTE *data, int length)
{
    if (channel.writeHandle == InvalidHidHandle)
        return FALSE;
    // A record or block that does not fit the report is refused whole, never cut.
    const std::vector<BYTE> report = channel.featureReport(data, length, HidChannel::Fit::Refuse);
    return !report.empty() && channel.sendFeature(report) ? TRUE : FALSE;
}

BOOL USBDriver_Osprey::GetFeatureReport(HidChannel &channel, BYTE *out, int length)
{
    // At most the channel's report length is asked for; out receives the first `length` bytes of
    // the fetched report.
    if (!out || length < 0 || length > channel.reportLength)
        return FALSE;
    std::vector<BYTE> report;
    std::size_t received = 0;
    if (!channel.fetchFeature(report, received))
        return FALSE;
    // A report cut short is not the report: its missing bytes would read as data.
    if (!channel.checkAnswer(HidChannel::Transfer::GetFeature, report, received, report.size(), false))
        return FALSE;
    std::copy(report.begin(), report.begin() + length, out);
    return TRUE;
}

BOOL USBDriver_Osprey::WriteOutputReport(HidChannel &channel, const BYTE *data, int length)
{
    return channel.writeOutput(data, length, length + 1) ? TRUE : FALSE;
}

BOOL USBDriver_Osprey::ReadInputReport(HidChannel &channel, BYTE *buffer, int length)
{
    if (!buffer || length < 0)
        return FALSE;
    std::vector<BYTE> report;
    std::size_t received = 0;
    if (!channel.readInput(report, channel.reportLength, ReadTimeoutMs, received))
        return FALSE;
    // Copies at most `length` bytes, fewer when the report is shorter; the rest of `buffer` keeps
    // what it held.
    std::copy(report.begin(), report.begin() + std::min<std::size_t>(std::size_t(length), report.size()), buffer);
    return TRUE;
}

bool USBDriver_Osprey::sendCommand(std::initializer_list<int> bytes)
{
    // Five zeroed bytes, so bytes not listed go out as 0: {0x82} sends 82 00 00 00 00.
    BYTE command[CommandFeatureLength - 1] = {};
    int i = 0;
    for (const int byte : bytes)
        command[i++] = BYTE(byte);
    return SetFeatureReport(commandChannel, command, int(sizeof command));
}

// Only a reply to this very command is data: a stale or foreign answer must not be parsed.
bool USBDriver_Osprey::replyMatches(const BYTE *report, int code, int blockNumber) const
{
    if (report[0] != ReplyReportId || report[1] != BYTE(code))
        return false;
    // A negative block number skips the third check; GetProfileData passes 0, so its reply must
    // carry 0 there.
    return blockNumber < 0 || report[2] == BYTE(blockNumber);
}

// ---- Status ----

BOOL USBDriver_Osprey::GetStatus(BYTE *status, int index)
{
    logText(QStringLiteral("GetStatus"));
    // Index 1 to 3 picks reply byte 2 to 4 as the status of profile, macro or picture.
    if (index < ProfileStatus || index > PictureStatus)
        return FALSE;
    BYTE last = 0;
    // Up to four polls 100 ms apart; each sends 0x82 and reads an 8-byte reply.
    for (int poll = 0; poll < StatusPolls; ++poll) {
        BYTE reply[8] = {};
        if (!sendCommand({0x82}) || !GetFeatureReport(bulkChannel, reply, int(sizeof reply)))
            return FALSE;
        // A reply whose byte 7 is 1 on the first poll fails at once, before any status is read.
        if (reply[0] != ReplyReportId || reply[1] != 0x82 || (poll == 0 && reply[7] == 1))
            return FALSE;
        last = reply[1 + index];
        if (status)
            *status = last;
        if (last == 0)
            return TRUE;
        ClockWait::Sleep(100);
    }
    // After four nonzero reads `status` holds the last value and the call fails.
    logText(QStringLiteral("GetStatus: still %1 after %2 polls").arg(last).arg(StatusPolls));
    return FALSE;
}

// ---- Profile record ----

quint32 USBDriver_Osprey::weightedSum(const BYTE *record, int first, int last)
{
    quint32 sum = 0;
    // Example: record[1] = 2 and record[2] = 5 sum to 2 + 3·5 = 17.
    for (int i = first; i <= last; ++i)
        sum += (i % 2 == 1) ? record[i] : 3u * record[i];
    return sum;
}

bool USBDriver_Osprey::VerifyProfileRecord(BYTE *record)
{
    if (!record)
        return false;
    quint32 sum = weightedSum(record, ModelBlockFirst, ModelBlockLast);
    // trailerAdjust is reset to 0 by GetProfileData, so after a read the sum stays as it is.
    if (trailerByte == 0)
        sum += trailerAdjust;
    else
        sum -= trailerAdjust;
    // Low byte of the sum less record[13], and for mouse type 8 also less record[19], all modulo
    // 256; the high byte takes no such change.
    BYTE low = BYTE(sum & 0xFF);
    low = BYTE(low - record[13]);
    if (currentMouseType == 8)
        low = BYTE(low - record[19]);
    const BYTE high = BYTE((sum >> 8) & 0xFF);
    const VarenModelCheck::Pair expected = VarenModelCheck::pairForType(currentMouseType);
    logText(QString::asprintf("crcNumber VALUE %x %x %x", unsigned(sum), low, high));
    // A mismatch returns before anything is written, so a failing record keeps its trailer and
    // checksum bytes.
    if (low != expected.low || high != expected.high)
        return false;
    // The trailer fills 476 to 478 and the settings checksum 479 (low) and 480 (high), so the
    // record must hold at least 481 bytes.
    record[476] = trailerByte;
    record[477] = trailerAdjust;
    record[478] = 0;
    // Summed after the trailer is written, but 242 to 475 does not reach the trailer, so the order
    // does not change the value.
    const quint32 settingsSum = weightedSum(record, SettingsFirst, SettingsLast);
    record[479] = BYTE(settingsSum & 0xFF);
    record[480] = BYTE((settingsSum >> 8) & 0xFF);
    logText(QString::asprintf("ccrNumber %x %x", record[479], record[480]));
    return true;
}

BOOL USBDriver_Osprey::GetProfileData(BYTE *record)
{
    if (!record)
        return FALSE;
    if (!sendCommand({0x83, 0x00}))
        return FALSE;
    logText(QStringLiteral("GetProfileData len:%1").arg(bulkChannel.reportLength));
    // A full bulk report: 8 bytes before the payload plus one 1024-byte block.
    std::vector<BYTE> report(BulkFeatureLength, 0);
    if (!GetFeatureReport(bulkChannel, report.data(), int(report.size())))
        return FALSE;
    if (!replyMatches(report.data(), 0x83, 0)) {
        logText(QStringLiteral("GetProfileData: not an answer to 0x83"));
        return FALSE;
    }
    // The whole payload goes into slot 0 and only its first 476 bytes into `record`.
    BYTE *area = deviceBuffer.data();
    std::copy(report.begin() + PayloadOffset, report.begin() + PayloadOffset + BlockSize, area);
    std::copy(area, area + RecordSize, record);
    // The payload byte just past the record is kept for the trailer of later writes.
    trailerByte = report[PayloadOffset + RecordSize];
    trailerAdjust = 0;
    logText(QStringLiteral("SetProfileData+++++"));
    // The check runs on slot 0, so the trailer and checksum land there and not in the caller's
    // record, which is already filled even when the check fails.
    return VerifyProfileRecord(area) ? TRUE : FALSE;
}

BOOL USBDriver_Osprey::SetProfileData(const BYTE *record)
{
    if (!record)
        return FALSE;
    BYTE *area = deviceBuffer.data();
    // Only the record part of slot 0 is replaced; bytes 476 on keep what the last read left, or
    // zero before any read.
    std::copy(record, record + RecordSize, area);
    // Header 03 00 00 02 00 00 00, then 504 bytes of slot 0 from offset 7: the record plus 28
    // following bytes.
    BYTE payload[512] = {0x03, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00};
    std::copy(area, area + ProfilePayloadRecordBytes, payload + 7);
    logText(QStringLiteral("SetProfileData+++++"));
    // Verified in the payload copy, so the trailer and checksum go out in the bytes sent while
    // slot 0 stays without them.
    if (!VerifyProfileRecord(payload + 7))
        return FALSE;
    if (!SetFeatureReport(bulkChannel, payload, 7 + ProfilePayloadRecordBytes))
        return FALSE;
    // The write counts only once the profile status reads 0 after 100 ms.
    return statusDoneAfter(100, ProfileStatus) ? TRUE : FALSE;
}

// ---- Macro blocks ----

bool USBDriver_Osprey::ParseMacroBlock(const BYTE *report, int length, MacroBlock &block)
{
    if (length < PayloadOffset + 2)
        return false;
    MacroBlock parsed;
    parsed.header[0] = report[PayloadOffset];
    parsed.header[1] = report[PayloadOffset + 1];
    // A zero header means the block holds no macro.
    if (parsed.header[0] == 0 && parsed.header[1] == 0)
        return false;
    // Items are pairs from payload offset 2 to the first 00 00 pair or the report's end; a
    // 1032-byte report gives at most 511.
    for (int i = PayloadOffset + 2; i + 1 < length; i += 2) {
        if (report[i] == 0 && report[i + 1] == 0)
            break;
        parsed.items.append({report[i], report[i + 1]});
    }
    if (parsed.items.isEmpty())
        return false;
    // `block` changes only on success.
    block = parsed;
    return true;
}

bool USBDriver_Osprey::fetchMacroBlock(int blockNumber, std::vector<BYTE> &report)
{
    if (!sendCommand({0x84, blockNumber, 0x00}))
        return false;
    report.assign(BulkFeatureLength, 0);
    if (!GetFeatureReport(bulkChannel, report.data(), int(report.size())))
        return false;
    if (!replyMatches(report.data(), 0x84, blockNumber)) {
        logText(QStringLiteral("ReadMacroBlock: not an answer for block %1").arg(blockNumber));
        return false;
    }
    return true;
}

bool USBDriver_Osprey::statusDoneAfter(int waitMs, int index)
{
    ClockWait::Sleep(waitMs);
    BYTE status = 0xFF;
    return GetStatus(&status, index) && status == 0;
}

BOOL USBDriver_Osprey::ReadMacroBlock(int blockNumber, MacroBlock &block)
{
    std::vector<BYTE> report;
    // An empty block counts as failure: FALSE, `block` untouched and no status poll.
    if (!fetchMacroBlock(blockNumber, report) || !ParseMacroBlock(report.data(), int(report.size()), block))
        return FALSE;
    return statusDoneAfter(50, MacroStatus) ? TRUE : FALSE;
}

BOOL USBDriver_Osprey::ReadMacroBlocks(QList<MacroBlock> &blocks)
{
    QList<MacroBlock> read;
    // Only the first 17 block numbers, 140 to 204, are read.
    for (int i = 0; i < ReadMacroBlockCount && i < blockNumbers.size(); ++i) {
        std::vector<BYTE> report;
        if (!fetchMacroBlock(blockNumbers.at(i), report))
            return FALSE;
        MacroBlock block;
        // Empty blocks are skipped, so `read` may be shorter than the blocks fetched and an
        // entry's position does not give its block number.
        if (ParseMacroBlock(report.data(), int(report.size()), block))
            read.append(block);
        if (!statusDoneAfter(50, MacroStatus))
            return FALSE;
    }
    // Appended to what `blocks` held; any failure before this leaves `blocks` as it was.
    blocks += read;
    return TRUE;
}

bool USBDriver_Osprey::BuildMacroBlocks(const QList<MacroBlock> &blocks)
{
    // More entries than block numbers, or more items than a block holds, would run past
    // the buffer: refuse the whole list.
    if (blocks.size() > BlockNumberCount)
        return false;
    for (const MacroBlock &block : blocks) {
        if (block.items.size() > MaxMacroItems)
            return false;
    }
    macroCount = 0;
    // Clears slots 1 to 24 and keeps slot 0, the profile area; the zeros after each block's items
    // then end its item list.
    std::fill(deviceBuffer.begin() + BlockSize, deviceBuffer.end(), BYTE(0));
    for (int i = 0; i < blocks.size(); ++i) {
        // List entry i goes to slot i + 1; macroCount ends equal to blocks.size().
        BYTE *slot = deviceBuffer.data() + (i + 1) * BlockSize;
        const MacroBlock &block = blocks.at(i);
        slot[0] = block.header[0];
        slot[1] = block.header[1];
        int offset = 2;
        for (const auto &item : block.items) {
            slot[offset++] = item[0];
            slot[offset++] = item[1];
        }
        ++macroCount;
    }
    return true;
}

BOOL USBDriver_Osprey::WriteMacroBlocks(const QList<MacroBlock> &blocks)
{
    if (!BuildMacroBlocks(blocks)) {
        logText(QStringLiteral("WriteMacroBlocks: the macros do not fit the blocks"));
        return FALSE;
    }
    for (int i = 0; i < blocks.size(); ++i) {
        const int number = blockNumbers.at(i);
        // Header 04 n 00 04 00 00 00 and the 1024-byte slot: 1031 bytes.
        BYTE payload[7 + BlockSize] = {0x04, BYTE(number), 0x00, 0x04, 0x00, 0x00, 0x00};
        const BYTE *slot = deviceBuffer.data() + (i + 1) * BlockSize;
        std::copy(slot, slot + BlockSize, payload + 7);
        if (!SetFeatureReport(bulkChannel, payload, int(sizeof payload)))
            return FALSE;
        // Each block must reach macro status 0 after 50 ms before the next is sent; a failure
        // leaves earlier blocks written.
        if (!statusDoneAfter(50, MacroStatus))
            return FALSE;
    }
    return TRUE;
}

BOOL USBDriver_Osprey::SetMacroStruct(const MacroBlock &block, int blockNumber)
{
    logText(QStringLiteral("SetMacroStruct"));
    logText(QStringLiteral("MacroItemLength %1").arg(block.items.size()));
    if (block.items.size() > MaxMacroItems) {
        logText(QStringLiteral("SetMacroStruct: %1 items do not fit a block").arg(block.items.size()));
        return FALSE;
    }
    // The zeroed payload ends the items without an explicit end item.
    BYTE payload[7 + BlockSize] = {0x04, BYTE(blockNumber), 0x00, 0x04, 0x00, 0x00, 0x00};
    payload[7] = block.header[0];
    payload[8] = block.header[1];
    // Items start at payload offset 9, which is block offset 2; 511 items end exactly at byte
    // 1031.
    int offset = 9;
    for (const auto &item : block.items) {
        logText(QString::asprintf("item: %x %x", item[0], item[1]));
        payload[offset++] = item[0];
        payload[offset++] = item[1];
    }
    if (!SetFeatureReport(bulkChannel, payload, int(sizeof payload)))
        return FALSE;
    return statusDoneAfter(100, MacroStatus) ? TRUE : FALSE;
}

// ---- Picture block ----

BOOL USBDriver_Osprey::WriteBlock80(const BYTE *data)
{
    if (!data)
        return FALSE;
    BYTE payload[7 + BlockSize] = {0x05, PictureBlockNumber, 0x00, 0x04, 0x00, 0x00, 0x00};
    // `data` must hold 1024 bytes.
    std::copy(data, data + BlockSize, payload + 7);
    if (!SetFeatureReport(bulkChannel, payload, int(sizeof payload)))
        return FALSE;
    return statusDoneAfter(100, PictureStatus) ? TRUE : FALSE;
}

BOOL USBDriver_Osprey::ReadBlock80(BYTE *data)
{
    if (!data)
        return FALSE;
    if (!sendCommand({0x85, PictureBlockNumber}))
        return FALSE;
    std::vector<BYTE> report(BulkFeatureLength, 0);
    if (!GetFeatureReport(bulkChannel, report.data(), int(report.size())))
        return FALSE;
    if (!replyMatches(report.data(), 0x85, PictureBlockNumber)) {
        logText(QStringLiteral("ReadBlock80: not an answer to 0x85"));
        return FALSE;
    }
    // Copies the 1024-byte block from offset 8 of the verified reply.
    std::copy(report.begin() + PayloadOffset, report.begin() + PayloadOffset + BlockSize, data);
    return TRUE;
}
