// The device controller's firmware-update control against the virtual Tovik mouse and its
// boot loader: the signals the dialogs follow, the result events and the request limit.

#include "ControllerTestSupport.h"
#include "common/FirmwareImage.h"
#include "device/update/FwUpdate.h"
#include "platform/hid/virtual/VirtualTovikBootLoader.h"
#include "platform/hid/virtual/VirtualTovikMouse.h"

#include <QFile>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

namespace {

// Writes a firmware image of the given size and version into the app directory and returns its
// path.
QString writeFirmware(const AppDirFixture &dir, const QString &name, int size, std::uint32_t version)
{
    return writtenFile(dir.filePath(name), firmwareImage(size, version));
}

// Progress signals are dropped from the order checks because how many are sent depends on the
// image size.
const QStringList Progress{QStringLiteral("sig_ProcessVaule")};

} // namespace

class TestDCDataHandleFirmware : public QObject
{
    Q_OBJECT

private slots:
    void init() { quietDebugLog(); }
    void updateOverTheCableBringsTheMouseBack();
    void failedUpdateReportsSeven_data();
    void failedUpdateReportsSeven();
    void the36thRequestOnlyWarns();
    void busyWhileTheUpdateRunsInTheControllerThread();
    void endingIsRefusedWhileAnImageIsWritten();
    void noWriteStartsOnceTheProgramIsEnding();
};

void TestDCDataHandleFirmware::updateOverTheCableBringsTheMouseBack()
{
    VirtualBench bench;
    AppDirFixture appDir;
    RecordingEventSink events;
    // plug returns the base device type; the cast gives access to the Tovik mouse's firmware
    // version.
    auto mouse = std::static_pointer_cast<VirtualTovikMouse>(bench.backend.plug(QStringLiteral("kestrel")));
    DCDataHandle dc;
    SignalOrder order(&dc);
    QSignalSpy percent(&dc, &DCDataHandle::sig_ProcessVaule);

    dc.slot_UpdateFirmwareTovik(writeFirmware(appDir, QStringLiteral("newFirmware.MTP"), 700, 0x61),
                                QStringLiteral("kestrel"));

    // The order runs from stopping the device-check timer, through warnings 13 and 8 on each side
    // of the update, to restarting the timer; 8 is the success warning here, and
    // failedUpdateReportsSeven expects 7 in its place.
    QCOMPARE(order.namesWithout(Progress),
             (QStringList{"sig_StopCheckDeviceTimer", "warning 13", "sig_Update", "sig_closeUpdatingWidget",
                          "warning 8", "sig_CloseUpdateMouseDialog", "sig_StartCheckDeviceTimer"}));
    QCOMPARE(percent.last().at(0).toInt(), 100);
    QCOMPARE(percent.first().at(0).toInt(), 4); // 48 of 700 bytes sent: 6 %, times 0.8
    // One result event, labelled with success plus the model word passed to the slot.
    QCOMPARE(events.labels(QStringLiteral("固件更新结果")), QStringList{QStringLiteral("成功_kestrel")});
    QVERIFY(mouse->isPlugged());
    // The mouse came back running the new image's version.
    QCOMPARE(mouse->firmwareVersion(), std::uint32_t(0x61));
    QVERIFY(!dc.isUpdatingFirmware());
}

// mouseTouched says whether the mouse received any report before the failure.
void TestDCDataHandleFirmware::failedUpdateReportsSeven_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("mouseTouched");
    QTest::newRow("a hex file is refused before the mouse is touched") << "fw.HEX" << 700 << "falcon" << false;
    QTest::newRow("an empty file too") << "fw.MTP" << 0 << "falcon" << false;
    QTest::newRow("a model not updated over HID has no ids") << "fw.MTP" << 700 << "lark" << false;
    QTest::newRow("the boot loader never answers") << "fw.MTP" << 700 << "falcon" << true;
}

