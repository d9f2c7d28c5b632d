/*
 * Drives a Tovik-family mouse over one HID vendor collection, opened through a dynamically loaded
 * HID library whose entry points sit in the shared g_library. FindHIDDevice loads that library,
 * picks the wired or receiver identity by connection mode, opens the collection and installs its
 * handle as both channels; UnInitDevice undoes both. Each command goes out as one marked frame,
 * and Transact resends it and polls input reports until the status says done. command wraps
 * fixed-size exchanges, transferChunks splits memory transfers into chunks, and two static
 * converters map a 64 x 48 one-bit image to the 384 stored column bytes and back.
 */
#include "device/tovik/USBDriverFalcon.h"

#include "platform/Clock.h"
#include "platform/hid/Hid.h"
#include "platform/hid/HidTrace.h"
#include "profile/DebugLog.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The process-wide binding of the HID library: one module and its entry points for every
// transport (there is at most one at a time, in the device thread).
struct LibraryBinding
{
    // A module of 0 means nothing is loaded; UnInitDevice frees the library only when this is set.
    HidParse::Module module = 0;
    HidParse::OpenHidDeviceFunction openHidDevice = nullptr;
    HidParse::GetInputReportFunction getInputReport = nullptr;
    HidParse::FindHidDeviceFunction findHidDevice = nullptr;
};

// Reset to its defaults after the library is freed, so ReadReply's check of getInputReport refuses
// to read once the device is closed.
LibraryBinding g_library;

// Picture bytes: 6 pages of 64 columns, one byte per column and page.
constexpr int PictureWidth = 64;
constexpr int PictureHeight = 48;
// 64 / 8 = 8 image bytes per line and 48 / 8 = 6 pages, so a picture is 6 * 64 = 384 bytes, the
// size both converters insist on.
constexpr int PictureLineBytes = PictureWidth / 8;
constexpr int PicturePages = PictureHeight / 8;

} // namespace

USBDriverFalcon::USBDriverFalcon(QObject *parent) : TwoChannelTransport(VendorUsagePage, QStringLiteral("Falcon"), parent)
{
}

USBDriverFalcon::~USBDriverFalcon()
{
    // Closes the handle and frees the shared library, so a destroyed driver leaves no binding
    // behind.
    UnInitDevice();
}

void USBDriverFalcon::log(const QString &line)
{
    debugLog(line);
}

bool USBDriverFalcon::deviceOpen() const
{
    return commandChannel.isOpen();
}

bool USBDriverFalcon::validMode(DWORD mode) const
{
    return TovikMemory::isValidMode(mode);
}

// ---- Opening and closing ----

BOOL USBDriverFalcon::FindHIDDevice()
{
    log(QStringLiteral("FindHIDDevice"));
    // Releases any earlier handle and module first, so calling FindHIDDevice again never loads the
    // library twice.
    UnInitDevice();
    g_library.module = HidParse::loadLibrary(QLatin1String(HidParse::LibraryFileName));
    if (!g_library.module) {
        log(QStringLiteral("load dll failed."));
        return FALSE;
    }
    g_library.openHidDevice = reinterpret_cast<HidParse::OpenHidDeviceFunction>(
        HidParse::getProcAddress(g_library.module, "OpenHidDevice"));
    g_library.getInputReport = reinterpret_cast<HidParse::GetInputReportFunction>(
        HidParse::getProcAddress(g_library.module, "GetInputReport"));
    // Only the firmware updater needs this one.
    g_library.findHidDevice = reinterpret_cast<HidParse::FindHidDeviceFunction>(
        HidParse::getProcAddress(g_library.module, "FindHidDevice"));
    // Only these two entry points are required; findHidDevice may stay null without failing the
    // open.
    if (!g_library.openHidDevice || !g_library.getInputReport) {
        log(QStringLiteral("load dll failed."));
        return FALSE; // the module stays loaded until the next UnInitDevice
    }
    QString identity;
    // Any mode other than the two known ones fails before an open is tried, and the library stays
    // loaded.
    if (m_connectionMode == DeviceWiredDefault) {
        log(QStringLiteral("DeviceWiredDefault"));
        identity = m_wiredIdentity;
    } else if (m_connectionMode == DeviceWireless24G) {
        log(QStringLiteral("DeviceWireless24G"));
        identity = m_receiverIdentity;
    } else {
        log(QStringLiteral("DeviceWireless error"));
        return FALSE;
    }
    // On failure 0 stays in m_deviceHandle; since it differs from InvalidHidHandle, the next
    // UnInitDevice still runs CloseHandles.
    m_deviceHandle = g_library.openHidDevice(VendorUsagePage, VendorUsage, identity, 0, 0);
    if (m_deviceHandle == 0)
        return FALSE;
    takeHandle(m_deviceHandle);
    return TRUE;
}

