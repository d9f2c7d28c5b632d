/*
 * Thin wrappers over ProcessControl. FindProcess answers queries about running programs, and two
 * free functions end the restarter or start a program, and they only log a failure.
 */
#include "shell/FindProcess.h"

#include "platform/process/ProcessControl.h"

#include <QDebug>

namespace {
// The image name handed to ProcessControl as the processes to end.
const QString kRestarterImageName = QStringLiteral("Baskel.exe");
}

FindProcess::FindProcess(QObject *parent) : QObject(parent)
{
}

QStringList FindProcess::getProcessNameList() const
{
    return ProcessControl::processNameList();
}

QString FindProcess::getProcessName(qint64 processId) const
{
    return ProcessControl::processName(processId);
}

bool FindProcess::isProcessRunning(const QString &name) const
{
    return ProcessControl::isProcessRunning(name);
}

void killRestarterProcess()
{
    // The wait is capped at kRestarterEndWaitMs. A false result is only logged, and the caller
    // carries on.
    if (!ProcessControl::endProcesses(kRestarterImageName, kRestarterEndWaitMs))
        qWarning() << "killRestarterProcess: a restarter is still running";
}

void startDetachedProcess(const QString &program)
{
    if (!ProcessControl::startDetached(program))
        qWarning() << "startDetachedProcess: cannot start" << program;
}
