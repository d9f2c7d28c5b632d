/*
 * Exercises the Osprey USB driver against a virtual Varen mouse plugged into a virtual bench. The
 * tests check the exact reports each driver call sends, the bytes that round-trip, how status is
 * polled and how long it waits, and whether faulty answers are refused. Each test builds a
 * VarenBench, which plugs the mouse, sets the device layer's current type and points the driver at
 * the mouse's product id. It then calls open(), which finds the device and then clears the mouse
 * log and the clock's slept total, so only later traffic counts. runOperation maps a row's name to
 * a driver call, and ScriptedVarenMouse replaces status answers with scripted ones.
 */
#include "common/VirtualBench.h"
#include "device/common/CurrentMouseType.h"
#include "device/varen/USBDriver_Osprey.h"
#include "platform/hid/VendorIds.h"
#include "platform/hid/virtual/VirtualVarenMouse.h"

#include <QtTest>

#include <deque>
#include <functional>

namespace {

// Builds a deterministic test buffer in which byte i is (i * 13 + seed) & 0xFF; with seed 3 the
// first bytes are 03, 10, 1d.
QByteArray pattern(int length, int seed)
{
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char((i * 13 + seed) & 0xFF);
    return bytes;
}

// Header 00 01 keeps the block from reading as empty, since a 00 00 header is refused on read.
// Item i is ((0x10 + (i + seed) % 0x40), 0x04 + i % 20); with count 2 and seed 1 the items are
// (11, 04) and (12, 05).
MacroBlock macroWithItems(int count, int seed = 1)
{
    MacroBlock block;
    block.header[0] = 0x00;
    block.header[1] = 0x01;
    for (int i = 0; i < count; ++i)
        block.items.append({std::uint8_t(0x10 + (i + seed) % 0x40), std::uint8_t(0x04 + i % 20)});
    return block;
}

// The bytes a block holds on the mouse.
QByteArray blockBytes(const MacroBlock &block)
{
    // The block is a zero-filled 1024-byte image: two header bytes, then two bytes per item from
    // offset 2. With 511 items the last pair ends exactly at byte 1023.
    QByteArray bytes(1024, '\0');
    bytes[0] = char(block.header[0]);
    bytes[1] = char(block.header[1]);
    int offset = 2;
    for (const auto &item : block.items) {
        bytes[offset++] = char(item[0]);
        bytes[offset++] = char(item[1]);
    }
    return bytes;
}

// One virtual Varen mouse opened by the transport, with the device layer's current type set.
template <class Mouse = VirtualVarenMouse>
struct VarenBench : VirtualBench
{
    std::shared_ptr<Mouse> mouse;
    USBDriver_Osprey driver;

