// Randomised answers (fixed seed) to every reply parser of both transports: whatever comes
// back, an operation ends within its stated time, never writes past its buffers, and leaves
// its out-arguments alone when it fails.
#include "common/VirtualBench.h"
#include "device/common/CurrentMouseType.h"
#include "device/corvo/USBDriver_Plover.h"
#include "device/tovik/USBDriverFalcon.h"
#include "device/varen/USBDriver_Osprey.h"
#include "platform/hid/VendorIds.h"
#include "platform/hid/virtual/VirtualCorvoMouse.h"
#include "platform/hid/virtual/VirtualTovikMouse.h"
#include "platform/hid/virtual/VirtualVarenMouse.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cstring>

namespace {

// Fixed seed, so every run replays the same answers and the same operations.
constexpr quint32 Seed = 0xC0FFEE;
// Operations per test; each round picks one at random.
constexpr int Rounds = 400;

// Answers everything with random bytes, often dressed as a plausible reply (right report id,
// echoed command bytes) so that the parsers behind the first checks get their share.
class RandomAnswerDevice : public VirtualDevice
{
public:
    // Takes the model's attributes, product and collections, so the driver finds this device as it
    // would the model, while every answer comes from the overrides below.
    RandomAnswerDevice(const VirtualDevice &model, quint32 seed, bool varen)
        : VirtualDevice(QStringLiteral("random"), model.attributes(), model.product()), m_rng(seed), m_varen(varen)
    {
        for (int i = 0; i < model.collectionCount(); ++i)
            addCollection(model.collection(i));
    }

protected:
    bool onSetFeature(int collection, const QByteArray &report) override
    {
        // The first 8 bytes of each command are kept so that a later get can echo its bytes 1 to
        // 3.
        m_lastCommand = report.left(8);
        // Some input reports of random size, ready at random times.
        const int inputs = collection == 0 ? int(m_rng.bounded(4)) : 0;
        // Zero to three input reports follow a set on collection 0, never on a Varen device; each
        // is 1 to 33 bytes long.
        for (int i = 0; i < inputs && !m_varen; ++i) {
            QByteArray input = randomBytes(1 + int(m_rng.bounded(33)));
            // Its first byte is the command's report id 80% of the time, otherwise any byte.
            input[0] = chance(80) ? report[0] : char(m_rng.bounded(256));
            // Sent on a random collection of the device and ready after 0 to 1199 ms.
            queueInput(int(m_rng.bounded(std::uint32_t(collectionCount()))), input, int(m_rng.bounded(1200)));
        }
        // The set itself fails 5% of the time.
        return !chance(5);
    }

    QByteArray onGetFeature(int collection, std::uint8_t reportId) override
    {
        if (chance(3))
            return QByteArray(); // refused
        // Starts from a blank report of the right size for this collection and id, keeps byte 0
        // and fills the rest with random bytes; noise.mid(1) holds exactly the size - 1 bytes
        // being replaced.
        QByteArray answer = blankFeature(collection, reportId);
        const QByteArray noise = randomBytes(answer.size());
        answer.replace(1, answer.size() - 1, noise.mid(1));
        // In 60% of answers bytes 1 to 3 echo the last command, bounded by both lengths, so the
        // answer looks like a reply to it.
        if (chance(60)) {
            for (int i = 1; i < m_lastCommand.size() && i < 4 && i < answer.size(); ++i)
                answer[i] = m_lastCommand[i];
        }
        // On Varen 60% of answers get report id 6; half of those, if longer than 7 bytes, get a
        // fixed byte 1, one small value (0 in 60%, else 0 to 2) in bytes 2 to 4, and 0 or 1 in
        // byte 7.
        if (m_varen && chance(60)) {
            answer[0] = 6;
            if (chance(50) && answer.size() > 7) {
                answer[1] = char(0x82);
                answer[2] = answer[3] = answer[4] = char(chance(60) ? 0 : m_rng.bounded(3));
                answer[7] = char(m_rng.bounded(2));
            }
        }
        // Applied after the dressing, so even a dressed answer can lose its report id (10%) or be
        // cut short (10%).
        if (chance(10))
            answer[0] = char(m_rng.bounded(256));
        // The new length is 1 up to the full size, so at least the report id stays.
        if (chance(10))
            answer.truncate(1 + int(m_rng.bounded(std::uint32_t(answer.size()))));
        return answer;
    }

private:
    // bounded(100) gives 0 to 99, so chance(5) holds for 5 of the 100 values.
    bool chance(int percent) { return int(m_rng.bounded(100)) < percent; }
    QByteArray randomBytes(int size)
    {
        QByteArray bytes(size, '\0');
        for (char &byte : bytes)
            byte = char(m_rng.bounded(256));
        return bytes;
    }

