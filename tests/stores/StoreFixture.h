#pragma once

#include "profile/stores/StoreCommon.h"

#include "common/ServiceFixture.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// One application folder and local service for a whole store test program: the stores'
// request objects read the stored token from the folder they were made in. The picture cache
// of the temporary location is kept inside the test too.
class StoreServiceEnvironment
{
public:
    StoreServiceEnvironment()
    {
        if (!m_tmp.isValid())
            return;
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
        m_fx = std::make_unique<ServiceFixture>();
    }
    StoreServiceEnvironment(const StoreServiceEnvironment &) = delete;
    StoreServiceEnvironment &operator=(const StoreServiceEnvironment &) = delete;

    bool isValid() const { return m_fx && m_fx->isValid(); }
    AppDirFixture &appDir() { return m_fx->appDir(); }
    TestHttpServer &server() { return m_fx->server(); }

    // What one case leaves must not reach the next: stored files, cached pictures and
    // requests go; download counts are answered.
    void reset()
    {
        // A download count left on its way by the previous case would land in this one.
        QTRY_VERIFY_WITH_TIMEOUT(!downloadCountInFlight(), 10000);
        QDir(m_tmp.path() + "/" + QCoreApplication::applicationName()).removeRecursively();
        QDir(appDir().filePath("ConfigFiles")).removeRecursively();
        QDir(appDir().filePath("saveas")).removeRecursively();
        server().clear();
        server().setReply("/v1/config/share/download/count",
                          TestHttpServer::Reply::json(R"({"code":0,"msg":"ok"})"));
    }

private:
    QTemporaryDir m_tmp;
    std::unique_ptr<ServiceFixture> m_fx;
};
