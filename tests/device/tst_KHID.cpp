/*
 * Tests the KHID helpers against a virtual HID backend instead of hardware. Each test builds a
 * VirtualBench, plugs virtual Corvo mice into its backend and calls one KHID entry point directly:
 * interface enumeration, detail reading, opening a handle, output and feature writes, or buffer
 * printing. Results are checked against what the backend itself reports, such as its path list and
 * the reports each virtual mouse recorded. DebugCapture replaces the Qt message handler for the
 * span of a scope, so that printBuffer's debug output can be compared line by line.
 */
#include "common/VirtualBench.h"
#include "device/common/KHID.h"
#include "platform/hid/VendorIds.h"
#include "platform/hid/virtual/VirtualCorvoMouse.h"

#include <QtTest>

namespace {

// Collects the debug lines written while it lives.
struct DebugCapture
{
    // A function-local static so that the capture-less lambda installed as the message handler can
    // reach the list; a lambda with captures would not convert to the QtMessageHandler function
    // pointer.
    static QStringList &lines()
    {
        static QStringList list;
        return list;
    }
    // The handler that was installed before this capture, put back by the destructor.
    QtMessageHandler previous;
    DebugCapture()
    {
        // Cleared on every construction, so a capture holds only the lines written during its own
        // lifetime; the list is shared, so two live captures would see the same lines.
        lines().clear();
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
            // Only QtDebugMsg lines are kept; other message types are dropped here and are not
            // passed on to the previous handler.
            if (type == QtDebugMsg)
                lines().append(message);
        });
    }
    // Restoring the previous handler ends the capture, so debug output after this scope is no
    // longer collected.
    ~DebugCapture() { qInstallMessageHandler(previous); }
};

} // namespace

class TestKHID : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { quietDebugLog(); }

    void enumerateSeesEveryReadableInterface();
    void callbackCanEndTheWalk();
    void unopenableInterfaceIsSkipped();
    void detailCarriesEveryAttribute();
    void writeDataSplitsIntoReports_data();
    void writeDataSplitsIntoReports();
    void sendFeatureSendsTheBufferAsGiven();
    void openHandleFailsOnAMissingPath();
    void printBufferLines();
};

void TestKHID::enumerateSeesEveryReadableInterface()
{
    VirtualBench bench;
    // Together the two mice expose three readable interfaces, as the size check below expects; the
    // second mouse uses the single-collection layout.
    bench.backend.plugNew<VirtualCorvoMouse>(5);
    bench.backend.plugNew<VirtualCorvoMouse>(3, VirtualCorvoMouse::Layout::OneCollection);
    QStringList paths;
    // The callback leaves its bool argument untouched, so the walk runs through every interface.
    KHID::enumerate([&](KHID::KHidDetail detail, bool &) { paths << detail.path; });
    // QStringList comparison is order-sensitive, so enumerate must visit interfaces in the same
    // order as the backend lists them.
    QCOMPARE(paths, bench.backend.enumeratePaths());
    QCOMPARE(paths.size(), 3);
}

void TestKHID::callbackCanEndTheWalk()
{
    VirtualBench bench;
    bench.backend.plugNew<VirtualCorvoMouse>(5);
    bench.backend.plugNew<VirtualCorvoMouse>(3);
    int calls = 0;
    // Clearing goOn on the first call stops the walk, even though several interfaces are plugged
    // in.
    KHID::enumerate([&](KHID::KHidDetail, bool &goOn) {
        ++calls;
        goOn = false;
    });
    QCOMPARE(calls, 1);
}

void TestKHID::unopenableInterfaceIsSkipped()
{
    VirtualBench bench;
    auto lark = bench.backend.plugNew<VirtualCorvoMouse>(5);
    auto wren = bench.backend.plugNew<VirtualCorvoMouse>(3);
    // The lark cannot be opened, so only the wren's interfaces are reported: two entries with the
    // same product id and none from the lark.
    lark->setFault(VirtualFault::FailOpen);
    QList<int> products;
    KHID::enumerate([&](KHID::KHidDetail detail, bool &) { products << detail.productId; });
    QCOMPARE(products, QList<int>({0x4219, 0x4219}));
}

void TestKHID::detailCarriesEveryAttribute()
{
    VirtualBench bench;
    auto lark = bench.backend.plugNew<VirtualCorvoMouse>(5);
    // Index 1 selects the lark's second interface, the one carrying the feature report checked
    // below.
    const QString path = bench.backend.pathOf(*lark, 1);
    KHID::KHidDetail detail;
    QVERIFY(KHID::readHidDetail(path.toStdString(), detail));
    QCOMPARE(detail.path, path);
    QCOMPARE(detail.vendorId, VendorIds::SupportedMice);
    QCOMPARE(detail.productId, std::uint16_t(0x421B));
    QCOMPARE(detail.versionNumber, lark->attributes().versionNumber);
    QCOMPARE(detail.product, QStringLiteral("Corvo Lark"));
    // Capabilities are read from the interface as well: a 1032-byte feature report and one feature
    // value cap whose report id is the mouse's bulk report.
    QCOMPARE(detail.caps.usagePage, std::uint16_t(0xFF01));
    QCOMPARE(detail.caps.featureReportByteLength, std::uint16_t(1032));
    QCOMPARE(detail.featureValueCaps.size(), 1);
    QCOMPARE(int(detail.featureValueCaps.first().reportId), int(VirtualCorvoMouse::BulkReportId));
    // An unknown path makes readHidDetail return false.
    QVERIFY(!KHID::readHidDetail("/virtual/none", detail));
}

