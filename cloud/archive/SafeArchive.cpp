#include "cloud/archive/SafeArchive.h"

#include "cloud/archive/SafeFolder.h"
#include "platform/ControlCharacters.h"
#include "profile/FileHelpers.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>
#include <QVector>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>
#include <quazip/unzip.h>

namespace {

constexpr qint64 CopyChunk = 64 * 1024;

// What the folder walk of an upload lists: no hidden entries; System so that broken links
// show up and can be left out like the others.
constexpr QDir::Filters ZippedEntries = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System;

bool copyStream(QIODevice &from, QIODevice &to, qint64 *budget)
{
    QByteArray chunk;
    while (!from.atEnd()) {
        chunk = from.read(CopyChunk);
        if (chunk.isEmpty())
            return from.atEnd();
        if (budget) {
            *budget -= chunk.size();
            if (*budget < 0)
                return false;
        }
        if (to.write(chunk) != chunk.size())
            return false;
    }
    return true;
}

// Why an archive entry name may not be unpacked; empty when it may. The name has "/"
// separators (a "\\" counts as one: archives made on Windows use it).
QString nameProblem(const QString &name)
{
    // A NUL would cut the name short where the file is opened, so that it lands on another
    // file than the one listed; the others have no place in a name of ours either.
    if (hasControlCharacter(name))
        return QStringLiteral("entry name with a control character");
    // Only a leading "/" makes a name absolute here; "A:combo" is a folder name like any other.
    if (name.startsWith(QLatin1Char('/')))
        return QStringLiteral("absolute entry");
    if (name.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return QStringLiteral("entry with a \"..\" component");
    return QString();
}

bool addFolder(QuaZip &zip, const QDir &dir, const QString &prefix)
{
    const QFileInfoList entries = dir.entryInfoList(ZippedEntries, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink()) {
            qDebug() << "SafeArchive: link left out" << entry.filePath();
            continue;
        }
        // A name the unpacker would refuse or read otherwise would make the whole archive
        // useless; the macro library never makes one, so only a stray file is left out.
        if (entry.fileName().contains(QLatin1Char('\\')) || !nameProblem(entry.fileName()).isEmpty()) {
            qWarning() << "SafeArchive: name cannot travel in an archive, left out" << entry.filePath();
            continue;
        }
        const QString name = prefix + entry.fileName();
        QuaZipFile out(&zip);
        if (entry.isDir()) {
            if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(name + QLatin1Char('/'), entry.filePath())))
                return false;
            out.close();
            if (out.getZipError() != ZIP_OK || !addFolder(zip, QDir(entry.filePath()), name + QLatin1Char('/')))
                return false;
        } else if (entry.isFile()) {
            QFile in(entry.filePath());
            if (!in.open(QIODevice::ReadOnly)) {
                qWarning() << "SafeArchive: cannot read" << entry.filePath();
                return false;
            }
            if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(name, entry.filePath())))
                return false;
            const bool copied = copyStream(in, out, nullptr);
            out.close();
            if (!copied || out.getZipError() != ZIP_OK)
                return false;
        }
    }
    return true;
}

struct Entry {
    QString relative; // cleaned, "/"-separated, never empty
    bool isDir = false;
};

// The current entry's name as stored, every byte of it. The archive library reads a name
// flagged as UTF-8 only up to a NUL, so a NUL there would go unseen in its text.
bool readRawEntryName(QuaZip &zip, QByteArray &name)
{
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip.getUnzFile(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    name = QByteArray(int(info.size_filename), '\0');
    return unzGetCurrentFileInfo64(zip.getUnzFile(), nullptr, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0)
           == UNZ_OK;
}

// Empty when the entry may be unpacked (then `entry` holds its cleaned name; an entry that
// names the archive's root itself comes back with an empty name), else why it may not.
QString checkEntry(const QuaZipFileInfo64 &info, const QByteArray &rawName, Entry &entry)
{
    if (info.isSymbolicLink())
        return QStringLiteral("symbolic link entry");
    if (rawName.contains('\0'))
        return QStringLiteral("entry name with a control character");
    // Archives made on Windows may separate with "\": judge those as separators too.
    QString name = info.name;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString problem = nameProblem(name);
    if (!problem.isEmpty())
        return problem;
    QStringList kept;
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part != QLatin1String("."))
            kept.append(part);
    }
    entry.isDir = name.endsWith(QLatin1Char('/'));
    if (kept.isEmpty() && !entry.isDir)
        return QStringLiteral("entry without a name");
    entry.relative = kept.join(QLatin1Char('/'));
    return QString();
}

