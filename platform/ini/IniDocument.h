#pragma once

#include "platform/ini/IniFormat.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <QVector>

#include <functional>

class QTextCodec;

// One ini file's bytes, read as QSettings reads them (Qt 5.15): a section named twice is one
// section, sections count in the order of their names, and a later line of a key wins.
//
// Parsing only finds where each key's line stands; a value is decoded when it is asked for.
// A key is kept as its section's name, one string for all the lines below that name, and the
// line's own part: a long section name over many lines costs its length once, not once a line,
// and the whole document a small multiple of the file's bytes.
//
// An edit changes the bytes of the one key it is about and leaves every other byte where it
// was, including lines no reader can reach (an empty key, "\size=1", a section "[]") and
// comments. Each edit is read back before it is kept: should any other key then read
// differently (an open quote that would swallow the line, a section name that would move
// it), the edit is refused and the document stays as it was. Places for a new key are tried
// one at a time, so an edit needs a few copies of the file, however many places it has.
class IniDocument
{
public:
    // `codec` as the reader's QSettings::setIniCodec ("UTF-8" for the program's files); nullptr
    // reads and writes text as Latin-1 with escapes. A UTF-8 byte order mark makes it UTF-8.
    explicit IniDocument(const QByteArray &text = QByteArray(), QTextCodec *codec = nullptr);

    const QByteArray &text() const { return m_text; }
    // False where QSettings reports a FormatError (a line without "=", a section without "]").
    // A UTF-8 mark on a line of its own at the start, which QSettings counts too, is not: an
    // editor that writes the mark leaves it so before a first header.
    bool isWellFormed() const { return m_wellFormed; }

    // Every key a reader can ask for ("INFO/email", "selectConfigId"), sorted.
    QStringList keys() const;
    // `fallback` when the key is absent or holds a type the program never writes
    // (IniFormat::toVariant).
    QVariant value(const QString &key, const QVariant &fallback = QVariant()) const;

    // Keys use QSettings' syntax; one without a group lands in [General]. False, and nothing
    // changed, for an empty key and for a change that would alter another key.
    bool setValue(const QString &key, const QVariant &value);
    // The key and every key below it, as QSettings::remove ("INFO": the whole group), with the
    // headers of sections left empty by it.
    bool remove(const QString &key);

private:
    // A whole key: its section's prefix ("" or "INFO/") and the rest as its line spells it,
    // seen in the document's own strings. Equal when the two spell the same text.
    struct Key
    {
        QStringView prefix;
        QStringView name;
        quint64 hash = 0; // of prefix and name as one text

        static Key of(QStringView whole);
        QString whole() const { return prefix.toString().append(name.data(), int(name.size())); }
        bool startsWith(QStringView head) const;
        bool operator==(const Key &other) const;
    };

    struct Line
    {
        int start;
        int length;
        int equalsPos;
        int section;    // in m_sections: the key's prefix
        int nameStart;  // the rest of the key, in m_names
        int nameLength;
        quint64 hash;   // of the whole key
    };
    struct Section
    {
        QString prefix; // "" for [General], else the name and "/"; one string for each name
        quint64 prefixHash;
        int headerStart; // -1 for the lines before the first header
        int bodyStart;
        int bodyEnd;
    };

    // `basis` lends its section names, so that the keys of an edit of it compare by them.
    IniDocument(const QByteArray &text, QTextCodec *codec, const IniDocument *basis);

    Key keyOf(int line) const;
    // The line that wins for the key, or -1.
    int definedLine(const Key &key) const;
    int definedLine(const QString &key) const;
    // Where the key is in m_defined, or the free place where it would go.
    int placeOf(const Key &key) const;
    void define(int line);
    IniFormat::RawValue rawValue(int line) const;
    QByteArray rawBytes(int line) const;
    // Whether `edited` reads every key that `touched` does not name as this document does.
    bool keepsOtherKeys(const IniDocument &edited, const std::function<bool(const Key &)> &touched) const;
    // Offers the texts with a new line for the key at each place it could go, in order, until
    // `keep` takes one; false when none was taken.
    bool offerInsertions(const QString &key, const QByteArray &valueText,
                         const std::function<bool(const QByteArray &)> &keep) const;

    QByteArray m_text;
    QTextCodec *m_givenCodec = nullptr;
    QTextCodec *m_codec = nullptr;
    bool m_wellFormed = true;
    QSet<QString> m_prefixes;    // the section names, each once
    QVector<Section> m_sections; // in file order
    QVector<Line> m_lines;       // in the order QSettings reads them
    QString m_names;             // the lines' own parts of their keys, one after another
    // The line that wins for each key, plus one, by the key's hash (open addressing, at most
    // half full); 0 where there is none.
    QVector<int> m_defined;
    int m_keyCount = 0;
};
