/*
 * Drives a virtual Varen mouse through its two HID collections the way a host would: commands go
 * as six-byte feature reports on the command collection, and data moves as 1032-byte feature
 * reports on the bulk collection, an 8-byte header followed by 1024 bytes. Status is read by
 * sending 82 and fetching the bulk report, so every status check is itself a command. checkPair
 * and setChecksum recompute the profile's two checks outside the mouse, so the tests compare the
 * mouse against independent arithmetic. Faults set on the mouse with a count change that many
 * answers and then stop.
 */
#include "common/VirtualBench.h"
#include "platform/FakeClock.h"
#include "platform/hid/VarenModelCheck.h"
#include "platform/hid/virtual/VirtualVarenMouse.h"

#include <QtTest>

namespace {

constexpr std::uint8_t CommandId = VirtualVarenMouse::CommandReportId;
constexpr std::uint8_t BulkId = VirtualVarenMouse::BulkReportId;

struct VarenFixture : VirtualBench
{
    VirtualHost host{backend};
    std::shared_ptr<VirtualVarenMouse> mouse;
    HidHandle command = InvalidHidHandle;
    HidHandle bulk = InvalidHidHandle;

    explicit VarenFixture(int type = 8)
    {
        mouse = backend.plugNew<VirtualVarenMouse>(type);
        command = host.open(mouse, VirtualVarenMouse::CommandCollection);
        bulk = host.open(mouse, VirtualVarenMouse::BulkCollection);
    }

    bool send(const char *commandHex) { return host.setFeature(command, CommandId, hexBytes(commandHex), 6); }
    QByteArray fetch() { return host.getFeature(bulk, BulkId, 1032); }
    QByteArray status()
    {
        // An empty array when the 82 command is refused, so a failed send cannot pass for a status
        // of zeros.
        return send("82") ? fetch().left(8) : QByteArray();
    }
    // A bulk write: code, block, length (little-endian), three zeros, payload.
    bool write(std::uint8_t code, std::uint8_t block, int length, const QByteArray &payload)
    {
        QByteArray bytes;
        // Length goes low byte first: 0x0200 becomes 00 02.
        bytes.append(char(code)).append(char(block)).append(char(length & 0xFF)).append(char(length >> 8));
        // Three zero bytes finish the seven-byte header before the payload.
        bytes.append(QByteArray(3, '\0')).append(payload);
        return host.setFeature(bulk, BulkId, bytes, 1032);
    }
};

// The record check as the transport does it, written out independently.
VarenModelCheck::Pair checkPair(const QByteArray &record, int type)
{
    // Bytes 1 to 241 are weighted 1 at odd and 3 at even positions; for example record[1] = 2 and
    // record[2] = 5 add 2 + 15 = 17. The sum is 32-bit, so nothing is lost before its bytes are
    // taken.
    std::uint32_t sum = 0;
    for (int i = 1; i <= 241; ++i)
        sum += std::uint8_t(record[i]) * ((i % 2) ? 1 : 3);
    // The low byte is reduced by record[13], and for type 8 also by record[19], wrapping in eight
    // bits; the high value is bits 8 to 15 of the sum.
    std::uint8_t low = std::uint8_t(sum) - std::uint8_t(record[13]);
    if (type == 8)
        low = std::uint8_t(low - std::uint8_t(record[19]));
    return {low, std::uint8_t(sum >> 8)};
}

void setChecksum(QByteArray &area)
{
    // Precondition: area holds at least 481 bytes. The sum over 242 to 475 is stored low byte at
    // 479 and next byte at 480; bytes 476 to 478 are neither summed nor written.
    const std::uint32_t sum = VirtualVarenMouse::weightedSum(area, 242, 475);
    area[479] = char(sum & 0xFF);
    area[480] = char((sum >> 8) & 0xFF);
}

} // namespace

class TestVirtualVarenMouse : public QObject
{
    Q_OBJECT

private slots:
    void profileReadMatchesModelCheck_data();
    void profileReadMatchesModelCheck();
    void statusStartsDone();
    void profileWriteIsCheckedAndTakesTime();
    void profileWriteRefused_data();
    void profileWriteRefused();
    void macroBlocksByNumber_data();
    void macroBlocksByNumber();
    void pictureBlockRoundTrip();
    void busyShowsInStatus();
    void badChecksumDamagesTheProfileAnswer();
    void wrongBlockNumberAnswer();
};

void TestVirtualVarenMouse::profileReadMatchesModelCheck_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("crane") << 7;
    QTest::newRow("osprey") << 8;
    QTest::newRow("heron") << 11;
    QTest::newRow("stork") << 12;
    QTest::newRow("egret") << 13;
}