// Refuses every probed interface, so the only way to open is FindHIDDevice.
bool USBDriverFalcon::placeInterface(const ProbedInterface &, std::uint32_t)
{
    return false;
}

// The one collection serves as both channels: frames out, answers in.
void USBDriverFalcon::takeHandle(HidHandle handle)
{
    HidBackend &hid = Hid::backend();
    HidAttributes attributes;
    // hidVersion changes only when the attributes can be read, and otherwise keeps its earlier
    // value.
    if (hid.getAttributes(handle, attributes))
        hidVersion = attributes.versionNumber;
    HidChannel channel;
    hid.getProductString(handle, channel.name);
    channel.readHandle = handle;
    channel.writeHandle = handle;
    channel.reportId = ReportId;
    channel.reportLength = FrameSize;
    // The same channel copy, with report id 0xBA and length 32, becomes both the command and the
    // bulk channel, so reads and writes share one handle.
    commandChannel = channel;
    bulkChannel = channel;
}

void USBDriverFalcon::UnInitDevice()
{
    log(QStringLiteral("USBDriverFalcon::UnInitDevice()"));
    if (m_deviceHandle != InvalidHidHandle) {
        // A failed open left 0: nothing is open then, but the close is logged all the same.
        CloseHandles();
        m_deviceHandle = InvalidHidHandle;
        log(QStringLiteral("UnInitDevice CloseHandle"));
    }
    if (g_library.module) {
        const BOOL result = HidParse::freeLibrary(g_library.module);
        log(QStringLiteral("UnInitDevice FreeLibrary Result %1").arg(result));
        g_library = LibraryBinding();
    }
}

// Ignored: the device is chosen by the identity strings passed to OpenHidDevice.
void USBDriverFalcon::SetPidVid(USHORT, USHORT)
{
}

void USBDriverFalcon::SetWiredWirelessString(const QString &wired, const QString &receiver)
{
    log(QStringLiteral("SetWiredWirelessString"));
    m_wiredIdentity = wired;
    m_receiverIdentity = receiver;
}

// ---- Frames and answers ----

BOOL USBDriverFalcon::sendReport(const BYTE *frame)
{
    // The frame holds the 31 bytes after the report id; the report itself is 32 bytes long.
    return commandChannel.writeOutput(frame, FrameSize - 1, FrameSize) ? TRUE : FALSE;
}

BOOL USBDriverFalcon::SendFrame(const BYTE *request, int length)
{
    // At most 30 request bytes fit, since byte 0 of the 31 is taken by the connection marker.
    if (!deviceOpen() || !request || length < 0 || length > MaxRequest)
        return FALSE;
    std::array<BYTE, FrameSize - 1> frame{};
    // A wired request {A2, 00} goes out as FF A2 00 followed by zeros up to 31 bytes; a wireless
    // one starts with A5 instead.
    frame[0] = m_connectionMode == DeviceWiredDefault ? WiredMarker : WirelessMarker;
    std::copy(request, request + length, frame.begin() + 1);
    return sendReport(frame.data());
}

BOOL USBDriverFalcon::SendRawFrame(const BYTE *request, int length)
{
    if (!deviceOpen() || !request || length < 0 || length > MaxRawRequest)
        return FALSE;
    std::array<BYTE, FrameSize - 1> frame{};
    // No marker here, so the request fills the frame from byte 0 and may use all 31 bytes.
    std::copy(request, request + length, frame.begin());
    return sendReport(frame.data());
}

