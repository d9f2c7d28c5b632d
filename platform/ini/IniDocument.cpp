#include "platform/ini/IniDocument.h"

#include <QMap>
#include <QRandomGenerator>
#include <QTextCodec>

#include <cstring>
#include <utility>

namespace {

const char Utf8Mark[] = "\xEF\xBB\xBF";
constexpr int MarkSize = 3;

// A key's part is hashed with its parent as a polynomial modulo a prime. The base is drawn
// once a run, so no file can be made to put its keys into one bucket.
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

// Calls `step` with each part of `path` between the "/", empty ones too, until it says false.
template <typename Step>
void forEachPart(QStringView path, Step step)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype slash = path.indexOf(QLatin1Char('/'), start);
        const qsizetype end = slash < 0 ? path.size() : slash;
        if (!step(path.mid(start, end - start)) || slash < 0)
            return;
        start = slash + 1;
    }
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

IniDocument::IniDocument(const QByteArray &text, QTextCodec *codec)
    : IniDocument(text, codec, nullptr)
{
}

IniDocument::IniDocument(const QByteArray &text, QTextCodec *codec, const IniDocument *basis)
    : m_text(text)
    , m_givenCodec(codec)
    , m_codec(codec)
{
    if (basis) {
        m_nodes = basis->m_nodes;
        m_parts = basis->m_parts;
        m_children = basis->m_children;
    } else {
        m_nodes.append({-1, 0, 0, 0});
        m_children.fill(0, 16);
    }
    int dataPos = 0;
    if (text.startsWith(Utf8Mark)) {
        m_codec = QTextCodec::codecForName("UTF-8");
        dataPos = MarkSize;
    }
    // The headers first. The lines before the first header belong to [General]; the mark
    // stays a part of them, as it does for QSettings. Sections are read in the order of their
    // names, each name's parts in the order of the file.
    QMap<QString, QVector<int>> parts;
    m_sections.append({0, -1, 0, text.size()});
    parts[QString()].append(0);
    int lineStart = 0;
    int lineLen = 0;
    int equalsPos = -1;
    while (IniFormat::readLine(text, text.size(), dataPos, lineStart, lineLen, equalsPos)) {
        if (text.at(lineStart) != '[')
            continue;
        m_sections.last().bodyEnd = lineStart;
        // Whether a header closes is a matter of its own line.
        const char *close = static_cast<const char *>(std::memchr(text.constData() + lineStart, ']', size_t(lineLen)));
        if (!close)
            m_wellFormed = false;
        const int nameLength = close ? int(close - text.constData()) - lineStart - 1 : lineLen - 1;
        const QString prefix = prefixOf(text.mid(lineStart + 1, nameLength));
        // "" is [General]; any other prefix is the name and "/".
        const int node = prefix.isEmpty() ? 0 : addPath(0, QStringView(prefix).chopped(1));
        parts[prefix].append(m_sections.size());
        m_sections.append({node, lineStart, dataPos, text.size()});
    }

    // Then the keys. A line never reaches past its part: had it done so, the next header
    // would not have started a line.
    QString name;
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
                name.clear();
                IniFormat::appendUnescapedKey(text, lineStart, keyEnd, name);
                m_lines.append({lineStart, lineLen, equalsPos, addPath(section.node, name)});
            }
        }
    }
    m_defined.fill(0, m_nodes.size());
    // A later line of a key wins.
    for (int i = 0; i < m_lines.size(); ++i)
        m_defined[m_lines.at(i).node] = i + 1;
    m_parts.squeeze();
}

int IniDocument::childOf(int parent, QStringView part, quint64 hash) const
{
    const int mask = m_children.size() - 1;
    for (int place = int(hash & quint64(mask));; place = (place + 1) & mask) {
        const int child = m_children.at(place) - 1;
        if (child < 0)
            return -1;
        const Node &node = m_nodes.at(child);
        if (node.hash == hash && node.parent == parent
            && QStringView(m_parts).mid(node.partStart, node.partLength) == part)
            return child;
    }
}

int IniDocument::nodeOf(int from, QStringView path) const
{
    int node = from;
    forEachPart(path, [&](QStringView part) {
        node = childOf(node, part, hashOn(quint64(node) + 1, part));
        return node >= 0;
    });
    return node;
}

int IniDocument::addPath(int from, QStringView path)
{
    int node = from;
    forEachPart(path, [&](QStringView part) {
        const quint64 hash = hashOn(quint64(node) + 1, part);
        const int child = childOf(node, part, hash);
        if (child >= 0) {
            node = child;
            return true;
        }
        if (2 * m_nodes.size() > m_children.size()) {
            const int size = 2 * m_children.size();
            m_children.fill(0, size);
            for (int i = 1; i < m_nodes.size(); ++i) {
                int place = int(m_nodes.at(i).hash & quint64(size - 1));
                while (m_children.at(place) != 0)
                    place = (place + 1) & (size - 1);
                m_children[place] = i + 1;
            }
        }
        int place = int(hash & quint64(m_children.size() - 1));
        while (m_children.at(place) != 0)
            place = (place + 1) & (m_children.size() - 1);
        m_children[place] = m_nodes.size() + 1;
        m_nodes.append({node, m_parts.size(), int(part.size()), hash});
        m_parts.append(part.data(), int(part.size()));
        node = m_nodes.size() - 1;
        return true;
    });
    return node;
}

