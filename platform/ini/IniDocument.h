#pragma once

#include "platform/ini/IniFormat.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

class QTextCodec;

// One ini file's bytes, read as QSettings reads them (Qt 5.15): a section named twice is one
// section, sections count in the order of their names, and a later line of a key wins.
//
// Parsing only finds where each key's line stands; a value is decoded when it is asked for.
// An edit changes the bytes of the one key it is about and leaves every other byte where it
// was, including lines no reader can reach (an empty key, "\size=1", a section "[]") and
// comments. Each edit is read back before it is kept: should any other key then read
// differently (an open quote that would swallow the line, a section name that would move
// it), the edit is refused and the document stays as it was.
class IniDocument
{
public:
    // `codec` as the reader's QSettings::setIniCodec ("UTF-8" for the program's files); nullptr
    // reads and writes text as Latin-1 with escapes. A UTF-8 byte order mark makes it UTF-8.
    explicit IniDocument(const QByteArray &text = QByteArray(), QTextCodec *codec = nullptr);

    const QByteArray &text() const { return m_text; }
    // False where QSettings reports a FormatError (a line without "=", a section without "]").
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
    struct Line
    {
        int start;
        int length;
        int equalsPos;
        QString key; // as QSettings parses it, section included; not always reachable
    };
    struct Section
    {
        QString prefix;  // "" for [General], else the name and "/"
        int headerStart; // -1 for the lines before the first header
        int bodyStart;
        int bodyEnd;
    };

    IniFormat::RawValue rawValue(int line) const;
    QByteArray rawBytes(int line) const;
    // Whether `edited` reads every key that `touched` does not name as this document does.
    bool keepsOtherKeys(const IniDocument &edited,
                        const std::function<bool(const QString &)> &touched) const;
    QVector<QByteArray> insertions(const QString &key, const QByteArray &valueText) const;

    QByteArray m_text;
    QTextCodec *m_givenCodec = nullptr;
    QTextCodec *m_codec = nullptr;
    bool m_wellFormed = true;
    QVector<Section> m_sections; // in file order
    QVector<Line> m_lines;       // in the order QSettings reads them
    QMap<QString, int> m_defined; // key -> the line of it that wins
};
