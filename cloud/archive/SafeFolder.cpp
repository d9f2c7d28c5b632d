#include "cloud/archive/SafeFolder.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Not hidden; System so that broken links are seen (and skipped) too.
constexpr QDir::Filters Listed = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System;

// Plain copy into a new file: no temporary file per copy, which made a library of a few hundred
// macros take seconds; NewOnly never opens through a link that appeared at the name. A copy
// that fails leaves no half-written file behind.
bool copyFile(const QString &from, const QString &to)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    bool ok = true;
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(64 * 1024);
        ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    ok = ok && out.flush();
    out.close();
    if (!ok || out.error() != QFileDevice::NoError) {
        out.remove();
        return false;
    }
    return true;
}

} // namespace

namespace SafeFolder {

bool copyInto(const QString &from, const QString &to, bool cover)
{
    const QFileInfo target(to);
    if (target.isSymLink()) {
        qWarning() << "SafeFolder: target is a link, not written through" << to;
        return false;
    }
    if (!target.exists() && !QDir().mkdir(target.absoluteFilePath()))
        return false;
    const QFileInfoList entries = QDir(from).entryInfoList(Listed, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink()) {
            qDebug() << "SafeFolder: link left out" << entry.filePath();
            continue;
        }
        const QString destination = to + QLatin1Char('/') + entry.fileName();
        const QFileInfo existing(destination);
        if (entry.isDir()) {
            // A link where a folder goes is an entry of that name: replaced, not followed.
            if (existing.isSymLink() && !(cover && QFile::remove(destination)))
                return false;
            if (!copyInto(entry.filePath(), destination, cover))
                return false;
        } else if (entry.isFile()) {
            if (cover && (existing.exists() || existing.isSymLink()) && !QFile::remove(destination))
                return false;
            if (!copyFile(entry.filePath(), destination)) {
                qWarning() << "SafeFolder: cannot copy" << entry.filePath() << "to" << destination;
                return false;
            }
        }
    }
    return true;
}

bool remove(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (info.isSymLink())
        return QFile::remove(path);
    if (!info.isDir())
        return false;
    // Hidden entries go too: an archive may bring them, and a scratch folder that cannot be
    // removed would refuse every later download.
    QDir dir(path);
    bool removed = true;
    const QFileInfoList entries = dir.entryInfoList(Listed | QDir::Hidden, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            removed = remove(entry.filePath()) && removed;
        else
            removed = QFile::remove(entry.filePath()) && removed;
    }
    return dir.rmdir(dir.absolutePath()) && removed;
}

qulonglong fileSize(const QString &path)
{
    qulonglong total = 0;
    const QFileInfoList entries = QDir(path).entryInfoList(Listed, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink())
            continue;
        if (entry.isDir())
            total += fileSize(entry.filePath());
        else if (entry.isFile())
            total += qulonglong(entry.size());
    }
    return total;
}

} // namespace SafeFolder
