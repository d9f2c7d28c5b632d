/*
 * Implements the shared base of the virtual HID devices. Each host entry point takes the recursive
 * lock, checks plug state, collection index, report length and the armed faults, logs the report
 * and hands it to the family hooks onSetFeature, onGetFeature, onOutput or onGetInputReport.
 * Answers going to the host pass through applyAnswerFaults, which may replace or distort them.
 * Faults are spent one occasion at a time by takeFault, which first uses up the skip count and
 * then the count. Input reports wait in per-collection queues, stamped with the Clock time at
 * which they become readable.
 */
#include "platform/hid/virtual/VirtualDevice.h"

#include "platform/Clock.h"

#include <QStringList>

using Lock = std::lock_guard<std::recursive_mutex>;

// Gives each fault the short name used in text; only a value outside the enumeration falls through
// to "unknown".
const char *virtualFaultName(VirtualFault fault)
{
    switch (fault) {
    case VirtualFault::Busy: return "busy";
    case VirtualFault::WrongEcho: return "wrong-echo";
    case VirtualFault::WrongBlockNumber: return "wrong-block-number";
    case VirtualFault::StaleAnswer: return "stale-answer";
    case VirtualFault::MissingAnswer: return "missing-answer";
    case VirtualFault::FailOpen: return "fail-open";
    case VirtualFault::FailOpenForIo: return "fail-open-for-io";
    case VirtualFault::BadChecksum: return "bad-checksum";
    case VirtualFault::Garbage: return "garbage";
    case VirtualFault::ShortReport: return "short-report";
    case VirtualFault::WrongReportId: return "wrong-report-id";
    case VirtualFault::DisappearMidTransfer: return "disappear";
    case VirtualFault::FailQuery: return "fail-query";
    case VirtualFault::CommandFailed: return "command-failed";
    }
    return "unknown";
}

// The arrow gives the direction (">" host to device, "<" device to host), and every label has the
// same width of twelve characters so that the log columns line up.
static const char *kindName(VirtualReportKind kind)
{
    switch (kind) {
    case VirtualReportKind::SetFeature: return "SetFeature >";
    case VirtualReportKind::GetFeature: return "GetFeature <";
    case VirtualReportKind::Output: return "Output     >";
    case VirtualReportKind::Input: return "Input      <";
    case VirtualReportKind::GetInputReport: return "GetInput   <";
    }
    return "?";
}

// The time is right-aligned in a field of seven characters, followed by the 0-based collection
// index, the kind label and the report bytes as space-separated hex.
QString VirtualReportLogEntry::toString() const
{
    return QStringLiteral("%1 ms c%2 %3 %4")
        .arg(timeMs, 7)
        .arg(collection)
        .arg(QLatin1String(kindName(kind)))
        .arg(QString::fromLatin1(bytes.toHex(' ')));
}

// Input and output lengths are both `dataLength`, and their value caps are counted only when it is
// nonzero. The single feature value covers every byte but the report id, so a 6-byte feature
// report yields a reportCount of 5.
VirtualCollection VirtualCollection::vendor(std::uint16_t usagePage, std::uint8_t reportId,
                                            std::uint16_t featureLength, std::uint16_t dataLength)
{
    VirtualCollection c;
    c.caps.usagePage = usagePage;
    c.caps.usage = 0x01;
    c.caps.featureReportByteLength = featureLength;
    c.caps.inputReportByteLength = dataLength;
    c.caps.outputReportByteLength = dataLength;
    c.caps.numberFeatureValueCaps = 1;
    c.caps.numberInputValueCaps = dataLength > 0 ? 1 : 0;
    c.caps.numberOutputValueCaps = dataLength > 0 ? 1 : 0;
    HidValueCaps v;
    v.usagePage = usagePage;
    v.reportId = reportId;
    v.usage = v.usageMax = 0x01;
    v.bitSize = 8;
    v.reportCount = featureLength - 1;
    v.logicalMin = 0;
    v.logicalMax = 255;
    v.linkUsagePage = usagePage;
    v.linkUsage = 0x01;
    c.featureValueCaps.append(v);
    return c;
}

VirtualDevice::VirtualDevice(const QString &name, const HidAttributes &attributes, const QString &product)
    : m_name(name), m_attributes(attributes), m_product(product)
{
}

VirtualDevice::~VirtualDevice() = default;

void VirtualDevice::setVersionNumber(std::uint16_t version)
{
    Lock lock(m_mutex);
    m_attributes.versionNumber = version;
}

