#pragma once

#include "common/ServiceFixture.h"

#include <QObject>
#include <QScopedPointer>
#include <QtTest>

// Base of the test classes that talk to the local service: every test function gets a fresh
// application folder and server in m_fx. A subclass with more to prepare declares its own
// init() and cleanup() and calls these.
class ServiceTestCase : public QObject
{
    Q_OBJECT

protected slots:
    void init()
    {
        m_fx.reset(new ServiceFixture);
        QVERIFY(m_fx->isValid());
    }
    void cleanup() { m_fx.reset(); }

protected:
    QScopedPointer<ServiceFixture> m_fx;
};