    QRandomGenerator m_rng;
    bool m_varen;
    QByteArray m_lastCommand;
};

// A Tovik mouse whose answers are random: mostly a plausible status with random data, now and
// then an unknown status, a report cut short, another report id or no answer at all.
class RandomTovikMouse : public VirtualTovikMouse
{
public:
    // A generator of its own, so the answers do not depend on which operations the test picks.
    RandomTovikMouse(int type, quint32 seed) : VirtualTovikMouse(type), m_rng(seed) {}

protected:
    QByteArray onGetInputReport(int collection, std::uint8_t reportId) override
    {
        QByteArray report = VirtualTovikMouse::onGetInputReport(collection, reportId);
        // Only non-empty vendor-collection reports are changed; other collections pass through
        // from the model.
        if (collection != VendorCollection || report.isEmpty())
            return report;
        // One roll picks the fault: 0 to 2 refuse, 3 to 9 cut the report, 10 to 13 replace the
        // report id, and 14 to 99 keep the shape.
        const int roll = int(m_rng.bounded(100));
        if (roll < 3)
            return QByteArray(); // refused
        // Every byte after the status is random.
        for (int i = 2; i < report.size(); ++i)
            report[i] = char(m_rng.bounded(256));
        const int status = int(m_rng.bounded(100));
        // Status 1 for draws 0 to 54 (55%), 2 for 55 to 74 (20%), 0 for 75 to 87 (13%), and any
        // byte for the last 12%, which can itself be 0, 1 or 2.
        report[1] = char(status < 55 ? 1 : status < 75 ? 2 : status < 88 ? 0 : int(m_rng.bounded(256)));
        if (roll < 10)
            report.truncate(1 + int(m_rng.bounded(std::uint32_t(report.size()))));
        else if (roll < 14)
            report[0] = char(m_rng.bounded(256));
        return report;
    }

private:
    QRandomGenerator m_rng;
};

// A buffer with guard bytes on both sides, to see writes past either end.
struct GuardedBuffer
{
    // Bytes on each side of the usable range; every byte starts as 0xA5.
    static constexpr int Guard = 64;
    QByteArray bytes;
    int size;
    explicit GuardedBuffer(int n) : bytes(n + 2 * Guard, '\xA5'), size(n) {}
    // Points past the front guard, at the first of the size usable bytes.
    BYTE *data() { return reinterpret_cast<BYTE *>(bytes.data()) + Guard; }
    bool guardsIntact() const
    {
        // Only the guards are checked, so a successful call may change every usable byte.
        return bytes.left(Guard) == QByteArray(Guard, '\xA5') && bytes.right(Guard) == QByteArray(Guard, '\xA5');
    }
    // Also checks the usable bytes, for operations that must write nothing when they fail.
    bool untouched() const { return bytes == QByteArray(size + 2 * Guard, '\xA5'); }
};

} // namespace

class TestReplyParsers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { quietDebugLog(); }
    void corvoRepliesAtRandom_data();
    void corvoRepliesAtRandom();
    void varenRepliesAtRandom();
    void tovikRepliesAtRandom();
    void macroBlockParserOnRandomReports();
};

void TestReplyParsers::corvoRepliesAtRandom_data()
{
    QTest::addColumn<bool>("single");
    QTest::newRow("two collections") << false;
    QTest::newRow("one collection") << true;
}

