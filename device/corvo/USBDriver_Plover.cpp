#include "device/corvo/USBDriver_Plover.h"

#include "platform/hid/HidTrace.h"
#include "device/common/VendorInterfaceProbe.h"
#include "platform/Clock.h"
#include "platform/hid/Hid.h"
#include "profile/DebugLog.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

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

USBDriver_Plover::USBDriver_Plover(QObject *parent) : TovikUSBDriver(parent)
{
    std::memset(sendBuffer, 0, sizeof sendBuffer);
    std::memset(replyBuffer, 0, sizeof replyBuffer);
}

USBDriver_Plover::~USBDriver_Plover()
{
    CloseHandles();
}

// ---- Finding the device ----

BOOL USBDriver_Plover::FindHIDDevice()
{
    logText(QStringLiteral("FindHIDDevice() into"));
    CloseHandles();
    const bool found = searchVendorInterfaces(
        [this](const QString &path, std::uint32_t &reportId) { return probeInterface(path, reportId); });
    return found ? TRUE : FALSE;
}

// One interface of the search; true once both channels are open.
bool USBDriver_Plover::probeInterface(const QString &path, std::uint32_t &reportId)
{
    ProbedInterface probed;
    if (!probeVendorInterface(path, vid, pid, VendorUsagePage, QStringLiteral("Plover"), reportId, probed))
        return false;
    switch (probed.caps.featureReportByteLength) {
    case BulkFeatureLength:
        fillChannel(bulkChannel, probed, reportId, BulkFeatureLength);
        break;
    case CommandFeatureLength:
        fillChannel(commandChannel, probed, reportId, CommandFeatureLength);
        break;
    case SingleFeatureLength:
        logText(QStringLiteral("ReportByteLen == 9"));
        fillChannel(commandChannel, probed, reportId, SingleFeatureLength);
        fillChannel(bulkChannel, probed, reportId, SingleFeatureLength);
        break;
    default:
        releaseProbedInterface(probed);
        return false;
    }
    if (commandChannel.isOpen() && bulkChannel.isOpen()) {
        hidVersion = probed.attributes.versionNumber;
        return true;
    }
    return false;
}

void USBDriver_Plover::UnInitDevice()
{
    CloseHandles();
}

void USBDriver_Plover::SetPidVid(USHORT newPid, USHORT newVid)
{
    pid = newPid;
    vid = newVid;
}

void USBDriver_Plover::CloseHandles()
{
    // In the one-collection layout both channels share their handles: each is closed once.
    closeChannelHandles(commandChannel, bulkChannel);
}

USHORT USBDriver_Plover::GetHidVersion() const
{
    return hidVersion;
}

void USBDriver_Plover::SetWiredWirelessString(const QString &wired, const QString &receiver)
{
    logText(QStringLiteral("SetWiredWirelessString ") + wired + QLatin1Char(' ') + receiver);
    identity = wired;
}

// ---- Channel primitives ----

BOOL USBDriver_Plover::SetFeatureReport(HidChannel &channel, const BYTE *bytes, int length)
{
    if (channel.writeHandle == InvalidHidHandle || !bytes || channel.reportLength == 0)
        return FALSE;
    std::vector<BYTE> report(channel.reportLength, 0);
    report[0] = channel.reportIdByte();
    const int count = std::max(0, std::min(length, int(report.size()) - 1));
    std::copy(bytes, bytes + count, report.begin() + 1);
    logText(QStringLiteral("SendCommand:") + HidTrace::prefixedHex(report.data(), report.size()));
    HidBackend &hid = Hid::backend();
    if (!hid.setFeature(channel.writeHandle, report.data(), report.size())) {
        logText(QStringLiteral("HidD_SetFeature fail: %1 (%2)").arg(hid.lastSystemError()).arg(hidErrorName(hid.lastError())));
        return FALSE;
    }
    logText(QStringLiteral("send command return true"));
    return TRUE;
}

