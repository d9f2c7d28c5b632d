#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// Writes of the program's ini files ("system/system.ini", "MouseSetting.ini", the analytics
// identity). They are read with QSettings, but never written through it: QSettings replaces
// the file even when the last buffered bytes did not reach the disk (a full disk, a file size
// limit), reports no error, and leaves a truncated file. Here the whole file is built in
// memory in QSettings' own ini text and replaced through replaceFileAtomically, so a failure
// leaves the old file whole and is reported.
//
// Keys use QSettings' syntax ("INFO/token"; a key without a group lands in [General]). The
// file is read as it is on disk at the time of the write, under the same "<file>.lock" that
// QSettings takes, so writers in other processes are not undone. A lock left behind by a
// process that is gone is cleared at once instead of being waited for.
//
// Objects that keep a QSettings open on the file call its sync() after a write to see it.
namespace IniFile {

// `codecName` is that of the readers (QSettings::setIniCodec): "UTF-8" stores text as UTF-8,
// nullptr as the escapes QSettings writes without a codec.
// False when nothing was written: the lock was held by a live process for too long, the file
// could not be read, or it could not be replaced.
bool setValues(const QString &path, const QVariantMap &values, const char *codecName = nullptr);
bool setValue(const QString &path, const QString &key, const QVariant &value,
              const char *codecName = nullptr);

} // namespace IniFile
