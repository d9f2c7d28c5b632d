#pragma once

// Small host-side helpers for driving virtual devices in tests: send a command, fetch an
// answer, read or write data reports, with bytes written as hex text.

#include "platform/hid/virtual/VirtualHidBackend.h"

#include <QByteArray>

inline QByteArray hexBytes(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

struct VirtualHost
{
    VirtualHidBackend &backend;

    HidHandle open(const std::shared_ptr<VirtualDevice> &device, int collection, HidAccess access = HidAccess::ReadWrite)
    {
        return backend.open(backend.pathOf(*device, collection), access);
    }

    // A feature report of `length` bytes: the id, then `bytes`, zero-padded.
    bool setFeature(HidHandle handle, std::uint8_t id, const QByteArray &bytes, int length)
    {
        QByteArray report(length, '\0');
        report[0] = char(id);
        report.replace(1, qMin(bytes.size(), length - 1), bytes.left(length - 1));
        return backend.setFeature(handle, reinterpret_cast<const std::uint8_t *>(report.constData()), std::size_t(length));
    }

    // The feature report `id`, as many bytes as came (empty on failure).
    QByteArray getFeature(HidHandle handle, std::uint8_t id, int length)
    {
        QByteArray buffer(length, '\0');
        buffer[0] = char(id);
        std::size_t received = 0;
        if (!backend.getFeature(handle, reinterpret_cast<std::uint8_t *>(buffer.data()), std::size_t(length), &received))
            return QByteArray();
        return buffer.left(int(received));
    }

    QByteArray readInput(HidHandle handle, int timeoutMs, int length = 33)
    {
        QByteArray buffer(length, '\0');
        std::size_t received = 0;
        if (!backend.readInput(handle, reinterpret_cast<std::uint8_t *>(buffer.data()), std::size_t(length), timeoutMs,
                               &received))
            return QByteArray();
        return buffer.left(int(received));
    }

    // The input report `id` asked for directly, as many bytes as came (empty on failure).
    QByteArray getInputReport(HidHandle handle, std::uint8_t id, int length)
    {
        QByteArray buffer(length, '\0');
        buffer[0] = char(id);
        std::size_t received = 0;
        if (!backend.getInputReport(handle, reinterpret_cast<std::uint8_t *>(buffer.data()), std::size_t(length),
                                    &received))
            return QByteArray();
        return buffer.left(int(received));
    }

    bool writeOutput(HidHandle handle, std::uint8_t id, const QByteArray &data, int length = 33)
    {
        QByteArray report(length, '\0');
        report[0] = char(id);
        report.replace(1, qMin(data.size(), length - 1), data.left(length - 1));
        return backend.writeOutput(handle, reinterpret_cast<const std::uint8_t *>(report.constData()), std::size_t(length));
    }
};
