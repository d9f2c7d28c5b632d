#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// Reads and writes of the program's ini files ("system/system.ini", "MouseSetting.ini", the
// analytics identity, the page state files) in QSettings' own ini text (IniFormat).
//
// Never through QSettings. QSettings keeps one view of each file per process and reads the
// file again only when its size or modification time changed: two writes of the same size
// within one time-stamp tick (seen on tmpfs) leave that view stale, and a write that starts
// from it undoes the write before. And it replaces the file even when the last buffered
// bytes did not reach the disk (a full disk, a file size limit), reports no error, and
// leaves a truncated file.
//
// Here every read reads the file's bytes as they are on disk at the call, and every write
// merges into the bytes on disk under the same "<file>.lock" that QSettings takes (so writers
// in other processes are not undone), builds the whole file in memory and replaces it
// through replaceFileAtomically: a failure leaves the old file whole and is reported. A lock
// left behind by a process that is gone is cleared at once instead of being waited for.
//
// Keys use QSettings' syntax ("INFO/token"; a key without a group lands in [General]). Lines
// whose key QSettings cannot reach ("\size=1", an empty key) are copied through unchanged.
// `codecName` is that of QSettings::setIniCodec: "UTF-8" stores text as UTF-8, nullptr as the
// escapes QSettings writes without a codec.
namespace IniFile {

// Every key with its value, as a QSettings on the file would give them. A file that is not
// there, or cannot be read, gives none.
QVariantMap values(const QString &path, const char *codecName = nullptr);
QVariant value(const QString &path, const QString &key, const QVariant &fallback = QVariant(),
               const char *codecName = nullptr);

// False when nothing was written: the lock was held by a live process for too long, the file
// could not be read (or is not ini text), or it could not be replaced.
bool setValues(const QString &path, const QVariantMap &values, const char *codecName = nullptr);
bool setValue(const QString &path, const QString &key, const QVariant &value,
              const char *codecName = nullptr);
// Removes the key and every key below it, as QSettings::remove does ("INFO": the group).
bool remove(const QString &path, const QString &key, const char *codecName = nullptr);

} // namespace IniFile
