/*
 * Simulates a Corvo-family mouse on its vendor protocol. onSetFeature takes a command whose code
 * is the first byte after the report id, updates state and stages an answer, which onGetFeature
 * returns only once AnswerDelayMs has passed. Read commands that return tables or blocks also
 * queue them as input reports through queueData. Write commands 0x11 to 0x14 open a pending
 * transfer, which onOutput fills from output reports until the expected byte count arrives. Layout
 * picks either one collection using SingleReportId or two, with commands on the command collection
 * and macro and info blocks on the bulk one; the accessors take the recursive m_mutex.
 */
#include "platform/hid/virtual/VirtualCorvoMouse.h"

#include "platform/hid/MouseModelTable.h"
#include "platform/hid/VendorIds.h"

using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

constexpr std::uint16_t VendorPage = 0xFF01;


// The answer to a command is ready a little after the command; a get-feature before that
// still sees the previous answer, as on the mice.
constexpr int AnswerDelayMs = 5;

// A non-negative versionNumber is cut to 16 bits, so 0x10205 would become 0x0205; a negative one
// picks the default.
HidAttributes corvoAttributes(int mouseType, int versionNumber)
{
    HidAttributes a;
    a.vendorId = VendorIds::SupportedMice;
    a.productId = VirtualCorvoMouse::productIdForType(mouseType);
    // Versions above the firmware floor the program checks (0x205 for type 2, 0x108 others).
    a.versionNumber = versionNumber >= 0 ? std::uint16_t(versionNumber) : (mouseType == 2 ? 0x0210 : 0x0112);
    return a;
}

// The model's row; a type outside the family plays the first Corvo model.
const MouseModelTable::Row &corvoRow(int mouseType)
{
    if (MouseModelTable::isFamily(mouseType, MouseModelTable::Family::Corvo))
        return *MouseModelTable::byType(mouseType);
    return *MouseModelTable::byType(2);
}

// The seven codes fill the start of the table and the remaining DataLength - 7 bytes stay zero, so
// the table is always DataLength long, as setDpiTable keeps it.
QByteArray defaultDpiTable(int mouseType)
{
    QByteArray table(VirtualCorvoMouse::DataLength, '\0');
    // Type 2 codes 1..10 mean 250..4000; the others code n means 100 + 100 n.
    const QByteArray codes = mouseType == 2 ? QByteArray("\x02\x04\x06\x08\x09\x0A\xFF", 7)
                                            : QByteArray("\x03\x07\x0F\x17\x1F\x27\x31", 7);
    table.replace(0, codes.size(), codes);
    return table;
}

// Sixteen 4-byte entries make 64 bytes: entry n covers bytes 4n to 4n+3 (entry 15 is bytes 60 to
// 63), and entries not set stay zero.
QByteArray defaultKeyTable()
{
    QByteArray table(64, '\0');
    auto entry = [&table](int index, const char *bytes) { table.replace(index * 4, 4, QByteArray(bytes, 4)); };
    entry(0, "\x01\x00\xF0\x00");  // left
    entry(1, "\x01\x00\xF1\x00");  // right
    entry(2, "\x01\x00\xF2\x00");  // middle
    entry(3, "\x07\x00\x03\x00");  // DPI loop
    entry(4, "\x01\x00\xF3\x00");  // back
    entry(5, "\x01\x00\xF4\x00");  // forward
    entry(14, "\x04\x00\x01\x00"); // wheel forward
    entry(15, "\x04\x00\x02\x00"); // wheel back
    return table;
}

} // namespace