BOOL USBDriverFalcon::ReadReply(BYTE *destination, int length)
{
    if (!deviceOpen() || !destination || length < 0 || length > AnswerSize || !g_library.getInputReport)
        return FALSE;
    std::array<BYTE, AnswerSize> answer{};
    // The report id goes in byte 0 before the read. After the read, PollReply treats
    // destination[0] as the status.
    answer[0] = ReportId;
    if (!g_library.getInputReport(commandChannel.readHandle, answer.data(), AnswerSize)) {
        HidBackend &hid = Hid::backend();
        log(QStringLiteral("GetInputReport Failed, Error Code %1 (%2)\n")
                .arg(hid.lastSystemError())
                .arg(QLatin1String(HidTrace::errorName(hid.lastError()))));
        return FALSE;
    }
    std::copy(answer.begin(), answer.begin() + length, destination);
    return TRUE;
}

int USBDriverFalcon::PollReply(BYTE *destination, int length)
{
    // At most 25 reads, each after a wait of 10 on the clock. A read that fails leaves destination
    // untouched.
    for (int read = 0; read < m_pollCount; ++read) {
        ClockWait::Sleep(m_pollInterval);
        if (!ReadReply(destination, length))
            continue; // a lost answer costs one poll
        // A failed status ends the loop at once. A busy status or any unknown status keeps it
        // reading, and 2 comes back after the last read, whatever that read held.
        if (destination[0] == StatusFailed)
            return 0;
        if (destination[0] == StatusDone)
            return 1;
    }
    return 2;
}

BOOL USBDriverFalcon::Transact(BYTE *buffer, int requestLength, int answerLength)
{
    if (!buffer || requestLength < 1 || requestLength > MaxRequest || answerLength < 1 || answerLength > AnswerSize)
        return FALSE;
    // The request is kept apart because answers overwrite `buffer`, so every resend uses the
    // original bytes.
    std::array<BYTE, MaxRequest> request{};
    std::copy(buffer, buffer + requestLength, request.begin());
    // Presetting the failed status makes the first attempt send. If every read of an attempt is
    // lost, buffer[0] keeps that status, so the next attempt sends again.
    buffer[0] = StatusFailed;
    // Example with 4 attempts: a send answered 0 is sent again; an answer still at 2 after the
    // polls makes the next attempt only poll; any other status makes the remaining attempts do
    // nothing.
    for (int attempt = 0; attempt < m_sendAttempts; ++attempt) {
        int polled = 2;
        if (buffer[0] == StatusFailed) {
            log(QString::asprintf("write func: %d", request[0]));
            if (!SendFrame(request.data(), requestLength)) {
                log(QStringLiteral("wFunc error"));
                // A failed send uses up one attempt without touching buffer[0], so the next
                // attempt tries sending again.
                continue;
            }
            polled = PollReply(buffer, answerLength);
        } else if (buffer[0] == StatusBusy) {
            polled = PollReply(buffer, answerLength);
        } else {
            continue; // an answer the protocol does not know: nothing more to do
        }
        if (polled == 1)
            return TRUE;
    }
    // An attempt whose polls returned 2 can still leave a done status in buffer[0], and that
    // counts as success here.
    return buffer[0] == StatusDone ? TRUE : FALSE;
}

BOOL USBDriverFalcon::command(std::initializer_list<BYTE> request, int answerLength, BYTE *answer)
{
    // 32 bytes hold any request of at most 30 and any answer of at most 32, which meets Transact's
    // rule on buffer size.
    std::array<BYTE, AnswerSize> buffer{};
    std::copy(request.begin(), request.end(), buffer.begin());
    if (!Transact(buffer.data(), int(request.size()), answerLength))
        return FALSE;
    // A null `answer` discards the reply and keeps only the success result.
    if (answer)
        std::copy(buffer.begin(), buffer.begin() + answerLength, answer);
    return TRUE;
}

// ---- Commands ----

