/*
 * Forwards calls to the shared GAnalytics instance, each dropping one argument: sendEvent ignores
 * the view title, while sendScreenView sends the view title as the page name and ignores the
 * screen name.
 */
#include "shell/analytics/GoogleAnalyticsAdaptor.h"

#include "shell/analytics/GAnalytics.h"

GoogleAnalyticsAdaptor::GoogleAnalyticsAdaptor(QObject *parent)
    : QObject(parent)
{
}

void GoogleAnalyticsAdaptor::sendEvent(const QString &viewTitle, const QString &category, const QString &action,
                                       const QString &label, const QVariant &value, const QVariantMap &customValues)
{
    Q_UNUSED(viewTitle);
    GAnalytics::instance()->sendEvent(category, action, label, value, customValues);
}

void GoogleAnalyticsAdaptor::sendScreenView(const QString &viewTitle, const QString &screenName,
                                            const QVariantMap &customValues)
{
    Q_UNUSED(screenName);
    GAnalytics::instance()->sendPageView(viewTitle, customValues);
}
