/*
 * Models the Tovik ISP boot loader. onOutput checks each output report's report id, sync state and
 * packet number, applies the BadChecksum fault, then hands the packet to execute, which writes
 * image bytes into the APROM buffer through storeImageBytes; answer queues the reply and sets the
 * next packet number. A run packet goes to runAprom instead, which swaps the loader off the bus
 * for its paired mouse. pair links the two: the loader keeps a weak pointer to the mouse, and the
 * mouse keeps a restart callback that captures the loader weakly. The public getters and the
 * restart callback take the device's recursive mutex.
 */
#include "platform/hid/virtual/VirtualTovikBootLoader.h"

#include "platform/hid/VendorIds.h"
#include "platform/hid/virtual/VirtualTovikMouse.h"

#include <QtEndian>

using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

// Nothing checks bounds here: offset plus four must lie inside bytes.
std::uint32_t le32(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// The 16-bit sum of the 64 packet bytes after the report id.
std::uint16_t packetSum(const QByteArray &report)
{
    std::uint16_t sum = 0;
    // Starting at index 1 skips the report id, so a 65-byte report sums its 64 packet bytes. The
    // 16-bit sum wraps: bytes 0xFF and 0x02 give 0x0101.
    for (int i = 1; i < report.size(); ++i)
        sum = std::uint16_t(sum + std::uint8_t(report.at(i)));
    return sum;
}

HidAttributes bootLoaderAttributes()
{
    HidAttributes a;
    a.vendorId = VendorIds::SupportedMice;
    a.productId = VendorIds::TovikBootLoaderProduct;
    a.versionNumber = 0x0100;
    return a;
}

// Packet layout after the report id at byte 0: command at bytes 1-4, packet number at 5-8. An
// update then has the start address at 9-12, the length at 13-16 and data from 17; a continue
// packet has its data from 9.
constexpr int PacketNumberOffset = 5;
constexpr int FirstDataOffset = 17; // after command, number, start address and length
constexpr int DataOffset = 9;
constexpr int DamagedByte = 3;      // which image byte of a packet a damaged transfer changes

} // namespace

// APROM starts fully erased (0xFF) over all 0x20000 bytes, so aprom() reads 0xFF before any
// update.
VirtualTovikBootLoader::VirtualTovikBootLoader(const QString &productString)
    : VirtualDevice(QStringLiteral("bootloader"), bootLoaderAttributes(), productString),
      m_aprom(ApromSize, char(0xFF))
{
    addCollection(VirtualCollection::vendor(0xFF00, 0x00, ReportLength, ReportLength));
}

void VirtualTovikBootLoader::pair(const std::shared_ptr<VirtualTovikBootLoader> &loader,
                                  const std::shared_ptr<VirtualTovikMouse> &mouse)
{
    // A null loader or mouse makes this a no-op.
    if (!loader || !mouse)
        return;
    {
        Lock lock(loader->m_mutex);
        loader->m_mouse = mouse;
    }
    // The weak capture keeps the mouse's callback from holding the loader alive; once the loader
    // is gone, a restart does nothing.
    std::weak_ptr<VirtualTovikBootLoader> self = loader;
    mouse->setOnRestartIntoBootLoader([self] {
        if (auto loader = self.lock()) {
            Lock lock(loader->m_mutex);
            // A fresh start: no sync yet, the old image stays until an update erases it.
            loader->m_synced = false;
            // This makes the loader visible again; m_expectedPacket is left as it was, but the
            // cleared sync flag means the next packet must be a sync.
            loader->setPlugged(true);
        }
    });
}

std::shared_ptr<VirtualTovikMouse> VirtualTovikBootLoader::mouse() const
{
    Lock lock(m_mutex);
    return m_mouse.lock();
}

QByteArray VirtualTovikBootLoader::aprom(int length) const
{
    Lock lock(m_mutex);
    // The length is clamped: -5 gives an empty array, 0x30000 gives all 0x20000 bytes.
    return m_aprom.left(qBound(0, length, ApromSize));
}

int VirtualTovikBootLoader::imageLength() const { Lock l(m_mutex); return m_imageLength; }
int VirtualTovikBootLoader::bytesReceived() const { Lock l(m_mutex); return m_received; }
int VirtualTovikBootLoader::rejectedCount() const { Lock l(m_mutex); return m_rejected; }
int VirtualTovikBootLoader::resendCount() const { Lock l(m_mutex); return m_resends; }
int VirtualTovikBootLoader::runCount() const { Lock l(m_mutex); return m_runs; }

std::uint32_t VirtualTovikBootLoader::imageVersion(const QByteArray &image)
{
    // The version needs bytes 8-11, so an image of 12 bytes or more yields it and a shorter one
    // yields 0.
    return image.size() >= VersionOffset + 4 ? le32(image, VersionOffset) : 0;
}

bool VirtualTovikBootLoader::onSetFeature(int, const QByteArray &)
{
    return false; // the ISP protocol has no feature reports
}

QByteArray VirtualTovikBootLoader::onGetFeature(int, std::uint8_t)
{
    return QByteArray();
}

bool VirtualTovikBootLoader::handlesAnswerFaultItself(VirtualFault fault) const
{
    // BadChecksum is acted on in onOutput and StaleAnswer in answer; every other fault,
    // MissingAnswer included, gets false here.
    return fault == VirtualFault::StaleAnswer || fault == VirtualFault::BadChecksum;
}

