/*
 * Checks the file helpers against real folders that AppDirFixture makes fresh in each test. The
 * tests cover creating, writing, copying, removing and renaming, and the time-ordered walks over
 * files and folders with their early stop. They also cover size, MD5 and the file-icon pixmap.
 * Tests that need a write to fail drop write permission with ReadOnlyForTest and skip when that
 * has no effect. Symbolic links are made to check that copying, removing and walking never reach
 * through them to their targets.
 */
#include "common/AppDirFixture.h"
#include "common/FileTestSupport.h"
#include "profile/FileHelpers.h"
#include "profile/FileIconPixmap.h"

#include <QDateTime>
#include <fcntl.h>
#include <sys/stat.h>
#include <QtTest>

namespace {

// setFileTime needs an open file. A failing QVERIFY here returns only from this helper; the
// calling test goes on, but is marked failed.
void setModified(const QString &path, const QDateTime &when)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// Paths are made relative to root, so comparisons do not depend on the fixture's folder; files in
// sub-folders appear as, for example, "s/b.txt".
QStringList namesOf(const QDir &root, const QList<QFileInfo> &files)
{
    QStringList names;
    for (const QFileInfo &file : files)
        names << root.relativeFilePath(file.absoluteFilePath());
    return names;
}

} // namespace

class TestFileHelpers : public QObject
{
    Q_OBJECT

private slots:
    void existenceOfEmptyPathIsFalse();

    void makeDirPathCreatesParents();
    void makeDirPathOfBareNameIsFalse();
    void makeDirPathFailsUnderAFile();
    void makeDirPathFailsInReadOnlyFolder();

    void createFileKeepsExistingContent();

    void writeFileCreatesFolders();
    void writeFileWithoutOverwriteLeavesFile();
    void writeFileReportsFailure();
    void writeFileFailureKeepsOldContent();

    void copyFileToDirRules();
    void copyDirectoryRecreatesTreeWithFilesOnly();
    void copyDirectoryDoesNotFollowLinks();
    void copyDirectoryRefusesTargetInsideSource();

    void removeDirectoryOfMissingFolderIsTrue();
    void removeDirectoryLeavesHiddenFile();
    void removeDirectoryRemovesLinksNotTargets();
    void removeDirectoryOfLinkRemovesOnlyLink();

    void renameRefusesUnsafeNames_data();
    void renameRefusesUnsafeNames();
    void renameKeepsItemInFolder();

    void foreachFileOrderAndStop();
    void foreachFileOrderMatchesTimeSortWithTies();
    void foreachFileRecursiveSkipsLinksAndHidden();
    void foreachDirectoryOrderAndStop();
    void walksIgnoreNameFiltersOfTheGivenFolder();

    void fileSizeAndMd5();
    void fileIconIsSavedWhenAsked();
};

void TestFileHelpers::existenceOfEmptyPathIsFalse()
{
    QVERIFY(!isDirExists(QString()));
    QVERIFY(!isFileExists(QString()));
}

void TestFileHelpers::makeDirPathCreatesParents()
{
    AppDirFixture app;
    const QString path = app.filePath("a/b/c");
    QVERIFY(makeDirPath(path));
    QVERIFY(QFileInfo(path).isDir());
}

void TestFileHelpers::makeDirPathOfBareNameIsFalse()
{
    AppDirFixture app;
    // A relative bare name is refused, and nothing is created in the working directory.
    QVERIFY(!makeDirPath(QStringLiteral("no-such-folder-anywhere-7f3a")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("no-such-folder-anywhere-7f3a")));
}

void TestFileHelpers::makeDirPathFailsUnderAFile()
{
    // A file stands where a parent folder should be: the folder can never be made, and the
    // call must end and say so.
    AppDirFixture app;
    // A plain file takes the place of a parent folder.
    QVERIFY(writeRaw(app.filePath("ConfigFiles"), "x"));
    QVERIFY(!makeDirPath(app.filePath("ConfigFiles/MacroFiles/默认文件夹")));
}