    // Type 8 is the default model. The same type picks the virtual mouse, the global current type
    // and the product id the driver searches for, so the three agree.
    explicit VarenBench(int type = 8)
    {
        mouse = backend.plugNew<Mouse>(type);
        // The driver's model checks read this global, so it must match the plugged mouse's type.
        currentMouseType = type;
        driver.SetPidVid(VirtualVarenMouse::productIdForType(type), VendorIds::SupportedMice);
    }
    // Resets the global so a later test does not inherit this bench's type.
    ~VarenBench() { currentMouseType = 0; }
    bool open()
    {
        // Clearing the log and the slept total after the find leaves sentHeads() and slept() with
        // only the traffic and waits of the operation under test.
        const bool ok = driver.FindHIDDevice();
        mouse->clearLog();
        clock->resetSlept();
        return ok;
    }
    // Each SetFeature the host sent: "c<collection> <bytes>", a whole command report or the
    // id and command bytes of a bulk report.
    QStringList sentHeads() const
    {
        QStringList list;
        for (const VirtualReportLogEntry &entry : mouse->log()) {
            if (entry.kind != VirtualReportKind::SetFeature)
                continue;
            // Command-collection reports are kept to 6 bytes and bulk reports to 8, so a status
            // request prints as "c0 05 82 00 00 00 00" and a bulk write head as "c1 06 03 00 00 02
            // 00 00 00".
            const QByteArray head = entry.bytes.left(entry.collection == VirtualVarenMouse::CommandCollection ? 6 : 8);
            list << QStringLiteral("c%1 %2").arg(entry.collection).arg(QString::fromLatin1(head.toHex(' ')));
        }
        return list;
    }
};

// The pointer is valid only while the array lives; callers pass temporaries within a single full
// expression.
const BYTE *bytesOf(const QByteArray &array)
{
    return reinterpret_cast<const BYTE *>(array.constData());
}

// An unknown name returns false, as does any failing call. Every lambda shares the 1024-byte
// buffer and the status and block outputs declared here.
bool runOperation(const QString &name, USBDriver_Osprey &driver)
{
    QByteArray buffer(1024, '\0');
    BYTE *data = reinterpret_cast<BYTE *>(buffer.data());
    // Starting from 0xFF means GetStatus counts as a success only when the driver stores 0 into
    // status.
    BYTE status = 0xFF;
    MacroBlock block;
    QList<MacroBlock> blocks;
    const std::map<QString, std::function<BOOL()>> operations = {
        {"GetStatus", [&] { return driver.GetStatus(&status, 1) && status == 0; }},
        {"GetProfileData", [&] { return driver.GetProfileData(data); }},
        {"SetProfileData", [&] {
             // The write reads the profile first and sends those same bytes back, which is why its
             // expected heads begin with a profile read request.
             QByteArray record(476, '\0');
             return driver.GetProfileData(reinterpret_cast<BYTE *>(record.data()))
                 && driver.SetProfileData(bytesOf(record));
         }},
        {"ReadMacroBlock", [&] { return driver.ReadMacroBlock(144, block); }},
        {"ReadMacroBlocks", [&] { return driver.ReadMacroBlocks(blocks); }},
        {"WriteMacroBlocks", [&] { return driver.WriteMacroBlocks({macroWithItems(3), macroWithItems(2, 5)}); }},
        {"SetMacroStruct", [&] { return driver.SetMacroStruct(macroWithItems(4), 148); }},
        {"WriteBlock80", [&] { return driver.WriteBlock80(bytesOf(pattern(1024, 3))); }},
        {"ReadBlock80", [&] { return driver.ReadBlock80(data); }},
    };
    const auto it = operations.find(name);
    return it != operations.end() && it->second();
}

// Status answers played from a script: (status of every index, busy flag) per poll.
class ScriptedVarenMouse : public VirtualVarenMouse
{
public:
    explicit ScriptedVarenMouse(int type) : VirtualVarenMouse(type) {}
    std::deque<std::pair<int, int>> script;
    int statusPolls = 0;

protected:
    // Remembers whether the latest command-collection report was the 0x82 status request, so that
    // only the bulk answer to that request is scripted.
    bool onSetFeature(int collection, const QByteArray &report) override
    {
        m_statusAsked = collection == CommandCollection && std::uint8_t(report[1]) == 0x82;
        return VirtualVarenMouse::onSetFeature(collection, report);
    }
    QByteArray onGetFeature(int collection, std::uint8_t reportId) override
    {
        // Every other answer, or any answer once the script is empty, comes from the ordinary
        // virtual mouse.
        if (collection != BulkCollection || !m_statusAsked || script.empty())
            return VirtualVarenMouse::onGetFeature(collection, reportId);
        ++statusPolls;
        const auto step = script.front();
        // The last step is never popped and repeats on every later poll; the "never done" row
        // relies on this to answer (1, 0) forever.
        if (script.size() > 1)
            script.pop_front();
        QByteArray answer = blankFeature(collection, reportId);
        answer[1] = char(0x82);
        // The same status goes into bytes 2, 3 and 4, and the busy flag goes into byte 7.
        answer[2] = answer[3] = answer[4] = char(step.first);
        answer[7] = char(step.second);
        return answer;
    }

private:
    bool m_statusAsked = false;
};

} // namespace