VirtualCorvoMouse::VirtualCorvoMouse(int mouseType, Layout layout, int versionNumber)
    : VirtualDevice(QString::fromLatin1(corvoRow(mouseType).word), corvoAttributes(mouseType, versionNumber),
                    QStringLiteral("Corvo %1").arg(modelName(corvoRow(mouseType).word)))
    , m_mouseType(mouseType)
    , m_layout(layout)
    , m_dpiTable(defaultDpiTable(mouseType))
    , m_keyTable(defaultKeyTable())
{
    if (layout == Layout::TwoCollections) {
        addCollection(VirtualCollection::vendor(VendorPage, CommandReportId, 6, DataLength + 1));
        addCollection(VirtualCollection::vendor(VendorPage, BulkReportId, 1032, DataLength + 1));
    } else {
        addCollection(VirtualCollection::vendor(VendorPage, SingleReportId, 9, DataLength + 1));
    }
    // Macro blocks start as zeroed full-size blocks, so macroBlock returns MacroBlockSize bytes
    // even before anything is written.
    for (QByteArray &block : m_macroBlocks)
        block = QByteArray(MacroBlockSize, '\0');
    const std::uint16_t pid = productIdForType(mouseType);
    const std::uint16_t version = attributes().versionNumber;
    // Info block 0 holds the product id and then the version, low byte first: pid 0x1234 gives
    // bytes 0x34 0x12.
    m_infoBlocks[0] = QByteArray(InfoBlockSize, '\0');
    m_infoBlocks[0][0] = char(pid & 0xFF);
    m_infoBlocks[0][1] = char(pid >> 8);
    m_infoBlocks[0][2] = char(version & 0xFF);
    m_infoBlocks[0][3] = char(version >> 8);
    m_infoBlocks[1] = QByteArray(InfoBlockSize, '\0');
    const QByteArray model = modelName(corvoRow(mouseType).word).toLatin1();
    // Each model-name character goes to every other byte, from offset 18 in block 0 and offset 2
    // in block 1; the bytes between stay zero.
    for (int i = 0; i < model.size(); ++i) {
        m_infoBlocks[0][18 + 2 * i] = model[i];
        m_infoBlocks[1][2 + 2 * i] = model[i];
    }
    // Firmware bytes are split from the version, so 0x0210 gives major 0x02 and minor 0x10 in the
    // 0x80 answer until setFirmwareVersion changes them.
    m_fwMajor = std::uint8_t(version >> 8);
    m_fwMinor = std::uint8_t(version & 0xFF);
}

std::uint16_t VirtualCorvoMouse::productIdForType(int mouseType)
{
    return corvoRow(mouseType).wiredPid;
}

