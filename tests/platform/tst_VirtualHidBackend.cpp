/*
 * Tests VirtualHidBackend, which lists simulated HID devices by path and collection, gives out
 * handles through VirtualHost, and carries feature, output and input transfers to the devices. A
 * backend is built either from a comma-separated list of device names or empty, with devices
 * plugged and unplugged at run time; each device keeps its own memory, a log of transfers and
 * faults that can be armed for a count of transfers after a number to skip. Failures show as false
 * or empty results, with the reason in lastError(). Most tests install a fake clock, so waits such
 * as ClockWait::Sleep and readInput timeouts move that clock instead of real time. The tests cover
 * enumeration data, handle lifetime across unplugging, access and length checks, the transfer log,
 * each fault kind, and plugging while other threads talk.
 */
#include "common/VirtualBench.h"
#include "platform/FakeClock.h"
#include "platform/hid/VendorIds.h"
#include "platform/hid/virtual/VirtualCorvoMouse.h"
#include "platform/hid/virtual/VirtualStubDevice.h"
#include "platform/hid/virtual/VirtualTovikReceiver.h"

#include <QThread>
#include <QtTest>

#include <atomic>

// Lets HidError be a QTest data column.
Q_DECLARE_METATYPE(HidError)

class TestVirtualHidBackend : public QObject
{
    Q_OBJECT

private slots:
    void namedDevicesEnumerate_data();
    void namedDevicesEnumerate();
    void unknownNamesAreSkipped();
    void plugAndUnplugAtRunTime();
    void memoryOutlivesHandlesAndUnplug();
    void accessAndLengthsAreChecked_data();
    void accessAndLengthsAreChecked();
    void logRecordsBothDirectionsWithClockTime();
    void answerFaults_data();
    void answerFaults();
    void faultSkipAndCount();
    void busyRefusesTransfers();
    void disappearsMidTransfer();
    void openFaults_data();
    void openFaults();
    void readInputTimesOutOnTheClock();
    void plugWhileAnotherThreadTalks();
    void queriesCanFail();
    void stubDeviceOnlyEnumerates();
};

// One row per known name, with the values every enumerated collection of that device must show;
// the list of feature lengths also sets how many collections are expected.
void TestVirtualHidBackend::namedDevicesEnumerate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("vendor");
    QTest::addColumn<int>("product");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("usagePage");
    QTest::addColumn<QList<int>>("featureLengths");
    QTest::addColumn<QString>("productText");

    // Most devices use this vendor id; the rows below give it the name ours.
    const int ours = VendorIds::SupportedMice;
    QTest::newRow("plover") << "plover" << ours << 0x4117 << 0x0210 << 0xFF01 << QList<int>{9} << "Plover";
    // The :dual suffix turns the one 9-byte collection of plover into two collections of 6 and
    // 1032 bytes.
    QTest::newRow("plover:dual") << "plover:dual" << ours << 0x4117 << 0x0210 << 0xFF01 << QList<int>{6, 1032} << "Plover";
    QTest::newRow("wren") << "wren" << ours << 0x4219 << 0x0112 << 0xFF01 << QList<int>{6, 1032} << "Wren";
    QTest::newRow("robin") << "robin" << ours << 0x421A << 0x0112 << 0xFF01 << QList<int>{6, 1032} << "Robin";
    QTest::newRow("lark:single") << "lark:single" << ours << 0x421B << 0x0112 << 0xFF01 << QList<int>{9} << "Lark";
    QTest::newRow("finch") << "finch" << ours << 0x421C << 0x0112 << 0xFF01 << QList<int>{6, 1032} << "Finch";
    QTest::newRow("crane") << "crane" << ours << 0x4123 << 0x0102 << 0xFF00 << QList<int>{6, 1032} << "Crane";
    QTest::newRow("osprey") << "osprey" << ours << 0x4122 << 0x0102 << 0xFF00 << QList<int>{6, 1032} << "Osprey";
    QTest::newRow("heron") << "heron" << ours << 0x4126 << 0x0102 << 0xFF00 << QList<int>{6, 1032} << "Heron";
    QTest::newRow("stork") << "stork" << ours << 0x4124 << 0x0102 << 0xFF00 << QList<int>{6, 1032} << "Stork";
    QTest::newRow("egret") << "egret" << ours << 0x4118 << 0x0102 << 0xFF00 << QList<int>{6, 1032} << "Egret";
    // The Varen boot device carries the updated model's product id as its version.
    QTest::newRow("varen-boot") << "varen-boot" << 0x0603 << 0x1022 << 0x4122 << 0xFF00 << QList<int>{65} << "Boot";
    QTest::newRow("stork-boot") << "stork-boot" << 0x0603 << 0x1022 << 0x4124 << 0xFF00 << QList<int>{65} << "Boot";
    QTest::newRow("kestrel-bootloader") << "kestrel-bootloader" << ours << 0x3000 << 0x0100 << 0xFF00 << QList<int>{65}
                                        << "KESTREL";
    QTest::newRow("falcon-bootloader") << "falcon-bootloader" << ours << 0x3000 << 0x0100 << 0xFF00 << QList<int>{65}
                                       << "FALCON";
}