void TestReplyParsers::corvoRepliesAtRandom()
{
    QFETCH(bool, single);
    VirtualBench bench;
    // The same Corvo model with either layout, so the driver meets both.
    const VirtualCorvoMouse model(5, single ? VirtualCorvoMouse::Layout::OneCollection
                                            : VirtualCorvoMouse::Layout::TwoCollections);
    auto device = bench.backend.plugNew<RandomAnswerDevice>(model, Seed, false);
    USBDriver_Plover driver;
    driver.SetPidVid(0x421B, VendorIds::SupportedMice);
    QVERIFY(driver.FindHIDDevice());
    // A second generator on another seed picks the operations, so their sequence does not depend
    // on how many numbers the device drew.
    QRandomGenerator pick(Seed + 1);
    int successes = 0;
    for (int round = 0; round < Rounds; ++round) {
        const qint64 start = bench.now();
        GuardedBuffer out(64);
        bool ok = false;
        bool outputIsBuffer = true;
        // Cases 0 to 7 write into the guarded buffer; the default case reads into a record
        // instead.
        switch (pick.bounded(9)) {
        case 0: ok = driver.GetReportInterval(reinterpret_cast<DWORD *>(out.data())); break;
        case 1: ok = driver.GetCurrentDpiLevel(out.data()); break;
        case 2: ok = driver.GetLedColor(reinterpret_cast<DWORD *>(out.data())); break;
        // Three one-byte outputs side by side at the start of the buffer.
        case 3: ok = driver.GetLedEffect(out.data(), out.data() + 1, out.data() + 2); break;
        // The lengths asked for stay within the 64 usable bytes, so any guard hit is a write past
        // the stated length.
        case 4: ok = driver.ReadDPITable(out.data(), 32); break;
        case 5: ok = driver.ReadKeyMatrix(out.data(), 64); break;
        case 6: ok = driver.ReadBlock89(out.data(), 32); break;
        case 7: ok = driver.GetFwVersion(reinterpret_cast<DWORD *>(out.data())); break;
        default: {
            CorvoInfoRecord record;
            record.firstText = QStringLiteral("kept");
            ok = driver.ReadInfoBlocks(&record);
            // Both texts stay within 64 characters whatever the reply, and a failed read keeps the
            // text set beforehand.
            QVERIFY(record.firstText.size() <= 64 && record.secondText.size() <= 64);
            if (!ok)
                QCOMPARE(record.firstText, QStringLiteral("kept"));
            // The guards are still checked, but the untouched check is skipped because the output
            // is the record.
            outputIsBuffer = false;
            break;
        }
        }
        QVERIFY(out.guardsIntact());
        // Only a failed buffer read must leave every byte as filled.
        if (!ok && outputIsBuffer)
            QVERIFY2(out.untouched(), "a failed read changed its out-argument");
        // The longest operation: 200 ms to the handshake and three rounds of 300 + 300 ms.
        QVERIFY(bench.now() - start <= 2000);
        successes += ok ? 1 : 0;
    }
    // The dressed-up answers must reach the parsers now and then.
    QVERIFY(successes > 0);
    // More log entries than rounds: on average more than one report per operation reached the
    // device.
    QVERIFY(device->log().size() > Rounds);
}

void TestReplyParsers::varenRepliesAtRandom()
{
    VirtualBench bench;
    const VirtualVarenMouse model(8);
    bench.backend.plugNew<RandomAnswerDevice>(model, Seed, true);
    // Set to the model type for this test and reset to 0 after the loop.
    currentMouseType = 8;
    USBDriver_Osprey driver;
    driver.SetPidVid(0x4122, VendorIds::SupportedMice);
    QVERIFY(driver.FindHIDDevice());
    QRandomGenerator pick(Seed + 2);
    int successes = 0;
    for (int round = 0; round < Rounds; ++round) {
        const qint64 start = bench.now();
        // 1024 usable bytes for the profile and block reads and for the block write.
        GuardedBuffer out(1024);
        bool ok = false;
        MacroBlock block;
        QList<MacroBlock> blocks;
        BYTE status = 0xEE;
        switch (pick.bounded(6)) {
        // The second argument of GetStatus varies from 1 to 3.
        case 0: ok = driver.GetStatus(&status, 1 + int(pick.bounded(3))); break;
        case 1: ok = driver.GetProfileData(out.data()); break;
        // The first argument runs from 140 to 232 in steps of 4.
        case 2: ok = driver.ReadMacroBlock(140 + 4 * int(pick.bounded(24)), block); break;
        case 3: ok = driver.ReadMacroBlocks(blocks); break;
        case 4: ok = driver.ReadBlock80(out.data()); break;
        default: ok = driver.WriteBlock80(out.data()); break;
        }
        QVERIFY(out.guardsIntact());
        // Whatever the replies, a parsed block never holds more than MaxMacroItems items.
        QVERIFY(block.items.size() <= USBDriver_Osprey::MaxMacroItems);
        // Four status polls 100 ms apart and the pauses before them at most.
        QVERIFY(bench.now() - start <= 17 * (50 + 400));
        successes += ok ? 1 : 0;
    }
    currentMouseType = 0;
    QVERIFY(successes > 0);
}

