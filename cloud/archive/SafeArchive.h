#pragma once

#include <QString>
#include <QStringList>

// Zip archives of the configuration and macro folders. Archives come back from the service,
// so they are untrusted: nothing of an archive is written before its whole entry list has
// been read and found harmless.
namespace SafeArchive {

// Largest configuration root that may be uploaded: 5 MiB, exclusive. Every archive of ours is
// made from a folder inside that root, so it unpacks to less than this.
constexpr qint64 UploadSizeLimit = 5242880;
// Largest total of unpacked bytes accepted: the upload limit with a margin. Anything larger
// is not an archive of ours.
constexpr qint64 MaxExtractedBytes = UploadSizeLimit + 1024 * 1024;
// Largest archive fetched from the service. Deflate never grows the files by much, but each
// entry adds its name twice and some headers, so a library of many small macros gets room.
constexpr qint64 MaxArchiveBytes = UploadSizeLimit + 3 * 1024 * 1024;

// Zips the folder's regular files and sub-folders, recursively, with names relative to the
// folder, written as UTF-8 and flagged as such. Symbolic links and hidden entries stay out:
// a link in a user folder must not carry an outside file to the service. So do names holding
// a control character or a "\\", which the unpacker would refuse or split. The archive file is
// replaced atomically; false (and the old archive kept) on any failure.
bool compressFolder(const QString &archivePath, const QString &folder);

// Unpacks the archive into `targetFolder`, which must not exist yet. The entry list is read
// first; the whole archive is refused, with nothing written, when an entry is absolute (a
// leading "/"), has a ".." component, holds a control character (NUL included), is a symbolic
// link, or the entries add up to more than MaxExtractedBytes. A name such as "A:combo" is a
// plain relative name here. compressFolder leaves out what this would refuse, so that every
// archive it makes unpacks.
// Then only folders and regular files are written, each checked to land inside the target.
// Names without the UTF-8 flag are read as GB2312, as older archives were written.
// Returns the paths written (folders and files); on any failure the target is removed again,
// the list is empty and `why` (when given) says what went wrong.
QStringList extractInto(const QString &archivePath, const QString &targetFolder, QString *why = nullptr);

} // namespace SafeArchive