// QtTest runs each private slot as a test, and a slot with the _data suffix supplies rows to the
// slot of the same name.
class TestVarenTransport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { quietDebugLog(); }

    void commandsSendExactReports_data();
    void commandsSendExactReports();
    void profileWriteCarriesTheDeviceBytesBack();
    void profileReadChecksTheModelBlock();
    void macroBlocksRoundTrip();
    void emptyMacroBlocksReadAsFailure_data();
    void emptyMacroBlocksReadAsFailure();
    void pictureBlockRoundTrip();
    void statusPolls_data();
    void statusPolls();
    void findFailsWithOneCollection();
    void staleOrForeignRepliesAreRefused_data();
    void staleOrForeignRepliesAreRefused();
    void macroLongerThanABlockIsRefused();
    void badAnswersFailWithinBoundedTime_data();
    void badAnswersFailWithinBoundedTime();
};

void TestVarenTransport::commandsSendExactReports_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("heads");
    QTest::addColumn<int>("waitedMs");

    // The status request is sent after every write and after each macro-block read, and the
    // expected lists contain it in those places.
    const QString status = QStringLiteral("c0 05 82 00 00 00 00");
    QStringList readAll;
    // ReadMacroBlocks reads 17 blocks, 140 through 204 in steps of 4 (hex 8c to cc), each followed
    // by a status poll; the waits come to 17 * 50 ms.
    for (int n = 140; n < 140 + 17 * 4; n += 4)
        readAll << QStringLiteral("c0 05 84 %1 00 00 00").arg(n, 2, 16, QLatin1Char('0')) << status;

    QTest::newRow("GetStatus") << "GetStatus" << QStringList({status}) << 0;
    QTest::newRow("GetProfileData") << "GetProfileData" << QStringList({"c0 05 83 00 00 00 00"}) << 0;
    // A profile write reads the profile, sends the bulk write and polls status; 100 ms is spent
    // waiting.
    QTest::newRow("SetProfileData") << "SetProfileData"
                                    << QStringList({"c0 05 83 00 00 00 00", "c1 06 03 00 00 02 00 00 00", status})
                                    << 100;
    QTest::newRow("ReadMacroBlock") << "ReadMacroBlock" << QStringList({"c0 05 84 90 00 00 00", status}) << 50;
    QTest::newRow("ReadMacroBlocks") << "ReadMacroBlocks" << readAll << 17 * 50;
    QTest::newRow("WriteMacroBlocks") << "WriteMacroBlocks"
                                      << QStringList({"c1 06 04 8c 00 04 00 00 00", status,
                                                      "c1 06 04 90 00 04 00 00 00", status})
                                      << 100;
    QTest::newRow("SetMacroStruct") << "SetMacroStruct" << QStringList({"c1 06 04 94 00 04 00 00 00", status}) << 100;
    QTest::newRow("WriteBlock80") << "WriteBlock80" << QStringList({"c1 06 05 80 00 04 00 00 00", status}) << 100;
    QTest::newRow("ReadBlock80") << "ReadBlock80" << QStringList({"c0 05 85 80 00 00 00"}) << 0;
}

void TestVarenTransport::commandsSendExactReports()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, heads);
    QFETCH(int, waitedMs);

    VarenBench<> bench;
    // Seeds block 144 so the single-block read has non-empty content, and so ReadMacroBlocks finds
    // at least one non-empty block.
    bench.mouse->setMacroBlock(144, blockBytes(macroWithItems(2)));
    QVERIFY(bench.open());
    QVERIFY(runOperation(operation, bench.driver));
    QCOMPARE(bench.sentHeads(), heads);
    // A rejected count of zero means the mouse accepted every report the driver sent.
    QCOMPARE(bench.mouse->rejectedCount(), 0);
    QCOMPARE(bench.clock->slept(), qint64(waitedMs));
}

