// The virtual Tovik-family mouse on its cable: memory, commands, status rules and faults.
#include "TovikHost.h"
#include "platform/hid/VendorIds.h"

#include <QtTest>

namespace {

// Plugs a new mouse of the given type, 9 by default (the falcon of the command rows), and opens it
// through TovikHost, whose backend and clock the tests drive.
struct MouseBench : TovikHost
{
    std::shared_ptr<VirtualTovikMouse> mouse;
    HidHandle handle = InvalidHidHandle;

    explicit MouseBench(int type = 9)
    {
        mouse = backend.plugNew<VirtualTovikMouse>(type);
        handle = open(mouse);
    }
    // Reads an 8-byte answer unless told otherwise; tests that want only the status byte pass 1.
    QByteArray exchange(const char *frameHex, int length = 8) { return TovikHost::exchange(handle, frameHex, length); }
};

} // namespace

class TestVirtualTovikMouse : public QObject
{
    Q_OBJECT

private slots:
    void namedDevicesEnumerate_data();
    void namedDevicesEnumerate();
    void commandsAnswer_data();
    void commandsAnswer();
    void factoryMemory_data();
    void factoryMemory();
    void writesLandInMemoryAndTakeTime();
    void refusedWriteLeavesMemory();
    void modeSwitch();
    void bootLoaderEntryTakesTheMouseAway();
    void faultsShowInTheStatus_data();
    void faultsShowInTheStatus();
    void framesOfOtherReportIdsAreRefused();
};

void TestVirtualTovikMouse::namedDevicesEnumerate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("product");
    QTest::addColumn<QString>("productText");

    QTest::newRow("falcon") << "falcon" << 0x4130 << "FALCON";
    QTest::newRow("ibis") << "ibis" << 0x4132 << "IBIS";
    QTest::newRow("petrel") << "petrel" << 0x4139 << "PETREL";
    QTest::newRow("gannet") << "gannet" << 0x413A << "GANNET";
    QTest::newRow("merlin") << "merlin" << 0x4137 << "MERLIN";
    QTest::newRow("kestrel") << "kestrel" << 0x4138 << "KESTREL";
    QTest::newRow("falcon-receiver") << "falcon-receiver" << 0x1804 << "FALCON RECEIVER";
    QTest::newRow("ibis-receiver") << "ibis-receiver" << 0x4133 << "IBIS RECEIVER";
    QTest::newRow("merlin-receiver") << "merlin-receiver" << 0x180A << "MERLIN RECEIVER";
    QTest::newRow("kestrel-receiver") << "kestrel-receiver" << 0x180B << "KESTREL RECEIVER";
    QTest::newRow("petrel-receiver") << "petrel-receiver" << 0x180C << "PETREL RECEIVER";
    QTest::newRow("gannet-receiver") << "gannet-receiver" << 0x180D << "GANNET RECEIVER";
}

void TestVirtualTovikMouse::namedDevicesEnumerate()
{
    QFETCH(QString, name);
    QFETCH(int, product);
    QFETCH(QString, productText);

    // A backend built from one name enumerates exactly that device as two collections, both with
    // the same vendor and product ids.
    VirtualHidBackend backend(name);
    const QVector<HidDeviceInfo> infos = backend.enumerate();
    QCOMPARE(infos.size(), 2);
    for (const HidDeviceInfo &info : infos) {
        QCOMPARE(int(info.attributes.vendorId), int(VendorIds::SupportedMice));
        QCOMPARE(int(info.attributes.productId), product);
        QVERIFY2(info.product.contains(productText), qPrintable(info.product));
    }
    // VendorCollection and PointerCollection index the enumeration result, so the order of the two
    // collections is checked too.
    const HidCaps &vendor = infos.at(VirtualTovikDevice::VendorCollection).caps;
    QCOMPARE(int(vendor.usagePage), 0xFF00);
    QCOMPARE(int(vendor.usage), 0x0E);
    // Output reports are 32 bytes and input reports 33; framesOfOtherReportIdsAreRefused relies on
    // 32 being the accepted write length.
    QCOMPARE(int(vendor.outputReportByteLength), 32);
    QCOMPARE(int(vendor.inputReportByteLength), 33);
    QCOMPARE(int(vendor.featureReportByteLength), 0);
    QCOMPARE(int(infos.at(VirtualTovikDevice::PointerCollection).caps.usagePage), 0x01);
}

