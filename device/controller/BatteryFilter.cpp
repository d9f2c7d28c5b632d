/*
 * Implements the two-phase battery smoothing. Between calls, filterBatteryValue keeps the
 * three-reading window, the accepted value and the outlier list, and reset and restart return it
 * to the start phase.
 */
#include "device/controller/BatteryFilter.h"

#include "profile/DebugLog.h"

#include <algorithm>
#include <functional>

namespace {

DWORD distance(DWORD a, DWORD b)
{
    return a > b ? a - b : b - a;
}

} // namespace

bool BatteryFilter::filterBatteryValue(DWORD value, DWORD &report)
{
    debugLog(QStringLiteral("FilterTheQuantityOfElectricCharge value %1").arg(value));
    if (m_startPhase) {
        m_oldest = m_middle;
        m_middle = m_newest;
        m_newest = value;
        // Reports Unknown but stays in the start phase, so later readings still try to settle.
        if (m_oldest == 0 && m_middle == 0 && m_newest == 0) {
            report = Unknown;
            return true;
        }
        if (distance(m_middle, m_oldest) <= 1 && distance(m_newest, m_middle) <= 1) {
            m_accepted = value;
            m_startPhase = false;
            report = value;
            debugLog(QStringLiteral("+++FilterTheQuantityOfElectricCharge getCorrectValue+++ %1 %2 %3")
                         .arg(m_oldest)
                         .arg(m_middle)
                         .arg(m_newest));
            return true;
        }
        return false;
    }
    // Only an exact match clears the outliers; a reading 1 or 2 away leaves them, so outliers need
    // not come in a row.
    if (value == m_accepted) {
        m_outlierCount = 0;
        m_outliers.clear();
        return false;
    }
    if (distance(value, m_accepted) <= 2)
        return false;
    m_outliers.append(value);
    ++m_outlierCount;
    debugLog(QStringLiteral("Now filter times is %1").arg(m_outlierCount));
    debugLog(QStringLiteral("Now current battery value is %1").arg(m_accepted));
    if (m_outlierCount < OutliersToMove)
        return false;
    // Outliers 50, 52, 49, 55, 51 sort to 55, 52, 51, 50, 49, and index 3 makes 50 the accepted
    // value.
    std::sort(m_outliers.begin(), m_outliers.end(), std::greater<DWORD>());
    m_accepted = m_outliers.at(3);
    m_outlierCount = 0;
    m_outliers.clear();
    report = m_accepted;
    return true;
}

void BatteryFilter::reset()
{
    m_startPhase = true;
    m_newest = 0;
    m_outlierCount = 0;
    m_accepted = 0;
    m_outliers.clear();
}
