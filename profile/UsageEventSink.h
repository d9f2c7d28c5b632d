#pragma once

#include <QString>

// Where the usage events of the layers below the application shell go (the device
// controller reports a plugged-in mouse, a receiver that does not match its mouse ...). The
// application installs the analytics client at start-up; without one an event is dropped
// and logged.
class UsageEventSink
{
public:
    virtual ~UsageEventSink() = default;

    // An operation event: category "操作事件", then the action and label. Callable from any thread.
    virtual void sendOperationEvent(const QString &action, const QString &label, const QString &forhead) = 0;

    // Installs the process's sink (not owned; nullptr removes it) and returns the one before.
    static UsageEventSink *install(UsageEventSink *sink);
    static UsageEventSink *installed();
    // Hands the event to the installed sink; false (and logged) when there is none.
    static bool operationEvent(const QString &action, const QString &label, const QString &forhead = QString());
};
