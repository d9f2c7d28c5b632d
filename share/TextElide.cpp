#include "share/TextElide.h"

#include <QFont>
#include <QFontMetrics>
#include <QDebug>
#include <QTextCodec>

namespace {

// Length in UTF-16 units of the code point starting at `pos`.
int codePointSize(const QString &text, int pos)
{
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
    result.reserve(text.size() + text.size() / width + 1);
    int counted = 0;
    for (int pos = 0; pos < text.size();) {
        const int size = codePointSize(text, pos);
        result.append(text.midRef(pos, size));
        pos += size;
        if (++counted % width == 0)
            result.append(QLatin1Char('\n'));
    }
    return result;
}

int gb2312Length(uint codePoint)
{
    // Always GB2312, whatever the locale: the limits are the service's, counted in its bytes.
    static QTextCodec *const codec = QTextCodec::codecForName("GB2312");
    if (codePoint < 0x80)
        return 1;
    if (!codec) {
        // Qt carries GB2312 itself; without it a character counts as a Chinese one does.
        static const bool logged = (qWarning() << "elideLocal8Bit: no GB2312 codec", true);
        Q_UNUSED(logged)
        return 2;
    }
    return codec->fromUnicode(QString::fromUcs4(&codePoint, 1)).size();
}

QString elideLocal8Bit(const QString &text, int maxBytes, const QString &suffix)
{
    int bytes = 0;
    int kept = 0;
    for (int pos = 0; pos < text.size();) {
        const int size = codePointSize(text, pos);
        const uint codePoint = size == 2 ? QChar::surrogateToUcs4(text.at(pos), text.at(pos + 1))
                                         : text.at(pos).unicode();
        bytes += gb2312Length(codePoint);
        if (bytes > maxBytes)
            return text.left(kept) + suffix;
        pos += size;
        kept = pos;
    }
    return text;
}

QString elideToWidth(const QString &text, int maxWidth, const QString &suffix, int pointSize,
                     const QString &family)
{
    QFont font(family);
    font.setPointSize(pointSize);
    const QFontMetrics metrics(font);
    for (int pos = 0; pos < text.size();) {
        const int next = pos + codePointSize(text, pos);
        if (metrics.boundingRect(text.left(next)).width() > maxWidth)
            return text.left(pos) + suffix;
        pos = next;
    }
    return text;
}
