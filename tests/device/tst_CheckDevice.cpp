/*
 * Drives CheckDevice presence scans on a virtual HID bench and on a sysfs hidraw fixture, and
 * checks which (found, product id) pairs sigFound carries. PresenceSpy pairs a check with spies on
 * its found and boot-descriptor signals, and scan() runs one checkOnce and collects that scan's
 * reports. The tests expect a scan to report only a change, and a change of device to take two
 * scans: a removal, then an arrival. Which device wins follows the known product id list, which a
 * found id moves up. The timer tests count the dispatcher's timers for the check object.
 */
#include "common/SysfsFixture.h"
#include "common/VirtualBench.h"
#include "device/presence/CheckDevice.h"
#include "platform/hid/VendorIds.h"
#include "platform/hid/hidraw/HidrawBackend.h"
#include "platform/hid/virtual/VirtualBootDevices.h"
#include "platform/hid/virtual/VirtualCorvoMouse.h"
#include "platform/hid/virtual/VirtualVarenMouse.h"

#include <QAbstractEventDispatcher>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Every sigFound is expected to carry this vendor id as its third argument; scan() only warns on
// another id, so the pair comparisons catch the effect.
constexpr uint Vid = VendorIds::SupportedMice;

using Reports = QList<QPair<bool, uint>>;

// A presence check and what it reports, on whichever backend is installed.
struct PresenceSpy
{
    // Declared before the spies so it is built first; the spies connect in their initialisers and
    // see every signal from the first scan on.
    CheckDevice check;
    QSignalSpy found{&check, &CheckDevice::sigFound};
    QSignalSpy boot{&check, &CheckDevice::sigBlootDescriptor};

    // The reports of one scan, as (found, product id) pairs.
    Reports scan()
    {
        // Cleared so that only this scan's signals count; the boot spy is not cleared here, so
        // tests that read it clear it themselves.
        found.clear();
        check.checkOnce();
        Reports reports;
        // Arguments are (found, product id, vendor id) in that order.
        for (const QList<QVariant> &args : qAsConst(found)) {
            if (args.at(2).toUInt() != Vid)
                qWarning("sigFound carried another vendor id");
            reports.append({args.at(0).toBool(), args.at(1).toUInt()});
        }
        return reports;
    }
};

// VirtualBench is listed first, so its backend is built before the CheckDevice, the same order the
// hidraw test keeps with ScopedHidBackend before PresenceSpy.
struct PresenceBench : VirtualBench, PresenceSpy
{
};

// Relies on the event dispatcher that QTEST_GUILESS_MAIN's application provides.
int registeredTimerCount(QObject *object)
{
    return QAbstractEventDispatcher::instance()->registeredTimers(object).size();
}

} // namespace

class TestCheckDevice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { quietDebugLog(); }

    void nothingPluggedReportsNothing();
    void corvoArrivalAndRemoval();
    void bootLoaderWinsOverAMouse();
    void earlierKnownMouseWinsAndIsPromoted();
    void otherFamiliesAreReportedAfterTheKnownIds_data();
    void otherFamiliesAreReportedAfterTheKnownIds();
    void otherFamilyArrivalAndRemoval_data();
    void otherFamilyArrivalAndRemoval();
    void anotherVendorsIdsAreNotCollected();
    void changeOfMouseIsRemovalThenArrival();
    void reloadReportsTheDeviceAgain();
    void reloadWithNothingPluggedRepeatsTheRemoval();
    void bootLoaderModelFromItsProductString_data();
    void bootLoaderModelFromItsProductString();
    void varenBootDeviceModelFromItsVersion_data();
    void varenBootDeviceModelFromItsVersion();
    void unopenableInterfaceIsSkipped();
    void hidrawNodesPluggedUnderOneName();
    void atMostOneScanTimer();
    void loopTimerRequestsAreQueued();
};

// With nothing plugged, no removal is reported for a device that was never found, on any scan.
void TestCheckDevice::nothingPluggedReportsNothing()
{
    PresenceBench bench;
    QCOMPARE(bench.scan(), Reports());
    QCOMPARE(bench.scan(), Reports());
}

