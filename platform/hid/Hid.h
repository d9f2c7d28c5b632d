#pragma once

#include "platform/hid/HidBackend.h"

// Where the program gets its HID backend.
namespace Hid {

// The backend of this process. Chosen on first use, once: when the environment variable
// CORVO_VIRTUAL_DEVICES names devices (comma-separated virtual device names, see
// platform/hid/virtual/README.md) it is a VirtualHidBackend with those devices plugged in,
// otherwise the hidraw backend.
HidBackend &backend();

// Test-only: make backend() return `backend` (not owned) until called with nullptr.
// Returns the backend installed before (nullptr when none was).
HidBackend *setBackendForTesting(HidBackend *backend);

// The name of the environment variable, for messages and tools.
constexpr const char *VirtualDevicesVariable = "CORVO_VIRTUAL_DEVICES";

} // namespace Hid

// Installs a backend for one test case.
class ScopedHidBackend
{
public:
    explicit ScopedHidBackend(HidBackend *backend) : m_previous(Hid::setBackendForTesting(backend)) {}
    ~ScopedHidBackend() { Hid::setBackendForTesting(m_previous); }
    ScopedHidBackend(const ScopedHidBackend &) = delete;
    ScopedHidBackend &operator=(const ScopedHidBackend &) = delete;

private:
    HidBackend *m_previous;
};
