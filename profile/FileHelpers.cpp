#include "profile/FileHelpers.h"

#include "platform/ControlCharacters.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

QString parentOf(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

// Entries inside a walked tree: symbolic links are left out so a walk never leaves the tree.
constexpr QDir::Filters WalkFiles = QDir::Files | QDir::NoSymLinks;
constexpr QDir::Filters WalkDirs = QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks;
// The descent goes into every sub-folder, whatever name filters the caller's QDir carries.
constexpr QDir::Filters DescendDirs = QDir::AllDirs | QDir::NoDotAndDotDot | QDir::NoSymLinks;

// Oldest first, as QDir::Time | QDir::Reversed orders them (equal times by name, descending),
// but each modification time is read and converted once instead of in every comparison,
// which made a folder of a thousand configurations slow to list.
QFileInfoList oldestFirst(const QDir &dir, QDir::Filters filters)
{
    const QFileInfoList entries =
        dir.entryInfoList({QStringLiteral("*")}, filters, QDir::Unsorted);
    std::vector<std::pair<qint64, QFileInfo>> keyed;
    keyed.reserve(size_t(entries.size()));
    for (const QFileInfo &entry : entries)
        keyed.emplace_back(entry.lastModified().toMSecsSinceEpoch(), entry);
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        if (a.first != b.first)
            return a.first < b.first;
        return a.second.fileName().compare(b.second.fileName()) > 0;
    });
    QFileInfoList sorted;
    sorted.reserve(int(keyed.size()));
    for (const auto &item : keyed)
        sorted.append(item.second);
    return sorted;
}

// The walk of both foreach functions: visits the entries of one folder oldest first, then,
// when recursive, walks each sub-folder the same way. False as soon as a visit stops the walk.
bool walkTree(const QDir &dir, QDir::Filters listed,
              const std::function<void(const QFileInfo &, bool &)> &visit, bool recursive,
              bool trace)
{
    if (trace)
        qDebug() << dir.absolutePath();
    const QFileInfoList entries = oldestFirst(dir, listed);
    for (const QFileInfo &entry : entries) {
        bool goOn = true;
        visit(entry, goOn);
        if (!goOn)
            return false;
    }
    if (!recursive)
        return true;
    const QFileInfoList subDirs = dir.entryInfoList(DescendDirs, QDir::Unsorted);
    for (const QFileInfo &sub : subDirs) {
        if (!walkTree(QDir(sub.absoluteFilePath()), listed, visit, true, trace))
            return false;
    }
    return true;
}

} // namespace

bool isDirExists(const QString &path)
{
    return !path.isEmpty() && QDir(path).exists();
}

bool isFileExists(const QString &path)
{
    return !path.isEmpty() && QFile::exists(path);
}

bool makeDirPath(const QString &path)
{
    if (isDirExists(path))
        return true;
    if (!path.contains(QLatin1Char('/')))
        return false;
    // One mkpath instead of climbing level by level: a level that cannot be made under an
    // existing parent must end in a failure, not in another round of the same attempt.
    QDir().mkpath(path);
    return isDirExists(path);
}

bool createFile(const QString &path)
{
    if (isFileExists(path))
        return true;
    if (!makeDirPath(parentOf(path)))
        return false;
    QFile file(path);
    // NewOnly: never truncate a file that appeared meanwhile.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return isFileExists(path);
    file.close();
    return isFileExists(path);
}

bool writeFile(const QFileInfo &file, const QByteArray &data, bool overwrite)
{
    const QString target = file.absoluteFilePath();
    const QString folder = file.absolutePath();
    if (!QFileInfo(folder).isReadable() && !QDir().mkpath(folder))
        return false;
    if (QFileInfo::exists(target) && !overwrite)
        return true;
    return replaceFileAtomically(target, data);
}

