// The virtual Tovik boot loader from the host's side: what it takes, what it refuses, and how
// it hands over to its mouse.

#include "common/VirtualBench.h"
#include "platform/hid/virtual/VirtualTovikBootLoader.h"
#include "platform/hid/virtual/VirtualTovikMouse.h"

#include <QtTest>

namespace {

// Every write and read uses the loader's report length; send treats an answer of any other size as
// no answer.
constexpr int Length = VirtualTovikBootLoader::ReportLength;

// Little-endian: le32(0x44) gives the bytes 44 00 00 00.
QByteArray le32(std::uint32_t value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

// One ISP packet after report id 0: command, number, then the rest.
QByteArray packet(std::uint32_t command, std::uint32_t number, const QByteArray &rest = {})
{
    return le32(command) + le32(number) + rest;
}

// Plugs the named boot loader, looks up its mouse without plugging it, and opens the loader's
// collection 0, so every test starts unsynced.
struct BootBench
{
    VirtualBench bench;
    VirtualHost host{bench.backend};
    std::shared_ptr<VirtualTovikBootLoader> loader;
    std::shared_ptr<VirtualTovikMouse> mouse;
    HidHandle handle = InvalidHidHandle;

    BootBench()
    {
        loader = std::static_pointer_cast<VirtualTovikBootLoader>(bench.backend.plug(QStringLiteral("ibis-bootloader")));
        mouse = std::static_pointer_cast<VirtualTovikMouse>(bench.backend.knownDevice(QStringLiteral("ibis")));
        handle = host.open(loader, 0);
    }
    // Sends a packet; the answer's number (bytes 5-8), or -1 when none came.
    qint64 send(const QByteArray &isp)
    {
        // -2 marks a refused write, kept apart from -1 for a missing or short answer.
        if (!host.writeOutput(handle, 0x00, isp, Length))
            return -2;
        const QByteArray answer = host.readInput(handle, 100, Length);
        if (answer.size() != Length)
            return -1;
        // Only bytes 5 and 6 are combined, low byte first, so the result is at most 16 bits; a
        // sync numbered 7 answers 8.
        return qint64(std::uint8_t(answer[5])) | qint64(std::uint8_t(answer[6])) << 8;
    }
};

} // namespace

class TestVirtualTovikBootLoader : public QObject
{
    Q_OBJECT

private slots:
    void init() { quietDebugLog(); }
    void answersCarryTheNextNumber();
    void outOfStepPacketsGetNoAnswer_data();
    void outOfStepPacketsGetNoAnswer();
    void resendTakesTheLastPacketBack();
    void runWithoutTheWholeImageStaysInTheBootLoader();
    void mouseRestartingIntoItBringsItUp();
};

void TestVirtualTovikBootLoader::answersCarryTheNextNumber()
{
    BootBench b;
    // The loader holds the same mouse object the backend knows, and that mouse stays unplugged
    // while the loader is present.
    QCOMPARE(b.loader->mouse(), b.mouse);
    QVERIFY(!b.mouse->isPlugged());
    QCOMPARE(b.loader->product(), QStringLiteral("IBIS BOOTLOADER"));
    // Sync 0xA4 numbered 7 answers 8, so the update that follows must carry 9 and is answered with
    // 10.
    QCOMPARE(b.send(packet(0xA4, 7, le32(7))), qint64(8));
    // The update gives start address 0, length 4 and the four bytes, which are the whole image.
    QCOMPARE(b.send(packet(0xA0, 9, le32(0) + le32(4) + "abcd")), qint64(10));
    QCOMPARE(b.loader->aprom(4), QByteArray("abcd"));
    QCOMPARE(b.loader->rejectedCount(), 0);
}

void TestVirtualTovikBootLoader::outOfStepPacketsGetNoAnswer_data()
{
    QTest::addColumn<QByteArray>("first");  // after a good sync with number 1
    QTest::addColumn<bool>("synced");
    // Start address 0, a declared length of 100 and the first 48 bytes of it.
    const QByteArray image = le32(0) + le32(100) + QByteArray(48, 'x');
    QTest::newRow("update before any sync") << packet(0xA0, 3, image) << false;
    // The packet is numbered 1 but its payload says 2, so the sync fails and the loader stays
    // unsynced.
    QTest::newRow("sync whose number differs the second time") << packet(0xA4, 1, le32(2)) << false;
    // After the sync answered 2 the loader expects 3; 5 skips it and the next row's 1 repeats the
    // sync's own number.
    QTest::newRow("a number skipped") << packet(0xA0, 5, image) << true;
    QTest::newRow("the same number again") << packet(0xA0, 1, image) << true;
    // 0x20001 is one byte over 128 KiB (0x20000).
    QTest::newRow("image larger than 128 KiB") << packet(0xA0, 3, le32(0) + le32(0x20001)) << true;
    QTest::newRow("image at another start address") << packet(0xA0, 3, le32(0x100) + le32(100)) << true;
    QTest::newRow("continuation without an update") << packet(0x00, 3, QByteArray(56, 'y')) << true;
    QTest::newRow("unknown command") << packet(0xB5, 3) << true;
}

void TestVirtualTovikBootLoader::outOfStepPacketsGetNoAnswer()
{
    QFETCH(QByteArray, first);
    QFETCH(bool, synced);
    BootBench b;
    if (synced)
        QCOMPARE(b.send(packet(0xA4, 1, le32(1))), qint64(2));
    // Each row's packet is dropped without an answer, counted once, and leaves the first APROM
    // word erased (0xFF).
    QCOMPARE(b.send(first), qint64(-1));
    QCOMPARE(b.loader->rejectedCount(), 1);
    QCOMPARE(b.loader->aprom(4), QByteArray(4, char(0xFF)));
}

void TestVirtualTovikBootLoader::resendTakesTheLastPacketBack()
{
    BootBench b;
    // 104 bytes: 48 fit in the update packet and 56 in one continuation.
    const QByteArray image = QByteArray(48, 'a') + QByteArray(56, 'b');
    QCOMPARE(b.send(packet(0xA4, 1, le32(1))), qint64(2));
    QCOMPARE(b.send(packet(0xA0, 3, le32(0) + le32(104) + image.left(48))), qint64(4));
    QCOMPARE(b.send(packet(0x00, 5, QByteArray(56, 'z'))), qint64(6));
    // 48 from the update plus 56 from the continuation.
    QCOMPARE(b.loader->bytesReceived(), 104);
    // Resend 0xFF takes back the previous continuation and its own payload is not stored, so the
    // count falls back to 48.
    QCOMPARE(b.send(packet(0xFF, 7, QByteArray(56, 'z'))), qint64(8));
    QCOMPARE(b.loader->bytesReceived(), 48);
    // The repeated continuation carries the true bytes, so APROM holds the image and none of the z
    // bytes.
    QCOMPARE(b.send(packet(0x00, 9, image.mid(48))), qint64(10));
    QCOMPARE(b.loader->aprom(104), image);
    QCOMPARE(b.loader->resendCount(), 1);
}

void TestVirtualTovikBootLoader::runWithoutTheWholeImageStaysInTheBootLoader()
{
    BootBench b;
    QCOMPARE(b.send(packet(0xA4, 1, le32(1))), qint64(2));
    QCOMPARE(b.send(packet(0xA0, 3, le32(0) + le32(200) + QByteArray(48, 'q'))), qint64(4));
    // Run 0xAB after 48 of 200 declared bytes is counted but leaves the loader plugged and the
    // mouse away; no answer is read.
    QVERIFY(b.host.writeOutput(b.handle, 0x00, packet(0xAB, 5), Length));
    QCOMPARE(b.loader->runCount(), 1);
    QVERIFY(b.loader->isPlugged());
    QVERIFY(!b.mouse->isPlugged());
}

void TestVirtualTovikBootLoader::mouseRestartingIntoItBringsItUp()
{
    VirtualBench bench;
    VirtualHost host{bench.backend};
    // The reverse of BootBench: the mouse is plugged and the loader only known.
    auto mouse = std::static_pointer_cast<VirtualTovikMouse>(bench.backend.plug(QStringLiteral("kestrel")));
    auto loader = std::static_pointer_cast<VirtualTovikBootLoader>(bench.backend.knownDevice(QStringLiteral("kestrel-bootloader")));
    QVERIFY(loader && !loader->isPlugged());
    QCOMPARE(loader->product(), QStringLiteral("KESTREL BOOTLOADER"));

    // The updater's own frame: BA A8, no marker, no answer awaited.
    const HidHandle m = host.open(mouse, VirtualTovikMouse::VendorCollection);
    // Report id 0xBA with payload a8 on the vendor collection swaps the mouse for its loader at
    // once.
    QVERIFY(host.writeOutput(m, 0xBA, hexBytes("a8"), 32));
    QVERIFY(!mouse->isPlugged());
    QVERIFY(loader->isPlugged());

    const HidHandle h = host.open(loader, 0);
    // 48 bytes whose bytes 8 to 11 hold 0x44, which the mouse reports as its firmware version
    // after the run.
    const QByteArray image = QByteArray(8, 'i') + le32(0x44) + QByteArray(36, 'j');
    QVERIFY(host.writeOutput(h, 0x00, packet(0xA4, 1, le32(1)), Length));
    // The declared length 48 equals the bytes sent, so the image is whole and the run that follows
    // hands over to the mouse.
    QVERIFY(host.writeOutput(h, 0x00, packet(0xA0, 3, le32(0) + le32(48) + image), Length));
    QVERIFY(host.writeOutput(h, 0x00, packet(0xAB, 5), Length));
    QVERIFY(!loader->isPlugged());
    QVERIFY(mouse->isPlugged());
    QVERIFY(!mouse->inBootLoader());
    QCOMPARE(mouse->firmwareVersion(), std::uint32_t(0x44));
}

QTEST_GUILESS_MAIN(TestVirtualTovikBootLoader)
#include "tst_VirtualTovikBootLoader.moc"
