/*
 * Tests Clock and ClockWait together with ScopedFakeClock. ScopedFakeClock installs a fake clock
 * as Clock::instance() for its scope, starting at the given milliseconds. ClockWait::Sleep then
 * advances fake time at once and adds the same amount to slept().
 */
#include "platform/Clock.h"
#include "platform/FakeClock.h"

#include <QThread>
#include <QtTest>

class TestClock : public QObject
{
    Q_OBJECT

private slots:
    void fakeSleepAdvancesAtOnce_data();
    void fakeSleepAdvancesAtOnce();
    void scopesRestoreThePreviousClock();
    void tickCountWrapsLikeTheSystemOne();
    void sleepsOfSeveralThreadsAddUp();
    void realClockWaits();
};

void TestClock::fakeSleepAdvancesAtOnce_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("advanced");
    QTest::newRow("protocol pause") << 300 << 300;
    QTest::newRow("zero") << 0 << 0;
    // A negative sleep neither moves time back nor counts as sleeping.
    QTest::newRow("negative counts as zero") << -50 << 0;
}

void TestClock::fakeSleepAdvancesAtOnce()
{
    QFETCH(int, ms);
    ScopedFakeClock fake(5000);
    ClockWait::Sleep(ms);
    // QTEST compares against the current row's "advanced" column.
    QTEST(int(Clock::instance().elapsedMs() - 5000), "advanced");
    QTEST(int(fake->slept()), "advanced");
}

void TestClock::scopesRestoreThePreviousClock()
{
    Clock *real = &Clock::instance();
    {
        ScopedFakeClock outer(100);
        QCOMPARE(&Clock::instance(), static_cast<Clock *>(&outer.clock()));
        {
            ScopedFakeClock inner(200);
            QCOMPARE(Clock::instance().elapsedMs(), qint64(200));
        }
        // Leaving the inner scope brings back the outer fake at 100, not the real clock.
        QCOMPARE(Clock::instance().elapsedMs(), qint64(100));
        outer->advance(25);
        QCOMPARE(Clock::instance().elapsedMs(), qint64(125));
        QCOMPARE(outer->slept(), qint64(0)); // advancing by hand is not a sleep
    }
    QCOMPARE(&Clock::instance(), real);
}

void TestClock::tickCountWrapsLikeTheSystemOne()
{
    // 2^32 − 5 ms: the tick count keeps the low 32 bits, 0xFFFFFFFB, and 10 ms later wraps to 5.
    ScopedFakeClock fake((qint64(1) << 32) - 5);
    QCOMPARE(ClockWait::GetTickCount(), std::uint32_t(0xFFFFFFFBu));
    ClockWait::Sleep(10);
    QCOMPARE(ClockWait::GetTickCount(), std::uint32_t(5));
}

void TestClock::sleepsOfSeveralThreadsAddUp()
{
    ScopedFakeClock fake(0);
    QThread *a = QThread::create([] { for (int i = 0; i < 100; ++i) ClockWait::Sleep(10); });
    QThread *b = QThread::create([] { for (int i = 0; i < 100; ++i) ClockWait::Sleep(10); });
    a->start();
    b->start();
    QVERIFY(a->wait(5000) && b->wait(5000));
    delete a;
    delete b;
    // 2 threads × 100 sleeps × 10 ms = 2000; no sleep may be lost between the threads.
    QCOMPARE(fake->elapsedMs(), qint64(2000));
}

void TestClock::realClockWaits()
{
    Clock &clock = Clock::instance();
    const qint64 before = clock.elapsedMs();
    clock.sleep(20);
    // The 19 ms threshold allows 1 ms of rounding between the two real readings.
    QVERIFY(clock.elapsedMs() - before >= 19);
}

QTEST_GUILESS_MAIN(TestClock)
#include "tst_Clock.moc"
