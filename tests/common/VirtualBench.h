#pragma once

// Shared by the device and platform tests: a virtual backend installed for one test case on a
// fake clock, devices that are only partly there, host-side report helpers, quiet logs, and
// hex helpers.

#include "common/LogCapture.h"
#include "platform/FakeClock.h"
#include "platform/hid/Hid.h"
#include "platform/hid/virtual/VirtualHidBackend.h"
#include "platform/hid/virtual/VirtualStubDevice.h"

#include <QByteArray>
#include <QMetaType>
#include <QStringList>
#include <QVector>

Q_DECLARE_METATYPE(VirtualFault)

inline QByteArray hexBytes(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

inline QByteArray hexBytes(const QString &text)
{
    return hexBytes(text.toLatin1().constData());
}

// Drops the debug lines the transports write for every report; warnings still show.
inline void quietDebugLog()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtDebugMsg)
            fprintf(stderr, "%s\n", qPrintable(message));
    });
}

// A virtual backend in place of the real one, on virtual time starting at 0.
struct VirtualBench
{
    ScopedFakeClock clock{0};
    VirtualHidBackend backend;
    ScopedHidBackend scoped{&backend};

    qint64 now() const { return Clock::instance().elapsedMs(); }

    // A device of a family the test only needs present (receivers, other families' mice).
    std::shared_ptr<VirtualStubDevice> plugStub(std::uint16_t vendorId, std::uint16_t productId)
    {
        return backend.plugNew<VirtualStubDevice>(QStringLiteral("stub"), HidAttributes{vendorId, productId, 0x0100},
                                                  QStringLiteral("Stub"));
    }

    // A device that shows only some collections of `model`, under its ids and product string,
    // and answers nothing but zeros: for a search that must fail without the others.
    std::shared_ptr<VirtualStubDevice> plugPartOf(const VirtualDevice &model, std::initializer_list<int> collections)
    {
        QVector<VirtualCollection> shown;
        for (const int collection : collections)
            shown.append(model.collection(collection));
        return backend.plugNew<VirtualStubDevice>(QStringLiteral("part"), model.attributes(), model.product(), shown);
    }
};

// Host-side helpers for driving a virtual device directly: send a command, fetch an answer,
// read or write data reports, with bytes written as hex text.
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

// The reports of one kind, as hex text, e.g. "06 81 00 00 00 00".
inline QStringList hexReports(const VirtualDevice &device, VirtualReportKind kind)
{
    QStringList list;
    const QVector<QByteArray> reports = device.reports(kind);
    for (const QByteArray &report : reports)
        list << QString::fromLatin1(report.toHex(' '));
    return list;
}
