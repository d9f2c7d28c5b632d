/*
 * Checks that parseReportDescriptor turns HID report descriptors into per-collection capabilities,
 * report-id lists and value caps, and that it rejects malformed input. Three fixed descriptors,
 * written as spaced hex text and converted by hex(), feed table-driven rows, where each row picks
 * one collection by index and compares its caps with the expected columns. Malformed rows only
 * require a failed parse with an error message. A seeded fuzz loop mutates the largest descriptor
 * and requires that any collection produced still has as many feature value caps as its count
 * claims.
 */
#include "platform/hid/hidraw/ReportDescriptorParser.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Descriptors shaped like the ones real mice carry.
const char *const PlainMouse =
    "05 01 09 02 A1 01 09 01 A1 00 05 09 19 01 29 03 15 00 25 01 95 03 75 01 81 02 95 01 75 05 81 01"
    " 05 01 09 30 09 31 09 38 15 81 25 7F 75 08 95 03 81 06 C0 C0";

const char *const VendorSeveralIds =
    "06 00 FF 09 01 A1 01 85 05 09 01 15 00 26 FF 00 75 08 95 05 B1 02"
    " 85 06 09 01 96 07 04 B1 02 C0";

const char *const GamingMouse =
    // mouse, report id 1
    "05 01 09 02 A1 01 85 01 09 01 A1 00 05 09 19 01 29 05 15 00 25 01 95 05 75 01 81 02 95 01 75 03 81 01"
    " 05 01 16 01 80 26 FF 7F 75 10 95 02 09 30 09 31 81 06 15 81 25 7F 75 08 95 01 09 38 81 06 C0 C0"
    // consumer control, report id 3
    " 05 0C 09 01 A1 01 85 03 15 00 26 FF 03 19 00 2A FF 03 75 10 95 01 81 00 C0"
    // vendor commands, report id 6: 5-byte feature, 32-byte input and output
    " 06 01 FF 09 01 A1 01 85 06 15 00 26 FF 00 75 08 95 05 09 01 B1 02 95 20 09 01 81 02 95 20 09 01 91 02 C0"
    // vendor bulk, report id 7: 1031-byte feature
    " 06 01 FF 09 02 A1 01 85 07 15 00 26 FF 00 75 08 96 07 04 09 01 B1 02 C0";

