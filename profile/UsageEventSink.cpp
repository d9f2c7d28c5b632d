/*
 * Keeps one process-wide sink pointer in an atomic, so install, installed and operationEvent can
 * be called from different threads. The sink is not owned, and an event sent while none is
 * installed is logged and dropped.
 */
#include "profile/UsageEventSink.h"

#include "profile/DebugLog.h"

#include <atomic>

namespace {
std::atomic<UsageEventSink *> g_sink{nullptr};
}

UsageEventSink *UsageEventSink::install(UsageEventSink *sink)
{
    return g_sink.exchange(sink);
}

UsageEventSink *UsageEventSink::installed()
{
    return g_sink.load();
}

bool UsageEventSink::operationEvent(const QString &action, const QString &label, const QString &forhead)
{
    UsageEventSink *sink = g_sink.load();
    if (!sink) {
        debugLog(QStringLiteral("no usage event sink installed, event dropped: ") + action + QLatin1Char(' ') + label);
        return false;
    }
    sink->sendOperationEvent(action, label, forhead);
    return true;
}
