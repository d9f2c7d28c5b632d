// The firmware update against the virtual Tovik mouse and its boot loader, on virtual time.

#include "common/FirmwareImage.h"
#include "common/VirtualBench.h"
#include "device/update/FwUpdate.h"
#include "platform/hid/virtual/VirtualTovikBootLoader.h"
#include "platform/hid/virtual/VirtualTovikMouse.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Device id of the running falcon; product id 4130 matches the pid the controller tests open as
// falcon.
const QString FalconId = QStringLiteral("VID_3A5C&PID_4130");
// Device id handed to the updater for the boot loader.
const QString BootId = QStringLiteral("VID_3A5C&PID_3000");

// A falcon mouse and its boot loader, plugged by name as the built program plugs them; with
// `inBootLoader` the boot loader is there and the mouse waits for "run".
struct Falcon
{
    // Both pointers come from the same backend; whichever one was not plugged is looked up by name
    // through knownDevice.
    std::shared_ptr<VirtualTovikMouse> mouse;
    std::shared_ptr<VirtualTovikBootLoader> loader;
};

// Plugs the mouse, or the boot loader when inBootLoader is set, and fetches the other by name
// without plugging it.
Falcon plugFalcon(VirtualBench &bench, bool inBootLoader = false)
{
    Falcon f;
    if (inBootLoader) {
        f.loader = std::static_pointer_cast<VirtualTovikBootLoader>(bench.backend.plug(QStringLiteral("falcon-bootloader")));
        f.mouse = std::static_pointer_cast<VirtualTovikMouse>(bench.backend.knownDevice(QStringLiteral("falcon")));
    } else {
        f.mouse = std::static_pointer_cast<VirtualTovikMouse>(bench.backend.plug(QStringLiteral("falcon")));
        f.loader = std::static_pointer_cast<VirtualTovikBootLoader>(
            bench.backend.knownDevice(QStringLiteral("falcon-bootloader")));
    }
    return f;
}

// Collects the first argument of each sigPercent emission, in order.
QList<uint> percents(const QSignalSpy &spy)
{
    QList<uint> list;
    for (const QList<QVariant> &args : spy)
        list << args.at(0).toUInt();
    return list;
}

// One update run to its end in this thread, as the device controller runs it.
struct UpdateRun
{
    FwUpdate updater;
    QSignalSpy percent{&updater, &FwUpdate::sigPercent};
    QSignalSpy result{&updater, &FwUpdate::sigUpdateResult};

    // Sets the running device id, the falcon by default, and the boot-loader id before any run.
    explicit UpdateRun(const QString &deviceId = FalconId) { updater.setDeviceIds(deviceId, BootId); }
    bool run(const QString &path)
    {
        updater.slotUpdate(path);
        // run() reads the result as soon as slotUpdate returns, so the update must finish within
        // that call. It returns true only when exactly one result was emitted and that result
        // reports success.
        return result.count() == 1 && result.at(0).at(0).toBool();
    }
};

} // namespace

class TestFwUpdate : public QObject
{
    Q_OBJECT

private slots:
    void init() { quietDebugLog(); }
    // Restores the support library after every test, since missingSupportLibraryFails turns it
    // off.
    void cleanup() { HidParse::setLibraryForTesting(true); }

    void flashesTheImageAndTheMouseComesBackWithItsVersion_data();
    void flashesTheImageAndTheMouseComesBackWithItsVersion();
    void progressFollowsTheBytesSent_data();
    void progressFollowsTheBytesSent();
    void packetsCarryTheirNumbersAndTheImage();
    void bootLoaderAlreadyThereIsUsedWithoutWaiting();
    void refusedFileTouchesNothing_data();
    void refusedFileTouchesNothing();
    void damagedAnswersCostAResend_data();
    void damagedAnswersCostAResend();
    void failingBootLoaderEndsTheUpdate_data();
    void failingBootLoaderEndsTheUpdate();
    void failedTransferCanBeRepeatedFromTheBootLoader();
    void bootLoaderThatNeverAppearsFailsAfterFiveLooks();
    void missingSupportLibraryFails();
};

// 48 bytes fit in the first packet, 104 bytes add one continuation, 1000 bytes span many
// continuations, and ApromSize is the largest image accepted.
void TestFwUpdate::flashesTheImageAndTheMouseComesBackWithItsVersion_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("one first packet") << 48;
    QTest::newRow("first packet and one continuation") << 104;
    QTest::newRow("a short last packet") << 1000;
    QTest::newRow("the largest image, 128 KiB") << FwUpdate::ApromSize;
}

