// The virtual Tovik receiver: frames relayed to its mouse, its own pairing commands, pairing
// found by work-mode polling.
#include "TovikHost.h"

#include <QtTest>

namespace {

// Plugs a receiver into the shared backend and opens it, so every frame a test sends goes to the
// receiver's handle rather than to the mouse's.
struct ReceiverBench : TovikHost
{
    // Made even when the receiver starts unpaired, so a test can offer it for pairing later or
    // check that nothing was relayed to it.
    std::shared_ptr<VirtualTovikMouse> mouse;
    std::shared_ptr<VirtualTovikReceiver> receiver;
    HidHandle handle = InvalidHidHandle;

    explicit ReceiverBench(int type = 9, bool paired = true)
    {
        mouse = std::make_shared<VirtualTovikMouse>(type);
        // Passing nullptr leaves the receiver with no paired mouse; the first
        // framesWithoutAMouseFail row and pairingIsFoundByWorkModePolling rely on that.
        receiver = backend.plugNew<VirtualTovikReceiver>(type, paired ? mouse : nullptr);
        handle = open(receiver);
    }
    // length is the number of answer bytes read back; tests pass 1 to see only the first byte, 02
    // while the receiver is still working and 01 or 00 once it has answered.
    QByteArray exchange(const char *frameHex, int length = 8) { return TovikHost::exchange(handle, frameHex, length); }
};

} // namespace

class TestVirtualTovikReceiver : public QObject
{
    Q_OBJECT

private slots:
    void relayedFramesReachThePairedMouse();
    void relayedAnswersTakeTheTripOverTheAir();
    void relayedWritesLandInTheMouse();
    void framesWithoutAMouseFail_data();
    void framesWithoutAMouseFail();
    void pairingFrames_data();
    void pairingFrames();
    void pairingIsFoundByWorkModePolling();
    void forgettingTheMouseEndsRelaying();
    void mouseInItsBootLoaderNoLongerAnswers();
    void mouseFaultsReachTheHost();
};

void TestVirtualTovikReceiver::relayedFramesReachThePairedMouse()
{
    ReceiverBench bench(10);
    QCOMPARE(bench.exchange("a5 a4 04 04 00 00 00"), QByteArray("01 04 04 00 32 41 00 00"));
    QCOMPARE(bench.mouse->relayedRequests().size(), 1);
    // The mouse sees the host frame without its leading a5: a5 a4 04 04 00 00 00 arrives as a4 04
    // 04 00 00 00.
    QCOMPARE(bench.mouse->relayedRequests().first().left(6).toHex(' '), QByteArray("a4 04 04 00 00 00"));
    // The frame the host sent is the receiver's, marker and all.
    QCOMPARE(bench.receiver->reports(VirtualReportKind::Output).first().left(8).toHex(' '),
             QByteArray("ba a5 a4 04 04 00 00 00"));
    QVERIFY(bench.mouse->log().isEmpty()); // nothing went over the mouse's cable
}

void TestVirtualTovikReceiver::relayedAnswersTakeTheTripOverTheAir()
{
    ReceiverBench bench;
    QVERIFY(bench.send(bench.handle, "a5 a2 00"));
    // After only the mouse's own answer time the receiver still answers 02; the result appears
    // once the radio time has passed as well.
    bench.clock->advance(VirtualTovikMouse::DefaultAnswerMs);
    QCOMPARE(bench.answer(bench.handle, 1), QByteArray("02"));
    bench.clock->advance(VirtualTovikReceiver::RadioMs);
    QCOMPARE(bench.answer(bench.handle, 2), QByteArray("01 01"));
}

void TestVirtualTovikReceiver::relayedWritesLandInTheMouse()
{
    ReceiverBench bench(16);
    // The relayed write shows up in the mouse's own memory at 0xB000, which the frame carries as
    // 00 b0 00 00 after the 04; then a5 a1 00 leaves the mouse in mode 0.
    QCOMPARE(bench.exchange("a5 a5 04 00 b0 00 00 0a 00 05 00", 1), QByteArray("01"));
    QCOMPARE(bench.mouse->memory(0xB000, 4).toHex(' '), QByteArray("0a 00 05 00"));
    QCOMPARE(bench.exchange("a5 a1 00", 1), QByteArray("01"));
    QCOMPARE(bench.mouse->currentMode(), 0);
}

void TestVirtualTovikReceiver::framesWithoutAMouseFail_data()
{
    QTest::addColumn<bool>("paired");
    QTest::addColumn<QByteArray>("frame");
    // Each row ends with a 00 00 answer and no relayed request: a relay with nobody paired, a
    // frame with the ff marker, an a0 command the receiver does not take, and a bare mouse command
    // with no a5 in front.
    QTest::newRow("relay, nobody paired") << false << QByteArray("a5 a2 00");
    QTest::newRow("cable frame") << true << QByteArray("ff a2 00");
    QTest::newRow("unknown receiver command") << true << QByteArray("a0 00");
    QTest::newRow("no marker, no receiver command") << true << QByteArray("a2 00");
}

void TestVirtualTovikReceiver::framesWithoutAMouseFail()
{
    QFETCH(bool, paired);
    QFETCH(QByteArray, frame);
    ReceiverBench bench(9, paired);
    QCOMPARE(bench.exchange(frame.constData(), 2), QByteArray("00 00"));
    // The mouse exists in every row, so an empty log shows the receiver kept the frame to itself
    // even in the rows where a mouse was paired.
    QVERIFY(bench.mouse->relayedRequests().isEmpty());
}

