/*
 * Tests VirtualCorvoMouse, a simulated mouse that speaks a feature-report command protocol, in
 * both of its layouts. With two collections, commands go as 6-byte feature reports on a command
 * collection and bulk data uses a second collection with its own report id; with one collection,
 * everything shares one 9-byte collection and one id. CorvoFixture opens the right handles and
 * picks the ids and lengths for the layout, and ask() sends a command and reads the answer back
 * later. The tests cover queries echoing their command, setters changing the mouse's memory,
 * answer delay, tables carried as 32-byte data reports, macro and info blocks, and refused
 * commands counted by rejectedCount(). In these rows each query code is its setter code plus 0x80,
 * for example 01 sets the report interval and 81 reads it.
 */
#include "common/VirtualBench.h"
#include "platform/FakeClock.h"
#include "platform/hid/virtual/VirtualCorvoMouse.h"

#include <QtTest>

using Layout = VirtualCorvoMouse::Layout;
Q_DECLARE_METATYPE(Layout)

namespace {

// One opened Corvo mouse: its command and bulk handles and the numbers of its layout.
struct CorvoFixture : VirtualBench
{
    VirtualHost host{backend};
    std::shared_ptr<VirtualCorvoMouse> mouse;
    HidHandle command = InvalidHidHandle;
    HidHandle bulk = InvalidHidHandle;
    std::uint8_t commandId = 0;
    std::uint8_t bulkId = 0;
    int featureLength = 0;

    // Type defaults to 5 and is handed to plugNew; infoBlocks passes 3 and finds product id 0x4219
    // in its info block.
    explicit CorvoFixture(Layout layout, int type = 5)
    {
        mouse = backend.plugNew<VirtualCorvoMouse>(type, layout);
        const bool two = layout == Layout::TwoCollections;
        command = host.open(mouse, 0);
        // In the one-collection layout the bulk handle is the command handle, so bulk data shares
        // the command collection and its report id.
        bulk = two ? host.open(mouse, 1) : command;
        commandId = two ? VirtualCorvoMouse::CommandReportId : VirtualCorvoMouse::SingleReportId;
        bulkId = two ? VirtualCorvoMouse::BulkReportId : VirtualCorvoMouse::SingleReportId;
        // The exact feature length, report id included, for each layout; the backend refuses
        // set-feature lengths that do not match.
        featureLength = two ? 6 : 9;
    }

    // Returns false when the mouse refuses the command, for example an unknown code or a value out
    // of range.
    bool send(const char *commandHex) { return host.setFeature(command, commandId, hexBytes(commandHex), featureLength); }
    // The answer bytes after the report id, fetched the way the transport does: 50 ms later.
    QByteArray ask(const char *commandHex)
    {
        if (!send(commandHex))
            return QByteArray();
        // The answer is not ready right after the command; answerIsReadyOnlyAfterAWhile shows the
        // previous answer is still there at once.
        ClockWait::Sleep(50);
        // Asks for 9 bytes so both layouts fit; mid(1) drops the report id, leaving 5 answer bytes
        // with two collections or 8 with one.
        return host.getFeature(command, commandId, 9).mid(1);
    }
    // Waits up to 300 ms for one input report and drops its report id.
    QByteArray readData(HidHandle handle) { return host.readInput(handle, 300).mid(1); }
};

// Adds only the column; each test's data function then adds one row per layout.
void addLayouts()
{
    QTest::addColumn<Layout>("layout");
}

} // namespace

class TestVirtualCorvoMouse : public QObject
{
    Q_OBJECT

private slots:
    void queriesAnswerWithEcho_data();
    void queriesAnswerWithEcho();
    void settersChangeMemory_data();
    void settersChangeMemory();
    void answerIsReadyOnlyAfterAWhile();
    void dpiTableTravelsAsDataReports_data();
    void dpiTableTravelsAsDataReports();
    void keyTableNeedsBothReports_data();
    void keyTableNeedsBothReports();
    void macroBlockGoesOverTheBulkChannel_data();
    void macroBlockGoesOverTheBulkChannel();
    void infoBlocks();
    void unknownCommandIsRefused();
};