// A full update starting from the running mouse. Afterwards the boot loader holds exactly the
// image and is unplugged, the mouse is back out of its boot loader with the image's version, no
// packet was rejected, and no handle is left open.
void TestFwUpdate::flashesTheImageAndTheMouseComesBackWithItsVersion()
{
    QFETCH(int, size);
    VirtualBench bench;
    const Falcon falcon = plugFalcon(bench);
    QVERIFY(falcon.mouse && falcon.loader);
    QTemporaryDir dir;
    // The 0x35 given here comes back as the mouse's firmware version after the update.
    const QByteArray image = firmwareImage(size, 0x35);
    UpdateRun update;

    QVERIFY(update.run(writtenFile(dir.filePath(QStringLiteral("newFirmware.MTP")), image)));

    QCOMPARE(falcon.loader->aprom(size), image);
    QCOMPARE(falcon.loader->bytesReceived(), size);
    QVERIFY(!falcon.loader->isPlugged());
    QVERIFY(falcon.mouse->isPlugged());
    QVERIFY(!falcon.mouse->inBootLoader());
    QCOMPARE(falcon.mouse->firmwareVersion(), std::uint32_t(0x35));
    QCOMPARE(bench.backend.openHandleCount(), 0);
    QCOMPARE(falcon.loader->rejectedCount(), 0);
}

// During the transfer, progress maps bytes sent onto 0 to 80, truncated, with one value before
// each continuation; it then steps from 80 to 100 by 5. For example, 48 of 104 bytes gives 48 * 80
// / 104 = 36.9, reported as 36; for 200 bytes, 48, 104 and 160 give 19, 41 and 64.
void TestFwUpdate::progressFollowsTheBytesSent_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<uint>>("expected");
    // The tail that every size emits after its last packet.
    const QList<uint> end{80, 85, 90, 95, 100};
    QTest::newRow("48 bytes go in the first packet") << 48 << end;
    QTest::newRow("104 bytes: 48 sent before the continuation") << 104 << (QList<uint>{36} + end);
    // 48, 104, 160 of 200 bytes sent before each continuation
    QTest::newRow("200 bytes") << 200 << (QList<uint>{19, 41, 64} + end);
}

// Starts with the boot loader already plugged, so only transfer progress is reported.
void TestFwUpdate::progressFollowsTheBytesSent()
{
    QFETCH(int, size);
    QFETCH(QList<uint>, expected);
    VirtualBench bench;
    plugFalcon(bench, true);
    QTemporaryDir dir;
    UpdateRun update;

    QVERIFY(update.run(writtenFile(dir.filePath(QStringLiteral("fw.bin")), firmwareImage(size))));
    QCOMPARE(percents(update.percent), expected);
}

// A 104-byte image makes four output reports: a sync, the first packet with 48 bytes, one
// continuation with the remaining 56 bytes, and a closing packet. The loader answers the first
// three.
void TestFwUpdate::packetsCarryTheirNumbersAndTheImage()
{
    VirtualBench bench;
    const Falcon falcon = plugFalcon(bench, true);
    QTemporaryDir dir;
    const QByteArray image = firmwareImage(104, 0x01020304);
    UpdateRun update;
    QVERIFY(update.run(writtenFile(dir.filePath(QStringLiteral("fw.bin")), image)));

    const QVector<QByteArray> sent = falcon.loader->reports(VirtualReportKind::Output);
    QCOMPARE(sent.size(), 4);
    auto packet = [](const char *head, const QByteArray &data) {
        // Each expected report is padded with zeros to ReportLength.
        return (hexBytes(head) + data).leftJustified(FwUpdate::ReportLength, '\0');
    };
    QCOMPARE(sent.at(0), packet("00 a4000000 01000000 01000000", {}));
    QCOMPARE(sent.at(1), packet("00 a0000000 03000000 00000000 68000000", image.left(48)));
    QCOMPARE(sent.at(2), packet("00 00000000 05000000", image.mid(48)));
    QCOMPARE(sent.at(3), packet("00 ab000000 07000000", {}));
    // Each answer: the packet's 16-bit sum, then its number plus one.
    const QVector<QByteArray> answers = falcon.loader->reports(VirtualReportKind::Input);
    QCOMPARE(answers.size(), 3);
    // The sum covers bytes 1 to ReportLength - 1, skipping the report id at byte 0, and is
    // compared low byte first.
    for (int i = 0; i < 3; ++i) {
        int sum = 0;
        for (int b = 1; b < FwUpdate::ReportLength; ++b)
            sum += std::uint8_t(sent.at(i).at(b));
        QCOMPARE(answers.at(i).left(3), hexBytes("00") + char(sum & 0xFF) + char((sum >> 8) & 0xFF));
        // Byte 5 of answers 0, 1 and 2 must be 2, 4 and 6.
        QCOMPARE(int(std::uint8_t(answers.at(i).at(5))), 2 * i + 2);
    }
}

