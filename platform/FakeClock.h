#pragma once

#include "platform/Clock.h"

#include <atomic>

// Virtual time for tests: sleep() advances the time at once instead of blocking. Shared by
// every thread that sleeps on it, so two threads sleeping 100 ms each advance it by 200 ms.
class FakeClock : public Clock
{
public:
    explicit FakeClock(qint64 startMs = 1000) : m_now(startMs) {}

    void sleep(int ms) override;
    qint64 elapsedMs() const override { return m_now.load(); }

    void advance(qint64 ms) { m_now.fetch_add(ms > 0 ? ms : 0); }
    // Sum of every sleep() asked of this clock since construction or resetSlept().
    qint64 slept() const { return m_slept.load(); }
    void resetSlept() { m_slept.store(0); }

private:
    std::atomic<qint64> m_now;
    std::atomic<qint64> m_slept{0};
};

// Installs a FakeClock for the lifetime of the object (one test case), restoring the
// clock that was installed before.
class ScopedFakeClock
{
public:
    explicit ScopedFakeClock(qint64 startMs = 1000) : m_clock(startMs), m_previous(Clock::install(&m_clock)) {}
    ~ScopedFakeClock() { Clock::install(m_previous); }
    ScopedFakeClock(const ScopedFakeClock &) = delete;
    ScopedFakeClock &operator=(const ScopedFakeClock &) = delete;

    FakeClock &clock() { return m_clock; }
    FakeClock *operator->() { return &m_clock; }

private:
    FakeClock m_clock;
    Clock *m_previous;
};