void TestFileHelpers::makeDirPathFailsInReadOnlyFolder()
{
    AppDirFixture app;
    QVERIFY(QDir().mkpath(app.filePath("ro")));
    // Mode 0555 leaves read and search but no write. The skip covers runs where that permission
    // does not bind.
    ReadOnlyForTest readOnly(app.path(), app.filePath("ro"), 0555);
    if (!readOnly.permissionsApply())
        QSKIP("cannot drop root rights here");
    QVERIFY(!makeDirPath(app.filePath("ro/x/y")));
}

void TestFileHelpers::createFileKeepsExistingContent()
{
    AppDirFixture app;
    const QString path = app.filePath("d/e/f.txt");
    // Parent folders are made and the file starts empty. A second call on an existing file leaves
    // its content alone.
    QVERIFY(createFile(path));
    QCOMPARE(QFileInfo(path).size(), 0);
    QVERIFY(writeRaw(path, "keep"));
    QVERIFY(createFile(path));
    QCOMPARE(readRaw(path), QByteArray("keep"));
}

void TestFileHelpers::writeFileCreatesFolders()
{
    AppDirFixture app;
    const QString path = app.filePath("w/x/data.bin");
    // The third argument allows overwriting. With false, writing still succeeds when the file is
    // absent, and missing folders are made.
    QVERIFY(writeFile(QFileInfo(path), "12345", false));
    QCOMPARE(readRaw(path), QByteArray("12345"));
    QVERIFY(writeFile(QFileInfo(path), "9", true));
    QCOMPARE(readRaw(path), QByteArray("9"));
}

void TestFileHelpers::writeFileWithoutOverwriteLeavesFile()
{
    AppDirFixture app;
    const QString path = app.filePath("data.bin");
    QVERIFY(writeRaw(path, "old"));
    // Without overwrite, an existing file counts as success, not failure, and keeps its old
    // content.
    QVERIFY(writeFile(QFileInfo(path), "new", false));
    QCOMPARE(readRaw(path), QByteArray("old"));
}

void TestFileHelpers::writeFileReportsFailure()
{
    AppDirFixture app;
    QVERIFY(QDir().mkpath(app.filePath("isADir")));
    // Both a target that is a folder and a target under a plain file fail.
    QVERIFY(!writeFile(QFileInfo(app.filePath("isADir")), "x", true));
    QVERIFY(writeRaw(app.filePath("plain"), "x"));
    QVERIFY(!writeFile(QFileInfo(app.filePath("plain/under.bin")), "x", true));
}

void TestFileHelpers::writeFileFailureKeepsOldContent()
{
    AppDirFixture app;
    const QString path = app.filePath("ro/data.bin");
    QVERIFY(writeRaw(path, "old"));
    ReadOnlyForTest readOnly(app.path(), app.filePath("ro"), 0555);
    if (!readOnly.permissionsApply())
        QSKIP("cannot drop root rights here");
    // The file itself is writable, but its folder is not. The write must fail and keep "old".
    QVERIFY(!writeFile(QFileInfo(path), "new", true));
    QCOMPARE(readRaw(path), QByteArray("old"));
}

void TestFileHelpers::copyFileToDirRules()
{
    AppDirFixture app;
    const QString source = app.filePath("src.txt");
    const QString target = app.filePath("t/u/dst.txt");
    QVERIFY(writeRaw(source, "source"));
    // An empty source fails, and so does a target path ending in a slash. The missing folders t/u
    // are made on the successful copy.
    QVERIFY(!copyFileToDir(QFileInfo(QString()), QFileInfo(target), true));
    QVERIFY(!copyFileToDir(QFileInfo(source), QFileInfo(app.filePath("t/")), true));
    QVERIFY(copyFileToDir(QFileInfo(source), QFileInfo(target), false));
    QCOMPARE(readRaw(target), QByteArray("source"));

    QVERIFY(writeRaw(target, "target"));
    // Unlike writeFile, copyFileToDir reports failure when the target exists and overwrite is off.
    QVERIFY(!copyFileToDir(QFileInfo(source), QFileInfo(target), false));
    QCOMPARE(readRaw(target), QByteArray("target"));
    QVERIFY(copyFileToDir(QFileInfo(source), QFileInfo(target), true));
    QCOMPARE(readRaw(target), QByteArray("source"));
}

