/*
 * Flashes a firmware image into the mouse over HID. The file is checked and loaded, the mouse is
 * switched to its boot loader (or found already there), the image goes out in fixed-size packets,
 * and a run command starts the new firmware. slotUpdate drives these steps in order and reports
 * progress and the result through signals. enterUpdateMode, transfer and the run command share
 * bootHandle, the packet number and the checksum of the last packet written. sendPacket writes
 * each packet, and readReply matches the answer to it by packet number and checksum.
 */
#include "device/update/FwUpdate.h"

#include "platform/Clock.h"
#include "platform/hid/Hid.h"
#include "platform/hid/HidTrace.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

// Writes value little-endian into bytes[offset] to bytes[offset+3], with byte i holding bits 8i to
// 8i+7, so 0xA4 gives A4 00 00 00. The four bytes must already exist in the array.
void putLe32(QByteArray &bytes, int offset, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
}

// Reverse of putLe32: walks from the highest byte down, shifting left each time, so bytes 01 02 00
// 00 read back as 0x0201.
DWORD le32(const QByteArray &bytes, int offset)
{
    DWORD value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | std::uint8_t(bytes.at(offset + i));
    return value;
}

// The 16-bit sum of the 64 packet bytes after the report id.
WORD packetSum(const QByteArray &report)
{
    // Starts at index 1 to leave out the report id. The WORD cast keeps the sum modulo 65536,
    // which is the value readReply compares with bytes 1 and 2 of the answer.
    WORD sum = 0;
    for (int i = 1; i < report.size(); ++i)
        sum = WORD(sum + std::uint8_t(report.at(i)));
    return sum;
}

} // namespace

FwUpdate::FwUpdate(QObject *parent) : QObject(parent)
{
    // The HID helper functions come from a library loaded at run time. When either function
    // pointer is null, enterUpdateMode refuses to start.
    library = HidParse::loadLibrary(QLatin1String(HidParse::LibraryFileName));
    openHidDevice = reinterpret_cast<HidParse::OpenHidDeviceFunction>(HidParse::getProcAddress(library, "OpenHidDevice"));
    findHidDevice = reinterpret_cast<HidParse::FindHidDeviceFunction>(HidParse::getProcAddress(library, "FindHidDevice"));
}

FwUpdate::~FwUpdate()
{
    // Handles are closed before the library is freed. The worker thread is then quit, waited for
    // and deleted, so the updater owns the thread given to setWorkerThread.
    closeHandles();
    if (library)
        HidParse::freeLibrary(library);
    if (workerThread) {
        workerThread->quit();
        workerThread->wait();
        delete workerThread;
    }
}

void FwUpdate::setDeviceIds(const QString &device, const QString &boot)
{
    deviceId = device;
    bootId = boot;
}

void FwUpdate::setWorkerThread(QThread *thread)
{
    // Only stored here; the destructor quits, waits for and deletes this thread.
    workerThread = thread;
}

bool FwUpdate::readFirmwareFile(const QString &path, QByteArray &image, QString *why)
{
    // Every refusal returns false and, when why is given, leaves the reason in it. image is only
    // assigned once the name, existence and size checks have passed.
    auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    // A ".hex" file is a text image the boot loader cannot take, whatever the letter case.
    if (QFileInfo(path).suffix().contains(QLatin1String("hex"), Qt::CaseInsensitive))
        return refuse(QStringLiteral("a hex text image"));
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("cannot be opened: %1").arg(file.errorString()));
    const qint64 size = file.size();
    if (size <= 0)
        return refuse(QStringLiteral("empty"));
    // An image of exactly ApromSize bytes (131072) is still accepted.
    if (size > ApromSize)
        return refuse(QStringLiteral("%1 bytes, more than %2").arg(size).arg(ApromSize));
    // Reads at most ApromSize bytes. A short read, for example 1000 of 1200 bytes, is refused
    // below rather than flashed in part.
    image = file.read(ApromSize);
    if (image.size() != size)
        return refuse(QStringLiteral("read %1 of %2 bytes").arg(image.size()).arg(size));
    return true;
}

