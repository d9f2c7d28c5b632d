#pragma once

#include "platform/WinTypes.h"

#include <QList>

// Smooths the battery readings of a wireless mouse, whose raw level jumps about. Start phase:
// a value is accepted once three readings in a row lie within 1 of each other (three zeros
// report 103, "unknown"). Steady phase: changes of 1 or 2 are noise; five readings further off
// replace the accepted value by the fourth largest of them.
class BatteryFilter
{
public:
    static constexpr DWORD Unknown = 103;
    static constexpr int OutliersToMove = 5;

    // Feeds one reading; true with the value to report in `report`, false when nothing is to be
    // reported this time.
    bool filterBatteryValue(DWORD value, DWORD &report);
    // Back to the start phase with a fresh window (after a profile read).
    void reset();
    // Back to the start phase, the readings kept (after a failure).
    void restart() { m_startPhase = true; }
    bool inStartPhase() const { return m_startPhase; }
    DWORD acceptedValue() const { return m_accepted; }

private:
    bool m_startPhase = true;
    DWORD m_oldest = 0;
    DWORD m_middle = 0;
    DWORD m_newest = 0;
    int m_outlierCount = 0;
    DWORD m_accepted = 0;
    QList<DWORD> m_outliers;
};
