#include "device/corvo/USBDriver_Plover.h"

#include "device/common/HidTrace.h"
#include "device/common/WideString.h"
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
// The product string buffer: 128 bytes, terminator included.
constexpr int ProductBufferBytes = 126;

void logText(const QString &text)
{
    debugLog(text);
}

QString productNameOf(HidBackend &hid, HidHandle handle)
{
    QString product;
    hid.getProductString(handle, product);
    return wideBufferToString(reinterpret_cast<const char16_t *>(product.utf16()),
                              std::min(product.size() * 2, ProductBufferBytes));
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
    std::uint32_t reportId = 0;
    const QStringList paths = Hid::backend().enumeratePaths();
    for (const QString &path : paths) {
        if (probeInterface(path, reportId))
            return TRUE;
    }
    return FALSE;
}

// One interface of the search; true once both channels are open.
bool USBDriver_Plover::probeInterface(const QString &path, std::uint32_t &reportId)
{
    HidBackend &hid = Hid::backend();
    const HidHandle probe = hid.open(path, HidAccess::QueryOnly);
    if (probe == InvalidHidHandle) {
        logText(QStringLiteral("Plover INVALID_HANDLE_VALUE"));
        return false;
    }
    HidAttributes attributes;
    if (!hid.getAttributes(probe, attributes)) {
        logText(QStringLiteral("FALSE == Result"));
        hid.close(probe);
        return false;
    }
    const QString name = productNameOf(hid, probe);
    logText(QStringLiteral("name:") + name);
    logText(QString::asprintf("Attributes: %x %x %x %x", attributes.vendorId, attributes.productId, vid, pid));
    if (attributes.vendorId != vid || attributes.productId != pid) {
        hid.close(probe);
        return false;
    }
    HidCaps caps;
    if (!hid.getCaps(probe, caps)) {
        logText(QStringLiteral("HidP_GetCaps"));
        hid.close(probe);
        return false;
    }
    logText(QStringLiteral("Usage: %1 UsagePage: %2 Feature report: %3")
                .arg(caps.usage, 0, 16).arg(caps.usagePage, 0, 16).arg(caps.numberFeatureValueCaps));
    logText(QStringLiteral("FeatureReportByteLength: %1 NumberInputValueCaps %2 InputReportByteLength: %3 "
                           "NumberOutputValueCaps %4 OutputReportByteLength: %5")
                .arg(caps.featureReportByteLength).arg(caps.numberInputValueCaps).arg(caps.inputReportByteLength)
                .arg(caps.numberOutputValueCaps).arg(caps.outputReportByteLength));
    if (caps.numberFeatureValueCaps == 0) {
        logText(QStringLiteral("NumberFeatureValueCaps == 0"));
        hid.close(probe);
        return false;
    }
    if (caps.usage != 1 && caps.usagePage != VendorUsagePage) {
        logText(QStringLiteral("Usage  UsagePage  error"));
        hid.close(probe);
        return false;
    }
    QVector<HidValueCaps> valueCaps;
    if (!hid.getFeatureValueCaps(probe, valueCaps)) {
        logText(QStringLiteral("HIDP_STATUS_INVALID_PREPARSED_DATA"));
        hid.close(probe);
        return false;
    }
    if (caps.usage == 1 && caps.usagePage == VendorUsagePage) {
        for (const HidValueCaps &value : qAsConst(valueCaps)) {
            logText(QString::asprintf("out Usage: %x, UsagePage: %x", value.usage, value.usagePage));
            logText(QString::asprintf("out  report id:%x count:%x", value.reportId, value.reportCount));
            reportId = value.reportId;
        }
    }
    hid.close(probe);

    const HidHandle readHandle = hid.open(path, HidAccess::Read);
    const HidHandle writeHandle = hid.open(path, HidAccess::ReadWrite);
    logText(QStringLiteral("read: %1 write: %2 path: %3").arg(readHandle).arg(writeHandle).arg(path));
    if (readHandle == InvalidHidHandle || writeHandle == InvalidHidHandle) {
        if (readHandle != InvalidHidHandle)
            hid.close(readHandle);
        if (writeHandle != InvalidHidHandle)
            hid.close(writeHandle);
        logText(QStringLiteral("讀訪問設備失敗\n read: false write: false"));
        return false;
    }
    logText(QStringLiteral("讀訪問設備成功 读写指针创建成功 ReportByteLen=%1").arg(caps.featureReportByteLength));

    auto fill = [&](HidChannel &channel, std::uint16_t length) {
        channel.readHandle = readHandle;
        channel.writeHandle = writeHandle;
        channel.reportId = reportId;
        channel.reportLength = length;
        channel.name = name;
    };
    switch (caps.featureReportByteLength) {
    case BulkFeatureLength:
        fill(bulkChannel, BulkFeatureLength);
        break;
    case CommandFeatureLength:
        fill(commandChannel, CommandFeatureLength);
        break;
    case SingleFeatureLength:
        logText(QStringLiteral("ReportByteLen == 9"));
        fill(commandChannel, SingleFeatureLength);
        fill(bulkChannel, SingleFeatureLength);
        break;
    default:
        hid.close(readHandle);
        hid.close(writeHandle);
        return false;
    }
    if (commandChannel.isOpen() && bulkChannel.isOpen()) {
        hidVersion = attributes.versionNumber;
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
    HidBackend &hid = Hid::backend();
    std::vector<HidHandle> closed;
    for (HidHandle *handle : {&commandChannel.readHandle, &commandChannel.writeHandle, &bulkChannel.readHandle,
                              &bulkChannel.writeHandle}) {
        // In the one-collection layout both channels share their handles: close each once.
        if (*handle != InvalidHidHandle && std::find(closed.begin(), closed.end(), *handle) == closed.end()) {
            hid.close(*handle);
            closed.push_back(*handle);
        }
        *handle = InvalidHidHandle;
    }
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
    HidTrace::logTransfer(QStringLiteral("GetFeatureReport: "), report.data(), received);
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
    HidTrace::logTransfer(QStringLiteral("WriteFile: "), report, sizeof report);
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
    HidTrace::logTransfer(QStringLiteral("ReadData: "), report.data(), count);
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
