/*
 * Writes time-stamped lines through qDebug. The stamp comes from a test override when one is set,
 * and otherwise from a clock that caches the local UTC offset for each minute.
 */
#include "profile/DebugLog.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>

#include <limits>

namespace {
QMutex g_timeMutex;
QDateTime g_fixedTime;

// g_timeMutex guards the override. It is still held while currentLogTime runs, which takes only
// its own mutex.
QDateTime logTime()
{
    QMutexLocker lock(&g_timeMutex);
    return g_fixedTime.isValid() ? g_fixedTime : currentLogTime();
}

QString stateText(int state)
{
    switch (state) {
    case 0:
        return QStringLiteral("Enter");
    case 1:
        return QStringLiteral("Equals");
    case 2:
        return QStringLiteral("NotEquals");
    case 3:
        return QStringLiteral("End");
    default:
        return QString();
    }
}
} // namespace

QDateTime currentLogTime()
{
    static QMutex mutex;
    // Starts at the lowest value, so the first call always reads the offset.
    static qint64 minute = std::numeric_limits<qint64>::min();
    static int offsetSeconds = 0;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QMutexLocker lock(&mutex);
    // Uses floor division so that times before the epoch also group into whole minutes: -1 ms
    // gives minute -1, not 0.
    const qint64 thisMinute = now >= 0 ? now / 60000 : (now - 59999) / 60000;
    if (thisMinute != minute) {
        minute = thisMinute;
        offsetSeconds = QDateTime::fromMSecsSinceEpoch(now).offsetFromUtc();
    }
    return QDateTime::fromMSecsSinceEpoch(now, Qt::OffsetFromUTC, offsetSeconds);
}

void setDebugLogTimeForTesting(const QDateTime &when)
{
    QMutexLocker lock(&g_timeMutex);
    g_fixedTime = when;
}

// The text follows the milliseconds directly, with no separator.
void debugLog(const QString &text, const QDateTime &when)
{
    // Date and time carry their own blanks, so the two meet as "dd  hh".
    const QString line = when.date().toString(QStringLiteral("yyyy MM dd "))
                         + when.time().toString(QStringLiteral(" hh:mm:ss.zzz")) + text;
    qDebug().noquote() << line;
}

void debugLog(const QString &text)
{
    debugLog(text, logTime());
}

void debugLogFunctionValue(const QString &functionName, const QString &value)
{
    // The spelling is what existing log readers search for.
    debugLog(QStringLiteral("Fuction : %1 , Value : %2 ").arg(functionName, value));
}

void debugLogFunctionState(const QString &functionName, int state)
{
    debugLogFunctionValue(functionName, stateText(state));
}
