#include "platform/ini/IniDocument.h"

#include <QTextCodec>

namespace {

const char Utf8Mark[] = "\xEF\xBB\xBF";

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
    : m_text(text)
    , m_givenCodec(codec)
    , m_codec(codec)
{
    int dataPos = 0;
    if (text.startsWith(Utf8Mark)) {
        m_codec = QTextCodec::codecForName("UTF-8");
        dataPos = 3;
    }
    // The headers first. The lines before the first header belong to [General]; the mark
    // stays a part of them, as it does for QSettings.
    m_sections.append({QString(), -1, 0, text.size()});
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
        m_sections.append({prefixOf(name), lineStart, dataPos, text.size()});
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
                    m_wellFormed = false;
                    continue;
                }
                int keyEnd = equalsPos;
                while (keyEnd > lineStart
                       && (text.at(keyEnd - 1) == ' ' || text.at(keyEnd - 1) == '\t'))
                    --keyEnd;
                QString key = section.prefix;
                IniFormat::appendUnescapedKey(text, lineStart, keyEnd, key);
                m_defined.insert(key, m_lines.size());
                m_lines.append({lineStart, lineLen, equalsPos, key});
            }
        }
    }
}

QStringList IniDocument::keys() const
{
    QStringList result;
    for (auto it = m_defined.cbegin(); it != m_defined.cend(); ++it) {
        // An empty key, "/size" or "a//b" is listed by QSettings but never given by value().
        if (!it.key().isEmpty() && it.key() == IniFormat::normalizedKey(it.key()))
            result.append(it.key());
    }
    return result;
}

QVariant IniDocument::value(const QString &key, const QVariant &fallback) const
{
    const QString name = IniFormat::normalizedKey(key);
    const auto it = m_defined.constFind(name);
    if (name.isEmpty() || it == m_defined.cend())
        return fallback;
    QVariant result;
    return IniFormat::toVariant(rawValue(it.value()), result) ? result : fallback;
}

bool IniDocument::setValue(const QString &key, const QVariant &value)
{
    const QString name = IniFormat::normalizedKey(key);
    if (name.isEmpty())
        return false;
    const QByteArray valueText = IniFormat::escapedValue(value, m_codec);
    const IniFormat::RawValue expected =
        IniFormat::unescapedValue(valueText, 0, valueText.size(), m_codec);

    QVector<QByteArray> candidates;
    const auto defined = m_defined.constFind(name);
    if (defined != m_defined.cend()) {
        // The line that wins keeps its key as it is spelt; only its value is new.
        const Line &line = m_lines.at(defined.value());
        candidates.append(m_text.left(line.equalsPos + 1) + valueText
                          + m_text.mid(line.start + line.length));
    } else {
        candidates = insertions(name, valueText);
    }
    const auto touched = [&name](const QString &other) { return other == name; };
    for (const QByteArray &text : qAsConst(candidates)) {
        IniDocument edited(text, m_givenCodec);
        const auto written = edited.m_defined.constFind(name);
        if (written != edited.m_defined.cend() && edited.rawValue(written.value()) == expected
            && keepsOtherKeys(edited, touched)) {
            *this = edited;
            return true;
        }
    }
    return false;
}

bool IniDocument::remove(const QString &key)
{
    const QString name = IniFormat::normalizedKey(key);
    const QString below = name + QLatin1Char('/');
    const auto touched = [&](const QString &other) {
        return name.isEmpty() || other == name || other.startsWith(below);
    };
    QVector<bool> dropped(m_text.size(), false);
    bool changed = false;
    const auto drop = [&](int from, int to) {
        std::fill(dropped.begin() + from, dropped.begin() + to, true);
        changed = true;
    };
    for (const Line &line : qAsConst(m_lines)) {
        if (touched(line.key))
            drop(line.start, withLineBreak(m_text, line.start + line.length));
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
    IniDocument edited(text, m_givenCodec);
    for (auto it = edited.m_defined.cbegin(); it != edited.m_defined.cend(); ++it) {
        if (touched(it.key()))
            return false;
    }
    if (!keepsOtherKeys(edited, touched))
        return false;
    *this = edited;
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
                                 const std::function<bool(const QString &)> &touched) const
{
    if (edited.m_codec != m_codec || (m_wellFormed && !edited.m_wellFormed))
        return false;
    for (auto it = m_defined.cbegin(); it != m_defined.cend(); ++it) {
        if (touched(it.key()))
            continue;
        const auto other = edited.m_defined.constFind(it.key());
        if (other == edited.m_defined.cend())
            return false;
        if (rawBytes(it.value()) != edited.rawBytes(other.value())
            && rawValue(it.value()) != edited.rawValue(other.value()))
            return false;
    }
    for (auto it = edited.m_defined.cbegin(); it != edited.m_defined.cend(); ++it) {
        if (!touched(it.key()) && !m_defined.contains(it.key()))
            return false;
    }
    return true;
}

QVector<QByteArray> IniDocument::insertions(const QString &key, const QByteArray &valueText) const
{
    const int slash = key.indexOf(QLatin1Char('/'));
    const QString group = slash < 0 ? QString() : key.left(slash);
    const QString prefix = group.isEmpty() ? QString() : group + QLatin1Char('/');
    const QByteArray line =
        IniFormat::escapedKey(slash < 0 ? key : key.mid(slash + 1)) + '=' + valueText;
    const QByteArray section = '[' + (group.isEmpty() ? QByteArray("General") : sectionName(group))
                               + "]\n" + line + '\n';
    const int start = m_text.startsWith(Utf8Mark) ? 3 : 0;

    QVector<QByteArray> candidates;
    // Right after a header of its section, where no line of the section stands before it.
    for (const Section &s : m_sections) {
        if (s.headerStart < 0 || s.prefix != prefix)
            continue;
        QByteArray text = m_text;
        text.insert(s.bodyStart, '\n' + line + (s.bodyStart == m_text.size() ? "\n" : ""));
        candidates.append(text);
    }
    // Else a section of its own: [General] first, as QSettings writes it, any other at the
    // end; before the first header when an open quote at the end would swallow it.
    QByteArray atEnd = m_text;
    if (atEnd.size() > start) {
        if (!atEnd.endsWith('\n'))
            atEnd += '\n';
        atEnd += '\n';
    }
    atEnd += section;
    if (prefix.isEmpty()) {
        QByteArray atStart = m_text;
        atStart.insert(start, section + (m_text.size() > start ? "\n" : ""));
        candidates << atStart << atEnd;
        return candidates;
    }
    candidates << atEnd;
    for (const Section &s : m_sections) {
        if (s.headerStart >= 0) {
            QByteArray text = m_text;
            text.insert(s.headerStart, section + '\n');
            candidates.append(text);
            break;
        }
    }
    // A file without headers: the lines after the new section go back to [General].
    QByteArray reopened = m_text;
    reopened.insert(start, section + "\n[General]\n");
    candidates.append(reopened);
    return candidates;
}