void TestVarenTransport::profileWriteCarriesTheDeviceBytesBack()
{
    VarenBench<> bench;
    // The profile area is read before open() so the comparisons below use the bytes the mouse held
    // before any write.
    const QByteArray area = bench.mouse->profileArea();
    QVERIFY(bench.open());
    QByteArray record(476, '\0');
    QVERIFY(bench.driver.GetProfileData(reinterpret_cast<BYTE *>(record.data())));
    QCOMPARE(record, area.left(476));
    // The byte right after the 476-byte record is kept by the driver as the trailer byte.
    QCOMPARE(int(bench.driver.lastTrailerByte()), int(std::uint8_t(area[476])));

    record[0] = 3;        // another onboard configuration
    record[300] = char(0x42); // a settings byte
    QVERIFY(bench.driver.SetProfileData(bytesOf(record)));
    // The write is the second SetFeature, after the read request. Skipping its 8-byte head leaves
    // the 504-byte area as sent.
    const QByteArray sent = bench.mouse->reports(VirtualReportKind::SetFeature).at(1).mid(8, 504);
    QCOMPARE(sent.left(476), record);
    QCOMPARE(sent.at(476), area.at(476));
    // The sent area holds the record in bytes 0 to 475, the trailer carried back from the read at
    // 476, and zeros at 477 and 478.
    QCOMPARE(sent.mid(477, 2), hexBytes("00 00"));
    const quint32 sum = VirtualVarenMouse::weightedSum(record, 242, 475);
    // The checksum is the mouse's weightedSum of the record with arguments 242 and 475. It is
    // stored low byte first, at 479 and 480.
    QCOMPARE(int(std::uint8_t(sent[479])), int(sum & 0xFF));
    QCOMPARE(int(std::uint8_t(sent[480])), int((sum >> 8) & 0xFF));
    // Every byte past the checksum is sent back exactly as the mouse held it.
    QCOMPARE(sent.mid(481), area.mid(481, 504 - 481));
    QCOMPARE(bench.mouse->profileRecord(), record);
    QCOMPARE(bench.mouse->rejectedCount(), 0);
}

void TestVarenTransport::profileReadChecksTheModelBlock()
{
    VarenBench<> bench(7);
    QVERIFY(bench.open());
    QByteArray record(476, '\0');
    QVERIFY(bench.driver.GetProfileData(reinterpret_cast<BYTE *>(record.data())));

    // The data arrive, but the model block is another model's.
    currentMouseType = 8;
    QVERIFY(!bench.driver.GetProfileData(reinterpret_cast<BYTE *>(record.data())));
    currentMouseType = 7;
    QByteArray area = bench.mouse->profileArea();
    // Flipping one bit at offset 100 is enough to make the read refuse the record.
    area[100] = char(area[100] ^ 0x01);
    bench.mouse->setProfileArea(area);
    QVERIFY(!bench.driver.GetProfileData(reinterpret_cast<BYTE *>(record.data())));
    // Nothing is written when the record's own check fails.
    bench.mouse->clearLog();
    // The corrupted record is refused before any report is sent, so the log stays empty.
    QVERIFY(!bench.driver.SetProfileData(bytesOf(area.left(476))));
    QVERIFY(bench.mouse->log().isEmpty());
}