// An index out of range yields a default-constructed collection, so the caller receives empty caps
// rather than an error.
VirtualCollection VirtualDevice::collection(int index) const
{
    Lock lock(m_mutex);
    return validCollection(index) ? m_collections.at(index) : VirtualCollection();
}

bool VirtualDevice::isPlugged() const
{
    Lock lock(m_mutex);
    return m_plugged;
}

void VirtualDevice::setPlugged(bool plugged)
{
    Lock lock(m_mutex);
    m_plugged = plugged;
}

// A count of 0 disarms the fault. Any negative count is stored as -1, which takeFault never counts
// down, and a negative skip becomes 0. Re-arming replaces the earlier counters. For example,
// setFault(Busy, 2, 1) lets one occasion pass, refuses the next two, and then the fault is
// removed.
void VirtualDevice::setFault(VirtualFault fault, int count, int skip)
{
    Lock lock(m_mutex);
    if (count == 0)
        m_faults.erase(fault);
    else
        m_faults[fault] = ArmedFault{skip > 0 ? skip : 0, count < 0 ? -1 : count};
}

void VirtualDevice::clearFault(VirtualFault fault)
{
    Lock lock(m_mutex);
    m_faults.erase(fault);
}

void VirtualDevice::clearFaults()
{
    Lock lock(m_mutex);
    m_faults.clear();
}

// Stays true while the fault is still spending its skip occasions, because the entry exists from
// the moment it is armed.
bool VirtualDevice::isFaultArmed(VirtualFault fault) const
{
    Lock lock(m_mutex);
    return m_faults.count(fault) != 0;
}

// Returns a copy, so the caller can walk it after the lock is released.
QVector<VirtualReportLogEntry> VirtualDevice::log() const
{
    Lock lock(m_mutex);
    return m_log;
}

void VirtualDevice::clearLog()
{
    Lock lock(m_mutex);
    m_log.clear();
}

QString VirtualDevice::logText() const
{
    Lock lock(m_mutex);
    QStringList lines;
    for (const VirtualReportLogEntry &entry : m_log)
        lines << entry.toString();
    return lines.join(QLatin1Char('\n'));
}

QVector<QByteArray> VirtualDevice::reports(VirtualReportKind kind) const
{
    Lock lock(m_mutex);
    QVector<QByteArray> result;
    for (const VirtualReportLogEntry &entry : m_log)
        if (entry.kind == kind)
            result.append(entry.bytes);
    return result;
}

// Zero is replaced by 1 because a xorshift state of zero stays zero forever.
void VirtualDevice::setGarbageSeed(std::uint32_t seed)
{
    Lock lock(m_mutex);
    m_garbageState = seed ? seed : 1;
}

// An unplugged device refuses without spending any fault occasion. FailOpen is spent by every
// open, while FailOpenForIo is checked only for read or read-write opens, so query-only opens do
// not use up its occasions.
bool VirtualDevice::allowOpen(HidAccess access)
{
    Lock lock(m_mutex);
    if (!m_plugged)
        return false;
    if (takeFault(VirtualFault::FailOpen))
        return false;
    if (access != HidAccess::QueryOnly && takeFault(VirtualFault::FailOpenForIo))
        return false;
    return true;
}

// FailQuery is taken only while the device is plugged, because the && stops at an unplugged
// device.
bool VirtualDevice::allowQuery()
{
    Lock lock(m_mutex);
    return m_plugged && !takeFault(VirtualFault::FailQuery);
}

// Disappearance is checked first, since every transfer is one of its occasions and it unplugs the
// device. The report is logged before the hook runs, so a report the family refuses still appears
// in the log.
HidError VirtualDevice::hostSetFeature(int collection, const QByteArray &report)
{
    Lock lock(m_mutex);
    if (!m_plugged || disappearsNow())
        return HidError::NotFound;
    if (!validCollection(collection))
        return HidError::InvalidHandle;
    const int length = m_collections.at(collection).caps.featureReportByteLength;
    // The report must match the collection's feature length exactly; a collection without feature
    // reports refuses every one.
    if (length == 0 || report.size() != length)
        return HidError::InvalidArgument;
    if (!handlesBusyItself() && takeFault(VirtualFault::Busy))
        return HidError::Busy;
    record(VirtualReportKind::SetFeature, collection, report);
    return onSetFeature(collection, report) ? HidError::None : HidError::IoError;
}