void TestVirtualTovikMouse::commandsAnswer_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("answer");

    const int falcon = 9;
    // An answer's first byte is 01 on success and 00 on failure, as every failing row shows; the
    // rest of the eight bytes read is zero here.
    QTest::newRow("A2 mode") << falcon << QByteArray("ff a2 00") << QByteArray("01 01 00 00 00 00 00 00");
    QTest::newRow("A3 version") << falcon << QByteArray("ff a3 00") << QByteArray("01 21 00 00 00 00 00 00");
    QTest::newRow("A7 work mode") << falcon << QByteArray("ff a7") << QByteArray("01 00 00 00 00 00 00 00");
    QTest::newRow("A9 device word") << falcon << QByteArray("ff a9") << QByteArray("01 d0 07 00 00 00 00 00");
    QTest::newRow("AA battery") << falcon << QByteArray("ff aa") << QByteArray("01 d7 02 00 00 00 00 00");
    QTest::newRow("AB") << falcon << QByteArray("ff ab 05") << QByteArray("01 00 00 00 00 00 00 00");
    QTest::newRow("A1 mode 2 fails") << falcon << QByteArray("ff a1 02") << QByteArray("00 00 00 00 00 00 00 00");
    // A4 takes a count and a three-byte little-endian address, here four bytes at 4; the answer
    // echoes the count and two low address bytes, then the data, where 30 41 is product id 0x4130
    // as enumerated for the falcon.
    QTest::newRow("A4 product id") << falcon << QByteArray("ff a4 04 04 00 00 00") << QByteArray("01 04 04 00 30 41 00 00");
    QTest::newRow("A4 ibis product id") << 10 << QByteArray("ff a4 04 04 00 00 00") << QByteArray("01 04 04 00 32 41 00 00");
    QTest::newRow("A4 key table") << falcon << QByteArray("ff a4 08 00 06 00 00") << QByteArray("01 08 00 06 03 00 01 00");
    QTest::newRow("A4 erased macro slot") << falcon << QByteArray("ff a4 02 00 10 00 00") << QByteArray("01 02 00 10 ff ff 00 00");
    QTest::newRow("A4 picture") << falcon << QByteArray("ff a4 02 00 20 02 00") << QByteArray("01 02 00 20 ff ff 00 00");
    // A count of 25 (0x19) and a count of 0 are both refused.
    QTest::newRow("A4 of 25 fails") << falcon << QByteArray("ff a4 19 00 06 00 00") << QByteArray("00 00 00 00 00 00 00 00");
    QTest::newRow("A4 of 0 fails") << falcon << QByteArray("ff a4 00 00 06 00 00") << QByteArray("00 00 00 00 00 00 00 00");
    // Below 0x1000 only aligned four-byte words are read: 6 bytes at 0x600 and 4 bytes at 0x602
    // fail, while 4 bytes at 4 succeed.
    QTest::newRow("A4 of 6 below 0x1000 fails") << falcon << QByteArray("ff a4 06 00 06 00 00")
                                                << QByteArray("00 00 00 00 00 00 00 00");
    QTest::newRow("A4 unaligned below 0x1000 fails") << falcon << QByteArray("ff a4 04 02 06 00 00")
                                                     << QByteArray("00 00 00 00 00 00 00 00");
    // 16 bytes from 0xBFF8 would run past 0xC000, so the read fails although it starts inside a
    // slot.
    QTest::newRow("A4 across a slot end fails") << falcon << QByteArray("ff a4 10 f8 bf 00 00")
                                                << QByteArray("00 00 00 00 00 00 00 00");
    // 0xD000 lies beyond the emulated memory.
    QTest::newRow("A4 outside memory fails") << falcon << QByteArray("ff a4 04 00 d0 00 00")
                                             << QByteArray("00 00 00 00 00 00 00 00");
    QTest::newRow("unknown command fails") << falcon << QByteArray("ff b0") << QByteArray("00 00 00 00 00 00 00 00");
    // On the cable a frame must start with ff; the a5 relay marker and the a0 receiver command are
    // both refused.
    QTest::newRow("relay marker on the cable fails") << falcon << QByteArray("a5 a2 00") << QByteArray("00 00 00 00 00 00 00 00");
    QTest::newRow("receiver command on the mouse fails") << falcon << QByteArray("a0 81") << QByteArray("00 00 00 00 00 00 00 00");
}

