/*
 * Checks how hidraw devices are read from a fake sysfs and dev tree built by SysfsFixture in
 * temporary folders. SysfsHidReader turns each class entry into a SysfsHidNode from its uevent,
 * report descriptor and the USB parent's version and product files, skipping nodes it cannot read
 * within bounds. HidrawBackend builds on those nodes: it lists one path per top-level collection,
 * caches what a scan read until the node is plugged again, opens handles with an access level and
 * moves reports. The last tests replace the device node with a FIFO, so that reports the test
 * writes into it come out through the backend's read path without a device.
 */
#include "common/SysfsFixture.h"
#include "platform/hid/hidraw/HidrawBackend.h"
#include "platform/hid/hidraw/SysfsHidReader.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray hexBytes(const char *text)
{
    // Fixture descriptors and test reports share one hex-text format.
    return FixtureDescriptor::fromHex(text);
}

} // namespace

class TestSysfsHidReader : public QObject
{
    Q_OBJECT

private slots:
    void readsIdsVersionAndProduct_data();
    void readsIdsVersionAndProduct();
    void skipsNodesWithoutIdOrDescriptor();
    void readsOnlyBoundedRegularFiles_data();
    void readsOnlyBoundedRegularFiles();
    void hidrawPathsFollowCollections();
    void hidrawQueryOnlyOpenReadsDetails();
    void hidrawReadsANodeOncePerPlug();
    void hidrawRefusesUnknownPaths_data();
    void hidrawRefusesUnknownPaths();
    void hidrawReadsOnlyItsCollectionsReports();
    void hidrawPutsIdZeroBeforeUnnumberedReports();
};

void TestSysfsHidReader::readsIdsVersionAndProduct_data()
{
    QTest::addColumn<QString>("hidId");
    QTest::addColumn<QString>("hidName");
    QTest::addColumn<QString>("usbProduct");
    QTest::addColumn<QString>("bcd");
    QTest::addColumn<int>("vendor");
    QTest::addColumn<int>("product");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("productString");

    // Vendor and product come from the hex fields of HID_ID, the version from bcdDevice read as
    // hex, and the USB product string wins over the HID name.
    QTest::newRow("usb device") << "0003:00003A5C:00004219" << "Maker Corvo Wren" << "Corvo Wren" << "0112"
                                << 0x3A5C << 0x4219 << 0x0112 << "Corvo Wren";
    // Without a USB parent (e.g. another bus) the HID name is all there is.
    QTest::newRow("no usb parent") << "0005:0000046E:00005577" << "BT Mouse" << "" << ""
                                   << 0x046E << 0x5577 << 0 << "BT Mouse";
}

void TestSysfsHidReader::readsIdsVersionAndProduct()
{
    QFETCH(QString, hidId);
    QFETCH(QString, hidName);
    QFETCH(QString, usbProduct);
    QFETCH(QString, bcd);

    SysfsFixture fixture;
    // The first argument is the node number, which names hidraw0 in the class folder and in the
    // dev folder.
    QVERIFY(fixture.addNode(0, hidId, hidName, FixtureDescriptor::plainMouse(), usbProduct, bcd));
    const QVector<SysfsHidNode> nodes = SysfsHidReader(fixture.sysfs(), fixture.dev()).nodes();
    QCOMPARE(nodes.size(), 1);
    const SysfsHidNode &node = nodes.at(0);
    QCOMPARE(node.name, QStringLiteral("hidraw0"));
    QCOMPARE(node.devicePath, fixture.dev() + QStringLiteral("/hidraw0"));
    QTEST(int(node.vendorId), "vendor");
    QTEST(int(node.productId), "product");
    QTEST(int(node.versionNumber), "version");
    QTEST(node.product, "productString");
    // The descriptor bytes are handed on exactly as read, without parsing.
    QCOMPARE(node.reportDescriptor, FixtureDescriptor::plainMouse());
}

