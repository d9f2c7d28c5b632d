/*
 * Tests the Corvo transport driver against a virtual Corvo mouse on a virtual bench whose clock
 * only counts the time the driver asks to sleep. CorvoBench plugs one mouse and points a
 * USBDriver_Plover at its ids, and open() runs the device search and then wipes the mouse's report
 * log and the slept time, so each check sees only what the operation under test did. runOperation
 * turns an operation name into a driver call, which lets data rows name commands as text. The
 * tests compare the exact feature and output reports the mouse logged, the decoded answers, the
 * virtual time waited, and how the driver fails when the mouse is given faults.
 */
#include "common/VirtualBench.h"
#include "device/corvo/USBDriver_Plover.h"
#include "platform/hid/VendorIds.h"
#include "platform/hid/virtual/VirtualCorvoMouse.h"

#include <QtTest>

#include <functional>

using Layout = VirtualCorvoMouse::Layout;
// Registers Layout as a metatype so it can serve as a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(Layout)

namespace {

// True for the two block reads whose first reply (the handshake) the transport does not check;
// badAnswersFailWithinBoundedTime_data uses it to leave out the rows that succeed instead of
// failing.
bool isHandshakeRead(const char *operation)
{
    return qstrcmp(operation, "ReadDPITable") == 0 || qstrcmp(operation, "ReadKeyMatrix") == 0;
}

// Faults that spoil the bytes of an answer (wrong echo, a repeated old answer, garbage), as
// opposed to faults in how or whether the answer arrives.
bool isContentFault(VirtualFault fault)
{
    return fault == VirtualFault::WrongEcho || fault == VirtualFault::StaleAnswer || fault == VirtualFault::Garbage;
}

// One virtual Corvo mouse (a lark unless told otherwise) opened by the transport.
struct CorvoBench : VirtualBench
{
    // Shared with the bench's backend, so the test can inspect the mouse's log and memory while
    // the driver talks to it.
    std::shared_ptr<VirtualCorvoMouse> mouse;
    USBDriver_Plover driver;

