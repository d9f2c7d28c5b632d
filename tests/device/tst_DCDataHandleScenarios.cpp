// The device controller with each family's manager against the virtual mice: opening every
// family and a mismatched receiver, the Corvo firmware floor, the signal sequence of each
// setting operation, pairing, battery and the firmware update over a receiver.

#include "ControllerTestSupport.h"
#include "device/common/CurrentMouseType.h"
#include "platform/hid/VendorIds.h"
#include "platform/hid/virtual/VirtualCorvoMouse.h"
#include "platform/hid/virtual/VirtualTovikMouse.h"
#include "platform/hid/virtual/VirtualTovikReceiver.h"
#include "profile/stores/ConfigQueries.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Vendor id passed to every slot_OpenDevice call in these tests; only the product id changes from
// row to row.
constexpr USHORT Vid = VendorIds::SupportedMice;
// Sub-path of the configuration store; opensEachFamily expects the default configuration name to
// exist there for the opened type.
const QString ConfigSub = QStringLiteral("AFile/ConfigJsonFile");

const QStringList Frame{QStringLiteral("sig_ShowLoadingDialog"), QStringLiteral("sig_EndLoadingDialog")};

} // namespace

class TestDCDataHandleScenarios : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so each starts with debug logging
    // quieted.
    void init() { quietDebugLog(); }

    void opensEachFamily_data();
    void opensEachFamily();
    void corvoFirmwareFloor_data();
    void corvoFirmwareFloor();
    void failedProfileReadStillOpens();
    void pageFillFollowsTheSelectedFile();
    void receiverPairedWithAnotherMouseIsRefused();
    void settingSequences_data();
    void settingSequences();
    void settingOnAVanishedMouseWarns_data();
    void settingOnAVanishedMouseWarns();
    void listMacroIsStoredUnderTheListButtons();
    void failedPictureWriteWarns();
    void releaseAndDestroy();
    void destroyWhileUpdatesAreBlockedKeepsTheDevice();
    void pairingSucceedsWhenTheReceiverLeavesPairing();
    void pairingTimesOutAfter200Ticks();
    void pairingNeedsAReceiver_data();
    void pairingNeedsAReceiver();
    void batteryOverTheReceiverIsFiltered();
    void updateOverTheReceiverIsRefused();
};

// One row per family: the product id to open, the mouse type the controller must report, and
// whether it counts as wireless. A receiver row can share its type with the cable row: ibis on
// 0x4132 and its receiver on 0x4133 both report type 10, and only the wireless flag differs.
void TestDCDataHandleScenarios::opensEachFamily_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pid");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("wireless");
    QTest::newRow("plover") << "plover" << 0x4117 << 2 << false;
    QTest::newRow("finch") << "finch" << 0x421C << 6 << false;
    QTest::newRow("osprey") << "osprey" << 0x4122 << 8 << false;
    QTest::newRow("crane") << "crane" << 0x4123 << 7 << false;
    QTest::newRow("egret") << "egret" << 0x4118 << 13 << false;
    QTest::newRow("falcon on its cable") << "falcon" << 0x4130 << 9 << false;
    QTest::newRow("ibis on its cable") << "ibis" << 0x4132 << 10 << false;
    QTest::newRow("merlin on its cable") << "merlin" << 0x4137 << 16 << false;
    QTest::newRow("kestrel receiver") << "kestrel-receiver" << 0x180B << 17 << true;
    QTest::newRow("ibis receiver") << "ibis-receiver" << 0x4133 << 10 << true;
}

