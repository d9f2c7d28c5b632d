#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

class QTextCodec;

// The ini text QSettings reads and writes (IniFormat, Qt 5.15), read and written here from
// and to bytes, so that the program's ini files never pass through QSettings' per-process
// cache of a file (see IniFile).
namespace IniFormat {

// A line whose key QSettings cannot reach (an empty key, a key with a leading, trailing or
// doubled "\", such as "\size=1"). QSettings never writes such keys itself; they are kept as
// they were written and copied through unchanged.
struct KeptLine
{
    QString key;   // as QSettings parses it, group included ("INFO/", "/size")
    QString group; // the section it stands in ("" for [General])
    QByteArray line;
};

struct Contents
{
    // Every key as QSettings::value() reaches it ("INFO/email", "selectConfigId").
    QVariantMap values;
    QList<KeptLine> kept;
    // False where QSettings reports a FormatError (a line without "=", a section without "]").
    bool wellFormed = true;
    // A UTF-8 byte order mark makes QSettings read the file as UTF-8 whatever its codec.
    bool utf8Marked = false;
};

// `codec` as the reader's QSettings::setIniCodec; nullptr reads text as Latin-1 with escapes.
Contents parse(const QByteArray &text, QTextCodec *codec);
QByteArray compose(const Contents &contents, QTextCodec *codec);

// QSettings' own key form: no empty parts, no leading or trailing "/".
QString normalizedKey(const QString &key);

} // namespace IniFormat
