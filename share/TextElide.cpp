/*
 * Both functions walk the text one code point at a time through codePointSize, so a surrogate pair
 * is never split. insertLineBreaks breaks the text after a count of characters, and elideToWidth
 * cuts it to a pixel width.
 */
#include "share/TextElide.h"

#include <QFont>
#include <QFontMetrics>

namespace {

// Length in UTF-16 units of the code point starting at `pos`.
int codePointSize(const QString &text, int pos)
{
    // A high surrogate at the very end, or one without a low surrogate after it, counts as a
    // single unit.
    return (text.at(pos).isHighSurrogate() && pos + 1 < text.size() && text.at(pos + 1).isLowSurrogate())
               ? 2
               : 1;
}

} // namespace

QString insertLineBreaks(const QString &text, int width)
{
    if (text.isEmpty() || width <= 0)
        return text;
    QString result;
    // The reserve estimate allows one break per width characters, plus one.
    result.reserve(text.size() + text.size() / width + 1);
    int counted = 0;
    for (int pos = 0; pos < text.size();) {
        const int size = codePointSize(text, pos);
        result.append(text.midRef(pos, size));
        pos += size;
        // The count is in code points, not UTF-16 units. With width 3, "abcdefg" becomes
        // "abc\ndef\ng" and "abcdef" becomes "abc\ndef\n".
        if (++counted % width == 0)
            result.append(QLatin1Char('\n'));
    }
    return result;
}

QString elideToWidth(const QString &text, int maxWidth, const QString &suffix, int pointSize,
                     const QString &family)
{
    QFont font(family);
    font.setPointSize(pointSize);
    const QFontMetrics metrics(font);
    // Each longer prefix is measured from the start, so the work grows with the square of the
    // length. Empty text comes back as it is, with no suffix. If the first character is already
    // too wide, only the suffix is returned.
    for (int pos = 0; pos < text.size();) {
        const int next = pos + codePointSize(text, pos);
        // The whole prefix is measured rather than adding up character widths, so kerning between
        // characters is counted.
        if (metrics.boundingRect(text.left(next)).width() > maxWidth)
            return text.left(pos) + suffix;
        pos = next;
    }
    return text;
}