// With the boot loader already plugged, the updater sends nothing to the mouse and first talks to
// the loader at virtual time 0.
void TestFwUpdate::bootLoaderAlreadyThereIsUsedWithoutWaiting()
{
    VirtualBench bench;
    const Falcon falcon = plugFalcon(bench, true);
    QTemporaryDir dir;
    UpdateRun update;
    QVERIFY(update.run(writtenFile(dir.filePath(QStringLiteral("fw.bin")), firmwareImage(300))));

    QCOMPARE(falcon.mouse->log().size(), 0); // no 32-byte command
    const QVector<VirtualReportLogEntry> log = falcon.loader->log();
    QVERIFY(!log.isEmpty());
    // Time 0 means no restart wait and no open wait came before the first report.
    QCOMPARE(log.first().timeMs, qint64(0));
    QVERIFY(falcon.mouse->isPlugged());
}

// Files refused before any device is touched: empty, one byte over ApromSize, a hex extension in
// any letter case, and a path with no file.
void TestFwUpdate::refusedFileTouchesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size"); // -1: no file at all
    QTest::newRow("empty") << "fw.bin" << 0;
    QTest::newRow("one byte over 128 KiB") << "fw.bin" << FwUpdate::ApromSize + 1;
    QTest::newRow("hex text image") << "fw.hex" << 100;
    QTest::newRow("HEX in capitals") << "fw.HEX" << 100;
    QTest::newRow("Hex mixed") << "fw.Hex" << 100;
    QTest::newRow("missing") << "absent.MTP" << -1;
}

// A refused file yields exactly one failed result, nothing sent to the mouse, a loader that was
// never plugged, and a virtual clock still at 0.
void TestFwUpdate::refusedFileTouchesNothing()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    VirtualBench bench;
    const Falcon falcon = plugFalcon(bench);
    QTemporaryDir dir;
    // A negative size leaves the path unwritten.
    const QString path = size < 0 ? dir.filePath(name) : writtenFile(dir.filePath(name), firmwareImage(size));
    UpdateRun update;

    QVERIFY(!update.run(path));
    QCOMPARE(update.result.count(), 1);
    QCOMPARE(falcon.mouse->log().size(), 0);
    QVERIFY(falcon.mouse->isPlugged());
    QVERIFY(!falcon.loader->isPlugged());
    QCOMPARE(bench.now(), qint64(0));
}

// A damaged packet or a short answer costs one resend; a stale answer is read past with no resend.
void TestFwUpdate::damagedAnswersCostAResend_data()
{
    QTest::addColumn<VirtualFault>("fault");
    QTest::addColumn<int>("resends");
    QTest::newRow("a packet arrives damaged once") << VirtualFault::BadChecksum << 1;
    QTest::newRow("an answer comes cut short once") << VirtualFault::ShortReport << 1;
    QTest::newRow("a stale answer is read past") << VirtualFault::StaleAnswer << 0;
}

// Whatever the fault, the whole 2000-byte image arrives and the mouse comes back with version
// 0x40.
void TestFwUpdate::damagedAnswersCostAResend()
{
    QFETCH(VirtualFault, fault);
    QFETCH(int, resends);
    VirtualBench bench;
    const Falcon falcon = plugFalcon(bench, true);
    // Past the sync, the first packet and a few continuations.
    falcon.loader->setFault(fault, 1, 5);
    QTemporaryDir dir;
    const QByteArray image = firmwareImage(2000, 0x40);
    UpdateRun update;

    QVERIFY(update.run(writtenFile(dir.filePath(QStringLiteral("fw.bin")), image)));
    QCOMPARE(falcon.loader->resendCount(), resends);
    QCOMPARE(falcon.loader->aprom(image.size()), image);
    QCOMPARE(falcon.mouse->firmwareVersion(), std::uint32_t(0x40));
}