BOOL USBDriverFalcon::SetCurrentConfigure(int mode)
{
    // The mode is cut to one byte, and only the status byte of the answer is read.
    return command({CmdSetMode, BYTE(mode)}, 1, nullptr);
}

BOOL USBDriverFalcon::GetCurrentConfigure(int *mode)
{
    if (!mode)
        return FALSE;
    BYTE answer[2] = {};
    if (!command({CmdGetMode, 0x00}, 2, answer))
        return FALSE;
    *mode = answer[1];
    m_currentMode = answer[1];
    return TRUE;
}

BOOL USBDriverFalcon::GetFwVersion(DWORD *version)
{
    if (!version)
        return FALSE;
    BYTE answer[5] = {};
    if (!command({CmdVersion, 0x00}, 5, answer))
        return FALSE;
    log(QStringLiteral("version: %1 %2 %3 %4").arg(answer[1]).arg(answer[2]).arg(answer[3]).arg(answer[4]));
    *version = readDword(answer + 1);
    return TRUE;
}

BOOL USBDriverFalcon::GetWorkMode()
{
    return command({CmdWorkMode}, 1, nullptr);
}

BOOL USBDriverFalcon::EnterBootLoader()
{
    return command({CmdBootLoader}, 1, nullptr);
}

BOOL USBDriverFalcon::GetDeviceWord(WORD *value)
{
    if (!value)
        return FALSE;
    BYTE answer[3] = {};
    if (!command({CmdDeviceWord}, 3, answer))
        return FALSE;
    *value = readWord(answer + 1);
    return TRUE;
}

BOOL USBDriverFalcon::GetBatteryRaw(DWORD *value)
{
    if (!value)
        return FALSE;
    BYTE answer[5] = {};
    if (!command({CmdBattery}, 5, answer))
        return FALSE;
    *value = readDword(answer + 1);
    return TRUE;
}

BOOL USBDriverFalcon::SendCommandAB(BYTE value)
{
    return command({CmdAB, value}, 1, nullptr);
}

BOOL USBDriverFalcon::GetBatteryWord(int *value)
{
    if (!value)
        return FALSE;
    // A single send with no retry and no Transact, followed by up to 5 reads waiting for a done
    // status. The value is little-endian: bytes 34 12 give 0x1234 = 4660.
    const BYTE request[1] = {CmdBattery};
    if (!SendFrame(request, 1))
        return FALSE;
    for (int read = 0; read < BatteryWordReads; ++read) {
        ClockWait::Sleep(m_pollInterval);
        BYTE reply[4] = {};
        if (ReadReply(reply, 4) && reply[0] == StatusDone) {
            *value = reply[1] + 256 * reply[2];
            return TRUE;
        }
    }
    return FALSE;
}

// ---- Memory ----

BOOL USBDriverFalcon::ReadEEPROM(DWORD address, int length, BYTE *destination)
{
    log(QString::asprintf("ReadEEPROM %x", address));
    // A null destination fails before anything is sent.
    return destination ? transferChunks(address, length, destination, nullptr) : FALSE;
}

BOOL USBDriverFalcon::WriteEEPROM(DWORD address, int length, const BYTE *source)
{
    log(QString::asprintf("WriteEEPROM %x", address));
    return source ? transferChunks(address, length, nullptr, source) : FALSE;
}

