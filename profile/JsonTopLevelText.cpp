/*
 * Reads one string member of a JSON object's top level straight from the bytes, refusing anything
 * it cannot check exactly. topLevelText runs a Scanner over the document and matches each
 * top-level key against the wanted key byte for byte. It decodes the value when that key holds a
 * string and passes every other value to Scanner::value, which walks nested containers, strings,
 * literals and numbers only to confirm they are well formed. The result counts only when the whole
 * input is one object with nothing after it, the key appears at most once and no key uses escapes.
 */
#include "profile/JsonTopLevelText.h"

#include <cstdint>
#include <cstring>

namespace {

// Deepest nesting that value accepts; the top-level members start at depth 1.
constexpr int MostDepth = 64;

// Walks a document and gives up (false) on whatever it is not sure of.
class Scanner
{
public:
    explicit Scanner(const QByteArray &json) : m_at(json.constData()), m_end(json.constData() + json.size()) {}

    bool atEnd() const { return m_at == m_end; }
    // Gives '\0' past the end so checks can compare without a bounds test.
    char peek() const { return m_at < m_end ? *m_at : '\0'; }
    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }
    void skipSpace()
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            ++m_at;
    }

    // A string, the opening quote next; [*begin, *end) holds its bytes as written.
    bool string(const char **begin, const char **end, bool *escaped)
    {
        if (!take('"'))
            return false;
        *begin = m_at;
        *escaped = false;
        while (m_at < m_end) {
            const unsigned char c = std::uint8_t(*m_at);
            if (c == '"') {
                *end = m_at++;
                return true;
            }
            if (c == '\\') {
                if (m_at + 1 >= m_end || !std::strchr("\"\\/bfnrt", m_at[1]) || m_at[1] == '\0')
                    return false;
                *escaped = true;
                m_at += 2;
            } else if (c < 0x20) {
                return false;
            } else if (c < 0x80) {
                ++m_at;
            } else {
                // A byte from 0x80 up must start a complete, valid UTF-8 sequence, which is then
                // skipped whole.
                const int length = utf8Length();
                if (length == 0)
                    return false;
                m_at += length;
            }
        }
        return false;
    }

    bool value(int depth)
    {
        if (depth > MostDepth)
            return false;
        const char *begin = nullptr;
        const char *end = nullptr;
        bool escaped = false;
        switch (peek()) {
        case '{':
            return container('}', depth, true);
        case '[':
            return container(']', depth, false);
        case '"':
            return string(&begin, &end, &escaped);
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            return word("null");
        default:
            return number();
        }
    }

private:
    bool container(char close, int depth, bool withKeys)
    {
        ++m_at;
        skipSpace();
        // An empty container closes at once; after that each value must be followed by the close
        // or a comma, so a trailing comma fails.
        if (take(close))
            return true;
        for (;;) {
            if (withKeys) {
                const char *begin = nullptr;
                const char *end = nullptr;
                bool escaped = false;
                if (!string(&begin, &end, &escaped))
                    return false;
                skipSpace();
                if (!take(':'))
                    return false;
                skipSpace();
            }
            if (!value(depth + 1))
                return false;
            skipSpace();
            if (take(close))
                return true;
            if (!take(','))
                return false;
            skipSpace();
        }
    }

    bool word(const char *text)
    {
        const std::size_t length = std::strlen(text);
        if (std::size_t(m_end - m_at) < length || std::memcmp(m_at, text, length) != 0)
            return false;
        m_at += length;
        return true;
    }

    // -?(0|[1-9][0-9]{0,14})(.[0-9]{1,15})? : small enough that its value is never in doubt.
    bool number()
    {
        // Examples: "0", "-12" and "3.25" pass; "-", "1.", a sixteen-digit whole part and "1e5"
        // fail.
        take('-');
        const auto digits = [this](int most) {
            int count = 0;
            while (m_at < m_end && *m_at >= '0' && *m_at <= '9') {
                ++m_at;
                if (++count > most)
                    return -1;
            }
            return count;
        };
        // A leading zero ends the whole part; a digit after it is left for the caller, which fails
        // on it.
        if (take('0')) {
            // nothing more in the whole part
        } else if (digits(15) <= 0) {
            return false;
        }
        if (take('.') && digits(15) <= 0)
            return false;
        return peek() != 'e' && peek() != 'E';
    }

    // The length of the well-formed UTF-8 sequence at m_at (a character that is no
    // noncharacter), else 0.
    int utf8Length() const
    {
        // Reads past the end as 0, which no follow-byte test accepts.
        const auto byte = [this](int i) { return m_at + i < m_end ? std::uint8_t(m_at[i]) : 0; };
        const auto follow = [&](int i) { return (byte(i) & 0xC0) == 0x80; };
        const std::uint8_t lead = byte(0);
        char32_t code = 0;
        int length = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return 0;
        }
        for (int i = 1; i < length; ++i) {
            if (!follow(i))
                return 0;
            code = (code << 6) | (byte(i) & 0x3F);
        }
        // Smallest code point each length may carry, which rejects overlong forms: E0 80 80
        // decodes to 0, below 0x800, and gives 0.
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)
            || (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE)
            return 0;
        return length;
    }

    const char *m_at;
    const char *m_end;
};

