/*
 * Tests SafeArchive's zipping and unzipping of a folder, and SafeFolder's copy, removal and size,
 * each inside a fresh temporary directory with a guard file beside it. Archives are built by hand
 * with QuaZip or storedZip, so names reach the unpacker exactly as a foreign archive would hold
 * them: parent steps, absolute paths, symbolic links, control characters and names in GB2312 with
 * no UTF-8 flag. The unpacker is checked to be all or nothing: on any refused entry, damaged
 * archive or declared size over the bound it returns an empty list, sets the reason when one is
 * requested and leaves the target nonexistent. The folder helpers are checked never to follow a
 * symbolic link, to keep an old file when its replacement cannot be written whole, and to count
 * only visible regular files.
 */
#include "cloud/archive/SafeArchive.h"
#include "cloud/archive/SafeFolder.h"
#include "common/ChildProcess.h"
#include "common/FileTestSupport.h"
#include "common/StoredZip.h"
#include "profile/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace {

using ZipEntries = QList<QPair<QByteArray, QByteArray>>;

// When symlink is set, the entry is marked as a Unix symbolic link and data is used as the link
// target.
struct ZipEntry {
    QString name;
    QByteArray data;
    bool symlink = false;
};

// Writes an archive entry by entry, names exactly as given (no cleaning), the way a hostile
// or foreign archive may hold them.
bool writeZip(const QString &path, const QVector<ZipEntry> &entries, bool utf8 = true)
{
    QuaZip zip(path);
    // With utf8 false, names are encoded as GB2312 and the UTF-8 flag stays clear, as older
    // archivers wrote them.
    zip.setUtf8Enabled(utf8);
    if (!utf8)
        zip.setFileNameCodec(QTextCodec::codecForName("GB2312"));
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const ZipEntry &e : entries) {
        QuaZipNewInfo info(e.name);
        if (e.symlink)
            info.externalAttr = quint32(0120777) << 16;
        QuaZipFile out(&zip);
        if (!out.open(QIODevice::WriteOnly, info))
            return false;
        out.write(e.data);
        out.close();
    }
    zip.close();
    // Success is judged by the archive's error state after closing.
    return zip.getZipError() == ZIP_OK;
}

// Every file below `root` as relative path -> contents.
QMap<QString, QByteArray> treeOf(const QString &root)
{
    // Symbolic links are recorded as "<link>" instead of their target's contents, so a comparison
    // shows whether a link survived. Empty folders never appear, which is why tests check them
    // separately with isDir.
    QMap<QString, QByteArray> tree;
    // Hidden and system files are included; without FollowSymlinks, the iterator does not descend
    // into linked folders.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        tree.insert(QDir(root).relativeFilePath(path), QFileInfo(path).isSymLink() ? QByteArray("<link>") : readRaw(path));
    }
    return tree;
}

} // namespace

