#pragma once

#include "platform/hid/HidTypes.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>

// The HID interface of the program: one top-level collection per path, as the transports
// expect to find them. Two implementations: HidrawBackend (the kernel's hidraw devices)
// and VirtualHidBackend (in-process virtual devices). Which one runs is chosen once, in
// Hid::backend().
//
// Conventions of every report call: byte 0 of a buffer is the report id (0 for a collection
// without report ids); lengths count that byte. No call reads or writes past `length`.
// On failure a call returns false (or InvalidHidHandle) and lastError() tells why.
// Every call may come from any thread.
class HidBackend
{
public:
    virtual ~HidBackend() = default;

    // Paths of the present interfaces, in a stable order.
    virtual QStringList enumeratePaths() = 0;

    HidHandle open(const QString &path, HidAccess access);
    // Closing an invalid or already closed handle fails with InvalidHandle.
    bool close(HidHandle handle);

    // Queries; they work on handles of every access.
    virtual bool getAttributes(HidHandle handle, HidAttributes &out) = 0;
    virtual bool getProductString(HidHandle handle, QString &out) = 0;
    virtual bool getCaps(HidHandle handle, HidCaps &out) = 0;
    virtual bool getFeatureValueCaps(HidHandle handle, QVector<HidValueCaps> &out) = 0;

    // The report transfers. Each one, whichever backend serves it, passes the raw trace
    // (HidTrace::transfer) once with its direction, the path of the handle, its length and
    // every byte.

    // Sends a feature report of `length` bytes (a write handle is needed).
    bool setFeature(HidHandle handle, const std::uint8_t *data, std::size_t length);
    // Asks the device for the feature report whose id is in buffer[0]. At most `length` bytes
    // are stored; *received (when given) tells how many came. Bytes past them are left as
    // they were, so a short answer shows as the caller's own fill.
    bool getFeature(HidHandle handle, std::uint8_t *buffer, std::size_t length, std::size_t *received = nullptr);
    // Writes one output report; `length` must be the collection's output report length.
    bool writeOutput(HidHandle handle, const std::uint8_t *data, std::size_t length);
    // Waits up to `timeoutMs` (negative: for ever) for the next input report of this
    // collection; fails with Timeout when none comes. Same storing rule as getFeature.
    bool readInput(HidHandle handle, std::uint8_t *buffer, std::size_t length, int timeoutMs,
                   std::size_t *received = nullptr);
    // Asks the device for the input report whose id is in buffer[0] (no waiting in a queue).
    bool getInputReport(HidHandle handle, std::uint8_t *buffer, std::size_t length, std::size_t *received = nullptr);

    // The failure of the last call made on the calling thread.
    virtual HidError lastError() const = 0;
    // The system's own error number where there is one (errno), else 0.
    virtual int lastSystemError() const = 0;

    // Convenience: open query-only, read every attribute, close. False when any step fails.
    bool readDeviceInfo(const QString &path, HidDeviceInfo &out);
    // Every present interface whose details can be read.
    QVector<HidDeviceInfo> enumerate();

protected:
    // What each backend implements behind the calls of the same meaning above. `received`
    // is never null here.
    virtual HidHandle openPath(const QString &path, HidAccess access) = 0;
    virtual bool closeHandle(HidHandle handle) = 0;
    virtual bool sendFeature(HidHandle handle, const std::uint8_t *data, std::size_t length) = 0;
    virtual bool fetchFeature(HidHandle handle, std::uint8_t *buffer, std::size_t length, std::size_t *received) = 0;
    virtual bool sendOutput(HidHandle handle, const std::uint8_t *data, std::size_t length) = 0;
    virtual bool receiveInput(HidHandle handle, std::uint8_t *buffer, std::size_t length, int timeoutMs,
                              std::size_t *received) = 0;
    virtual bool fetchInputReport(HidHandle handle, std::uint8_t *buffer, std::size_t length,
                                  std::size_t *received) = 0;

private:
    // The path each open handle was opened with, for the trace.
    QString pathOf(HidHandle handle) const;

    mutable std::mutex m_pathsMutex;
    std::unordered_map<HidHandle, QString> m_paths;
};
