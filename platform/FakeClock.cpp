#include "platform/FakeClock.h"

// A sleep of zero or less changes neither total; a positive sleep adds ms to both the time and the
// slept sum.
void FakeClock::sleep(int ms)
{
    if (ms <= 0)
        return;
    m_slept.fetch_add(ms);
    m_now.fetch_add(ms);
}