void TestVirtualHidBackend::namedDevicesEnumerate()
{
    QFETCH(QString, name);
    QFETCH(QList<int>, featureLengths);
    QFETCH(QString, productText);

    // A backend built from a single name plugs just that device.
    VirtualHidBackend backend(name);
    const QVector<HidDeviceInfo> infos = backend.enumerate();
    // One HidDeviceInfo is expected per collection, in the order of the lengths list.
    QCOMPARE(infos.size(), featureLengths.size());
    for (int i = 0; i < infos.size(); ++i) {
        const HidDeviceInfo &info = infos.at(i);
        QTEST(int(info.attributes.vendorId), "vendor");
        QTEST(int(info.attributes.productId), "product");
        QTEST(int(info.attributes.versionNumber), "version");
        QTEST(int(info.caps.usagePage), "usagePage");
        // Every collection in the table has usage 1.
        QCOMPARE(int(info.caps.usage), 1);
        QCOMPARE(int(info.caps.featureReportByteLength), featureLengths.at(i));
        QVERIFY(info.caps.numberFeatureValueCaps > 0);
        // The value caps list must hold as many entries as the caps count claims.
        QCOMPARE(info.featureValueCaps.size(), int(info.caps.numberFeatureValueCaps));
        QVERIFY2(info.product.contains(productText), qPrintable(info.product));
    }
    // device() finds the device by its full name, suffix included.
    QCOMPARE(backend.device(name)->name(), name);
}

// The name list is split on commas with spaces trimmed; empty entries are dropped and unknown
// names are warned about and skipped.
void TestVirtualHidBackend::unknownNamesAreSkipped()
{
    // The ignore calls must come before the constructor that prints the warnings, and their text
    // must match exactly.
    QTest::ignoreMessage(QtWarningMsg, "HID: no virtual device named bogus");
    QTest::ignoreMessage(QtWarningMsg, "HID: no virtual device named lark:triple");
    VirtualHidBackend backend(QStringLiteral("lark, bogus ,,osprey,lark:triple"));
    // Only lark and osprey are plugged from the five entries.
    QCOMPARE(backend.pluggedDevices().size(), 2);
    // Four paths, because lark and osprey each list two collections.
    QCOMPARE(backend.enumeratePaths().size(), 4);
    // These suffixes do not exist for these devices, so no device is made.
    QVERIFY(!createVirtualDevice(QStringLiteral("osprey:single")));
    QVERIFY(!createVirtualDevice(QStringLiteral("osprey:unpaired")));
    QVERIFY(!createVirtualDevice(QStringLiteral("falcon:unpaired")));
    // The kestrel receiver does accept :unpaired and comes up with no paired mouse and mouse type
    // 17.
    const auto unpaired =
        std::dynamic_pointer_cast<VirtualTovikReceiver>(createVirtualDevice(QStringLiteral("kestrel-receiver:unpaired")));
    QVERIFY(unpaired && !unpaired->pairedMouse());
    QCOMPARE(unpaired->mouseType(), 17);
    // Every name the library lists must create a device.
    for (const QString &name : virtualDeviceNames())
        QVERIFY2(createVirtualDevice(name), qPrintable(name));
}

