/*
 * A single worker thread that applies one parameter change. The kind and value are fixed when it
 * is built, and run picks the setter from the kind.
 */
#include "shell/SysParameterThread.h"

#include "platform/sysparam/SystemParameters.h"

#include <QDebug>

SysParameterThread::SysParameterThread(int kind, int value) : m_kind(kind), m_value(value)
{
}

void SysParameterThread::run()
{
    // Logs the worker's thread id, which shows the change running off the caller's thread.
    qDebug() << "run" << QThread::currentThreadId();
    BOOL ok = TRUE;
    switch (m_kind) {
    case 0:
        ok = SystemParameters::setMouseSpeed(m_value);
        break;
    case 1:
        // -1 arrives as all bits set, the "one screen" value.
        ok = SystemParameters::setWheelScrollLines(UINT(m_value));
        break;
    default:
        // Unknown kinds end the thread without a log line.
        return;
    }
    // A failure is only logged; callers get no signal about it.
    if (!ok)
        qWarning() << "SysParameterThread: kind" << m_kind << "value" << m_value << "not applied";
}