// Each arrival and removal is reported once; the scan after one is silent, and a removal carries
// the id of the device that left.
void TestCheckDevice::corvoArrivalAndRemoval()
{
    PresenceBench bench;
    auto lark = bench.backend.plugNew<VirtualCorvoMouse>(5);
    QCOMPARE(bench.scan(), Reports({{true, 0x421B}}));
    QCOMPARE(bench.scan(), Reports());
    bench.backend.unplug(lark);
    QCOMPARE(bench.scan(), Reports({{false, 0x421B}}));
    QCOMPARE(bench.scan(), Reports());
    bench.backend.plug(lark);
    QCOMPARE(bench.scan(), Reports({{true, 0x421B}}));
}

// The boot loader, 0x3000, is reported even though the mouse was plugged first.
void TestCheckDevice::bootLoaderWinsOverAMouse()
{
    PresenceBench bench;
    bench.backend.plugNew<VirtualCorvoMouse>(5);
    bench.backend.plugNew<VirtualTovikBootLoader>(QStringLiteral("FALCON BOOTLOADER"));
    QCOMPARE(bench.scan(), Reports({{true, 0x3000}}));
}

// Finding 0x421B moves it to second place in the known list, behind 0x3000 and ahead of 0x4117. So
// the second mouse changes nothing, while a fresh check with the unchanged order picks 0x4117 from
// the same pair.
void TestCheckDevice::earlierKnownMouseWinsAndIsPromoted()
{
    PresenceBench bench;
    auto lark = bench.backend.plugNew<VirtualCorvoMouse>(5);
    QCOMPARE(bench.scan(), Reports({{true, 0x421B}}));
    QCOMPARE(bench.check.knownProductIds(), QList<int>({0x3000, 0x421B, 0x4117, 0x4219, 0x421A, 0x1022, 0x421C}));

    // Now the promoted lark comes before a plover plugged beside it.
    bench.backend.plugNew<VirtualCorvoMouse>(2);
    QCOMPARE(bench.scan(), Reports());
    QCOMPARE(bench.check.foundProductId(), 0x421B);

    PresenceBench fresh;
    fresh.backend.plugNew<VirtualCorvoMouse>(5);
    fresh.backend.plugNew<VirtualCorvoMouse>(2);
    QCOMPARE(fresh.scan(), Reports({{true, 0x4117}}));
}

// Each name plugs one virtual device; a row's expected id is the one reported when the plugged
// devices compete.
void TestCheckDevice::otherFamiliesAreReportedAfterTheKnownIds_data()
{
    QTest::addColumn<QStringList>("plugged");
    QTest::addColumn<uint>("reported");
    QTest::newRow("varen mouse alone") << QStringList{"osprey"} << 0x4122u;
    QTest::newRow("tovik mouse alone") << QStringList{"falcon"} << 0x4130u;
    QTest::newRow("tovik receiver alone") << QStringList{"falcon-receiver"} << 0x1804u;
    QTest::newRow("ibis receiver alone") << QStringList{"ibis-receiver"} << 0x4133u;
    QTest::newRow("corvo mouse first") << QStringList{"osprey", "lark"} << 0x421Bu;
    QTest::newRow("corvo mouse before a receiver") << QStringList{"kestrel-receiver", "finch"} << 0x421Cu;
    QTest::newRow("boot loader first") << QStringList{"falcon", "kestrel-bootloader"} << 0x3000u;
    QTest::newRow("varen boot device first") << QStringList{"falcon-receiver", "varen-boot"} << 0x1022u;
    QTest::newRow("mouse on its cable before a receiver") << QStringList{"falcon-receiver", "kestrel"} << 0x4138u;
    QTest::newRow("model table order among mice") << QStringList{"kestrel", "osprey"} << 0x4122u;
}