// Unplugging keeps open handles, but calls on them fail with NotFound; plugging the same object
// back lists it again.
void TestVirtualHidBackend::plugAndUnplugAtRunTime()
{
    ScopedFakeClock clock;
    VirtualHidBackend backend;
    VirtualHost host{backend};
    QVERIFY(backend.enumeratePaths().isEmpty());

    // Plugging by name returns the device, which is later unplugged and plugged back as the same
    // object.
    auto lark = backend.plug(QStringLiteral("lark"));
    auto crane = backend.plug(QStringLiteral("crane"));
    QCOMPARE(backend.enumeratePaths().size(), 4);
    const HidHandle handle = host.open(lark, 0);
    QVERIFY(handle != InvalidHidHandle);

    // A second unplug of the same device returns false.
    QVERIFY(backend.unplug(lark));
    QVERIFY(!backend.unplug(lark));
    QCOMPARE(backend.enumeratePaths().size(), 2);
    QVERIFY(!host.setFeature(handle, 6, hexBytes("81"), 6));
    QCOMPARE(backend.lastError(), HidError::NotFound);
    HidAttributes attributes;
    QVERIFY(!backend.getAttributes(handle, attributes));
    QVERIFY(backend.close(handle)); // a dead handle still closes
    QCOMPARE(backend.openHandleCount(), 0);

    // The same lark object is plugged back, and its two paths come back.
    backend.plug(lark);
    QCOMPARE(backend.enumeratePaths().size(), 4);
    QVERIFY(host.open(lark, 0) != InvalidHidHandle);
    // unplugAll also marks crane as unplugged, though crane had no open handle.
    backend.unplugAll();
    QVERIFY(backend.enumeratePaths().isEmpty());
    QVERIFY(!crane->isPlugged());
}

// A report interval set before closing and unplugging is still there after the device is plugged
// back and opened again.
void TestVirtualHidBackend::memoryOutlivesHandlesAndUnplug()
{
    ScopedFakeClock clock;
    VirtualHidBackend backend;
    VirtualHost host{backend};
    auto wren = backend.plugNew<VirtualCorvoMouse>(3);
    HidHandle command = host.open(wren, 0);
    // Report id 6 and length 6 are the command collection of the two-collection layout used by
    // VirtualCorvoMouse.
    QVERIFY(host.setFeature(command, 6, hexBytes("01 04"), 6)); // report interval 4
    QVERIFY(backend.close(command));
    backend.unplug(wren);
    backend.plug(wren);
    command = host.open(wren, 0);
    QVERIFY(host.setFeature(command, 6, hexBytes("81"), 6));
    // The fake clock is moved forward directly so the 81 answer is ready.
    clock->advance(50);
    // A 9-byte buffer still gets back only the collection's 6 bytes, report id first.
    QCOMPARE(host.getFeature(command, 6, 9), hexBytes("06 81 04 00 00 00"));
}

// Access decides which transfers a handle may do: Read allows get but not set, QueryOnly allows
// neither.
void TestVirtualHidBackend::accessAndLengthsAreChecked_data()
{
    QTest::addColumn<int>("access");
    QTest::addColumn<int>("featureLength");
    QTest::addColumn<bool>("setOk");
    QTest::addColumn<bool>("getOk");
    QTest::addColumn<HidError>("setError");

    // Each row's setError is checked right after the set-feature call.
    QTest::newRow("read-write") << int(HidAccess::ReadWrite) << 6 << true << true << HidError::None;
    QTest::newRow("read only") << int(HidAccess::Read) << 6 << false << true << HidError::AccessDenied;
    QTest::newRow("query only") << int(HidAccess::QueryOnly) << 6 << false << false << HidError::AccessDenied;
    // Set-feature needs exactly the collection's 6 bytes, so 9 and 5 are both refused with
    // InvalidArgument.
    QTest::newRow("feature too long") << int(HidAccess::ReadWrite) << 9 << false << true << HidError::InvalidArgument;
    QTest::newRow("feature too short") << int(HidAccess::ReadWrite) << 5 << false << true << HidError::InvalidArgument;
}

void TestVirtualHidBackend::accessAndLengthsAreChecked()
{
    QFETCH(int, access);
    QFETCH(int, featureLength);
    QFETCH(bool, setOk);
    QFETCH(bool, getOk);
    QFETCH(HidError, setError);

    ScopedFakeClock clock;
    VirtualHidBackend backend;
    VirtualHost host{backend};
    auto lark = backend.plug(QStringLiteral("lark"));
    const HidHandle handle = host.open(lark, 0, HidAccess(access));
    QCOMPARE(host.setFeature(handle, 6, hexBytes("81"), featureLength), setOk);
    QCOMPARE(backend.lastError(), setError);
    // Get-feature accepts the larger 9-byte buffer, so only access decides whether it works.
    QCOMPARE(!host.getFeature(handle, 6, 9).isEmpty(), getOk);
    // Output reports must be exactly the collection's length.
    if (access == int(HidAccess::ReadWrite)) {
        // An output report on this collection is logged as the report id plus 32 data bytes, so a
        // length of 32 is refused.
        QVERIFY(!host.writeOutput(handle, 6, QByteArray(32, '\0'), 32));
        QCOMPARE(backend.lastError(), HidError::InvalidArgument);
    }
    // A null buffer is refused whatever the access.
    QVERIFY(!backend.setFeature(handle, nullptr, 6));
}

