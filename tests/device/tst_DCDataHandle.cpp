// The device controller against the virtual devices: opening, release, the page fill and its
// thread, and the signal sequences of the setting operations.

#include "ControllerTestSupport.h"
#include "device/common/CurrentMouseType.h"
#include "platform/hid/VendorIds.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

namespace {

// The vendor id every open in these tests passes alongside the product id.
constexpr USHORT Vid = VendorIds::SupportedMice;

} // namespace

class TestDCDataHandle : public QObject
{
    Q_OBJECT

private slots:
    void init() { quietDebugLog(); }

    void bootLoaderIsNotOpened();
    void unknownProductIdFailsWithNoType();
    void openAgainAfterNothingWasOpened();
    void setPageDataRunsInTheControllerThread();
    void settingWithoutADeviceIsAFailedWrite_data();
    void settingWithoutADeviceIsAFailedWrite();
};

void TestDCDataHandle::bootLoaderIsNotOpened()
{
    ControllerBench c;
    // The boot loader's product id is rejected before anything happens: no signal is emitted and
    // no event is recorded.
    c.bench.backend.plug(QStringLiteral("falcon-bootloader"));
    c.dc.slot_OpenDevice(VendorIds::TovikBootLoaderProduct, Vid);
    QVERIFY(c.order.names().isEmpty());
    QVERIFY(c.events.events().isEmpty());
}

void TestDCDataHandle::unknownProductIdFailsWithNoType()
{
    ControllerBench c;
    // A nonzero type is set beforehand so that its reset to 0 on failure can be seen.
    currentMouseType = 9;
    c.dc.slot_OpenDevice(0x1234, Vid);
    QCOMPARE(c.order.names(), QStringList{"sig_OpenDeviceResult"});
    QCOMPARE(c.lastOpenResult(), result(false, 0, false));
    QCOMPARE(currentMouseType, 0);
    QVERIFY(!c.dc.hasDevice());
}

void TestDCDataHandle::openAgainAfterNothingWasOpened()
{
    ControllerBench c;
    // With no earlier open to repeat, opening again reports the same failed result as an unknown
    // product id.
    c.dc.slot_OpenDeviceAgain();
    QCOMPARE(c.lastOpenResult(), result(false, 0, false));
}

void TestDCDataHandle::setPageDataRunsInTheControllerThread()
{
    VirtualBench bench;
    AppDirFixture appDir;
    MouseConfigControl::instance();
    auto *dc = new DCDataHandle;
    QThread thread;
    dc->moveToThread(&thread);
    thread.start();
    QList<QThread *> ranIn;
    QMutex mutex;
    // The mutex is needed because note runs in the controller's thread while the test thread polls
    // the list.
    auto note = [&] {
        QMutexLocker lock(&mutex);
        ranIn << QThread::currentThread();
    };
    // Direct connections run note in whichever thread emits, so the recorded thread shows where
    // each signal came from.
    connect(dc, &DCDataHandle::sig_ShowLoadingDialog, this, note, Qt::DirectConnection);
    connect(dc, &DCDataHandle::sig_EndLoadingDialog, this, note, Qt::DirectConnection);

    // The call comes from the test thread, yet both signals must come from the controller's
    // thread, so setPageData has to pass its work over to that thread.
    dc->setPageData(); // as the main window calls it, from its own thread

    QTRY_COMPARE([&] { QMutexLocker lock(&mutex); return ranIn.size(); }(), 2);
    QCOMPARE(ranIn, (QList<QThread *>{&thread, &thread}));
    // deleteLater is queued into the controller's thread so that dc is deleted there before the
    // thread's event loop stops.
    QMetaObject::invokeMethod(dc, "deleteLater", Qt::QueuedConnection);
    thread.quit();
    QVERIFY(thread.wait(30000));
}

void TestDCDataHandle::settingWithoutADeviceIsAFailedWrite_data()
{
    QTest::addColumn<QString>("slot");
    QTest::newRow("DPI list") << "dpi";
    QTest::newRow("report rate") << "rate";
    QTest::newRow("colour") << "colour";
    QTest::newRow("button") << "button";
    QTest::newRow("OLED behaviour") << "oled";
    QTest::newRow("list macro") << "listMacro";
    QTest::newRow("picture") << "picture";
}

void TestDCDataHandle::settingWithoutADeviceIsAFailedWrite()
{
    QFETCH(QString, slot);
    ControllerBench c;
    if (slot == "dpi")
        c.dc.slot_setCPIListValueOnMouse({800, 1600}, {1, 1});
    else if (slot == "rate")
        c.dc.slot_ChangeUsbReportRate(2);
    else if (slot == "colour")
        c.dc.slot_SetMouseColor(false, 0x0080FF);
    else if (slot == "button")
        c.dc.slot_ChangeButtonToKey(4, 0x41, 0, 21);
    else if (slot == "oled")
        c.dc.slot_SetOLEDScreenpParameter(2);
    else if (slot == "listMacro")
        c.dc.slot_WriteListMacro({QStringLiteral("a.json")});
    else if (slot == "picture")
        c.dc.slot_WriteImageToMouse(QStringLiteral("1"));
    // Without a device, every setting slot opens the loading dialog, raises warning 32 right after
    // it, closes the dialog last, never raises warning 37, and records exactly one failure event.
    const QStringList names = c.order.names();
    QCOMPARE(names.first(), QStringLiteral("sig_ShowLoadingDialog"));
    QCOMPARE(names.mid(1, 1), QStringList{"warning 32"});
    QCOMPARE(names.last(), QStringLiteral("sig_EndLoadingDialog"));
    QVERIFY(!names.contains(QStringLiteral("warning 37")));
    QCOMPARE(c.events.labels(QStringLiteral("读取或写入鼠标数据失败")).size(), 1);
}

QTEST_GUILESS_MAIN(TestDCDataHandle)
#include "moc_ControllerTestSupport.cpp"
#include "tst_DCDataHandle.moc"