void TestVirtualCorvoMouse::queriesAnswerWithEcho_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("answer"); // bytes 1 onward

    // Each row is added twice, once per layout; the answers assume the mouse state set at the
    // start of queriesAnswerWithEcho.
    const struct
    {
        const char *tag;
        const char *command;
        const char *answer;
    } rows[] = {
        {"report interval", "81", "81 04 00 00 00"},
        {"current level", "8B 01", "8B 01 07 03 00"},
        {"colour in device order", "8C 01", "8C 01 10 20 30"},
        {"light effect", "8D 01", "8D 01 02 05 01"},
        {"firmware version", "80", "80 02 05 00 00"},
        {"8F", "8F", "8F FF 00 00 00"},
    };
    for (const auto &row : rows) {
        // %s takes the row tag, so each layout's tags stay distinct.
        QTest::addRow("two collections: %s", row.tag) << Layout::TwoCollections << hexBytes(row.command) << hexBytes(row.answer);
        // The 9-byte collection answers with three more bytes, zero here.
        QTest::addRow("one collection: %s", row.tag) << Layout::OneCollection << hexBytes(row.command)
                                                      << hexBytes(row.answer) + QByteArray(3, '\0');
    }
}

void TestVirtualCorvoMouse::queriesAnswerWithEcho()
{
    QFETCH(Layout, layout);
    QFETCH(QByteArray, command);
    // The setters below give each query row a known answer; setLedColor(0x20, 0x10, 0x30) comes
    // back as 10 20 30, green first, then red, then blue.
    CorvoFixture f(layout);
    f.mouse->setReportInterval(4);
    f.mouse->setCurrentDpiLevel(3);
    f.mouse->setLedColor(0x20, 0x10, 0x30);
    f.mouse->setLedEffect(2, 5, 1);
    f.mouse->setFirmwareVersion(2, 5);
    // The raw command goes in unchanged, with the layout's report id and length.
    QVERIFY(f.host.setFeature(f.command, f.commandId, command, f.featureLength));
    ClockWait::Sleep(50);
    QTEST(f.host.getFeature(f.command, f.commandId, 9).mid(1), "answer");
    // Queries never count as refused commands.
    QCOMPARE(f.mouse->rejectedCount(), 0);
}

void TestVirtualCorvoMouse::settersChangeMemory_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("colourAndEffect"); // r g b mode p q

    // The starting colour and effect, in the r g b mode p q order built below: red FF 00 00 and
    // effect 01 0A 01.
    const QByteArray initial = hexBytes("FF 00 00 01 0A 01");
    QTest::newRow("interval 8") << hexBytes("01 08") << true << 8 << 0 << initial;
    // A refused setter leaves memory at its starting values: interval 1, level 0 and the initial
    // colour and effect.
    QTest::newRow("interval 3 refused") << hexBytes("01 03") << false << 1 << 0 << initial;
    QTest::newRow("level 4") << hexBytes("0B 01 04") << true << 1 << 4 << initial;
    QTest::newRow("level 7 refused") << hexBytes("0B 01 07") << false << 1 << 0 << initial;
    // The command carries green 10, red 20, blue 30, which is stored as red 0x20, green 0x10, blue
    // 0x30.
    QTest::newRow("colour g r b") << hexBytes("0C 01 10 20 30") << true << 1 << 0 << hexBytes("20 10 30 01 0A 01");
    QTest::newRow("effect") << hexBytes("0D 01 02 0C 01") << true << 1 << 0 << hexBytes("FF 00 00 02 0C 01");
    // The second byte 02 in place of 01 makes the whole command refused, so the effect stays 01 0A
    // 01.
    QTest::newRow("effect without zone byte") << hexBytes("0D 02 02 0C 01") << false << 1 << 0 << initial;
}

void TestVirtualCorvoMouse::settersChangeMemory()
{
    QFETCH(QByteArray, command);
    QFETCH(bool, accepted);
    CorvoFixture f(Layout::TwoCollections);
    // The refusal shows both as a failed set-feature and as one more rejected command.
    QCOMPARE(f.host.setFeature(f.command, f.commandId, command, f.featureLength), accepted);
    QCOMPARE(f.mouse->rejectedCount(), accepted ? 0 : 1);
    QTEST(f.mouse->reportInterval(), "interval");
    QTEST(f.mouse->currentDpiLevel(), "level");
    const COLORREF c = f.mouse->ledColor();
    const auto e = f.mouse->ledEffect();
    QByteArray state;
    // Puts colour and effect side by side so one column checks all six bytes.
    for (std::uint8_t b : {colorRefRed(c), colorRefGreen(c), colorRefBlue(c), e[0], e[1], e[2]})
        state.append(char(b));
    QTEST(state, "colourAndEffect");
}

