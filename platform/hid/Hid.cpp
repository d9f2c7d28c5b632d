/*
 * Chooses the process's HID backend once and lets tests put another in front of it. backend
 * returns the installed test backend when there is one. Otherwise, on its first call, it builds
 * either a virtual backend from the environment variable's device list or the hidraw backend.
 */
#include "platform/hid/Hid.h"

#include "platform/hid/hidraw/HidrawBackend.h"
#include "platform/hid/virtual/VirtualHidBackend.h"

#include <QDebug>

#include <atomic>
#include <memory>

namespace {

// Atomic so a test can swap it while other threads call backend(). The pointed-to backend is not
// owned.
std::atomic<HidBackend *> g_testBackend{nullptr};

HidBackend &processBackend()
{
    // The only place the backend switch is read; a function-local static, so it is read once.
    static const std::unique_ptr<HidBackend> backend = []() -> std::unique_ptr<HidBackend> {
        const QString names = qEnvironmentVariable(Hid::VirtualDevicesVariable).trimmed();
        if (!names.isEmpty()) {
            qInfo().noquote() << "HID: virtual devices" << names;
            return std::make_unique<VirtualHidBackend>(names);
        }
        return std::make_unique<HidrawBackend>();
    }();
    return *backend;
}

} // namespace

namespace Hid {

HidBackend &backend()
{
    if (HidBackend *test = g_testBackend.load())
        return *test;
    return processBackend();
}

HidBackend *setBackendForTesting(HidBackend *backend)
{
    return g_testBackend.exchange(backend);
}

} // namespace Hid
