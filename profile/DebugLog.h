#pragma once

#include <QDateTime>
#include <QString>

// Time-stamped diagnostic lines through qDebug; the "-d" log handler picks them up.

void debugLog(const QString &text);
// Same line with an explicit time stamp.
void debugLog(const QString &text, const QDateTime &when);

void debugLogFunctionValue(const QString &functionName, const QString &value);

// state: 0 Enter, 1 Equals, 2 NotEquals, 3 End, anything else an empty value.
void debugLogFunctionState(const QString &functionName, int state);

// The clock as the log stamps it: local time, at the zone's offset asked once a minute (zones
// change their offsets only on whole minutes). Asking each time read the system's time zone
// file four times a line. Any thread.
QDateTime currentLogTime();

// Test-only: stamp every line with `when` instead of the clock; an invalid time restores it.
void setDebugLogTimeForTesting(const QDateTime &when);