    // The product id comes from the mouse type, so the driver searches for exactly the plugged
    // mouse.
    explicit CorvoBench(Layout layout = Layout::TwoCollections, int type = 5)
    {
        mouse = backend.plugNew<VirtualCorvoMouse>(type, layout);
        driver.SetPidVid(VirtualCorvoMouse::productIdForType(type), VendorIds::SupportedMice);
    }
    // The log and the slept time are reset after the search so that the handshake reports and
    // waits of FindHIDDevice do not count towards an operation's expected reports or waitedMs.
    bool open()
    {
        const bool ok = driver.FindHIDDevice();
        mouse->clearLog();
        clock->resetSlept();
        return ok;
    }
    // The single-collection layout carries commands under its one shared report id; the
    // two-collection layout has a dedicated command report id.
    std::uint8_t commandId() const
    {
        return mouse->layout() == Layout::OneCollection ? VirtualCorvoMouse::SingleReportId
                                                        : VirtualCorvoMouse::CommandReportId;
    }
    // This is the whole feature report including the id byte, so a command can hold 8 bytes on the
    // single layout and 5 on the dual one.
    int featureLength() const { return mouse->layout() == Layout::OneCollection ? 9 : 6; }
    // The feature report a command becomes on this mouse: id, bytes cut to fit, zero padding.
    QString commandReport(const QString &commandHex) const
    {
        // Example on the dual layout: "0b 01 03" gives a 6-byte report of id, 0b 01 03, 00 00; "0f
        // 5a a5 c3 3c 96 69 00" is cut to its first 5 bytes, which matches the cut
        // longCommandsAreCutToTheChannel expects from the driver.
        QByteArray report(featureLength(), '\0');
        report[0] = char(commandId());
        const QByteArray bytes = hexBytes(commandHex).left(featureLength() - 1);
        report.replace(1, bytes.size(), bytes);
        return QString::fromLatin1(report.toHex(' '));
    }
};

// Deterministic filler where byte i is (7i + seed) mod 256, e.g. pattern(3, 1) is 01 08 0f;
// different seeds give different buffers, so a table read or written to the wrong place shows up.
QByteArray pattern(int length, int seed)
{
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char((i * 7 + seed) & 0xFF);
    return bytes;
}

// The pointer lives only as long as the array; in runOperation the array is a temporary from
// pattern(), which lasts until the end of the full driver call expression.
const BYTE *bytesOf(const QByteArray &array)
{
    return reinterpret_cast<const BYTE *>(array.constData());
}

// Every command of the transport by name; true when the transport reported success.
bool runOperation(const QString &name, USBDriver_Plover &driver)
{
    // Out-arguments for the query calls; the lambdas capture them by reference, and the test only
    // checks the BOOL result.
    DWORD word = 0;
    BYTE byte = 0, b2 = 0, b3 = 0;
    // 1024 bytes covers the largest read here (64 bytes) with room to spare.
    QByteArray buffer(1024, '\0');
    BYTE *data = reinterpret_cast<BYTE *>(buffer.data());
    CorvoInfoRecord info;
    // The map is rebuilt on every call and holds lambdas that capture locals by reference, so it
    // must not outlive this function.
    const std::map<QString, std::function<BOOL()>> operations = {
        {"GetFwVersion", [&] { return driver.GetFwVersion(&word); }},
        {"GetReportInterval", [&] { return driver.GetReportInterval(&word); }},
        {"SetReportInterval", [&] { return driver.SetReportInterval(4); }},
        {"GetCurrentDpiLevel", [&] { return driver.GetCurrentDpiLevel(&byte); }},
        {"SetCurrentDpiLevel", [&] { return driver.SetCurrentDpiLevel(3); }},
        {"GetLedColor", [&] { return driver.GetLedColor(&word); }},
        {"SetLedColor", [&] { return driver.SetLedColor(0x00302010); }},
        {"GetLedEffect", [&] { return driver.GetLedEffect(&byte, &b2, &b3); }},
        {"SetLedEffect", [&] { return driver.SetLedEffect(2, 5, 1); }},
        {"ReadDPITable", [&] { return driver.ReadDPITable(data, 32); }},
        {"WriteDPITable", [&] { return driver.WriteDPITable(bytesOf(pattern(32, 1)), 32); }},
        {"ReadKeyMatrix", [&] { return driver.ReadKeyMatrix(data, 64); }},
        {"WriteKeyMatrix", [&] { return driver.WriteKeyMatrix(bytesOf(pattern(64, 2)), 64); }},
        {"WriteMacroBlock", [&] { return driver.WriteMacroBlock(2, bytesOf(pattern(1024, 3)), 1024, 1); }},
        {"SendGuardedCommand0F", [&] { return driver.SendGuardedCommand0F(); }},
        {"Check8F", [&] { return driver.Check8F(); }},
        {"SetValue04", [&] { return driver.SetValue04(7); }},
        {"GetValue84", [&] { return driver.GetValue84(&byte); }},
        {"SendCommand08", [&] { return driver.SendCommand08(); }},
        {"ReadInfoBlocks", [&] { return driver.ReadInfoBlocks(&info); }},
        {"ReadBlock89", [&] { return driver.ReadBlock89(data, 32); }},
        {"SetFlags03", [&] { return driver.SetFlags03(true, false); }},
        {"GetValue83", [&] { return driver.GetValue83(&byte); }},
        {"WriteInfoBlocks", [&] {
             // The record is filled just before the write, so "WriteInfoBlocks" sends the same
             // first word and text every time.
             info.firstWord = 0x421B;
             info.firstText = QStringLiteral("Lark");
             return driver.WriteInfoBlocks(info);
         }},
    };
    // A name missing from the map returns false, the same as a failed call, so a misspelled row
    // shows up as a failing operation.
    const auto it = operations.find(name);
    return it != operations.end() && it->second();
}

} // namespace

class TestCorvoTransport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { quietDebugLog(); }

    void commandsSendExactReports_data();
    void commandsSendExactReports();
    void queriesDecodeTheReply();
    void blockReadsReturnTheMouseMemory();
    void writesReachTheMouseMemory();
    void reportIntervalCodes_data();
    void reportIntervalCodes();
    void ledEffectClampsBrightness_data();
    void ledEffectClampsBrightness();
    void longCommandsAreCutToTheChannel();
    void outputBlocksDropAShortTail();
    void findFailsWithoutTheBulkCollection();
    void singleCollectionSharesItsHandles();
    void wrongEchoFailsAndKeepsTheOutArgument();
    void silentMouseFailsAfterThreeRounds();
    void lateTableIsReadInALaterRound();
    void badAnswersFailWithinBoundedTime_data();
    void badAnswersFailWithinBoundedTime();
    void handshakeContentIsNotChecked_data();
    void handshakeContentIsNotChecked();
    void buffersOfWrongLengthAreRefused();
    void failedRepliesNameTheHidError_data();
    void failedRepliesNameTheHidError();
};

