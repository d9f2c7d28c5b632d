/*
 * Holds the process's one notice sink in an atomic pointer, so install, installed and show may run
 * on different threads without a lock.
 */
#include "profile/NoticeSink.h"

#include "profile/DebugLog.h"

#include <atomic>

namespace {
std::atomic<NoticeSink *> g_sink{nullptr};
}

NoticeSink *NoticeSink::install(NoticeSink *sink)
{
    return g_sink.exchange(sink);
}

NoticeSink *NoticeSink::installed()
{
    return g_sink.load();
}

bool NoticeSink::show(const QString &msg, GSMDialogTipsType type, int msec)
{
    // Loaded once, so the null check and the call use the same sink even if install swaps it
    // meanwhile.
    NoticeSink *sink = g_sink.load();
    if (!sink) {
        debugLog(QStringLiteral("no notice sink installed, tip not shown: ") + msg);
        return false;
    }
    sink->showTips(msg, type, msec);
    return true;
}