BOOL USBDriverFalcon::transferChunks(DWORD address, int length, BYTE *into, const BYTE *from)
{
    // The settings area moves in whole words.
    if (length <= 0 || (address < TovikMemory::WordAlignedBelow && length % TovikMemory::WordSize != 0))
        return FALSE;
    int rest = length;
    while (rest > 0) {
        // Example: 60 bytes at address A move as 24 at A, 24 at A + 24 and 12 at A + 48.
        const int chunk = std::min(rest, TovikMemory::ChunkSize);
        // Layout: command, chunk length, the address in bytes 2 to 5, then a write's data from
        // byte 6. A 24-byte write is 6 + 24 = 30 bytes, which is exactly MaxRequest, and a read's
        // answer is 4 + 24 = 28 bytes.
        std::array<BYTE, AnswerSize> buffer{from ? CmdWrite : CmdRead, BYTE(chunk)};
        writeDword(buffer.data() + 2, address);
        bool done = false;
        if (from) {
            std::copy(from, from + chunk, buffer.begin() + MemoryRequestHead);
            done = Transact(buffer.data(), MemoryRequestHead + chunk, 1);
            from += chunk;
        } else {
            done = Transact(buffer.data(), MemoryRequestHead, MemoryAnswerHead + chunk);
            if (done)
                std::copy(buffer.begin() + MemoryAnswerHead, buffer.begin() + MemoryAnswerHead + chunk, into);
            into += chunk;
        }
        if (!done) {
            // The chunks before this one stay read or written.
            const QString line = from ? QString::asprintf("WriteEEPROM Failed, Addr=%x, bytestowrite=%d\n", address, chunk)
                                      : QString::asprintf("ReadEEPROM Failed, FW return 0, Addr=%x, BytesOfRest=%d",
                                                          address, rest);
            log(line);
            // The failure text goes to the log and is also emitted, so listeners see the address
            // of the failed chunk.
            emit sigMsg(line);
            return FALSE;
        }
        address += DWORD(chunk);
        rest -= chunk;
    }
    return TRUE;
}

// ---- Pictures ----

BOOL USBDriverFalcon::ImageToByteArr(const QImage &image, BYTE *destination, int length)
{
    const qsizetype imageBytes = image.sizeInBytes();
    debugLog(QStringLiteral("ImageToByteArr image.byteCount()  imageDataLen %1x%2 %3 %4")
                 .arg(image.width()).arg(image.height()).arg(imageBytes).arg(length));
    // A 64 x 48 Format_Mono image takes 8 bytes per line, 384 in all, so any other size or format
    // is refused.
    if (!destination || imageBytes != PictureBytes || length != PictureBytes) {
        debugLog(QStringLiteral("ImageToByteArr 参数长度不正确,必须为6*64个字节"));
        return FALSE;
    }
    // The image's bytes read as 48 lines of 8: a lit pixel is a 0 bit in the image.
    const uchar *bits = image.constBits();
    std::array<BYTE, PictureBytes> bytes{};
    for (int page = 0; page < PicturePages; ++page) {
        for (int row = 0; row < 8; ++row) {
            const uchar *line = bits + (8 * page + row) * PictureLineBytes;
            for (int k = 0; k < PictureLineBytes; ++k) {
                for (int bit = 0; bit < 8; ++bit) {
                    if ((line[k] & (1 << bit)) == 0)
                        bytes[std::size_t(PictureWidth * page + 8 * k + bit)] |= BYTE(1 << row);
                }
            }
        }
    }
    // Destination is written only after the whole picture is built, and only when the sizes
    // matched.
    std::copy(bytes.begin(), bytes.end(), destination);
    return TRUE;
}

BOOL USBDriverFalcon::ByteArrToImage(QImage *image, const BYTE *bytes, int length)
{
    if (!image || !bytes || length != PictureBytes) {
        debugLog(QStringLiteral("ByteArrToImage 参数长度不正确,必须为6*64个字节"));
        return FALSE;
    }
    QImage picture(PictureWidth, PictureHeight, QImage::Format_Mono);
    // Bit 0 is a lit pixel, as in an image converted to one bit.
    picture.setColorCount(2);
    picture.setColor(0, qRgb(255, 255, 255));
    picture.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < PictureHeight; ++y) {
        uchar *line = picture.scanLine(y);
        for (int k = 0; k < PictureLineBytes; ++k) {
            uchar value = 0;
            for (int bit = 0; bit < 8; ++bit) {
                // The inverse of ImageToByteArr: for line y = 11, k = 2 and bit 5 it tests bit 11
                // % 8 = 3 of bytes[64 * 1 + 16 + 5 = 85], and a clear bit sets bit 5 of line byte
                // 2.
                const BYTE column = bytes[PictureWidth * (y / 8) + 8 * k + bit];
                if ((column & (1 << (y % 8))) == 0)
                    value |= uchar(1 << bit);
            }
            line[k] = value;
        }
    }
    *image = picture;
    return TRUE;
}
