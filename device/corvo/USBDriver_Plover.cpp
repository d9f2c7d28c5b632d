/*
 * Sets up the Corvo transport's two HID channels and the primitives that move bytes over them.
 * placeInterface files each probed collection under the command or bulk channel by its feature
 * report length. Feature reports carry short commands and their replies, and 32-byte input and
 * output reports carry data blocks, each with the report id in byte 0. sendCommand, fetchReply and
 * echoIs share sendBuffer and replyBuffer, so a reply has to be fetched and checked before the
 * next command refills them. queryExchange chains command, wait, reply and echo check.
 */
#include "device/corvo/USBDriver_Plover.h"

#include "device/common/VendorInterfaceProbe.h"
#include "platform/Clock.h"
#include "platform/hid/HidTrace.h"
#include "profile/DebugLog.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Feature report lengths that choose the channel in placeInterface: 1032 bytes go to the bulk
// channel, 6 to the command channel, and 9 to both.
constexpr std::uint16_t BulkFeatureLength = 1032;
constexpr std::uint16_t CommandFeatureLength = 6;
constexpr std::uint16_t SingleFeatureLength = 9;

void logText(const QString &text)
{
    debugLog(text);
}

} // namespace

constexpr std::array<BYTE, 4> USBDriver_Plover::GuardWord;
constexpr std::array<BYTE, 2> USBDriver_Plover::GuardValue;

USBDriver_Plover::USBDriver_Plover(QObject *parent)
    : TwoChannelTransport(VendorUsagePage, QStringLiteral("Plover"), parent)
{
    // Both buffers start zeroed, so an echo check before any reply compares against zeros rather
    // than indeterminate bytes.
    std::memset(sendBuffer, 0, sizeof sendBuffer);
    std::memset(replyBuffer, 0, sizeof replyBuffer);
}

USBDriver_Plover::~USBDriver_Plover() = default;

// ---- Finding the device ----

BOOL USBDriver_Plover::FindHIDDevice()
{
    logText(QStringLiteral("FindHIDDevice() into"));
    return TwoChannelTransport::FindHIDDevice();
}

bool USBDriver_Plover::placeInterface(const ProbedInterface &probed, std::uint32_t reportId)
{
    // Any other feature length returns false and fills no channel. A 9-byte collection fills both
    // channels, so commands and bulk data then share one collection.
    switch (probed.caps.featureReportByteLength) {
    case BulkFeatureLength:
        fillChannel(bulkChannel, probed, reportId, BulkFeatureLength);
        return true;
    case CommandFeatureLength:
        fillChannel(commandChannel, probed, reportId, CommandFeatureLength);
        return true;
    case SingleFeatureLength:
        logText(QStringLiteral("ReportByteLen == 9"));
        fillChannel(commandChannel, probed, reportId, SingleFeatureLength);
        fillChannel(bulkChannel, probed, reportId, SingleFeatureLength);
        return true;
    default:
        return false;
    }
}

void USBDriver_Plover::SetWiredWirelessString(const QString &wired, const QString &receiver)
{
    logText(QStringLiteral("SetWiredWirelessString ") + wired + QLatin1Char(' ') + receiver);
    // Only the wired string is stored as the identity; the receiver string is only logged.
    identity = wired;
}

// ---- Channel primitives ----

BOOL USBDriver_Plover::SetFeatureReport(HidChannel &channel, const BYTE *bytes, int length)
{
    if (channel.writeHandle == InvalidHidHandle)
        return FALSE;
    // A command longer than the collection's report is cut to what fits.
    const std::vector<BYTE> report = channel.featureReport(bytes, length, HidChannel::Fit::Cut);
    if (report.empty())
        return FALSE;
    logText(QStringLiteral("SendCommand:") + HidTrace::prefixedHex(report.data(), report.size()));
    if (!channel.sendFeature(report))
        return FALSE;
    logText(QStringLiteral("send command return true"));
    return TRUE;
}

BOOL USBDriver_Plover::GetFeatureReport(HidChannel &channel, BYTE *out, int length)
{
    // Every fetch waits a fixed 50 ms, on top of any wait the caller already made after its
    // command.
    ClockWait::Sleep(50);
    if (!out || length < 0)
        return FALSE;
    // The whole report of the collection is fetched; only what the caller asked for is copied,
    // so a longer collection can never write past the caller's buffer.
    std::vector<BYTE> report;
    std::size_t received = 0;
    if (!channel.fetchFeature(report, received))
        return FALSE;
    logText(QStringLiteral("GetFeatureReport: ") + HidTrace::prefixedHex(report.data(), received));
    if (!channel.checkAnswer(HidChannel::Transfer::GetFeature, report, received, report.size(), true))
        return FALSE;
    // length + 1 bytes are copied, counting the report id, and fewer when the report is shorter.
    // For example, fetchReply asks for ReplyLength 8 and so receives 9 bytes: byte 0 is the report
    // id and the echo starts at byte 1.
    std::copy(report.begin(), report.begin() + std::min<std::size_t>(std::size_t(length) + 1, report.size()), out);
    return TRUE;
}