void TestFwUpdate::failingBootLoaderEndsTheUpdate_data()
{
    QTest::addColumn<VirtualFault>("fault");
    QTest::addColumn<int>("count");
    QTest::newRow("every packet arrives damaged: resends are bounded") << VirtualFault::BadChecksum << -1;
    QTest::newRow("no answer") << VirtualFault::MissingAnswer << 1;
    QTest::newRow("garbage answers") << VirtualFault::Garbage << -1;
    QTest::newRow("boot loader gone mid-transfer") << VirtualFault::DisappearMidTransfer << 1;
}

// For each fault the update ends with exactly one failed result and never reaches 100 percent. The
// mouse is not plugged back, resends stay within MaxResendsPerPacket, the loader is never told to
// run, and no handle is left open.
void TestFwUpdate::failingBootLoaderEndsTheUpdate()
{
    QFETCH(VirtualFault, fault);
    QFETCH(int, count);
    VirtualBench bench;
    const Falcon falcon = plugFalcon(bench, true);
    falcon.loader->setFault(fault, count, 4);
    QTemporaryDir dir;
    UpdateRun update;

    QVERIFY(!update.run(writtenFile(dir.filePath(QStringLiteral("fw.bin")), firmwareImage(3000))));
    QCOMPARE(update.result.count(), 1);
    // 100 percent is emitted only at the end of a successful transfer, as the progress rows show.
    QVERIFY(!update.percent.contains(QList<QVariant>{QVariant(100u)}));
    QVERIFY(!falcon.mouse->isPlugged());
    QVERIFY(falcon.loader->resendCount() <= FwUpdate::MaxResendsPerPacket);
    QCOMPARE(falcon.loader->runCount(), 0);
    QCOMPARE(bench.backend.openHandleCount(), 0);
}

// A failed transfer leaves the boot loader plugged; a second updater started afterwards flashes
// the same file from there.
void TestFwUpdate::failedTransferCanBeRepeatedFromTheBootLoader()
{
    VirtualBench bench;
    const Falcon falcon = plugFalcon(bench);
    falcon.loader->setFault(VirtualFault::MissingAnswer, 1, 10);
    QTemporaryDir dir;
    const QString path = writtenFile(dir.filePath(QStringLiteral("fw.bin")), firmwareImage(5000, 0x50));
    {
        UpdateRun first;
        QVERIFY(!first.run(path));
    }
    QVERIFY(falcon.loader->isPlugged()); // the mouse stays in its boot loader

    UpdateRun second;
    QVERIFY(second.run(path));
    QCOMPARE(falcon.mouse->firmwareVersion(), std::uint32_t(0x50));
    QVERIFY(falcon.mouse->isPlugged());
}

// A mouse with no boot loader receives exactly one 32-byte command. The updater then waits
// RestartWaitMs and gives up after five looks of BootOpenWaitMs each.
void TestFwUpdate::bootLoaderThatNeverAppearsFailsAfterFiveLooks()
{
    VirtualBench bench;
    // A mouse on its own: nothing shows up when it restarts.
    auto mouse = bench.backend.plugNew<VirtualTovikMouse>(9);
    QTemporaryDir dir;
    UpdateRun update;

    QVERIFY(!update.run(writtenFile(dir.filePath(QStringLiteral("fw.bin")), firmwareImage(100))));
    QCOMPARE(hexReports(*mouse, VirtualReportKind::Output),
             QStringList{QString::fromLatin1(hexBytes("baa8").leftJustified(32, '\0').toHex(' '))});
    // Total virtual time is one restart wait plus five open waits.
    QCOMPARE(bench.now(), qint64(FwUpdate::RestartWaitMs + 5 * FwUpdate::BootOpenWaitMs));
}

// With the support library off, the update fails before any command reaches the mouse.
void TestFwUpdate::missingSupportLibraryFails()
{
    VirtualBench bench;
    const Falcon falcon = plugFalcon(bench);
    HidParse::setLibraryForTesting(false);
    QTemporaryDir dir;
    UpdateRun update;

    QVERIFY(!update.run(writtenFile(dir.filePath(QStringLiteral("fw.bin")), firmwareImage(100))));
    QCOMPARE(falcon.mouse->log().size(), 0);
}

// Runs the tests without a GUI; the moc include supplies the meta-object for this test class.
QTEST_GUILESS_MAIN(TestFwUpdate)
#include "tst_FwUpdate.moc"
