/*
 * Builds, sends and reads HID reports for one collection and logs failures by name. Callers build
 * a feature report with featureReport and pass it to sendFeature, or get one with fetchFeature or
 * readInput and then check it with checkAnswer. Every transfer refuses an invalid handle before
 * touching the backend. A failed backend call is logged through failedTransfer, which reads the
 * backend's last error codes.
 */
#include "device/common/HidChannel.h"

#include "platform/hid/Hid.h"
#include "platform/hid/HidTrace.h"
#include "profile/DebugLog.h"

#include <algorithm>

namespace {

// The failure lines of the transports' report calls, each carrying the system's error
// number (0 for most HID failures) and the HID error by name.
enum class Call { SetFeature, GetFeature, Output, Input };

// Writes one log line per call kind; the system error and the HID error name fill its two
// placeholders.
void logFailure(Call call, int systemError, const QString &why)
{
    switch (call) {
    case Call::SetFeature:
        debugLog(QStringLiteral("HidD_SetFeature fail: %1 (%2)").arg(systemError).arg(why));
        return;
    case Call::GetFeature:
        debugLog(QStringLiteral("HidD_GetFeature Failed, Error Code %1 (%2)\n").arg(systemError).arg(why));
        return;
    case Call::Output:
        debugLog(QStringLiteral("WriteFile Failed, Error Code %1 (%2)\n").arg(systemError).arg(why));
        return;
    case Call::Input:
        debugLog(QStringLiteral("HidD_GetInputReport Failed, Error Code %1 (%2)\n").arg(systemError).arg(why));
        return;
    }
}

// Reads the backend's last errors, so it must run right after the failing call; it always returns
// false, so callers can return its result directly.
bool failedTransfer(Call call)
{
    HidBackend &hid = Hid::backend();
    logFailure(call, hid.lastSystemError(), QLatin1String(HidTrace::errorName(hid.lastError())));
    return false;
}

} // namespace

std::vector<BYTE> HidChannel::featureReport(const BYTE *payload, int length, Fit fit) const
{
    // A reportLength of 0 means the collection has no feature report.
    if (!payload || length < 0 || reportLength == 0)
        return {};
    // Byte 0 holds the report id, so a 65-byte report takes at most 64 payload bytes.
    if (fit == Fit::Refuse && length > reportLength - 1) {
        debugLog(QStringLiteral("SetFeatureReport: %1 bytes do not fit a %2-byte report").arg(length).arg(reportLength));
        return {};
    }
    std::vector<BYTE> report(reportLength, 0);
    report[0] = reportIdByte();
    // With Cut, extra bytes are dropped: 70 bytes into a 65-byte report keep the first 64, and a
    // shorter payload leaves zero padding.
    const int count = std::min(length, int(reportLength) - 1);
    std::copy(payload, payload + count, report.begin() + 1);
    return report;
}

bool HidChannel::sendFeature(const std::vector<BYTE> &report) const
{
    // An empty report, which featureReport returns on refusal, fails here without a backend call.
    if (writeHandle == InvalidHidHandle || report.empty())
        return false;
    if (!Hid::backend().setFeature(writeHandle, report.data(), report.size()))
        return failedTransfer(Call::SetFeature);
    return true;
}

bool HidChannel::fetchFeature(std::vector<BYTE> &report, std::size_t &received) const
{
    // Reset first so that every failure leaves received at 0.
    received = 0;
    if (readHandle == InvalidHidHandle || reportLength == 0)
        return false;
    // The buffer is resized to the whole report, and byte 0 names the report being asked for.
    report.assign(reportLength, 0);
    report[0] = reportIdByte();
    if (!Hid::backend().getFeature(readHandle, report.data(), report.size(), &received))
        return failedTransfer(Call::GetFeature);
    return true;
}

bool HidChannel::writeOutput(const BYTE *payload, int length, int outputLength) const
{
    // The output length must hold the id byte plus the whole payload, and unlike featureReport
    // nothing is cut; 64 payload bytes need 65.
    if (writeHandle == InvalidHidHandle || !payload || length < 0 || outputLength < length + 1)
        return false;
    std::vector<BYTE> report(std::size_t(outputLength), 0);
    report[0] = reportIdByte();
    std::copy(payload, payload + length, report.begin() + 1);
    if (!Hid::backend().writeOutput(writeHandle, report.data(), report.size()))
        return failedTransfer(Call::Output);
    return true;
}

bool HidChannel::readInput(std::vector<BYTE> &report, std::size_t inputLength, int timeoutMs,
                           std::size_t &received) const
{
    received = 0;
    if (readHandle == InvalidHidHandle || inputLength == 0)
        return false;
    report.assign(inputLength, 0);
    report[0] = reportIdByte();
    if (!Hid::backend().readInput(readHandle, report.data(), report.size(), timeoutMs, &received))
        return failedTransfer(Call::Input);
    return true;
}

bool HidChannel::checkAnswer(Transfer transfer, const std::vector<BYTE> &report, std::size_t received,
                             std::size_t needed, bool checkId) const
{
    const Call call = transfer == Transfer::GetFeature ? Call::GetFeature : Call::Input;
    // Zero bytes fail even when needed is 0; the system error is logged as 0 because the backend
    // itself did not fail.
    if (received < needed || received == 0) {
        logFailure(call, 0,
                   QStringLiteral("%1, %2 of %3 bytes")
                       .arg(QLatin1String(hidErrorName(HidError::ShortReport)))
                       .arg(received)
                       .arg(needed));
        return false;
    }
    // Reached only after at least one byte came.
    if (checkId && report[0] != reportIdByte()) {
        logFailure(call, 0,
                   QStringLiteral("%1 0x%2, expected 0x%3")
                       .arg(QLatin1String(hidErrorName(HidError::WrongReportId)))
                       .arg(report[0], 2, 16, QLatin1Char('0'))
                       .arg(reportIdByte(), 2, 16, QLatin1Char('0')));
        return false;
    }
    return true;
}
