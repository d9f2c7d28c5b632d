/*
 * Declares an object whose invokable methods can be called by name through Qt's meta-object system
 * and pass their arguments on to GAnalytics.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// QML-side forwarder to GAnalytics; nothing in the program creates one.
class GoogleAnalyticsAdaptor : public QObject
{
    Q_OBJECT
public:
    explicit GoogleAnalyticsAdaptor(QObject *parent = nullptr);

    // The defaults match those of GAnalytics::sendEvent, so trailing arguments left out arrive
    // there empty.
    Q_INVOKABLE void sendEvent(const QString &viewTitle, const QString &category, const QString &action,
                               const QString &label = QString(), const QVariant &value = QVariant(),
                               const QVariantMap &customValues = QVariantMap());
    Q_INVOKABLE void sendScreenView(const QString &viewTitle, const QString &screenName,
                                    const QVariantMap &customValues = QVariantMap());
};
