/*
 * Provides one process-wide tracker whose setters emit a change signal only when the stored value
 * really changes, and whose send methods each turn one hit into a query. Every hit starts from the
 * standard query for its hit type. It then gets the application name and version, its own items
 * and the caller's custom values, and is queued with the current time. UI and operation events and
 * session markers go through sendEvent; page views and exceptions build their own queries the same
 * way.
 */
#include "shell/analytics/GAnalytics.h"

#include "shell/analytics/GAnalyticsPrivate.h"
#include "platform/ini/IniFile.h"
#include "profile/AnalyticsEvents.h"

#include <QNetworkAccessManager>

GAnalytics::GAnalytics(QObject *parent)
    : QObject(parent)
    , d(new Private(this))
{
}

GAnalytics::~GAnalytics() = default;

GAnalytics *GAnalytics::instance()
{
    // Built on the first call without a parent; C++ runs this first initialisation only once, even
    // if threads race to it, and the object is never deleted.
    static GAnalytics *single = new GAnalytics(); // lives until the process ends
    return single;
}

GAnalytics::LogLevel GAnalytics::logLevel() const { return d->logLevel; }
void GAnalytics::setLogLevel(LogLevel level)
{
    // exchange stores the new level and returns the old one, so the signal fires only on a real
    // change.
    if (d->logLevel.exchange(level) != level)
        emit logLevelChanged();
}

QString GAnalytics::viewportSize() const { return d->text(d->viewportSize); }
void GAnalytics::setViewportSize(const QString &size)
{
    if (d->setText(d->viewportSize, size))
        emit viewportSizeChanged();
}

QString GAnalytics::language() const { return d->text(d->language); }
void GAnalytics::setLanguage(const QString &language)
{
    if (d->setText(d->language, language))
        emit languageChanged();
}

QString GAnalytics::trackingID() const { return d->text(d->trackingID); }
void GAnalytics::setTrackingID(const QString &id)
{
    if (d->setText(d->trackingID, id))
        emit trackingIDChanged();
}

QString GAnalytics::userID()
{
    return d->getUserID();
}

void GAnalytics::setUserID(const QString &id)
{
    // An unchanged id writes nothing and emits nothing.
    if (userID() == id)
        return;
    // Takes effect for the next start; the hits of this run keep the id read at start.
    if (!IniFile::setValue(Private::identityFilePath(), QStringLiteral("GAnalytics-uid"), id)) {
        // A failed write logs an error and skips the signal, so listeners never hear of an id that
        // was not stored.
        d->logMessage(Error, QStringLiteral("cannot store GAnalytics-uid"));
        return;
    }
    emit userIDChanged();
}

int GAnalytics::sendInterval() const { return d->timer.interval(); }

void GAnalytics::setSendInterval(int msec)
{
    // An unchanged interval neither touches the timer nor emits.
    if (d->timer.interval() == msec)
        return;
    d->timer.setInterval(msec);
    emit sendIntervalChanged();
}

bool GAnalytics::isSending() const { return d->isSending; }

void GAnalytics::sendEvent(const QString &category, const QString &action, const QString &label,
                           const QVariant &value, const QVariantMap &customValues)
{
    QUrlQuery query = d->buildStandardPostQuery(QStringLiteral("event"));
    d->logMessage(Info, QStringLiteral("event: %1-%2-%3").arg(category, action, label));
    query.addQueryItem(QStringLiteral("an"), d->appName);
    query.addQueryItem(QStringLiteral("av"), d->appVersion);
    query.addQueryItem(QStringLiteral("ec"), category);
    query.addQueryItem(QStringLiteral("ea"), action);
    // An empty label and an invalid value add no item. sendUIEvent passes the screen name as the
    // value, so for the warning dialog "ev" carries kScreenName.
    if (!label.isEmpty())
        query.addQueryItem(QStringLiteral("el"), label);
    if (value.isValid())
        query.addQueryItem(QStringLiteral("ev"), value.toString());
    d->appendCustomValues(query, customValues);
    d->enqueQueryWithCurrentTime(query);
}

void GAnalytics::sendUIEvent(const QString &action, const QString &label, const QString &screenName)
{
    sendEvent(GA_UIEvent, action, label, screenName);
}

void GAnalytics::sendOperationEvent(const QString &action, const QString &label, const QString &forhead)
{
    // With action "Save", forhead "Macro" and label "A", the event gets action "Save_Macro" and
    // label "Save_Macro_A"; an empty forhead leaves the action as given. The value is an empty
    // string, which is still a valid variant, so an empty "ev" item is always added.
    const QString fullAction = forhead.isEmpty() ? action : action + QLatin1Char('_') + forhead;
    sendEvent(GA_OperationEvent, fullAction, fullAction + QLatin1Char('_') + label, QVariant(QString(QLatin1String(""))));
}

void GAnalytics::sendPageView(const QString &pageName, const QVariantMap &customValues)
{
    QUrlQuery query = d->buildStandardPostQuery(QStringLiteral("pageview"));
    d->logMessage(Info, QStringLiteral("pageview: %1").arg(pageName));
    query.addQueryItem(QStringLiteral("cd"), pageName);
    query.addQueryItem(QStringLiteral("an"), d->appName);
    query.addQueryItem(QStringLiteral("av"), d->appVersion);
    // "cd" is added even for an empty page name; "dp" and "dt" only when it has text.
    if (!pageName.isEmpty()) {
        query.addQueryItem(QStringLiteral("dp"), pageName);
        query.addQueryItem(QStringLiteral("dt"), pageName);
    }
    d->appendCustomValues(query, customValues);
    d->enqueQueryWithCurrentTime(query);
}

void GAnalytics::sendException(const QString &exceptionDescription, bool exceptionFatal, const QVariantMap &customValues)
{
    QUrlQuery query = d->buildStandardPostQuery(QStringLiteral("exception"));
    query.addQueryItem(QStringLiteral("an"), d->appName);
    query.addQueryItem(QStringLiteral("av"), d->appVersion);
    query.addQueryItem(QStringLiteral("exd"), exceptionDescription);
    query.addQueryItem(QStringLiteral("exf"), exceptionFatal ? QStringLiteral("1") : QStringLiteral("0"));
    d->appendCustomValues(query, customValues);
    d->enqueQueryWithCurrentTime(query);
}

void GAnalytics::startSession()
{
    // Session start and end are ordinary events with no label or value; the custom value under
    // "sc" marks which end of the session each one is.
    sendEvent(QStringLiteral("Session"), QStringLiteral("Start"), QString(), QVariant(),
              QVariantMap{{QStringLiteral("sc"), QStringLiteral("start")}});
}

void GAnalytics::endSession()
{
    sendEvent(QStringLiteral("Session"), QStringLiteral("End"), QString(), QVariant(),
              QVariantMap{{QStringLiteral("sc"), QStringLiteral("end")}});
}