// Opens the named virtual device, then checks what the controller reported along the way: the open
// result, the global current type, the remembered product id, the wireless flag, three event
// labels, one version signal, no warning 32, a default configuration on disk, and
// sig_OpenDeviceResult as the final signal.
void TestDCDataHandleScenarios::opensEachFamily()
{
    QFETCH(QString, name);
    QFETCH(int, pid);
    QFETCH(int, type);
    QFETCH(bool, wireless);
    ControllerBench c;

    QCOMPARE(c.open(name, USHORT(pid), type), result(true, type, wireless));

    QCOMPARE(currentMouseType, type);
    QCOMPARE(int(c.dc.lastOpenedPidValue()), pid);
    QCOMPARE(c.dc.isWirelessDevice(), wireless);
    const QString word = getMouseModelName(type);
    // The plug-in and open-success labels are this prefix, chosen by the wireless flag, followed
    // by the model name; the read label carries the bare model name.
    const QString kind = wireless ? QStringLiteral("无线") : QStringLiteral("有线");
    QCOMPARE(c.events.labels(QStringLiteral("设备插入")), QStringList{kind + word});
    QCOMPARE(c.events.labels(QStringLiteral("从鼠标读取数据")), QStringList{word});
    QCOMPARE(c.events.labels(QStringLiteral("打开设备成功")), QStringList{kind + word});
    // Exactly one version report per open; failedProfileReadStillOpens shows it is absent when the
    // profile read fails.
    QCOMPARE(c.order.names().count(QStringLiteral("sig_VersionNumber")), 1);
    QVERIFY(!c.order.warnings().contains(QStringLiteral("warning 32")));
    QVERIFY(isConfigNameExists(QStringLiteral("默认配置"), type, ConfigSub));
    // The open result must come after every page and version signal that the open emitted.
    QCOMPARE(c.order.names().last(), QStringLiteral("sig_OpenDeviceResult"));
}

// Versions on either side of the floor: plover (type 2) is refused at 2.04 and opens at 2.05; wren
// (type 3) is refused at 1.07; finch (type 6) opens at 1.08.
void TestDCDataHandleScenarios::corvoFirmwareFloor_data()
{
    QTest::addColumn<QString>("name"); // for the row's reading only
    QTest::addColumn<int>("pid");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("opens");
    QTest::newRow("plover 2.04 is too old") << "plover" << 0x4117 << 2 << 2 << 4 << false;
    QTest::newRow("plover 2.05 passes") << "plover" << 0x4117 << 2 << 2 << 5 << true;
    QTest::newRow("wren 1.07 is too old") << "wren" << 0x4219 << 3 << 1 << 7 << false;
    QTest::newRow("finch 1.08 passes") << "finch" << 0x421C << 6 << 1 << 8 << true;
}

// Plugs a Corvo mouse with the row's version, writes the factory configuration, opens it, and
// expects one of two outcomes: success without warning 380, or no open result at all, warning 380
// alone, and the device kept.
void TestDCDataHandleScenarios::corvoFirmwareFloor()
{
    QFETCH(QString, name);
    QFETCH(int, pid);
    QFETCH(int, type);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, opens);
    ControllerBench c;
    // The firmware version the program checks is the device's own version number.
    const auto layout = type == 2 ? VirtualCorvoMouse::Layout::OneCollection : VirtualCorvoMouse::Layout::TwoCollections;
    // The major version goes in the high byte and the minor in the low byte: 2.05 gives (2 << 8) |
    // 5 = 0x0205, and 1.07 gives 0x0107. Type 2 gets the one-collection layout; every other row
    // gets two collections.
    c.bench.backend.plugNew<VirtualCorvoMouse>(type, layout, (major << 8) | minor);
    writeFactoryConfig(type);

    c.dc.slot_OpenDevice(USHORT(pid), Vid);

    if (opens) {
        QCOMPARE(c.openResult.last(), result(true, type, false));
        QVERIFY(!c.order.warnings().contains(QStringLiteral("warning 380")));
    } else {
        // A refused firmware emits no sig_OpenDeviceResult at all, not even a failed one.
        QCOMPARE(c.openResult.count(), 0);
        QCOMPARE(c.order.warnings(), QStringList{"warning 380"});
        QVERIFY(c.dc.hasDevice()); // kept for the firmware dialog
    }
}


