#pragma once

#include <QString>

// Copies `lengthBytes` bytes of UTF-16 text (a product-string buffer) and converts them up to
// the first zero code unit; an odd trailing byte is dropped.
QString wideBufferToString(const char16_t *wide, int lengthBytes);