void TestDCDataHandleFirmware::failedUpdateReportsSeven()
{
    QFETCH(QString, fileName);
    QFETCH(int, size);
    QFETCH(QString, word);
    QFETCH(bool, mouseTouched);
    VirtualBench bench;
    AppDirFixture appDir;
    RecordingEventSink events;
    auto mouse = std::static_pointer_cast<VirtualTovikMouse>(bench.backend.plug(QStringLiteral("falcon")));
    // The boot loader is set never to answer, so an update that gets as far as jumping to it
    // cannot finish.
    auto loader = bench.backend.knownDevice(QStringLiteral("falcon-bootloader"));
    loader->setFault(VirtualFault::MissingAnswer);
    DCDataHandle dc;
    SignalOrder order(&dc);
    const QString path = writeFirmware(appDir, fileName, size, 0x61);

    dc.slot_UpdateFirmwareTovik(path, word);

    QCOMPARE(order.namesWithout(Progress),
             (QStringList{"sig_StopCheckDeviceTimer", "warning 13", "sig_Update", "sig_closeUpdatingWidget",
                          "warning 7", "sig_StartCheckDeviceTimer"}));
    // The failure event carries the model word, whatever the cause of the failure.
    QCOMPARE(events.labels(QStringLiteral("固件更新结果")), QStringList{QStringLiteral("失败_") + word});
    QCOMPARE(!mouse->log().isEmpty(), mouseTouched);
    // A mouse that was sent to its boot loader stays unplugged; one that was never touched stays
    // plugged.
    QCOMPARE(mouse->isPlugged(), !mouseTouched);
    // The version stays at the falcon's 0x21, since no image was written in any row.
    QCOMPARE(mouse->firmwareVersion(), std::uint32_t(0x21));
    QVERIFY(!dc.isUpdatingFirmware());
}

void TestDCDataHandleFirmware::the36thRequestOnlyWarns()
{
    VirtualBench bench;
    AppDirFixture appDir;
    RecordingEventSink events;
    auto mouse = bench.backend.plug(QStringLiteral("falcon"));
    DCDataHandle dc;
    const QString refused = writeFirmware(appDir, QStringLiteral("fw.hex"), 100, 1);
    // Each refused hex file still counts as a request and records a result event.
    for (int i = 0; i < DCDataHandle::MaxUpdateRequests; ++i)
        dc.slot_UpdateFirmwareTovik(refused, QStringLiteral("falcon"));
    QCOMPARE(events.labels(QStringLiteral("固件更新结果")).size(), DCDataHandle::MaxUpdateRequests);
    // The order is recorded only from here on, so just the last request's signals are compared.
    SignalOrder order(&dc);
    events.clear();

    dc.slot_UpdateFirmwareTovik(writeFirmware(appDir, QStringLiteral("fw.MTP"), 100, 1), QStringLiteral("falcon"));

    QCOMPARE(order.names(), QStringList{"warning 14"});
    QVERIFY(events.events().isEmpty());
    QVERIFY(mouse->log().isEmpty());
    QVERIFY(dc.isUpdatingFirmware()); // the warning offers only leaving the program
    QVERIFY(!dc.isTransferringFirmware()); // and leaving must work: nothing is being written
    // The loop's MaxUpdateRequests calls plus this one make 36.
    QCOMPARE(dc.updateRequestCount(), 36);
}

