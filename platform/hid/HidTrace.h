#pragma once

#include "platform/hid/HidTypes.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

#include <cstddef>
#include <cstdint>

// The raw trace of HID traffic. Every report the program sends or receives passes
// HidTrace::transfer once, below the transports (HidBackend does it), so a field report from a
// user's mouse reads the same whichever transport or tool made the transfer. The switch is the
// logging category "corvo.hid.trace" (on by default; off with the rule
// "corvo.hid.trace.debug=false", e.g. in QT_LOGGING_RULES).
Q_DECLARE_LOGGING_CATEGORY(lcHidTrace)

namespace HidTrace {

enum class Direction {
    SetFeature,     // host to device
    GetFeature,     // device to host
    Output,         // host to device
    Input,          // device to host, from the input queue
    GetInputReport, // device to host, asked for directly
};

const char *directionName(Direction direction);

// A failure of a transfer by name: "time-out", "device gone", "short read", "wrong report id" ...
// (the system's error number is 0 for most of these, so it tells nothing on its own).
const char *errorName(HidError error);

// One line per transfer: direction, path, length and every byte; a failed transfer names its
// error instead of the bytes. `expected` is the length asked for when fewer bytes came.
void transfer(Direction direction, const QString &path, bool ok, HidError error, const std::uint8_t *bytes,
              std::size_t length, std::size_t expected = 0);

// " 0x06 0x81 0x00" (a blank, "0x" and the hex digits per byte).
QString prefixedHex(const std::uint8_t *bytes, std::size_t length);
// "06 81 00".
QString plainHex(const std::uint8_t *bytes, std::size_t length);
inline QString plainHex(const QByteArray &bytes)
{
    return plainHex(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
}

} // namespace HidTrace
