#pragma once

#include "shell/analytics/GAnalytics.h"
#include "shell/analytics/GAnalyticsPrivate.h"
#include "common/ServiceFixture.h"

#include <QList>
#include <QScopedPointer>
#include <QString>
#include <QUrlQuery>

// Reads the usage events the widgets queue with the process-wide analytics client. The client
// is pointed at a local collector and its own identity folder, and holds its hits for the
// test's length (a day between posts) so that they can be read from its queue.
class AnalyticsProbe
{
public:
    AnalyticsProbe()
        : m_service(new ServiceFixture)
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_service->appDir().filePath("xdg")));
        GAnalytics::instance()->setSendInterval(24 * 3600 * 1000);
    }
    ~AnalyticsProbe() { qunsetenv("XDG_CONFIG_HOME"); }

    bool isValid() const { return m_service->isValid(); }
    ServiceFixture &service() { return *m_service; }

    // The reading below needs no probe object: a test with a service fixture of its own calls
    // it as AnalyticsProbe::eventsSince(...).

    // The queued events whose action is `action`, as their query items.
    static QList<QUrlQuery> events(const QString &action)
    {
        QList<QUrlQuery> found;
        const QList<QueryBuffer> hits = GAnalytics::instance()->privatePart()->queuedHits();
        for (const QueryBuffer &hit : hits) {
            if (hit.postQuery.queryItemValue(QStringLiteral("ea"), QUrl::FullyDecoded) == action)
                found << hit.postQuery;
        }
        return found;
    }

    // Where the queue ends now; eventsSince() gives what was queued after it, in order.
    static int mark() { return GAnalytics::instance()->privatePart()->queueSize(); }
    static QList<QUrlQuery> eventsSince(int mark)
    {
        QList<QUrlQuery> found;
        const QList<QueryBuffer> hits = GAnalytics::instance()->privatePart()->queuedHits();
        for (int i = mark; i < hits.size(); ++i)
            found << hits.at(i).postQuery;
        return found;
    }

    static QString item(const QUrlQuery &query, const QString &key)
    {
        return query.queryItemValue(key, QUrl::FullyDecoded);
    }

private:
    QScopedPointer<ServiceFixture> m_service;
};
