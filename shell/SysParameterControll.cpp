/*
 * A single object that reads pointer parameters directly and applies changes in worker threads,
 * one at a time. Each set waits for the previous thread to finish before the next one starts.
 */
#include "shell/SysParameterControll.h"

#include "shell/SysParameterThread.h"
#include "platform/sysparam/SystemParameters.h"

#include <QDebug>

SysParameterControll *SysParameterControll::instance()
{
    // Never deleted, so the destructor's wait does not run at exit.
    static SysParameterControll *single = new SysParameterControll(); // lives until the process ends
    return single;
}

SysParameterControll::SysParameterControll() = default;

SysParameterControll::~SysParameterControll()
{
    if (m_pThread)
        m_pThread->wait();
}

// The kind decides what value is cast to; the caller has to pass the matching type.
BOOL SysParameterControll::getSysParameter(int kind, void *value)
{
    if (!value)
        return FALSE;
    switch (kind) {
    case 0:
        return SystemParameters::getMouseSpeed(static_cast<int *>(value));
    case 1:
        return SystemParameters::getWheelScrollLines(static_cast<UINT *>(value));
    default:
        qWarning() << "getSysParameter: unknown kind" << kind;
        return FALSE;
    }
}

void SysParameterControll::setSysParameter(int kind, int value)
{
    // Emitted before the wait, so the overlay shows while an earlier change is still finishing.
    emit sig_StartLoading();
    if (m_pThread) {
        // This blocks the calling thread until the earlier change ends; a QThread must not be
        // destroyed while it runs, so the wait comes before reset.
        m_pThread->wait();
        m_pThread.reset();
    }
    m_pThread = std::make_unique<SysParameterThread>(kind, value);
    // The worker gets the same priority as the thread that creates it.
    m_pThread->start(QThread::InheritPriority);
}