// A MissingAnswer occasion returns Timeout without calling onGetFeature at all. An empty answer
// from the hook becomes IoError and is neither logged nor passed through the answer faults.
HidError VirtualDevice::hostGetFeature(int collection, std::uint8_t reportId, QByteArray &answer)
{
    Lock lock(m_mutex);
    if (!m_plugged || disappearsNow())
        return HidError::NotFound;
    if (!validCollection(collection))
        return HidError::InvalidHandle;
    if (m_collections.at(collection).caps.featureReportByteLength == 0)
        return HidError::InvalidArgument;
    if (!handlesBusyItself() && takeFault(VirtualFault::Busy))
        return HidError::Busy;
    if (takeFault(VirtualFault::MissingAnswer))
        return HidError::Timeout;
    answer = onGetFeature(collection, reportId);
    if (answer.isEmpty())
        return HidError::IoError;
    // StaleAnswer compares against the last genuine feature answer of this collection. The log
    // entry is written afterwards, so it shows the bytes the host actually receives.
    applyAnswerFaults(collection, answer, m_lastFeatureAnswer[collection]);
    record(VirtualReportKind::GetFeature, collection, answer);
    return HidError::None;
}

HidError VirtualDevice::hostWriteOutput(int collection, const QByteArray &report)
{
    Lock lock(m_mutex);
    if (!m_plugged || disappearsNow())
        return HidError::NotFound;
    if (!validCollection(collection))
        return HidError::InvalidHandle;
    const int length = m_collections.at(collection).caps.outputReportByteLength;
    if (length == 0 || report.size() != length)
        return HidError::InvalidArgument;
    if (!handlesBusyItself() && takeFault(VirtualFault::Busy))
        return HidError::Busy;
    record(VirtualReportKind::Output, collection, report);
    return onOutput(collection, report) ? HidError::None : HidError::IoError;
}

// Disappearance is taken only when a report is actually ready, not on an empty poll. Only the
// front of the queue decides readiness: if A is queued ready at 100 ms and then B ready at 50 ms,
// nothing is returned at 60 ms.
HidError VirtualDevice::hostReadInput(int collection, QByteArray &report, qint64 &readyAtMs)
{
    Lock lock(m_mutex);
    readyAtMs = -1;
    if (!m_plugged)
        return HidError::NotFound;
    if (!validCollection(collection))
        return HidError::InvalidHandle;
    std::deque<QueuedInput> &queue = m_inputQueues[collection];
    while (!queue.empty() && queue.front().readyAtMs <= now()) {
        if (disappearsNow())
            return HidError::NotFound;
        QByteArray next = queue.front().report;
        queue.pop_front();
        // The dropped report is gone for good; the loop goes on to the next ready report, if there
        // is one.
        if (takeFault(VirtualFault::MissingAnswer))
            continue; // lost on the way
        applyAnswerFaults(collection, next, m_lastInput[collection]);
        record(VirtualReportKind::Input, collection, next);
        report = next;
        return HidError::None;
    }
    // A report is waiting but not ready yet, so the caller learns when it will be.
    if (!queue.empty())
        readyAtMs = queue.front().readyAtMs;
    return HidError::Timeout;
}

// No Busy check is made here. The stale-answer memory is shared with queued input, so StaleAnswer
// can repeat a report read from the input queue.
HidError VirtualDevice::hostGetInputReport(int collection, std::uint8_t reportId, QByteArray &answer)
{
    Lock lock(m_mutex);
    if (!m_plugged || disappearsNow())
        return HidError::NotFound;
    if (!validCollection(collection))
        return HidError::InvalidHandle;
    if (m_collections.at(collection).caps.inputReportByteLength == 0)
        return HidError::InvalidArgument;
    if (takeFault(VirtualFault::MissingAnswer))
        return HidError::Timeout;
    answer = onGetInputReport(collection, reportId);
    if (answer.isEmpty())
        return HidError::IoError;
    applyAnswerFaults(collection, answer, m_lastInput[collection]);
    record(VirtualReportKind::GetInputReport, collection, answer);
    return HidError::None;
}

// By default, output reports are accepted and ignored.
bool VirtualDevice::onOutput(int, const QByteArray &)
{
    return true;
}

QByteArray VirtualDevice::onGetInputReport(int collection, std::uint8_t reportId)
{
    return blankInput(collection, reportId);
}

void VirtualDevice::addCollection(const VirtualCollection &collection)
{
    Lock lock(m_mutex);
    m_collections.append(collection);
}

// Negative delays count as 0. std::map's operator[] creates the collection's queue on first use.
void VirtualDevice::queueInput(int collection, const QByteArray &report, int delayMs)
{
    Lock lock(m_mutex);
    m_inputQueues[collection].push_back(QueuedInput{now() + (delayMs > 0 ? delayMs : 0), report});
}

void VirtualDevice::clearInputQueue(int collection)
{
    Lock lock(m_mutex);
    m_inputQueues[collection].clear();
}