void TestDCDataHandleFirmware::busyWhileTheUpdateRunsInTheControllerThread()
{
    VirtualBench bench;
    AppDirFixture appDir;
    RecordingEventSink events;
    // Only the boot loader is plugged, so the update writes to it directly.
    bench.backend.plug(QStringLiteral("falcon-bootloader"));
    auto *dc = new DCDataHandle;
    QThread thread;
    dc->moveToThread(&thread);
    thread.start();
    // What the dialog sees while the update blocks the controller's thread.
    QList<bool> busyDuringUpdate;
    // Direct connection makes the lambda run in the controller's thread in the middle of the
    // update, reading both flags while the write is under way.
    connect(dc, &DCDataHandle::sig_ProcessVaule, this,
            [&busyDuringUpdate, dc](int) {
                busyDuringUpdate << dc->isUpdatingFirmware() << dc->isTransferringFirmware();
            },
            Qt::DirectConnection);
    QSignalSpy result(dc, &DCDataHandle::sig_CloseUpdateMouseDialog);

    // The queued call makes the update run in the controller's thread instead of the test thread.
    QMetaObject::invokeMethod(dc, "slot_UpdateFirmwareTovik", Qt::QueuedConnection,
                              Q_ARG(QString, writeFirmware(appDir, QStringLiteral("fw.bin"), 3000, 0x70)),
                              Q_ARG(QString, QStringLiteral("falcon")));
    QTRY_COMPARE_WITH_TIMEOUT(result.count(), 1, 30000);
    QTRY_VERIFY(!dc->isUpdatingFirmware());
    QVERIFY(!dc->isTransferringFirmware());
    QVERIFY(!busyDuringUpdate.isEmpty());
    // Every progress signal saw both flags true: the controller reported itself busy the whole
    // time.
    QVERIFY(!busyDuringUpdate.contains(false));

    QMetaObject::invokeMethod(dc, "deleteLater", Qt::QueuedConnection);
    thread.quit();
    QVERIFY(thread.wait(30000));
}

// The program asks before it ends: not while the image goes to the mouse (a write cut short
// leaves it in its boot loader), again once the write is over.
void TestDCDataHandleFirmware::endingIsRefusedWhileAnImageIsWritten()
{
    VirtualBench bench;
    AppDirFixture appDir;
    RecordingEventSink events;
    auto loader = std::static_pointer_cast<VirtualTovikBootLoader>(bench.backend.plug(QStringLiteral("falcon-bootloader")));
    DCDataHandle dc;
    QList<bool> endingAllowed;
    // dc lives in the test thread, so the lambda runs inside the update at each progress step and
    // asks whether the program may end right then.
    connect(&dc, &DCDataHandle::sig_ProcessVaule, this, [&] { endingAllowed << dc.shutFirmwareWrites(); });

    dc.slot_UpdateFirmwareTovik(writeFirmware(appDir, QStringLiteral("fw.bin"), 3000, 0x70), QStringLiteral("falcon"));

    QVERIFY(!endingAllowed.isEmpty());
    QVERIFY(!endingAllowed.contains(true));
    // The boot loader ran exactly one image, and the refused requests to end did not stop it.
    QCOMPARE(loader->runCount(), 1);
    QCOMPARE(events.labels(QStringLiteral("固件更新结果")), QStringList{QStringLiteral("成功_falcon")});
    // Once the write is over, the request to end is accepted.
    QVERIFY(dc.shutFirmwareWrites());
}

// A request queued behind the program's end (the user closed the window just after "升级")
// must not start a write the end would cut.
void TestDCDataHandleFirmware::noWriteStartsOnceTheProgramIsEnding()
{
    VirtualBench bench;
    AppDirFixture appDir;
    RecordingEventSink events;
    auto mouse = std::static_pointer_cast<VirtualTovikMouse>(bench.backend.plug(QStringLiteral("falcon")));
    DCDataHandle dc;
    // Ending is accepted first, and the update request comes after it.
    QVERIFY(dc.shutFirmwareWrites());
    SignalOrder order(&dc);

    dc.slot_UpdateFirmwareTovik(writeFirmware(appDir, QStringLiteral("fw.bin"), 3000, 0x70), QStringLiteral("falcon"));

    // Neither the warning nor the update signal appears, the mouse gets no report, and no result
    // event is recorded.
    QVERIFY(!order.names().contains(QStringLiteral("warning 13")));
    QVERIFY(!order.names().contains(QStringLiteral("sig_Update")));
    QVERIFY(mouse->log().isEmpty());
    QVERIFY(mouse->isPlugged());
    QVERIFY(events.labels(QStringLiteral("固件更新结果")).isEmpty());
    QVERIFY(!dc.isTransferringFirmware());
    // The controller stays shut after refusing the request.
    QVERIFY(dc.shutFirmwareWrites());
}

QTEST_GUILESS_MAIN(TestDCDataHandleFirmware)
#include "moc_ControllerTestSupport.cpp"
#include "tst_DCDataHandleFirmware.moc"
