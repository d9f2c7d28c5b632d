#pragma once

#include <QString>

// Text helpers of the sharing center (the byte cut of names is elideLocal8Bit, in
// share/ElideLocal8Bit.h). They walk a text by code point, so a character outside
// the basic plane (an emoji, say) is kept or dropped whole, never cut in half.

// A line break after every `width` characters of the text, counted from its start with the
// breaks already in it; a text whose length is a multiple of `width` ends with a break.
QString insertLineBreaks(const QString &text, int width);


// The leading characters up to the first one that takes the measured width past maxWidth in
// the font (family, point size), followed by `suffix` when the text was cut; the suffix is
// not measured.
QString elideToWidth(const QString &text, int maxWidth, const QString &suffix, int pointSize,
                     const QString &family);