// With every mouse command failing, the open still reports success for type 16; warning 32 is the
// only warning, no version signal follows, and one read-or-write failure event names the model.
void TestDCDataHandleScenarios::failedProfileReadStillOpens()
{
    ControllerBench c;
    auto mouse = c.bench.backend.plug(QStringLiteral("merlin"));
    // The fault is set before the open, so the reads the open performs already fail.
    mouse->setFault(VirtualFault::CommandFailed);
    writeFactoryConfig(16);

    c.dc.slot_OpenDevice(0x4137, Vid);

    // Warning 32, and the open goes on to report success, as it always has.
    QCOMPARE(c.order.warnings(), QStringList{"warning 32"});
    QCOMPARE(c.openResult.last(), result(true, 16, false));
    QVERIFY(!c.order.names().contains(QStringLiteral("sig_VersionNumber")));
    QCOMPARE(c.events.labels(QStringLiteral("读取或写入鼠标数据失败")), QStringList{"merlin"});
}

// After an open and a selected configuration, setPageData must emit its page signals in a fixed
// order inside the loading signals, and send the report rate stored for that configuration.
void TestDCDataHandleScenarios::pageFillFollowsTheSelectedFile()
{
    ControllerBench c;
    QCOMPARE(c.open(QStringLiteral("falcon"), 0x4130, 9), result(true, 9, false));
    const int id = c.selectDefaultConfig();
    QSignalSpy rate(&c.dc, &DCDataHandle::sig_SetCurrentReportRate);
    // Cleared after the open, so only the signals from setPageData are compared.
    c.order.clear();

    c.dc.setPageData();

    QCOMPARE(c.order.names(),
             (QStringList{"sig_ShowLoadingDialog", "sig_SetOLEDPointerAndLightIntensityOnPage", "sig_SetCurrentDPIListValue",
                          "sig_SetCurrentReportRate", "sig_SetLightParameterOnPage", "sig_RefreashMouseButtonDataList",
                          "sig_EndLoadingDialog"}));
    // The expected rate is read back through JsonHandle for type 9 and the selected id, which ties
    // the page value to the stored file.
    QCOMPARE(rate.first().at(0).toInt(), JsonHandle::getReportRate(9, id));
}

// A kestrel receiver whose paired mouse identifies as another model is refused. The test expects a
// failed result for type 17, warning 44, a mismatch event and an open-failure event, and the
// receiver left with no paired mouse.
void TestDCDataHandleScenarios::receiverPairedWithAnotherMouseIsRefused()
{
    ControllerBench c;
    auto receiver = std::static_pointer_cast<VirtualTovikReceiver>(c.bench.backend.plug(QStringLiteral("kestrel-receiver")));
    // Its mouse says it is a falcon.
    receiver->pairedMouse()->setMemory(0x0004, hexBytes("3041"));
    writeFactoryConfig(17);

    c.dc.slot_OpenDevice(0x180B, Vid);

    // The failed result still carries type 17 and the wireless flag.
    QCOMPARE(c.openResult.last(), result(false, 17, true));
    QCOMPARE(c.order.warnings(), QStringList{"warning 44"});
    QCOMPARE(c.events.labels(QStringLiteral("接收器与鼠标不匹配")), QStringList{"Ibis_Falcon"});
    QCOMPARE(c.events.labels(QStringLiteral("打开设备失败")), QStringList{QStringLiteral("无线kestrel")});
    // The receiver was told to pair anew and to forget its mouse.
    QVERIFY(!receiver->pairedMouse());
}

// Each row gives the setting slot to call, the signals expected between the show and end loading
// signals, and the event action and label that must be logged. An empty action means no event is
// checked.
void TestDCDataHandleScenarios::settingSequences_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QStringList>("between"); // what comes between overlay on and off
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("label");
    QTest::newRow("DPI list") << "dpi" << QStringList{} << QString() << QString();
    // Rate code 2 is logged as Hz500; the next row logs code 7 as Hz125.
    QTest::newRow("report rate 2") << "rate" << QStringList{} << "改USB报告率" << "Hz500";
    QTest::newRow("report rate 7 counts as 125 Hz") << "rate7" << QStringList{} << "改USB报告率" << "Hz125";
    // The colour 0x0080FF is logged as (255,128,0), so the low byte is taken as red: 0xFF, 0x80
    // and 0x00 give 255, 128 and 0.
    QTest::newRow("logo colour") << "colour" << QStringList{"sig_RefreashMouseColorOnPage"} << "改颜色_Logo"
                                 << "(255,128,0)";
    QTest::newRow("logo light mode") << "mode" << QStringList{"sig_RefreashMouseLightModeOnPage"} << "改灯光模式_Logo"
                                     << "呼吸模式";
    QTest::newRow("logo brightness") << "brightness" << QStringList{"sig_RefreashMouseContinueLightDegreeOnPage"}
                                     << "改灯光常亮亮度_Logo" << "2";
    QTest::newRow("logo breathing speed") << "speed" << QStringList{"sig_RefreashMouseBreathRateOnPage"}
                                          << "改灯光常亮亮度_Logo" << "3";
    QTest::newRow("button to a key") << "button" << QStringList{"sig_RefreashMouseButtonDataList"} << QString()
                                     << QString();
}