void TestFileHelpers::copyDirectoryRecreatesTreeWithFilesOnly()
{
    AppDirFixture app;
    QVERIFY(writeRaw(app.filePath("src/top.txt"), "top"));
    QVERIFY(writeRaw(app.filePath("src/sub/one.txt"), "one"));
    QVERIFY(writeRaw(app.filePath("src/sub/two.txt"), "two"));
    QVERIFY(QDir().mkpath(app.filePath("src/empty")));

    // Only files are copied. A folder holding no files is not recreated, as the empty-folder check
    // below shows.
    QVERIFY(copyDirectory(QDir(app.filePath("src")), QDir(app.filePath("dst")), false));
    QCOMPARE(readRaw(app.filePath("dst/top.txt")), QByteArray("top"));
    QCOMPARE(readRaw(app.filePath("dst/sub/one.txt")), QByteArray("one"));
    QCOMPARE(readRaw(app.filePath("dst/sub/two.txt")), QByteArray("two"));
    QVERIFY(!QFileInfo::exists(app.filePath("dst/empty")));

    // A second copy without overwrite meets existing files and fails.
    QVERIFY(!copyDirectory(QDir(app.filePath("src")), QDir(app.filePath("dst")), false));
}

void TestFileHelpers::copyDirectoryDoesNotFollowLinks()
{
    AppDirFixture app;
    QVERIFY(writeRaw(app.filePath("outside/secret.txt"), "secret"));
    QVERIFY(writeRaw(app.filePath("src/own.txt"), "own"));
    // Links to a folder and to a file outside the source. Neither is copied, so nothing from
    // outside reaches dst.
    QVERIFY(QFile::link(app.filePath("outside"), app.filePath("src/linkdir")));
    QVERIFY(QFile::link(app.filePath("outside/secret.txt"), app.filePath("src/linkfile.txt")));

    QVERIFY(copyDirectory(QDir(app.filePath("src")), QDir(app.filePath("dst")), false));
    QVERIFY(QFileInfo::exists(app.filePath("dst/own.txt")));
    QVERIFY(!QFileInfo::exists(app.filePath("dst/linkdir")));
    QVERIFY(!QFileInfo::exists(app.filePath("dst/linkfile.txt")));
}

void TestFileHelpers::copyDirectoryRefusesTargetInsideSource()
{
    AppDirFixture app;
    QVERIFY(writeRaw(app.filePath("src/a.txt"), "a"));
    // The refusal comes before anything is made, so no copy folder is left inside the source.
    QVERIFY(!copyDirectory(QDir(app.filePath("src")), QDir(app.filePath("src/copy")), false));
    QVERIFY(!QFileInfo::exists(app.filePath("src/copy")));
    // A sibling whose name only starts like the source is fine.
    QVERIFY(copyDirectory(QDir(app.filePath("src")), QDir(app.filePath("src1")), false));
    QCOMPARE(readRaw(app.filePath("src1/a.txt")), QByteArray("a"));
}

void TestFileHelpers::removeDirectoryOfMissingFolderIsTrue()
{
    AppDirFixture app;
    // A folder that does not exist counts as already removed.
    QVERIFY(removeDirectory(app.filePath("missing")));
}

void TestFileHelpers::removeDirectoryLeavesHiddenFile()
{
    AppDirFixture app;
    QVERIFY(writeRaw(app.filePath("tree/a.txt"), "a"));
    QVERIFY(writeRaw(app.filePath("tree/sub/b.txt"), "b"));
    QVERIFY(writeRaw(app.filePath("tree/.hidden"), "h"));
    // The hidden file is not removed, so the call returns false. Everything else, including the
    // sub-folder, is still removed.
    QVERIFY(!removeDirectory(app.filePath("tree")));
    QVERIFY(QFileInfo::exists(app.filePath("tree/.hidden")));
    QVERIFY(!QFileInfo::exists(app.filePath("tree/a.txt")));
    QVERIFY(!QFileInfo::exists(app.filePath("tree/sub")));

    QVERIFY(writeRaw(app.filePath("clean/sub/b.txt"), "b"));
    QVERIFY(removeDirectory(app.filePath("clean")));
    QVERIFY(!QFileInfo::exists(app.filePath("clean")));
}