QByteArray VirtualCorvoMouse::dpiTable() const { Lock l(m_mutex); return m_dpiTable; }
void VirtualCorvoMouse::setDpiTable(const QByteArray &table)
{
    Lock l(m_mutex);
    // With truncate set, leftJustified pads with zeros or cuts to exactly DataLength, so the table
    // always fits one data report.
    m_dpiTable = table.leftJustified(DataLength, '\0', true);
}
QByteArray VirtualCorvoMouse::keyTable() const { Lock l(m_mutex); return m_keyTable; }
void VirtualCorvoMouse::setKeyTable(const QByteArray &table)
{
    Lock l(m_mutex);
    m_keyTable = table.leftJustified(64, '\0', true);
}
QByteArray VirtualCorvoMouse::macroBlock(int slot) const
{
    Lock l(m_mutex);
    // A slot outside 0..MacroSlots-1 reads as an empty array, and the setter ignores it.
    return (slot >= 0 && slot < MacroSlots) ? m_macroBlocks[slot] : QByteArray();
}
void VirtualCorvoMouse::setMacroBlock(int slot, const QByteArray &block)
{
    Lock l(m_mutex);
    if (slot >= 0 && slot < MacroSlots)
        m_macroBlocks[slot] = block.leftJustified(MacroBlockSize, '\0', true);
}
QByteArray VirtualCorvoMouse::infoBlock(int index) const
{
    Lock l(m_mutex);
    // Info blocks are numbered 1 and 2 here but stored at indexes 0 and 1.
    return (index == 1 || index == 2) ? m_infoBlocks[index - 1] : QByteArray();
}
int VirtualCorvoMouse::reportInterval() const { Lock l(m_mutex); return m_reportInterval; }
void VirtualCorvoMouse::setReportInterval(int code) { Lock l(m_mutex); m_reportInterval = code; }
int VirtualCorvoMouse::currentDpiLevel() const { Lock l(m_mutex); return m_currentDpiLevel; }
void VirtualCorvoMouse::setCurrentDpiLevel(int level) { Lock l(m_mutex); m_currentDpiLevel = level; }
COLORREF VirtualCorvoMouse::ledColor() const { Lock l(m_mutex); return makeColorRef(m_red, m_green, m_blue); }
void VirtualCorvoMouse::setLedColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    Lock l(m_mutex);
    m_red = red;
    m_green = green;
    m_blue = blue;
}
std::array<std::uint8_t, 3> VirtualCorvoMouse::ledEffect() const
{
    Lock l(m_mutex);
    return {m_effect[0], m_effect[1], m_effect[2]};
}
void VirtualCorvoMouse::setLedEffect(std::uint8_t mode, std::uint8_t p, std::uint8_t q)
{
    Lock l(m_mutex);
    m_effect[0] = mode;
    m_effect[1] = p;
    m_effect[2] = q;
}
void VirtualCorvoMouse::setFirmwareVersion(std::uint8_t major, std::uint8_t minor)
{
    Lock l(m_mutex);
    m_fwMajor = major;
    m_fwMinor = minor;
}
int VirtualCorvoMouse::rejectedCount() const { Lock l(m_mutex); return m_rejected; }

std::uint8_t VirtualCorvoMouse::reportIdOf(int collection) const
{
    // In the one-collection layout every collection uses SingleReportId; otherwise collection 0
    // uses CommandReportId and any other uses BulkReportId.
    if (m_layout == Layout::OneCollection)
        return SingleReportId;
    return collection == 0 ? CommandReportId : BulkReportId;
}

void VirtualCorvoMouse::answer(std::initializer_list<int> bytes)
{
    // The old answer is kept so that a get-feature during the delay still sees it.
    m_previousAnswer = m_answer;
    m_answer = blankFeature(commandCollection(), reportIdOf(commandCollection()));
    // Byte 0 is left as blankFeature made it, and the bytes go from index 1 on; with a 6-byte
    // collection, answer({0x8C, 0x01, g, r, b}) fills bytes 1 to 5 exactly.
    int i = 1;
    for (int b : bytes) {
        if (i >= m_answer.size())
            break; // a 6-byte collection carries only the first five
        m_answer[i++] = char(b);
    }
    m_answerReadyAtMs = now() + AnswerDelayMs;
}

void VirtualCorvoMouse::queueData(int collection, const QByteArray &data, int delayMs)
{
    // Data is cut into DataLength chunks, each after the report id byte of a blank input report;
    // 2*DataLength+1 bytes make three reports, the last carrying one byte and zeros. Empty data
    // queues nothing.
    for (int offset = 0; offset < data.size(); offset += DataLength) {
        QByteArray report = blankInput(collection, reportIdOf(collection));
        const QByteArray chunk = data.mid(offset, DataLength);
        report.replace(1, chunk.size(), chunk);
        queueInput(collection, report, delayMs);
    }
}

