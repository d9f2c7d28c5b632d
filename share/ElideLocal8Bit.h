#pragma once

#include <QString>

// Shortens a name for display by its length in the local 8-bit encoding (GB2312: a Chinese
// character counts two bytes, a Latin letter one). Whole characters only: one that would
// cross maxBytes is left out, and the suffix (not counted) marks the cut.
QString elideLocal8Bit(const QString &text, int maxBytes, const QString &suffix);