void TestSysfsHidReader::skipsNodesWithoutIdOrDescriptor()
{
    SysfsFixture fixture;
    // Of the four nodes, hidraw1 has an unparsable HID_ID and hidraw2 loses its descriptor below,
    // so only hidraw0 and hidraw10 are expected to remain.
    QVERIFY(fixture.addNode(0, QStringLiteral("0003:00003A5C:00004117"), QStringLiteral("A"), FixtureDescriptor::plainMouse()));
    QVERIFY(fixture.addNode(1, QStringLiteral("garbled"), QStringLiteral("B"), FixtureDescriptor::plainMouse()));
    QVERIFY(fixture.addNode(10, QStringLiteral("0003:00003A5C:0000421B"), QStringLiteral("C"), FixtureDescriptor::plainMouse()));
    QVERIFY(fixture.addNode(2, QStringLiteral("0003:00003A5C:0000421C"), QStringLiteral("D"), FixtureDescriptor::plainMouse()));
    // The class entry's device is a link, so the link is resolved to the real device folder, and
    // the file is removed there.
    QDir(QFileInfo(fixture.sysfs() + QStringLiteral("/class/hidraw/hidraw2/device/report_descriptor")).canonicalPath())
        .remove(QStringLiteral("report_descriptor"));

    const QVector<SysfsHidNode> nodes = SysfsHidReader(fixture.sysfs(), fixture.dev()).nodes();
    QCOMPARE(nodes.size(), 2);
    // Sorted by number, not by name (hidraw10 after hidraw0).
    QCOMPARE(nodes.at(0).name, QStringLiteral("hidraw0"));
    QCOMPARE(nodes.at(1).name, QStringLiteral("hidraw10"));
}

void TestSysfsHidReader::readsOnlyBoundedRegularFiles_data()
{
    QTest::addColumn<QString>("hidId");    // of hidraw0; hidraw1 beside it is a plain mouse
    QTest::addColumn<QString>("file");     // of hidraw0's device folder, replaced by:
    QTest::addColumn<QString>("with");     // "fifo", "link:<target>" or "bytes"
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("read"); // what nodes() gives

    const QString lark = QStringLiteral("0003:00003A5C:0000421B");
    // The same format as the lines built in readsOnlyBoundedRegularFiles: name, vendor:product and
    // version in four-digit lowercase hex.
    const QString mouse = QStringLiteral("hidraw1 046e:1234 v0000");
    const QStringList onlyMouse{mouse};
    const QByteArray uevent = "HID_ID=" + lark.toLatin1() + "\nHID_NAME=Lark\n";
    // Each of these would hang the scan or read until memory runs out.
    QTest::newRow("uevent a FIFO") << lark << "uevent" << "fifo" << QByteArray() << onlyMouse;
    QTest::newRow("uevent from /dev/zero") << lark << "uevent" << "link:/dev/zero" << QByteArray() << onlyMouse;
    QTest::newRow("descriptor a FIFO") << lark << "report_descriptor" << "fifo" << QByteArray() << onlyMouse;
    QTest::newRow("descriptor from /dev/zero") << lark << "report_descriptor" << "link:/dev/zero" << QByteArray()
                                               << onlyMouse;
    // A well-formed uevent padded with a 64 KiB field: the whole node is dropped, not read in
    // part.
    QTest::newRow("uevent past a few KiB") << lark << "uevent" << "bytes"
                                           << uevent + "HID_PHYS=" + QByteArray(64 * 1024, 'x') + "\n" << onlyMouse;
    QTest::newRow("descriptor past the kernel's largest")
        << lark << "report_descriptor" << "bytes" << QByteArray(4097, '\x05') << onlyMouse;
    // Exactly 4096 bytes is still read, while 4097 is not, so the bound includes 4096; the bytes
    // are accepted without being parsed.
    QTest::newRow("descriptor of the kernel's largest size")
        << lark << "report_descriptor" << "bytes" << QByteArray(4096, '\x05')
        << QStringList{QStringLiteral("hidraw0 3a5c:421b v0112"), mouse};
    // Version and product string are only extras: the node is read without them.
    QTest::newRow("version a FIFO") << lark << "../../bcdDevice" << "fifo" << QByteArray()
                                    << QStringList{QStringLiteral("hidraw0 3a5c:421b v0000"), mouse};
    QTest::newRow("product string from /dev/zero") << lark << "../../product" << "link:/dev/zero" << QByteArray()
                                                   << QStringList{QStringLiteral("hidraw0 3a5c:421b v0112"), mouse};
    // HID_ID's fields are printed with 32 bits: cut to 16, these would pass for a Tovik receiver.
    QTest::newRow("vendor past 16 bits") << "0003:00013A5C:00001804" << "" << "" << QByteArray() << onlyMouse;
    QTest::newRow("product past 16 bits") << "0003:00003A5C:00011804" << "" << "" << QByteArray() << onlyMouse;
    QTest::newRow("bus past 16 bits") << "10003:00003A5C:00001804" << "" << "" << QByteArray() << onlyMouse;
    // Every field at 0xFFFF is still accepted, so the 16-bit limit is inclusive. Rows with an
    // empty file and with replace nothing and only vary HID_ID.
    QTest::newRow("largest ids") << "FFFF:0000FFFF:0000FFFF" << "" << "" << QByteArray()
                                 << QStringList{QStringLiteral("hidraw0 ffff:ffff v0112"), mouse};
}

