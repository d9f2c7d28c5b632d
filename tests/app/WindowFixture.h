#pragma once

#include "app/ApplicationSeams.h"
#include "app/StartUp.h"
#include "common/ServiceFixture.h"
#include "platform/hid/Hid.h"
#include "platform/hid/virtual/VirtualHidBackend.h"
#include "profile/PathHelpers.h"

#include <QCoreApplication>

// Where a test of the whole window starts, as the program stands before it builds the window:
// an application folder and local service with the factory files in place, and an empty
// virtual bus as the HID backend.
class WindowFixture : public ServiceFixture
{
public:
    // Once per test program, as main does it. Only the test's own children may be ended (the
    // leftover restarter).
    static void prepareProgram()
    {
        qputenv("CORVO_PROCESS_SCOPE", QByteArray::number(QCoreApplication::applicationPid()));
        registerMetaTypes();
        installApplicationSeams();
    }

    bool isValid() const { return m_filesReady; }
    VirtualHidBackend &bus() { return m_bus; }

private:
    bool m_filesReady = ServiceFixture::isValid() && checkLocalFilesAtStartup();
    VirtualHidBackend m_bus;
    ScopedHidBackend m_useBus{&m_bus};
};