void TestVirtualVarenMouse::profileReadMatchesModelCheck()
{
    QFETCH(int, type);
    VarenFixture f(type);
    // 83 00 reads the profile; the header echoes the command and the rest is the mouse's 1024-byte
    // profile area.
    QVERIFY(f.send("83 00"));
    const QByteArray answer = f.fetch();
    QCOMPARE(answer.size(), 1032);
    QCOMPARE(answer.left(8), hexBytes("06 83 00 00 04 00 00 00"));
    const QByteArray area = answer.mid(8);
    QCOMPARE(area, f.mouse->profileArea());
    const VarenModelCheck::Pair expected = VarenModelCheck::pairForType(type);
    const VarenModelCheck::Pair got = checkPair(area, type);
    QCOMPARE(got.low, expected.low);
    QCOMPARE(got.high, expected.high);
    // The stored settings checksum is right, and other models' pairs do not match.
    const std::uint32_t sum = VirtualVarenMouse::weightedSum(area, 242, 475);
    QCOMPARE(std::uint8_t(area[479]), std::uint8_t(sum));
    QCOMPARE(std::uint8_t(area[480]), std::uint8_t(sum >> 8));
    // Checked with this type's rule, no other model's stock profile may yield this type's pair, so
    // a mouse cannot pass as the wrong model.
    for (int other : {7, 8, 11, 12, 13}) {
        if (other == type)
            continue;
        const VarenModelCheck::Pair foreign = checkPair(VirtualVarenMouse(other).profileArea(), type);
        QVERIFY(foreign.low != expected.low || foreign.high != expected.high);
    }
}

void TestVirtualVarenMouse::statusStartsDone()
{
    VarenFixture f;
    QCOMPARE(f.status(), hexBytes("06 82 00 00 00 00 00 00"));
    // The first report the mouse logged is the 82 command, zero-padded to the six bytes send asks
    // for.
    QCOMPARE(f.mouse->reports(VirtualReportKind::SetFeature).constFirst(), hexBytes("05 82 00 00 00 00"));
}

void TestVirtualVarenMouse::profileWriteIsCheckedAndTakesTime()
{
    VarenFixture f;
    QByteArray area = f.mouse->profileArea();
    // Byte 242 lies inside the checksummed range, so the checksum must be redone; byte 476 lies
    // outside it.
    area[242] = 1;  // report rate
    area[476] = 0;  // trailer as the host sends it
    setChecksum(area);
    QVERIFY(f.write(0x03, 0x00, 0x0200, area.left(504)));
    // Working at first, done after the write time.
    QCOMPARE(f.status(), hexBytes("06 82 01 00 00 00 00 01"));
    // While the write is pending the status shows 01 at positions 2 and 7; after
    // DefaultWriteTimeMs both are back to 00.
    ClockWait::Sleep(VirtualVarenMouse::DefaultWriteTimeMs);
    QCOMPARE(f.status(), hexBytes("06 82 00 00 00 00 00 00"));
    const QByteArray stored = f.mouse->profileArea();
    QCOMPARE(stored.left(504), area.left(504));
    QCOMPARE(stored.mid(504), area.mid(504)); // beyond the sent bytes the mouse keeps its own
    QCOMPARE(f.mouse->rejectedCount(), 0);
}

void TestVirtualVarenMouse::profileWriteRefused_data()
{
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("breakChecksum");
    // Each row has one flaw: a stored checksum raised by one, a length of 0x0400 instead of
    // 0x0200, or block 4 instead of 0.
    QTest::newRow("bad checksum") << 0 << 0x0200 << true;
    QTest::newRow("wrong length") << 0 << 0x0400 << false;
    QTest::newRow("block not 0") << 4 << 0x0200 << false;
}

void TestVirtualVarenMouse::profileWriteRefused()
{
    QFETCH(int, block);
    QFETCH(int, length);
    QFETCH(bool, breakChecksum);
    VarenFixture f;
    const QByteArray before = f.mouse->profileArea();
    QByteArray area = before;
    // Changing byte 250 and redoing the checksum makes a valid, different profile, so a stored
    // area equal to before shows a refusal and not a write of identical bytes.
    area[250] = char(area[250] + 1);
    setChecksum(area);
    if (breakChecksum)
        area[479] = char(area[479] + 1);
    QVERIFY(f.write(0x03, std::uint8_t(block), length, area.left(504)));
    // A refusal shows as 02 at status position 2 with nothing pending, and the profile stays as it
    // was.
    QCOMPARE(f.status(), hexBytes("06 82 02 00 00 00 00 00"));
    QCOMPARE(f.mouse->profileArea(), before);
    QCOMPARE(f.mouse->rejectedCount(), 1);
}

void TestVirtualVarenMouse::macroBlocksByNumber_data()
{
    QTest::addColumn<int>("block");
    QTest::addColumn<bool>("valid");
    // The valid rows 140, 208 and 232 are each 140 plus a multiple of four; 141 lies between two
    // of them, and 136 and 236 lie just outside.
    QTest::newRow("first") << 140 << true;
    QTest::newRow("list macro") << 208 << true;
    QTest::newRow("last") << 232 << true;
    QTest::newRow("between") << 141 << false;
    QTest::newRow("below") << 136 << false;
    QTest::newRow("above") << 236 << false;
}