void TestVirtualCorvoMouse::answerIsReadyOnlyAfterAWhile()
{
    // A 6-byte read on the command collection returns the report id plus 5 answer bytes.
    CorvoFixture f(Layout::TwoCollections);
    f.mouse->setReportInterval(2);
    // The first ask leaves an 80 answer in place, so the stale answer below can be told apart from
    // the new one.
    QCOMPARE(f.ask("80").left(1), hexBytes("80"));
    QVERIFY(f.send("81"));
    // Asked at once, the mouse still shows its previous answer.
    QCOMPARE(f.host.getFeature(f.command, f.commandId, 6).mid(1, 1), hexBytes("80"));
    // After 5 ms the 81 answer is there, carrying the interval 2 set above.
    ClockWait::Sleep(5);
    QCOMPARE(f.host.getFeature(f.command, f.commandId, 6).mid(1), hexBytes("81 02 00 00 00"));
}

void TestVirtualCorvoMouse::dpiTableTravelsAsDataReports_data()
{
    addLayouts();
    QTest::newRow("two collections") << Layout::TwoCollections;
    QTest::newRow("one collection") << Layout::OneCollection;
}

void TestVirtualCorvoMouse::dpiTableTravelsAsDataReports()
{
    QFETCH(Layout, layout);
    CorvoFixture f(layout);
    // Only the echo comes in the feature answer; the 32-byte table follows as an input report.
    QCOMPARE(f.ask("91 01").left(2), hexBytes("91 01"));
    // The table comes as one input report on the command collection, a little later.
    QVERIFY(f.host.readInput(f.command, 0).isEmpty());
    const QByteArray report = f.host.readInput(f.command, 300);
    // 33 bytes are the report id plus the 32-byte table, the same bytes dpiTable() returns.
    QCOMPARE(report.size(), 33);
    QCOMPARE(std::uint8_t(report[0]), f.commandId);
    QCOMPARE(report.mid(1), f.mouse->dpiTable());
    // The first eight bytes of the table the mouse starts with.
    QCOMPARE(report.mid(1, 8), hexBytes("03 07 0F 17 1F 27 31 00"));

    // A 32-byte table: six set bytes followed by zeros.
    const QByteArray table = hexBytes("01 02 03 04 05 FF") + QByteArray(26, '\0');
    // The command announces the table; the next 32-byte output report on the command collection
    // becomes the new table.
    QVERIFY(f.send("11 01 07 10"));
    QVERIFY(f.host.writeOutput(f.command, f.commandId, table));
    QCOMPARE(f.mouse->dpiTable(), table);
    QCOMPARE(f.mouse->rejectedCount(), 0);
    // The output report is logged as sent: report id first, then the 32 table bytes.
    QCOMPARE(f.mouse->reports(VirtualReportKind::Output).constFirst(), QByteArray(1, char(f.commandId)) + table);
}

void TestVirtualCorvoMouse::keyTableNeedsBothReports_data()
{
    dpiTableTravelsAsDataReports_data();
}

void TestVirtualCorvoMouse::keyTableNeedsBothReports()
{
    QFETCH(Layout, layout);
    CorvoFixture f(layout);
    // The key table is 64 bytes and comes as two 32-byte input reports after the echo.
    QCOMPARE(f.ask("92 01").left(2), hexBytes("92 01"));
    ClockWait::Sleep(50);
    const QByteArray first = f.readData(f.command);
    const QByteArray second = f.readData(f.command);
    // The two reports joined in order must equal the whole table.
    QCOMPARE(first + second, f.mouse->keyTable());
    QCOMPARE(first.left(4), hexBytes("01 00 F0 00"));
    // After the two halves a 300 ms read finds nothing, so no third report follows.
    QVERIFY(f.host.readInput(f.command, 300).isEmpty());

    // Bytes 0 to 63 make each position distinct, so a swapped or missing half would show.
    QByteArray table(64, '\0');
    for (int i = 0; i < 64; ++i)
        table[i] = char(i);
    // Half a table followed by another command is dropped.
    QVERIFY(f.send("12 01 00 40"));
    QVERIFY(f.host.writeOutput(f.command, f.commandId, table.left(32)));
    // A new command while the second half is still due drops the first half and counts one
    // refusal; the old table stays.
    QVERIFY(f.send("81"));
    QCOMPARE(f.mouse->keyTable().left(4), hexBytes("01 00 F0 00"));
    QCOMPARE(f.mouse->rejectedCount(), 1);

    // Both halves sent back to back replace the whole table.
    QVERIFY(f.send("12 01 00 40"));
    QVERIFY(f.host.writeOutput(f.command, f.commandId, table.left(32)));
    QVERIFY(f.host.writeOutput(f.command, f.commandId, table.mid(32)));
    QCOMPARE(f.mouse->keyTable(), table);
}