// Each set and get lands in the device log with its kind, direction, fake-clock time and bytes,
// report id included.
void TestVirtualHidBackend::logRecordsBothDirectionsWithClockTime()
{
    // The fake clock starts at 2000 ms, so the answer read after the 50 ms sleep is stamped 2050.
    ScopedFakeClock clock(2000);
    VirtualHidBackend backend;
    VirtualHost host{backend};
    auto wren = backend.plugNew<VirtualCorvoMouse>(3);
    wren->setLedColor(0x20, 0x10, 0x30);
    const HidHandle command = host.open(wren, 0);
    QVERIFY(host.setFeature(command, 6, hexBytes("8C 01"), 6));
    ClockWait::Sleep(50);
    QVERIFY(!host.getFeature(command, 6, 6).isEmpty());

    // Only the two feature transfers are logged; opening the handle adds nothing.
    const QVector<VirtualReportLogEntry> log = wren->log();
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.at(0).kind, VirtualReportKind::SetFeature);
    QVERIFY(log.at(0).fromHost());
    QCOMPARE(log.at(0).timeMs, qint64(2000));
    // The two command bytes are logged padded with zeros to the full 6-byte report.
    QCOMPARE(log.at(0).bytes, hexBytes("06 8C 01 00 00 00"));
    QCOMPARE(log.at(1).kind, VirtualReportKind::GetFeature);
    QVERIFY(!log.at(1).fromHost());
    QCOMPARE(log.at(1).timeMs, qint64(2050));
    QCOMPARE(log.at(1).bytes, hexBytes("06 8C 01 10 20 30"));
    QCOMPARE(wren->reports(VirtualReportKind::SetFeature), QVector<QByteArray>{hexBytes("06 8C 01 00 00 00")});
    // The log text shows hex bytes in lower case, with < marking data going to the host.
    QVERIFY(wren->logText().contains(QLatin1String("2050 ms c0 GetFeature < 06 8c 01 10 20 30")));
    wren->clearLog();
    QVERIFY(wren->log().isEmpty());
}

// Each row arms one fault for one answer to 81 and gives the answer expected; the none row never
// arms its fault.
void TestVirtualHidBackend::answerFaults_data()
{
    QTest::addColumn<VirtualFault>("fault");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<HidError>("error");
    QTest::addColumn<QByteArray>("expected"); // empty: only "differs from the true answer"

    // True answer to 81 after an earlier 80: 06 81 01 00 00 00.
    QTest::newRow("none") << VirtualFault::WrongEcho << true << HidError::None << hexBytes("06 81 01 00 00 00");
    // Wrong echo puts the previous command code 80 where 81 belongs.
    QTest::newRow("wrong echo") << VirtualFault::WrongEcho << true << HidError::None << hexBytes("06 80 01 00 00 00");
    // A stale answer repeats the whole earlier 80 answer, firmware bytes 01 12 included.
    QTest::newRow("stale answer") << VirtualFault::StaleAnswer << true << HidError::None << hexBytes("06 80 01 12 00 00");
    QTest::newRow("missing answer") << VirtualFault::MissingAnswer << false << HidError::Timeout << QByteArray();
    // A short report cuts the answer to its first three bytes.
    QTest::newRow("short report") << VirtualFault::ShortReport << true << HidError::None << hexBytes("06 81 01");
    // A wrong report id here comes back as 86 in place of 06.
    QTest::newRow("wrong report id") << VirtualFault::WrongReportId << true << HidError::None << hexBytes("86 81 01 00 00 00");
    QTest::newRow("garbage") << VirtualFault::Garbage << true << HidError::None << QByteArray();
    // The fault is armed but changes nothing, since answers carry no checksum to spoil.
    QTest::newRow("bad checksum: no checksum in this protocol") << VirtualFault::BadChecksum << true << HidError::None
                                                                << hexBytes("06 81 01 00 00 00");
}

