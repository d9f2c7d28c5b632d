#include "cloud/archive/SafeFolder.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstdio>

namespace {

// Not hidden; System so that broken links are seen (and skipped) too.
constexpr QDir::Filters Listed = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System;

// A name beside `to` in the form the start-up clean-up knows as a save's leftover ("<name>."
// and six letters or digits), so a copy killed half-way leaves nothing that lasts.
QString temporaryNameFor(const QString &to)
{
    static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = to + QLatin1Char('.');
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)]);
    return name;
}

// Copies into a new file beside the target, then renames it over the target: a copy that
// fails half-way (a full disk) leaves the old file whole and no temporary behind. No sync to
// disk per file, which made a library of a few hundred macros take seconds. NewOnly never
// opens through a link that appeared at the temporary's name, and the rename replaces a link
// at the target itself, never what it points to.
bool copyFile(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QFile out;
    for (int attempt = 0; attempt < 10 && !out.isOpen(); ++attempt) {
        out.setFileName(temporaryNameFor(to));
        out.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
    if (!out.isOpen())
        return false;
    bool ok = true;
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(64 * 1024);
        ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    ok = ok && out.flush();
    out.close();
    ok = ok && out.error() == QFileDevice::NoError
         && ::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(to).constData()) == 0;
    if (!ok)
        out.remove();
    return ok;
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
            if (!cover && (existing.exists() || existing.isSymLink()))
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
