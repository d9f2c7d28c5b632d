#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

class QTextCodec;

// The pieces of the ini text QSettings reads and writes (IniFormat, Qt 5.15): its lines, its
// escaped keys and its value texts. IniDocument puts them together into a whole file.
namespace IniFormat {

// A value as its line spells it, before it means a type: one text, or a list of texts
// (a "," outside quotes). Two values with the same RawValue read alike in every reader.
struct RawValue
{
    bool isList = false;
    QString text;
    QStringList list;

    bool operator==(const RawValue &other) const
    {
        return isList == other.isList && (isList ? list == other.list : text == other.text);
    }
    bool operator!=(const RawValue &other) const { return !(*this == other); }
};

// The next logical line of data[0, dataLen) from dataPos on: comments skipped, a "\" before
// a line break continues the line, and quotes hide ";" and line breaks. equalsPos is the
// first "=" outside quotes, or -1. False when no line is left.
bool readLine(const QByteArray &data, int dataLen, int &dataPos, int &lineStart, int &lineLen,
              int &equalsPos);

// Keys and section names: Latin-1 with "%XX" and "%UXXXX" escapes; "\" stands for "/".
void appendUnescapedKey(const QByteArray &data, int from, int to, QString &result);
QByteArray escapedKey(const QString &key);

// The value text between `from` and `to`: quotes, escapes, lists. `codec` as the reader's
// QSettings::setIniCodec; nullptr reads text as Latin-1 with escapes.
RawValue unescapedValue(const QByteArray &data, int from, int to, QTextCodec *codec);
QByteArray escapedValue(const QVariant &value, QTextCodec *codec);
// The text, or texts, escapedValue writes for the value: what a read of it must give back.
RawValue rawValueOf(const QVariant &value);

// What a value means. Texts, numbers and flags (all read as text), lists, "@ByteArray(",
// "@String(", "@Rect(", "@Size(", "@Point(" and "@Invalid()" are read as QSettings reads them.
// "@Variant(" and "@DateTime(" hold a QDataStream of any type, which the program never writes
// and which Qt decodes without bounds (a few damaged bytes ask for 2^64 bytes of memory):
// false, and the key counts as absent.
bool toVariant(const RawValue &raw, QVariant &result);

// QSettings' own key form: no empty parts, no leading or trailing "/".
QString normalizedKey(const QString &key);

} // namespace IniFormat