// Each row names the command bytes the driver must send, how many 33-byte output reports follow
// and on which collection, and the exact virtual time waited.
void TestCorvoTransport::commandsSendExactReports_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("commands");   // command bytes of each feature report, in order
    QTest::addColumn<int>("outputs");            // output reports that follow
    QTest::addColumn<int>("outputCollection");   // collection index of the output reports (two-collection layout)
    QTest::addColumn<int>("waitedMs");           // virtual time the operation takes

    struct Row
    {
        const char *operation;
        QStringList commands;
        int outputs;
        int outputCollection;
        int waitedMs;
    };
    // Waits: the table's own plus the 50 ms every reply fetch waits; 0x94 data come 80 ms
    // after their command, so its read waits the rest.
    const Row rows[] = {
        {"GetFwVersion", {"80"}, 0, 0, 100},
        {"GetReportInterval", {"81"}, 0, 0, 100},
        {"SetReportInterval", {"01 04"}, 0, 0, 100},
        {"GetCurrentDpiLevel", {"8b 01"}, 0, 0, 100},
        {"SetCurrentDpiLevel", {"0b 01 03"}, 0, 0, 100},
        {"GetLedColor", {"8c 01"}, 0, 0, 100},
        {"SetLedColor", {"0c 01 20 10 30"}, 0, 0, 100},
        {"GetLedEffect", {"8d 01"}, 0, 0, 100},
        {"SetLedEffect", {"0d 01 02 05 01"}, 0, 0, 100},
        {"ReadDPITable", {"91 01"}, 0, 0, 500},
        {"WriteDPITable", {"11 01 07 10"}, 1, 0, 150},
        {"ReadKeyMatrix", {"92 01"}, 0, 0, 650},
        {"WriteKeyMatrix", {"12 01 00 40"}, 2, 0, 300},
        {"WriteMacroBlock", {"13 01 02 00 02"}, 32, 1, 1800},
        {"SendGuardedCommand0F", {"0f 5a a5 c3 3c 96 69 00"}, 0, 0, 50},
        {"Check8F", {"8f"}, 0, 0, 150},
        {"SetValue04", {"04 07"}, 0, 0, 0},
        {"GetValue84", {"84"}, 0, 0, 150},
        {"SendCommand08", {"08 08"}, 0, 0, 50},
        {"ReadInfoBlocks", {"94 01", "94 02"}, 0, 0, 160},
        {"ReadBlock89", {"89 01"}, 0, 0, 150},
        {"SetFlags03", {"03 88"}, 0, 0, 0},
        {"GetValue83", {"83"}, 0, 0, 100},
        {"WriteInfoBlocks", {"14 01", "14 02"}, 4, 1, 400},
    };
    // Every row runs on both layouts; on the single layout there is only collection 0, so the
    // output collection is forced to 0 there.
    for (const Layout layout : {Layout::TwoCollections, Layout::OneCollection}) {
        const char *layoutName = layout == Layout::TwoCollections ? "dual" : "single";
        for (const Row &row : rows) {
            QTest::addRow("%s %s", layoutName, row.operation)
                << layout << QString::fromLatin1(row.operation) << row.commands << row.outputs
                << (layout == Layout::TwoCollections ? row.outputCollection : 0) << row.waitedMs;
        }
    }
}

void TestCorvoTransport::commandsSendExactReports()
{
    QFETCH(Layout, layout);
    QFETCH(QString, operation);
    QFETCH(QStringList, commands);
    QFETCH(int, outputs);
    QFETCH(int, outputCollection);
    QFETCH(int, waitedMs);

    CorvoBench bench(layout);
    QVERIFY(bench.open());
    QVERIFY(runOperation(operation, bench.driver));

    // Expected reports are built with commandReport so one command text fits either layout's
    // report id, length and cut.
    QStringList expected;
    for (const QString &command : qAsConst(commands))
        expected << bench.commandReport(command);
    // The feature reports are compared as a whole ordered list, so an extra, missing or reordered
    // command fails the row.
    QCOMPARE(hexReports(*bench.mouse, VirtualReportKind::SetFeature), expected);
    int outputCount = 0;
    // Each output report is a report id plus 32 data bytes; e.g. WriteMacroBlock sends 1024 bytes
    // as 32 reports, WriteKeyMatrix 64 bytes as 2, and WriteInfoBlocks two 64-byte info blocks as
    // 4.
    for (const VirtualReportLogEntry &entry : bench.mouse->log()) {
        if (entry.kind != VirtualReportKind::Output)
            continue;
        ++outputCount;
        QCOMPARE(entry.collection, outputCollection);
        QCOMPARE(entry.bytes.size(), 33);
    }
    QCOMPARE(outputCount, outputs);
    // The mouse must not have refused any report as malformed.
    QCOMPARE(bench.mouse->rejectedCount(), 0);
    // The clock is virtual, so the wait must match exactly, not just stay within a bound.
    QCOMPARE(bench.clock->slept(), qint64(waitedMs));
}

