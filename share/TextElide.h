#pragma once

#include <QString>

// Text helpers of the sharing center. They walk a text by code point, so a character outside
// the basic plane (an emoji, say) is kept or dropped whole, never cut in half.

// A line break after every `width` characters of the text, counted from its start with the
// breaks already in it; a text whose length is a multiple of `width` ends with a break.
QString insertLineBreaks(const QString &text, int width);

// The leading characters whose lengths in GB2312 add up to at most maxBytes (2 for a Chinese
// character, 1 for ASCII), followed by `suffix` when the text was cut. A character that
// GB2312 cannot hold counts as many bytes as the codec writes for it.
QString elideLocal8Bit(const QString &text, int maxBytes, const QString &suffix);

// Bytes of one code point in GB2312, as the codec writes it.
int gb2312Length(uint codePoint);

// The leading characters up to the first one that takes the measured width past maxWidth in
// the font (family, point size), followed by `suffix` when the text was cut; the suffix is
// not measured.
QString elideToWidth(const QString &text, int maxWidth, const QString &suffix, int pointSize,
                     const QString &family);
