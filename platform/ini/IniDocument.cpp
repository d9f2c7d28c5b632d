#include "platform/ini/IniDocument.h"

#include <QMap>
#include <QRandomGenerator>
#include <QTextCodec>

#include <utility>

namespace {

const char Utf8Mark[] = "\xEF\xBB\xBF";
constexpr int MarkSize = 3;

// Keys are hashed as polynomials modulo a prime, so that a key's hash follows on from its
// section's: hashOn(hashOn(0, prefix), name) is the hash of the two as one text. The base is
// drawn once a run, so no file can be made to put its keys into one bucket.
constexpr quint64 HashModulus = (quint64(1) << 61) - 1;

quint64 hashOn(quint64 hash, QStringView text)
{
    static const quint64 base = (quint64(1) << 20) + QRandomGenerator::global()->generate64() % (HashModulus >> 1);
    for (const QChar c : text) {
        const unsigned __int128 product = static_cast<unsigned __int128>(hash) * base + c.unicode() + 1;
        quint64 folded = quint64(product & HashModulus) + quint64(product >> 61);
        folded = (folded & HashModulus) + (folded >> 61);
        hash = folded >= HashModulus ? folded - HashModulus : folded;
    }
    return hash;
}

bool isSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

// Compared whole: a name with a NUL in it ("General\0x") is not the one its first bytes spell.
bool isNamed(const QByteArray &name, const char *word)
{
    const int length = int(qstrlen(word));
    return name.size() == length && qstrnicmp(name.constData(), word, uint(length)) == 0;
}

// The key prefix of a section header's name: "" for [General], else the name and "/".
QString prefixOf(const QByteArray &rawName)
{
    const QByteArray name = rawName.trimmed();
    if (isNamed(name, "general"))
        return QString();
    QString prefix;
    if (isNamed(name, "%general"))
        prefix = QString::fromLatin1(name.mid(1));
    else
        IniFormat::appendUnescapedKey(name, 0, name.size(), prefix);
    return prefix + QLatin1Char('/');
}

// The header name of a group; a group really named "General" is written "%General".
QByteArray sectionName(const QString &group)
{
    const QByteArray name = IniFormat::escapedKey(group);
    return isNamed(name, "general") ? '%' + name : name;
}

// The end of a line together with the line break after it.
int withLineBreak(const QByteArray &text, int end)
{
    if (end < text.size() && text.at(end) == '\r')
        ++end;
    if (end < text.size() && text.at(end) == '\n')
        ++end;
    return end;
}

} // namespace

IniDocument::Key IniDocument::Key::of(QStringView whole)
{
    return {QStringView(), whole, hashOn(0, whole)};
}

bool IniDocument::Key::startsWith(QStringView head) const
{
    if (head.size() <= prefix.size())
        return prefix.left(head.size()) == head;
    return prefix == head.left(prefix.size()) && name.startsWith(head.mid(prefix.size()));
}

bool IniDocument::Key::operator==(const Key &other) const
{
    if (hash != other.hash || prefix.size() + name.size() != other.prefix.size() + other.name.size())
        return false;
    // Section names of one document, and of an edit of it, are one string each.
    if (prefix.data() == other.prefix.data() && prefix.size() == other.prefix.size())
        return name == other.name;
    // Split elsewhere ("[a]" "b\\c" is "[a\\b]" "c"): the two texts compared piece by piece.
    const QStringView mine[] = {prefix, name};
    const QStringView theirs[] = {other.prefix, other.name};
    int i = 0, j = 0, at = 0, otherAt = 0;
    while (i < 2 && j < 2) {
        if (at == mine[i].size()) {
            ++i;
            at = 0;
        } else if (otherAt == theirs[j].size()) {
            ++j;
            otherAt = 0;
        } else {
            const int n = int(qMin(mine[i].size() - at, theirs[j].size() - otherAt));
            if (mine[i].mid(at, n) != theirs[j].mid(otherAt, n))
                return false;
            at += n;
            otherAt += n;
        }
    }
    return true;
}