void TestFileHelpers::removeDirectoryRemovesLinksNotTargets()
{
    AppDirFixture app;
    QVERIFY(writeRaw(app.filePath("outside/keep.txt"), "keep"));
    QVERIFY(writeRaw(app.filePath("tree/a.txt"), "a"));
    QVERIFY(QFile::link(app.filePath("outside"), app.filePath("tree/linkdir")));
    QVERIFY(QFile::link(app.filePath("outside/keep.txt"), app.filePath("tree/linkfile")));
    // A broken link is removed like the others. The targets outside stay intact.
    QVERIFY(QFile::link(app.filePath("nowhere"), app.filePath("tree/broken")));

    QVERIFY(removeDirectory(app.filePath("tree")));
    QVERIFY(!QFileInfo::exists(app.filePath("tree")));
    QCOMPARE(readRaw(app.filePath("outside/keep.txt")), QByteArray("keep"));
}

void TestFileHelpers::removeDirectoryOfLinkRemovesOnlyLink()
{
    AppDirFixture app;
    QVERIFY(writeRaw(app.filePath("outside/keep.txt"), "keep"));
    QVERIFY(QFile::link(app.filePath("outside"), app.filePath("link")));
    // Removing a link to a folder removes the link only; the folder it pointed to keeps its file.
    QVERIFY(removeDirectory(app.filePath("link")));
    QVERIFY(!QFileInfo(app.filePath("link")).isSymLink());
    QCOMPARE(readRaw(app.filePath("outside/keep.txt")), QByteArray("keep"));
}

void TestFileHelpers::renameRefusesUnsafeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("dot") << ".";
    QTest::newRow("dot-dot") << "..";
    QTest::newRow("up and over") << "../moved.json";
    QTest::newRow("slash") << "sub/moved.json";
    QTest::newRow("absolute") << "/tmp/moved.json";
    QTest::newRow("backslash") << "..\\moved.json";
    // Any ".." inside a name is refused, even when it is not a path part.
    QTest::newRow("dots inside") << "a..b";
    // Such a name could not come back from the cloud archive.
    QTest::newRow("tab") << "new\tname";
    QTest::newRow("NUL") << QString("new") + QChar(0) + "name";
}

void TestFileHelpers::renameRefusesUnsafeNames()
{
    QFETCH(QString, name);
    AppDirFixture app;
    const QString path = app.filePath("folder/item.json");
    QVERIFY(writeRaw(path, "item"));
    QVERIFY(QDir().mkpath(app.filePath("folder/sub")));
    // Both a file and a folder are refused for each name, and neither is moved or changed.
    QVERIFY(!renameFileOrDir(path, name));
    QCOMPARE(readRaw(path), QByteArray("item"));
    QVERIFY(!renameFileOrDir(app.filePath("folder/sub"), name));
    QVERIFY(QFileInfo(app.filePath("folder/sub")).isDir());
}

void TestFileHelpers::renameKeepsItemInFolder()
{
    AppDirFixture app;
    QVERIFY(writeRaw(app.filePath("folder/item.json"), "item"));
    QVERIFY(QDir().mkpath(app.filePath("folder/sub")));
    // A non-ASCII name is accepted. The item stays in the same folder under its new name.
    QVERIFY(renameFileOrDir(app.filePath("folder/item.json"), "新名字.json"));
    QCOMPARE(readRaw(app.filePath("folder/新名字.json")), QByteArray("item"));
    QVERIFY(renameFileOrDir(app.filePath("folder/sub"), "sub2"));
    QVERIFY(QFileInfo(app.filePath("folder/sub2")).isDir());
    QVERIFY(!renameFileOrDir(app.filePath("folder/missing"), "x"));
    QVERIFY(!renameFileOrDir(QString(), "x"));
}

