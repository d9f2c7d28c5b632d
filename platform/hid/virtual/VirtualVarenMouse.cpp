/*
 * Simulates a Varen-family mouse over two vendor feature-report collections. A command report
 * selects what to read, and a bulk report carries data both ways. A read command stores m_answer,
 * which the next bulk get-feature returns; a status request stores only a one-byte marker, so
 * statusAnswer builds the report at fetch time. Bulk writes of the profile, a macro block or the
 * picture are checked: block number, length and zero bytes, plus a weighted checksum for the
 * profile. The write then sets status slot 1, 2 or 3 to rejected, or to working until
 * m_writeTimeMs of virtual time has passed.
 */
#include "platform/hid/virtual/VirtualVarenMouse.h"

#include "platform/hid/MouseModelTable.h"
#include "platform/hid/VendorIds.h"

using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

constexpr std::uint16_t VendorPage = 0xFF00;

// The model's row; a type outside the family plays the osprey.
const MouseModelTable::Row &model(int mouseType)
{
    // Any type outside the family resolves to type 8's row.
    if (MouseModelTable::isFamily(mouseType, MouseModelTable::Family::Varen))
        return *MouseModelTable::byType(mouseType);
    return *MouseModelTable::byType(8);
}

HidAttributes varenAttributes(int mouseType, int versionNumber)
{
    HidAttributes a;
    a.vendorId = VendorIds::SupportedMice;
    a.productId = model(mouseType).wiredPid;
    // A negative versionNumber selects 0x0102; other values are cut to 16 bits.
    a.versionNumber = versionNumber >= 0 ? std::uint16_t(versionNumber) : 0x0102;
    return a;
}

// Writes the low byte of each value at consecutive offsets starting at offset.
void put(QByteArray &area, int offset, std::initializer_list<int> bytes)
{
    for (int b : bytes)
        area[offset++] = char(b);
}

// A factory profile: 1000 Hz, five DPI levels, every button on its own function.
QByteArray defaultProfileArea(int mouseType)
{
    // Byte 0 is set to 1 and bytes 1 to 241 hold the model block; the settings area starts at 242.
    QByteArray area(VirtualVarenMouse::AreaSize, '\0');
    area[0] = 1;
    area.replace(1, 241, VirtualVarenMouse::modelBlock(mouseType));
    const int s = 242; // settings area
    put(area, s + 0, {3});
    put(area, s + 5, {0, 5});
    put(area, s + 11, {1, 0x80});
    put(area, s + 14, {1, 0xFF, 0x0A, 1, 0xFF, 0x00});
    put(area, s + 20, {0xFF, 0x00, 0x00});
    put(area, s + 23, {0x00, 0x09, 0x00, 0x05, 0x08, 0x05, 0x08, 0x09, 0x09, 0x05, 0x08, 0x01, 0x09, 0x09, 0x09, 0x09});
    put(area, s + 39, {0x00, 0x00, 0xFF});
    put(area, s + 42, {0x00, 0x09, 0x00, 0x05, 0x08, 0x05, 0x03, 0x01, 0x08, 0x09, 0x08, 0x01, 0x09, 0x1E, 0x09, 0x1E});
    // Only types 7 and 11 use the first set of codes.
    const bool tableCodes = mouseType == 7 || mouseType == 11;
    // Table models: 400 to 3200 DPI and one level off; the others count in steps of 50 DPI.
    const int tableCodes5[] = {9, 18, 36, 72, 0};
    const int stepCodes5[] = {16, 32, 64, 128, 240};
    // The same five codes go to two places 16 bytes apart, s + 58 and s + 74, so both copies
    // match.
    for (int level = 0; level < 5; ++level) {
        const int code = tableCodes ? tableCodes5[level] : stepCodes5[level];
        area[s + 58 + level] = char(code);
        area[s + 74 + level] = char(code);
    }
    put(area, s + 90, {0x01, 0x00, 0xF0, 0x00,   // button 1
                       0x01, 0x00, 0xF1, 0x00,   // button 3
                       0x01, 0x00, 0xF2, 0x00,   // button 2
                       0x01, 0x00, 0xF3, 0x00,   // button 5
                       0x01, 0x00, 0xF4, 0x00,   // button 4
                       0x07, 0x00, 0x01, 0x00,   // button 10
                       0x07, 0x00, 0x02, 0x00,   // button 11
                       0x11, 0x00, 0x00, 0x00,   // button 12
                       0x00, 0x00, 0x21, 0x00,   // button 13
                       0x08, 0x00, 0x03, 0x00}); // button 14
    // These two entries sit at entry positions 14 and 15 (s + 146 = 388), which leaves entries 10
    // to 13, s + 130 to s + 145, zero.
    put(area, s + 90 + 14 * 4, {0x04, 0x00, 0x01, 0x00, 0x04, 0x00, 0x02, 0x00});
    area[476] = char(0x5A); // the firmware's own trailer byte
    // The sum covers bytes 242 to 475 and is stored little-endian at 479 and 480; byte 476 lies
    // outside that span, so it doesn't change the sum.
    const std::uint32_t sum = VirtualVarenMouse::weightedSum(area, 242, 475);
    area[479] = char(sum & 0xFF);
    area[480] = char((sum >> 8) & 0xFF);
    // A computed pattern: byte 481 is (481 * 29 + 7) & 0xFF = 13956 & 0xFF = 0x84.
    for (int i = 481; i < VirtualVarenMouse::AreaSize; ++i)
        area[i] = char((i * 29 + 7) & 0xFF); // device data the host must hand back untouched
    return area;
}

} // namespace

