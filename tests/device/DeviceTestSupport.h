#pragma once

// Shared by the device tests: a virtual backend installed for one test case with a fake
// clock, quiet logs, and hex helpers.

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

// Records every message while it lives (and shows none), so a test can read what was logged.
class LogCapture
{
public:
    LogCapture()
    {
        lines().clear();
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
            lines() << message;
        });
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // The lines that contain `text`.
    QStringList matching(const QString &text) const { return lines().filter(text); }

private:
    // Device tests log from their own thread only.
    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }

    QtMessageHandler m_previous = nullptr;
};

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