void TestFileHelpers::foreachFileOrderAndStop()
{
    AppDirFixture app;
    // Times lie a day in the past, 60 seconds apart, in the order c, a, b. The walk must follow
    // age, oldest first, not the alphabet.
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    const QStringList byAge = {"c.json", "a.json", "b.json"};
    for (int i = 0; i < byAge.size(); ++i) {
        QVERIFY(writeRaw(app.filePath("f/" + byAge[i]), "{}"));
        setModified(app.filePath("f/" + byAge[i]), base.addSecs(60 * i));
    }

    QList<QFileInfo> seen;
    QVERIFY(foreachFile(QDir(app.filePath("f")),
                        [&](const QFileInfo &file, bool &goOn) {
                            // goOn arrives true on every call that the walk makes.
                            QVERIFY(goOn);
                            seen << file;
                        },
                        false));
    QCOMPARE(namesOf(QDir(app.filePath("f")), seen), byAge);

    int calls = 0;
    QVERIFY(!foreachFile(QDir(app.filePath("f")),
                         [&](const QFileInfo &, bool &goOn) {
                             // Setting goOn to false on the second call stops the walk, and
                             // foreachFile then returns false.
                             if (++calls == 2)
                                 goOn = false;
                         },
                         true));
    QCOMPARE(calls, 2);
}

void TestFileHelpers::foreachFileOrderMatchesTimeSortWithTies()
{
    // Files written in the same second (a batch of new configurations) keep the order a
    // time-sorted directory listing gives them.
    AppDirFixture app;
    // Five files share one time, and A.json is 5 seconds older, so it must come first. The ties
    // must match QDir's own Time | Reversed listing.
    const QDateTime same = QDateTime::currentDateTime().addDays(-2);
    const QStringList names = {"Config1.json", "Config10.json", "Config2.json", "b.json",
                               "A.json", "Config3.json"};
    for (int i = 0; i < names.size(); ++i) {
        QVERIFY(writeRaw(app.filePath("t/" + names[i]), "{}"));
        // Index 4 is A.json.
        setModified(app.filePath("t/" + names[i]), i == 4 ? same.addSecs(-5) : same);
    }
    const QDir dir(app.filePath("t"));
    QList<QFileInfo> seen;
    foreachFile(dir, [&](const QFileInfo &file, bool &) { seen << file; }, false);
    QCOMPARE(namesOf(dir, seen),
             dir.entryList(QDir::Files, QDir::Time | QDir::Reversed));
    QCOMPARE(namesOf(dir, seen).first(), QStringLiteral("A.json"));
}

void TestFileHelpers::foreachFileRecursiveSkipsLinksAndHidden()
{
    AppDirFixture app;
    QVERIFY(writeRaw(app.filePath("outside/o.txt"), "o"));
    QVERIFY(writeRaw(app.filePath("root/a.txt"), "a"));
    QVERIFY(writeRaw(app.filePath("root/.h.txt"), "h"));
    QVERIFY(writeRaw(app.filePath("root/s/b.txt"), "b"));
    QVERIFY(writeRaw(app.filePath("root/s/t/c.txt"), "c"));
    QVERIFY(QFile::link(app.filePath("outside"), app.filePath("root/s/link")));

    QList<QFileInfo> seen;
    QVERIFY(foreachFile(QDir(app.filePath("root")),
                        [&](const QFileInfo &file, bool &) { seen << file; }, true));
    QStringList names = namesOf(QDir(app.filePath("root")), seen);
    // Sorted because only the set of files is checked here, not their recursive order.
    names.sort();
    QCOMPARE(names, QStringList({"a.txt", "s/b.txt", "s/t/c.txt"}));
}

