#pragma once

#include <QString>
#include <QStringList>

// Zip archives of the configuration and macro folders. Archives come back from the service,
// so they are untrusted: nothing of an archive is written before its whole entry list has
// been read and found harmless.
namespace SafeArchive {

// Largest total of unpacked bytes accepted. Uploads are refused above 5 MiB of files, so an
// archive of ours never comes near it; anything that does is not ours.
constexpr qint64 MaxExtractedBytes = 256LL * 1024 * 1024;

// Zips the folder's regular files and sub-folders, recursively, with names relative to the
// folder, written as UTF-8 and flagged as such. Symbolic links and hidden entries stay out:
// a link in a user folder must not carry an outside file to the service. The archive file is
// replaced atomically; false (and the old archive kept) on any failure.
bool compressFolder(const QString &archivePath, const QString &folder);

// Unpacks the archive into `targetFolder`, which must not exist yet. The entry list is read
// first; the whole archive is refused, with nothing written, when an entry is absolute, has a
// ".." component, is a symbolic link, or the entries add up to more than MaxExtractedBytes.
// Then only folders and regular files are written, each checked to land inside the target.
// Names without the UTF-8 flag are read as GB2312, as older archives were written.
// Returns the paths written (folders and files); on any failure the target is removed again,
// the list is empty and `why` (when given) says what went wrong.
QStringList extractInto(const QString &archivePath, const QString &targetFolder, QString *why = nullptr);

} // namespace SafeArchive