bool VirtualTovikBootLoader::onOutput(int, const QByteArray &report)
{
    // Only report id 0 is accepted; any other id is counted and refused with false.
    if (std::uint8_t(report.at(0)) != 0) {
        ++m_rejected;
        return false;
    }
    // The packet is copied so the damage below can change it without touching the caller's report.
    QByteArray packet = report;
    const std::uint32_t command = le32(packet, 1);
    const std::uint32_t number = le32(packet, PacketNumberOffset);
    // A sync must repeat its number in bytes 9-12. It skips the expected-number check, so any
    // matching sync restarts the sequence.
    if (command == CmdSync) {
        if (le32(packet, 9) != number) {
            ++m_rejected;
            return true;
        }
        m_synced = true;
    } else if (!m_synced || number != m_expectedPacket) {
        ++m_rejected; // out of step: the host waits in vain
        return true;
    }
    // A damaged packet: what arrived (and so what is stored and summed) differs from what was sent.
    if ((command == CmdUpdateAprom || command == CmdContinue) && takeFault(VirtualFault::BadChecksum)) {
        // Byte 3 of the image data is changed: byte 20 of an update packet, byte 12 of a continue
        // packet. XOR with 0x5A always changes the byte, so both the stored image and the answer's
        // sum differ from what was sent.
        const int at = (command == CmdUpdateAprom ? FirstDataOffset : DataOffset) + DamagedByte;
        packet[at] = char(packet.at(at) ^ 0x5A);
    }
    // Run passes the same sync and number checks, but it gets no answer and does not advance the
    // expected number.
    if (command == CmdRunAprom) {
        runAprom();
        return true;
    }
    // A refused command still returns true: the report is taken, only the answer is withheld.
    if (!execute(command, packet)) {
        ++m_rejected;
        return true;
    }
    answer(packet, number);
    return true;
}

bool VirtualTovikBootLoader::execute(std::uint32_t command, const QByteArray &packet)
{
    switch (command) {
    case CmdSync:
        return true;
    case CmdUpdateAprom: {
        const std::uint32_t start = le32(packet, 9);
        const std::uint32_t length = le32(packet, 13);
        // The image must start at address 0 and be 1 to 0x20000 bytes long.
        if (start != 0 || length == 0 || length > std::uint32_t(ApromSize))
            return false;
        // The whole APROM is erased and the byte count restarts, so an earlier partial image is
        // lost.
        m_aprom.fill(char(0xFF));
        m_imageLength = int(length);
        m_received = 0;
        // The first packet stores min(length, 48) bytes: a 30-byte image fits whole, a 1000-byte
        // image stores 48.
        return storeImageBytes(packet, FirstDataOffset, qMin(m_imageLength, FirstPacketData));
    }
    case CmdContinue:
        // A continue is refused before any update and once the image is complete.
        if (m_imageLength == 0 || m_received >= m_imageLength)
            return false;
        // The remainder is capped at 56 bytes. For a 1000-byte image, after 48 + 16×56 = 944
        // bytes, the next packet stores the last 56.
        return storeImageBytes(packet, DataOffset, qMin(m_imageLength - m_received, ContinuationData));
    case CmdResend:
        // The last packet's bytes are taken back; the host sends them again next.
        m_received -= m_lastPacketBytes;
        m_lastPacketBytes = 0;
        ++m_resends;
        return true;
    default:
        return false;
    }
}

bool VirtualTovikBootLoader::storeImageBytes(const QByteArray &packet, int offset, int count)
{
    // Writes at the current fill position; count never exceeds what remains of the announced
    // length, which itself fits in APROM.
    m_aprom.replace(m_received, count, packet.mid(offset, count));
    m_received += count;
    m_lastPacketBytes = count;
    return true;
}

void VirtualTovikBootLoader::answer(const QByteArray &packet, std::uint32_t packetNumber)
{
    // Reply layout: report id 0, the sum at bytes 1-2 (low byte first), the packet number plus one
    // at 5-8, and zeros elsewhere.
    QByteArray reply(ReportLength, '\0');
    // The sum covers the possibly damaged copy, so a damaged transfer shows up to the host as a
    // checksum mismatch.
    const std::uint16_t sum = packetSum(packet);
    reply[1] = char(sum & 0xFF);
    reply[2] = char(sum >> 8);
    qToLittleEndian<quint32>(packetNumber + 1, reply.data() + PacketNumberOffset);
    m_expectedPacket = packetNumber + 2;
    // A stale answer needs an earlier reply, so the first answer ever cannot be stale. The old
    // reply is queued with the same delay, before the right one.
    if (!m_lastAnswer.isEmpty() && takeFault(VirtualFault::StaleAnswer))
        queueInput(0, m_lastAnswer, AnswerMs);
    m_lastAnswer = reply;
    queueInput(0, reply, AnswerMs);
}

void VirtualTovikBootLoader::runAprom()
{
    // Every run is counted, including one refused for an incomplete image.
    ++m_runs;
    // Without a whole image there is nothing to start: the boot loader stays.
    if (m_imageLength == 0 || m_received != m_imageLength)
        return;
    // Leaving the loader: the sync flag is cleared, pending answers are dropped and the loader
    // unplugs. If the mouse is already gone, nothing comes back on the bus.
    m_synced = false;
    clearInputQueue(0);
    setPlugged(false);
    if (auto mouse = m_mouse.lock()) {
        // The version is read only from the announced image length, not from the erased tail; a
        // version of 0 leaves the mouse's own version unchanged.
        const std::uint32_t version = imageVersion(m_aprom.left(m_imageLength));
        if (version != 0)
            mouse->setFirmwareVersion(version);
        mouse->leaveBootLoader();
        mouse->setPlugged(true);
    }
}