void TestCorvoTransport::queriesDecodeTheReply()
{
    CorvoBench bench;
    bench.mouse->setLedColor(0x20, 0x10, 0x30); // answered as 8C 01 10 20 30
    bench.mouse->setReportInterval(8);
    bench.mouse->setCurrentDpiLevel(4);
    bench.mouse->setLedEffect(2, 7, 1);
    bench.mouse->setFirmwareVersion(2, 5);
    QVERIFY(bench.open());

    // Each getter writes only its out-argument; the starting zeros keep a silent success from
    // passing by accident.
    DWORD color = 0;
    QVERIFY(bench.driver.GetLedColor(&color));
    QCOMPARE(color, DWORD(0x00301020)); // red 0x20, green 0x10, blue 0x30
    DWORD interval = 0;
    QVERIFY(bench.driver.GetReportInterval(&interval));
    QCOMPARE(interval, DWORD(8));
    BYTE level = 0;
    QVERIFY(bench.driver.GetCurrentDpiLevel(&level));
    QCOMPARE(int(level), 4);
    BYTE mode = 0, first = 0, second = 0;
    QVERIFY(bench.driver.GetLedEffect(&mode, &first, &second));
    // The bytes are widened to ints so that a failure prints readable numbers.
    QCOMPARE(QVector<int>({mode, first, second}), QVector<int>({2, 7, 1}));
    DWORD version = 0;
    QVERIFY(bench.driver.GetFwVersion(&version));
    // Firmware version parts 2 and 5 come back as the decimal value 25.
    QCOMPARE(version, DWORD(25));
    QVERIFY(bench.driver.Check8F());
}

void TestCorvoTransport::blockReadsReturnTheMouseMemory()
{
    CorvoBench bench;
    // Seeds 9 and 4 are used nowhere else in this test, so each read can only match its own table.
    bench.mouse->setDpiTable(pattern(32, 9));
    bench.mouse->setKeyTable(pattern(64, 4));
    QVERIFY(bench.open());

    QByteArray dpi(32, '\0');
    QVERIFY(bench.driver.ReadDPITable(reinterpret_cast<BYTE *>(dpi.data()), 32));
    QCOMPARE(dpi, pattern(32, 9));
    QByteArray keys(64, '\0');
    QVERIFY(bench.driver.ReadKeyMatrix(reinterpret_cast<BYTE *>(keys.data()), 64));
    QCOMPARE(keys, pattern(64, 4));
    QByteArray block89(32, '\0');
    QVERIFY(bench.driver.ReadBlock89(reinterpret_cast<BYTE *>(block89.data()), 32));
    // Block 0x89 is the first 32 bytes of the mouse's info block 1.
    QCOMPARE(block89, bench.mouse->infoBlock(1).left(32));

    CorvoInfoRecord info;
    QVERIFY(bench.driver.ReadInfoBlocks(&info));
    // On an untouched lark, info block 1 starts with 0x421B, and the second word is the mouse's
    // HID version number.
    QCOMPARE(info.firstWord, quint16(0x421B));
    QCOMPARE(info.secondWord, quint16(bench.mouse->attributes().versionNumber));
    QCOMPARE(info.firstText, QStringLiteral("Lark")); // ends at its first zero code unit
    QCOMPARE(info.secondText, QStringLiteral("Lark"));
}