bool VirtualCorvoMouse::onSetFeature(int collection, const QByteArray &report)
{
    if (collection != commandCollection() || std::uint8_t(report[0]) != reportIdOf(collection)) {
        ++m_rejected;
        return false;
    }
    // arg(i) reads report byte i+1 and gives 0 past the end, so a short report reads as zero
    // arguments and is not rejected for its length.
    auto arg = [&report](int i) { return i + 1 < report.size() ? std::uint8_t(report[i + 1]) : std::uint8_t(0); };
    const std::uint8_t code = arg(0);
    // A new command ends any data transfer that was left unfinished.
    if (m_pending != Pending::None) {
        // The cut-off transfer counts as one rejection, and its collected bytes are thrown away by
        // the next expectData.
        ++m_rejected;
        m_pending = Pending::None;
    }
    auto expectData = [this](Pending what, int bytes, int slot) {
        m_pending = what;
        m_pendingExpected = bytes;
        m_pendingSlot = slot;
        m_pendingData.clear();
    };
    // Each break leaves the switch to the rejection at the end: the code is counted and false
    // returned, with no answer staged, so the previous answer remains.
    switch (code) {
    case 0x80: answer({0x80, m_fwMajor, m_fwMinor}); return true;
    case 0x81: answer({0x81, m_reportInterval}); return true;
    case 0x83: answer({0x83, m_value83}); return true;
    case 0x84: answer({0x84, m_value84}); return true;
    // Most read and write commands take 0x01 as their first argument; any other value rejects
    // them.
    case 0x8B:
        if (arg(1) != 0x01)
            break;
        answer({0x8B, 0x01, 0x07, m_currentDpiLevel});
        return true;
    case 0x8C:
        if (arg(1) != 0x01)
            break;
        answer({0x8C, 0x01, m_green, m_red, m_blue});
        return true;
    case 0x8D:
        if (arg(1) != 0x01)
            break;
        answer({0x8D, 0x01, m_effect[0], m_effect[1], m_effect[2]});
        return true;
    case 0x8F: answer({0x8F, 0xFF}); return true;
    case 0x89:
        if (arg(1) != 0x01)
            break;
        answer({0x89, 0x01, 0x00, 0x20});
        // The first DataLength bytes of info block 0 go out on the command collection, unlike
        // 0x94, which sends the info blocks on the bulk collection.
        queueData(commandCollection(), m_infoBlocks[0].left(DataLength), DataReadyDelayMs);
        return true;
    case 0x91:
        if (arg(1) != 0x01)
            break;
        answer({0x91, 0x01});
        queueData(commandCollection(), m_dpiTable, DataReadyDelayMs);
        return true;
    case 0x92:
        if (arg(1) != 0x01)
            break;
        answer({0x92, 0x01});
        queueData(commandCollection(), m_keyTable, DataReadyDelayMs);
        return true;
    case 0x94:
        if (arg(1) != 1 && arg(1) != 2)
            break;
        answer({0x94, arg(1)});
        queueData(bulkCollection(), m_infoBlocks[arg(1) - 1].left(DataLength), DataReadyDelayMs);
        return true;
    case 0x01:
        // Only intervals 1, 2, 4 and 8 are stored; any other value leaves the interval unchanged
        // and the command is rejected.
        if (arg(1) != 1 && arg(1) != 2 && arg(1) != 4 && arg(1) != 8)
            break;
        m_reportInterval = arg(1);
        answer({0x01, arg(1)});
        return true;
    // 0x03 and 0x04 store the values that 0x83 and 0x84 read back; 0x08 and 0x0F only echo and
    // change nothing.
    case 0x03: m_value83 = arg(1); answer({0x03, arg(1)}); return true;
    case 0x04: m_value84 = arg(1); answer({0x04, arg(1)}); return true;
    case 0x08: answer({0x08, arg(1)}); return true;
    case 0x0F: answer({0x0F}); return true;
    case 0x0B:
        // Levels 0 to 6 are accepted; 7 and above are rejected.
        if (arg(1) != 0x01 || arg(2) > 6)
            break;
        m_currentDpiLevel = arg(2);
        answer({0x0B, 0x01, arg(2)});
        return true;
    case 0x0C:
        if (arg(1) != 0x01)
            break;
        // Colour bytes come in the order green, red, blue, the same order the 0x8C answer returns
        // them.
        m_green = arg(2);
        m_red = arg(3);
        m_blue = arg(4);
        answer({0x0C, 0x01});
        return true;
    case 0x0D:
        if (arg(1) != 0x01)
            break;
        m_effect[0] = arg(2);
        m_effect[1] = arg(3);
        m_effect[2] = arg(4);
        answer({0x0D, 0x01});
        return true;
    case 0x11:
        if (arg(1) != 0x01)
            break;
        // The DPI table arrives as DataLength bytes on the command collection.
        expectData(Pending::DpiTable, DataLength, 0);
        answer({0x11, 0x01});
        return true;
    case 0x12:
        // 12 01 00 40: the key table, 0x40 bytes
        if (arg(1) != 0x01 || ((arg(2) << 8) | arg(3)) != 64)
            break;
        expectData(Pending::KeyTable, 64, 0);
        answer({0x12, 0x01});
        return true;
    case 0x13:
        // The slot in arg(2) must be below MacroSlots, as it indexes m_macroBlocks when the
        // transfer completes.
        if (arg(1) != 0x01 || arg(2) >= MacroSlots)
            break;
        expectData(Pending::MacroBlock, MacroBlockSize, arg(2));
        answer({0x13, 0x01, arg(2)});
        return true;
    case 0x14:
        if (arg(1) != 1 && arg(1) != 2)
            break;
        expectData(arg(1) == 1 ? Pending::InfoBlock1 : Pending::InfoBlock2, InfoBlockSize, 0);
        answer({0x14, arg(1)});
        return true;
    default:
        break;
    }
    // Unknown codes end up here as well.
    ++m_rejected;
    return false;
}