// Callers already hold the lock. A count of -1 never reaches zero, so that fault stays armed until
// it is cleared. With count 2 and skip 0, the first call leaves 1 and returns true, the second
// erases the entry and returns true, and the third returns false.
bool VirtualDevice::takeFault(VirtualFault fault)
{
    auto it = m_faults.find(fault);
    if (it == m_faults.end())
        return false;
    if (it->second.skip > 0) {
        --it->second.skip;
        return false;
    }
    if (it->second.count > 0 && --it->second.count == 0)
        m_faults.erase(it);
    return true;
}

// Upper-cases only the first character; an empty word gives an empty string.
QString VirtualDevice::modelName(const char *word)
{
    const QString text = QString::fromLatin1(word);
    return text.left(1).toUpper() + text.mid(1);
}

// Reads the shared Clock, so log times and queue ready times follow the same clock the backend
// sleeps on.
qint64 VirtualDevice::now()
{
    return Clock::instance().elapsedMs();
}

// Gives an empty array for an invalid collection or for a length of 0.
QByteArray VirtualDevice::blankFeature(int collection, std::uint8_t reportId) const
{
    if (!validCollection(collection))
        return QByteArray();
    QByteArray report(m_collections.at(collection).caps.featureReportByteLength, '\0');
    if (!report.isEmpty())
        report[0] = char(reportId);
    return report;
}

QByteArray VirtualDevice::blankInput(int collection, std::uint8_t reportId) const
{
    if (!validCollection(collection))
        return QByteArray();
    QByteArray report(m_collections.at(collection).caps.inputReportByteLength, '\0');
    if (!report.isEmpty())
        report[0] = char(reportId);
    return report;
}

void VirtualDevice::record(VirtualReportKind kind, int collection, const QByteArray &bytes)
{
    m_log.append(VirtualReportLogEntry{now(), kind, collection, bytes});
}

// The device stays unplugged until setPlugged(true); the caller then reports NotFound.
bool VirtualDevice::disappearsNow()
{
    if (!takeFault(VirtualFault::DisappearMidTransfer))
        return false;
    m_plugged = false;
    return true;
}

// The faults are applied in a fixed order, and each one is taken only when its size condition
// holds, so a too-short answer does not spend an occasion of WrongEcho, WrongBlockNumber or
// WrongReportId.
void VirtualDevice::applyAnswerFaults(int collection, QByteArray &answer, QByteArray &lastAnswer)
{
    // The untouched answer is kept, so that the last-answer memory stores what the device really
    // said even when a stale answer is played.
    const QByteArray genuine = answer;
    if (!handlesAnswerFaultItself(VirtualFault::StaleAnswer) && takeFault(VirtualFault::StaleAnswer)) {
        // With no previous answer, the stale answer is a zeroed report of the same length that
        // keeps the genuine report id.
        answer = lastAnswer.isEmpty() ? QByteArray(genuine.size(), '\0') : lastAnswer;
        if (lastAnswer.isEmpty() && !answer.isEmpty())
            answer[0] = genuine[0];
    }
    lastAnswer = genuine;
    // Flipping the lowest bit guarantees a command code different from the genuine echo.
    if (answer.size() > 1 && takeFault(VirtualFault::WrongEcho))
        answer[1] = char(answer[1] ^ 0x01);
    if (answer.size() > 2 && takeFault(VirtualFault::WrongBlockNumber))
        answer[2] = char(answer[2] + 4);
    if (!handlesAnswerFaultItself(VirtualFault::BadChecksum) && takeFault(VirtualFault::BadChecksum))
        corruptChecksum(collection, answer);
    // Every byte after the report id is replaced with the next xorshift32 output, so the same seed
    // gives the same garbage.
    if (takeFault(VirtualFault::Garbage)) {
        for (int i = 1; i < answer.size(); ++i) {
            // xorshift32: cheap, repeatable
            m_garbageState ^= m_garbageState << 13;
            m_garbageState ^= m_garbageState >> 17;
            m_garbageState ^= m_garbageState << 5;
            answer[i] = char(m_garbageState & 0xFF);
        }
    }
    if (!answer.isEmpty() && takeFault(VirtualFault::WrongReportId))
        answer[0] = char(answer[0] ^ 0x80);
    // A 33-byte answer becomes 16 bytes; this runs last, so it truncates whatever the earlier
    // faults produced.
    if (takeFault(VirtualFault::ShortReport))
        answer.truncate(answer.size() / 2);
}

bool VirtualDevice::validCollection(int collection) const
{
    return collection >= 0 && collection < m_collections.size();
}