void TestVirtualHidBackend::answerFaults()
{
    QFETCH(VirtualFault, fault);
    QFETCH(bool, answered);
    QFETCH(HidError, error);
    QFETCH(QByteArray, expected);

    ScopedFakeClock clock;
    VirtualHidBackend backend;
    VirtualHost host{backend};
    auto wren = backend.plugNew<VirtualCorvoMouse>(3);
    wren->setFirmwareVersion(0x01, 0x12);
    const HidHandle command = host.open(wren, 0);
    // The earlier 80 command gives the stale and wrong-echo faults a previous answer to show.
    QVERIFY(host.setFeature(command, 6, hexBytes("80"), 6));
    clock->advance(50);
    QCOMPARE(host.getFeature(command, 6, 9), hexBytes("06 80 01 12 00 00"));

    // The data tag is how the none row skips arming.
    if (QByteArray(QTest::currentDataTag()) != "none")
        wren->setFault(fault, 1);
    QVERIFY(host.setFeature(command, 6, hexBytes("81"), 6));
    clock->advance(50);
    const QByteArray answer = host.getFeature(command, 6, 9);
    QCOMPARE(!answer.isEmpty(), answered);
    QCOMPARE(backend.lastError(), error);
    // Garbage has no fixed bytes, so it is only checked to be a full 6-byte report with the right
    // id that differs from the true answer.
    if (!expected.isEmpty())
        QCOMPARE(answer, expected);
    else if (answered)
        QVERIFY(answer != hexBytes("06 81 01 00 00 00") && answer.size() == 6 && answer.at(0) == 6);
    // Armed for one answer: the next one is right again.
    QCOMPARE(host.getFeature(command, 6, 9), hexBytes("06 81 01 00 00 00"));
    // A fault is disarmed once its count of answers is used up.
    QVERIFY(!wren->isFaultArmed(fault));
}

// setFault(WrongEcho, 2, 1) skips one answer and then spoils two: the five reads give 81 80 80 81
// 81.
void TestVirtualHidBackend::faultSkipAndCount()
{
    ScopedFakeClock clock;
    VirtualHidBackend backend;
    VirtualHost host{backend};
    auto wren = backend.plugNew<VirtualCorvoMouse>(3);
    const HidHandle command = host.open(wren, 0);
    // Each get below reads the same 81 answer again, with no new command in between.
    QVERIFY(host.setFeature(command, 6, hexBytes("81"), 6));
    clock->advance(10);
    wren->setFault(VirtualFault::WrongEcho, 2, 1);
    QByteArray echoes;
    for (int i = 0; i < 5; ++i)
        echoes.append(host.getFeature(command, 6, 6).at(1));
    QCOMPARE(echoes, hexBytes("81 80 80 81 81"));
    // Without a count, the fault applies to every answer until clearFaults().
    wren->setFault(VirtualFault::WrongEcho); // until cleared
    QCOMPARE(host.getFeature(command, 6, 6).at(1), char(0x80));
    QCOMPARE(host.getFeature(command, 6, 6).at(1), char(0x80));
    wren->clearFaults();
    QCOMPARE(host.getFeature(command, 6, 6).at(1), char(0x81));
}

// Busy refuses the next two transfers, set and get alike; the third goes through.
void TestVirtualHidBackend::busyRefusesTransfers()
{
    ScopedFakeClock clock;
    VirtualHidBackend backend;
    VirtualHost host{backend};
    auto wren = backend.plugNew<VirtualCorvoMouse>(3);
    const HidHandle command = host.open(wren, 0);
    wren->setFault(VirtualFault::Busy, 2);
    QVERIFY(!host.setFeature(command, 6, hexBytes("01 08"), 6));
    QCOMPARE(backend.lastError(), HidError::Busy);
    QVERIFY(host.getFeature(command, 6, 6).isEmpty());
    QCOMPARE(backend.lastError(), HidError::Busy);
    QVERIFY(host.setFeature(command, 6, hexBytes("01 08"), 6));
    QCOMPARE(wren->reportInterval(), 8);
    // One logged set-feature shows that the refused first set never reached the device.
    QCOMPARE(wren->reports(VirtualReportKind::SetFeature).size(), 1); // refused reports never arrived
}