BOOL USBDriver_Plover::GetFeatureReport(HidChannel &channel, BYTE *out, int length)
{
    ClockWait::Sleep(50);
    if (channel.readHandle == InvalidHidHandle || !out || length < 0 || channel.reportLength == 0)
        return FALSE;
    // The whole report of the collection is fetched; only what the caller asked for is copied,
    // so a longer collection can never write past the caller's buffer.
    std::vector<BYTE> report(channel.reportLength, 0);
    report[0] = channel.reportIdByte();
    std::size_t received = 0;
    HidBackend &hid = Hid::backend();
    if (!hid.getFeature(channel.readHandle, report.data(), report.size(), &received)) {
        logText(QString::asprintf("HidD_GetFeature Failed, Error Code %d\n", hid.lastSystemError()));
        return FALSE;
    }
    logText(QStringLiteral("GetFeatureReport: ") + HidTrace::prefixedHex(report.data(), received));
    if (received < report.size() || report[0] != channel.reportIdByte()) {
        logText(QStringLiteral("GetFeatureReport: short report or wrong report id"));
        return FALSE;
    }
    std::copy(report.begin(), report.begin() + std::min<std::size_t>(std::size_t(length) + 1, report.size()), out);
    return TRUE;
}

BOOL USBDriver_Plover::WriteOutputReport(HidChannel &channel, BYTE *buffer, int length)
{
    if (channel.writeHandle == InvalidHidHandle || !buffer || length < 0 || length > DataLength)
        return FALSE;
    buffer[0] = channel.reportIdByte();
    // Reports travel at their full 33 bytes; a shorter payload is zero-padded.
    BYTE report[DataLength + 1] = {};
    std::copy(buffer, buffer + length + 1, report);
    logText(QStringLiteral("WriteFile bytesToWrite=%1").arg(length + 1));
    HidBackend &hid = Hid::backend();
    if (!hid.writeOutput(channel.writeHandle, report, sizeof report)) {
        logText(QString::asprintf("WriteFile Failed, Error Code %d\n", hid.lastSystemError()));
        return FALSE;
    }
    logText(QStringLiteral("bytesWritten=%1").arg(length + 1));
    logText(QStringLiteral("WriteFile: ") + HidTrace::prefixedHex(report, sizeof report));
    return TRUE;
}

BOOL USBDriver_Plover::ReadInputReport(HidChannel &channel, BYTE *buffer, int length, int *received)
{
    if (channel.readHandle == InvalidHidHandle || !buffer || length < 0)
        return FALSE;
    std::vector<BYTE> report(std::size_t(length) + 1, 0);
    std::size_t count = 0;
    logText(QStringLiteral("bytesToRead=%1").arg(length + 1));
    HidBackend &hid = Hid::backend();
    if (!hid.readInput(channel.readHandle, report.data(), report.size(), ReadTimeoutMs, &count)) {
        logText(QString::asprintf("HidD_GetInputReport Failed, Error Code %d\n", hid.lastSystemError()));
        return FALSE;
    }
    logText(QStringLiteral("bytesRead=%1").arg(count));
    logText(QStringLiteral("ReadData: ") + HidTrace::prefixedHex(report.data(), count));
    if (count == 0 || report[0] != channel.reportIdByte()) {
        logText(QStringLiteral("ReadData: wrong report id"));
        return FALSE;
    }
    if (received) {
        *received = int(count);
    } else if (count < report.size()) {
        logText(QStringLiteral("ReadData: short report"));
        return FALSE;
    }
    std::copy(report.begin(), report.begin() + count, buffer);
    return TRUE;
}

BOOL USBDriver_Plover::ReadInputBlocks(HidChannel &channel, BYTE *out, int length)
{
    if (length < 0 || length % DataLength != 0 || (length > 0 && !out))
        return FALSE;
    for (int offset = 0; offset < length; offset += DataLength) {
        BYTE report[DataLength + 1] = {};
        if (!ReadInputReport(channel, report, DataLength))
            return FALSE;
        std::copy(report + 1, report + 1 + DataLength, out + offset);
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
    std::memset(sendBuffer, 0, sizeof sendBuffer);
    int i = 0;
    for (const int byte : bytes)
        sendBuffer[i++] = BYTE(byte);
    return SetFeatureReport(commandChannel, sendBuffer, CommandLength);
}

bool USBDriver_Plover::fetchReply()
{
    std::memset(replyBuffer, 0, sizeof replyBuffer);
    return GetFeatureReport(commandChannel, replyBuffer, ReplyLength);
}

bool USBDriver_Plover::echoIs(std::initializer_list<int> bytes) const
{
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
    ClockWait::Sleep(waitMs);
    if (!fetchReply())
        return false;
    if (!echoIs(echo)) {
        logText(QStringLiteral("reply echo mismatch:") + HidTrace::prefixedHex(replyBuffer, ReplyLength + 1));
        return false;
    }
    return true;
}