void TestCorvoTransport::writesReachTheMouseMemory()
{
    CorvoBench bench;
    QVERIFY(bench.open());
    QVERIFY(bench.driver.WriteDPITable(bytesOf(pattern(32, 5)), 32));
    QCOMPARE(bench.mouse->dpiTable(), pattern(32, 5));
    QVERIFY(bench.driver.WriteKeyMatrix(bytesOf(pattern(64, 6)), 64));
    QCOMPARE(bench.mouse->keyTable(), pattern(64, 6));
    // Writes macro block 7, so the check also shows that the block number is carried through.
    QVERIFY(bench.driver.WriteMacroBlock(7, bytesOf(pattern(1024, 8)), 1024, 2));
    QCOMPARE(bench.mouse->macroBlock(7), pattern(1024, 8));
    QVERIFY(bench.driver.SetLedColor(0x00CCBBAA));
    QCOMPARE(bench.mouse->ledColor(), COLORREF(0x00CCBBAA));
    QVERIFY(bench.driver.SetCurrentDpiLevel(5));
    QCOMPARE(bench.mouse->currentDpiLevel(), 5);

    CorvoInfoRecord info;
    info.firstWord = 0x4219;
    info.secondWord = 0x0112;
    info.value = 0x1234;
    // Of the 26 units, only the first 18 (A to R) land in the block.
    info.firstText = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"); // 26 units: only 18 fit
    info.secondText = QStringLiteral("xy");
    QVERIFY(bench.driver.WriteInfoBlocks(info));
    const QByteArray first = bench.mouse->infoBlock(1);
    // Low bytes only, high bytes zero.
    QCOMPARE(first.left(6), hexBytes("19 00 12 00 34 00"));
    // The first text starts at byte 18, one character per two bytes, low byte first.
    QCOMPARE(first.mid(18, 4), hexBytes("41 00 42 00"));
    // Byte 18 + 2*17 = 52 holds the 18th unit, R; the cut drops S onwards.
    QCOMPARE(first.mid(18 + 2 * 17, 2), hexBytes("52 00")); // R, the 18th unit
    // The 10 bytes after the text (64 - 18 - 36) stay zero, so nothing of the cut tail leaks into
    // the block.
    QCOMPARE(first.mid(18 + 2 * 18), QByteArray(64 - 18 - 36, '\0'));
    // In block 2 the second text starts at byte 2, after two zero bytes.
    QCOMPARE(bench.mouse->infoBlock(2).left(6), hexBytes("00 00 78 00 79 00"));
}

// Arguments that are valid codes go out unchanged; the others (3 and 0 here) are sent as 2.
void TestCorvoTransport::reportIntervalCodes_data()
{
    QTest::addColumn<int>("argument");
    QTest::addColumn<int>("sent");
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("3 is not a code") << 3 << 2;
    QTest::newRow("8") << 8 << 8;
    QTest::newRow("0 is not a code") << 0 << 2;
}

void TestCorvoTransport::reportIntervalCodes()
{
    QFETCH(int, argument);
    QFETCH(int, sent);
    CorvoBench bench;
    QVERIFY(bench.open());
    QVERIFY(bench.driver.SetReportInterval(DWORD(argument)));
    // This is the interval the mouse stored from the report it received.
    QCOMPARE(bench.mouse->reportInterval(), sent);
}

// In mode 1 the parameter is held between 1 and 10 (0 becomes 1, 12 becomes 10); mode 2 passes 12
// through unchanged.
void TestCorvoTransport::ledEffectClampsBrightness_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("parameter");
    QTest::addColumn<int>("sent");
    QTest::newRow("mode 1, 0") << 1 << 0 << 1;
    QTest::newRow("mode 1, 12") << 1 << 12 << 10;
    QTest::newRow("mode 1, 5") << 1 << 5 << 5;
    QTest::newRow("mode 2, 12") << 2 << 12 << 12;
}

void TestCorvoTransport::ledEffectClampsBrightness()
{
    QFETCH(int, mode);
    QFETCH(int, parameter);
    QFETCH(int, sent);
    CorvoBench bench;
    QVERIFY(bench.open());
    QVERIFY(bench.driver.SetLedEffect(BYTE(mode), BYTE(parameter), 1));
    const auto effect = bench.mouse->ledEffect();
    // Element 0 of the stored effect is the mode and element 1 the parameter the mouse received.
    QCOMPARE(int(effect[0]), mode);
    QCOMPARE(int(effect[1]), sent);
}