// setFault(DisappearMidTransfer, 1, 2) lets the command and the first data chunk through, then
// unplugs the device on the third transfer.
void TestVirtualHidBackend::disappearsMidTransfer()
{
    ScopedFakeClock clock;
    VirtualHidBackend backend;
    VirtualHost host{backend};
    auto wren = backend.plugNew<VirtualCorvoMouse>(3);
    const HidHandle command = host.open(wren, 0);
    const HidHandle bulk = host.open(wren, 1);
    wren->setFault(VirtualFault::DisappearMidTransfer, 1, 2);
    QVERIFY(host.setFeature(command, 6, hexBytes("13 01 00 00 02"), 6));
    QVERIFY(host.writeOutput(bulk, 7, QByteArray(32, '\x11')));
    // The second of the 32 chunks fails, so the device is gone partway through the block.
    QVERIFY(!host.writeOutput(bulk, 7, QByteArray(32, '\x22')));
    QCOMPARE(backend.lastError(), HidError::NotFound);
    QVERIFY(!wren->isPlugged());
    QVERIFY(backend.enumeratePaths().isEmpty());
    QVERIFY(host.getFeature(command, 6, 6).isEmpty());
    QCOMPARE(backend.lastError(), HidError::NotFound);
    // Only 1 of 32 chunks arrived, so slot 0 keeps its zeros.
    QCOMPARE(wren->macroBlock(0), QByteArray(1024, '\0')); // the half-sent block never landed
}

// FailOpen refuses every open; FailOpenForIo refuses only read-write opens, so query opens still
// work.
void TestVirtualHidBackend::openFaults_data()
{
    QTest::addColumn<VirtualFault>("fault");
    QTest::addColumn<bool>("queryOpens");
    QTest::addColumn<bool>("ioOpens");
    QTest::newRow("fail open") << VirtualFault::FailOpen << false << false;
    QTest::newRow("fail open for i/o") << VirtualFault::FailOpenForIo << true << false;
}

void TestVirtualHidBackend::openFaults()
{
    QFETCH(VirtualFault, fault);
    QFETCH(bool, queryOpens);
    QFETCH(bool, ioOpens);

    VirtualHidBackend backend;
    VirtualHost host{backend};
    auto osprey = backend.plug(QStringLiteral("osprey"));
    osprey->setFault(fault);
    QCOMPARE(host.open(osprey, 0, HidAccess::QueryOnly) != InvalidHidHandle, queryOpens);
    QCOMPARE(host.open(osprey, 0, HidAccess::ReadWrite) != InvalidHidHandle, ioOpens);
    // In both rows the last failed open was the read-write one, which reports AccessDenied.
    QCOMPARE(backend.lastError(), HidError::AccessDenied);
    // Still present: the device is listed, only its opens fail.
    QCOMPARE(backend.enumeratePaths().size(), 2);
    // Enumeration needs a query open for each collection, so with FailOpen the device is listed by
    // path but gives no infos.
    QCOMPARE(backend.enumerate().size(), queryOpens ? 2 : 0);
    osprey->clearFault(fault);
    QVERIFY(host.open(osprey, 0, HidAccess::ReadWrite) != InvalidHidHandle);
}

// The fake clock starts at 0, so the 300 ms timeout can be read off the clock exactly.
void TestVirtualHidBackend::readInputTimesOutOnTheClock()
{
    ScopedFakeClock clock(0);
    VirtualHidBackend backend;
    VirtualHost host{backend};
    auto wren = backend.plugNew<VirtualCorvoMouse>(3);
    const HidHandle command = host.open(wren, 0);
    QVERIFY(host.readInput(command, 300).isEmpty());
    QCOMPARE(backend.lastError(), HidError::Timeout);
    // The timeout moved the fake clock by exactly 300 ms.
    QCOMPARE(clock->elapsedMs(), qint64(300));
    // Unplugged while waiting: the read ends with NotFound instead of waiting on.
    backend.unplug(wren);
    QVERIFY(host.readInput(command, -1).isEmpty());
    QCOMPARE(backend.lastError(), HidError::NotFound);
}

