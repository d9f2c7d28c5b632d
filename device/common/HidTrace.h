#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// One place that turns report bytes into log text, so a field report from a user's mouse
// reads the same whichever transport wrote it.
namespace HidTrace {

// " 0x06 0x81 0x00" (a blank, "0x" and the hex digits per byte).
QString prefixedHex(const std::uint8_t *bytes, std::size_t length);
// "06 81 00".
QString plainHex(const std::uint8_t *bytes, std::size_t length);
inline QString plainHex(const QByteArray &bytes)
{
    return plainHex(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
}

// Logs "<what><bytes>" through the debug log when transfer tracing is on (the default).
void logTransfer(const QString &what, const std::uint8_t *bytes, std::size_t length);
// Tracing every report costs time in tight loops (benchmarks); the switch is process-wide.
void setTransferTracing(bool on);
bool transferTracing();

} // namespace HidTrace
