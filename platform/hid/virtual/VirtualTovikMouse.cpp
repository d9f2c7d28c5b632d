/*
 * Simulates a Tovik-family mouse: a sparse paged memory loaded with a factory image, two modes,
 * and a command interpreter reached two ways, by cable frames through onFrame or by relayed
 * requests through answerOverRadio. Both paths end in execute, which switches on the command byte;
 * reads and writes go through chunkOf and validRange, so memory is touched only by a whole
 * transfer inside one region. The boot-loader command sets m_bootLoader and m_leaveOnFetch: on the
 * cable the restart waits until the answer is fetched, over the radio it happens at once. After
 * that, commands fail or go unanswered until leaveBootLoader. The mutex is recursive, so memory()
 * and setMemory() can lock it again while answerOverRadio already holds it.
 */
#include "platform/hid/virtual/VirtualTovikMouse.h"

#include "platform/hid/MouseModelTable.h"
#include "platform/hid/VendorIds.h"

#include <algorithm>

using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

using MouseModelTable::TovikLine;

// The model's row; a type outside the family plays the falcon.
const MouseModelTable::Row &model(int mouseType)
{
    // Any type outside the family, known or not, resolves to type 9's row, so callers always get a
    // row.
    if (MouseModelTable::isFamily(mouseType, MouseModelTable::Family::Tovik))
        return *MouseModelTable::byType(mouseType);
    return *MouseModelTable::byType(9);
}

// The falcon has seven DPI levels, the other models five.
int dpiLevels(const MouseModelTable::Row &m)
{
    return m.type == 9 ? 7 : 5;
}

// Memory the mouse has: [first, end) each; a transfer stays inside one of them.
struct Region
{
    std::uint32_t first;
    std::uint32_t end;
};

// validRange accepts a transfer only if it fits wholly in one entry. Address 0x0FFC with length 8
// ends at 0x1004, so it is rejected even though both halves exist in adjacent regions.
constexpr Region Regions[] = {
    {0x00000, 0x01000},                                                    // both modes' settings
    {0x01000, 0x0C000},                                                    // single-macro slots 0..10
    {0x10000, 0x13000},                                                    // list-macro slots 0..2
    {0x22000, 0x22000 + VirtualTovikMouse::PictureCount * 0x1000},         // OLED pictures
};
// Transfers starting below this address must have an address and a length that are both multiples
// of four; above it, any byte alignment passes.
constexpr std::uint32_t WordAlignedBelow = 0x1000;

// Each mode's key table and settings block sit at the same offsets, one stride apart; mode 1's
// settings start at 0x400 + 0x480 = 0x880, still inside the settings region.
constexpr std::uint32_t ModeStride = 0x400;
constexpr std::uint32_t KeyTableOffset = 0x200;
constexpr int KeyTableSize = 44;
constexpr std::uint32_t SettingsOffset = 0x480;
constexpr int SettingsSize = 68;
constexpr std::uint32_t ProductIdAddress = 0x0004;

// The factory key tables, position 0 first.
const char *const FalconKeys = "03000100 03000400 03000200 08000500 08000600 03001000 03000800 03001000 "
                               "03000800 ffffffff ffffffff";
const char *const IbisKeys = "03001000 08000600 08000500 00001e00 03000100 00002000 03000800 03000400 "
                             "03000200 ffffffff ffffffff";

