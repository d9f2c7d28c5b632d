/*
 * Implements the non-virtual half of HidBackend. Each public call forwards to the protected
 * virtual of the same meaning and then adds shared bookkeeping. open and close keep a map from
 * handle to path under a mutex, and the report calls read that map back so the debug trace can
 * name the device. readDeviceInfo and enumerate combine open, the four queries and close into
 * device descriptions.
 */
#include "platform/hid/HidBackend.h"

#include "platform/hid/HidTrace.h"

// A value outside the listed enumerators gives "unknown".
const char *hidErrorName(HidError error)
{
    switch (error) {
    case HidError::None: return "none";
    case HidError::NotFound: return "not found";
    case HidError::AccessDenied: return "access denied";
    case HidError::InvalidHandle: return "invalid handle";
    case HidError::InvalidArgument: return "invalid argument";
    case HidError::Timeout: return "time-out";
    case HidError::Busy: return "busy";
    case HidError::IoError: return "i/o error";
    case HidError::NotSupported: return "not supported";
    case HidError::ShortReport: return "short read";
    case HidError::WrongReportId: return "wrong report id";
    }
    return "unknown";
}

HidHandle HidBackend::open(const QString &path, HidAccess access)
{
    const HidHandle handle = openPath(path, access);
    // Only a valid handle is recorded, so a failed open leaves the map unchanged.
    if (handle != InvalidHidHandle) {
        std::lock_guard<std::mutex> lock(m_pathsMutex);
        m_paths[handle] = path;
    }
    return handle;
}

bool HidBackend::close(HidHandle handle)
{
    const bool ok = closeHandle(handle);
    // The entry is dropped only after closeHandle succeeds.
    if (ok) {
        std::lock_guard<std::mutex> lock(m_pathsMutex);
        m_paths.erase(handle);
    }
    return ok;
}

QString HidBackend::pathOf(HidHandle handle) const
{
    std::lock_guard<std::mutex> lock(m_pathsMutex);
    const auto it = m_paths.find(handle);
    // A handle not in the map, for example 7, shows as "(handle 7)".
    return it == m_paths.end() ? QStringLiteral("(handle %1)").arg(handle) : it->second;
}

bool HidBackend::setFeature(HidHandle handle, const std::uint8_t *data, std::size_t length)
{
    const bool ok = sendFeature(handle, data, length);
    // The trace is built only when debug output of its category is on, so pathOf's locking and the
    // hex text cost nothing otherwise. lastError is read right after the transfer, on the same
    // thread.
    if (lcHidTrace().isDebugEnabled())
        HidTrace::transfer(HidTrace::Direction::SetFeature, pathOf(handle), ok, lastError(), data, length);
    return ok;
}

bool HidBackend::getFeature(HidHandle handle, std::uint8_t *buffer, std::size_t length, std::size_t *received)
{
    // Starts at 0, so a backend that fails without setting it reports zero bytes received.
    std::size_t got = 0;
    const bool ok = fetchFeature(handle, buffer, length, &got);
    if (received)
        *received = got;
    // Passes both got and length, so the trace can show a short answer as "got of length bytes".
    if (lcHidTrace().isDebugEnabled())
        HidTrace::transfer(HidTrace::Direction::GetFeature, pathOf(handle), ok, lastError(), buffer, got, length);
    return ok;
}

bool HidBackend::writeOutput(HidHandle handle, const std::uint8_t *data, std::size_t length)
{
    const bool ok = sendOutput(handle, data, length);
    if (lcHidTrace().isDebugEnabled())
        HidTrace::transfer(HidTrace::Direction::Output, pathOf(handle), ok, lastError(), data, length);
    return ok;
}

bool HidBackend::readInput(HidHandle handle, std::uint8_t *buffer, std::size_t length, int timeoutMs,
                           std::size_t *received)
{
    std::size_t got = 0;
    const bool ok = receiveInput(handle, buffer, length, timeoutMs, &got);
    if (received)
        *received = got;
    if (lcHidTrace().isDebugEnabled())
        HidTrace::transfer(HidTrace::Direction::Input, pathOf(handle), ok, lastError(), buffer, got, length);
    return ok;
}

bool HidBackend::getInputReport(HidHandle handle, std::uint8_t *buffer, std::size_t length, std::size_t *received)
{
    std::size_t got = 0;
    const bool ok = fetchInputReport(handle, buffer, length, &got);
    if (received)
        *received = got;
    if (lcHidTrace().isDebugEnabled())
        HidTrace::transfer(HidTrace::Direction::GetInputReport, pathOf(handle), ok, lastError(), buffer, got,
                           length);
    return ok;
}

bool HidBackend::readDeviceInfo(const QString &path, HidDeviceInfo &out)
{
    // Query-only access is enough, since the queries work on handles of every access.
    const HidHandle handle = open(path, HidAccess::QueryOnly);
    if (handle == InvalidHidHandle)
        return false;
    HidDeviceInfo info;
    info.path = path;
    // The && chain stops at the first failing query. The handle is closed in every case, and out
    // is changed only when every step succeeded.
    const bool ok = getAttributes(handle, info.attributes) && getProductString(handle, info.product)
        && getCaps(handle, info.caps) && getFeatureValueCaps(handle, info.featureValueCaps);
    close(handle);
    if (ok)
        out = info;
    return ok;
}

QVector<HidDeviceInfo> HidBackend::enumerate()
{
    QVector<HidDeviceInfo> result;
    // Paths whose details cannot be read are skipped silently, so the result can be shorter than
    // enumeratePaths while keeping its order.
    for (const QString &path : enumeratePaths()) {
        HidDeviceInfo info;
        if (readDeviceInfo(path, info))
            result.append(info);
    }
    return result;
}