void TestVirtualTovikReceiver::pairingFrames_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("workMode");

    // Rows give the frame, the answer once the receiver is done, and the work mode it then
    // reports; only A0 81 moves it to mode 1.
    QTest::newRow("A7 work mode") << QByteArray("a7") << QByteArray("01 00") << 0;
    QTest::newRow("A0 81 enter pairing") << QByteArray("a0 81") << QByteArray("01 00") << 1;
    QTest::newRow("A1 8F address") << QByteArray("a1 8f 11 22 33 44") << QByteArray("01 00") << 0;
}

void TestVirtualTovikReceiver::pairingFrames()
{
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, answer);
    QFETCH(int, workMode);

    ReceiverBench bench;
    QVERIFY(bench.send(bench.handle, frame.constData()));
    QCOMPARE(bench.answer(bench.handle, 1), QByteArray("02")); // the receiver takes a moment
    // 50 ms is enough for the receiver's own commands, which do not reach the mouse, as the last
    // check shows.
    bench.clock->advance(50);
    QCOMPARE(bench.answer(bench.handle, 2), answer);
    QCOMPARE(int(bench.receiver->workMode()), workMode);
    // A7 reports the work mode in its second byte; QByteArray::number gives one digit here because
    // the rows use only 0 and 1.
    QCOMPARE(bench.exchange("a7", 2), QByteArray("01 0") + QByteArray::number(workMode));
    // The hex text of n bytes has 3n - 1 characters, so size / 3 + 2 is n + 1 bytes: the ba in
    // front plus the frame. For a1 8f 11 22 33 44, 17 / 3 + 2 = 7.
    QCOMPARE(bench.receiver->reports(VirtualReportKind::Output).first().left(frame.size() / 3 + 2).toHex(' '),
             "ba " + frame);
    QVERIFY(bench.mouse->relayedRequests().isEmpty());
}

void TestVirtualTovikReceiver::pairingIsFoundByWorkModePolling()
{
    ReceiverBench bench(14, false);
    // Entering pairing mode and setting the address both answer 01 at once, before any mouse is
    // found.
    QCOMPARE(bench.exchange("a0 81", 1), QByteArray("01"));
    QCOMPARE(bench.exchange("a1 8f 78 56 34 12", 1), QByteArray("01"));
    QCOMPARE(bench.receiver->pairingAddress().toHex(' '), QByteArray("78 56 34 12"));

    // The user presses the mouse's pairing buttons; the receiver finds it a little later.
    bench.receiver->offerForPairing(bench.mouse, 3);
    // With 3 offered, the first two A7 polls still report work mode 1 and the third reports 0 with
    // the mouse paired.
    QCOMPARE(bench.exchange("a7", 2), QByteArray("01 01"));
    QCOMPARE(bench.exchange("a7", 2), QByteArray("01 01"));
    QCOMPARE(bench.exchange("a7", 2), QByteArray("01 00"));
    QCOMPARE(bench.receiver->pairedMouse(), bench.mouse);
    // Relaying now works as for a receiver that starts paired.
    QCOMPARE(bench.exchange("a5 a4 04 04 00 00 00"), QByteArray("01 04 04 00 39 41 00 00"));
}

void TestVirtualTovikReceiver::forgettingTheMouseEndsRelaying()
{
    // The reset after a mismatch: A0 81, then A1 81.
    ReceiverBench bench;
    // The same A0 81 that starts pairing, followed by A1 81 rather than an address, drops the
    // paired mouse and returns to work mode 0.
    QCOMPARE(bench.exchange("a0 81", 1), QByteArray("01"));
    QCOMPARE(bench.exchange("a1 81", 1), QByteArray("01"));
    QVERIFY(!bench.receiver->pairedMouse());
    QCOMPARE(int(bench.receiver->workMode()), 0);
    QCOMPARE(bench.exchange("a5 a2 00", 1), QByteArray("00"));
}

void TestVirtualTovikReceiver::mouseInItsBootLoaderNoLongerAnswers()
{
    ReceiverBench bench;
    // The a5 a8 relay itself still answers 01; only frames after it fail.
    QCOMPARE(bench.exchange("a5 a8", 1), QByteArray("01"));
    QVERIFY(bench.mouse->inBootLoader());
    QCOMPARE(bench.exchange("a5 a2 00", 1), QByteArray("00"));
    // The receiver stays plugged though its mouse has gone silent.
    QVERIFY(bench.receiver->isPlugged());
}

void TestVirtualTovikReceiver::mouseFaultsReachTheHost()
{
    ReceiverBench bench;
    // A count of 1 fails one command: the first write answers 00 and leaves 07 at 0x8A0, the same
    // write repeated answers 01 and stores 08.
    bench.mouse->setFault(VirtualFault::CommandFailed, 1);
    QCOMPARE(bench.exchange("a5 a5 04 a0 08 00 00 08 00 00 00", 1), QByteArray("00"));
    QCOMPARE(bench.mouse->memory(0x8A0, 1).toHex(), QByteArray("07"));
    QCOMPARE(bench.exchange("a5 a5 04 a0 08 00 00 08 00 00 00", 1), QByteArray("01"));
    QCOMPARE(bench.mouse->memory(0x8A0, 1).toHex(), QByteArray("08"));

    // Busy with a count of 2 gives two 02 answers on top of the relay time before the real 01 01.
    bench.receiver->setFault(VirtualFault::Busy, 2);
    QVERIFY(bench.send(bench.handle, "a5 a2 00"));
    bench.clock->advance(20);
    QCOMPARE(bench.answer(bench.handle, 1), QByteArray("02"));
    QCOMPARE(bench.answer(bench.handle, 1), QByteArray("02"));
    QCOMPARE(bench.answer(bench.handle, 2), QByteArray("01 01"));
}

QTEST_GUILESS_MAIN(TestVirtualTovikReceiver)
#include "tst_VirtualTovikReceiver.moc"