IniDocument::IniDocument(const QByteArray &text, QTextCodec *codec)
    : IniDocument(text, codec, nullptr)
{
}

IniDocument::IniDocument(const QByteArray &text, QTextCodec *codec, const IniDocument *basis)
    : m_text(text)
    , m_givenCodec(codec)
    , m_codec(codec)
    , m_defined(16, 0)
{
    int dataPos = 0;
    if (text.startsWith(Utf8Mark)) {
        m_codec = QTextCodec::codecForName("UTF-8");
        dataPos = MarkSize;
    }
    // One string for each section name, the basis's where it has the name too.
    const auto interned = [&](const QString &prefix) {
        auto own = m_prefixes.constFind(prefix);
        if (own != m_prefixes.cend())
            return *own;
        if (basis) {
            const auto lent = basis->m_prefixes.constFind(prefix);
            if (lent != basis->m_prefixes.cend())
                return *m_prefixes.insert(*lent);
        }
        return *m_prefixes.insert(prefix);
    };
    // The headers first. The lines before the first header belong to [General]; the mark
    // stays a part of them, as it does for QSettings.
    m_sections.append({interned(QString()), 0, -1, 0, text.size()});
    int lineStart = 0;
    int lineLen = 0;
    int equalsPos = -1;
    while (IniFormat::readLine(text, text.size(), dataPos, lineStart, lineLen, equalsPos)) {
        if (text.at(lineStart) != '[')
            continue;
        m_sections.last().bodyEnd = lineStart;
        const int close = text.indexOf(']', lineStart);
        QByteArray name;
        if (close == -1 || close >= lineStart + lineLen) {
            m_wellFormed = false;
            name = text.mid(lineStart + 1, lineLen - 1);
        } else {
            name = text.mid(lineStart + 1, close - lineStart - 1);
        }
        const QString prefix = interned(prefixOf(name));
        m_sections.append({prefix, hashOn(0, prefix), lineStart, dataPos, text.size()});
    }

    // Then the keys, section by section in the order of their names, each section's parts in
    // the order of the file. A line never reaches past its part: had it done so, the next
    // header would not have started a line.
    QMap<QString, QVector<int>> parts;
    for (int i = 0; i < m_sections.size(); ++i)
        parts[m_sections.at(i).prefix].append(i);
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        for (const int index : it.value()) {
            const Section &section = m_sections.at(index);
            int pos = section.bodyStart;
            while (IniFormat::readLine(text, section.bodyEnd, pos, lineStart, lineLen, equalsPos)) {
                if (equalsPos < 0) {
                    if (!(lineStart == 0 && lineLen == MarkSize && text.startsWith(Utf8Mark)))
                        m_wellFormed = false;
                    continue;
                }
                int keyEnd = equalsPos;
                while (keyEnd > lineStart
                       && (text.at(keyEnd - 1) == ' ' || text.at(keyEnd - 1) == '\t'))
                    --keyEnd;
                const int nameStart = m_names.size();
                IniFormat::appendUnescapedKey(text, lineStart, keyEnd, m_names);
                const int nameLength = m_names.size() - nameStart;
                const quint64 hash = hashOn(section.prefixHash, QStringView(m_names).mid(nameStart, nameLength));
                m_lines.append({lineStart, lineLen, equalsPos, index, nameStart, nameLength, hash});
                define(m_lines.size() - 1);
            }
        }
    }
    m_names.squeeze();
}

IniDocument::Key IniDocument::keyOf(int line) const
{
    const Line &l = m_lines.at(line);
    return {m_sections.at(l.section).prefix, QStringView(m_names).mid(l.nameStart, l.nameLength), l.hash};
}

int IniDocument::placeOf(const Key &key) const
{
    const int mask = m_defined.size() - 1;
    for (int place = int(key.hash & quint64(mask));; place = (place + 1) & mask) {
        const int line = m_defined.at(place) - 1;
        if (line < 0 || keyOf(line) == key)
            return place;
    }
}