void TestCheckDevice::otherFamiliesAreReportedAfterTheKnownIds()
{
    QFETCH(QStringList, plugged);
    QFETCH(uint, reported);
    PresenceBench bench;
    for (const QString &name : qAsConst(plugged))
        QVERIFY(bench.backend.plug(name));
    // Read before the scan, so the test can tell whether the reported id was already known.
    const QList<int> knownBefore = bench.check.knownProductIds();
    QCOMPARE(bench.scan(), Reports({{true, reported}}));
    QCOMPARE(bench.scan(), Reports());
    // Only a known id moves up; the others keep their order behind the known ones.
    if (!knownBefore.contains(int(reported)))
        QCOMPARE(bench.check.knownProductIds(), knownBefore);
}

void TestCheckDevice::otherFamilyArrivalAndRemoval_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint>("pid");
    QTest::newRow("osprey") << "osprey" << 0x4122u;
    QTest::newRow("falcon") << "falcon" << 0x4130u;
    QTest::newRow("falcon receiver") << "falcon-receiver" << 0x1804u;
}

// Other families follow the same arrival and removal rules as the Corvo mice.
void TestCheckDevice::otherFamilyArrivalAndRemoval()
{
    QFETCH(QString, name);
    QFETCH(uint, pid);
    PresenceBench bench;
    auto device = bench.backend.plug(name);
    QVERIFY(device);
    QCOMPARE(bench.scan(), Reports({{true, pid}}));
    bench.backend.unplug(device);
    QCOMPARE(bench.scan(), Reports({{false, pid}}));
    QCOMPARE(bench.scan(), Reports());
    bench.backend.plug(device);
    QCOMPARE(bench.scan(), Reports({{true, pid}}));

    // A Corvo mouse plugged beside it takes over: the change is a removal, then an arrival.
    bench.backend.plugNew<VirtualCorvoMouse>(2);
    QCOMPARE(bench.scan(), Reports({{false, pid}}));
    QCOMPARE(bench.scan(), Reports({{true, 0x4117}}));
}

// Both stubs carry product ids the check knows, but vendor 0x1111, and neither is reported or
// counted present.
void TestCheckDevice::anotherVendorsIdsAreNotCollected()
{
    PresenceBench bench;
    bench.plugStub(0x1111, 0x421B);
    bench.plugStub(0x1111, 0x4130);
    QCOMPARE(bench.scan(), Reports());
    QVERIFY(bench.check.presentProductIds().isEmpty());
    // The Varen mouse shows once per collection.
    bench.backend.plugNew<VirtualVarenMouse>(8);
    bench.scan();
    QCOMPARE(bench.check.presentProductIds(), QList<int>({0x4122, 0x4122}));
}

// The swap happens between two scans, yet the check still reports it over two scans.
void TestCheckDevice::changeOfMouseIsRemovalThenArrival()
{
    PresenceBench bench;
    auto lark = bench.backend.plugNew<VirtualCorvoMouse>(5);
    QCOMPARE(bench.scan(), Reports({{true, 0x421B}}));
    bench.backend.unplug(lark);
    bench.backend.plugNew<VirtualCorvoMouse>(3);
    QCOMPARE(bench.scan(), Reports({{false, 0x421B}}));
    QCOMPARE(bench.scan(), Reports({{true, 0x4219}}));
    QCOMPARE(bench.scan(), Reports());
}

// After slot_ReloadMouse the next scan reports a removal with id 0, and the scan after it reports
// the same mouse arriving again.
void TestCheckDevice::reloadReportsTheDeviceAgain()
{
    PresenceBench bench;
    bench.backend.plugNew<VirtualCorvoMouse>(5);
    QCOMPARE(bench.scan(), Reports({{true, 0x421B}}));
    bench.check.slot_ReloadMouse();
    QCOMPARE(bench.scan(), Reports({{false, 0}}));
    QCOMPARE(bench.scan(), Reports({{true, 0x421B}}));
}

