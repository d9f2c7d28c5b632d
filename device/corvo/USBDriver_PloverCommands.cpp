// The command set of the Corvo transport; finding the device and the channel primitives are
// in USBDriver_Plover.cpp.
#include "device/corvo/USBDriver_Plover.h"

#include "platform/Clock.h"
#include "platform/hid/Hid.h"
#include "profile/DebugLog.h"

#include <algorithm>
#include <cstring>

namespace {

// Each of the three read attempts after a 0x91 or 0x92 handshake is preceded by a 300 ms wait.
constexpr int HandshakeReadRounds = 3;
constexpr int InfoFirstTextOffset = 18;
constexpr int InfoSecondTextOffset = 2;
constexpr int InfoTextMaxUnits = 64;
// 18 UTF-16 code units from byte 18 fill bytes 18 to 53 of the 64-byte block.
constexpr int InfoFirstTextWriteUnits = 18;
// 31 code units from byte 2 fill bytes 2 to 63, the rest of the 64-byte block.
constexpr int InfoSecondTextWriteUnits = 31;

// UTF-16LE text from `offset`, ending at its first zero code unit or at the end of the bytes.
QString infoText(const BYTE *bytes, int count, int offset)
{
    QString text;
    // The loop stops before an odd trailing byte and after 64 code units, whichever comes first.
    for (int i = offset; i + 1 < count && text.size() < InfoTextMaxUnits; i += 2) {
        // Code units are little-endian: the bytes 41 00 give U+0041.
        const ushort unit = ushort(bytes[i] | (bytes[i + 1] << 8));
        if (unit == 0)
            break;
        text += QChar(unit);
    }
    return text;
}

void putInfoText(BYTE *block, int offset, const QString &text, int maxUnits)
{
    const int units = std::min(int(text.size()), maxUnits);
    for (int i = 0; i < units; ++i) {
        // Only the low 8 bits of each code unit are stored, with a zero high byte: 'A' (0x0041)
        // becomes 41 00.
        block[offset + 2 * i] = BYTE(text.at(i).unicode() & 0xFF);
        block[offset + 2 * i + 1] = 0;
    }
}

} // namespace

BOOL USBDriver_Plover::GetFwVersion(DWORD *version)
{
    if (!version || !queryExchange({0x80}, 50, {0x80}))
        return FALSE;
    *version = DWORD(replyBuffer[2]) * 10 + replyBuffer[3];
    debugLog(QStringLiteral("FwVersion=%1").arg(*version));
    return TRUE;
}

BOOL USBDriver_Plover::GetReportInterval(DWORD *interval, DWORD)
{
    if (!interval || !queryExchange({0x81}, 50, {0x81}))
        return FALSE;
    *interval = replyBuffer[2];
    return TRUE;
}

BOOL USBDriver_Plover::SetReportInterval(DWORD interval, DWORD)
{
    // Intervals other than 1, 2, 4 or 8 are sent as 2, so a request for 3 becomes 2. No reply is
    // read, only a 100 ms wait.
    const int code = (interval == 1 || interval == 2 || interval == 4 || interval == 8) ? int(interval) : 2;
    if (!sendCommand({0x01, code}))
        return FALSE;
    ClockWait::Sleep(100);
    return TRUE;
}

BOOL USBDriver_Plover::GetCurrentDpiLevel(BYTE *level, DWORD)
{
    if (!level || !queryExchange({0x8B, 0x01}, 50, {0x8B, 0x01}))
        return FALSE;
    *level = replyBuffer[4];
    return TRUE;
}

BOOL USBDriver_Plover::SetCurrentDpiLevel(BYTE level, DWORD)
{
    if (!sendCommand({0x0B, 0x01, level}))
        return FALSE;
    ClockWait::Sleep(100);
    return TRUE;
}

BOOL USBDriver_Plover::GetLedColor(DWORD *color, int, DWORD)
{
    if (!color || !sendCommand({0x8C, 0x01}))
        return FALSE;
    ClockWait::Sleep(50);
    if (!fetchReply()) {
        debugLog(QStringLiteral("getcolor getReport err %1").arg(Hid::backend().lastSystemError()));
        return FALSE;
    }
    // Only the first echo byte is checked here, whereas GetLedEffect checks both 8D and 01.
    if (!echoIs({0x8C}))
        return FALSE;
    const DWORD green = replyBuffer[3];
    const DWORD red = replyBuffer[4];
    const DWORD blue = replyBuffer[5];
    *color = red + 256 * green + 65536 * blue;
    return TRUE;
}

BOOL USBDriver_Plover::SetLedColor(DWORD color, int, DWORD)
{
    // The colour value keeps red in its low byte, green in the next byte and blue in the byte
    // above.
    const int red = int(color & 0xFF);
    const int green = int((color >> 8) & 0xFF);
    const int blue = int((color >> 16) & 0xFF);
    // The device takes its colour bytes in the order green, red, blue.
    if (!sendCommand({0x0C, 0x01, green, red, blue}))
        return FALSE;
    ClockWait::Sleep(100);
    return TRUE;
}