void TestVarenTransport::macroBlocksRoundTrip()
{
    VarenBench<> bench;
    QVERIFY(bench.open());
    // The three blocks land at 140, 144 and 148, one block number per 4; the 30-item block checks
    // that more than a handful of items survive.
    const QList<MacroBlock> written = {macroWithItems(5), macroWithItems(1, 9), macroWithItems(30, 3)};
    QVERIFY(bench.driver.WriteMacroBlocks(written));
    QCOMPARE(bench.driver.builtMacroCount(), 3);
    for (int i = 0; i < written.size(); ++i)
        QCOMPARE(bench.mouse->macroBlock(140 + 4 * i), blockBytes(written.at(i)));
    // 232 is outside the 140 to 204 range that ReadMacroBlocks covers.
    QVERIFY(bench.driver.SetMacroStruct(macroWithItems(7, 2), 232));
    QCOMPARE(bench.mouse->macroBlock(232), blockBytes(macroWithItems(7, 2)));

    MacroBlock read;
    QVERIFY(bench.driver.ReadMacroBlock(148, read));
    QCOMPARE(read.items, written.at(2).items);
    QList<MacroBlock> all;
    QVERIFY(bench.driver.ReadMacroBlocks(all));
    QCOMPARE(all.size(), 3); // 232 is past the 17 blocks read; empty blocks are skipped
}

void TestVarenTransport::emptyMacroBlocksReadAsFailure_data()
{
    QTest::addColumn<QByteArray>("block");
    // A 00 00 header marks the block empty even when item bytes follow it.
    QTest::newRow("header 00 00") << hexBytes("00 00 10 04 00 00");
    // A valid header whose first item is 00 00 holds no items and is also read as a failure.
    QTest::newRow("no item before 00 00") << hexBytes("00 01 00 00 10 04");
}

void TestVarenTransport::emptyMacroBlocksReadAsFailure()
{
    QFETCH(QByteArray, block);
    VarenBench<> bench;
    bench.mouse->setMacroBlock(140, block);
    QVERIFY(bench.open());
    MacroBlock read;
    QVERIFY(!bench.driver.ReadMacroBlock(140, read));
}

void TestVarenTransport::pictureBlockRoundTrip()
{
    VarenBench<> bench;
    QVERIFY(bench.open());
    // Writes a full 1024-byte pattern, so every byte of the block is checked in both directions.
    QVERIFY(bench.driver.WriteBlock80(bytesOf(pattern(1024, 77))));
    QCOMPARE(bench.mouse->pictureBlock(), pattern(1024, 77));
    QByteArray read(1024, '\0');
    QVERIFY(bench.driver.ReadBlock80(reinterpret_cast<BYTE *>(read.data())));
    QCOMPARE(read, pattern(1024, 77));
}

void TestVarenTransport::statusPolls_data()
{
    QTest::addColumn<QVector<int>>("script"); // pairs: status, busy flag
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<int>("polls");
    QTest::addColumn<int>("waitedMs");
    // In the rows that succeed after several polls, each poll after the first costs 100 ms: 3
    // polls give 200 ms and 2 polls give 100 ms.
    QTest::newRow("done") << QVector<int>({0, 0}) << true << 1 << 0;
    // A busy flag fails at once, with no retry and no wait.
    QTest::newRow("busy in the first poll") << QVector<int>({1, 1}) << false << 1 << 0;
    QTest::newRow("busy in a later poll") << QVector<int>({1, 0, 1, 1, 0, 0}) << true << 3 << 200;
    // A status that never reaches 0 gives up after 4 polls and 400 ms.
    QTest::newRow("never done") << QVector<int>({1, 0}) << false << 4 << 400;
    // Status 2 is polled again rather than failing, and the following 0 succeeds.
    QTest::newRow("rejected, then done") << QVector<int>({2, 0, 0, 0}) << true << 2 << 100;
}

void TestVarenTransport::statusPolls()
{
    QFETCH(QVector<int>, script);
    QFETCH(bool, succeeds);
    QFETCH(int, polls);
    QFETCH(int, waitedMs);
    VarenBench<ScriptedVarenMouse> bench;
    QVERIFY(bench.open());
    // Script entries are taken in (status, busy) pairs, and a trailing odd value is ignored.
    for (int i = 0; i + 1 < script.size(); i += 2)
        bench.mouse->script.emplace_back(script[i], script[i + 1]);
    // 0xEE is a sentinel; the call is counted as successful only when the driver writes 0 over it.
    BYTE status = 0xEE;
    const bool ok = bench.driver.GetStatus(&status, USBDriver_Osprey::MacroStatus) && status == 0;
    QCOMPARE(ok, succeeds);
    QCOMPARE(bench.mouse->statusPolls, polls);
    QCOMPARE(bench.clock->slept(), qint64(waitedMs));
}