void IniDocument::define(int line)
{
    if (2 * (m_keyCount + 1) > m_defined.size()) {
        const QVector<int> old = std::exchange(m_defined, QVector<int>(2 * m_defined.size(), 0));
        for (const int defined : old) {
            if (defined > 0)
                m_defined[placeOf(keyOf(defined - 1))] = defined;
        }
    }
    const int place = placeOf(keyOf(line));
    if (m_defined.at(place) == 0)
        ++m_keyCount;
    // A later line of a key wins.
    m_defined[place] = line + 1;
}

int IniDocument::definedLine(const Key &key) const
{
    return m_defined.at(placeOf(key)) - 1;
}

int IniDocument::definedLine(const QString &key) const
{
    const QString name = IniFormat::normalizedKey(key);
    return name.isEmpty() ? -1 : definedLine(Key::of(name));
}

QStringList IniDocument::keys() const
{
    QStringList result;
    for (const int defined : m_defined) {
        if (defined == 0)
            continue;
        // An empty key, "/size" or "a//b" is listed by QSettings but never given by value().
        const QString key = keyOf(defined - 1).whole();
        if (!key.isEmpty() && key == IniFormat::normalizedKey(key))
            result.append(key);
    }
    result.sort();
    return result;
}

QVariant IniDocument::value(const QString &key, const QVariant &fallback) const
{
    const int line = definedLine(key);
    if (line < 0)
        return fallback;
    QVariant result;
    return IniFormat::toVariant(rawValue(line), result) ? result : fallback;
}

bool IniDocument::setValue(const QString &key, const QVariant &value)
{
    const QString name = IniFormat::normalizedKey(key);
    if (name.isEmpty())
        return false;
    const QByteArray valueText = IniFormat::escapedValue(value, m_codec);
    const IniFormat::RawValue expected =
        IniFormat::unescapedValue(valueText, 0, valueText.size(), m_codec);

    const Key written = Key::of(name);
    const auto touched = [&written](const Key &other) { return other == written; };
    IniDocument kept;
    const auto keep = [&](const QByteArray &text) {
        IniDocument edited(text, m_givenCodec, this);
        const int line = edited.definedLine(name);
        if (line < 0 || edited.rawValue(line) != expected || !keepsOtherKeys(edited, touched))
            return false;
        kept = std::move(edited);
        return true;
    };
    const int defined = definedLine(name);
    bool done = false;
    if (defined >= 0) {
        // The line that wins keeps its key as it is spelt; only its value is new.
        const Line &line = m_lines.at(defined);
        done = keep(m_text.left(line.equalsPos + 1) + valueText + m_text.mid(line.start + line.length));
    } else {
        done = offerInsertions(name, valueText, keep);
    }
    if (done)
        *this = std::move(kept);
    return done;
}

bool IniDocument::remove(const QString &key)
{
    const QString name = IniFormat::normalizedKey(key);
    const Key removed = Key::of(name);
    const QString below = name + QLatin1Char('/');
    const auto touched = [&](const Key &other) {
        return name.isEmpty() || other == removed || other.startsWith(below);
    };
    QVector<bool> dropped(m_text.size(), false);
    bool changed = false;
    const auto drop = [&](int from, int to) {
        std::fill(dropped.begin() + from, dropped.begin() + to, true);
        changed = true;
    };
    const bool marked = m_text.startsWith(Utf8Mark);
    for (int i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines.at(i);
        if (!touched(keyOf(i)))
            continue;
        if (marked && line.start == 0) {
            // The mark stays, and the line break with it: the next line would otherwise start
            // with the mark and read as another key.
            drop(MarkSize, line.start + line.length);
        } else {
            drop(line.start, withLineBreak(m_text, line.start + line.length));
        }
    }
    // A header of the group goes too once nothing but blank lines is left below it.
    for (const Section &section : qAsConst(m_sections)) {
        if (section.headerStart < 0 || !(name.isEmpty() || section.prefix.startsWith(below)))
            continue;
        bool blank = true;
        for (int i = section.bodyStart; i < section.bodyEnd && blank; ++i)
            blank = dropped.at(i) || isSpace(m_text.at(i));
        if (blank)
            drop(section.headerStart, section.bodyEnd);
    }
    if (!changed)
        return true;

    QByteArray text;
    text.reserve(m_text.size());
    for (int i = 0; i < m_text.size(); ++i) {
        if (!dropped.at(i))
            text += m_text.at(i);
    }
    IniDocument edited(text, m_givenCodec, this);
    for (const int defined : qAsConst(edited.m_defined)) {
        if (defined > 0 && touched(edited.keyOf(defined - 1)))
            return false;
    }
    if (!keepsOtherKeys(edited, touched))
        return false;
    *this = std::move(edited);
    return true;
}