void FwUpdate::slotUpdate(const QString &path)
{
    // The file is checked before the mouse is touched: a refused file leaves it as it was.
    QString why;
    if (!readFirmwareFile(path, apromImage, &why)) {
        qWarning() << "FwUpdate: firmware file refused" << path << why;
        emit sigUpdateResult(false);
        qDebug() << "update fw file failed";
        return;
    }
    // From here on a handle may be open, so each failure closes handles before reporting.
    if (!enterUpdateMode()) {
        closeHandles();
        emit sigUpdateResult(false);
        qDebug() << " FW no enter updatemode ";
        return;
    }
    qDebug() << path;
    if (!transfer()) {
        closeHandles();
        emit sigUpdateResult(false);
        qDebug() << "update fw file failed";
        return;
    }
    qDebug() << "update fw file ok";
    sendPacket(CmdRunAprom, QByteArray()); // the boot loader restarts; no answer comes
    closeHandles();
    // Progress from transfer stops at 80 %. The remaining steps to 100 % are paced with fixed
    // waits, about 2.5 s in all (2000 ms plus five steps of 100 ms).
    ClockWait::Sleep(RunWaitMs);
    for (const uint percent : {80u, 85u, 90u, 95u, 100u}) {
        emit sigPercent(percent);
        ClockWait::Sleep(FinalStepWaitMs);
    }
    emit sigUpdateResult(true);
}

bool FwUpdate::enterUpdateMode()
{
    if (!openHidDevice || !findHidDevice) {
        qWarning() << "FwUpdate: the HID support library is missing";
        return false;
    }
    // A mouse already in its boot loader is opened directly. Otherwise it is opened through its
    // vendor collection and sent the frame that restarts it into the boot loader.
    if (findHidDevice(bootId)) {
        qDebug() << "EnterUpdateMode" << bootId;
        bootHandle = openHidDevice(0, 0, bootId, 0, 0);
        return bootHandle != 0;
    }
    if (!findHidDevice(deviceId))
        return false;
    deviceHandle = openHidDevice(MouseUsagePage, MouseUsage, deviceId, 0, 0);
    if (!deviceHandle)
        return false;
    QByteArray frame(MouseFrameLength, '\0');
    frame[0] = char(0xBA);
    frame[1] = char(0xA8);
    const bool sent = Hid::backend().writeOutput(deviceHandle, reinterpret_cast<const std::uint8_t *>(frame.constData()),
                                                 std::size_t(frame.size()));
    // The mouse handle is not needed after the command; everything after this point talks to the
    // boot loader through bootHandle.
    Hid::backend().close(deviceHandle);
    deviceHandle = 0;
    if (!sent) {
        qWarning() << "FwUpdate: the boot loader command failed:" << HidTrace::errorName(Hid::backend().lastError());
        return false;
    }
    // In the worst case the wait is 3000 ms, then five tries each preceded by 2000 ms, 13 s in all
    // before giving up.
    ClockWait::Sleep(RestartWaitMs);
    for (int attempt = 0; attempt < BootOpenAttempts; ++attempt) {
        ClockWait::Sleep(BootOpenWaitMs);
        bootHandle = openHidDevice(0, 0, bootId, 0, 0);
        qDebug() << QStringLiteral("m_hBoot = %1").arg(quintptr(bootHandle), 0, 16);
        if (bootHandle)
            break;
    }
    return bootHandle != 0;
}

bool FwUpdate::transfer()
{
    const int length = apromImage.size();
    // Packet numbers restart at 1 for each transfer. sendPacket and a good readReply each advance
    // the number, so one exchange uses two numbers.
    m_packetNumber = 1;
    QByteArray sync(4, '\0');
    putLe32(sync, 0, m_packetNumber); // the number goes twice
    if (exchange(CmdSync, sync) != ReplyGood)
        return false;

    // The first packet carries the start address and the total length (8 bytes), then up to 48
    // image bytes, filling the 56 payload bytes a packet holds. A 30-byte image goes whole in it,
    // and the loop below never runs.
    QByteArray first(8, '\0');
    putLe32(first, 0, 0); // start address
    putLe32(first, 4, DWORD(length));
    int sent = qMin(length, FirstPacketData);
    if (exchange(CmdUpdateAprom, first + apromImage.left(sent)) != ReplyGood)
        return false;

    int resends = 0;
    while (sent < length) {
        // The percent is taken as an integer first, then scaled to 0-80: 480 of 1000 bytes gives
        // 48, then 38.
        emit sigPercent(uint(double(sent * 100 / length) * 0.8));
        // Each continuation carries up to 56 bytes; after a 48-byte first packet, a 1000-byte
        // image needs 17 of them.
        const QByteArray data = apromImage.mid(sent, ContinuationData);
        if (!sendPacket(CmdContinue, data))
            return false;
        const int reply = readReply();
        if (reply == ReplyGood) {
            sent += data.size();
            resends = 0;
            continue;
        }
        // A timeout or a failed read ends the update. Only a wrong size or a bad checksum counts
        // as a damaged answer.
        if (reply == ReplyTimeout)
            return false;
        // A damaged answer: the boot loader takes the packet back and it goes again.
        if (++resends > MaxResendsPerPacket) {
            qWarning() << "FwUpdate: packet at byte" << sent << "still damaged after" << MaxResendsPerPacket
                       << "resends";
            return false;
        }
        qDebug() << "FwUpdate: resend at byte" << sent << "reply error" << reply;
        // sent is not advanced, so after the resend is answered the loop sends the same chunk
        // again as a continuation. resends is only reset on a good answer.
        if (exchange(CmdResend, data) != ReplyGood)
            return false;
    }
    return true;
}