bool removeStaleSaveTemporaries(const QString &dir, const QString &savedNamePattern)
{
    // The temporary's name is the target's with a dot and six letters or digits added.
    static const QRegularExpression temporary(QStringLiteral("^(.+)\\.[A-Za-z0-9]{6}$"));
    const QRegularExpression saved(QRegularExpression::anchoredPattern(savedNamePattern));
    bool allRemoved = true;
    const QFileInfoList files = QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &file : files) {
        const QRegularExpressionMatch match = temporary.match(file.fileName());
        if (!match.hasMatch() || !saved.match(match.captured(1)).hasMatch())
            continue;
        qDebug() << "removeStaleSaveTemporaries: left by an interrupted save" << file.absoluteFilePath();
        if (!QFile::remove(file.absoluteFilePath()))
            allRemoved = false;
    }
    return allRemoved;
}

bool copyFileToDir(const QFileInfo &source, const QFileInfo &target, bool overwrite)
{
    const QString from = source.filePath();
    const QString to = target.filePath();
    if (from.isEmpty() || from.endsWith(QLatin1Char('/')) || to.isEmpty()
        || to.endsWith(QLatin1Char('/')))
        return false;
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isReadable() && !QDir().mkpath(folder))
        return false;
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
        if (!overwrite)
            return false;
        if (!QFile::remove(to))
            return false;
    }
    return QFile::copy(from, to);
}

bool copyDirectory(const QDir &source, const QDir &target, bool overwrite)
{
    const QDir root(source.absolutePath());
    // A target inside the source would be walked while it fills and never end.
    const QString from = QDir::cleanPath(root.absolutePath()) + QLatin1Char('/');
    const QString into = QDir::cleanPath(target.absolutePath()) + QLatin1Char('/');
    if (into.startsWith(from)) {
        qDebug() << "copyDirectory: target inside source" << target.absolutePath();
        return false;
    }
    bool ok = true;
    foreachFile(
        source,
        [&](const QFileInfo &file, bool &goOn) {
            QString relative = root.relativeFilePath(file.absolutePath());
            if (relative == QLatin1String("."))
                relative.clear();
            QString to = target.path() + QLatin1Char('/');
            if (!relative.isEmpty())
                to += relative + QLatin1Char('/');
            to += file.fileName();
            if (!copyFileToDir(file, QFileInfo(to), overwrite)) {
                ok = false;
                goOn = false;
            }
        },
        true);
    return ok;
}

bool removeDirectory(const QString &path)
{
    if (path.isEmpty())
        return true;
    // A link named as the folder goes alone; what it points to is not ours to delete.
    if (QFileInfo(path).isSymLink())
        return QFile::remove(path);
    QDir dir(path);
    if (!dir.exists())
        return true;
    // System lists broken links too, so they can go with the tree.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink())
            QFile::remove(entry.absoluteFilePath());
        else if (entry.isDir())
            removeDirectory(entry.absoluteFilePath());
        else
            dir.remove(entry.fileName());
    }
    return dir.rmdir(dir.absolutePath());
}

bool removeFileIfExists(const QFileInfo &file)
{
    const QString path = file.absoluteFilePath();
    if (!QFileInfo::exists(path))
        return false;
    return QFile::remove(path);
}

bool isPlainItemName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && !name.contains(QLatin1Char('/'))
           && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String("..")) && !hasControlCharacter(name);
}

bool renameFileOrDir(const QString &path, const QString &newName)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    if (!isPlainItemName(newName)) {
        qDebug() << "renameFileOrDir: refused name" << newName;
        return false;
    }
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString newPath = slash < 0 ? newName : path.left(slash) + QLatin1Char('/') + newName;
    if (info.isDir())
        return QDir().rename(path, newPath);
    return QFile::rename(path, newPath);
}

bool foreachFile(const QDir &dir, const FileVisitor &callback, bool recursive)
{
    return walkTree(dir, WalkFiles, callback, recursive, true);
}

bool foreachDirectory(const QDir &dir, const DirVisitor &callback, bool recursive)
{
    return walkTree(
        dir, WalkDirs,
        [&callback](const QFileInfo &sub, bool &goOn) {
            callback(QDir(sub.absoluteFilePath()), goOn);
        },
        recursive, false);
}

qint64 getFileSize(const QFileInfo &file)
{
    QFileInfo fresh(file.absoluteFilePath());
    return fresh.isFile() ? fresh.size() : -1;
}

QString getFileMd5(const QFileInfo &file)
{
    QFile in(file.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("00000000000000000000000000000000");
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(&in);
    return QString::fromLatin1(hash.result().toHex());
}
