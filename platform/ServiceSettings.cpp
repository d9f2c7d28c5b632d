#include "platform/ServiceSettings.h"

#include "platform/AppDir.h"
#include "platform/ServiceUrl.h"

#include <QDebug>
#include <QSettings>

namespace {

QString readUrl(const char *key, const QString &fallback)
{
    QSettings ini(ServiceSettings::filePath(), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    const QString value = ini.value(QStringLiteral("Service/") + QLatin1String(key)).toString().trimmed();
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

} // namespace ServiceSettings
