/*
 * Provides the real Clock, made on first use as a function-local static, and an atomic pointer
 * through which a test swaps in another clock for instance().
 */
#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>

namespace {

class RealClock : public Clock
{
public:
    RealClock() { m_timer.start(); }
    void sleep(int ms) override
    {
        if (ms > 0)
            QThread::msleep(static_cast<unsigned long>(ms));
    }
    // Counts from when realClock() first built the clock, not from program start.
    qint64 elapsedMs() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer; // monotonic
};

RealClock &realClock()
{
    static RealClock clock;
    return clock;
}

std::atomic<Clock *> g_installed{nullptr};

} // namespace

Clock &Clock::instance()
{
    Clock *clock = g_installed.load();
    // With nothing installed, the real clock answers.
    return clock ? *clock : realClock();
}

Clock *Clock::install(Clock *clock)
{
    // Returns the previous pointer so a caller such as ScopedFakeClock can restore it.
    return g_installed.exchange(clock);
}