BOOL USBDriver_Plover::GetLedEffect(BYTE *mode, BYTE *first, BYTE *second)
{
    if (!mode || !first || !second || !queryExchange({0x8D, 0x01}, 50, {0x8D, 0x01}))
        return FALSE;
    *mode = replyBuffer[3];
    *first = replyBuffer[4];
    *second = replyBuffer[5];
    return TRUE;
}

BOOL USBDriver_Plover::SetLedEffect(BYTE mode, BYTE first, BYTE second)
{
    if (mode == 1)
        first = BYTE(std::clamp<int>(first, 1, 10));
    if (!sendCommand({0x0D, 0x01, mode, first, second}))
        return FALSE;
    ClockWait::Sleep(100);
    return TRUE;
}

BOOL USBDriver_Plover::ReadDPITable(BYTE *data, int length, DWORD)
{
    if (!data || length != DataLength)
        return FALSE;
    if (!sendCommand({0x91, 0x01}))
        return FALSE;
    ClockWait::Sleep(150);
    // The handshake answer must arrive; mice differ in what it holds, so it is not checked.
    if (!fetchReply())
        return FALSE;
    // The first read round that succeeds wins. If all three fail, the call fails even though the
    // handshake reply arrived.
    for (int round = 0; round < HandshakeReadRounds; ++round) {
        ClockWait::Sleep(300);
        BYTE report[DataLength + 1] = {};
        if (ReadInputReport(commandChannel, report, DataLength)) {
            std::copy(report + 1, report + 1 + DataLength, data);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL USBDriver_Plover::WriteDPITable(const BYTE *data, int length, DWORD)
{
    if (!data || length != DataLength)
        return FALSE;
    // The table then follows as a single 32-byte output report on the command channel, 50 ms after
    // the command.
    if (!sendCommand({0x11, 0x01, 0x07, 0x10}))
        return FALSE;
    ClockWait::Sleep(50);
    BYTE report[DataLength + 1] = {};
    std::copy(data, data + DataLength, report + 1);
    if (!WriteOutputReport(commandChannel, report, DataLength))
        return FALSE;
    ClockWait::Sleep(100);
    return TRUE;
}

BOOL USBDriver_Plover::ReadDeviceArea(BYTE *data, int length, DWORD)
{
    return ReadKeyMatrix(data, length);
}

BOOL USBDriver_Plover::WriteDeviceArea(const BYTE *data, int length, DWORD)
{
    return WriteKeyMatrix(data, length);
}

BOOL USBDriver_Plover::ReadKeyMatrix(BYTE *data, int length)
{
    // At least two blocks are required, in whole 32-byte blocks: 64 is accepted, while 32 and 80
    // are refused.
    if (!data || length < 2 * DataLength || length % DataLength != 0)
        return FALSE;
    if (!sendCommand({0x92, 0x01}))
        return FALSE;
    ClockWait::Sleep(150);
    if (!fetchReply()) {
        debugLog(QStringLiteral("Didn't Get 0x92 command"));
        return FALSE;
    }
    ClockWait::Sleep(50);
    // Reads go into a scratch buffer, so `data` is only written once every block of a round has
    // arrived.
    QByteArray table(length, '\0');
    BYTE *scratch = reinterpret_cast<BYTE *>(table.data());
    for (int round = 0; round < HandshakeReadRounds; ++round) {
        ClockWait::Sleep(300);
        if (ReadInputBlocks(commandChannel, scratch, length)) {
            std::copy(scratch, scratch + length, data);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL USBDriver_Plover::WriteKeyMatrix(const BYTE *data, int length)
{
    // Exactly 64 bytes are accepted, which are sent as two 32-byte output reports.
    if (!data || length != 2 * DataLength)
        return FALSE;
    if (!sendCommand({0x12, 0x01, 0x00, 0x40}))
        return FALSE;
    ClockWait::Sleep(100);
    if (!WriteOutputBlocks(commandChannel, data, length))
        return FALSE;
    ClockWait::Sleep(100);
    return TRUE;
}

BOOL USBDriver_Plover::WriteMacroBlock(int slot, const BYTE *data, int length, int kind)
{
    Q_UNUSED(kind) // both kinds send the same command
    if (!data || slot < 0 || slot >= MacroSlotCount)
        return FALSE;
    if (!sendCommand({0x13, 0x01, slot, 0x00, 0x02}))
        return FALSE;
    ClockWait::Sleep(100);
    if (!WriteOutputBlocks(bulkChannel, data, length))
        return FALSE;
    ClockWait::Sleep(100);
    return TRUE;
}

BOOL USBDriver_Plover::SendGuardedCommand0F()
{
    // The command is eight bytes: 0x0F, the four guard-word bytes, the two guard-value bytes, and
    // a zero. No reply is read.
    if (!sendCommand({0x0F, GuardWord[0], GuardWord[1], GuardWord[2], GuardWord[3], GuardValue[0], GuardValue[1],
                      0x00}))
        return FALSE;
    ClockWait::Sleep(50);
    return TRUE;
}

BOOL USBDriver_Plover::Check8F()
{
    // The reply must echo 0x8F followed by 0xFF, otherwise the check fails.
    return queryExchange({0x8F}, 100, {0x8F, 0xFF}) ? TRUE : FALSE;
}

BOOL USBDriver_Plover::SetValue04(BYTE value)
{
    return sendCommand({0x04, value}) ? TRUE : FALSE;
}

BOOL USBDriver_Plover::GetValue84(BYTE *value)
{
    if (!value || !queryExchange({0x84}, 100, {0x84}))
        return FALSE;
    *value = replyBuffer[2];
    return TRUE;
}

BOOL USBDriver_Plover::GetValue83(BYTE *value)
{
    if (!value || !queryExchange({0x83}, 50, {0x83}))
        return FALSE;
    *value = replyBuffer[2];
    return TRUE;
}

BOOL USBDriver_Plover::SendCommand08()
{
    if (!sendCommand({0x08, 0x08}))
        return FALSE;
    ClockWait::Sleep(50);
    return TRUE;
}

BOOL USBDriver_Plover::SetFlags03(bool first, bool second)
{
    int flags = 0;
    // first sets bit 0x80 and a false `second` sets 0x08: (true, false) gives 0x88 and (false,
    // true) gives 0x00.
    if (first)
        flags |= 0x80;
    if (!second)
        flags |= 0x08;
    return sendCommand({0x03, flags}) ? TRUE : FALSE;
}

BOOL USBDriver_Plover::ReadBlock89(BYTE *data, int length)
{
    if (!data || length != DataLength)
        return FALSE;
    // The four-byte echo, including the block size 0x20, must match before the 32-byte input
    // report is read.
    if (!queryExchange({0x89, 0x01}, 100, {0x89, 0x01, 0x00, 0x20}))
        return FALSE;
    BYTE report[DataLength + 1] = {};
    if (!ReadInputReport(commandChannel, report, DataLength))
        return FALSE;
    std::copy(report + 1, report + 1 + DataLength, data);
    return TRUE;
}

BOOL USBDriver_Plover::ReadInfoBlocks(CorvoInfoRecord *record)
{
    if (!record)
        return FALSE;
    // Each block has one extra byte for the report id. Passing `received` to ReadInputReport lets
    // a report shorter than 64 data bytes through, with its size.
    BYTE blocks[2][InfoBlockSize + 1] = {};
    int received[2] = {0, 0};
    for (int index = 0; index < 2; ++index) {
        if (!sendCommand({0x94, index + 1}))
            return FALSE;
        ClockWait::Sleep(50);
        if (!ReadInputReport(bulkChannel, blocks[index], InfoBlockSize, &received[index])) {
            debugLog(QStringLiteral("ReadData%1 lastErr=%2").arg(index + 1).arg(Hid::backend().lastSystemError()));
            return FALSE;
        }
    }
    // Data start after the report id; the texts end where the received bytes end.
    const BYTE *first = blocks[0] + 1;
    // received counts the report id, so one is taken off. Fewer than 6 data bytes cannot hold the
    // two words and the value.
    const int firstCount = received[0] - 1;
    if (firstCount < 6)
        return FALSE;
    CorvoInfoRecord read;
    read.firstWord = quint16(first[0] | (first[1] << 8));
    read.secondWord = quint16(first[2] | (first[3] << 8));
    // The value is filled from only two bytes, so it never exceeds 0xFFFF.
    read.value = quint32(first[4] | (first[5] << 8));
    read.firstText = infoText(first, firstCount, InfoFirstTextOffset);
    // An empty or id-only second report gives a count of 0 or less, and the text comes out empty.
    read.secondText = infoText(blocks[1] + 1, received[1] - 1, InfoSecondTextOffset);
    *record = read;
    return TRUE;
}

BOOL USBDriver_Plover::WriteInfoBlocks(const CorvoInfoRecord &record)
{
    BYTE first[InfoBlockSize] = {};
    // Only the low byte of each field is written and bytes 1, 3 and 5 stay zero: a firstWord of
    // 0x1234 is stored as 34 00.
    first[0] = BYTE(record.firstWord & 0xFF);
    first[2] = BYTE(record.secondWord & 0xFF);
    first[4] = BYTE(record.value & 0xFF);
    putInfoText(first, InfoFirstTextOffset, record.firstText, InfoFirstTextWriteUnits);
    BYTE second[InfoBlockSize] = {};
    putInfoText(second, InfoSecondTextOffset, record.secondText, InfoSecondTextWriteUnits);
    const BYTE *blocks[2] = {first, second};
    for (int index = 0; index < 2; ++index) {
        if (!sendCommand({0x14, index + 1}))
            return FALSE;
        ClockWait::Sleep(100);
        // Each 64-byte block goes out as two 32-byte output reports on the bulk channel, after its
        // own 0x14 command and a 100 ms wait.
        if (!WriteOutputBlocks(bulkChannel, blocks[index], InfoBlockSize))
            return FALSE;
    }
    return TRUE;
}