void TestVarenTransport::findFailsWithOneCollection()
{
    VirtualBench bench;
    // An osprey that shows its bulk collection only.
    bench.plugPartOf(VirtualVarenMouse(8), {VirtualVarenMouse::BulkCollection});
    USBDriver_Osprey driver;
    driver.SetPidVid(0x4122, VendorIds::SupportedMice);
    // The find fails, yet two handles stay open until UnInitDevice closes them.
    QVERIFY(!driver.FindHIDDevice());
    QCOMPARE(bench.backend.openHandleCount(), 2);
    driver.UnInitDevice();
    QCOMPARE(bench.backend.openHandleCount(), 0);
}

void TestVarenTransport::staleOrForeignRepliesAreRefused_data()
{
    QTest::addColumn<VirtualFault>("fault");
    QTest::addColumn<QString>("operation");
    // Each of these answers once held byte 0 = 6 or another single accepted byte; none is
    // the answer to the command just sent.
    QTest::newRow("profile, wrong echo") << VirtualFault::WrongEcho << "GetProfileData";
    QTest::newRow("profile, stale") << VirtualFault::StaleAnswer << "GetProfileData";
    QTest::newRow("profile, wrong block") << VirtualFault::WrongBlockNumber << "GetProfileData";
    QTest::newRow("macro, wrong echo") << VirtualFault::WrongEcho << "ReadMacroBlock";
    QTest::newRow("macro, stale") << VirtualFault::StaleAnswer << "ReadMacroBlock";
    QTest::newRow("macro, wrong block") << VirtualFault::WrongBlockNumber << "ReadMacroBlock";
    QTest::newRow("picture, wrong echo") << VirtualFault::WrongEcho << "ReadBlock80";
    QTest::newRow("picture, stale") << VirtualFault::StaleAnswer << "ReadBlock80";
    QTest::newRow("picture, wrong block") << VirtualFault::WrongBlockNumber << "ReadBlock80";
}

void TestVarenTransport::staleOrForeignRepliesAreRefused()
{
    QFETCH(VirtualFault, fault);
    QFETCH(QString, operation);
    VarenBench<> bench;
    // Both blocks are seeded so that, without the fault, the ReadMacroBlock(144) row would
    // succeed; its failure is then caused by the fault alone.
    bench.mouse->setMacroBlock(140, blockBytes(macroWithItems(2)));
    bench.mouse->setMacroBlock(144, blockBytes(macroWithItems(3)));
    QVERIFY(bench.open());
    // The previous answer of the bulk collection: block 140 and its status.
    MacroBlock previous;
    // This read leaves an earlier bulk answer (block 140 and its status) that a stale fault can
    // repeat in place of the answer asked for.
    QVERIFY(bench.driver.ReadMacroBlock(140, previous));
    bench.mouse->setFault(fault, 1);
    QVERIFY(!runOperation(operation, bench.driver));
}