// The profile is built from the resolved m_mouseType, not from the argument; the picture starts as
// AreaSize zeros.
VirtualVarenMouse::VirtualVarenMouse(int mouseType, int versionNumber)
    : VirtualDevice(QString::fromLatin1(model(mouseType).word), varenAttributes(mouseType, versionNumber),
                    QStringLiteral("Varen %1").arg(modelName(model(mouseType).word)))
    , m_mouseType(model(mouseType).type)
    , m_profileArea(defaultProfileArea(m_mouseType))
    , m_picture(AreaSize, '\0')
{
    addCollection(VirtualCollection::vendor(VendorPage, CommandReportId, 6, 0));
    addCollection(VirtualCollection::vendor(VendorPage, BulkReportId, 1032, 0));
}

std::uint16_t VirtualVarenMouse::productIdForType(int mouseType)
{
    return model(mouseType).wiredPid;
}

// Every fourth number from 140 to 232: 140, 144 and so on up to 232, 24 blocks in all.
bool VirtualVarenMouse::isMacroBlockNumber(int blockNumber)
{
    return blockNumber >= 140 && blockNumber <= 232 && blockNumber % 4 == 0;
}

// Even indices weigh 3 and odd indices 1, so the factory byte 242 = 3 adds 9. The sum stops at the
// end of shorter input.
std::uint32_t VirtualVarenMouse::weightedSum(const QByteArray &bytes, int first, int last)
{
    std::uint32_t sum = 0;
    for (int i = first; i <= last && i < bytes.size(); ++i)
        sum += std::uint8_t(bytes[i]) * ((i % 2) ? 1u : 3u);
    return sum;
}