void TestKHID::writeDataSplitsIntoReports_data()
{
    // Each row gives the bytes written, the output reports expected at 33 bytes each, and how many
    // data bytes the last report holds.
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("reports");
    QTest::addColumn<int>("lastDataBytes");
    QTest::newRow("one whole report") << 33 << 1 << 33;
    // 40 bytes give one full report of 33 and a second with the remaining 7, followed by 26 zero
    // bytes.
    QTest::newRow("a tail padded with zeros") << 40 << 2 << 7;
}

void TestKHID::writeDataSplitsIntoReports()
{
    QFETCH(int, total);
    QFETCH(int, reports);
    QFETCH(int, lastDataBytes);
    VirtualBench bench;
    auto lark = bench.plugStub(VendorIds::SupportedMice, 0x421B);
    // The handle starts invalid, so the QVERIFY below depends only on openHandle filling it in.
    HidHandle handle = InvalidHidHandle;
    QVERIFY(KHID::openHandle(bench.backend.pathOf(*lark, 0).toStdString(), handle));
    QByteArray data(total, '\0');
    // Every byte gets a distinct value (0x40 + i), so a byte that lands in the wrong place or the
    // wrong report shows up in the comparisons.
    for (int i = 0; i < total; ++i)
        data[i] = char(0x40 + i);
    // The last argument is the report length that the data is cut into.
    QVERIFY(KHID::writeDataToHandle(handle, reinterpret_cast<const std::uint8_t *>(data.constData()), std::size_t(total), 33));
    const QVector<QByteArray> sent = lark->reports(VirtualReportKind::Output);
    QCOMPARE(sent.size(), reports);
    // The last report's data starts at offset (reports - 1) * 33: for 40 bytes that is offset 33,
    // which leaves 7 bytes.
    QCOMPARE(sent.last().left(lastDataBytes), data.mid((reports - 1) * 33));
    // The rest of the last report must be zeros; in the 33-byte row nothing is left over, and both
    // sides are empty.
    QCOMPARE(sent.last().mid(lastDataBytes), QByteArray(33 - lastDataBytes, '\0'));
    // The handle from openHandle is closed through the backend before the bench goes away.
    bench.backend.close(handle);
}

void TestKHID::sendFeatureSendsTheBufferAsGiven()
{
    VirtualBench bench;
    auto lark = bench.backend.plugNew<VirtualCorvoMouse>(5);
    HidHandle handle = InvalidHidHandle;
    QVERIFY(KHID::openHandle(bench.backend.pathOf(*lark, 0).toStdString(), handle));
    const QByteArray report = hexBytes("06 81 00 00 00 00");
    QVERIFY(KHID::sendFeatureToHandle(handle, reinterpret_cast<const std::uint8_t *>(report.constData()), 6));
    // The mouse recorded exactly one SetFeature report, byte for byte the buffer that was passed
    // in.
    QCOMPARE(lark->reports(VirtualReportKind::SetFeature), QVector<QByteArray>({report}));
    bench.backend.unplug(lark);
    // After the mouse is unplugged, the same handle can no longer send, and the call returns
    // false.
    QVERIFY(!KHID::sendFeatureToHandle(handle, reinterpret_cast<const std::uint8_t *>(report.constData()), 6));
    bench.backend.close(handle);
}

void TestKHID::openHandleFailsOnAMissingPath()
{
    VirtualBench bench;
    // A non-invalid start value shows that a failed openHandle resets the handle to
    // InvalidHidHandle.
    HidHandle handle = 7;
    QVERIFY(!KHID::openHandle("/virtual/hid9&col01", handle));
    QCOMPARE(handle, InvalidHidHandle);
}

void TestKHID::printBufferLines()
{
    QStringList lines;
    {
        DebugCapture capture;
        const std::uint8_t bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 0xAB, 0x0C};
        // With 8 bytes per line, 10 bytes give a header line, a size line, one line of 8 entries
        // and one of 2: four lines.
        KHID::printBuffer(bytes, sizeof bytes, 8);
        // The lines are copied while the capture is still live, before the destructor restores the
        // old handler.
        lines = DebugCapture::lines();
    }
    QCOMPARE(lines.size(), 4);
    // endsWith leaves anything in front of the message text unchecked.
    QVERIFY(lines.at(0).endsWith(QLatin1String("----- print buffer -----")));
    QVERIFY(lines.at(1).endsWith(QLatin1String("bufferSize: 10")));
    QVERIFY(lines.at(2).endsWith(QLatin1String("[ 0:0x 0] [ 1:0x 1] [ 2:0x 2] [ 3:0x 3] [ 4:0x 4] [ 5:0x 5] [ 6:0x 6] [ 7:0x 7] ")));
    // Each entry is the index and its lowercase hex value, both space-padded to two characters, so
    // 0x0C prints as "0x c".
    QVERIFY(lines.at(3).endsWith(QLatin1String("[ 8:0xab] [ 9:0x c] ")));
}

QTEST_GUILESS_MAIN(TestKHID)
#include "tst_KHID.moc"
