// The raw HID trace below the transports: every report through the backend gives one line
// with its direction, path, length and all its bytes; a failed transfer names its error.
#include "common/VirtualBench.h"
#include "platform/hid/Hid.h"
#include "platform/hid/HidTrace.h"
#include "platform/hid/virtual/VirtualCorvoMouse.h"

#include <QtTest>

namespace {

QStringList traceLines(const LogCapture &log)
{
    // Keeps only the lines of the trace category, so other logging cannot break the comparisons.
    return log.lines(lcHidTrace().categoryName());
}

// The line a report of the device log gives, as the trace writes it.
QString expectedLine(const VirtualReportLogEntry &entry, const QString &path)
{
    // '>' marks host-to-device transfers, '<' device-to-host ones.
    static const QMap<VirtualReportKind, QString> kinds{
        {VirtualReportKind::SetFeature, "> set-feature"}, {VirtualReportKind::GetFeature, "< get-feature"},
        {VirtualReportKind::Output, "> output"},          {VirtualReportKind::Input, "< input"},
        {VirtualReportKind::GetInputReport, "< get-input-report"}};
    // E.g. "HID > set-feature <path> 6 bytes: 91 01 00 00 00 00".
    return QStringLiteral("HID %1 %2 %3 bytes: %4")
        .arg(kinds.value(entry.kind), path)
        .arg(entry.bytes.size())
        .arg(QString::fromLatin1(entry.bytes.toHex(' ')));
}

} // namespace

class TestHidTrace : public QObject
{
    Q_OBJECT

private slots:
    void oneLinePerTransferWithAllBytes();
    void failedTransfersNameTheError_data();
    void failedTransfersNameTheError();
    void theCategorySwitchesTheTraceOff();
};

void TestHidTrace::oneLinePerTransferWithAllBytes()
{
    // Installed as the process-wide backend, the one the transports reach.
    VirtualBench bench;
    VirtualHidBackend &backend = bench.backend;
    VirtualHost host{backend};
    // Collection 0 carries the command reports and collection 1 the bulk output, as opened below.
    auto mouse = backend.plugNew<VirtualCorvoMouse>(5, VirtualCorvoMouse::Layout::TwoCollections);
    const HidHandle command = host.open(mouse, 0);
    const HidHandle bulk = host.open(mouse, 1);
    const QString commandPath = backend.pathOf(*mouse, 0);
    const QString bulkPath = backend.pathOf(*mouse, 1);

    // Capture starts after the handles are open, so the trace must match the device log entry for
    // entry, in order.
    LogCapture trace;
    QVERIFY(host.setFeature(command, VirtualCorvoMouse::CommandReportId, hexBytes("91 01"), 6));
    // Advances by the device's data-ready delay before the answer is fetched.
    ClockWait::Sleep(VirtualCorvoMouse::DataReadyDelayMs);
    QCOMPARE(host.getFeature(command, VirtualCorvoMouse::CommandReportId, 6).size(), 6);
    QCOMPARE(host.readInput(command, 300).size(), 33);
    QVERIFY(host.setFeature(command, VirtualCorvoMouse::CommandReportId, hexBytes("13 01 02 00 02"), 6));
    QVERIFY(host.writeOutput(bulk, VirtualCorvoMouse::BulkReportId, QByteArray(32, char(0xA7))));
    // The first byte names the report; the rest start at zero.
    std::uint8_t asked[33] = {VirtualCorvoMouse::CommandReportId};
    // Goes through Hid::backend() instead of the host, which is the same backend the bench
    // installed.
    QVERIFY(Hid::backend().getInputReport(command, asked, sizeof asked));

    const QVector<VirtualReportLogEntry> log = mouse->log();
    QStringList expected;
    for (const VirtualReportLogEntry &entry : log)
        expected << expectedLine(entry, entry.collection == 0 ? commandPath : bulkPath);
    // The calls above run set-feature, get-feature, input, set-feature, output, get-input-report,
    // so index 4 is the output report of 32 0xA7 bytes.
    QCOMPARE(traceLines(trace), expected);
    // The whole 33-byte output report, not a cut-down start of it.
    QVERIFY(traceLines(trace).at(4).endsWith(QString(" a7").repeated(32)));
}

void TestHidTrace::failedTransfersNameTheError_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("line");
    // The system error number is 0 in every one of these, so only the name tells them apart.
    QTest::newRow("no answer") << "missing answer" << "< get-feature %1 6 bytes failed: time-out";
    QTest::newRow("no input report") << "no input" << "< input %1 33 bytes failed: time-out";
    QTest::newRow("unplugged") << "unplugged" << "> set-feature %1 6 bytes failed: device gone";
    QTest::newRow("busy") << "busy" << "> set-feature %1 6 bytes failed: busy";
}

void TestHidTrace::failedTransfersNameTheError()
{
    QFETCH(QString, situation);
    QFETCH(QString, line);
    VirtualBench bench;
    VirtualHidBackend &backend = bench.backend;
    VirtualHost host{backend};
    auto mouse = backend.plugNew<VirtualCorvoMouse>(5, VirtualCorvoMouse::Layout::TwoCollections);
    const HidHandle command = host.open(mouse, 0);
    const QString path = backend.pathOf(*mouse, 0);

    LogCapture trace;
    bool ok = true;
    if (situation == "missing answer") {
        mouse->setFault(VirtualFault::MissingAnswer);
        ok = !host.getFeature(command, VirtualCorvoMouse::CommandReportId, 6).isEmpty();
    } else if (situation == "no input") {
        // No command was sent, so nothing is queued and the 100 ms read times out.
        ok = !host.readInput(command, 100).isEmpty();
    } else {
        // Unplugged after the handle was opened, so the handle still exists when the transfer
        // fails.
        if (situation == "unplugged")
            backend.unplug(mouse);
        else
            mouse->setFault(VirtualFault::Busy);
        ok = host.setFeature(command, VirtualCorvoMouse::CommandReportId, hexBytes("81"), 6);
    }
    QVERIFY(!ok);
    QCOMPARE(backend.lastSystemError(), 0);
    // Exactly one line per failure; the rows omit the "HID " prefix and the path, which are added
    // here.
    QCOMPARE(traceLines(trace), QStringList{QStringLiteral("HID ") + line.arg(path)});
}

void TestHidTrace::theCategorySwitchesTheTraceOff()
{
    // A backend that was never installed still traces, so the trace comes from the backend object
    // itself.
    VirtualHidBackend backend;
    VirtualHost host{backend};
    auto mouse = backend.plugNew<VirtualCorvoMouse>(5, VirtualCorvoMouse::Layout::TwoCollections);
    const HidHandle command = host.open(mouse, 0);
    LogCapture trace;
    // Turns off debug output of the trace category; the empty rules restore the defaults before
    // the second transfer.
    QLoggingCategory::setFilterRules(QStringLiteral("corvo.hid.trace.debug=false"));
    QVERIFY(host.setFeature(command, VirtualCorvoMouse::CommandReportId, hexBytes("81"), 6));
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(traceLines(trace).isEmpty());
    QVERIFY(host.setFeature(command, VirtualCorvoMouse::CommandReportId, hexBytes("81"), 6));
    // With the rule cleared, the same transfer produces exactly one line.
    QCOMPARE(traceLines(trace).size(), 1);
}

QTEST_GUILESS_MAIN(TestHidTrace)
#include "tst_HidTrace.moc"