// Unlike the silent scans after a normal removal, each scan after a reload with nothing plugged
// repeats (false, 0) until a device arrives.
void TestCheckDevice::reloadWithNothingPluggedRepeatsTheRemoval()
{
    PresenceBench bench;
    auto lark = bench.backend.plugNew<VirtualCorvoMouse>(5);
    QCOMPARE(bench.scan(), Reports({{true, 0x421B}}));
    bench.backend.unplug(lark);
    QCOMPARE(bench.scan(), Reports({{false, 0x421B}}));
    bench.check.slot_ReloadMouse();
    QCOMPARE(bench.scan(), Reports({{false, 0}}));
    QCOMPARE(bench.scan(), Reports({{false, 0}}));
    bench.backend.plug(lark);
    QCOMPARE(bench.scan(), Reports({{true, 0x421B}}));
}

// The expected type is the boot-descriptor signal's first argument; 0 means no model word was
// matched.
void TestCheckDevice::bootLoaderModelFromItsProductString_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<int>("type");
    QTest::newRow("kestrel") << "KESTREL BOOTLOADER" << 17;
    // A product string with both words gives 14, so the petrel word is tried before the falcon
    // word.
    QTest::newRow("petrel before falcon") << "FALCON PETREL" << 14;
    QTest::newRow("gannet") << "GANNET" << 15;
    QTest::newRow("merlin") << "MERLIN BL" << 16;
    QTest::newRow("ibis") << "IBIS BOOT" << 10;
    QTest::newRow("falcon") << "FALCON BOOTLOADER" << 9;
    // Matching is case-sensitive: the lower-case kestrel string gives 0.
    QTest::newRow("lower case is no model") << "kestrel bootloader" << 0;
    QTest::newRow("no model word") << "SOME BOOTLOADER" << 0;
    // Only the first 50 bytes of the UTF-16 string are looked at: 25 characters.
    QTest::newRow("word past the buffer") << "BOOTLOADER FOR THE MODEL KESTREL" << 0;
}

void TestCheckDevice::bootLoaderModelFromItsProductString()
{
    QFETCH(QString, product);
    QFETCH(int, type);
    PresenceBench bench;
    bench.backend.plugNew<VirtualTovikBootLoader>(product);
    // Two scans, because the descriptor signal is expected on every scan while the boot loader is
    // plugged, and not only on its arrival.
    for (int scan = 0; scan < 2; ++scan) {
        bench.boot.clear();
        bench.scan();
        QCOMPARE(bench.boot.size(), 1);
        QCOMPARE(bench.boot.first().first().toInt(), type);
    }
}

void TestCheckDevice::varenBootDeviceModelFromItsVersion_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("type");
    QTest::newRow("egret") << 0x4118 << 13;
    QTest::newRow("osprey") << 0x4122 << 8;
    QTest::newRow("crane") << 0x4123 << 7;
    QTest::newRow("stork") << 0x4124 << 12;
    QTest::newRow("heron") << 0x4126 << 11;
    QTest::newRow("unknown") << 0x4117 << 0;
}

// The boot device is reported as 0x1022 whatever its version, while the version alone picks the
// model type; an unlisted version gives 0.
void TestCheckDevice::varenBootDeviceModelFromItsVersion()
{
    QFETCH(int, version);
    QFETCH(int, type);
    PresenceBench bench;
    bench.backend.plugNew<VirtualVarenBootDevice>(std::uint16_t(version));
    QCOMPARE(bench.scan(), Reports({{true, 0x1022}}));
    QCOMPARE(bench.boot.size(), 1);
    QCOMPARE(bench.boot.first().first().toInt(), type);
}

// An interface that fails to open is neither reported nor counted present. Once the fault is
// cleared, the next scan reports the arrival, so the failed scan left no state behind.
void TestCheckDevice::unopenableInterfaceIsSkipped()
{
    PresenceBench bench;
    auto lark = bench.backend.plugNew<VirtualCorvoMouse>(5);
    lark->setFault(VirtualFault::FailOpen);
    QCOMPARE(bench.scan(), Reports());
    QVERIFY(bench.check.presentProductIds().isEmpty());
    lark->clearFaults();
    QCOMPARE(bench.scan(), Reports({{true, 0x421B}}));
}

