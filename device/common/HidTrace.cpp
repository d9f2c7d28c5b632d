/*
 * Turns report bytes into two-digit lowercase hex text and logs transfers behind a process-wide
 * atomic switch that starts on; both formatters share one helper.
 */
#include "device/common/HidTrace.h"

#include "profile/DebugLog.h"

#include <atomic>

namespace {
std::atomic<bool> g_tracing{true};

QString hexWith(const std::uint8_t *bytes, std::size_t length, const char *prefix, bool leadingBlank)
{
    QString text;
    text.reserve(int(length) * 5);
    for (std::size_t i = 0; i < length; ++i) {
        // Without a leading blank the separator goes only between bytes: {0x06, 0x81} gives "06
        // 81", or " 0x06 0x81" with the prefix and blank.
        if (leadingBlank || i > 0)
            text += QLatin1Char(' ');
        text += QLatin1String(prefix);
        text += QStringLiteral("%1").arg(bytes[i], 2, 16, QLatin1Char('0'));
    }
    return text;
}
} // namespace

namespace HidTrace {

QString prefixedHex(const std::uint8_t *bytes, std::size_t length)
{
    return hexWith(bytes, length, "0x", true);
}

QString plainHex(const std::uint8_t *bytes, std::size_t length)
{
    return hexWith(bytes, length, "", false);
}

void logTransfer(const QString &what, const std::uint8_t *bytes, std::size_t length)
{
    if (g_tracing.load())
        debugLog(what + prefixedHex(bytes, length));
}

void setTransferTracing(bool on)
{
    g_tracing.store(on);
}

bool transferTracing()
{
    return g_tracing.load();
}

} // namespace HidTrace