// Checks that concurrent open, transfer, enumerate, plug and unplug calls all finish, that a
// failed transfer only ever reports NotFound, and that no handle is left open.
void TestVirtualHidBackend::plugWhileAnotherThreadTalks()
{
    // The presence check scans from its thread while the device thread talks to the mouse and
    // a test plugs and unplugs from a third: every call ends, and ends with an answer or NotFound.
    ScopedFakeClock clock;
    VirtualHidBackend backend;
    auto wren = backend.plugNew<VirtualCorvoMouse>(3);
    std::atomic<bool> stop{false};
    std::atomic<int> answers{0};
    std::atomic<int> wrongErrors{0};
    // The lambdas capture backend, wren and the counters by reference; both threads are waited on
    // before the test reads the counters.
    QThread *talker = QThread::create([&] {
        VirtualHost host{backend};
        while (!stop) {
            const HidHandle h = host.open(wren, 0);
            // Open fails while the device is unplugged, and the loop simply tries again.
            if (h == InvalidHidHandle)
                continue;
            // Only emptiness of the answer is checked, since the clock is not moved between set
            // and get.
            if (host.setFeature(h, 6, hexBytes("81"), 6) && !host.getFeature(h, 6, 6).isEmpty())
                ++answers;
            else if (backend.lastError() != HidError::NotFound)
                ++wrongErrors;
            // Closing every handle, even after a failed transfer, is what lets the open-handle
            // count reach 0 below.
            backend.close(h);
        }
    });
    QThread *scanner = QThread::create([&] {
        while (!stop)
            backend.enumerate();
    });
    talker->start();
    scanner->start();
    // 300 unplug and plug cycles, with yields so the other two threads can run between them.
    for (int i = 0; i < 300; ++i) {
        backend.unplug(wren);
        QThread::yieldCurrentThread();
        backend.plug(wren);
        QThread::yieldCurrentThread();
    }
    stop = true;
    QVERIFY(talker->wait(10000) && scanner->wait(10000));
    delete talker;
    delete scanner;
    QCOMPARE(wrongErrors.load(), 0);
    // Every handle opened by the talker was closed, including ones on an unplugged device.
    QCOMPARE(backend.openHandleCount(), 0);
}

// FailQuery armed for one call makes the first getAttributes fail with IoError and the second
// succeed.
void TestVirtualHidBackend::queriesCanFail()
{
    VirtualHidBackend backend;
    VirtualHost host{backend};
    auto lark = backend.plug(QStringLiteral("lark"));
    // The query-only open still works; only the attribute query fails.
    lark->setFault(VirtualFault::FailQuery, 1);
    const HidHandle handle = host.open(lark, 0, HidAccess::QueryOnly);
    QVERIFY(handle != InvalidHidHandle);
    HidAttributes attributes;
    QVERIFY(!backend.getAttributes(handle, attributes));
    QCOMPARE(backend.lastError(), HidError::IoError);
    QVERIFY(backend.getAttributes(handle, attributes));
    QCOMPARE(int(attributes.productId), 0x421B);
    // Armed without a count, the fault makes enumeration return nothing while both paths are still
    // listed.
    lark->setFault(VirtualFault::FailQuery);
    QVERIFY(backend.enumerate().isEmpty());
    QCOMPARE(backend.enumeratePaths().size(), 2);
}

// A stub device lists a single collection, report id 1, and accepts feature reports without acting
// on them.
void TestVirtualHidBackend::stubDeviceOnlyEnumerates()
{
    VirtualHidBackend backend;
    VirtualHost host{backend};
    HidAttributes ids;
    ids.vendorId = VendorIds::SupportedMice;
    ids.productId = 0x1804;
    auto receiver = backend.plugNew<VirtualStubDevice>(QStringLiteral("receiver"), ids, QStringLiteral("Receiver"));
    const QVector<HidDeviceInfo> infos = backend.enumerate();
    QCOMPARE(infos.size(), 1);
    QCOMPARE(int(infos.at(0).attributes.productId), 0x1804);
    QCOMPARE(int(infos.at(0).featureValueCaps.at(0).reportId), 1);
    const HidHandle handle = host.open(receiver, 0);
    // The stub accepts this 33-byte set-feature and logs it.
    QVERIFY(host.setFeature(handle, 1, hexBytes("A0 81"), 33));
    // Whatever was sent, the answer is report id 1 followed by 32 zero bytes.
    QCOMPARE(host.getFeature(handle, 1, 33), QByteArray(1, '\x01') + QByteArray(32, '\0'));
    QCOMPARE(receiver->reports(VirtualReportKind::SetFeature).size(), 1);
}

QTEST_GUILESS_MAIN(TestVirtualHidBackend)
#include "tst_VirtualHidBackend.moc"