QString IniDocument::keyOf(int node) const
{
    QVector<QStringView> path;
    for (; node > 0; node = m_nodes.at(node).parent)
        path.append(QStringView(m_parts).mid(m_nodes.at(node).partStart, m_nodes.at(node).partLength));
    QString key;
    for (auto part = path.crbegin(); part != path.crend(); ++part) {
        if (part != path.crbegin())
            key += QLatin1Char('/');
        key.append(part->data(), int(part->size()));
    }
    return key;
}

QVector<bool> IniDocument::nodesBelow(int node) const
{
    QVector<bool> below(m_nodes.size(), false);
    if (node < 0)
        return below;
    below[node] = true;
    // A child comes after its parent.
    for (int i = node + 1; i < m_nodes.size(); ++i)
        below[i] = below.at(m_nodes.at(i).parent);
    return below;
}

int IniDocument::definedLine(int node) const
{
    return node >= 0 && node < m_defined.size() ? m_defined.at(node) - 1 : -1;
}

int IniDocument::definedLine(const QString &key) const
{
    const QString name = IniFormat::normalizedKey(key);
    return name.isEmpty() ? -1 : definedLine(nodeOf(0, name));
}

QStringList IniDocument::keys() const
{
    QStringList result;
    for (int node = 0; node < m_defined.size(); ++node) {
        if (m_defined.at(node) == 0)
            continue;
        // An empty key, "/size" or "a//b" is listed by QSettings but never given by value().
        const QString key = keyOf(node);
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
    // Text the file's codec cannot carry (a lone surrogate) would read back as something else.
    if (expected != IniFormat::rawValueOf(value))
        return false;

    IniDocument kept;
    const auto keep = [&](const QByteArray &text) {
        IniDocument edited(text, m_givenCodec, this);
        const int node = edited.nodeOf(0, name);
        const int line = edited.definedLine(node);
        if (line < 0 || edited.rawValue(line) != expected
            || !keepsOtherKeys(edited, [node](int other) { return other == node; }))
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
    // The root stands for every key.
    const int removed = name.isEmpty() ? 0 : nodeOf(0, name);
    const QVector<bool> below = nodesBelow(removed);
    QVector<bool> dropped(m_text.size(), false);
    bool changed = false;
    const auto drop = [&](int from, int to) {
        std::fill(dropped.begin() + from, dropped.begin() + to, true);
        changed = true;
    };
    const bool marked = m_text.startsWith(Utf8Mark);
    for (const Line &line : qAsConst(m_lines)) {
        if (!below.at(line.node))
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
        if (section.headerStart < 0 || !below.at(section.node))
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
    const QVector<bool> touched = edited.nodesBelow(removed);
    for (int node = 0; node < edited.m_defined.size(); ++node) {
        if (edited.m_defined.at(node) > 0 && touched.at(node))
            return false;
    }
    if (!keepsOtherKeys(edited, [&touched](int node) { return touched.at(node); }))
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

bool IniDocument::keepsOtherKeys(const IniDocument &edited, const std::function<bool(int)> &touched) const
{
    if (edited.m_codec != m_codec || (m_wellFormed && !edited.m_wellFormed))
        return false;
    // An edit's tree holds this one's nodes under the same numbers.
    for (int node = 0; node < m_defined.size(); ++node) {
        const int line = definedLine(node);
        if (line < 0 || touched(node))
            continue;
        const int other = edited.definedLine(node);
        if (other < 0)
            return false;
        if (rawBytes(line) != edited.rawBytes(other) && rawValue(line) != edited.rawValue(other))
            return false;
    }
    for (int node = 0; node < edited.m_defined.size(); ++node) {
        if (edited.definedLine(node) >= 0 && !touched(node) && definedLine(node) < 0)
            return false;
    }
    return true;
}

bool IniDocument::offerInsertions(const QString &key, const QByteArray &valueText,
                                  const std::function<bool(const QByteArray &)> &keep) const
{
    const int slash = key.indexOf(QLatin1Char('/'));
    const QString group = slash < 0 ? QString() : key.left(slash);
    const int groupNode = group.isEmpty() ? 0 : nodeOf(0, group);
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
        if (s.headerStart >= 0 && s.node == groupNode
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
    // Last, among the lines before the first header, spelt whole as a line of [General]
    // ("INFO\token="): after the first, which a mark glued to its key keeps from the start,
    // or after the last, should the first be followed by an open quote.
    const auto amongTheFirstLines = [&] {
        const QByteArray generalLine = IniFormat::escapedKey(key) + '=' + valueText + '\n';
        QVector<int> after;
        int pos = 0;
        int lineStart = 0;
        int lineLen = 0;
        int equalsPos = -1;
        while (IniFormat::readLine(m_text, m_sections.first().bodyEnd, pos, lineStart, lineLen, equalsPos)) {
            const int end = lineStart + lineLen;
            const int next = withLineBreak(m_text, end);
            // Not where a comment goes on after the line.
            if (next == end)
                continue;
            if (after.size() < 2)
                after.append(next);
            else
                after.last() = next;
        }
        for (const int at : after) {
            if (keep(inserted(at, generalLine)))
                return true;
        }
        return false;
    };
    if (group.isEmpty())
        return atStart() || atEnd() || beforeFirstHeader() || amongTheFirstLines();
    // A file without headers: the lines after the new section go back to [General].
    return atEnd() || beforeFirstHeader() || keep(inserted(start, section + "\n[General]\n"))
           || amongTheFirstLines();
}
