// The battery filter: readings in, reported values out.

#include "device/controller/BatteryFilter.h"

#include <QtTest>

using Readings = QList<int>;
// Registered so that QFETCH can carry both the readings and the expected reports through the data
// table.
Q_DECLARE_METATYPE(Readings)

class TestBatteryFilter : public QObject
{
    Q_OBJECT

private slots:
    void reportsWhatTheReadingsSettleOn_data();
    void reportsWhatTheReadingsSettleOn();
    void failureRestartsWithTheReadingsKept();
    void resetStartsAFreshWindow();
};

void TestBatteryFilter::reportsWhatTheReadingsSettleOn_data()
{
    QTest::addColumn<Readings>("readings");
    QTest::addColumn<Readings>("reported"); // -1: nothing reported for that reading

    // The window starts as three zeros: a zero reading is unknown at once.
    QTest::newRow("zeros: unknown") << Readings{0, 0, 0} << Readings{103, 103, 103};
    // The first two readings report nothing; the third, within 1 of the others, reports 51, the
    // newest reading.
    QTest::newRow("settles on the third of three close readings") << Readings{50, 51, 51} << Readings{-1, -1, 51};
    // Steps of 5 never let the window agree, so even the fourth reading leaves the filter
    // unsettled.
    QTest::newRow("readings that jump keep it in the start phase") << Readings{50, 55, 60, 61} << Readings{-1, -1, -1, -1};
    QTest::newRow("five far readings move it, to the fourth largest")
        << Readings{50, 51, 51, 40, 40, 40, 40, 40} << Readings{-1, -1, 51, -1, -1, -1, -1, 40};
    QTest::newRow("changes of 1 or 2 are noise") << Readings{60, 60, 60, 61, 58, 62, 59} << Readings{-1, -1, 60, -1, -1, -1, -1};
    // The 70 at the eighth reading wipes the four 30s before it, so five fresh 30s are needed and
    // the report comes at the thirteenth reading.
    QTest::newRow("a reading of the accepted value clears the outliers")
        << Readings{70, 70, 70, 30, 30, 30, 30, 70, 30, 30, 30, 30, 30}
        << Readings{-1, -1, 70, -1, -1, -1, -1, -1, -1, -1, -1, -1, 30};
    // With 50 accepted, the five far readings sort to 90, 80, 70, 20, 10, and the fourth of them,
    // 20, is reported.
    QTest::newRow("outliers sorted downwards") << Readings{50, 50, 50, 90, 10, 80, 20, 70}
                                               << Readings{-1, -1, 50, -1, -1, -1, -1, 20};
}

void TestBatteryFilter::reportsWhatTheReadingsSettleOn()
{
    QFETCH(Readings, readings);
    QFETCH(Readings, reported);
    BatteryFilter filter;
    Readings got;
    for (const int reading : readings) {
        // Reset to 0 before each call, so a value left from an earlier call cannot pass as this
        // call's report.
        DWORD report = 0;
        got << (filter.filterBatteryValue(DWORD(reading), report) ? int(report) : -1);
    }
    QCOMPARE(got, reported);
}

void TestBatteryFilter::failureRestartsWithTheReadingsKept()
{
    BatteryFilter filter;
    DWORD report = 0;
    for (const DWORD reading : {40u, 40u, 40u})
        filter.filterBatteryValue(reading, report);
    // Three equal readings settle the filter before restart is called.
    QVERIFY(!filter.inStartPhase());
    filter.restart();
    // The window still holds 40, 40, 40: one more close reading settles it again.
    QVERIFY(filter.filterBatteryValue(41, report));
    QCOMPARE(report, DWORD(41));
}

void TestBatteryFilter::resetStartsAFreshWindow()
{
    BatteryFilter filter;
    DWORD report = 0;
    for (const DWORD reading : {40u, 40u, 40u})
        filter.filterBatteryValue(reading, report);
    filter.reset();
    // reset zeroes the accepted value as well as the window.
    QCOMPARE(filter.acceptedValue(), DWORD(0));
    // The newest reading is 0 now: it takes three more readings to agree.
    QVERIFY(!filter.filterBatteryValue(40, report));
    QVERIFY(!filter.filterBatteryValue(40, report));
    QVERIFY(filter.filterBatteryValue(40, report));
    QCOMPARE(report, DWORD(40));
}

QTEST_GUILESS_MAIN(TestBatteryFilter)
#include "tst_BatteryFilter.moc"
