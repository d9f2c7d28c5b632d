#include "app/MessageLog.h"

#include "platform/AppDir.h"
#include "profile/DebugLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {

QString levelPrefix(QtMsgType type)
{
    switch (type) {
    case QtWarningMsg:
        return QStringLiteral("Warning: ");
    case QtCriticalMsg:
        return QStringLiteral("Critical: ");
    case QtFatalMsg:
        return QStringLiteral("Fatal: ");
    case QtInfoMsg:
        return QStringLiteral("Info: ");
    case QtDebugMsg:
        break;
    }
    return QString();
}

// Built from the date and time taken apart once for both the file name and the stamp.
QString logFilePath(const QDate &date, const QTime &time)
{
    return AppDir::path() + QStringLiteral("/Log/") + date.toString(QStringLiteral("yyyy_MM_dd"))
           + time.toString(QStringLiteral("_hh")) + QStringLiteral(".txt");
}

} // namespace

QString logFilePath(const QDateTime &when)
{
    return logFilePath(when.date(), when.time());
}

void writeLogMessage(QtMsgType type, const QString &message, const QDateTime &when)
{
    // Threads log at the same moment (GUI, device, presence check, requests); one at a time
    // keeps every line whole.
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    // The hour's file stays open between lines: opening, seeking and closing it for each line
    // cost the start of the program hundreds of system calls. Never destroyed, as a message
    // may come while the program's statics are torn down.
    static QFile *const file = new QFile;

    const QDate date = when.date();
    const QTime time = when.time();
    const QString path = logFilePath(date, time);
    // A new hour, or the file taken away meanwhile: the line goes where a new file would.
    if (file->isOpen() && (file->fileName() != path || !QFileInfo::exists(path)))
        file->close();
    if (!file->isOpen()) {
        if (!QFileInfo::exists(path))
            QDir().mkpath(QFileInfo(path).absolutePath());
        file->setFileName(path);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Append))
            return; // lost; the next message tries again
    }
    const QString stamp = date.toString(QStringLiteral("yyyy-MM-dd")) + time.toString(QStringLiteral(" hh:mm:ss"));
    const QByteArray line = (stamp + QStringLiteral(": ") + levelPrefix(type) + message + QLatin1Char('\n')).toUtf8();
    // Each line reaches the file at once; after a failed write the file is opened anew.
    if (file->write(line) != line.size() || !file->flush())
        file->close();
}

void messageLogHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    writeLogMessage(type, message, currentLogTime());
}

bool installLogHandlerIfAsked(const QStringList &arguments)
{
    if (!arguments.contains(QStringLiteral("-d")))
        return false;
    qInstallMessageHandler(messageLogHandler);
    return true;
}
