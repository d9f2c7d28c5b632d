#include "app/ApplicationSeams.h"

#include "shell/analytics/GAnalytics.h"
#include "profile/UsageEventSink.h"
#include "share/SharingCenterSeam.h"

namespace {

class AnalyticsUsageEvents : public UsageEventSink
{
public:
    void sendOperationEvent(const QString &action, const QString &label, const QString &forhead) override
    {
        GAnalytics::instance()->sendOperationEvent(action, label, forhead);
    }
};

} // namespace

void installApplicationSeams()
{
    installSharingCenterSeams();
    // Made here, on the GUI thread, where its queue is sent: the first event may come from
    // the device thread.
    GAnalytics::instance();
    static AnalyticsUsageEvents usageEvents;
    UsageEventSink::install(&usageEvents);
}