void TestSysfsHidReader::readsOnlyBoundedRegularFiles()
{
    QFETCH(QString, hidId);
    QFETCH(QString, file);
    QFETCH(QString, with);
    QFETCH(QByteArray, bytes);

    SysfsFixture fixture;
    QVERIFY(fixture.addNode(0, hidId, QStringLiteral("Lark"), FixtureDescriptor::plainMouse(), QStringLiteral("Corvo Lark"),
                            QStringLiteral("0112")));
    QVERIFY(fixture.addNode(1, QStringLiteral("0003:0000046E:00001234"), QStringLiteral("Mouse"), FixtureDescriptor::plainMouse()));
    // The name is resolved inside hidraw0's device folder, so relative names like ../../product
    // reach the parent.
    const QString path = fixture.deviceFile(0, file);
    // An empty with matches no branch and leaves the files as the fixture wrote them.
    if (with == QLatin1String("fifo"))
        QVERIFY(SysfsFixture::replaceWithFifo(path));
    else if (with.startsWith(QLatin1String("link:")))
        QVERIFY(SysfsFixture::replaceWithLink(path, with.mid(5)));
    else if (with == QLatin1String("bytes"))
        QVERIFY(SysfsFixture::replaceWithBytes(path, bytes));

    QStringList read;
    for (const SysfsHidNode &node : SysfsHidReader(fixture.sysfs(), fixture.dev()).nodes()) {
        // Each field is padded to four lowercase hex digits, so the version 0x0112 prints as v0112
        // and a missing one as v0000.
        read << QStringLiteral("%1 %2:%3 v%4")
                    .arg(node.name)
                    .arg(node.vendorId, 4, 16, QLatin1Char('0'))
                    .arg(node.productId, 4, 16, QLatin1Char('0'))
                    .arg(node.versionNumber, 4, 16, QLatin1Char('0'));
    }
    QTEST(read, "read");
}

void TestSysfsHidReader::hidrawPathsFollowCollections()
{
    SysfsFixture fixture;
    QVERIFY(fixture.addNode(0, QStringLiteral("0003:0000046E:00001234"), QStringLiteral("Mouse"), FixtureDescriptor::plainMouse()));
    QVERIFY(fixture.addNode(1, QStringLiteral("0003:00003A5C:0000421B"), QStringLiteral("Lark"), FixtureDescriptor::twoVendorCollections(),
                    QStringLiteral("Corvo Lark"), QStringLiteral("0112")));
    // A node with one collection keeps its bare dev path, while a node with two gets one path per
    // collection with a two-digit &col suffix counted from 01.
    HidrawBackend backend(fixture.sysfs(), fixture.dev());
    QCOMPARE(backend.enumeratePaths(),
             (QStringList{fixture.dev() + QStringLiteral("/hidraw0"), fixture.dev() + QStringLiteral("/hidraw1&col01"),
                          fixture.dev() + QStringLiteral("/hidraw1&col02")}));
}