void TestCorvoTransport::longCommandsAreCutToTheChannel()
{
    // 13 01 n 00 02 fits a 6-byte report whole; the 0x0F command loses its last three bytes.
    CorvoBench bench(Layout::TwoCollections);
    QVERIFY(bench.open());
    QVERIFY(bench.driver.WriteMacroBlock(3, bytesOf(pattern(1024, 1)), 1024, 1));
    QVERIFY(bench.driver.SendGuardedCommand0F());
    // Only feature reports are compared; the 32 output reports of the macro block are left out of
    // this list.
    QCOMPARE(hexReports(*bench.mouse, VirtualReportKind::SetFeature),
             QStringList({"06 13 01 03 00 02", "06 0f 5a a5 c3 3c"}));
}

// 40 bytes give one whole 32-byte block; the 8-byte tail is dropped without making the call fail.
void TestCorvoTransport::outputBlocksDropAShortTail()
{
    CorvoBench bench;
    QVERIFY(bench.open());
    QByteArray buffer(33, '\0');
    HidChannel channel = bench.driver.commandChannelInfo();
    QVERIFY(bench.driver.WriteOutputBlocks(channel, bytesOf(pattern(40, 1)), 40));
    const QVector<QByteArray> outputs = bench.mouse->reports(VirtualReportKind::Output);
    QCOMPARE(outputs.size(), 1);
    // Byte 0 of the output report is its id; the 32 data bytes after it are the start of the
    // pattern.
    QCOMPARE(outputs.first().mid(1), pattern(32, 1));
}

void TestCorvoTransport::findFailsWithoutTheBulkCollection()
{
    VirtualBench bench;
    // A lark whose bulk collection is missing: only the 6-byte command collection shows.
    bench.plugPartOf(VirtualCorvoMouse(5), {0});
    USBDriver_Plover driver;
    driver.SetPidVid(0x421B, VendorIds::SupportedMice);
    QVERIFY(!driver.FindHIDDevice());
    // The command channel stays open until the next search or UnInitDevice.
    QCOMPARE(bench.backend.openHandleCount(), 2);
    // A second failing search leaves the count at 2, so reopening the command channel does not add
    // handles.
    QVERIFY(!driver.FindHIDDevice());
    QCOMPARE(bench.backend.openHandleCount(), 2);
    driver.UnInitDevice();
    // UnInitDevice closes both handles that the failed search left open.
    QCOMPARE(bench.backend.openHandleCount(), 0);
}

void TestCorvoTransport::singleCollectionSharesItsHandles()
{
    CorvoBench bench(Layout::OneCollection);
    QVERIFY(bench.open());
    const HidChannel &command = bench.driver.commandChannelInfo();
    const HidChannel &bulk = bench.driver.bulkChannelInfo();
    // On one collection the command and bulk channels use the same read and write handles, so only
    // 2 handles are open in all.
    QCOMPARE(command.readHandle, bulk.readHandle);
    QCOMPARE(command.writeHandle, bulk.writeHandle);
    QCOMPARE(int(command.reportId), int(VirtualCorvoMouse::SingleReportId));
    QCOMPARE(int(command.reportLength), 9);
    QCOMPARE(bench.backend.openHandleCount(), 2);
    // The driver's HID version is the attribute version number the mouse reports.
    QCOMPARE(int(bench.driver.GetHidVersion()), int(bench.mouse->attributes().versionNumber));
    bench.driver.UnInitDevice();
    QCOMPARE(bench.backend.openHandleCount(), 0);
    // After UnInitDevice both channels hold InvalidHidHandle, not the closed handle values.
    QCOMPARE(bench.driver.commandChannelInfo().readHandle, InvalidHidHandle);
    QCOMPARE(bench.driver.bulkChannelInfo().writeHandle, InvalidHidHandle);
}

void TestCorvoTransport::wrongEchoFailsAndKeepsTheOutArgument()
{
    CorvoBench bench;
    QVERIFY(bench.open());
    // The second argument limits the fault to a single answer, which is why the next call
    // succeeds.
    bench.mouse->setFault(VirtualFault::WrongEcho, 1); // 0x81 answered as 0x80
    // The sentinel shows that a rejected reply leaves the out-argument untouched.
    DWORD interval = 0xABCD;
    QVERIFY(!bench.driver.GetReportInterval(&interval));
    QCOMPARE(interval, DWORD(0xABCD));
    QVERIFY(bench.driver.GetReportInterval(&interval));
    // With the fault used up, the call succeeds and reads 1, the interval of an untouched mouse.
    QCOMPARE(interval, DWORD(1));
}