QByteArray hex(const char *text)
{
    // Spaces are removed first so fromHex sees an unbroken run of hex digit pairs.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace

class TestReportDescriptorParser : public QObject
{
    Q_OBJECT

private slots:
    void collections_data();
    void collections();
    void valueCapsCarryReportIdsAndRanges();
    void malformed_data();
    void malformed();
    void randomBytesNeverCrash();
};

void TestReportDescriptorParser::collections_data()
{
    QTest::addColumn<QByteArray>("descriptor");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("usagePage");
    QTest::addColumn<int>("usage");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("feature");
    QTest::addColumn<int>("inputButtonCaps");
    QTest::addColumn<int>("inputValueCaps");
    QTest::addColumn<int>("featureValueCaps");

    // Without report ids the lengths still count the id byte.
    QTest::newRow("plain mouse") << hex(PlainMouse) << 1 << 0 << 0x01 << 0x02 << 5 << 0 << 0 << 1 << 3 << 0;
    // The feature length 1032 is the 1031-byte report that valueCapsCarryReportIdsAndRanges finds
    // under id 6, plus its id byte: the length comes from the largest feature report of the
    // collection, not from their sum.
    QTest::newRow("vendor, two feature ids") << hex(VendorSeveralIds) << 1 << 0 << 0xFF00 << 0x01 << 0 << 0 << 1032 << 0 << 0 << 2;
    QTest::newRow("gaming mouse: mouse") << hex(GamingMouse) << 4 << 0 << 0x01 << 0x02 << 7 << 0 << 0 << 1 << 3 << 0;
    QTest::newRow("gaming mouse: consumer") << hex(GamingMouse) << 4 << 1 << 0x0C << 0x01 << 3 << 0 << 0 << 1 << 0 << 0;
    // Input and output lengths are the 32-byte reports plus the id byte, and the feature length is
    // the 5-byte report plus the id byte, as the descriptor's own comment gives them.
    QTest::newRow("gaming mouse: commands") << hex(GamingMouse) << 4 << 2 << 0xFF01 << 0x01 << 33 << 33 << 6 << 0 << 1 << 1;
    QTest::newRow("gaming mouse: bulk") << hex(GamingMouse) << 4 << 3 << 0xFF01 << 0x02 << 0 << 0 << 1032 << 0 << 0 << 1;
}

void TestReportDescriptorParser::collections()
{
    QFETCH(QByteArray, descriptor);
    QFETCH(int, count);
    QFETCH(int, index);

    const ParsedDescriptor parsed = parseReportDescriptor(descriptor);
    // The parser's error text is shown on failure, so a broken row points at the cause instead of
    // only at ok being false.
    QVERIFY2(parsed.ok, qPrintable(parsed.error));
    QCOMPARE(parsed.collections.size(), count);
    const HidCaps caps = parsed.collections.at(index).caps;
    QTEST(int(caps.usagePage), "usagePage");
    QTEST(int(caps.usage), "usage");
    QTEST(int(caps.inputReportByteLength), "input");
    QTEST(int(caps.outputReportByteLength), "output");
    QTEST(int(caps.featureReportByteLength), "feature");
    QTEST(int(caps.numberInputButtonCaps), "inputButtonCaps");
    QTEST(int(caps.numberInputValueCaps), "inputValueCaps");
    QTEST(int(caps.numberFeatureValueCaps), "featureValueCaps");
    // The vector of feature value caps and the count in caps are filled separately, so this ties
    // them together for every row.
    QCOMPARE(parsed.collections.at(index).featureValueCaps.size(), int(caps.numberFeatureValueCaps));
}

void TestReportDescriptorParser::valueCapsCarryReportIdsAndRanges()
{
    const ParsedDescriptor vendor = parseReportDescriptor(hex(VendorSeveralIds));
    QVERIFY(vendor.ok && vendor.usesReportIds);
    const QVector<HidValueCaps> caps = vendor.collections.at(0).featureValueCaps;
    QCOMPARE(caps.size(), 2);
    QCOMPARE(int(caps.at(0).reportId), 5);
    QCOMPARE(int(caps.at(0).reportCount), 5);
    QCOMPARE(int(caps.at(1).reportId), 6);
    QCOMPARE(int(caps.at(1).reportCount), 1031);
    QCOMPARE(int(caps.at(1).usagePage), 0xFF00);
    QCOMPARE(int(caps.at(1).linkUsagePage), 0xFF00);
    // Feature ids are listed in the order the descriptor declares them.
    QCOMPARE(vendor.collections.at(0).featureReportIds, (QVector<std::uint8_t>{5, 6}));

    const ParsedDescriptor gaming = parseReportDescriptor(hex(GamingMouse));
    QVERIFY(gaming.ok);
    QCOMPARE(gaming.collections.at(0).inputReportIds, QVector<std::uint8_t>{1});
    QCOMPARE(gaming.collections.at(2).inputReportIds, QVector<std::uint8_t>{6});
    QCOMPARE(int(gaming.collections.at(3).featureValueCaps.last().reportId), 7);

    const ParsedDescriptor mouse = parseReportDescriptor(hex(PlainMouse));
    QVERIFY(mouse.ok);
    QVERIFY(!mouse.usesReportIds);
    // A descriptor without report ids still lists id 0 for its input reports, the id that stands
    // for unnumbered reports.
    QCOMPARE(mouse.collections.at(0).inputReportIds, QVector<std::uint8_t>{0});
}

void TestReportDescriptorParser::malformed_data()
{
    QTest::addColumn<QByteArray>("descriptor");
    QTest::newRow("item cut short") << hex("05 01 09 02 A1 01 26 FF");
    QTest::newRow("end without collection") << hex("05 01 C0");
    QTest::newRow("collection left open") << hex("05 01 09 02 A1 01 09 01");
    // The report id item is present but holds 0, which is refused rather than treated as having no
    // id.
    QTest::newRow("report id 0") << hex("06 00 FF 09 01 A1 01 85 00 C0");
    QTest::newRow("long item past the end") << hex("FE 09 00 01 02");
    QTest::newRow("pop without push") << hex("B4");
}

void TestReportDescriptorParser::malformed()
{
    QFETCH(QByteArray, descriptor);
    const ParsedDescriptor parsed = parseReportDescriptor(descriptor);
    // Every row must fail, and the error must be filled as well, because collections() shows the
    // error as the failure message.
    QVERIFY(!parsed.ok);
    QVERIFY(!parsed.error.isEmpty());
}

// The fixed seed makes every run mutate the same bytes, so a crash found here can be repeated.
void TestReportDescriptorParser::randomBytesNeverCrash()
{
    // Descriptors come from devices; whatever they hold, parsing ends and lengths stay sane.
    QRandomGenerator random(1234);
    const QByteArray seed = hex(GamingMouse);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = seed;
        // Between one and eight bytes are overwritten per round; a byte may be hit twice or keep
        // its value.
        const int flips = 1 + int(random.bounded(8));
        for (int i = 0; i < flips; ++i)
            bytes[int(random.bounded(bytes.size()))] = char(random.bounded(256));
        // Every third round also cuts the descriptor to a random length from zero up to one byte
        // short, so item parsing meets truncated input, including an empty descriptor.
        if (round % 3 == 0)
            bytes.truncate(int(random.bounded(bytes.size())));
        const ParsedDescriptor parsed = parseReportDescriptor(bytes);
        // The parse may fail or yield no collections; only the consistency between each
        // collection's count and its vector is checked.
        for (const ParsedCollection &c : parsed.collections)
            QVERIFY(c.featureValueCaps.size() == c.caps.numberFeatureValueCaps);
    }
}

QTEST_APPLESS_MAIN(TestReportDescriptorParser)
#include "tst_ReportDescriptorParser.moc"
