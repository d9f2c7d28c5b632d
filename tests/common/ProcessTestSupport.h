#pragma once

#include "platform/process/ProcessControl.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

// A throw-away program of a test's own: a copy of sleep under a name of the test's choosing,
// so process control can be tried on real processes that nothing else cares about.
class Sleeper
{
public:
    Sleeper(const QString &dir, const QString &name) : m_path(dir + QLatin1Char('/') + name)
    {
        if (!QFile::exists(m_path))
            QFile::copy(QStringLiteral("/bin/sleep"), m_path);
    }
    ~Sleeper()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    Sleeper(const Sleeper &) = delete;
    Sleeper &operator=(const Sleeper &) = delete;

    bool start(const QString &program = QString(), const QStringList &prefix = {})
    {
        if (program.isEmpty())
            m_process.start(m_path, {QStringLiteral("60")});
        else
            m_process.start(program, prefix + QStringList{m_path, QStringLiteral("60")});
        if (!m_process.waitForStarted(5000))
            return false;
        // The exec of the copied program follows the fork; wait until /proc shows it.
        QElapsedTimer clock;
        clock.start();
        while (ProcessControl::processName(pid()) != name() && clock.elapsed() < 5000)
            QTest::qWait(5);
        return ProcessControl::processName(pid()) == name();
    }
    qint64 pid() const { return m_process.processId(); }
    QString name() const { return QFileInfo(m_path).fileName(); }
    QString path() const { return m_path; }
    QProcess &process() { return m_process; }

    // waitForFinished() alone reports false for a process that QProcess already saw end.
    bool finished()
    {
        return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(5000);
    }

private:
    QString m_path;
    QProcess m_process;
};

// Writes an executable shell script; false when it cannot be written.
inline bool writeScript(const QString &path, const QByteArray &body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("#!/bin/sh\n" + body);
    file.close();
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                               | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                               | QFileDevice::ExeOther);
}

// The whole content of a file once it ends with a newline, or empty after `ms`.
inline QByteArray waitForFile(const QString &path, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray content = file.readAll();
            if (content.endsWith('\n'))
                return content;
        }
        QTest::qWait(20);
    }
    return QByteArray();
}

// The id of a process that has ended: a lock naming it names no live owner.
inline qint64 deadProcessId()
{
    QProcess gone;
    gone.start(QStringLiteral("true"), QStringList());
    const qint64 id = gone.processId();
    gone.waitForFinished(10000);
    return id;
}
