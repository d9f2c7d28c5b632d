#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// Reads and writes of the program's ini files ("system/system.ini", "system/service.ini",
// "MouseSetting.ini", the analytics identity, the page state files) in QSettings' own ini
// text (IniDocument).
//
// Never through QSettings. QSettings keeps one view of each file per process and reads the
// file again only when its size or modification time changed: two writes of the same size
// within one time-stamp tick (seen on tmpfs) leave that view stale, and a write that starts
// from it undoes the write before. It replaces the file even when the last buffered bytes
// did not reach the disk (a full disk, a file size limit), reports no error, and leaves a
// truncated file. And it decodes every value of the file when it opens it, "@Variant(" ones
// with QDataStream, which a few damaged bytes crash.
//
// Here every read reads the file's bytes as they are on disk at the call and decodes only the
// key asked for. Every write edits the bytes on disk under the same "<file>.lock" that
// QSettings takes (so writers in other processes are not undone), changing only the key it
// writes, and replaces the file through replaceFileAtomically: a failure leaves the old file
// whole and is reported. A lock left behind by a process that is gone is taken over at once
// instead of being waited for; an empty one once it has stayed empty longer than a writer
// needs to write it (LockFileTakeover). A lock passing from one writer to the next is waited
// for as long as each of them lets go in time.
//
// Keys use QSettings' syntax ("INFO/token"; a key without a group lands in [General]).
// `codecName` is that of QSettings::setIniCodec: "UTF-8" stores text as UTF-8, nullptr as the
// escapes QSettings writes without a codec.
namespace IniFile {

// Every key a QSettings on the file could give, sorted. A file that is not there, or cannot
// be read, has none.
QStringList keys(const QString &path, const char *codecName = nullptr);
// `fallback` when the key is absent, or holds a type the program never writes.
QVariant value(const QString &path, const QString &key, const QVariant &fallback = QVariant(),
               const char *codecName = nullptr);

// False when nothing was written: one live process held the lock for too long, or it changed
// hands for longer than any writer should wait; the file could not be read or replaced; or the
// change would have altered another key.
bool setValues(const QString &path, const QVariantMap &values, const char *codecName = nullptr);
bool setValue(const QString &path, const QString &key, const QVariant &value,
              const char *codecName = nullptr);
// Removes the key and every key below it, as QSettings::remove does ("INFO": the group).
bool remove(const QString &path, const QString &key, const char *codecName = nullptr);

} // namespace IniFile