BOOL USBDriver_Plover::WriteOutputReport(HidChannel &channel, BYTE *buffer, int length)
{
    // The payload is at most DataLength (32) bytes, and buffer[0] is overwritten with the report
    // id. Callers therefore place their data from byte 1 and size the buffer at length + 1.
    if (channel.writeHandle == InvalidHidHandle || !buffer || length < 0 || length > DataLength)
        return FALSE;
    buffer[0] = channel.reportIdByte();
    logText(QStringLiteral("WriteFile bytesToWrite=%1").arg(length + 1));
    // Reports travel at their full 33 bytes; a shorter payload is zero-padded.
    if (!channel.writeOutput(buffer + 1, length, DataLength + 1))
        return FALSE;
    logText(QStringLiteral("bytesWritten=%1").arg(length + 1));
    // A zero-padded 33-byte copy is made only for the log, so the trace always shows the full
    // report.
    BYTE report[DataLength + 1] = {};
    std::copy(buffer, buffer + length + 1, report);
    logText(QStringLiteral("WriteFile: ") + HidTrace::prefixedHex(report, sizeof report));
    return TRUE;
}

BOOL USBDriver_Plover::ReadInputReport(HidChannel &channel, BYTE *buffer, int length, int *received)
{
    if (channel.readHandle == InvalidHidHandle || !buffer || length < 0)
        return FALSE;
    std::vector<BYTE> report;
    std::size_t count = 0;
    logText(QStringLiteral("bytesToRead=%1").arg(length + 1));
    if (!channel.readInput(report, std::size_t(length) + 1, ReadTimeoutMs, count))
        return FALSE;
    logText(QStringLiteral("bytesRead=%1").arg(count));
    logText(QStringLiteral("ReadData: ") + HidTrace::prefixedHex(report.data(), count));
    // With `received` given a shorter report is the caller's to judge.
    const std::size_t needed = received ? 1 : report.size();
    if (!channel.checkAnswer(HidChannel::Transfer::Input, report, count, needed, true))
        return FALSE;
    if (received)
        *received = int(count);
    std::copy(report.begin(), report.begin() + count, buffer);
    return TRUE;
}

BOOL USBDriver_Plover::ReadInputBlocks(HidChannel &channel, BYTE *out, int length)
{
    // length must be a whole number of 32-byte blocks. For example, 64 means two input reports and
    // 40 is refused.
    if (length < 0 || length % DataLength != 0 || (length > 0 && !out))
        return FALSE;
    for (int offset = 0; offset < length; offset += DataLength) {
        BYTE report[DataLength + 1] = {};
        if (!ReadInputReport(channel, report, DataLength))
            return FALSE;
        // The report id in byte 0 is dropped, so the blocks land back to back in `out`.
        std::copy(report + 1, report + 1 + DataLength, out + offset);
        // After each block there is a 50 ms pause before the next read, and also after the last
        // one.
        ClockWait::Sleep(50);
    }
    return TRUE;
}

BOOL USBDriver_Plover::WriteOutputBlocks(HidChannel &channel, const BYTE *data, int length)
{
    if (!data || length <= 0)
        return FALSE;
    // Only whole 32-byte blocks go out; a shorter tail is not sent.
    for (int offset = 0; offset + DataLength <= length; offset += DataLength) {
        // The 50 ms pause comes before every block, including the first, so the device has time
        // after the command that announced the data.
        ClockWait::Sleep(50);
        BYTE report[DataLength + 1] = {};
        std::copy(data + offset, data + offset + DataLength, report + 1);
        if (!WriteOutputReport(channel, report, DataLength))
            return FALSE;
    }
    return TRUE;
}

// ---- Exchanges ----

bool USBDriver_Plover::sendCommand(std::initializer_list<int> bytes)
{
    // Bytes beyond the list go out as zeros: {0x91, 0x01} is sent as 91 01 followed by six zero
    // bytes, because CommandLength is 8.
    std::memset(sendBuffer, 0, sizeof sendBuffer);
    int i = 0;
    for (const int byte : bytes)
        sendBuffer[i++] = BYTE(byte);
    return SetFeatureReport(commandChannel, sendBuffer, CommandLength);
}

bool USBDriver_Plover::fetchReply()
{
    // The buffer is cleared so a short or missing reply cannot leave bytes of an older reply to be
    // mistaken for an echo.
    std::memset(replyBuffer, 0, sizeof replyBuffer);
    return GetFeatureReport(commandChannel, replyBuffer, ReplyLength);
}

bool USBDriver_Plover::echoIs(std::initializer_list<int> bytes) const
{
    // The comparison starts at index 1 because index 0 holds the report id.
    int i = 1;
    for (const int byte : bytes) {
        if (replyBuffer[i++] != BYTE(byte))
            return false;
    }
    return true;
}

bool USBDriver_Plover::queryExchange(std::initializer_list<int> bytes, int waitMs, std::initializer_list<int> echo)
{
    if (!sendCommand(bytes))
        return false;
    // Each command has its own wait, given by waitMs, before the reply is fetched.
    ClockWait::Sleep(waitMs);
    if (!fetchReply())
        return false;
    if (!echoIs(echo)) {
        logText(QStringLiteral("reply echo mismatch:") + HidTrace::prefixedHex(replyBuffer, ReplyLength + 1));
        return false;
    }
    return true;
}