void TestVirtualTovikMouse::commandsAnswer()
{
    QFETCH(int, type);
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, answer);

    MouseBench bench(type);
    QCOMPARE(bench.exchange(frame.constData()), answer);
    const QVector<QByteArray> sent = bench.mouse->reports(VirtualReportKind::Output);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().size(), 32);
    // Exactly one 32-byte output report must have been sent, its hex beginning with "ba " and the
    // frame; 3 is the length of "ba ".
    QCOMPARE(sent.first().toHex(' ').left(3 + frame.size()), "ba " + frame);
}

void TestVirtualTovikMouse::factoryMemory_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<int>("highestLevel");

    // The falcon table is shared by kestrel and merlin and the ibis table by petrel and gannet.
    const QByteArray falcon = "03 00 01 00 03 00 04 00 03 00 02 00 08 00 05 00 08 00 06 00 03 00 10 00 03 00 08 00 "
                              "03 00 10 00 03 00 08 00 ff ff ff ff ff ff ff ff";
    const QByteArray ibis = "03 00 10 00 08 00 06 00 08 00 05 00 00 00 1e 00 03 00 01 00 00 00 20 00 03 00 08 00 "
                            "03 00 04 00 03 00 02 00 ff ff ff ff ff ff ff ff";
    // Only the falcon has 6 at settings byte 0x16; every other type has 4.
    QTest::newRow("falcon") << 9 << falcon << 6;
    QTest::newRow("kestrel") << 17 << falcon << 4;
    QTest::newRow("merlin") << 16 << falcon << 4;
    QTest::newRow("ibis") << 10 << ibis << 4;
    QTest::newRow("petrel") << 14 << ibis << 4;
    QTest::newRow("gannet") << 15 << ibis << 4;
}

void TestVirtualTovikMouse::factoryMemory()
{
    QFETCH(int, type);
    QFETCH(QByteArray, keys);
    QFETCH(int, highestLevel);

    VirtualTovikMouse mouse(type);
    // Both modes start with equal key tables and settings blocks.
    for (int mode = 0; mode < 2; ++mode) {
        QCOMPARE(mouse.keyTable(mode).toHex(' '), keys);
        const QByteArray settings = mouse.settingsBlock(mode);
        QCOMPARE(settings.mid(0, 4).toHex(' '), QByteArray("01 00 00 00"));
        QCOMPARE(int(settings[0x16]), highestLevel);
        QCOMPARE(settings.mid(0x20, 4).toHex(' '), QByteArray("07 00 00 00"));
        QCOMPARE(settings.mid(0x3C, 8).toHex(' '), QByteArray("ff ff ff 00 ff ff ff 00"));
    }
    const std::uint16_t pid = VirtualTovikMouse::productIdForType(type);
    // The product id sits at address 4, low byte first, the bytes the A4 product-id row reads.
    QCOMPARE(mouse.memory(4, 2), QByteArray(1, char(pid & 0xFF)) + char(pid >> 8));
    QCOMPARE(mouse.memory(0x1000, 2), QByteArray(2, char(0xFF)));   // erased macro slot
    QCOMPARE(mouse.memory(0x10000, 2), QByteArray(2, char(0xFF)));  // erased list slot
}