int FwUpdate::exchange(DWORD command, const QByteArray &payload)
{
    // A failed write is folded into ReplyTimeout, so callers test a single result.
    if (!sendPacket(command, payload))
        return ReplyTimeout;
    return readReply();
}

bool FwUpdate::sendPacket(DWORD command, const QByteArray &payload)
{
    // Layout: byte 0 is report id 0, bytes 1-4 the command, 5-8 the packet number, 9-64 the
    // payload. The zero fill pads a short payload.
    QByteArray report(ReportLength, '\0');
    putLe32(report, 1, command);
    putLe32(report, 5, m_packetNumber);
    // Replacing n bytes with n bytes keeps the report at 65 bytes. Anything past 56 payload bytes
    // is dropped.
    report.replace(9, qMin(payload.size(), PacketLength - 8), payload.left(PacketLength - 8));
    // Incremented after the number is placed in the report, so m_packetNumber now holds the number
    // readReply expects in the answer.
    ++m_packetNumber;
    return writePacket(report);
}

bool FwUpdate::writePacket(const QByteArray &report)
{
    // The checksum is kept before writing, because the answer is checked against the packet just
    // written.
    m_lastChecksum = packetSum(report);
    HidBackend &hid = Hid::backend();
    if (!hid.writeOutput(bootHandle, reinterpret_cast<const std::uint8_t *>(report.constData()),
                         std::size_t(report.size()))) {
        qWarning() << "FwUpdate: packet write failed:" << HidTrace::errorName(hid.lastError());
        return false;
    }
    return true;
}

int FwUpdate::readReply()
{
    HidBackend &hid = Hid::backend();
    const qint64 start = Clock::instance().elapsedMs();
    const DWORD expected = m_packetNumber; // the number sent plus one
    for (;;) {
        // The 20 s limit covers the whole wait, including answers skipped below, not each single
        // read.
        const qint64 left = ReplyTimeoutMs - (Clock::instance().elapsedMs() - start);
        if (left <= 0) {
            m_replyError = ReplyTimeout;
            break;
        }
        QByteArray reply(ReportLength, '\0');
        std::size_t received = 0;
        if (!hid.readInput(bootHandle, reinterpret_cast<std::uint8_t *>(reply.data()), std::size_t(reply.size()),
                           int(left), &received)) {
            qWarning() << "FwUpdate: no answer:" << HidTrace::errorName(hid.lastError());
            m_replyError = ReplyTimeout;
            break;
        }
        // A short answer still advances the number as a good one would, which keeps the next
        // packet's number in step.
        if (received < std::size_t(ReportLength)) {
            m_replyError = ReplyWrongSize;
            ++m_packetNumber;
            break;
        }
        // An answer to an earlier packet: read on for the right one.
        if (le32(reply, 5) != expected)
            continue;
        // Bytes 1-2 of the answer, low byte first, hold the boot loader's sum. A mismatch is
        // reported as a damaged answer, and transfer resends.
        const WORD checksum = WORD(std::uint8_t(reply.at(1)) | (std::uint8_t(reply.at(2)) << 8));
        m_replyError = checksum == m_lastChecksum ? ReplyGood : ReplyChecksumError;
        ++m_packetNumber;
        break;
    }
    return m_replyError;
}

void FwUpdate::closeHandles()
{
    // Each handle is zeroed after closing, so a second call closes nothing.
    if (deviceHandle) {
        Hid::backend().close(deviceHandle);
        deviceHandle = 0;
    }
    if (bootHandle) {
        Hid::backend().close(bootHandle);
        bootHandle = 0;
    }
}