// The bytes of a string as written, with its simple escapes undone.
QString decoded(const char *begin, const char *end, bool escaped)
{
    // Without escapes the bytes convert directly; the scanner has already checked their UTF-8.
    if (!escaped)
        return QString::fromUtf8(begin, int(end - begin));
    QByteArray bytes;
    bytes.reserve(int(end - begin));
    for (const char *c = begin; c < end; ++c) {
        if (*c != '\\') {
            bytes += *c;
            continue;
        }
        // The scanner accepted this string only with a known character after each backslash, so
        // the next byte is always there.
        switch (*++c) {
        case 'b': bytes += '\b'; break;
        case 'f': bytes += '\f'; break;
        case 'n': bytes += '\n'; break;
        case 'r': bytes += '\r'; break;
        case 't': bytes += '\t'; break;
        default: bytes += *c; break; // " \ /
        }
    }
    return QString::fromUtf8(bytes);
}

} // namespace

bool topLevelText(const QByteArray &json, const QString &key, QString *text)
{
    const QByteArray wanted = key.toUtf8();
    Scanner scan(json);
    scan.skipSpace();
    if (!scan.take('{'))
        return false;
    scan.skipSpace();
    bool seen = false;
    QString found;
    if (!scan.take('}')) {
        for (;;) {
            const char *begin = nullptr;
            const char *end = nullptr;
            bool escaped = false;
            // A key with escapes could still spell the wanted one.
            if (!scan.string(&begin, &end, &escaped) || escaped)
                return false;
            scan.skipSpace();
            if (!scan.take(':'))
                return false;
            scan.skipSpace();
            // Keys are compared as raw UTF-8 bytes, which is exact because escaped keys were
            // refused.
            const bool ours = end - begin == wanted.size() && std::memcmp(begin, wanted.constData(), std::size_t(wanted.size())) == 0;
            // A second copy of the key makes the answer ambiguous, so the whole read fails.
            if (ours && seen)
                return false;
            seen = seen || ours;
            // A missing key, or one whose value is not a string, leaves found empty, so success
            // then gives an empty text.
            if (ours && scan.peek() == '"') {
                if (!scan.string(&begin, &end, &escaped))
                    return false;
                found = decoded(begin, end, escaped);
            } else if (!scan.value(1)) {
                return false;
            }
            scan.skipSpace();
            if (scan.take('}'))
                break;
            if (!scan.take(','))
                return false;
            scan.skipSpace();
        }
    }
    scan.skipSpace();
    // Anything but whitespace after the object makes the document unusable; *text is set only on
    // success.
    if (!scan.atEnd())
        return false;
    *text = found;
    return true;
}