void TestVirtualTovikMouse::writesLandInMemoryAndTakeTime()
{
    MouseBench bench;
    // Eight bytes to 0x880; the write finishes only after DefaultWriteMs on the virtual clock, so
    // an earlier poll sees 02.
    QVERIFY(bench.send(bench.handle, "ff a5 08 80 08 00 00 11 22 33 44 55 66 77 88"));
    QCOMPARE(bench.answer(bench.handle, 1), QByteArray("02")); // still writing
    bench.clock->advance(VirtualTovikMouse::DefaultWriteMs);
    QCOMPARE(bench.answer(bench.handle, 1), QByteArray("01"));
    QCOMPARE(bench.mouse->memory(0x880, 8).toHex(' '), QByteArray("11 22 33 44 55 66 77 88"));
    // The answer stays until the next command.
    QCOMPARE(bench.answer(bench.handle, 1), QByteArray("01"));

    // Above 0x1000 a three-byte write is taken, and the fourth byte of the word stays erased.
    QCOMPARE(bench.exchange("ff a5 03 00 20 01 00 aa bb cc", 1), QByteArray("01"));
    QCOMPARE(bench.mouse->memory(0x12000, 4).toHex(' '), QByteArray("aa bb cc ff"));
    // A read takes less than one 10 ms poll.
    QVERIFY(bench.send(bench.handle, "ff a4 04 80 08 00 00"));
    bench.clock->advance(VirtualTovikMouse::DefaultAnswerMs);
    // The answer echoes count 04 and address bytes 80 08, then the first four bytes written above.
    QCOMPARE(bench.answer(bench.handle, 8), QByteArray("01 04 80 08 11 22 33 44"));
}

void TestVirtualTovikMouse::refusedWriteLeavesMemory()
{
    MouseBench bench;
    const QByteArray before = bench.mouse->settingsBlock(1);
    // 0x880 is below 0x1000, where only whole four-byte words are written, so six bytes are
    // refused.
    QCOMPARE(bench.exchange("ff a5 06 80 08 00 00 01 02 03 04 05 06", 1), QByteArray("00")); // not whole words
    QCOMPARE(bench.exchange("ff a5 19 80 08 00 00", 1), QByteArray("00"));                 // 25 bytes
    QCOMPARE(bench.mouse->settingsBlock(1), before);
    QCOMPARE(bench.mouse->memory(0xC000, 4), QByteArray(4, char(0xFF)));
    QCOMPARE(bench.exchange("ff a5 04 00 c0 00 00 01 02 03 04", 1), QByteArray("00"));      // no slot 11
    QCOMPARE(bench.mouse->memory(0xC000, 4), QByteArray(4, char(0xFF)));
    // Each of the three refused writes is counted, and none of them changed memory.
    QCOMPARE(bench.mouse->rejectedCount(), 3);
}

void TestVirtualTovikMouse::modeSwitch()
{
    MouseBench bench;
    // The factory mode is 1 (A2 answered 01 01 in commandsAnswer); A1 00 switches to mode 0, which
    // A2 then reports.
    QCOMPARE(bench.exchange("ff a1 00", 1), QByteArray("01"));
    QCOMPARE(bench.mouse->currentMode(), 0);
    QCOMPARE(bench.exchange("ff a2 00", 2), QByteArray("01 00"));
    // AB succeeds with any argument, and lastCommandAB shows the byte it received.
    QCOMPARE(bench.exchange("ff ab 7f", 1), QByteArray("01"));
    QCOMPARE(bench.mouse->lastCommandAB(), 0x7F);
}

