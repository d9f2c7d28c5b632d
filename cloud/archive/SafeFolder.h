#pragma once

#include <QString>

// Folder copy, removal and size for the personal centre's archives. None of them follows a
// symbolic link: a link is copied as nothing, replaced as an entry, removed as itself, and
// counted as nothing, so a link in a user folder never leads a write, a delete or an upload
// outside it.
namespace SafeFolder {

// Copies the tree of `from` into `to` (made, one level, when missing; a link there is refused).
// Entries are taken in name order, ignoring case; hidden entries and links in `from` are left
// out. A file whose name already exists in the target replaces that entry (a link is replaced,
// never written through) when `cover` is set, otherwise the copy fails. Each file is written
// whole beside its target and then renamed over it, so a copy that fails (a full disk) leaves
// the old file. Stops at the first failure and returns false.
bool copyInto(const QString &from, const QString &to, bool cover);

// Removes the folder with everything in it, and nothing else: no parent folder, nothing a link
// inside points to. A link named as the folder is removed as a link. False for an empty path,
// a missing folder, or anything left behind.
bool remove(const QString &path);

// Total bytes of the regular, not hidden files under the folder, sub-folders included.
qulonglong fileSize(const QString &path);

} // namespace SafeFolder