IniFormat::RawValue IniDocument::rawValue(int line) const
{
    const Line &l = m_lines.at(line);
    return IniFormat::unescapedValue(m_text, l.equalsPos + 1, l.start + l.length, m_codec);
}

QByteArray IniDocument::rawBytes(int line) const
{
    const Line &l = m_lines.at(line);
    return m_text.mid(l.equalsPos + 1, l.start + l.length - l.equalsPos - 1);
}

bool IniDocument::keepsOtherKeys(const IniDocument &edited,
                                 const std::function<bool(const Key &)> &touched) const
{
    if (edited.m_codec != m_codec || (m_wellFormed && !edited.m_wellFormed))
        return false;
    for (const int defined : m_defined) {
        const int line = defined - 1;
        if (line < 0 || touched(keyOf(line)))
            continue;
        const int other = edited.definedLine(keyOf(line));
        if (other < 0)
            return false;
        if (rawBytes(line) != edited.rawBytes(other) && rawValue(line) != edited.rawValue(other))
            return false;
    }
    for (const int defined : edited.m_defined) {
        const int line = defined - 1;
        if (line >= 0 && !touched(edited.keyOf(line)) && definedLine(edited.keyOf(line)) < 0)
            return false;
    }
    return true;
}

bool IniDocument::offerInsertions(const QString &key, const QByteArray &valueText,
                                  const std::function<bool(const QByteArray &)> &keep) const
{
    const int slash = key.indexOf(QLatin1Char('/'));
    const QString group = slash < 0 ? QString() : key.left(slash);
    const QString prefix = group.isEmpty() ? QString() : group + QLatin1Char('/');
    const QByteArray line =
        IniFormat::escapedKey(slash < 0 ? key : key.mid(slash + 1)) + '=' + valueText;
    const QByteArray section = '[' + (group.isEmpty() ? QByteArray("General") : sectionName(group))
                               + "]\n" + line + '\n';
    const int start = m_text.startsWith(Utf8Mark) ? MarkSize : 0;
    const auto inserted = [this](int at, const QByteArray &bytes) {
        QByteArray text;
        text.reserve(m_text.size() + bytes.size());
        text.append(m_text.constData(), at).append(bytes).append(m_text.constData() + at, m_text.size() - at);
        return text;
    };

    // Right after a header of its section, where no line of the section stands before it.
    for (const Section &s : m_sections) {
        if (s.headerStart >= 0 && s.prefix == prefix
            && keep(inserted(s.bodyStart, '\n' + line + (s.bodyStart == m_text.size() ? "\n" : ""))))
            return true;
    }
    // Else a section of its own: [General] first, as QSettings writes it, any other at the
    // end; before the first header when an open quote at the end would swallow it.
    const auto atStart = [&] { return keep(inserted(start, section + (m_text.size() > start ? "\n" : ""))); };
    const auto atEnd = [&] {
        QByteArray separation;
        if (m_text.size() > start)
            separation = m_text.endsWith('\n') ? "\n" : "\n\n";
        return keep(inserted(m_text.size(), separation + section));
    };
    const auto beforeFirstHeader = [&] {
        for (const Section &s : m_sections) {
            if (s.headerStart >= 0)
                return keep(inserted(s.headerStart, section + '\n'));
        }
        return false;
    };
    if (prefix.isEmpty())
        return atStart() || atEnd() || beforeFirstHeader();
    // A file without headers: the lines after the new section go back to [General].
    return atEnd() || beforeFirstHeader() || keep(inserted(start, section + "\n[General]\n"));
}
