#pragma once

#include "platform/ini/IniFormat.h"

#include <QByteArray>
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
// Keys are kept as a tree of their "/"-separated parts, each path once: a key is its node,
// however its lines spell it ("[a]" "b\\c" and "[a\\b]" "c" reach one node), and a section is
// the node of its name, found once for its header. So no comparison of keys ever reads a
// section's name again, and finding a key costs its line's length, whatever the file holds.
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
    // One part of a key below its parent's ("INFO" below the root, "email" below "INFO").
    struct Node
    {
        int parent; // -1 for the root, the node of [General]
        int partStart; // in m_parts
        int partLength;
        quint64 hash; // of the parent and the part
    };
    struct Line
    {
        int start;
        int length;
        int equalsPos;
        int node; // of the whole key
    };
    struct Section
    {
        int node; // of its name: the keys of its lines start below it
        int headerStart; // -1 for the lines before the first header
        int bodyStart;
        int bodyEnd;
    };

    // An edit of `basis` starts from its tree, so that a node is the same key in both.
    IniDocument(const QByteArray &text, QTextCodec *codec, const IniDocument *basis);

    // The node of `path` ("a/b", its parts as they stand, empty ones too) below `from`, or -1
    // where a part is missing.
    int nodeOf(int from, QStringView path) const;
    // The same, adding the parts that are missing.
    int addPath(int from, QStringView path);
    int childOf(int parent, QStringView part, quint64 hash) const;
    QString keyOf(int node) const;
    // For every node, whether it is `node` or below it; none when `node` is -1.
    QVector<bool> nodesBelow(int node) const;
    // The line that wins for the node or key, or -1.
    int definedLine(int node) const;
    int definedLine(const QString &key) const;
    IniFormat::RawValue rawValue(int line) const;
    QByteArray rawBytes(int line) const;
    // Whether `edited` reads every key that `touched` does not name as this document does.
    bool keepsOtherKeys(const IniDocument &edited, const std::function<bool(int)> &touched) const;
    // Offers the texts with a new line for the key at each place it could go, in order, until
    // `keep` takes one; false when none was taken.
    bool offerInsertions(const QString &key, const QByteArray &valueText,
                         const std::function<bool(const QByteArray &)> &keep) const;

    QByteArray m_text;
    QTextCodec *m_givenCodec = nullptr;
    QTextCodec *m_codec = nullptr;
    bool m_wellFormed = true;
    QVector<Node> m_nodes; // parents before their children; the root first
    QString m_parts;       // the nodes' parts, one after another
    // The nodes but the root, plus one, by their hash (open addressing, at most half full);
    // 0 where there is none.
    QVector<int> m_children;
    QVector<Section> m_sections; // in file order
    QVector<Line> m_lines;       // in the order QSettings reads them
    QVector<int> m_defined;      // for each node, the line that wins for it plus one, or 0
};
