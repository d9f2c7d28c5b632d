#include "app/MessageLog.h"

#include "platform/AppDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QTextStream>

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

} // namespace

QString logFilePath(const QDateTime &when)
{
    return AppDir::path() + QStringLiteral("/Log/") + when.toString(QStringLiteral("yyyy_MM_dd_hh"))
           + QStringLiteral(".txt");
}

void writeLogMessage(QtMsgType type, const QString &message, const QDateTime &when)
{
    // Threads log at the same moment (GUI, device, presence check, requests); one at a time
    // keeps every line whole.
    static QMutex mutex;
    QMutexLocker lock(&mutex);

    const QString path = logFilePath(when);
    if (!QFileInfo::exists(path))
        QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return; // lost; the next message tries again
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) << ": " << levelPrefix(type) << message << '\n';
}

void messageLogHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    writeLogMessage(type, message, QDateTime::currentDateTime());
}

bool installLogHandlerIfAsked(const QStringList &arguments)
{
    if (!arguments.contains(QStringLiteral("-d")))
        return false;
    qInstallMessageHandler(messageLogHandler);
    return true;
}