// Opens a falcon, selects the default configuration, clears both logs, calls one setting slot,
// then checks the signal sequence and the logged event.
void TestDCDataHandleScenarios::settingSequences()
{
    QFETCH(QString, slot);
    QFETCH(QStringList, between);
    QFETCH(QString, action);
    QFETCH(QString, label);
    ControllerBench c;
    QCOMPARE(c.open(QStringLiteral("falcon"), 0x4130, 9), result(true, 9, false));
    c.selectDefaultConfig();
    c.order.clear();
    c.events.clear();

    // The slot name from the data table picks the call; an unknown name calls nothing, and the
    // sequence check below then fails.
    if (slot == "dpi")
        c.dc.slot_setCPIListValueOnMouse({800, 1600, 3200, 4000, 5000, 6000, 8000}, {1, 1, 1, 1, 1, 1, 1});
    else if (slot == "rate")
        c.dc.slot_ChangeUsbReportRate(2);
    else if (slot == "rate7")
        c.dc.slot_ChangeUsbReportRate(7);
    else if (slot == "colour")
        c.dc.slot_SetMouseColor(false, 0x0080FF);
    else if (slot == "mode")
        c.dc.slot_setMouseLightMode(false, 2);
    else if (slot == "brightness")
        c.dc.slot_MouseContinueLightDegree(false, 2);
    else if (slot == "speed")
        c.dc.slot_MouseBreathSpeed(false, 3);
    else if (slot == "button")
        c.dc.slot_ChangeButtonToKey(4, 0x41, 0, 21);

    const QStringList names = c.order.names();
    // For rate 7 only the two ends of the sequence are checked, since what lies between depends on
    // whether the mouse accepts the code.
    if (slot == "rate7") {
        // Whether the mouse takes it is the model's business; the event names 125 Hz either way.
        QCOMPARE(names.first(), QStringLiteral("sig_ShowLoadingDialog"));
        QCOMPARE(names.last(), QStringLiteral("sig_EndLoadingDialog"));
    } else {
        // Every other row expects an exact sequence: show, then the row's refresh signals, then
        // end.
        QCOMPARE(names, QStringList{"sig_ShowLoadingDialog"} + between + QStringList{"sig_EndLoadingDialog"});
    }
    // Only rows with an action check the event log.
    if (!action.isEmpty())
        QCOMPARE(c.events.labels(action), QStringList{label});
}

// Each row lists the exact signals once the mouse is gone. Warning 32 follows the show signal
// directly; for the colour and button rows the page refresh still comes before the end signal.
void TestDCDataHandleScenarios::settingOnAVanishedMouseWarns_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("report rate") << "rate" << QStringList{"sig_ShowLoadingDialog", "warning 32", "sig_EndLoadingDialog"};
    QTest::newRow("wheel colour keeps refreshing the row")
        << "colour" << QStringList{"sig_ShowLoadingDialog", "warning 32", "sig_RefreashMouseColorOnPage", "sig_EndLoadingDialog"};
    QTest::newRow("button refreshes in both outcomes")
        << "button" << QStringList{"sig_ShowLoadingDialog", "warning 32", "sig_RefreashMouseButtonDataList", "sig_EndLoadingDialog"};
}