// Depends only on i and mouseType: for type 8, byte 0 is 0 + 88 + 0 = 0x58.
QByteArray VirtualVarenMouse::modelBlock(int mouseType)
{
    // Returned as bytes 1 to 241 (index 0 here is record byte 1).
    QByteArray block(241, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char((i * 37 + mouseType * 11 + (i >> 3)) & 0xFF);
    return block;
}

QByteArray VirtualVarenMouse::profileArea() const { Lock l(m_mutex); return m_profileArea; }
void VirtualVarenMouse::setProfileArea(const QByteArray &area)
{
    Lock l(m_mutex);
    // leftJustified with truncation pads short input with zeros and cuts long input, so the area
    // is always AreaSize bytes; the macro and picture setters do the same.
    m_profileArea = area.leftJustified(AreaSize, '\0', true);
}
QByteArray VirtualVarenMouse::profileRecord() const { Lock l(m_mutex); return m_profileArea.left(RecordSize); }
// Invalid numbers give an empty array; a valid block that was never written reads as AreaSize
// zeros.
QByteArray VirtualVarenMouse::macroBlock(int blockNumber) const
{
    Lock l(m_mutex);
    if (!isMacroBlockNumber(blockNumber))
        return QByteArray();
    auto it = m_macroBlocks.find(blockNumber);
    return it == m_macroBlocks.end() ? QByteArray(AreaSize, '\0') : it->second;
}
void VirtualVarenMouse::setMacroBlock(int blockNumber, const QByteArray &block)
{
    Lock l(m_mutex);
    if (isMacroBlockNumber(blockNumber))
        m_macroBlocks[blockNumber] = block.leftJustified(AreaSize, '\0', true);
}
QByteArray VirtualVarenMouse::pictureBlock() const { Lock l(m_mutex); return m_picture; }
void VirtualVarenMouse::setPictureBlock(const QByteArray &block)
{
    Lock l(m_mutex);
    m_picture = block.leftJustified(AreaSize, '\0', true);
}
std::uint8_t VirtualVarenMouse::status(int index) const
{
    Lock l(m_mutex);
    // Refreshes first, so a write whose time has passed reports done without another poll; the
    // const_cast lets this const getter update m_status. An index outside 1 to 3 gives 0.
    const_cast<VirtualVarenMouse *>(this)->refreshStatus();
    return (index >= 1 && index <= 3) ? m_status[index] : 0;
}
void VirtualVarenMouse::setWriteTimeMs(int ms) { Lock l(m_mutex); m_writeTimeMs = ms; }
int VirtualVarenMouse::rejectedCount() const { Lock l(m_mutex); return m_rejected; }

// Layout: [1] code, [2] block, [3..4] data length little-endian, then the data from PayloadOffset;
// a 0x400-byte payload gives 00 04.
QByteArray VirtualVarenMouse::bulkAnswer(std::uint8_t code, std::uint8_t block, const QByteArray &data) const
{
    QByteArray report = blankFeature(BulkCollection, BulkReportId);
    report[1] = char(code);
    report[2] = char(block);
    report[3] = char(data.size() & 0xFF);
    report[4] = char((data.size() >> 8) & 0xFF);
    report.replace(PayloadOffset, data.size(), data);
    return report.left(1032);
}

void VirtualVarenMouse::refreshStatus()
{
    // Only working slots whose done time has passed become done; rejected and done slots stay as
    // they are.
    for (int i = 1; i <= 3; ++i)
        if (m_status[i] == StatusWorking && now() >= m_doneAtMs[i])
            m_status[i] = StatusDone;
}

// Layout: [1] 0x82, [2..4] the three slot statuses, [7] 1 while any slot is working. A Busy fault
// reports all three as working in this one answer and leaves m_status unchanged.
QByteArray VirtualVarenMouse::statusAnswer()
{
    refreshStatus();
    QByteArray report = blankFeature(BulkCollection, BulkReportId);
    report[1] = char(0x82);
    bool working = false;
    for (int i = 1; i <= 3; ++i) {
        report[1 + i] = char(m_status[i]);
        working = working || m_status[i] == StatusWorking;
    }
    if (takeFault(VirtualFault::Busy)) {
        working = true;
        for (int i = 1; i <= 3; ++i)
            report[1 + i] = char(StatusWorking);
    }
    report[7] = char(working ? 1 : 0);
    return report;
}

void VirtualVarenMouse::finishWrite(int index, bool accepted)
{
    if (!accepted) {
        ++m_rejected;
        m_status[index] = StatusRejected;
        return;
    }
    // With a write time of zero or less the slot is done at once; m_doneAtMs is still set, but
    // refreshStatus only looks at working slots.
    m_status[index] = m_writeTimeMs > 0 ? StatusWorking : StatusDone;
    m_doneAtMs[index] = now() + m_writeTimeMs;
}

bool VirtualVarenMouse::onSetFeature(int collection, const QByteArray &report)
{
    const std::uint8_t id = std::uint8_t(report[0]);
    const std::uint8_t code = std::uint8_t(report[1]);
    const std::uint8_t block = std::uint8_t(report[2]);
    // Cleared first, so a rejected request leaves no stale answer for the next bulk fetch.
    m_answer.clear();
    if (collection == CommandCollection) {
        if (id != CommandReportId) {
            ++m_rejected;
            return false;
        }
        switch (code) {
        case 0x82:
            m_answer = QByteArray(1, char(0x82)); // built when asked for, so it shows the time of asking
            return true;
        case 0x83:
            if (block != 0)
                break;
            m_answer = bulkAnswer(0x83, 0, m_profileArea);
            return true;
        case 0x84: {
            const bool valid = isMacroBlockNumber(block);
            // An invalid macro number still gets an answer, all zeros, but it counts as rejected
            // and marks slot 2 rejected; a valid read marks slot 2 done.
            m_answer = bulkAnswer(0x84, block, valid ? macroBlock(block) : QByteArray(AreaSize, '\0'));
            if (!valid)
                ++m_rejected;
            m_status[2] = valid ? StatusDone : StatusRejected;
            return true;
        }
        case 0x85:
            if (block != PictureBlockNumber)
                break;
            m_answer = bulkAnswer(0x85, PictureBlockNumber, m_picture);
            return true;
        default:
            break;
        }
        ++m_rejected;
        return false;
    }

    if (id != BulkReportId) {
        ++m_rejected;
        return false;
    }
    // The length is little-endian in bytes 3 and 4, and bytes 5 to 7 must be zero for any write.
    const int length = std::uint8_t(report[3]) | (std::uint8_t(report[4]) << 8);
    const bool zeros = report[5] == 0 && report[6] == 0 && report[7] == 0;
    const QByteArray payload = report.mid(PayloadOffset);
    switch (code) {
    case 0x03: {
        bool ok = block == 0 && length == 0x0200 && zeros;
        // Only the first 504 payload bytes are stored, so the rest of the area stays unchanged.
        // The check follows the same rule as defaultProfileArea: the sum of 242 to 475 against
        // bytes 479 and 480.
        const QByteArray record = payload.left(504);
        const std::uint32_t sum = weightedSum(record, 242, 475);
        ok = ok && std::uint8_t(record[479]) == (sum & 0xFF) && std::uint8_t(record[480]) == ((sum >> 8) & 0xFF);
        if (ok)
            m_profileArea.replace(0, record.size(), record);
        finishWrite(1, ok);
        return true;
    }
    case 0x04: {
        const bool ok = isMacroBlockNumber(block) && length == 0x0400 && zeros;
        // Once written, the block replaces the zeros macroBlock gave before.
        if (ok)
            m_macroBlocks[block] = payload.left(AreaSize);
        finishWrite(2, ok);
        return true;
    }
    case 0x05: {
        const bool ok = block == PictureBlockNumber && length == 0x0400 && zeros;
        if (ok)
            m_picture = payload.left(AreaSize);
        finishWrite(3, ok);
        return true;
    }
    default:
        ++m_rejected;
        return false;
    }
}

QByteArray VirtualVarenMouse::onGetFeature(int collection, std::uint8_t reportId)
{
    // A wrong report id gets an empty array, and the command collection always reads blank. The
    // bulk collection returns the stored answer, a status built now for the 0x82 marker, or blank
    // when nothing is pending. m_answer is left in place, so repeated fetches return the same
    // answer.
    const std::uint8_t expected = collection == CommandCollection ? CommandReportId : BulkReportId;
    if (reportId != expected)
        return QByteArray();
    if (collection == CommandCollection)
        return blankFeature(collection, reportId);
    if (m_answer.size() == 1 && std::uint8_t(m_answer[0]) == 0x82)
        return statusAnswer();
    return m_answer.isEmpty() ? blankFeature(collection, reportId) : m_answer;
}

void VirtualVarenMouse::corruptChecksum(int collection, QByteArray &answer)
{
    // Only bulk answers long enough to reach the checksum bytes are altered.
    if (collection != BulkCollection || answer.size() < PayloadOffset + 481)
        return;
    if (std::uint8_t(answer[1]) == 0x83) {
        // A damaged profile area: one model-block byte and the stored checksum.
        answer[PayloadOffset + 100] = char(answer[PayloadOffset + 100] ^ 0x5A);
        answer[PayloadOffset + 479] = char(answer[PayloadOffset + 479] ^ 0xFF);
    } else {
        answer[PayloadOffset + 2] = char(answer[PayloadOffset + 2] ^ 0x5A);
    }
}