void TestSysfsHidReader::hidrawQueryOnlyOpenReadsDetails()
{
    SysfsFixture fixture;
    QVERIFY(fixture.addNode(1, QStringLiteral("0003:00003A5C:0000421B"), QStringLiteral("Lark"), FixtureDescriptor::twoVendorCollections(),
                    QStringLiteral("Corvo Lark"), QStringLiteral("0112")));
    HidrawBackend backend(fixture.sysfs(), fixture.dev());
    // The node with two collections gives one info per collection, each with its own caps and
    // value caps but the same ids and product string.
    const QVector<HidDeviceInfo> infos = backend.enumerate();
    QCOMPARE(infos.size(), 2);
    QCOMPARE(int(infos.at(0).attributes.vendorId), 0x3A5C);
    QCOMPARE(int(infos.at(0).attributes.productId), 0x421B);
    QCOMPARE(int(infos.at(0).attributes.versionNumber), 0x0112);
    QCOMPARE(infos.at(0).product, QStringLiteral("Corvo Lark"));
    QCOMPARE(int(infos.at(0).caps.featureReportByteLength), 6);
    QCOMPARE(int(infos.at(1).caps.featureReportByteLength), 1032);
    QCOMPARE(int(infos.at(1).featureValueCaps.last().reportId), 7);

    // A query-only handle carries no reports.
    const HidHandle handle = backend.open(infos.at(0).path, HidAccess::QueryOnly);
    QVERIFY(handle != InvalidHidHandle);
    // Feature reports start with their report id, 6 here, and the rest stays zero.
    std::uint8_t report[6] = {6, 0x81};
    QVERIFY(!backend.setFeature(handle, report, sizeof report));
    QCOMPARE(backend.lastError(), HidError::AccessDenied);
    QVERIFY(backend.close(handle));
    // A handle is invalid once closed, so a second close fails and reports InvalidHandle.
    QVERIFY(!backend.close(handle));
    QCOMPARE(backend.lastError(), HidError::InvalidHandle);
}

namespace {

// What a scan sees: each path (under the device root) with its ids and product string.
QStringList seen(HidrawBackend &backend, const SysfsFixture &fixture)
{
    // The dev root and the slash after it are cut off, leaving names like hidraw1&col01.
    QStringList lines;
    for (const HidDeviceInfo &info : backend.enumerate()) {
        lines << QStringLiteral("%1 %2:%3 %4")
                     .arg(info.path.mid(fixture.dev().size() + 1))
                     .arg(info.attributes.vendorId, 4, 16, QLatin1Char('0'))
                     .arg(info.attributes.productId, 4, 16, QLatin1Char('0'))
                     .arg(info.product);
    }
    return lines;
}

} // namespace

