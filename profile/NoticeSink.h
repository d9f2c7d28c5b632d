#pragma once

#include "profile/GSMDialogTipsType.h"

#include <QString>

// Where the short notices (toast tips) of the layers below the sharing center go. The
// application installs the toast notifier of the sharing center at start-up; until then, or
// without one, a notice is only logged.
class NoticeSink
{
public:
    virtual ~NoticeSink() = default;

    // Shows `msg` with the icon of `type` for `msec` milliseconds; callable from any thread.
    virtual void showTips(QString msg, GSMDialogTipsType type, int msec) = 0;

    // Installs the process's sink (not owned; nullptr removes it) and returns the one before.
    static NoticeSink *install(NoticeSink *sink);
    static NoticeSink *installed();
    // Hands the notice to the installed sink; false (and logged) when there is none.
    static bool show(const QString &msg, GSMDialogTipsType type, int msec);
};
