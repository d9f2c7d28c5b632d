#include "share/ElideLocal8Bit.h"

#include <QTextCodec>

namespace {

// Bytes of one character (one code point) in GB2312; without the codec, what GB2312 gives
// for the characters that matter: one byte for ASCII, two for the rest.
int local8BitLength(const QTextCodec *codec, const QString &character)
{
    if (codec)
        return codec->fromUnicode(character).size();
    return character.at(0).unicode() < 0x80 ? 1 : 2;
}

} // namespace

QString elideLocal8Bit(const QString &text, int maxBytes, const QString &suffix)
{
    // Named explicitly: the locale codec stays UTF-8 so that file names keep their encoding.
    static const QTextCodec *codec = QTextCodec::codecForName("GB2312");
    QString result;
    int bytes = 0;
    for (int i = 0; i < text.size();) {
        const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        bytes += local8BitLength(codec, character);
        if (bytes > maxBytes)
            break;
        result += character;
        i += length;
    }
    if (bytes > maxBytes)
        result += suffix;
    return result;
}
