/*
 * Finds and opens the vendor HID interfaces of a mouse transport. probeVendorInterface checks a
 * path through a query-only handle: ids, feature capabilities and collection. It records the
 * report id, closes that handle and then opens the path for reading and for read-write.
 * searchVendorInterfaces offers each enumerated path to a caller's probe with one shared report id
 * and stops at the first true. The caller keeps both handles until it closes them, for instance
 * through releaseProbedInterface.
 */
#include "device/common/VendorInterfaceProbe.h"

#include "device/common/WideString.h"
#include "platform/hid/Hid.h"
#include "profile/DebugLog.h"

#include <algorithm>
#include <vector>

namespace {

// The product string buffer: 128 bytes, terminator included.
constexpr int ProductBufferBytes = 126;

// A 70-character name gives min(140, 126) = 126 bytes, so at most 63 characters survive, cut
// earlier at any zero unit.
QString productNameOf(HidBackend &hid, HidHandle handle)
{
    QString product;
    hid.getProductString(handle, product);
    return wideBufferToString(reinterpret_cast<const char16_t *>(product.utf16()),
                              std::min(product.size() * 2, ProductBufferBytes));
}

} // namespace

bool probeVendorInterface(const QString &path, std::uint16_t vid, std::uint16_t pid, std::uint16_t usagePage,
                          const QString &family, std::uint32_t &reportId, ProbedInterface &out)
{
    HidBackend &hid = Hid::backend();
    // Used only for checks; every failure path below closes it before returning false.
    const HidHandle probe = hid.open(path, HidAccess::QueryOnly);
    if (probe == InvalidHidHandle) {
        debugLog(family + QStringLiteral(" INVALID_HANDLE_VALUE"));
        return false;
    }
    HidAttributes attributes;
    if (!hid.getAttributes(probe, attributes)) {
        debugLog(QStringLiteral("FALSE == Result"));
        hid.close(probe);
        return false;
    }
    const QString name = productNameOf(hid, probe);
    debugLog(QStringLiteral("name:") + name);
    debugLog(QString::asprintf("Attributes: %x %x %x %x", attributes.vendorId, attributes.productId, vid, pid));
    if (attributes.vendorId != vid || attributes.productId != pid) {
        hid.close(probe);
        return false;
    }
    HidCaps caps;
    if (!hid.getCaps(probe, caps)) {
        debugLog(QStringLiteral("HidP_GetCaps"));
        hid.close(probe);
        return false;
    }
    debugLog(QStringLiteral("Usage: %1 UsagePage: %2 Feature report: %3")
                 .arg(caps.usage, 0, 16).arg(caps.usagePage, 0, 16).arg(caps.numberFeatureValueCaps));
    debugLog(QStringLiteral("FeatureReportByteLength: %1 NumberInputValueCaps %2 InputReportByteLength: %3 "
                            "NumberOutputValueCaps %4 OutputReportByteLength: %5")
                 .arg(caps.featureReportByteLength).arg(caps.numberInputValueCaps).arg(caps.inputReportByteLength)
                 .arg(caps.numberOutputValueCaps).arg(caps.outputReportByteLength));
    // Without feature values the interface cannot carry vendor feature reports.
    if (caps.numberFeatureValueCaps == 0) {
        debugLog(QStringLiteral("NumberFeatureValueCaps == 0"));
        hid.close(probe);
        return false;
    }
    // Rejects only when both tests fail: usage 1 on any page, or any usage on `usagePage`, passes
    // on.
    if (caps.usage != 1 && caps.usagePage != usagePage) {
        debugLog(QStringLiteral("Usage  UsagePage  error"));
        hid.close(probe);
        return false;
    }
    QVector<HidValueCaps> valueCaps;
    if (!hid.getFeatureValueCaps(probe, valueCaps)) {
        debugLog(QStringLiteral("HIDP_STATUS_INVALID_PREPARSED_DATA"));
        hid.close(probe);
        return false;
    }
    // Only usage 1 on `usagePage` writes `reportId`, and each value overwrites it: ids 5 then 7
    // leave 7. An interface passing by one test alone keeps the earlier value.
    if (caps.usage == 1 && caps.usagePage == usagePage) {
        for (const HidValueCaps &value : qAsConst(valueCaps)) {
            debugLog(QString::asprintf("out Usage: %x, UsagePage: %x", value.usage, value.usagePage));
            debugLog(QString::asprintf("out  report id:%x count:%x", value.reportId, value.reportCount));
            reportId = value.reportId;
        }
    }
    hid.close(probe);

    // If either open fails, whichever did open is closed and `out` is left untouched.
    const HidHandle readHandle = hid.open(path, HidAccess::Read);
    const HidHandle writeHandle = hid.open(path, HidAccess::ReadWrite);
    debugLog(QStringLiteral("read: %1 write: %2 path: %3").arg(readHandle).arg(writeHandle).arg(path));
    if (readHandle == InvalidHidHandle || writeHandle == InvalidHidHandle) {
        if (readHandle != InvalidHidHandle)
            hid.close(readHandle);
        if (writeHandle != InvalidHidHandle)
            hid.close(writeHandle);
        debugLog(QStringLiteral("讀訪問設備失敗\n read: false write: false"));
        return false;
    }
    debugLog(QStringLiteral("讀訪問設備成功 读写指针创建成功 ReportByteLen=%1").arg(caps.featureReportByteLength));
    out.name = name;
    out.attributes = attributes;
    out.caps = caps;
    out.readHandle = readHandle;
    out.writeHandle = writeHandle;
    return true;
}

bool searchVendorInterfaces(const std::function<bool(const QString &path, std::uint32_t &reportId)> &probe)
{
    // Passed by reference to each probe, so an id found on one path is still seen by later paths.
    std::uint32_t reportId = 0;
    const QStringList paths = Hid::backend().enumeratePaths();
    for (const QString &path : paths) {
        if (probe(path, reportId))
            return true;
    }
    return false;
}

// Closes both without testing them against InvalidHidHandle and leaves the struct unchanged.
void releaseProbedInterface(const ProbedInterface &probed)
{
    Hid::backend().close(probed.readHandle);
    Hid::backend().close(probed.writeHandle);
}