void TestReplyParsers::tovikRepliesAtRandom()
{
    VirtualBench bench;
    auto mouse = bench.backend.plugNew<RandomTovikMouse>(9, Seed + 4);
    USBDriverFalcon driver;
    // Only the cable identity is given; the receiver string is empty and the mode picks the cable.
    driver.SetWiredWirelessString(QStringLiteral("VID_3A5C&PID_4130"), QString());
    driver.setConnectionMode(USBDriverFalcon::DeviceWiredDefault);
    QVERIFY(driver.FindHIDDevice());
    QRandomGenerator pick(Seed + 5);
    int successes = 0;
    for (int round = 0; round < Rounds; ++round) {
        const qint64 start = bench.now();
        GuardedBuffer out(4096);
        BYTE *data = out.data();
        bool ok = false;
        bool singleAnswer = true; // a failed single command leaves its out-argument alone
        int transactions = 1;
        switch (pick.bounded(12)) {
        // mode is a local, so its first byte reaches the buffer only on success; on failure memcpy
        // copies 0 bytes and the buffer stays untouched.
        case 0: { int mode = 0; ok = driver.GetCurrentConfigure(&mode); std::memcpy(data, &mode, ok ? 1 : 0); break; }
        case 1: ok = driver.GetFwVersion(reinterpret_cast<DWORD *>(data)); break;
        case 2: ok = driver.GetDeviceWord(reinterpret_cast<WORD *>(data)); break;
        case 3: ok = driver.GetBatteryRaw(reinterpret_cast<DWORD *>(data)); break;
        case 4: ok = driver.GetBatteryWord(reinterpret_cast<int *>(data)); break;
        case 5: ok = driver.GetMousePid(data, data + 1); break;
        case 6: ok = driver.GetDpiLedRateLightIntensity(data, data + 1, data + 2, data + 3, 1); break;
        // Slots 0 to 10; nothing is written to the buffer, so it stays as filled.
        case 7: ok = driver.IsMacroSlotFree(int(pick.bounded(11))); break;
        case 8: {
            const int length = 1 + int(pick.bounded(80));
            ok = driver.ReadEEPROM(0x10000, length, data);
            singleAnswer = false;
            // One transaction per 24-byte chunk, rounded up: a length of 50 needs 3.
            transactions = (length + 23) / 24;
            break;
        }
        case 9:
            ok = driver.GetProfileData(reinterpret_cast<TovikProfileRecord *>(data));
            singleAnswer = false;
            // Eight transactions, as in the GetProfileData frame list of the Tovik transport
            // tests.
            transactions = 8;
            break;
        case 10:
            // Slots 0 to 11 with a random area flag, the buffer taken as a macro block.
            ok = driver.ReadMacroBlock(reinterpret_cast<TovikMacroBlock *>(data), int(pick.bounded(12)), pick.bounded(2));
            singleAnswer = false;
            // One read of the length word and up to 171 chunks of 24 bytes, enough for the
            // 4096-byte slot limit.
            transactions = 1 + 171;
            break;
        default:
            ok = driver.ReadPicture(0, data);
            singleAnswer = false;
            // 16 chunks of 24 bytes make the 384-byte picture.
            transactions = 16;
            break;
        }
        QVERIFY(out.guardsIntact());
        // A transfer of several chunks may have stored earlier ones before failing, so only single
        // commands must leave the buffer untouched; a single command is bounded by 1 * 4 * 25 * 10
        // + 60 = 1060 ms.
        if (!ok && singleAnswer)
            QVERIFY2(out.untouched(), "a failed command changed its out-argument");
        // At most four sends of 25 polls of 10 ms per command.
        QVERIFY(bench.now() - start <= transactions * 4 * 25 * 10 + 60);
        successes += ok ? 1 : 0;
    }
    QVERIFY(successes > 0);
    QVERIFY(mouse->log().size() > Rounds);
}

void TestReplyParsers::macroBlockParserOnRandomReports()
{
    // No device here: the parser is called directly on random reports.
    QRandomGenerator rng(Seed + 3);
    for (int round = 0; round < 2000; ++round) {
        // Lengths 0 to 1039, so empty and short reports are included.
        const int length = int(rng.bounded(1040));
        QByteArray report(length, '\0');
        // About 30% of the bytes are zero and the rest random.
        for (char &byte : report)
            byte = char(rng.bounded(100) < 30 ? 0 : rng.bounded(256));
        MacroBlock block;
        // One item goes in first so that a failed parse can be seen to leave the block alone.
        block.items.append({0x11, 0x22});
        const bool ok = USBDriver_Osprey::ParseMacroBlock(reinterpret_cast<const BYTE *>(report.constData()), length, block);
        if (ok) {
            QVERIFY(!block.items.isEmpty());
            // On success the parsed items fit: 8 + 2 + 2 bytes per item never exceed the report's
            // length.
            QVERIFY(8 + 2 + 2 * block.items.size() <= length);
        } else {
            QCOMPARE(block.items.size(), 1); // left as it was
        }
    }
}

QTEST_GUILESS_MAIN(TestReplyParsers)
#include "tst_ReplyParsers.moc"
