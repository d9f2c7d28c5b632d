/*
 * Writes one debug line per HID transfer when the trace logging category is on. The line holds an
 * arrow for the direction, the direction's name, the device path, the byte count and the bytes in
 * hex. transfer gets its words from directionName and errorName and its bytes from plainHex.
 * prefixedHex shares the same hex helper but adds "0x" prefixes and leading blanks.
 */
#include "platform/hid/HidTrace.h"

Q_LOGGING_CATEGORY(lcHidTrace, "corvo.hid.trace")

namespace {

// Each byte becomes two lower-case hex digits after the prefix. For example, bytes 0x05 and 0xA0
// give "05 a0" plainly, or " 0x05 0xa0" with the prefix and leading blank. The reserve of five
// characters per byte fits the longer form.
QString hexWith(const std::uint8_t *bytes, std::size_t length, const char *prefix, bool leadingBlank)
{
    QString text;
    text.reserve(int(length) * 5);
    for (std::size_t i = 0; i < length; ++i) {
        if (leadingBlank || i > 0)
            text += QLatin1Char(' ');
        text += QLatin1String(prefix);
        text += QStringLiteral("%1").arg(bytes[i], 2, 16, QLatin1Char('0'));
    }
    return text;
}

bool towardsDevice(HidTrace::Direction direction)
{
    return direction == HidTrace::Direction::SetFeature || direction == HidTrace::Direction::Output;
}

} // namespace

namespace HidTrace {

const char *directionName(Direction direction)
{
    switch (direction) {
    case Direction::SetFeature: return "set-feature";
    case Direction::GetFeature: return "get-feature";
    case Direction::Output: return "output";
    case Direction::Input: return "input";
    case Direction::GetInputReport: return "get-input-report";
    }
    return "transfer";
}

const char *errorName(HidError error)
{
    // On an open handle "not found" means the device went away under it.
    return error == HidError::NotFound ? "device gone" : hidErrorName(error);
}

void transfer(Direction direction, const QString &path, bool ok, HidError error, const std::uint8_t *bytes,
              std::size_t length, std::size_t expected)
{
    // Checked here as well, so a call made with the category off builds no text.
    if (!lcHidTrace().isDebugEnabled())
        return;
    const QString head = QStringLiteral("HID %1 %2 %3")
                             .arg(QLatin1String(towardsDevice(direction) ? ">" : "<"),
                                  QLatin1String(directionName(direction)), path);
    if (!ok) {
        // A failure reports the size asked for: expected when non-zero, otherwise length.
        qCDebug(lcHidTrace).noquote() << head + QStringLiteral(" %1 bytes failed: %2")
                                                    .arg(expected ? expected : length)
                                                    .arg(QLatin1String(errorName(error)));
        return;
    }
    // For example, a read that filled 3 bytes of an 8-byte buffer shows "3 of 8 bytes".
    const QString count = expected > length ? QStringLiteral("%1 of %2 bytes").arg(length).arg(expected)
                                            : QStringLiteral("%1 bytes").arg(length);
    qCDebug(lcHidTrace).noquote() << head + QLatin1Char(' ') + count + QStringLiteral(": ")
                                         + plainHex(bytes, bytes ? length : 0);
}

QString prefixedHex(const std::uint8_t *bytes, std::size_t length)
{
    return hexWith(bytes, length, "0x", true);
}

QString plainHex(const std::uint8_t *bytes, std::size_t length)
{
    return hexWith(bytes, length, "", false);
}

} // namespace HidTrace