void TestVirtualCorvoMouse::macroBlockGoesOverTheBulkChannel_data()
{
    dpiTableTravelsAsDataReports_data();
}

void TestVirtualCorvoMouse::macroBlockGoesOverTheBulkChannel()
{
    QFETCH(Layout, layout);
    CorvoFixture f(layout);
    // 1024 bytes go out as 32 output reports of 32 bytes each.
    QByteArray block(1024, '\0');
    // i * 7 truncated to a byte varies from chunk to chunk, so a chunk stored in the wrong place
    // would show.
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i * 7);
    QVERIFY(f.send("13 01 03 00 02"));
    // Uses the bulk handle and bulk id, which in the one-collection layout are the command handle
    // and its id.
    for (int offset = 0; offset < block.size(); offset += 32)
        QVERIFY(f.host.writeOutput(f.bulk, f.bulkId, block.mid(offset, 32)));
    QCOMPARE(f.mouse->macroBlock(3), block);
    QCOMPARE(f.mouse->rejectedCount(), 0);
    // The set-feature log keeps the report id in front, so mid(1, 5) picks out the five command
    // bytes.
    QCOMPARE(f.mouse->reports(VirtualReportKind::SetFeature).constFirst().mid(1, 5), hexBytes("13 01 03 00 02"));

    // The third command byte picks the slot: 03 filled macroBlock(3) above, and 08 is past the
    // last slot.
    QVERIFY(!f.send("13 01 08 00 02")); // slots 0 to 7 only
    QCOMPARE(f.mouse->rejectedCount(), 1);
    // Only the two-collection layout has a command collection separate from the bulk one.
    if (layout == Layout::TwoCollections) {
        // Macro data on the command collection is not taken as the block.
        QVERIFY(f.send("13 01 04 00 02"));
        QVERIFY(f.host.writeOutput(f.command, f.commandId, block.left(32)));
        QCOMPARE(f.mouse->macroBlock(4), QByteArray(1024, '\0'));
    }
}

void TestVirtualCorvoMouse::infoBlocks()
{
    // Type 3 is passed so the info block carries product id 0x4219 and the name Wren.
    CorvoFixture f(Layout::TwoCollections, 3);
    QVERIFY(f.send("94 01"));
    ClockWait::Sleep(50);
    const QByteArray block1 = f.readData(f.bulk);
    QCOMPARE(block1.left(4), hexBytes("19 42 12 01")); // product id 0x4219, version 0x0112, low byte first
    // Bytes 18 to 25 hold the name in two-byte little-endian characters.
    QCOMPARE(block1.mid(18, 8), QByteArray("W\0r\0e\0n\0", 8));

    // Only the first two bytes are set, so the written block differs from the one read above in
    // its product id bytes.
    QByteArray written(64, '\0');
    written[0] = 0x1B;
    written[1] = 0x42;
    QVERIFY(f.send("14 01"));
    QVERIFY(f.host.writeOutput(f.bulk, f.bulkId, written.left(32)));
    QVERIFY(f.host.writeOutput(f.bulk, f.bulkId, written.mid(32)));
    QCOMPARE(f.mouse->infoBlock(1), written);
}

void TestVirtualCorvoMouse::unknownCommandIsRefused()
{
    CorvoFixture f(Layout::TwoCollections);
    // The unknown code 77 is refused and the backend reports it as an I/O error.
    QVERIFY(!f.send("77 01"));
    QCOMPARE(f.backend.lastError(), HidError::IoError);
    // A command sent with another collection's report id is refused too.
    QVERIFY(!f.host.setFeature(f.command, VirtualCorvoMouse::BulkReportId, hexBytes("81"), 6));
    // Two refusals: the unknown code and the command sent with the bulk collection's id.
    QCOMPARE(f.mouse->rejectedCount(), 2);
}

QTEST_GUILESS_MAIN(TestVirtualCorvoMouse)
#include "tst_VirtualCorvoMouse.moc"