// The real location of an existing path, links resolved, is the root or below it.
bool isWithin(const QString &canonicalRoot, const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty()
           && (canonical == canonicalRoot || canonical.startsWith(canonicalRoot + QLatin1Char('/')));
}

} // namespace

namespace SafeArchive {

bool compressFolder(const QString &archivePath, const QString &folder)
{
    const QFileInfo root(folder);
    if (!root.isDir() || root.isSymLink()) {
        qWarning() << "SafeArchive: no folder to zip" << folder;
        return false;
    }
    QBuffer buffer;
    QuaZip zip(&buffer);
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdCreate)) {
        qWarning() << "SafeArchive: cannot start an archive" << zip.getZipError();
        return false;
    }
    const bool added = addFolder(zip, QDir(root.absoluteFilePath()), QString());
    zip.close();
    if (!added || zip.getZipError() != ZIP_OK) {
        qWarning() << "SafeArchive: cannot zip" << folder << zip.getZipError();
        return false;
    }
    return replaceFileAtomically(archivePath, buffer.data());
}

QStringList extractInto(const QString &archivePath, const QString &targetFolder, QString *why)
{
    const auto fail = [&](const QString &reason) {
        if (why)
            *why = reason;
        qWarning() << "SafeArchive: refused" << archivePath << reason;
        return QStringList();
    };
    const QFileInfo targetInfo(targetFolder);
    if (targetInfo.exists() || targetInfo.isSymLink())
        return fail(QStringLiteral("target already exists"));

    QuaZip zip(archivePath);
    zip.setFileNameCodec(QTextCodec::codecForName("GB2312"));
    if (!zip.open(QuaZip::mdUnzip))
        return fail(QStringLiteral("not a zip archive"));

    // The whole entry list is judged before the first byte is written.
    QVector<Entry> entries;
    qint64 declared = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        QByteArray rawName;
        if (!zip.getCurrentFileInfo(&info) || !readRawEntryName(zip, rawName))
            return fail(QStringLiteral("unreadable entry list"));
        Entry entry;
        const QString problem = checkEntry(info, rawName, entry);
        if (!problem.isEmpty())
            return fail(problem + QStringLiteral(": ") + info.name);
        declared += qint64(qMin<quint64>(info.uncompressedSize, quint64(MaxExtractedBytes) + 1));
        if (declared > MaxExtractedBytes)
            return fail(QStringLiteral("archive unpacks to too many bytes"));
        entries.append(entry);
    }
    if (entries.isEmpty())
        return fail(QStringLiteral("no entries"));
    if (zip.getZipError() != UNZ_OK)
        return fail(QStringLiteral("damaged entry list"));

    if (!QDir().mkpath(targetFolder))
        return fail(QStringLiteral("cannot create the target folder"));
    const QString root = QFileInfo(targetFolder).canonicalFilePath();
    const QString base = QDir(targetFolder).absolutePath() + QLatin1Char('/');
    const auto abandon = [&](const QString &reason) {
        SafeFolder::remove(targetFolder);
        return fail(reason);
    };

    QStringList written;
    qint64 budget = MaxExtractedBytes;
    int index = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile(), ++index) {
        const Entry &entry = entries.at(index);
        if (entry.relative.isEmpty())
            continue;
        const QString path = base + entry.relative;
        if (entry.isDir) {
            if (!QDir().mkpath(path) || !isWithin(root, path))
                return abandon(QStringLiteral("cannot create folder ") + entry.relative);
            written.append(path);
            continue;
        }
        const QString parent = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(parent) || !isWithin(root, parent))
            return abandon(QStringLiteral("cannot create folder for ") + entry.relative);
        QuaZipFile in(&zip);
        if (!in.open(QIODevice::ReadOnly))
            return abandon(QStringLiteral("cannot read entry ") + entry.relative);
        // NewOnly: a name met twice, or anything already there, is never written through.
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return abandon(QStringLiteral("cannot create file ") + entry.relative);
        const bool copied = copyStream(in, out, &budget);
        in.close();
        const bool intact = in.getZipError() == UNZ_OK;
        const bool flushed = out.flush();
        out.close();
        if (!copied || !intact || !flushed || out.error() != QFileDevice::NoError)
            return abandon(QStringLiteral("cannot unpack ") + entry.relative);
        written.append(path);
    }
    if (written.isEmpty())
        return abandon(QStringLiteral("nothing to unpack"));
    return written;
}

} // namespace SafeArchive