// The falcon is unplugged after a successful open, so the write in each slot goes to a device that
// is no longer there.
void TestDCDataHandleScenarios::settingOnAVanishedMouseWarns()
{
    QFETCH(QString, slot);
    QFETCH(QStringList, expected);
    ControllerBench c;
    QCOMPARE(c.open(QStringLiteral("falcon"), 0x4130, 9), result(true, 9, false));
    c.bench.backend.unplug(c.device);
    c.order.clear();
    c.events.clear();

    if (slot == "rate")
        c.dc.slot_ChangeUsbReportRate(1);
    else if (slot == "colour")
        c.dc.slot_SetMouseColor(true, 0x0000FF);
    else if (slot == "button")
        c.dc.slot_ChangeButtonToKey(4, 0x41, 0, 21);

    QCOMPARE(c.order.names(), expected);
    // One failure event per call, labelled with the model name.
    QCOMPARE(c.events.labels(QStringLiteral("读取或写入鼠标数据失败")), QStringList{"falcon"});
}

// Writes two macro files through slot_WriteListMacro and checks that both are stored, under
// buttons 17 and 18 of type 9. A list of five files must then fail with warning 32.
void TestDCDataHandleScenarios::listMacroIsStoredUnderTheListButtons()
{
    ControllerBench c;
    QCOMPARE(c.open(QStringLiteral("falcon"), 0x4130, 9), result(true, 9, false));
    const int id = c.selectDefaultConfig();
    QStringList macros;
    // Each file holds a press and a release of key 0x41 (state 0, then state 1), each with time
    // lapse 20, so every stored macro has two items.
    for (const QString &name : {QStringLiteral("one"), QStringLiteral("two")}) {
        const QString path = c.appDir.filePath(name + QStringLiteral(".json"));
        QList<MacroItem> items;
        for (const int state : {0, 1}) {
            MacroItem item;
            item.valueType = 3;
            item.keyValue = 0x41;
            item.state = state;
            item.timeLapse = 20;
            items << item;
        }
        // The files must be written before the slot reads them.
        QVERIFY(JsonHandle::setMacroItemList(path, items));
        macros << path;
    }
    c.order.clear();

    c.dc.slot_WriteListMacro(macros);

    // On success the button list is refreshed, then warning 37 is shown, all inside the loading
    // signals.
    QCOMPARE(c.order.names(), (QStringList{"sig_ShowLoadingDialog", "sig_RefreashMouseButtonDataList", "warning 37",
                                           "sig_EndLoadingDialog"}));
    QCOMPARE(JsonHandle::getMacroCommonStruct(17, 9, id).items.size(), 2);
    QCOMPARE(JsonHandle::getMacroCommonStruct(18, 9, id).items.size(), 2);

    // Five are more than the mouse takes: the write fails and says so.
    c.order.clear();
    // Two, two, and the first file once more: five paths in all.
    c.dc.slot_WriteListMacro(macros + macros + macros.mid(0, 1));
    // On failure there is no button-list refresh, unlike the success sequence.
    QCOMPARE(c.order.names(), (QStringList{"sig_ShowLoadingDialog", "warning 32", "sig_EndLoadingDialog"}));
}

// Writing a picture to an unplugged falcon must end in warning 32 inside the loading signals.
void TestDCDataHandleScenarios::failedPictureWriteWarns()
{
    ControllerBench c;
    QCOMPARE(c.open(QStringLiteral("falcon"), 0x4130, 9), result(true, 9, false));
    c.bench.backend.unplug(c.device);
    c.order.clear();
    c.dc.slot_WriteImageToMouse(QStringLiteral("1"));
    QCOMPARE(c.order.names(), (QStringList{"sig_ShowLoadingDialog", "warning 32", "sig_EndLoadingDialog"}));
}

// destroyUselessThings emits only sig_RemoveReloadWidget, drops the device and resets the
// remembered product id to 0. A later slot_OpenDeviceAgain therefore fails with type 0.
void TestDCDataHandleScenarios::releaseAndDestroy()
{
    ControllerBench c;
    QCOMPARE(c.open(QStringLiteral("falcon"), 0x4130, 9), result(true, 9, false));
    c.order.clear();
    c.dc.destroyUselessThings();
    QCOMPARE(c.order.names(), QStringList{"sig_RemoveReloadWidget"});
    QVERIFY(!c.dc.hasDevice());
    QCOMPARE(int(c.dc.lastOpenedPidValue()), 0);
    // Opening again after a release asks for product id 0.
    c.dc.slot_OpenDeviceAgain();
    // Type 0 and not wireless: nothing from the released falcon carries over.
    QCOMPARE(c.openResult.last(), result(false, 0, false));
}