void TestSysfsHidReader::hidrawReadsANodeOncePerPlug()
{
    SysfsFixture fixture;
    const QString mouse = QStringLiteral("0003:0000046E:00001234");
    QVERIFY(fixture.addNode(0, mouse, QStringLiteral("Mouse"), FixtureDescriptor::plainMouse()));
    QVERIFY(fixture.addNode(1, QStringLiteral("0003:00003A5C:0000421B"), QStringLiteral("Lark"),
                            FixtureDescriptor::twoVendorCollections(), QStringLiteral("Corvo Lark"), QStringLiteral("0112")));
    HidrawBackend backend(fixture.sysfs(), fixture.dev());
    const QStringList first{QStringLiteral("hidraw0 046e:1234 Mouse"), QStringLiteral("hidraw1&col01 3a5c:421b Corvo Lark"),
                            QStringLiteral("hidraw1&col02 3a5c:421b Corvo Lark")};
    QCOMPARE(seen(backend, fixture), first);

    // The files of a node a scan has read are not read again while it stays plugged (the kernel
    // never changes them): rewritten in place, they go unseen.
    const QString lark = QFileInfo(fixture.classEntry(1) + QStringLiteral("/device")).canonicalFilePath();
    QFile uevent(lark + QStringLiteral("/uevent"));
    QVERIFY(uevent.open(QIODevice::WriteOnly | QIODevice::Truncate));
    uevent.write("HID_ID=0003:00003A5C:00004219\nHID_NAME=Rewritten\n");
    uevent.close();
    // The cached details are returned, so the rewritten id and name do not show.
    QCOMPARE(seen(backend, fixture), first);

    // Plugged again under the same name, as another mouse; a removed node; a new node.
    QVERIFY(fixture.removeNode(1));
    QVERIFY(fixture.addNode(1, QStringLiteral("0003:00003A5C:00004123"), QStringLiteral("Crane"),
                            FixtureDescriptor::plainMouse(), QStringLiteral("Varen Crane"), QStringLiteral("0200")));
    QCOMPARE(seen(backend, fixture),
             (QStringList{QStringLiteral("hidraw0 046e:1234 Mouse"), QStringLiteral("hidraw1 3a5c:4123 Varen Crane")}));
    // A removed node leaves the list, and a new node with the old mouse's ids is read afresh under
    // its own number, listed after hidraw1 because the numbers are compared as numbers.
    QVERIFY(fixture.removeNode(0));
    QVERIFY(fixture.addNode(12, mouse, QStringLiteral("Other mouse"), FixtureDescriptor::plainMouse()));
    QCOMPARE(seen(backend, fixture),
             (QStringList{QStringLiteral("hidraw1 3a5c:4123 Varen Crane"), QStringLiteral("hidraw12 046e:1234 Other mouse")}));

    // An open that no scan went before sees a plug too.
    QVERIFY(fixture.removeNode(12));
    QVERIFY(fixture.addNode(12, QStringLiteral("0003:00003A5C:00004118"), QStringLiteral("Egret"),
                            FixtureDescriptor::plainMouse()));
    HidDeviceInfo info;
    QVERIFY(backend.readDeviceInfo(fixture.dev() + QStringLiteral("/hidraw12"), info));
    QCOMPARE(int(info.attributes.productId), 0x4118);
    QCOMPARE(info.product, QStringLiteral("Egret"));
    QVERIFY(fixture.removeNode(12));
    // Once the node is gone, the lookup fails with NotFound instead of returning what it read
    // before.
    QVERIFY(!backend.readDeviceInfo(fixture.dev() + QStringLiteral("/hidraw12"), info));
    QCOMPARE(backend.lastError(), HidError::NotFound);
}

void TestSysfsHidReader::hidrawRefusesUnknownPaths_data()
{
    QTest::addColumn<QString>("relative");
    // The fixture's hidraw1 has two collections, so only &col01 and &col02 can be opened; each row
    // here misses that by number, form or node.
    QTest::newRow("collection past the last") << "/hidraw1&col03";
    QTest::newRow("several collections, no suffix") << "/hidraw1";
    QTest::newRow("no such node") << "/hidraw7";
    QTest::newRow("not a hidraw path") << "/mouse0";
    QTest::newRow("collection zero") << "/hidraw1&col00";
    QTest::newRow("suffix without a number") << "/hidraw1&col";
    QTest::newRow("suffix on its own") << "/&col01";
    QTest::newRow("number past an int") << "/hidraw1&col99999999999";
}

void TestSysfsHidReader::hidrawRefusesUnknownPaths()
{
    QFETCH(QString, relative);
    SysfsFixture fixture;
    QVERIFY(fixture.addNode(1, QStringLiteral("0003:00003A5C:0000421B"), QStringLiteral("Lark"), FixtureDescriptor::twoVendorCollections()));
    HidrawBackend backend(fixture.sysfs(), fixture.dev());
    // Every refused path gives the same error, NotFound, before any file is opened.
    QCOMPARE(backend.open(fixture.dev() + relative, HidAccess::QueryOnly), InvalidHidHandle);
    QCOMPARE(backend.lastError(), HidError::NotFound);
}

namespace {

// The node as a FIFO: reads, polls and writes behave as on a device node, so the report
// handling around them can be checked without a device.
int makeFifoNode(const QString &path)
{
    // mkfifo fails if the path already exists, so the device file the fixture made is removed
    // first.
    QFile::remove(path);
    if (::mkfifo(path.toLocal8Bit().constData(), 0600) != 0)
        return -1;
    return 0;
}

void feed(int fd, const QByteArray &bytes)
{
    // The whole report must go out in one write, or the test fails here.
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
}

} // namespace