class TestSafeArchive : public QObject
{
    Q_OBJECT

private slots:
    // A new directory for each test; outside.txt holds "keep me" and is read back afterwards to
    // prove nothing outside the target was written.
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        // A file beside the folders that no archive operation may touch.
        QVERIFY(writeRaw(outside(), "keep me"));
    }

    // The source holds Chinese names, an empty folder, a hidden file and a link to the guard file.
    // After the round trip only the two JSON files come back; the hidden file and the link stay
    // out, while the empty folder is kept.
    void folderRoundTripKeepsFilesAndNames()
    {
        const QString folder = path("MacroFiles");
        QVERIFY(writeRaw(folder + "/默认文件夹/宏1.json", "{\"Name\":\"宏1\"}"));
        QVERIFY(writeRaw(folder + "/PlayerCustom/a.json", "{}"));
        QVERIFY(QDir().mkpath(folder + "/新文件夹1"));
        QVERIFY(writeRaw(folder + "/.hidden", "not uploaded"));
        QVERIFY(QFile::link(outside(), folder + "/默认文件夹/link.json"));

        QVERIFY(SafeArchive::compressFolder(folder + ".zip", folder));
        {
            QuaZip zip(folder + ".zip");
            QVERIFY(zip.open(QuaZip::mdUnzip));
            // Every entry in the archive must carry the flag, not just the first one.
            for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
                QuaZipFileInfo64 info;
                QVERIFY(zip.getCurrentFileInfo(&info));
                QVERIFY2(info.flags & 0x0800, qPrintable(info.name)); // names flagged as UTF-8
            }
        }
        const QStringList written = SafeArchive::extractInto(folder + ".zip", path("MacroFiles1"));
        QVERIFY(!written.isEmpty());
        const QMap<QString, QByteArray> expected{{"默认文件夹/宏1.json", "{\"Name\":\"宏1\"}"},
                                                 {"PlayerCustom/a.json", "{}"}};
        QCOMPARE(treeOf(path("MacroFiles1")), expected);
        QVERIFY(QFileInfo(path("MacroFiles1/新文件夹1")).isDir());
    }

    // A name written in GB2312 without the UTF-8 flag must come back intact, so unflagged names
    // are decoded as GB2312.
    void unflaggedNamesReadAsGb2312()
    {
        QVERIFY(writeZip(path("old.zip"), {{"默认文件夹/宏.json", "x"}}, false));
        QVERIFY(!SafeArchive::extractInto(path("old.zip"), path("out")).isEmpty());
        QCOMPARE(readRaw(path("out/默认文件夹/宏.json")), QByteArray("x"));
    }

    // Each row is a name that would land outside the target, through parent steps or an absolute
    // path with either separator, or a link entry whose target is the guard file.
    void hostileArchivesAreRefusedWhole_data()
    {
        QTest::addColumn<QString>("hostileName");
        QTest::addColumn<bool>("symlink");
        QTest::newRow("parent") << "../outside.txt" << false;
        QTest::newRow("parent inside a path") << "a/../../outside.txt" << false;
        QTest::newRow("backslash parent") << "..\\outside.txt" << false;
        QTest::newRow("absolute") << QString("/tmp/corvo-absolute-entry") << false;
        QTest::newRow("backslash absolute") << QString("\\tmp\\corvo-absolute-entry") << false;
        QTest::newRow("symbolic link") << "ok/link" << true;
    }

    void hostileArchivesAreRefusedWhole()
    {
        QFETCH(QString, hostileName);
        QFETCH(bool, symlink);
        // A harmless entry comes first: nothing at all may be written, not even that one.
        QVERIFY(writeZip(path("evil.zip"), {{"ok/first.json", "fine"}, {hostileName, symlink ? outside().toUtf8() : "evil", symlink}}));
        QString why;
        // Refusal means an empty list and a reason. The target is never created, the guard file is
        // unchanged and the absolute path never appears.
        QVERIFY(SafeArchive::extractInto(path("evil.zip"), path("target"), &why).isEmpty());
        QVERIFY(!why.isEmpty());
        QVERIFY(!QFileInfo::exists(path("target")));
        QCOMPARE(readRaw(outside()), QByteArray("keep me"));
        QVERIFY(!QFileInfo::exists("/tmp/corvo-absolute-entry"));
    }

    // The archive library hands a name over whole, NUL included; the file would be opened by
    // the name cut short there.
    void namesWithControlCharactersAreRefusedWhole_data()
    {
        // Rows cover NUL in flagged and unflagged names, two names that are identical up to their
        // NUL, a tab, an escape character inside a folder name and DEL.
        QTest::addColumn<ZipEntries>("entries");
        QTest::addColumn<bool>("utf8");
        const ZipEntries hidden{{"ok/first.json", "fine"}, {QByteArray("macro.json") + '\0' + "evil.json", "evil"}};
        QTest::newRow("NUL hides a second name") << hidden << true;
        QTest::newRow("NUL, name not flagged as UTF-8") << hidden << false;
        QTest::newRow("two names cut to one")
            << ZipEntries{{QByteArray("a") + '\0' + "x", "x"}, {QByteArray("a") + '\0' + "y", "y"}} << true;
        QTest::newRow("tab") << ZipEntries{{"ok/first.json", "fine"}, {"a\tb.json", "tab"}} << true;
        QTest::newRow("escape in a folder name") << ZipEntries{{"ok/first.json", "fine"}, {"dir\x1b/x.json", "esc"}} << true;
        QTest::newRow("DEL") << ZipEntries{{"ok/first.json", "fine"}, {"a\x7f.json", "del"}} << false;
    }

    void namesWithControlCharactersAreRefusedWhole()
    {
        QFETCH(ZipEntries, entries);
        QFETCH(bool, utf8);
        // storedZip takes names as byte arrays, so the NUL and the other control bytes reach the
        // archive unchanged.
        QVERIFY(writeRaw(path("odd.zip"), storedZip(entries, utf8)));
        QString why;
        QVERIFY(SafeArchive::extractInto(path("odd.zip"), path("target"), &why).isEmpty());
        // The reason must name a control character, which shows the name check refused the archive
        // rather than a read failure.
        QVERIFY2(why.contains("control character"), qPrintable(why));
        QVERIFY(!QFileInfo::exists(path("target")));
    }

    // Every name the macro library lets a user give a folder (and any file of ours) goes up
    // in an archive and comes back unchanged; on this system "A:combo" is a plain name.
    void everyNameTheLibraryAcceptsComesBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("drive-like folder") << "A:combo";
        QTest::newRow("drive letter alone") << "C:";
        QTest::newRow("colon inside") << "宏:连发";
        QTest::newRow("spaces and signs") << " #1 (copy) & 'x' ";
        QTest::newRow("dots") << "v1.2.json.";
        QTest::newRow("leading dash") << "-rf";
        QTest::newRow("wide characters") << "鼠标宏🎮";
    }

    void everyNameTheLibraryAcceptsComesBack()
    {
        QFETCH(QString, name);
        // The name must first pass isPlainItemName, which sets the precondition for this test.
        QVERIFY(isPlainItemName(name));
        const QString folder = path("MacroFiles");
        QVERIFY(writeRaw(folder + "/" + name + "/宏1.json", "{\"Name\":\"宏1\"}"));
        // The same name is also used for a file, so both folder and file names make the round
        // trip.
        QVERIFY(writeRaw(folder + "/默认文件夹/" + name, "file"));
        QVERIFY(SafeArchive::compressFolder(folder + ".zip", folder));
        QString why;
        QVERIFY2(!SafeArchive::extractInto(folder + ".zip", path("MacroFiles1"), &why).isEmpty(), qPrintable(why));
        // The whole restored tree, contents included, must equal the source.
        QCOMPARE(treeOf(path("MacroFiles1")), treeOf(folder));
    }

    // A stray file whose name the unpacker would refuse or split stays out of the upload, so
    // the rest of the archive still comes back.
    void namesThatCannotTravelStayOutOfTheUpload()
    {
        // Tab and backslash names are left out by compressFolder instead of failing the archive,
        // so the unpack succeeds with just the kept file.
        const QString folder = path("MacroFiles");
        QVERIFY(writeRaw(folder + "/默认文件夹/宏1.json", "kept"));
        QVERIFY(writeRaw(folder + "/默认文件夹/tab\there.json", "stray"));
        QVERIFY(writeRaw(folder + "/back\\slash.json", "stray"));
        QVERIFY(SafeArchive::compressFolder(folder + ".zip", folder));
        QVERIFY(!SafeArchive::extractInto(folder + ".zip", path("MacroFiles1")).isEmpty());
        const QMap<QString, QByteArray> expected{{"默认文件夹/宏1.json", "kept"}};
        QCOMPARE(treeOf(path("MacroFiles1")), expected);
    }

    // Rows: an empty file, an HTML error page, and 8 bytes that begin a zip local header and then
    // stop.
    void unusableArchivesWriteNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("not a zip") << QByteArray("<html>502 Bad Gateway</html>");
        QTest::newRow("cut short") << QByteArray("PK\x03\x04\x14\x00\x00\x00", 8);
    }

    void unusableArchivesWriteNothing()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(writeRaw(path("bad.zip"), bytes));
        QVERIFY(SafeArchive::extractInto(path("bad.zip"), path("target")).isEmpty());
        QVERIFY(!QFileInfo::exists(path("target")));
    }

    void archiveWithoutEntriesWritesNothing()
    {
        QVERIFY(writeZip(path("empty.zip"), {}));
        QVERIFY(SafeArchive::extractInto(path("empty.zip"), path("target")).isEmpty());
        QVERIFY(!QFileInfo::exists(path("target")));
    }

    // The target is a link to a folder that exists; the unpack is refused and nothing is written
    // into that folder. The link is made before its target folder exists.
    void existingTargetIsNeverWrittenInto()
    {
        QVERIFY(writeZip(path("a.zip"), {{"x.json", "new"}}));
        QVERIFY(QFile::link(path("elsewhere"), path("target")));
        QVERIFY(QDir().mkpath(path("elsewhere")));
        QVERIFY(SafeArchive::extractInto(path("a.zip"), path("target")).isEmpty());
        QVERIFY(!QFileInfo::exists(path("elsewhere/x.json")));
    }

    void archiveDeclaringTooManyBytesIsRefused()
    {
        // A tiny stored body that claims to unpack beyond the bound.
        QuaZip zip(path("bomb.zip"));
        QVERIFY(zip.open(QuaZip::mdCreate));
        QuaZipNewInfo info("big.bin");
        info.uncompressedSize = quint64(SafeArchive::MaxExtractedBytes) + 1;
        QuaZipFile out(&zip);
        // Stored method, level 0 and raw mode write the declared sizes unchanged, so a one-byte
        // body claims MaxExtractedBytes + 1.
        QVERIFY(out.open(QIODevice::WriteOnly, info, nullptr, 0, 0, 0, true));
        out.write("x");
        out.close();
        zip.close();
        QVERIFY(SafeArchive::extractInto(path("bomb.zip"), path("target")).isEmpty());
        QVERIFY(!QFileInfo::exists(path("target")));
    }

    // The duplicate a.json follows an entry that has already been accepted, either plain or
    // hidden; either way the target must not exist afterwards.
    void duplicateEntryAbandonsTheUnpack_data()
    {
        QTest::addColumn<QString>("first");
        QTest::newRow("plain entries") << "a.json";
        QTest::newRow("a hidden entry written before") << ".hidden";
    }
    void duplicateEntryAbandonsTheUnpack()
    {
        QFETCH(QString, first);
        QVERIFY(writeZip(path("dup.zip"), {{first, "zero"}, {"a.json", "one"}, {"a.json", "two"}}));
        QVERIFY(SafeArchive::extractInto(path("dup.zip"), path("target")).isEmpty());
        QVERIFY(!QFileInfo::exists(path("target")));
    }

    // compressFolder on a missing folder returns false and leaves the existing zip byte for byte.
    void zipLeavesTheOldArchiveWhenTheFolderIsMissing()
    {
        QVERIFY(writeRaw(path("gone.zip"), "old archive"));
        QVERIFY(!SafeArchive::compressFolder(path("gone.zip"), path("gone")));
        QCOMPARE(readRaw(path("gone.zip")), QByteArray("old archive"));
    }

    // Copy and removal never follow a link.

    void copyReplacesEntriesNeverWritesThroughLinks()
    {
        const QString from = path("from"), to = path("to");
        QVERIFY(writeRaw(from + "/same.json", "from archive"));
        QVERIFY(writeRaw(from + "/linked.json", "from archive"));
        QVERIFY(writeRaw(from + "/sub/inner.json", "inner"));
        QVERIFY(QDir().mkpath(from + "/empty"));
        QVERIFY(writeRaw(from + "/.hidden", "hidden"));
        QVERIFY(QFile::link(outside(), from + "/sourcelink.json"));
        QVERIFY(writeRaw(to + "/same.json", "local"));
        QVERIFY(writeRaw(to + "/onlylocal.json", "local only"));
        QVERIFY(QFile::link(outside(), to + "/linked.json"));
        QVERIFY(QDir().mkpath(path("outsidefolder")));
        QVERIFY(QFile::link(path("outsidefolder"), to + "/sub"));

        QVERIFY(SafeFolder::copyInto(from, to, true));
        const QMap<QString, QByteArray> expected{{"same.json", "from archive"},
                                                 {"linked.json", "from archive"},
                                                 {"onlylocal.json", "local only"},
                                                 {"sub/inner.json", "inner"}};
        QCOMPARE(treeOf(to), expected);
        QVERIFY(QFileInfo(to + "/empty").isDir());
        QVERIFY(!QFileInfo(to + "/sub").isSymLink());
        QCOMPARE(readRaw(outside()), QByteArray("keep me"));
        QVERIFY(QDir(path("outsidefolder")).isEmpty());
    }

    // A restore onto a nearly full disk: the new file cannot be written whole, and the old one
    // must still be there afterwards, with no half-written file beside it.
    void copyFailingHalfWayKeepsTheOldFile()
    {
        QVERIFY(writeRaw(path("from/a.json"), "new, fits"));
        QVERIFY(writeRaw(path("from/b.json"), QByteArray(64 * 1024, 'n')));
        QVERIFY(writeRaw(path("to/a.json"), "old a"));
        QVERIFY(writeRaw(path("to/b.json"), "old b"));
        // Under a 16 KiB file size limit, a.json fits but the 64 KiB b.json cannot be written, so
        // the copy reports failure (0).
        const int copied = runWithFileSizeLimit(16 * 1024, [&] { return SafeFolder::copyInto(path("from"), path("to"), true); });
        QCOMPARE(copied, 0);
        QCOMPARE(readRaw(path("to/a.json")), QByteArray("new, fits"));
        QCOMPARE(readRaw(path("to/b.json")), QByteArray("old b"));
        // Only the two original names remain, so no partial or temporary file is left beside them.
        QCOMPARE(QDir(path("to")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"a.json", "b.json"}));
    }

    // With cover false, an existing file makes the copy fail and leaves the file as it was.
    void copyWithoutCoverFailsOnAnExistingFile()
    {
        QVERIFY(writeRaw(path("from/a.json"), "new"));
        QVERIFY(writeRaw(path("to/a.json"), "old"));
        QVERIFY(!SafeFolder::copyInto(path("from"), path("to"), false));
        QCOMPARE(readRaw(path("to/a.json")), QByteArray("old"));
    }

    // The target itself is a link to another folder; the copy is refused and that folder stays
    // empty.
    void copyIntoALinkedTargetIsRefused()
    {
        QVERIFY(writeRaw(path("from/a.json"), "new"));
        QVERIFY(QDir().mkpath(path("outsidefolder")));
        QVERIFY(QFile::link(path("outsidefolder"), path("to")));
        QVERIFY(!SafeFolder::copyInto(path("from"), path("to"), true));
        QVERIFY(QDir(path("outsidefolder")).isEmpty());
    }

    // The folder goes with its hidden file and its links, but the links are removed as links: the
    // linked folder and the guard file keep their contents, and the parent remains.
    void removeTakesOnlyTheFolderAskedFor()
    {
        QVERIFY(writeRaw(path("outsidefolder/precious.json"), "mine"));
        QVERIFY(writeRaw(path("parent/scratch/a.json"), "x"));
        QVERIFY(writeRaw(path("parent/scratch/.hidden"), "x"));
        QVERIFY(QFile::link(path("outsidefolder"), path("parent/scratch/dirlink")));
        QVERIFY(QFile::link(outside(), path("parent/scratch/filelink")));

        QVERIFY(SafeFolder::remove(path("parent/scratch")));
        QVERIFY(!QFileInfo::exists(path("parent/scratch")));
        QVERIFY(QFileInfo(path("parent")).isDir()); // an emptied parent stays
        QCOMPARE(readRaw(path("outsidefolder/precious.json")), QByteArray("mine"));
        QCOMPARE(readRaw(outside()), QByteArray("keep me"));
    }

    // Removing a link deletes only the link; a second remove of the now-missing path, or of an
    // empty path, returns false.
    void removeOfALinkRemovesTheLinkAlone()
    {
        QVERIFY(writeRaw(path("outsidefolder/precious.json"), "mine"));
        QVERIFY(QFile::link(path("outsidefolder"), path("scratch")));
        QVERIFY(SafeFolder::remove(path("scratch")));
        QVERIFY(!QFileInfo(path("scratch")).isSymLink());
        QCOMPARE(readRaw(path("outsidefolder/precious.json")), QByteArray("mine"));
        QVERIFY(!SafeFolder::remove(path("scratch")));
        QVERIFY(!SafeFolder::remove(QString()));
    }

    // Only a.json and sub/b.json count: 100 + 23 = 123. The hidden 1000-byte file and the link to
    // the 5000-byte file are left out.
    void sizeCountsOwnVisibleFilesOnly()
    {
        QVERIFY(writeRaw(path("root/a.json"), QByteArray(100, 'a')));
        QVERIFY(writeRaw(path("root/sub/b.json"), QByteArray(23, 'b')));
        QVERIFY(writeRaw(path("root/.hidden"), QByteArray(1000, 'h')));
        QVERIFY(writeRaw(path("big"), QByteArray(5000, 'x')));
        QVERIFY(QFile::link(path("big"), path("root/link")));
        QCOMPARE(SafeFolder::fileSize(path("root")), qulonglong(123));
    }

private:
    // Resolves a path inside this test's temporary directory.
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    QString outside() const { return m_dir->filePath("outside.txt"); }

    // A new one is created in each init, so tests never share files.
    QScopedPointer<QTemporaryDir> m_dir;
};

// Runs under QCoreApplication, since no widgets are used.
QTEST_GUILESS_MAIN(TestSafeArchive)
#include "tst_SafeArchive.moc"
