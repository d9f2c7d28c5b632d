/*
 * Reads the service addresses and the analytics property id from an ini file under the application
 * directory, falling back to built-in defaults. Every getter goes through readValue, which reads
 * its key from the "Service" group afresh on each call and trims it. The URL getters then pass
 * through readUrl, which keeps only http/https URLs with a host, and otherwise logs the key's name
 * and returns the default. Nothing is cached between calls.
 */
#include "platform/ServiceSettings.h"

#include "platform/AppDir.h"
#include "platform/ServiceUrl.h"
#include "platform/ini/IniFile.h"

#include <QDebug>
#include <QRegularExpression>

namespace {

// The default handed to IniFile is an empty QVariant, so an absent value reads as empty text and
// callers treat it as unset.
QString readValue(const char *key)
{
    const QString name = QStringLiteral("Service/") + QLatin1String(key);
    const QVariant value = IniFile::value(ServiceSettings::filePath(), name, QVariant(), "UTF-8");
    return value.toString().trimmed();
}

QString readUrl(const char *key, const QString &fallback)
{
    const QString value = readValue(key);
    if (value.isEmpty())
        return fallback;
    if (!ServiceUrl::isWebUrl(value)) {
        qWarning() << "ServiceSettings:" << key << "is not an http/https URL, using the default";
        return fallback;
    }
    return value;
}

} // namespace

namespace ServiceSettings {

QString defaultCloudBaseUrl()
{
    return QStringLiteral("https://api.corvodriver.example");
}

QString defaultAnalyticsCollectUrl()
{
    return QStringLiteral("https://analytics.corvodriver.example/collect");
}

QString defaultDownloadPageUrl()
{
    return QStringLiteral("https://www.corvodriver.example/download");
}

QString defaultSupportSite()
{
    return QStringLiteral("www.corvodriver.example");
}

QString defaultAnalyticsTrackingId()
{
    return QStringLiteral("UA-505858202-8");
}

QString filePath()
{
    return AppDir::path() + QStringLiteral("/system/service.ini");
}

QString cloudBaseUrl()
{
    QString url = readUrl("cloudBaseUrl", defaultCloudBaseUrl());
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

QString analyticsCollectUrl()
{
    return readUrl("analyticsCollectUrl", defaultAnalyticsCollectUrl());
}

QString downloadPageUrl()
{
    return readUrl("downloadPageUrl", defaultDownloadPageUrl());
}

QString supportSiteUrl()
{
    const auto asWebAddress = [](const QString &site) {
        return site.contains(QStringLiteral("://")) ? site : QStringLiteral("https://") + site;
    };
    const QString site = readValue("supportSite");
    const QString url = asWebAddress(site.isEmpty() ? defaultSupportSite() : site);
    if (!ServiceUrl::isWebUrl(url)) {
        qWarning() << "ServiceSettings: supportSite is not a host name or an http/https URL, using the default";
        // The default is wrapped the same way, so the fallback is always an https address.
        return asWebAddress(defaultSupportSite());
    }
    return url;
}

QString analyticsTrackingId()
{
    // Anchored at both ends and compiled once. For example, "AB-123456789-0" matches, but
    // "AB-12345678-0" and " AB-123456789-0x" do not.
    static const QRegularExpression form(QStringLiteral("^[A-Za-z]{2}-\\d{9}-\\d$"));
    const QString value = readValue("analyticsTrackingId");
    if (value.isEmpty())
        return defaultAnalyticsTrackingId();
    if (!form.match(value).hasMatch()) {
        qWarning() << "ServiceSettings: analyticsTrackingId is not a property id, using the default";
        return defaultAnalyticsTrackingId();
    }
    return value;
}

} // namespace ServiceSettings