void TestVarenTransport::macroLongerThanABlockIsRefused()
{
    VarenBench<> bench;
    QVERIFY(bench.open());
    // 512 items need 2 + 1024 bytes, more than a 1024-byte block holds.
    QVERIFY(!bench.driver.SetMacroStruct(macroWithItems(512), 140));
    QVERIFY(!bench.driver.WriteMacroBlocks({macroWithItems(512)}));
    QList<MacroBlock> tooMany;
    for (int i = 0; i < 25; ++i)
        tooMany.append(macroWithItems(2));
    // A list of 25 two-item blocks is also refused as a whole.
    QVERIFY(!bench.driver.WriteMacroBlocks(tooMany));
    // All three refusals happen before anything is sent to the mouse.
    QVERIFY(bench.mouse->log().isEmpty());

    // 511 items fill the block exactly, with no room for an end item.
    QVERIFY(bench.driver.SetMacroStruct(macroWithItems(511), 140));
    QCOMPARE(bench.mouse->macroBlock(140), blockBytes(macroWithItems(511)));
    MacroBlock read;
    QVERIFY(bench.driver.ReadMacroBlock(140, read));
    QCOMPARE(read.items.size(), 511);
}

void TestVarenTransport::badAnswersFailWithinBoundedTime_data()
{
    QTest::addColumn<VirtualFault>("fault");
    QTest::addColumn<QString>("operation");
    // Each of these 6 faults is crossed with all 9 operations, giving 54 rows; 12 more rows
    // follow.
    const VirtualFault everyAnswer[] = {VirtualFault::WrongEcho,     VirtualFault::MissingAnswer,
                                        VirtualFault::Garbage,       VirtualFault::ShortReport,
                                        VirtualFault::WrongReportId, VirtualFault::DisappearMidTransfer};
    const char *operations[] = {"GetStatus",   "GetProfileData",   "SetProfileData", "ReadMacroBlock",
                                "ReadMacroBlocks", "WriteMacroBlocks", "SetMacroStruct", "WriteBlock80",
                                "ReadBlock80"};
    for (const VirtualFault fault : everyAnswer) {
        for (const char *operation : operations)
            QTest::addRow("%s %s", virtualFaultName(fault), operation) << fault << QString::fromLatin1(operation);
    }
    // A stale status that said "done" looks like a fresh one; stale data answers are caught.
    for (const char *operation : {"GetProfileData", "SetProfileData", "ReadMacroBlock", "ReadMacroBlocks", "ReadBlock80"})
        QTest::addRow("StaleAnswer %s", operation) << VirtualFault::StaleAnswer << QString::fromLatin1(operation);
    // Faults only some answers can show.
    for (const char *operation : {"GetStatus", "SetProfileData", "WriteMacroBlocks", "SetMacroStruct", "WriteBlock80"})
        QTest::addRow("Busy %s", operation) << VirtualFault::Busy << QString::fromLatin1(operation);
    // Only the profile read checks a checksum, and the profile write also starts with that read.
    for (const char *operation : {"GetProfileData", "SetProfileData"})
        QTest::addRow("BadChecksum %s", operation) << VirtualFault::BadChecksum << QString::fromLatin1(operation);
}

void TestVarenTransport::badAnswersFailWithinBoundedTime()
{
    QFETCH(VirtualFault, fault);
    QFETCH(QString, operation);
    VarenBench<> bench;
    bench.mouse->setMacroBlock(144, blockBytes(macroWithItems(3)));
    QVERIFY(bench.open());
    // A stale fault needs earlier answers to repeat, so a status and then a macro-block read are
    // made before the fault is set.
    if (fault == VirtualFault::StaleAnswer) {
        // Something to repeat that is not the answer asked for: a status, then a macro block.
        BYTE status = 0;
        QVERIFY(bench.driver.GetStatus(&status, 1));
        MacroBlock block;
        QVERIFY(bench.driver.ReadMacroBlock(144, block));
    }
    bench.mouse->setFault(fault);
    // Waits spent on the setup reads are cleared, so the limit applies only to the failing
    // operation.
    bench.clock->resetSlept();
    QVERIFY(!runOperation(operation, bench.driver));
    // Every faulty answer must lead to failure within 2000 ms of total waiting; the message shows
    // the time actually waited.
    QVERIFY2(bench.clock->slept() <= 2000, qPrintable(QString::number(bench.clock->slept())));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestVarenTransport)
#include "tst_VarenTransport.moc"