QByteArray VirtualCorvoMouse::onGetFeature(int collection, std::uint8_t reportId)
{
    // A report id this collection does not use gets an empty answer.
    if (reportId != reportIdOf(collection))
        return QByteArray();
    if (collection != commandCollection())
        return blankFeature(collection, reportId);
    // A command at time 100 makes its answer ready at 105; a get-feature at 103 still returns the
    // previous answer.
    const QByteArray &current = now() >= m_answerReadyAtMs ? m_answer : m_previousAnswer;
    // Before the first command there is no answer yet, so a blank report is returned.
    return current.isEmpty() ? blankFeature(collection, reportId) : current;
}

bool VirtualCorvoMouse::onOutput(int collection, const QByteArray &report)
{
    // A wrong report id is the only case where onOutput returns false.
    if (std::uint8_t(report[0]) != reportIdOf(collection)) {
        ++m_rejected;
        return false;
    }
    // Macro and info blocks are expected on the bulk collection, while the DPI and key tables come
    // on the command collection.
    const int dataCollection = m_pending == Pending::MacroBlock || m_pending == Pending::InfoBlock1
            || m_pending == Pending::InfoBlock2
        ? bulkCollection()
        : commandCollection();
    if (m_pending == Pending::None || collection != dataCollection) {
        // Data that is unasked for, or sent to the wrong collection, is still acknowledged with
        // true but counted.
        ++m_rejected; // data nobody asked for is dropped
        return true;
    }
    // Each report adds up to DataLength bytes after its report id. The transfer completes on the
    // report that brings the total to the expected count or beyond, and every earlier report just
    // returns true.
    m_pendingData.append(report.mid(1, DataLength));
    if (m_pendingData.size() < m_pendingExpected)
        return true;
    switch (m_pending) {
    case Pending::DpiTable: m_dpiTable = m_pendingData; break;
    case Pending::KeyTable: m_keyTable = m_pendingData; break;
    case Pending::MacroBlock: m_macroBlocks[m_pendingSlot] = m_pendingData; break;
    case Pending::InfoBlock1: m_infoBlocks[0] = m_pendingData; break;
    case Pending::InfoBlock2: m_infoBlocks[1] = m_pendingData; break;
    case Pending::None: break;
    }
    m_pending = Pending::None;
    m_pendingData.clear();
    return true;
}
