#pragma once

#include <QtGlobal>

#include <cstdint>

// The one clock every protocol wait and time stamp goes through. Real by default; tests
// install a FakeClock so that a 300 ms pause costs nothing and virtual devices that need
// time to answer still see it pass.
class Clock
{
public:
    virtual ~Clock() = default;

    // Blocks the calling thread for `ms` milliseconds (negative counts as 0).
    virtual void sleep(int ms) = 0;
    // Milliseconds since an arbitrary start, never going back.
    virtual qint64 elapsedMs() const = 0;

    // The installed clock (the real one unless a test installed another).
    static Clock &instance();
    // Test-only: make instance() return `clock` (not owned) until called with nullptr.
    // Returns the clock installed before.
    static Clock *install(Clock *clock);
};

// Shorthands in the terms the device protocols are written in.
namespace ClockWait {
inline void Sleep(int ms) { Clock::instance().sleep(ms); }
// Milliseconds, wrapping at 2^32 like the system tick count.
inline std::uint32_t GetTickCount() { return std::uint32_t(Clock::instance().elapsedMs()); }
} // namespace ClockWait
