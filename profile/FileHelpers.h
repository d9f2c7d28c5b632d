#pragma once

#include "platform/AtomicFile.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <functional>

// Free helpers for folders and files. They keep no state and report only through their
// results. Walks, copies and deletes never follow a symbolic link inside the tree: a link in
// a user folder must not lead a delete or an upload outside it.

// Walk callbacks: the flag is true on entry; clearing it stops the walk.
using FileVisitor = std::function<void(const QFileInfo &file, bool &goOn)>;
using DirVisitor = std::function<void(const QDir &dir, bool &goOn)>;

bool isDirExists(const QString &path);
bool isFileExists(const QString &path);

// Creates the folder and its missing parents; true when the folder exists afterwards.
// A relative name without "/" is never created.
bool makeDirPath(const QString &path);

// Creates an empty file (and its folders) unless something exists at the path.
bool createFile(const QString &path);

// Replaces the file atomically; true only when every byte reached the disk.
// An existing file with overwrite false is left alone and counts as success.
bool writeFile(const QFileInfo &file, const QByteArray &data, bool overwrite);
// A save killed between its temporary ("<name>.XXXXXX" beside the target) and the rename
// leaves that temporary behind, complete or not. Removes, directly in `dir`, the leftovers of
// saves whose target name matches `savedNamePattern` (a regular expression of the whole
// name). Only for folders where no save can be running; false when one could not be removed.
bool removeStaleSaveTemporaries(const QString &dir, const QString &savedNamePattern);

bool copyFileToDir(const QFileInfo &source, const QFileInfo &target, bool overwrite);
// Copies every file of the tree; folders without files are not made.
bool copyDirectory(const QDir &source, const QDir &target, bool overwrite);
// Removes the tree; false when anything (a hidden file, say) was left behind.
bool removeDirectory(const QString &path);
bool removeFileIfExists(const QFileInfo &file);

// Renames in place. The new name must be a plain name: empty names and names holding "/",
// "\\", ".." or a control character are refused, so a typed name cannot move an item out of
// its folder, and every name kept goes through the cloud archive and back.
bool renameFileOrDir(const QString &path, const QString &newName);
bool isPlainItemName(const QString &name);

// Oldest first by modification time; false when the callback stopped the walk.
bool foreachDirectory(const QDir &dir, const DirVisitor &callback, bool recursive);
bool foreachFile(const QDir &dir, const FileVisitor &callback, bool recursive);

qint64 getFileSize(const QFileInfo &file);
QString getFileMd5(const QFileInfo &file);
