/*
 * Builds the pointer and vendor collections that the Tovik mouse and receiver share, and runs the
 * vendor collection's command and answer cycle. onOutput checks each frame and passes it to the
 * subclass's onFrame, or fails it under the CommandFailed fault. The subclass answers through
 * setAnswer with a delay, and onGetInputReport returns busy until that time, then hands out the
 * answer. m_fetched makes onAnswerFetched run once per answer.
 */
#include "platform/hid/virtual/VirtualTovikDevice.h"

using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

// The buttons-and-motion collection every mouse and receiver shows besides the vendor one.
VirtualCollection pointerCollection()
{
    // Usage page 1, usage 2 is the standard HID generic-desktop mouse, with 8-byte input reports.
    VirtualCollection c;
    c.caps.usagePage = 0x01;
    c.caps.usage = 0x02;
    c.caps.inputReportByteLength = 8;
    c.caps.numberInputButtonCaps = 1;
    c.caps.numberInputValueCaps = 2;
    return c;
}

VirtualCollection vendorCollection()
{
    VirtualCollection c;
    c.caps.usagePage = VirtualTovikDevice::VendorUsagePage;
    c.caps.usage = VirtualTovikDevice::VendorUsage;
    c.caps.inputReportByteLength = VirtualTovikDevice::AnswerLength;
    c.caps.outputReportByteLength = VirtualTovikDevice::FrameLength;
    c.caps.numberInputValueCaps = 1;
    c.caps.numberOutputValueCaps = 1;
    return c;
}

} // namespace

VirtualTovikDevice::VirtualTovikDevice(const QString &name, const HidAttributes &attributes, const QString &product)
    : VirtualDevice(name, attributes, product), m_answer(FrameLength, '\0')
{
    addCollection(pointerCollection());
    addCollection(vendorCollection());
}

int VirtualTovikDevice::rejectedCount() const
{
    Lock lock(m_mutex);
    return m_rejected;
}

QByteArray VirtualTovikDevice::statusOnly(std::uint8_t status)
{
    return QByteArray(1, char(status));
}

void VirtualTovikDevice::setAnswer(const QByteArray &statusAndData, int delayMs)
{
    // The answer is padded and truncated to 32 bytes: a one-byte status becomes the status
    // followed by 31 zeros.
    m_answer = statusAndData.leftJustified(FrameLength, '\0', true);
    // A negative delay counts as 0, making the answer readable at once.
    m_readyAtMs = now() + (delayMs > 0 ? delayMs : 0);
    // Each new answer re-arms onAnswerFetched.
    m_fetched = false;
}

void VirtualTovikDevice::failCommand()
{
    ++m_rejected;
    setAnswer(statusOnly(StatusFailed), 0);
}

bool VirtualTovikDevice::onSetFeature(int, const QByteArray &)
{
    return false; // no feature reports on either collection
}

QByteArray VirtualTovikDevice::onGetFeature(int, std::uint8_t)
{
    return QByteArray();
}

bool VirtualTovikDevice::onOutput(int collection, const QByteArray &report)
{
    // Frames on the pointer collection or with another report id are counted and refused with
    // false.
    if (collection != VendorCollection || std::uint8_t(report[0]) != ReportId) {
        ++m_rejected;
        return false;
    }
    // The CommandFailed fault answers status 0 at once, and the frame never reaches onFrame.
    if (takeFault(VirtualFault::CommandFailed)) {
        failCommand();
        return true;
    }
    onFrame(report);
    return true;
}

QByteArray VirtualTovikDevice::onGetInputReport(int collection, std::uint8_t reportId)
{
    // The pointer collection gets a blank report with id 0; the vendor collection gives nothing
    // for another report id.
    if (collection != VendorCollection)
        return blankInput(collection, 0);
    if (reportId != ReportId)
        return QByteArray();
    QByteArray report = blankInput(collection, ReportId);
    // While busy, only byte 1 is set to status 2, after the report id.
    if (takeFault(VirtualFault::Busy) || now() < m_readyAtMs) {
        report[1] = char(StatusBusy);
        return report;
    }
    // Bytes 1-32 take the stored answer: status at byte 1, data after it.
    report.replace(1, FrameLength, m_answer);
    // m_fetched starts true, so the initial all-zero answer never triggers onAnswerFetched.
    if (!m_fetched) {
        m_fetched = true;
        onAnswerFetched();
    }
    return report;
}