// Once updates are blocked, destroyUselessThings still emits sig_RemoveReloadWidget but keeps the
// device.
void TestDCDataHandleScenarios::destroyWhileUpdatesAreBlockedKeepsTheDevice()
{
    ControllerBench c;
    QCOMPARE(c.open(QStringLiteral("falcon"), 0x4130, 9), result(true, 9, false));
    const QString refused = c.appDir.filePath(QStringLiteral("fw.hex"));
    // MaxUpdateRequests + 1 requests with a .hex file, a kind the updater refuses; afterwards the
    // controller must report an update in progress.
    for (int i = 0; i <= DCDataHandle::MaxUpdateRequests; ++i)
        c.dc.slot_UpdateFirmwareTovik(refused, QStringLiteral("falcon"));
    QVERIFY(c.dc.isUpdatingFirmware());
    c.order.clear();

    c.dc.destroyUselessThings();

    QCOMPARE(c.order.names(), QStringList{"sig_RemoveReloadWidget"});
    QVERIFY(c.dc.hasDevice());
}

// On a falcon receiver with a new mouse offered for pairing, slot_startCode starts pairing and
// sends a fresh address on each start. The real timer then ends pairing with success, and the
// receiver is left paired with the offered mouse.
void TestDCDataHandleScenarios::pairingSucceedsWhenTheReceiverLeavesPairing()
{
    ControllerBench c;
    QCOMPARE(c.open(QStringLiteral("falcon-receiver"), 0x1804, 9), result(true, 9, true));
    auto receiver = std::static_pointer_cast<VirtualTovikReceiver>(c.device);
    auto newMouse = std::make_shared<VirtualTovikMouse>(9);
    receiver->offerForPairing(newMouse, 3);
    QSignalSpy started(&c.dc, &DCDataHandle::sig_startCode);
    QSignalSpy finished(&c.dc, &DCDataHandle::sig_finishCode);
    QSignalSpy timer(&c.dc, &DCDataHandle::sig_startTimer);

    c.dc.slot_startCode();
    QCOMPARE(started.count(), 1);
    QCOMPARE(started.first().at(0).toBool(), true);
    // The timer is asked for a 100 ms interval.
    QCOMPARE(timer.first().at(0).toInt(), 100);
    // The address went out as A1 8F and four bytes; a second start within the same second
    // draws another one (a generator seeded with the time of day would repeat it).
    const QByteArray address = receiver->pairingAddress();
    // Four address bytes, as the receiver recorded them.
    QCOMPARE(address.size(), 4);
    c.dc.slot_startCode();
    QCOMPARE(started.count(), 2);
    QVERIFY(receiver->pairingAddress() != address);

    // The real timer ticks every 100 ms in this thread.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(finished.first().at(0).toBool(), true);
    QCOMPARE(receiver->pairedMouse(), newMouse);
    QCOMPARE(c.events.labels(QStringLiteral("对码成功")), QStringList{"falcon"});
    // Three more intervals pass with no second finish, so the timer was stopped.
    QTest::qWait(300);
    QCOMPARE(finished.count(), 1);
}

// With no mouse to pair, tick number PairingTickLimit ends pairing in failure, stops the timer
// once and logs one failure event; a tick after that changes nothing.
void TestDCDataHandleScenarios::pairingTimesOutAfter200Ticks()
{
    ControllerBench c;
    QCOMPARE(c.open(QStringLiteral("falcon-receiver"), 0x1804, 9), result(true, 9, true));
    QSignalSpy finished(&c.dc, &DCDataHandle::sig_finishCode);
    QSignalSpy stopped(&c.dc, &DCDataHandle::sig_stopTimer);
    // No mouse offered: the receiver keeps pairing. The real timer fires only from the event
    // loop, which does not run here: the ticks come from this test.
    c.dc.slot_startCode();

    // Every tick is what the timer's timeout calls.
    for (int tick = 1; tick < DCDataHandle::PairingTickLimit; ++tick)
        c.dc.slot_codetimerout();
    // After PairingTickLimit - 1 ticks, pairing is still running.
    QCOMPARE(finished.count(), 0);
    // This tick reaches the limit.
    c.dc.slot_codetimerout();
    c.dc.slot_codetimerout(); // one queued after the stop
    // The extra tick neither finishes a second time nor stops the timer again.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).toBool(), false);
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(c.events.labels(QStringLiteral("对码失败")), QStringList{"falcon"});
}