void TestVirtualVarenMouse::macroBlocksByNumber()
{
    QFETCH(int, block);
    QFETCH(bool, valid);
    VarenFixture f;
    QByteArray data(1024, '\0');
    // Only the first eight bytes are set, so this data differs from the all-zero answer an invalid
    // block gives.
    data.replace(0, 8, hexBytes("00 01 05 04 85 04 00 00"));
    QVERIFY(f.write(0x04, std::uint8_t(block), 0x0400, data));
    ClockWait::Sleep(50);
    // Macro write results sit at status position 3: 0 when taken, 2 when refused.
    QCOMPARE(int(f.status().at(3)), valid ? 0 : 2);

    // For block 140 this sends 84 8c 00; QByteArray::number gives hex without padding, which
    // suffices since every block here is above 0x0f.
    QVERIFY(f.send(QByteArray("84 ").append(QByteArray::number(block, 16)).append(" 00").constData()));
    const QByteArray answer = f.fetch();
    QCOMPARE(answer.left(5), hexBytes("06 84") + QByteArray(1, char(block)) + hexBytes("00 04"));
    // An invalid block still answers, with 1024 zero bytes, and its refusal stays in the status
    // after the read.
    QCOMPARE(answer.mid(8), valid ? data : QByteArray(1024, '\0'));
    QCOMPARE(int(f.status().at(3)), valid ? 0 : 2);
    QCOMPARE(f.mouse->macroBlock(block), valid ? data : QByteArray());
}

void TestVirtualVarenMouse::pictureBlockRoundTrip()
{
    VarenFixture f;
    QByteArray picture(1024, '\0');
    // i ^ 0x3C truncated to a byte gives neighbouring bytes different values, starting 3c 3d 3e
    // 3f, and repeats every 256 bytes.
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = char(i ^ 0x3C);
    QVERIFY(f.write(0x05, 0x80, 0x0400, picture));
    // Picture writes show as working at status position 4 and are done once 100 ms have passed.
    QCOMPARE(int(f.status().at(4)), 1);
    ClockWait::Sleep(100);
    QCOMPARE(int(f.status().at(4)), 0);
    QVERIFY(f.send("85 80"));
    const QByteArray answer = f.fetch();
    QCOMPARE(answer.left(3), hexBytes("06 85 80"));
    QCOMPARE(answer.mid(8), picture);
    // Reading block 0x81 is refused at the command stage, so send itself returns false.
    QVERIFY(!f.send("85 81"));
}

void TestVirtualVarenMouse::busyShowsInStatus()
{
    VarenFixture f;
    f.mouse->setFault(VirtualFault::Busy, 2);
    // A Busy count of 2 marks two status answers as busy; the third is the normal idle status.
    QCOMPARE(f.status(), hexBytes("06 82 01 01 01 00 00 01"));
    QCOMPARE(f.status(), hexBytes("06 82 01 01 01 00 00 01"));
    QCOMPARE(f.status(), hexBytes("06 82 00 00 00 00 00 00"));
}

void TestVirtualVarenMouse::badChecksumDamagesTheProfileAnswer()
{
    VarenFixture f(12);
    f.mouse->setFault(VirtualFault::BadChecksum, 1);
    QVERIFY(f.send("83 00"));
    // Only this one answer is damaged: neither the model pair nor the stored checksum match, while
    // the mouse's own profile still equals a fresh type 12 mouse's.
    const QByteArray area = f.fetch().mid(8);
    const VarenModelCheck::Pair got = checkPair(area, 12);
    QVERIFY(got.low != VarenModelCheck::Stork.low || got.high != VarenModelCheck::Stork.high);
    const std::uint32_t sum = VirtualVarenMouse::weightedSum(area, 242, 475);
    QVERIFY(std::uint8_t(area[479]) != std::uint8_t(sum));
    QCOMPARE(f.mouse->profileArea(), VirtualVarenMouse(12).profileArea()); // only the answer was damaged
}

void TestVirtualVarenMouse::wrongBlockNumberAnswer()
{
    VarenFixture f;
    f.mouse->setFault(VirtualFault::WrongBlockNumber, 1);
    QVERIFY(f.send("84 8C 00"));
    // The fault reports block 90 instead of 8C once; fetching again without a new command answers
    // the requested block.
    QCOMPARE(f.fetch().left(3), hexBytes("06 84 90"));
    QCOMPARE(f.fetch().left(3), hexBytes("06 84 8C"));
}

QTEST_GUILESS_MAIN(TestVirtualVarenMouse)
#include "tst_VirtualVarenMouse.moc"
