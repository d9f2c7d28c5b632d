#pragma once

#include "common/AppDirFixture.h"
#include "common/TestHttpServer.h"
#include "platform/TokenProtection.h"

#include <QDir>
#include <QSettings>

// A temporary application directory whose "system/service.ini" points the cloud service and
// the analytics collector at a local TestHttpServer, with the token key kept inside it too.
class ServiceFixture
{
public:
    ServiceFixture()
    {
        m_ok = m_appDir.isValid() && m_server.start();
        TokenProtection::setKeyDirectoryForTesting(m_appDir.filePath(QStringLiteral("userconfig")));
        QDir().mkpath(m_appDir.filePath(QStringLiteral("system")));
        QSettings ini(m_appDir.filePath(QStringLiteral("system/service.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Service/cloudBaseUrl"), m_server.baseUrl());
        ini.setValue(QStringLiteral("Service/analyticsCollectUrl"), m_server.baseUrl() + QStringLiteral("/collect"));
        ini.sync();
    }
    ~ServiceFixture() { TokenProtection::setKeyDirectoryForTesting(QString()); }
    ServiceFixture(const ServiceFixture &) = delete;
    ServiceFixture &operator=(const ServiceFixture &) = delete;

    bool isValid() const { return m_ok; }
    AppDirFixture &appDir() { return m_appDir; }
    TestHttpServer &server() { return m_server; }

private:
    AppDirFixture m_appDir;
    TestHttpServer m_server;
    bool m_ok = false;
};
