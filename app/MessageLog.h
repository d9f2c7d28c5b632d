#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The "-d" log: one file per hour under "Log" of the application directory, one line per
// message, written as UTF-8.

// Qt's message handler; the context is not used. Callable from every thread at once: lines
// are appended one whole line at a time.
void messageLogHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

// What the handler does with one message at a given time (the time names the file and
// stamps the line).
void writeLogMessage(QtMsgType type, const QString &message, const QDateTime &when);

// "<application directory>/Log/yyyy_MM_dd_hh.txt" of that time.
QString logFilePath(const QDateTime &when);

// Installs messageLogHandler when an argument is exactly "-d"; true when it did.
bool installLogHandlerIfAsked(const QStringList &arguments);