void TestSysfsHidReader::hidrawReadsOnlyItsCollectionsReports()
{
    SysfsFixture fixture;
    QVERIFY(fixture.addNode(1, QStringLiteral("0003:00003A5C:0000421B"), QStringLiteral("Lark"), FixtureDescriptor::twoVendorCollections()));
    const QString node = fixture.dev() + QStringLiteral("/hidraw1");
    QCOMPARE(makeFifoNode(node), 0);
    HidrawBackend backend(fixture.sysfs(), fixture.dev());
    // The backend opens the FIFO for reading first; opening a FIFO write-only with O_NONBLOCK
    // fails when no reader has it open, so the writer below must come after.
    const HidHandle handle = backend.open(node + QStringLiteral("&col01"), HidAccess::ReadWrite);
    QVERIFY2(handle != InvalidHidHandle, hidErrorName(backend.lastError()));
    const int writer = ::open(node.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
    QVERIFY(writer >= 0);

    std::uint8_t buffer[40] = {};
    std::size_t received = 0;
    // Nothing has been written yet, so the 20 ms wait ends in a Timeout error.
    QVERIFY(!backend.readInput(handle, buffer, sizeof buffer, 20, &received));
    QCOMPARE(backend.lastError(), HidError::Timeout);

    // Report 7 belongs to the other collection of the node and is passed over.
    feed(writer, hexBytes("07 AA BB"));
    QVERIFY(!backend.readInput(handle, buffer, sizeof buffer, 20, &received));
    // Id 6 followed by 32 bytes, a full input report of this collection.
    QByteArray ours = hexBytes("06") + QByteArray(32, '\x5C');
    feed(writer, ours);
    QVERIFY(backend.readInput(handle, buffer, sizeof buffer, 200, &received));
    // The report is returned whole, its id byte included.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buffer), int(received)), ours);

    // A buffer shorter than the report gets only what fits.
    feed(writer, ours);
    std::uint8_t small[4] = {};
    // The read still succeeds with a short buffer, and received shows the four bytes copied, not
    // the length of the report.
    QVERIFY(backend.readInput(handle, small, sizeof small, 200, &received));
    QCOMPARE(received, std::size_t(4));

    // Output reports must have the collection's length; feature calls need a real node.
    QVERIFY(!backend.writeOutput(handle, buffer, 32));
    QCOMPARE(backend.lastError(), HidError::InvalidArgument);
    std::uint8_t feature[6] = {6, 0x81};
    // Feature reports need an ioctl on the node, which fails on a FIFO, so the failure shows as a
    // system error code rather than a refusal by the backend.
    QVERIFY(!backend.setFeature(handle, feature, sizeof feature));
    QVERIFY(backend.lastSystemError() != 0);
    ::close(writer);
    QVERIFY(backend.close(handle));
}

void TestSysfsHidReader::hidrawPutsIdZeroBeforeUnnumberedReports()
{
    SysfsFixture fixture;
    QVERIFY(fixture.addNode(0, QStringLiteral("0003:0000046E:00001234"), QStringLiteral("Mouse"), FixtureDescriptor::plainMouse()));
    const QString node = fixture.dev() + QStringLiteral("/hidraw0");
    QCOMPARE(makeFifoNode(node), 0);
    HidrawBackend backend(fixture.sysfs(), fixture.dev());
    // Read access is enough for input reports.
    const HidHandle handle = backend.open(node, HidAccess::Read);
    QVERIFY(handle != InvalidHidHandle);
    const int writer = ::open(node.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
    QVERIFY(writer >= 0);
    // The plain mouse declares no report ids, so these four bytes are report data with no id in
    // front.
    feed(writer, hexBytes("01 FF 02 00"));
    std::uint8_t buffer[5] = {};
    std::size_t received = 0;
    QVERIFY(backend.readInput(handle, buffer, sizeof buffer, 200, &received));
    // The backend puts id 0 in front, so callers find the id in the first byte whether the device
    // numbers its reports or not, and received counts that byte too.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buffer), int(received)), hexBytes("00 01 FF 02 00"));
    ::close(writer);
}

QTEST_GUILESS_MAIN(TestSysfsHidReader)
#include "tst_SysfsHidReader.moc"
