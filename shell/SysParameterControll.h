#pragma once

#include "platform/WinTypes.h"

#include <QObject>

#include <memory>

class SysParameterThread;

// The user's pointer speed (kind 0, 1 to 20) and wheel scroll lines (kind 1, -1 for one screen
// per notch). Changes are applied one after another, each in a short-lived thread; a change
// waits for the previous one to finish. Lives on the GUI thread.
class SysParameterControll : public QObject
{
    Q_OBJECT

public:
    static SysParameterControll *instance();
    ~SysParameterControll() override;

    // Kind 0 writes an int, kind 1 a 32-bit unsigned integer to *value. FALSE for other
    // kinds or a null pointer.
    BOOL getSysParameter(int kind, void *value);
    // Returns at once; see the class comment.
    void setSysParameter(int kind, int value);

signals:
    // At the start of every change; the main window shows its loading overlay for a while.
    void sig_StartLoading();

private:
    SysParameterControll();

    std::unique_ptr<SysParameterThread> m_pThread;
};