void TestCheckDevice::hidrawNodesPluggedUnderOneName()
{
    SysfsFixture fixture;
    // Builds an id string in the same form as node 0's, with the supported vendor and the given
    // product id in hexadecimal.
    const auto supported = [](int pid) { return QStringLiteral("0003:0000%1:0000%2").arg(Vid, 4, 16).arg(pid, 4, 16); };
    // Node 0 belongs to another vendor and is never reported.
    QVERIFY(fixture.addNode(0, QStringLiteral("0003:0000046E:00001234"), QStringLiteral("Mouse"),
                            FixtureDescriptor::plainMouse()));
    QVERIFY(fixture.addNode(3, supported(0x421B), QStringLiteral("Lark"), FixtureDescriptor::twoVendorCollections(),
                            QStringLiteral("Corvo Lark"), QStringLiteral("0112")));
    HidrawBackend backend(fixture.sysfs(), fixture.dev());
    ScopedHidBackend installed(&backend);
    PresenceSpy presence;
    QCOMPARE(presence.scan(), Reports({{true, 0x421B}}));
    QCOMPARE(presence.scan(), Reports());

    // Another mouse on the same node: a removal, then an arrival.
    QVERIFY(fixture.removeNode(3));
    QVERIFY(fixture.addNode(3, supported(0x4123), QStringLiteral("Crane"), FixtureDescriptor::plainMouse(),
                            QStringLiteral("Varen Crane"), QStringLiteral("0200")));
    QCOMPARE(presence.scan(), Reports({{false, 0x421B}}));
    QCOMPARE(presence.scan(), Reports({{true, 0x4123}}));

    // A boot loader on a new node wins, its model read from its product string.
    QVERIFY(fixture.addNode(5, supported(0x3000), QStringLiteral("Boot"), FixtureDescriptor::plainMouse(),
                            QStringLiteral("KESTREL BOOTLOADER"), QStringLiteral("0100")));
    // Adding the boot loader beside the crane first reports the crane's removal; the boot loader
    // arrives on the following scan.
    QCOMPARE(presence.scan(), Reports({{false, 0x4123}}));
    presence.boot.clear();
    QCOMPARE(presence.scan(), Reports({{true, 0x3000}}));
    QCOMPARE(presence.boot.size(), 1);
    QCOMPARE(presence.boot.first().first().toInt(), 17);

    // Both nodes go before one scan, and only the reported boot loader's removal is expected.
    QVERIFY(fixture.removeNode(5));
    QVERIFY(fixture.removeNode(3));
    QCOMPARE(presence.scan(), Reports({{false, 0x3000}}));
    QVERIFY(presence.check.presentProductIds().isEmpty());
}

// The constructor already starts one scan timer, and repeated starts keep it at one. After stop
// and start, the timer runs with ScanPeriodMs and the coarse timer type.
void TestCheckDevice::atMostOneScanTimer()
{
    CheckDevice check;
    QCOMPARE(registeredTimerCount(&check), 1);
    check.startTheTimer();
    check.startTheTimer();
    QCOMPARE(registeredTimerCount(&check), 1);
    // So that stopping really pauses scanning.
    check.stopTheTimer();
    QCOMPARE(registeredTimerCount(&check), 0);
    check.startTheTimer();
    QCOMPARE(registeredTimerCount(&check), 1);
    QCOMPARE(QAbstractEventDispatcher::instance()->registeredTimers(&check).first().interval,
             CheckDevice::ScanPeriodMs);
    QCOMPARE(QAbstractEventDispatcher::instance()->registeredTimers(&check).first().timerType, Qt::CoarseTimer);
}

// The loop-timer calls take effect only when events are processed, and two queued starts still
// leave one timer.
void TestCheckDevice::loopTimerRequestsAreQueued()
{
    CheckDevice check;
    check.stopLoopTimer();
    QCOMPARE(registeredTimerCount(&check), 1); // not yet: the request travels as an event
    QCoreApplication::processEvents();
    QCOMPARE(registeredTimerCount(&check), 0);
    check.startLoopTimer();
    check.startLoopTimer();
    QCoreApplication::processEvents();
    QCOMPARE(registeredTimerCount(&check), 1);
}

QTEST_GUILESS_MAIN(TestCheckDevice)
#include "tst_CheckDevice.moc"