// Strips the spaces so grouped hex text parses. For each key string, eleven 8-digit groups give 44
// bytes, exactly KeyTableSize.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The factory settings block of a model (68 bytes).
QByteArray factorySettings(const MouseModelTable::Row &m)
{
    // The Falcon line counts DPI in steps of 50, the others in steps of 100 from 200.
    const bool stepsOf50 = m.line == TovikLine::Falcon;
    const int levels = dpiLevels(m);
    // Starts zeroed, so the bytes no put reaches (0x17 and 0x30 to 0x33) stay 0. The last put ends
    // at 0x38 + 12 = 0x44, the block's full 68 bytes.
    QByteArray block(SettingsSize, '\0');
    // Replacing with the same length overwrites in place, and every offset below fits, so the
    // block stays 68 bytes.
    auto put = [&block](int offset, const QByteArray &bytes) { block.replace(offset, bytes.size(), bytes); };
    put(0x00, hex("01000000"));                     // 1 ms report interval
    put(0x04, hex("ffffffff"));                     // silent height
    if (stepsOf50 && levels == 7)
        put(0x08, hex("1000 1400 1e00 2500 3c00 8200 4001")); // 800 ... 16000 in steps of 50
    else if (stepsOf50)
        put(0x08, hex("1000 2000 3000 4000 6400 0000 0000")); // 800 ... 5000, the top of the model's range
    else
        put(0x08, hex("0800 0d00 1200 1c00 3000 0000 0000")); // 1000 ... 5000 from 200 in steps of 100
    // With 7 levels this stores 6; with 5 it stores 4.
    block[0x16] = char(levels - 1);                // highest level index
    // True for every line except Ibis, not only for Falcon.
    const bool falconOrder = m.line != TovikLine::Ibis;
    put(0x18, falconOrder ? hex("03 03 02 04") : hex("02 04 02 04")); // level, light mode, breathing, intensity
    put(0x1C, hex("32 00 00 00"));                  // OLED brightness, list pointer and count
    put(0x20, hex("07000000"));                     // no user picture
    put(0x24, hex("00 01 02 03 04 05 06 07"));
    put(0x2C, hex("00 01 00 00"));                  // screen shows the DPI
    put(0x34, hex("03000000"));
    put(0x38, hex("4b9f6000 ffffff00 ffffff00"));   // logo colour, then the two fixed entries
    return block;
}

// Builds the value from the highest byte down, so bytes 01 02 03 04 at offset give 0x04030201. The
// input needs at least offset + 4 bytes.
std::uint32_t le32(const QByteArray &bytes, int offset)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | std::uint8_t(bytes[offset + i]);
    return value;
}