namespace {
// A Corvo mouse that answers the handshakes but never sends a data report, or sends it late.
class SlowCorvoMouse : public VirtualCorvoMouse
{
public:
    // A negative delay means the data report is never sent.
    explicit SlowCorvoMouse(int dataDelayMs) : VirtualCorvoMouse(5), m_delay(dataDelayMs) {}

protected:
    // The base class runs first, so the feature handshake is still answered; for the 0x91 command
    // (byte 1, after the report id) the queued input is then thrown away and replaced by a single
    // data report after m_delay ms, or by none.
    bool onSetFeature(int collection, const QByteArray &report) override
    {
        const bool ok = VirtualCorvoMouse::onSetFeature(collection, report);
        if (std::uint8_t(report[1]) == 0x91) {
            clearInputQueue(commandCollection());
            if (m_delay >= 0) {
                QByteArray data = blankInput(commandCollection(), CommandReportId);
                // The data report is the command report id followed by the 32-byte DPI table.
                data.replace(1, 32, dpiTable());
                queueInput(commandCollection(), data, m_delay);
            }
        }
        return ok;
    }

private:
    int m_delay;
};
} // namespace

void TestCorvoTransport::silentMouseFailsAfterThreeRounds()
{
    VirtualBench bench;
    bench.backend.plugNew<SlowCorvoMouse>(-1);
    USBDriver_Plover driver;
    driver.SetPidVid(0x421B, VendorIds::SupportedMice);
    QVERIFY(driver.FindHIDDevice());
    // The search's own waits are reset so that only ReadDPITable's time is counted.
    bench.clock->resetSlept();
    // The 0x5A sentinel shows that a failed read leaves the caller's buffer unchanged.
    QByteArray table(32, '\x5A');
    QVERIFY(!driver.ReadDPITable(reinterpret_cast<BYTE *>(table.data()), 32));
    QCOMPARE(table, QByteArray(32, '\x5A'));
    // 150 + 50 before the handshake answer, then three rounds of a 300 ms pause and a read
    // bounded by its own 300 ms.
    QCOMPARE(bench.clock->slept(), qint64(200 + 3 * (300 + USBDriver_Plover::ReadTimeoutMs)));
}

void TestCorvoTransport::lateTableIsReadInALaterRound()
{
    VirtualBench bench;
    // 900 ms is longer than one round of a 300 ms pause and a 300 ms read, yet within the 1800 ms
    // the three rounds cover.
    auto mouse = bench.backend.plugNew<SlowCorvoMouse>(900);
    USBDriver_Plover driver;
    driver.SetPidVid(0x421B, VendorIds::SupportedMice);
    QVERIFY(driver.FindHIDDevice());
    QByteArray table(32, '\0');
    QVERIFY(driver.ReadDPITable(reinterpret_cast<BYTE *>(table.data()), 32));
    QCOMPARE(table, mouse->dpiTable());
}

void TestCorvoTransport::badAnswersFailWithinBoundedTime_data()
{
    QTest::addColumn<VirtualFault>("fault");
    QTest::addColumn<QString>("operation");
    // 8 faults times 11 operations, less the 3 content faults on the 2 handshake reads, makes 82
    // rows.
    const VirtualFault faults[] = {VirtualFault::WrongEcho,   VirtualFault::StaleAnswer, VirtualFault::MissingAnswer,
                                   VirtualFault::Garbage,     VirtualFault::ShortReport, VirtualFault::WrongReportId,
                                   VirtualFault::Busy,        VirtualFault::DisappearMidTransfer};
    const char *operations[] = {"GetFwVersion", "GetReportInterval", "GetCurrentDpiLevel", "GetLedColor",
                                "GetLedEffect", "ReadDPITable",      "ReadKeyMatrix",      "ReadBlock89",
                                "GetValue83",   "GetValue84",        "Check8F"};
    for (const VirtualFault fault : faults) {
        for (const char *operation : operations) {
            // What the handshake answer holds is not looked at; see handshakeContentIsNotChecked.
            if (isHandshakeRead(operation) && isContentFault(fault))
                continue;
            QTest::addRow("%s %s", virtualFaultName(fault), operation) << fault << QString::fromLatin1(operation);
        }
    }
}

void TestCorvoTransport::handshakeContentIsNotChecked_data()
{
    QTest::addColumn<VirtualFault>("fault");
    QTest::addColumn<QString>("operation");
    for (const VirtualFault fault : {VirtualFault::WrongEcho, VirtualFault::StaleAnswer, VirtualFault::Garbage}) {
        for (const char *operation : {"ReadDPITable", "ReadKeyMatrix"})
            QTest::addRow("%s %s", virtualFaultName(fault), operation) << fault << QString::fromLatin1(operation);
    }
}

