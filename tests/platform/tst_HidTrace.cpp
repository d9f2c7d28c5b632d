// The raw HID trace below the transports: every report through the backend gives one line
// with its direction, path, length and all its bytes; a failed transfer names its error.
#include "VirtualHost.h"
#include "platform/FakeClock.h"
#include "platform/hid/Hid.h"
#include "platform/hid/HidTrace.h"
#include "platform/hid/virtual/VirtualCorvoMouse.h"

#include <QMutex>
#include <QtTest>

namespace {

// The lines of the trace category while it lives; other messages pass as before.
class TraceCapture
{
public:
    TraceCapture()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&TraceCapture::handle);
    }
    ~TraceCapture() { qInstallMessageHandler(m_previous); }
    TraceCapture(const TraceCapture &) = delete;
    TraceCapture &operator=(const TraceCapture &) = delete;

    QStringList lines() const
    {
        QMutexLocker locker(&s_mutex);
        return s_lines;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        if (QLatin1String(context.category) != QLatin1String(lcHidTrace().categoryName()))
            return;
        QMutexLocker locker(&s_mutex);
        s_lines << message;
    }

    QtMessageHandler m_previous = nullptr;
    static QMutex s_mutex;
    static QStringList s_lines;
};

QMutex TraceCapture::s_mutex;
QStringList TraceCapture::s_lines;

// The line a report of the device log gives, as the trace writes it.
QString expectedLine(const VirtualReportLogEntry &entry, const QString &path)
{
    static const QMap<VirtualReportKind, QString> kinds{
        {VirtualReportKind::SetFeature, "> set-feature"}, {VirtualReportKind::GetFeature, "< get-feature"},
        {VirtualReportKind::Output, "> output"},          {VirtualReportKind::Input, "< input"},
        {VirtualReportKind::GetInputReport, "< get-input-report"}};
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
    ScopedFakeClock clock{0};
    VirtualHidBackend backend;
    // Through the process-wide entry, as the transports reach the backend.
    ScopedHidBackend use(&backend);
    VirtualHost host{backend};
    auto mouse = backend.plugNew<VirtualCorvoMouse>(5, VirtualCorvoMouse::Layout::TwoCollections);
    const HidHandle command = host.open(mouse, 0);
    const HidHandle bulk = host.open(mouse, 1);
    const QString commandPath = backend.pathOf(*mouse, 0);
    const QString bulkPath = backend.pathOf(*mouse, 1);

    TraceCapture trace;
    QVERIFY(host.setFeature(command, VirtualCorvoMouse::CommandReportId, hexBytes("91 01"), 6));
    ClockWait::Sleep(VirtualCorvoMouse::DataReadyDelayMs);
    QCOMPARE(host.getFeature(command, VirtualCorvoMouse::CommandReportId, 6).size(), 6);
    QCOMPARE(host.readInput(command, 300).size(), 33);
    QVERIFY(host.setFeature(command, VirtualCorvoMouse::CommandReportId, hexBytes("13 01 02 00 02"), 6));
    QVERIFY(host.writeOutput(bulk, VirtualCorvoMouse::BulkReportId, QByteArray(32, char(0xA7))));
    std::uint8_t asked[33] = {VirtualCorvoMouse::CommandReportId};
    QVERIFY(Hid::backend().getInputReport(command, asked, sizeof asked));

    const QVector<VirtualReportLogEntry> log = mouse->log();
    QStringList expected;
    for (const VirtualReportLogEntry &entry : log)
        expected << expectedLine(entry, entry.collection == 0 ? commandPath : bulkPath);
    QCOMPARE(trace.lines(), expected);
    // The whole 33-byte output report, not a cut-down start of it.
    QVERIFY(trace.lines().at(4).endsWith(QString(" a7").repeated(32)));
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
    ScopedFakeClock clock{0};
    VirtualHidBackend backend;
    VirtualHost host{backend};
    auto mouse = backend.plugNew<VirtualCorvoMouse>(5, VirtualCorvoMouse::Layout::TwoCollections);
    const HidHandle command = host.open(mouse, 0);
    const QString path = backend.pathOf(*mouse, 0);

    TraceCapture trace;
    bool ok = true;
    if (situation == "missing answer") {
        mouse->setFault(VirtualFault::MissingAnswer);
        ok = !host.getFeature(command, VirtualCorvoMouse::CommandReportId, 6).isEmpty();
    } else if (situation == "no input") {
        ok = !host.readInput(command, 100).isEmpty();
    } else {
        if (situation == "unplugged")
            backend.unplug(mouse);
        else
            mouse->setFault(VirtualFault::Busy);
        ok = host.setFeature(command, VirtualCorvoMouse::CommandReportId, hexBytes("81"), 6);
    }
    QVERIFY(!ok);
    QCOMPARE(backend.lastSystemError(), 0);
    QCOMPARE(trace.lines(), QStringList{QStringLiteral("HID ") + line.arg(path)});
}

void TestHidTrace::theCategorySwitchesTheTraceOff()
{
    VirtualHidBackend backend;
    VirtualHost host{backend};
    auto mouse = backend.plugNew<VirtualCorvoMouse>(5, VirtualCorvoMouse::Layout::TwoCollections);
    const HidHandle command = host.open(mouse, 0);
    TraceCapture trace;
    QLoggingCategory::setFilterRules(QStringLiteral("corvo.hid.trace.debug=false"));
    QVERIFY(host.setFeature(command, VirtualCorvoMouse::CommandReportId, hexBytes("81"), 6));
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(trace.lines().isEmpty());
    QVERIFY(host.setFeature(command, VirtualCorvoMouse::CommandReportId, hexBytes("81"), 6));
    QCOMPARE(trace.lines().size(), 1);
}

QTEST_GUILESS_MAIN(TestHidTrace)
#include "tst_HidTrace.moc"