// Only the falcon on its cable, a device that is not a receiver.
void TestDCDataHandleScenarios::pairingNeedsAReceiver_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pid");
    QTest::addColumn<int>("type");
    QTest::newRow("falcon on its cable") << "falcon" << 0x4130 << 9;
}

// Pairing on a cable mouse only echoes sig_startCode, with no timer signal, and sends nothing to
// the device.
void TestDCDataHandleScenarios::pairingNeedsAReceiver()
{
    QFETCH(QString, name);
    QFETCH(int, pid);
    QFETCH(int, type);
    ControllerBench c;
    QCOMPARE(c.open(name, USHORT(pid), type), result(true, type, false));
    c.order.clear();
    c.device->clearLog();
    c.dc.slot_startCode();
    QCOMPARE(c.order.names(), QStringList{"sig_startCode"});
    QVERIFY(c.device->log().isEmpty());
}

// Battery reads over an ibis receiver: three calls yield one report with a level of at most 100.
// Once the paired mouse fails its commands, the single report is 103.
void TestDCDataHandleScenarios::batteryOverTheReceiverIsFiltered()
{
    ControllerBench c;
    QCOMPARE(c.open(QStringLiteral("ibis-receiver"), 0x4133, 10), result(true, 10, true));
    QSignalSpy battery(&c.dc, &DCDataHandle::sig_BatteryPower);
    // Three calls back to back; only one reaches sig_BatteryPower.
    for (int i = 0; i < 3; ++i)
        c.dc.slot_GetBatteryPower();
    QCOMPARE(battery.count(), 1);
    const DWORD level = battery.first().at(0).value<DWORD>();
    QVERIFY(level <= 100);
    // A receiver whose mouse is gone: unknown.
    auto receiver = std::static_pointer_cast<VirtualTovikReceiver>(c.device);
    // The receiver stays plugged, but its mouse now fails every command.
    receiver->pairedMouse()->setFault(VirtualFault::CommandFailed);
    battery.clear();
    c.dc.slot_GetBatteryPower();
    QCOMPARE(battery.count(), 1);
    QCOMPARE(battery.first().at(0).value<DWORD>(), DWORD(103));
}

// A firmware update over a falcon receiver stops and restarts the device-check timer, closes the
// update dialog and shows warning 40. Nothing is sent to the receiver, and no update is left in
// progress.
void TestDCDataHandleScenarios::updateOverTheReceiverIsRefused()
{
    ControllerBench c;
    QCOMPARE(c.open(QStringLiteral("falcon-receiver"), 0x1804, 9), result(true, 9, true));
    c.order.clear();
    c.device->clearLog();
    // An .MTP file, the kind FwUpdate flashes in its own tests, so the refusal comes from the
    // receiver alone.
    c.dc.slot_UpdateFirmwareTovik(c.appDir.filePath(QStringLiteral("fw.MTP")), QStringLiteral("falcon"));
    QCOMPARE(c.order.names(), (QStringList{"sig_StopCheckDeviceTimer", "sig_StartCheckDeviceTimer",
                                           "sig_CloseUpdateMouseDialog", "warning 40"}));
    QVERIFY(c.device->log().isEmpty());
    QVERIFY(!c.dc.isUpdatingFirmware());
}

// Runs without a GUI; the two moc includes supply the meta-objects for the support code and for
// this test class.
QTEST_GUILESS_MAIN(TestDCDataHandleScenarios)
#include "moc_ControllerTestSupport.cpp"
#include "tst_DCDataHandleScenarios.moc"