void TestCorvoTransport::handshakeContentIsNotChecked()
{
    QFETCH(VirtualFault, fault);
    QFETCH(QString, operation);
    CorvoBench bench;
    QVERIFY(bench.open());
    // A stale answer repeats an earlier one, so one genuine exchange is needed first.
    if (fault == VirtualFault::StaleAnswer)
        QVERIFY(runOperation(QStringLiteral("SetValue04"), bench.driver));
    // Only the handshake answer is spoilt; the table that follows is the mouse's own.
    bench.mouse->setFault(fault, 1);
    QVERIFY(runOperation(operation, bench.driver));
}

void TestCorvoTransport::badAnswersFailWithinBoundedTime()
{
    QFETCH(VirtualFault, fault);
    QFETCH(QString, operation);
    CorvoBench bench;
    QVERIFY(bench.open());
    // A genuine answer first, so that a stale answer has something to repeat.
    if (fault == VirtualFault::StaleAnswer)
        QVERIFY(runOperation(QStringLiteral("SetValue04"), bench.driver));
    // No count is given here, unlike the single-answer faults elsewhere.
    bench.mouse->setFault(fault);
    bench.clock->resetSlept();
    QVERIFY(!runOperation(operation, bench.driver));
    // 2000 ms matches the worst case of three full rounds in silentMouseFailsAfterThreeRounds; the
    // message shows the actual time if this check fails.
    QVERIFY2(bench.clock->slept() <= 2000, qPrintable(QString::number(bench.clock->slept())));
}

void TestCorvoTransport::buffersOfWrongLengthAreRefused()
{
    CorvoBench bench;
    QVERIFY(bench.open());
    QByteArray buffer(64, '\0');
    BYTE *data = reinterpret_cast<BYTE *>(buffer.data());
    // Each call has a length its operation does not accept, such as 16 instead of 32 for the DPI
    // table and 32 instead of 1024 for a macro block.
    QVERIFY(!bench.driver.ReadDPITable(data, 16));
    QVERIFY(!bench.driver.ReadKeyMatrix(data, 40));
    QVERIFY(!bench.driver.WriteKeyMatrix(data, 32));
    QVERIFY(!bench.driver.WriteMacroBlock(8, data, 32, 1));
    BYTE report[40] = {};
    HidChannel channel = bench.driver.commandChannelInfo();
    QVERIFY(!bench.driver.WriteOutputReport(channel, report, 33));
    QVERIFY(!bench.driver.ReadInputBlocks(channel, data, 31));
    // An empty log shows that every refusal happens before any report reaches the mouse.
    QVERIFY(bench.mouse->log().isEmpty());
}

void TestCorvoTransport::failedRepliesNameTheHidError_data()
{
    QTest::addColumn<VirtualFault>("fault");
    QTest::addColumn<QString>("line");
    // The system error number of each is 0; the name says what went wrong.
    QTest::newRow("no answer") << VirtualFault::MissingAnswer << "HidD_GetFeature Failed, Error Code 0 (time-out)";
    QTest::newRow("short") << VirtualFault::ShortReport
                           << "HidD_GetFeature Failed, Error Code 0 (short read, 3 of 6 bytes)";
    QTest::newRow("wrong id") << VirtualFault::WrongReportId
                              << "HidD_GetFeature Failed, Error Code 0 (wrong report id 0x86, expected 0x06)";
    // This fault makes the call fail while sending the command, so the line names HidD_SetFeature
    // rather than HidD_GetFeature.
    QTest::newRow("gone") << VirtualFault::DisappearMidTransfer
                          << "HidD_SetFeature fail: 0 (device gone)";
}

void TestCorvoTransport::failedRepliesNameTheHidError()
{
    QFETCH(VirtualFault, fault);
    QFETCH(QString, line);
    CorvoBench bench;
    QVERIFY(bench.open());
    bench.mouse->setFault(fault, 1);
    // The capture starts after open(), so lines logged during the search are not counted.
    LogCapture log;
    DWORD interval = 0;
    QVERIFY(!bench.driver.GetReportInterval(&interval));
    // Exactly one line must match, so the error is neither left out nor logged twice.
    QCOMPARE(log.matching(line).size(), 1);
}

QTEST_GUILESS_MAIN(TestCorvoTransport)
#include "tst_CorvoTransport.moc"
