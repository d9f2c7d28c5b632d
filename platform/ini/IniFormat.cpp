/*
 * Converts between QVariant values and QSettings' ini text, one piece at a time, holding no state
 * beyond constant tables. Writing runs rawValueOf, then variantToIniString for each item, then
 * appendEscapedString: keys become Latin-1 with percent codes, and values become quoted,
 * backslash-escaped text in the given codec. Reading runs the other way: readLine finds a logical
 * line and its "=", appendUnescapedKey decodes the key, unescapedValue gives the RawValue and
 * toVariant gives its meaning. RawValue sits between the two halves, so a writer can compare what
 * it wrote with what a later read gives back.
 */
#include "platform/ini/IniFormat.h"

#include <QDataStream>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTextCodec>

namespace {

// Indexed by a nibble from 0 to 15, it gives the uppercase hex digits of key escapes.
const char HexDigits[] = "0123456789ABCDEF";

// The ini text below follows what QSettings writes and reads (qsettings.cpp of Qt 5.15), so
// that files written here and by QSettings read back alike.

void appendEscapedKey(const QString &key, QByteArray &out)
{
    // Each UTF-16 unit is written one of four ways, so "INFO/a b" becomes INFO\a%20b: "/" becomes
    // "\", letters, digits, "_", "-" and "." stay, other units up to 0xFF become %XX, and the rest
    // become %UXXXX.
    for (const QChar c : key) {
        ushort ch = c.unicode();
        if (ch == '/') {
            out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')
                   || ch == '_' || ch == '-' || ch == '.') {
            out += char(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += HexDigits[ch / 16];
            out += HexDigits[ch % 16];
        } else {
            out += "%U";
            char digits[4];
            // Fills the four digits from the last one backwards, shifting ch right by 4 each time,
            // so 0x4E2D gives "4E2D".
            for (int i = 3; i >= 0; --i, ch >>= 4)
                digits[i] = HexDigits[ch % 16];
            out.append(digits, 4);
        }
    }
}

QString variantToIniString(const QVariant &value)
{
    // The type id picks the text form; a type without its own case goes through QDataStream in the
    // default branch.
    switch (value.userType()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return QLatin1String("@ByteArray(") + QLatin1String(bytes.constData(), bytes.size())
               + QLatin1Char(')');
    }
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Double: {
        QString text = value.toString();
        // A text holding U+0000 is wrapped in "@String(...)". A text already starting with "@"
        // gets a second one so that no reader takes it for a type word: "@x" is stored as "@@x",
        // and stringToVariant drops one "@" again.
        if (text.contains(QChar::Null))
            text = QLatin1String("@String(") + text + QLatin1Char(')');
        else if (text.startsWith(QLatin1Char('@')))
            text.prepend(QLatin1Char('@'));
        return text;
    }
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        return QString::asprintf("@Rect(%d %d %d %d)", r.x(), r.y(), r.width(), r.height());
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        return QString::asprintf("@Size(%d %d)", s.width(), s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = value.toPoint();
        return QString::asprintf("@Point(%d %d)", p.x(), p.y());
    }
    default: {
        // QDateTime is written with a newer stream version under "@DateTime("; other types use
        // version Qt_4_0 under "@Variant(". The stream's bytes are put into the text one byte per
        // character, and toVariant refuses both forms on read.
        const bool dateTime = value.userType() == QMetaType::QDateTime;
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            stream << value;
        }
        return QLatin1String(dateTime ? "@DateTime(" : "@Variant(")
               + QLatin1String(bytes.constData(), bytes.size()) + QLatin1Char(')');
    }
    }
}