void TestFileHelpers::foreachDirectoryOrderAndStop()
{
    AppDirFixture app;
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    const QStringList byAge = {"z", "x", "y"};
    for (const QString &name : byAge)
        QVERIFY(QDir().mkpath(app.filePath("m/" + name + "/inner")));
    // Folders cannot be opened for setFileTime.
    for (int i = 0; i < byAge.size(); ++i) {
        const QByteArray path = QFile::encodeName(app.filePath("m/" + byAge[i]));
        struct timespec times[2];
        // times[0] is the access time and times[1] the modification time. Both are set to base
        // plus 60 seconds per position, so z is oldest and y newest.
        times[0].tv_sec = times[1].tv_sec = base.toSecsSinceEpoch() + 60 * i;
        times[0].tv_nsec = times[1].tv_nsec = 0;
        QCOMPARE(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
    }
    // A link to folder x. The walks must not list it as a folder.
    QVERIFY(QFile::link(app.filePath("m/x"), app.filePath("m/link")));

    QStringList top;
    QVERIFY(foreachDirectory(QDir(app.filePath("m")),
                             [&](const QDir &dir, bool &) { top << dir.dirName(); }, false));
    QCOMPARE(top, byAge);

    QStringList all;
    QVERIFY(foreachDirectory(QDir(app.filePath("m")),
                             [&](const QDir &dir, bool &) { all << dir.dirName(); }, true));
    // Six means z, x and y plus one inner folder each. The link adds nothing.
    QCOMPARE(all.size(), 6);
    QVERIFY(!all.contains("link"));

    int calls = 0;
    QVERIFY(!foreachDirectory(QDir(app.filePath("m")),
                              [&](const QDir &, bool &goOn) { goOn = ++calls < 1; }, true));
    QCOMPARE(calls, 1);
}

void TestFileHelpers::walksIgnoreNameFiltersOfTheGivenFolder()
{
    // A caller's QDir may carry name filters; the walks still list every file and descend
    // into every sub-folder.
    AppDirFixture app;
    QVERIFY(writeRaw(app.filePath("w/a.json"), "{}"));
    QVERIFY(writeRaw(app.filePath("w/b.txt"), "b"));
    QVERIFY(writeRaw(app.filePath("w/sub/c.json"), "{}"));
    QVERIFY(writeRaw(app.filePath("w/sub/deeper/d.json"), "{}"));
    // The filter "*.json" would hide b.txt from a plain listing; the walks must ignore it.
    const QDir filtered(app.filePath("w"), QStringLiteral("*.json"));

    QList<QFileInfo> files;
    QVERIFY(foreachFile(filtered, [&](const QFileInfo &file, bool &) { files << file; }, true));
    QStringList names = namesOf(QDir(app.filePath("w")), files);
    names.sort();
    QCOMPARE(names, QStringList({"a.json", "b.txt", "sub/c.json", "sub/deeper/d.json"}));

    QStringList dirs;
    QVERIFY(foreachDirectory(filtered, [&](const QDir &dir, bool &) { dirs << dir.dirName(); },
                             true));
    // The parent folder comes before its child.
    QCOMPARE(dirs, QStringList({"sub", "deeper"}));
}

void TestFileHelpers::fileSizeAndMd5()
{
    AppDirFixture app;
    QVERIFY(writeRaw(app.filePath("abc.txt"), "abc"));
    QCOMPARE(getFileSize(QFileInfo(app.filePath("abc.txt"))), qint64(3));
    // A folder has no file size and gives -1.
    QCOMPARE(getFileSize(QFileInfo(app.path())), qint64(-1));
    QCOMPARE(getFileMd5(QFileInfo(app.filePath("abc.txt"))),
             QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    // A missing file gives a digest of all zeros instead of an error.
    QCOMPARE(getFileMd5(QFileInfo(app.filePath("missing"))),
             QStringLiteral("00000000000000000000000000000000"));
}

void TestFileHelpers::fileIconIsSavedWhenAsked()
{
    AppDirFixture app;
    QVERIFY(writeRaw(app.filePath("doc.txt"), "text"));
    const QString save = app.filePath("icon.png");
    // With a save path, the icon is also written there as an image file, and the pixmap fits
    // within the requested size.
    const QPixmap pixmap = getFileIconPixmap(app.filePath("doc.txt"), save, QSize(32, 32));
    QVERIFY(!pixmap.isNull());
    QVERIFY(pixmap.width() <= 32 && pixmap.height() <= 32);
    QVERIFY(QFileInfo(save).size() > 0);
    // An empty save path still returns a pixmap, and nothing is saved.
    QVERIFY(!getFileIconPixmap(app.filePath("doc.txt"), QString(), QSize(16, 16)).isNull());
}

// QTEST_MAIN and not the GUI-less variant, because a QPixmap needs a GUI application object.
QTEST_MAIN(TestFileHelpers)
#include "tst_FileHelpers.moc"
