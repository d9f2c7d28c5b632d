/*
 * Walks, opens and writes HID interfaces through the platform backend. enumerate lists every path
 * and passes each detail that readHidDetail gathers to a callback; readHidDetail opens the path
 * query-only for attributes, product and capabilities, then closes it again. openHandle leaves a
 * read-write handle with the caller for sendFeatureToHandle and writeDataToHandle, which dump each
 * sent report through printBuffer.
 */
#include "device/common/KHID.h"

#include "platform/hid/Hid.h"
#include "profile/DebugLog.h"

#include <cstdio>
#include <vector>

namespace {

void printLine(const char *text)
{
    std::printf("%s\n", text);
    // Flushing shows the error at once even when stdout is a buffered pipe.
    std::fflush(stdout);
}

QString narrowed(const QString &wide)
{
    QString text;
    text.reserve(wide.size());
    // Keeps only the low byte of each UTF-16 unit: U+0041 stays 0x41, U+20AC becomes 0xAC.
    for (const QChar c : wide)
        text += QChar(ushort(c.unicode() & 0xFF));
    return text;
}

} // namespace

namespace KHID {

void enumerate(EnumerateCallback callback)
{
    if (!callback)
        return;
    const QStringList paths = Hid::backend().enumeratePaths();
    for (const QString &path : paths) {
        bool goOn = true;
        KHidDetail detail;
        // A path that cannot be opened or read is skipped without a callback, and the walk goes
        // on.
        if (readHidDetail(path.toStdString(), detail))
            callback(detail, goOn);
        if (!goOn)
            break;
    }
}

bool readHidDetail(const std::string &path, KHidDetail &detail)
{
    HidBackend &hid = Hid::backend();
    const QString qpath = QString::fromStdString(path);
    const HidHandle handle = hid.open(qpath, HidAccess::QueryOnly);
    if (handle == InvalidHidHandle) {
        printLine("error : CreateFile ");
        return false;
    }
    HidAttributes attributes;
    if (!hid.getAttributes(handle, attributes)) {
        printLine("error : HidD_GetAttributes ");
        hid.close(handle);
        return false;
    }
    QString product;
    // The result is not checked, so a missing product string does not fail the read.
    hid.getProductString(handle, product);
    HidCaps caps;
    QVector<HidValueCaps> valueCaps;
    if (!hid.getCaps(handle, caps) || !hid.getFeatureValueCaps(handle, valueCaps)) {
        hid.close(handle);
        return false;
    }
    // Appended, not assigned: a detail passed in again gains a second set of entries.
    detail.featureValueCaps += valueCaps;
    detail.path = qpath;
    detail.vendorId = attributes.vendorId;
    detail.productId = attributes.productId;
    detail.versionNumber = attributes.versionNumber;
    // The product buffer holds 128 bytes: at most 63 code units and the terminator.
    detail.product = narrowed(product.left(63));
    detail.caps = caps;
    hid.close(handle);
    return true;
}

bool openHandle(const std::string &path, HidHandle &handle)
{
    handle = Hid::backend().open(QString::fromStdString(path), HidAccess::ReadWrite);
    if (handle == InvalidHidHandle) {
        printLine("error : CreateFile");
        return false;
    }
    return true;
}

bool sendFeatureToHandle(HidHandle handle, const std::uint8_t *buffer, std::size_t length)
{
    if (!buffer)
        return false;
    const bool ok = Hid::backend().setFeature(handle, buffer, length);
    if (ok) {
        debugLog(QStringLiteral("sendFeatureToHandle:"));
        printBuffer(buffer, length, 8);
    }
    return ok;
}

bool writeDataToHandle(HidHandle handle, const std::uint8_t *data, std::size_t total, std::size_t reportLength)
{
    if (!data || reportLength == 0)
        return false;
    HidBackend &hid = Hid::backend();
    // Splits data into whole reports: total 10 with reportLength 4 sends three reports, the last
    // holding two bytes and two zeros; total 0 sends nothing and returns true.
    for (std::size_t offset = 0; offset < total; offset += reportLength) {
        std::vector<std::uint8_t> report(reportLength, 0);
        const std::size_t count = offset + reportLength <= total ? reportLength : total - offset;
        std::copy(data + offset, data + offset + count, report.begin());
        // Stops at the first failed write; reports already written stay sent.
        if (!hid.writeOutput(handle, report.data(), report.size()))
            return false;
        debugLog(QStringLiteral("writeDataToHandle:"));
        printBuffer(report.data(), report.size(), 8);
    }
    return true;
}

void printBuffer(const std::uint8_t *buffer, std::size_t size, int entriesPerLine)
{
    debugLog(QStringLiteral("----- print buffer -----"));
    debugLog(QStringLiteral("bufferSize: %1").arg(size));
    if (!buffer || entriesPerLine <= 0)
        return;
    QString line;
    int inLine = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // %2x pads with a blank, not a zero, so byte 6 at index 3 prints as "[ 3:0x 6] ".
        line += QString::asprintf("[%2d:0x%2x] ", int(i), unsigned(buffer[i]));
        if (++inLine == entriesPerLine) {
            debugLog(line);
            line.clear();
            inLine = 0;
        }
    }
    if (inLine > 0)
        debugLog(line);
}

} // namespace KHID