bool isHexDigit(ushort ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

void appendEscapedString(const QString &text, QByteArray &out, QTextCodec *codec)
{
    // The codec applies only when the text does not start with "@ByteArray(" or "@Variant("; those
    // texts keep every byte from 0x7F up as a \x escape.
    const bool useCodec = codec && !text.startsWith(QLatin1String("@ByteArray("))
                          && !text.startsWith(QLatin1String("@Variant("));
    bool needsQuotes = false;
    // After a numeric escape a hex digit would be read as part of it.
    bool escapeNextIfDigit = false;
    const int start = out.size();
    for (int i = 0; i < text.size(); ++i) {
        const ushort ch = text.at(i).unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        // The flag stays set after such an escape, so a NUL followed by "12" is written
        // "\0\x31\x32"; "\012" would read as one octal escape.
        if (escapeNextIfDigit && isHexDigit(ch)) {
            out += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case '\0':
            out += "\\0";
            escapeNextIfDigit = true;
            break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"':
        case '\\':
            out += '\\';
            out += char(ch);
            break;
        default:
            // A decoder drops U+FEFF where a run of text starts, as a byte order mark.
            if (ch <= 0x1F || (ch >= 0x7F && !useCodec) || ch == 0xFEFF) {
                out += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfDigit = true;
            } else if (ch >= 0x7F) {
                // A surrogate pair is encoded whole.
                const int length = text.at(i).isHighSurrogate() && i + 1 < text.size()
                                           && text.at(i + 1).isLowSurrogate() ? 2 : 1;
                out += codec->fromUnicode(text.constData() + i, length);
                i += length - 1;
            } else {
                out += char(ch);
            }
        }
    }
    // A value whose first or last written byte is a space is quoted as well, because a reader
    // strips unquoted spaces at both ends. The start < out.size() test skips an empty value, which
    // stays unquoted.
    if (needsQuotes || (start < out.size() && (out.at(start) == ' ' || out.at(out.size() - 1) == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

void appendValue(const QVariant &value, QByteArray &out, QTextCodec *codec)
{
    // List items are joined with ", "; the reader's SkipSpaces state drops the space after each
    // comma again.
    const IniFormat::RawValue raw = IniFormat::rawValueOf(value);
    if (!raw.isList) {
        appendEscapedString(raw.text, out, codec);
        return;
    }
    for (int i = 0; i < raw.list.size(); ++i) {
        if (i != 0)
            out += ", ";
        appendEscapedString(raw.list.at(i), out, codec);
    }
}

// ---- reading ---------------------------------------------------------------------------

bool isLineSpace(char ch)
{
    // Only these bytes are skipped before a line starts, so other control bytes begin a line.
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

bool isLineSpecial(char ch)
{
    // The bytes readLine has to stop at; every other byte is passed over in bulk.
    return ch == '\n' || ch == '\r' || ch == '"' || ch == ';' || ch == '=' || ch == '\\';
}

char simpleEscape(char code)
{
    // Maps the letter after "\" to its character. A result of 0 means the letter is no simple
    // escape, and the caller then handles "x", octal digits and line breaks.
    static const char codes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                    {'r', '\r'}, {'t', '\t'}, {'v', '\v'}, {'"', '"'},
                                    {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    for (const auto &pair : codes) {
        if (code == pair[0])
            return pair[1];
    }
    return 0;
}

void chopTrailingSpaces(QString &text, int limit)
{
    // Removes trailing spaces and tabs but never at an index below limit. Text "a\t  " whose tab
    // came from an escape, with limit 2, ends as "a\t".
    int n = text.size() - 1;
    while (n >= limit && (text.at(n) == QLatin1Char(' ') || text.at(n) == QLatin1Char('\t')))
        text.truncate(n--);
}

int hexValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// The value text between `from` and `to`: quotes, escapes, and "," outside quotes making a
// list. True when it is a list (then in `list`, else the text is in `text`).
bool unescapeValue(const QByteArray &str, int from, int to, QString &text, QStringList &list,
                   QTextCodec *codec)
{
    // SkipSpaces drops leading blanks. Normal copies text and handles escapes, quotes and commas.
    // HexEscape and OctEscape gather digits, and End stops the loop.
    enum class State { SkipSpaces, Normal, HexEscape, OctEscape, End };
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    uint escapeValue = 0;
    int i = from;
    State state = State::SkipSpaces;
    while (state != State::End) {
        switch (state) {
        case State::SkipSpaces:
            while (i < to && (str.at(i) == ' ' || str.at(i) == '\t'))
                ++i;
            state = State::Normal;
            break;
        case State::Normal: {
            // Spaces before this point came from escapes or quotes and stay.
            int chopLimit = text.size();
            bool reachedEnd = true;
            while (i < to && reachedEnd) {
                const char ch = str.at(i);
                if (ch == '\\') {
                    ++i;
                    if (i >= to) {
                        state = State::End;
                        reachedEnd = false;
                        break;
                    }
                    const char code = str.at(i++);
                    if (const char plain = simpleEscape(code)) {
                        text += QLatin1Char(plain);
                        chopLimit = text.size();
                        continue;
                    }
                    // A "\x" followed by a non-hex byte adds nothing, and so does an unknown
                    // escape letter such as "\q"; reading goes on after it.
                    if (code == 'x') {
                        escapeValue = 0;
                        if (i >= to) {
                            state = State::End;
                            reachedEnd = false;
                            break;
                        }
                        if (hexValue(str.at(i)) >= 0) {
                            state = State::HexEscape;
                            reachedEnd = false;
                            break;
                        }
                    } else if (code >= '0' && code <= '7') {
                        escapeValue = uint(code - '0');
                        state = State::OctEscape;
                        reachedEnd = false;
                        break;
                    } else if (code == '\n' || code == '\r') {
                        if (i < to) {
                            const char next = str.at(i);
                            if ((next == '\n' || next == '\r') && next != code)
                                ++i;
                        }
                    }
                    chopLimit = text.size();
                } else if (ch == '"') {
                    ++i;
                    quoted = true;
                    inQuotes = !inQuotes;
                    if (!inQuotes) {
                        state = State::SkipSpaces;
                        reachedEnd = false;
                    }
                } else if (ch == ',' && !inQuotes) {
                    if (!quoted)
                        chopTrailingSpaces(text, chopLimit);
                    if (!isList) {
                        isList = true;
                        list.clear();
                    }
                    list.append(text);
                    text.clear();
                    quoted = false;
                    ++i;
                    state = State::SkipSpaces;
                    reachedEnd = false;
                } else {
                    // Copies a run of plain bytes up to the next "\", quote or comma, decoded by
                    // the codec or as Latin-1. A comma inside quotes starts the next run and is
                    // copied as text.
                    int j = i + 1;
                    while (j < to && str.at(j) != '\\' && str.at(j) != '"' && str.at(j) != ',')
                        ++j;
                    if (codec)
                        text += codec->toUnicode(str.constData() + i, j - i);
                    else
                        text += QString::fromLatin1(str.constData() + i, j - i);
                    i = j;
                }
            }
            if (reachedEnd) {
                if (!quoted)
                    chopTrailingSpaces(text, chopLimit);
                state = State::End;
            }
            break;
        }
        // Digits are gathered while they fit the base; the first other byte ends the escape and is
        // read again in Normal. Both "\101" and "\x41" give "A", and only the low 16 bits are
        // kept.
        case State::HexEscape:
        case State::OctEscape: {
            const bool hex = state == State::HexEscape;
            const int digit = i < to ? hexValue(str.at(i)) : -1;
            if (digit >= 0 && (hex || digit < 8)) {
                escapeValue = (escapeValue << (hex ? 4 : 3)) + uint(digit);
                ++i;
                break;
            }
            text += QChar(ushort(escapeValue & 0xFFFF));
            state = i < to ? State::Normal : State::End;
            break;
        }
        case State::End:
            break;
        }
    }
    // The last item is added after the loop, so "a," gives ("a", "").
    if (isList)
        list.append(text);
    return isList;
}

// "(a b c)" after the type word: the items between the spaces.
QStringList splitArgs(const QString &s, int idx)
{
    // Starts one past idx, at the "(", and splits at single spaces; the ")" adds the last item.
    // "@Size(3 4)" with idx 5 gives ("3", "4"), while a doubled space adds an empty item and
    // changes the count.
    QStringList result;
    QString item;
    for (++idx; idx < s.size(); ++idx) {
        const QChar c = s.at(idx);
        if (c == QLatin1Char(')')) {
            result.append(item);
        } else if (c == QLatin1Char(' ')) {
            result.append(item);
            item.clear();
        } else {
            item.append(c);
        }
    }
    return result;
}

// False for "@Variant(" and "@DateTime(": see toVariant.
bool stringToVariant(const QString &s, QVariant &result)
{
    // A form not recognised below stays plain text, and so does "@Rect(" with the wrong number of
    // numbers.
    result = s;
    if (!s.startsWith(QLatin1Char('@')))
        return true;
    if (s.endsWith(QLatin1Char(')'))) {
        if (s.startsWith(QLatin1String("@ByteArray("))) {
            // The offsets 11 and 8 are the lengths of "@ByteArray(" and "@String("; the closing
            // ")" is cut off as well.
            result = s.midRef(11, s.size() - 12).toLatin1();
            return true;
        }
        if (s.startsWith(QLatin1String("@String("))) {
            result = s.mid(8, s.size() - 9);
            return true;
        }
        if (s.startsWith(QLatin1String("@Variant(")) || s.startsWith(QLatin1String("@DateTime("))) {
            result = QVariant();
            return false;
        }
        if (s.startsWith(QLatin1String("@Rect("))) {
            const QStringList args = splitArgs(s, 5);
            if (args.size() == 4) {
                result = QRect(args[0].toInt(), args[1].toInt(), args[2].toInt(), args[3].toInt());
                return true;
            }
        } else if (s.startsWith(QLatin1String("@Size("))) {
            const QStringList args = splitArgs(s, 5);
            if (args.size() == 2) {
                result = QSize(args[0].toInt(), args[1].toInt());
                return true;
            }
        } else if (s.startsWith(QLatin1String("@Point("))) {
            const QStringList args = splitArgs(s, 6);
            if (args.size() == 2) {
                result = QPoint(args[0].toInt(), args[1].toInt());
                return true;
            }
        } else if (s == QLatin1String("@Invalid()")) {
            result = QVariant();
            return true;
        }
    }
    // Undoes the doubling done by variantToIniString: "@@x" reads as "@x".
    if (s.startsWith(QLatin1String("@@")))
        result = s.mid(1);
    return true;
}

bool stringListToVariant(const QStringList &list, QVariant &result)
{
    // When any item starts with a single "@", every original item is decoded by stringToVariant
    // into a QVariantList, and one "@Variant(" item makes the whole value absent. Otherwise the
    // items stay texts, with "@@" cut to "@".
    QStringList strings = list;
    for (QString &item : strings) {
        if (!item.startsWith(QLatin1Char('@')))
            continue;
        if (item.size() >= 2 && item.at(1) == QLatin1Char('@')) {
            item.remove(0, 1);
            continue;
        }
        QVariantList variants;
        for (const QString &each : list) {
            QVariant variant;
            if (!stringToVariant(each, variant)) {
                result = QVariant();
                return false;
            }
            variants.append(variant);
        }
        result = variants;
        return true;
    }
    result = strings;
    return true;
}

} // namespace

namespace IniFormat {

bool readLine(const QByteArray &data, int dataLen, int &dataPos, int &lineStart, int &lineLen,
              int &equalsPos)
{
    // dataLen is clamped to the data's size, so scanning never goes past the array.
    dataLen = qBound(0, dataLen, data.size());
    bool inQuotes = false;
    equalsPos = -1;
    lineStart = dataPos;
    while (lineStart < dataLen && isLineSpace(data.at(lineStart)))
        ++lineStart;
    int i = lineStart;
    bool ended = false;
    while (i < dataLen && !ended) {
        char ch = data.at(i);
        while (!isLineSpecial(ch) && ++i < dataLen)
            ch = data.at(i);
        // When the bytes run out, the line ends at dataLen, even inside open quotes.
        if (i == dataLen)
            break;
        ++i;
        if (ch == '=') {
            if (!inQuotes && equalsPos == -1)
                equalsPos = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            // A line break at the very start only moves lineStart on.
            if (i == lineStart + 1) {
                ++lineStart;
            } else if (!inQuotes) {
                --i;
                ended = true;
            }
        } else if (ch == '\\') {
            if (i < dataLen) {
                const char escaped = data.at(i++);
                if (i < dataLen) {
                    const char next = data.at(i);
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else { // ';'
            // A ";" as the first byte starts a comment: it, the rest of its line and the blanks
            // after are skipped, and scanning restarts. Anywhere else outside quotes, a ";" ends
            // the line.
            if (i == lineStart + 1) {
                while (i < dataLen && data.at(i) != '\n' && data.at(i) != '\r')
                    ++i;
                while (i < dataLen && isLineSpace(data.at(i)))
                    ++i;
                lineStart = i;
            } else if (!inQuotes) {
                --i;
                ended = true;
            }
        }
    }
    // dataPos is left at the line's end for the next call; lineLen is 0 when only blanks or
    // comments were left.
    dataPos = i;
    lineLen = i - lineStart;
    return lineLen > 0;
}

void appendUnescapedKey(const QByteArray &key, int from, int to, QString &result)
{
    int i = from;
    while (i < to) {
        const uchar ch = uchar(key.at(i));
        if (ch == '\\') {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        // A "%" at the end, or one whose digits are missing or not hex, is kept as a literal "%".
        // "%41" gives "A", and "%U4E2D" gives a single UTF-16 unit.
        if (ch != '%' || i == to - 1) {
            result += QLatin1Char(char(ch));
            ++i;
            continue;
        }
        int numDigits = 2;
        int firstDigitPos = i + 1;
        if (key.at(i + 1) == 'U') {
            ++firstDigitPos;
            numDigits = 4;
        }
        bool ok = firstDigitPos + numDigits <= to;
        const int code = ok ? key.mid(firstDigitPos, numDigits).toInt(&ok, 16) : 0;
        if (!ok) {
            result += QLatin1Char('%');
            ++i;
            continue;
        }
        result += QChar(ushort(code));
        i = firstDigitPos + numDigits;
    }
}

QByteArray escapedKey(const QString &key)
{
    QByteArray out;
    appendEscapedKey(key, out);
    return out;
}

RawValue unescapedValue(const QByteArray &data, int from, int to, QTextCodec *codec)
{
    RawValue raw;
    // to is clamped to the data's size before unescaping.
    raw.isList = unescapeValue(data, from, qMin(to, data.size()), raw.text, raw.list, codec);
    if (raw.isList)
        raw.text.clear();
    return raw;
}

RawValue rawValueOf(const QVariant &value)
{
    RawValue raw;
    const int type = value.userType();
    // A QVariantList of exactly one item goes to variantToIniString whole and ends in its default
    // branch. A QStringList takes the list path even with one item.
    if (type != QMetaType::QStringList && (type != QMetaType::QVariantList || value.toList().size() == 1)) {
        raw.text = variantToIniString(value);
        return raw;
    }
    const QVariantList items = value.toList();
    if (items.isEmpty()) {
        raw.text = QStringLiteral("@Invalid()"); // how QSettings tells an empty list from a list of one empty text
        return raw;
    }
    // A list of one item is written, and read, as that item alone.
    if (items.size() == 1) {
        raw.text = variantToIniString(items.first());
        return raw;
    }
    raw.isList = true;
    for (const QVariant &item : items)
        raw.list.append(variantToIniString(item));
    return raw;
}

QByteArray escapedValue(const QVariant &value, QTextCodec *codec)
{
    QByteArray out;
    appendValue(value, out, codec);
    return out;
}

bool toVariant(const RawValue &raw, QVariant &result)
{
    return raw.isList ? stringListToVariant(raw.list, result) : stringToVariant(raw.text, result);
}

QString normalizedKey(const QString &key)
{
    // Empty parts are dropped, so "/INFO//token/" becomes "INFO/token".
    return key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

} // namespace IniFormat