void TestVirtualTovikMouse::bootLoaderEntryTakesTheMouseAway()
{
    MouseBench bench;
    // A8 enters the boot loader after DefaultAnswerMs; its status can still be read once, and then
    // the device is unplugged.
    QVERIFY(bench.send(bench.handle, "ff a8"));
    bench.clock->advance(VirtualTovikMouse::DefaultAnswerMs);
    QVERIFY(bench.mouse->inBootLoader());
    QCOMPARE(bench.answer(bench.handle, 1), QByteArray("01")); // confirmed, then gone
    QVERIFY(!bench.mouse->isPlugged());
    // The old handle now fails with NotFound.
    QVERIFY(!bench.send(bench.handle, "ff a2 00"));
    QCOMPARE(bench.backend.lastError(), HidError::NotFound);

    // Coming back needs both leaveBootLoader and a new plug, and a fresh handle is opened for the
    // re-plugged device, which answers in factory mode 1.
    bench.mouse->leaveBootLoader();
    bench.backend.plug(bench.mouse);
    const HidHandle again = bench.open(bench.mouse);
    QCOMPARE(bench.TovikHost::exchange(again, "ff a2 00", 2), QByteArray("01 01"));
}

void TestVirtualTovikMouse::faultsShowInTheStatus_data()
{
    QTest::addColumn<VirtualFault>("fault");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<bool>("written");

    // Each row gives the status of the first and second poll and whether the write reached memory:
    // Busy delays success by one poll, CommandFailed fails both and drops the write, MissingAnswer
    // leaves the first poll empty but still writes.
    QTest::newRow("busy") << VirtualFault::Busy << QByteArray("02") << QByteArray("01") << true;
    QTest::newRow("command failed") << VirtualFault::CommandFailed << QByteArray("00") << QByteArray("00") << false;
    QTest::newRow("missing answer") << VirtualFault::MissingAnswer << QByteArray("") << QByteArray("01") << true;
}

void TestVirtualTovikMouse::faultsShowInTheStatus()
{
    QFETCH(VirtualFault, fault);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(bool, written);

    MouseBench bench;
    // The fault is set before the frame is sent, so it applies to this write.
    bench.mouse->setFault(fault, 1);
    // Writes the word 08 00 00 00 at 0x8A0; written checks that byte 0x8A0 became 8.
    QVERIFY(bench.send(bench.handle, "ff a5 04 a0 08 00 00 08 00 00 00"));
    // 20 ms on the virtual clock pass before the first poll.
    bench.clock->advance(20);
    QCOMPARE(bench.answer(bench.handle, 1), first);
    QCOMPARE(bench.answer(bench.handle, 1), second);
    QCOMPARE(bench.mouse->memory(0x8A0, 1) == QByteArray(1, 8), written);
}

void TestVirtualTovikMouse::framesOfOtherReportIdsAreRefused()
{
    MouseBench bench;
    // A write with report id 0xBB is refused with IoError.
    QVERIFY(!bench.host.writeOutput(bench.handle, 0xBB, hexBytes("ff a2 00"), 32));
    QCOMPARE(bench.backend.lastError(), HidError::IoError);
    // The length must be the output report's 32; 33 is refused with InvalidArgument.
    QVERIFY(!bench.host.writeOutput(bench.handle, 0xBA, hexBytes("ff a2 00"), 33)); // not the report's length
    QCOMPARE(bench.backend.lastError(), HidError::InvalidArgument);
    // An input report of id 0xBB cannot be read either.
    QVERIFY(bench.host.getInputReport(bench.handle, 0xBB, 33).isEmpty());
    // Only one of the three refusals reaches the mouse's rejected count.
    QCOMPARE(bench.mouse->rejectedCount(), 1);
}

QTEST_GUILESS_MAIN(TestVirtualTovikMouse)
#include "tst_VirtualTovikMouse.moc"