// Least significant byte first, cut to count bytes: leBytes(0x07D0, 2) gives D0 07.
QByteArray leBytes(std::uint32_t value, int count)
{
    QByteArray bytes(count, '\0');
    for (int i = 0; i < count; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

} // namespace

// model() is consulted for each argument, so an out-of-family type gets the falcon's name, product
// id and type. m_mouseType stores the resolved type, not the argument.
VirtualTovikMouse::VirtualTovikMouse(int mouseType)
    : VirtualTovikDevice(QString::fromLatin1(model(mouseType).word),
                         HidAttributes{VendorIds::SupportedMice, model(mouseType).wiredPid, 0x0100},
                         QString::fromLatin1(model(mouseType).word).toUpper() + QStringLiteral(" MOUSE"))
    , m_mouseType(model(mouseType).type)
{
    loadFactoryImage();
}

std::uint16_t VirtualTovikMouse::productIdForType(int mouseType)
{
    return model(mouseType).wiredPid;
}

// Order matters. The zero fill of both 0x400 mode spans comes first; the product id and each
// mode's tables then overwrite parts of it. Everything from 0x800 up stays unallocated and reads
// 0xFF.
void VirtualTovikMouse::loadFactoryImage()
{
    const MouseModelTable::Row &m = model(m_mouseType);
    setMemory(0, QByteArray(ModeStride * 2, '\0'));
    setMemory(ProductIdAddress, leBytes(m.wiredPid, 2));
    const QByteArray keys = hex(m.line == TovikLine::Ibis ? IbisKeys : FalconKeys);
    // Both modes get identical key tables and identical settings blocks.
    for (std::uint32_t mode = 0; mode < 2; ++mode) {
        setMemory(mode * ModeStride + KeyTableOffset, keys);
        setMemory(mode * ModeStride + SettingsOffset, factorySettings(m));
    }
}

// ---- Memory ----

QByteArray VirtualTovikMouse::memory(std::uint32_t address, int length) const
{
    Lock lock(m_mutex);
    // Every byte starts as 0xFF and is overwritten only where its page exists, so unwritten pages
    // read as erased. A negative length yields an empty array.
    QByteArray bytes(std::max(length, 0), char(0xFF));
    for (int i = 0; i < bytes.size(); ++i) {
        const std::uint32_t at = address + std::uint32_t(i);
        // The quotient picks the page and the remainder picks the byte: 0x10480 is page 0x10,
        // offset 0x480.
        const auto page = m_pages.find(at / MemoryPageSize);
        if (page != m_pages.end())
            bytes[i] = page->second[int(at % MemoryPageSize)];
    }
    return bytes;
}

void VirtualTovikMouse::setMemory(std::uint32_t address, const QByteArray &bytes)
{
    Lock lock(m_mutex);
    for (int i = 0; i < bytes.size(); ++i) {
        const std::uint32_t at = address + std::uint32_t(i);
        // The page is created on first touch and filled with 0xFF, so neighbouring bytes that were
        // never written still read as erased, not as zero.
        QByteArray &page = m_pages[at / MemoryPageSize];
        if (page.isEmpty())
            page = QByteArray(MemoryPageSize, char(0xFF)); // erased
        page[int(at % MemoryPageSize)] = bytes[i];
    }
}

QByteArray VirtualTovikMouse::keyTable(int mode) const
{
    return memory(std::uint32_t(mode) * ModeStride + KeyTableOffset, KeyTableSize);
}

QByteArray VirtualTovikMouse::settingsBlock(int mode) const
{
    return memory(std::uint32_t(mode) * ModeStride + SettingsOffset, SettingsSize);
}

// Three checks, in order: the length must be 1 to ChunkLimit, a transfer below 0x1000 must be word
// aligned, and the range must fit inside one region. Address 0x1001 with length 24 passes: no
// alignment is needed there, and it ends at 0x1019 inside the single-macro region. Address 0x0002
// with length 4 fails alignment.
bool VirtualTovikMouse::validRange(std::uint32_t address, int length) const
{
    if (length < 1 || length > ChunkLimit)
        return false;
    // The settings area moves in whole words.
    if (address < WordAlignedBelow && (address % 4 != 0 || length % 4 != 0))
        return false;
    for (const Region &region : Regions)
        if (address >= region.first && address + std::uint32_t(length) <= region.end)
            return true;
    return false;
}

// ---- State ----

int VirtualTovikMouse::currentMode() const { Lock l(m_mutex); return m_mode; }
void VirtualTovikMouse::setCurrentMode(int mode) { Lock l(m_mutex); m_mode = mode; }
std::uint32_t VirtualTovikMouse::firmwareVersion() const { Lock l(m_mutex); return m_version; }
void VirtualTovikMouse::setFirmwareVersion(std::uint32_t version) { Lock l(m_mutex); m_version = version; }
std::uint16_t VirtualTovikMouse::deviceWord() const { Lock l(m_mutex); return m_deviceWord; }
void VirtualTovikMouse::setDeviceWord(std::uint16_t word) { Lock l(m_mutex); m_deviceWord = word; }
std::uint32_t VirtualTovikMouse::batteryRaw() const { Lock l(m_mutex); return m_battery; }
void VirtualTovikMouse::setBatteryRaw(std::uint32_t raw) { Lock l(m_mutex); m_battery = raw; }
int VirtualTovikMouse::lastCommandAB() const { Lock l(m_mutex); return m_lastAB; }
bool VirtualTovikMouse::inBootLoader() const { Lock l(m_mutex); return m_bootLoader; }
// Also clears m_leaveOnFetch, so a pending cable restart does not fire after the mouse has been
// brought back.
void VirtualTovikMouse::leaveBootLoader() { Lock l(m_mutex); m_bootLoader = false; m_leaveOnFetch = false; }
void VirtualTovikMouse::setOnRestartIntoBootLoader(std::function<void()> onRestart)
{
    Lock l(m_mutex);
    m_onRestart = std::move(onRestart);
}

// Later commands use these in place of DefaultAnswerMs and DefaultWriteMs; execute reads them anew
// for each command.
void VirtualTovikMouse::setAnswerTimes(int answerMs, int writeMs)
{
    Lock l(m_mutex);
    m_answerMs = answerMs;
    m_writeMs = writeMs;
}

QVector<QByteArray> VirtualTovikMouse::relayedRequests() const
{
    Lock l(m_mutex);
    return m_relayed;
}

// ---- Commands ----

void VirtualTovikMouse::onFrame(const QByteArray &frame)
{
    // The updater's own frame BA A8 (no marker, no answer awaited): restart into the boot loader now.
    if (!m_bootLoader && std::uint8_t(frame[1]) == EnterBootLoader) {
        // Tested before the marker check because this frame carries no marker. Once m_bootLoader
        // is set, every later frame fails below.
        m_bootLoader = true;
        restartIntoBootLoader();
        return;
    }
    // On its cable the mouse takes only frames marked for the cable; its boot loader takes none.
    if (m_bootLoader || std::uint8_t(frame[1]) != WiredMarker) {
        failCommand();
        return;
    }
    int delayMs = 0;
    // Drops frame[0] and the marker, so execute sees the command byte at index 0.
    const QByteArray answer = execute(frame.mid(2), delayMs);
    // For A8 the answer goes out normally; the restart waits for onAnswerFetched.
    setAnswer(answer, delayMs);
}

void VirtualTovikMouse::onAnswerFetched()
{
    // The boot loader entry is confirmed first; then the mouse leaves its cable to restart.
    if (m_leaveOnFetch) {
        // Cleared before restarting, so the restart runs only once even if another fetch follows.
        m_leaveOnFetch = false;
        restartIntoBootLoader();
    }
}

void VirtualTovikMouse::restartIntoBootLoader()
{
    // Unplugs before the callback runs, so the callback finds the mouse already off its cable.
    setPlugged(false);
    if (m_onRestart)
        m_onRestart();
}

// Holds m_mutex for the whole command. A mouse in its boot loader returns an empty array.
// Otherwise the request is logged before anything else, so requests that fail or are rejected
// still appear in relayedRequests.
QByteArray VirtualTovikMouse::answerOverRadio(const QByteArray &request, int &delayMs)
{
    Lock lock(m_mutex);
    delayMs = 0;
    if (m_bootLoader)
        return QByteArray();
    m_relayed.append(request);
    // When takeFault reports a CommandFailed fault, the request counts as rejected and is never
    // executed.
    if (takeFault(VirtualFault::CommandFailed)) {
        ++m_rejected;
        return statusOnly(StatusFailed);
    }
    const QByteArray answer = execute(request, delayMs);
    // Over the air the restart follows at once: the receiver hears no more from the mouse.
    if (m_leaveOnFetch) {
        m_leaveOnFetch = false;
        m_bootLoader = true;
    }
    return answer;
}

QByteArray VirtualTovikMouse::execute(const QByteArray &request, int &delayMs)
{
    // Starts at the answer time. It rises to the write time only for a stored write and drops to 0
    // on rejection. With the default device word 0x07D0, GetDeviceWord answers done followed by D0
    // 07.
    delayMs = m_answerMs;
    QByteArray done = statusOnly(StatusDone);
    switch (std::uint8_t(request[0])) {
    case SetMode: {
        const int mode = std::uint8_t(request[1]);
        // Only modes 0 and 1 exist; 2 or more breaks to the rejection below.
        if (mode > 1)
            break;
        m_mode = mode;
        return done;
    }
    case GetMode:
        return done + char(m_mode);
    case GetVersion:
        return done + leBytes(m_version, 4);
    case ReadMemory:
        return readChunk(request);
    case WriteMemory: {
        const QByteArray answer = writeChunk(request);
        // A failed write keeps the short answer time, so only stored data costs the write delay.
        if (std::uint8_t(answer[0]) == StatusDone)
            delayMs = m_writeMs;
        return answer;
    }
    case GetWorkMode:
        return done;
    case EnterBootLoader:
        // Only flags are set here; the path that carried the request decides when the restart
        // happens.
        m_leaveOnFetch = true;
        m_bootLoader = true;
        return done;
    case GetDeviceWord:
        return done + leBytes(m_deviceWord, 2);
    case GetBattery:
        return done + leBytes(m_battery, 4);
    case CommandAB:
        m_lastAB = std::uint8_t(request[1]);
        return done;
    default:
        break;
    }
    // Reached by every break: unknown commands and modes out of range.
    ++m_rejected;
    delayMs = 0;
    return statusOnly(StatusFailed);
}

// The request holds the command at [0], the length at [1] and a little-endian address at [2..5].
// A4 10 00 10 00 00 asks for 16 bytes at 0x1000, which passes validRange.
bool VirtualTovikMouse::chunkOf(const QByteArray &request, std::uint32_t &address, int &length)
{
    length = std::uint8_t(request[1]);
    address = le32(request, 2);
    if (validRange(address, length))
        return true;
    ++m_rejected;
    return false;
}

QByteArray VirtualTovikMouse::readChunk(const QByteArray &request)
{
    std::uint32_t address = 0;
    int length = 0;
    if (!chunkOf(request, address, length))
        return statusOnly(StatusFailed);
    // Status, the length and the two low address bytes, then the data.
    QByteArray answer = statusOnly(StatusDone);
    answer += char(length);
    // Echoes request bytes 2 and 3, the low two address bytes in little-endian order.
    answer += request.mid(2, 2);
    return answer + memory(address, length);
}

QByteArray VirtualTovikMouse::writeChunk(const QByteArray &request)
{
    std::uint32_t address = 0;
    int length = 0;
    if (!chunkOf(request, address, length))
        return statusOnly(StatusFailed);
    // The data starts at request[6]. mid clips a short request, so only the bytes actually present
    // are stored.
    setMemory(address, request.mid(6, length));
    return statusOnly(StatusDone);
}
