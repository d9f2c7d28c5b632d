/*
 * Null or a non-positive length gives an empty string; the appended zero ends conversion even in a
 * full buffer.
 */
#include "device/common/WideString.h"

#include <vector>

QString wideBufferToString(const char16_t *wide, int lengthBytes)
{
    if (!wide || lengthBytes <= 0)
        return QString();
    const int units = lengthBytes / 2;
    std::vector<char16_t> copy(wide, wide + units);
    copy.push_back(0);
    return QString::fromUtf16(copy.data());
}
