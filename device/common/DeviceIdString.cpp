/*
 * Builds a device id string from the supported vendor id, always in capitals, and the product id,
 * padded to four hex digits in the requested case.
 */
#include "device/common/DeviceIdString.h"

#include "platform/hid/VendorIds.h"

QString deviceIdString(std::uint16_t pid, bool lowerCase)
{
    const QString vid = QStringLiteral("%1").arg(VendorIds::SupportedMice, 4, 16, QLatin1Char('0')).toUpper();
    QString product = QStringLiteral("%1").arg(pid, 4, 16, QLatin1Char('0'));
    product = lowerCase ? product.toLower() : product.toUpper();
    return QStringLiteral("VID_") + vid + QStringLiteral("&PID_") + product;
}
