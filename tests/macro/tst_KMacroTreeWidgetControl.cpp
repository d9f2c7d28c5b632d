/*
 * Tests KMacroTreeWidgetControl, which builds a tree from the macro library on disk and creates,
 * moves, renames, deletes and shares entries through its context menu and row widgets. Each test
 * writes a library, attaches the control with setTreeWidget, acts through clicks, menu actions or
 * slots, then compares the tree with treeLines, the disk with libraryFiles, or the paths sent by
 * sigItemClicked. rightClick must come before any use of rightButtonMenu, and move builds on
 * rightClick to reach the move submenu. A fresh app directory fixture, tree and control are made
 * per test and released in reverse order.
 */
#include "MacroTestSupport.h"
#include "stores/StoreFixture.h"

#include "macro/KMacroActionMoveFolder.h"
#include "macro/KMacroMenuMoveFolder.h"
#include "macro/KMacroTreeWidget.h"
#include "macro/KMacroTreeWidgetControl.h"
#include "macro/KMacroTreeWidgetItem.h"
#include "macro/MacroNameRules.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTextDocument>
#include <QPushButton>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <memory>

namespace {

// Snapshots the library as sorted strings: each file as "path=Name", e.g. "A/m.json=甲", and each
// empty folder as "path/". A folder that holds anything is left out, because its entries already
// show it.
QStringList libraryFiles()
{
    QStringList files;
    const QString root = libraryRoot();
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(root.size() + 1);
        // The default folder itself is skipped, so snapshots stay the same whether it is empty or
        // not.
        if (relative == "默认文件夹")
            continue;
        if (QFileInfo(path).isDir()) {
            if (QDir(path).isEmpty())
                files << relative + '/';
            continue;
        }
        files << relative + '=' + readMacroObject(path).value("Name").toString();
    }
    files.sort();
    return files;
}

} // namespace

class TestKMacroTreeWidgetControl : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyLibraryShowsTheDefaultFolder();
    void rowsFollowFoldersThenFilesOldestFirst();
    void onlyMacroFilesAreListed();
    void newMacroTakesTheFirstFreeNumberAndStartsRenaming();
    void newMacroOnAFullDiskLeavesNoFileAndSaysSo();
    void newFolderTakesTheFirstFreeNumber();
    void contextMenuOffersWhatTheRowAllows_data();
    void contextMenuOffersWhatTheRowAllows();
    void moves_data();
    void moves();
    void moveRefusedWhenEveryFreeNameIsTaken();
    void moveKeepsTheSourceWhenTheCopyFails();
    void renamingAMacroChangesOnlyItsName();
    void folderNamesThatLeaveTheFolderAreRefused_data();
    void folderNamesThatLeaveTheFolderAreRefused();
    void nameFieldsStopAtEightCharacters();
    void longNamesShowWholeWithAPlainToolTip();
    void deleteEmptiesTheEditorOnlyForTheShownFile();
    void editorEmptiesWhenTheShownFileLeavesItsPlace_data();
    void editorEmptiesWhenTheShownFileLeavesItsPlace();
    void expandedFoldersStayExpandedAcrossRebuilds();
    void shareRefusesNamesLongerThanEight();
    void macroNameFiles_data();
    void macroNameFiles();

private:
    QStringList treeLines() const;
    void rightClick(const QString &relative);
    void leftClick(const QString &relative);
    QAction *moveTarget(const QString &relative) const;
    void move(const QString &source, const QString &targetFolder);
    QString abs(const QString &relative) const { return libraryRoot() + '/' + relative; }
    KMacroTreeWidgetItem *row(const QString &relative) const { return m_control->rowOfPath(abs(relative)); }
    QLineEdit *title(const QString &relative) const { return row(relative)->findChild<QLineEdit *>("mTitle"); }

    std::unique_ptr<AppDirFixture> m_app;
    std::unique_ptr<KMacroTreeWidget> m_tree;
    std::unique_ptr<KMacroTreeWidgetControl> m_control;
};

void TestKMacroTreeWidgetControl::init()
{
    m_app = std::make_unique<AppDirFixture>();
    m_tree = std::make_unique<KMacroTreeWidget>();
    m_tree->resize(406, 415);
    m_tree->show();
    // An active window is needed for the hasFocus checks on name fields after a rename starts.
    QApplication::setActiveWindow(m_tree.get());
    QVERIFY(QTest::qWaitForWindowActive(m_tree.get()));
    // The control is made unattached; each test calls setTreeWidget once its library is in place.
    m_control = std::make_unique<KMacroTreeWidgetControl>();
}

void TestKMacroTreeWidgetControl::cleanup()
{
    m_control.reset();
    m_tree.reset();
    m_app.reset();
}

// Renders the tree in iteration order as one line per item, indented two spaces per ancestor, with
// "<empty>" for an item that has no row widget.
QStringList TestKMacroTreeWidgetControl::treeLines() const
{
    QStringList lines;
    for (QTreeWidgetItemIterator it(m_tree.get()); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
            ++depth;
        auto *rowWidget = qobject_cast<KMacroTreeWidgetItem *>(m_tree->itemWidget(*it, 0));
        lines << QString(depth * 2, ' ') + (rowWidget ? rowWidget->data().name : QString("<empty>"));
    }
    return lines;
}

void TestKMacroTreeWidgetControl::leftClick(const QString &relative)
{
    QTreeWidgetItem *item = m_control->itemOfPath(abs(relative));
    QVERIFY(item);
    m_tree->scrollToItem(item);
    // Clicks the centre of the row, unlike the picker test, which clicks near its left edge.
    QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, Qt::NoModifier, m_tree->visualItemRect(item).center());
}

void TestKMacroTreeWidgetControl::rightClick(const QString &relative)
{
    // With an empty path the click goes to x 200 just above the viewport's bottom edge, reaching
    // the empty area when the rows do not fill the view.
    QPoint pos(200, m_tree->viewport()->height() - 2); // below the last row
    if (!relative.isEmpty()) {
        QTreeWidgetItem *item = m_control->itemOfPath(abs(relative));
        QVERIFY(item);
        m_tree->scrollToItem(item);
        pos = m_tree->visualItemRect(item).center();
    }
    emit m_tree->customContextMenuRequested(pos);
    // Fails the test if the request built no menu, so callers can use rightButtonMenu directly.
    QVERIFY(m_control->rightButtonMenu());
}

// Returns the direct entry in the move submenu whose data path equals the target, an empty
// relative path meaning the library root; it returns null when no such entry exists, e.g. when the
// folder is shown as a submenu of its own.
QAction *TestKMacroTreeWidgetControl::moveTarget(const QString &relative) const
{
    const QString path = relative.isEmpty() ? libraryRoot() : abs(relative);
    QMenu *moveMenu = nullptr;
    // Keeps the last action that carries a submenu.
    for (QAction *action : m_control->rightButtonMenu()->actions()) {
        if (action->menu())
            moveMenu = action->menu();
    }
    if (!moveMenu)
        return nullptr;
    const QList<KMacroActionMoveFolder *> actions = moveMenu->findChildren<KMacroActionMoveFolder *>();
    for (KMacroActionMoveFolder *action : actions) {
        if (action->data().path == path)
            return action;
    }
    return nullptr;
}

// Chooses the target in the "移动至" menu: an entry, or a folder with sub-folders itself.
void TestKMacroTreeWidgetControl::move(const QString &source, const QString &targetFolder)
{
    rightClick(source);
    if (QAction *action = moveTarget(targetFolder)) {
        action->trigger();
        return;
    }
    // No direct entry, so look for a nested submenu whose data path is the target folder.
    const QString path = abs(targetFolder);
    for (QAction *action : m_control->rightButtonMenu()->actions()) {
        if (!action->menu())
            continue;
        for (KMacroMenuMoveFolder *sub : action->menu()->findChildren<KMacroMenuMoveFolder *>()) {
            if (sub->data().path == path) {
                // A release on an empty part of the submenu picks the folder itself.
                sub->popup(QPoint(0, 0));
                QTest::mouseRelease(sub, Qt::LeftButton, Qt::NoModifier,
                                    QPoint(sub->width() / 2, sub->height() - 1));
                return;
            }
        }
    }
    // Reached only when neither an entry nor a submenu names the target.
    QFAIL(qPrintable("no move target " + targetFolder));
}

// ---- building the tree ---------------------------------------------------------------------

void TestKMacroTreeWidgetControl::emptyLibraryShowsTheDefaultFolder()
{
    // The fixture starts with no library folder at all.
    QVERIFY(!QFileInfo::exists(libraryRoot()));
    m_control->setTreeWidget(m_tree.get(), true);
    // Attaching the tree creates the default folder on disk.
    QVERIFY(QFileInfo(abs("默认文件夹")).isDir());
    QCOMPARE(treeLines(), QStringList{"默认文件夹"});
    // Checks that the default folder's row label has a style that names ab.png.
    QVERIFY(row("默认文件夹")->findChild<QLabel *>("label_2")->styleSheet().contains("ab.png"));
}

void TestKMacroTreeWidgetControl::rowsFollowFoldersThenFilesOldestFirst()
{
    QVERIFY(buildLibrary({"默认文件夹/d.json=默认宏", "B/", "A/", "A/sub/", "A/x.json=甲", "root.json=根",
                          "B/y.json=乙", "v1.2/", "A/sub/z.json=丙"}));
    QVERIFY(writeRaw(abs("B/broken.json"), "{\"Name\": "));
    // The broken file gets a later time than the rest of B, so it is expected after 乙.
    setModificationTime(abs("B/broken.json"), 1700000000);
    setModificationTime(abs("B"), 1600000002); // as buildLibrary left it
    m_control->setTreeWidget(m_tree.get(), true);

    // Folders first (the default one always on top), then files into their folders; a folder
    // shows its name up to the first dot; a file without a readable name is an empty line.
    QCOMPARE(treeLines(), (QStringList{"默认文件夹", "  默认宏", "B", "  乙", "  <empty>", "A", "  sub",
                                       "    丙", "  甲", "v1", "根"}));
}

// The leftover of a save killed before its rename, and a file of the user's, are no macros.
void TestKMacroTreeWidgetControl::onlyMacroFilesAreListed()
{
    QVERIFY(buildLibrary({"A/", "A/m.json=甲"}));
    // Valid macro bytes under a name with a suffix after ".json" must still not appear.
    QVERIFY(writeRaw(abs("A/新建宏8.json.rMvQtC"), macroFileBytes("新建宏8", {"k65d"})));
    QVERIFY(writeRaw(abs("notes.txt"), "mine"));
    m_control->setTreeWidget(m_tree.get(), true);
    QCOMPARE(treeLines(), (QStringList{"默认文件夹", "A", "  甲"}));
}

void TestKMacroTreeWidgetControl::newMacroTakesTheFirstFreeNumberAndStartsRenaming()
{
    // 新建宏1 and 新建宏3 are taken, so the first free number is 2.
    QVERIFY(buildLibrary({"A/", "A/新建宏1.json", "A/新建宏3.json"}));
    m_control->setTreeWidget(m_tree.get(), true);
    m_control->slotAddMacro(abs("A"));

    const QString created = abs("A/新建宏2.json");
    const QJsonObject object = readMacroObject(created);
    QCOMPARE(object.value("Name").toString(), QString("新建宏2"));
    QCOMPARE(object.value("RepeatTimes").toInt(), 1);
    QCOMPARE(object.value("MacroType").toInt(), 0);
    QCOMPARE(object.value("IgnoreDelayTime").toInt(), 0);
    // A new macro is written without a "Macro" key.
    QVERIFY(!object.contains("Macro"));
    QVERIFY(title("A/新建宏2.json")->isEnabled());
    // An enabled, focused title field shows the rename has started.
    QVERIFY(title("A/新建宏2.json")->hasFocus());

    // "新建宏" of the page goes to the library root, not the default folder.
    m_control->slotAddMacro(QString());
    QVERIFY(QFileInfo::exists(abs("新建宏1.json")));
}

// "新建宏" when the disk is full: the write fails half-way (a file size limit stands in for
// the full disk). No file that cannot be read is left in the library, and the user is told.
void TestKMacroTreeWidgetControl::newMacroOnAFullDiskLeavesNoFileAndSaysSo()
{
    QVERIFY(buildLibrary({"A/", "A/m.json=甲"}));
    m_control->setTreeWidget(m_tree.get(), true);
    TipsSpy tips;
    {
        // The limit is 16 bytes and lasts only for this block, so the checks below run without it.
        FileSizeLimit full(16);
        QVERIFY(full.isValid());
        rightClick("A");
        QAction *add = nullptr;
        for (QAction *action : m_control->rightButtonMenu()->actions()) {
            if (action->text() == "新建宏")
                add = action;
        }
        QVERIFY(add);
        add->trigger();
    }
    QCOMPARE(libraryFiles(), QStringList{"A/m.json=甲"});
    // Listing hidden files too shows no leftover from the failed write next to m.json.
    QCOMPARE(QDir(abs("A")).entryList(QDir::Files | QDir::Hidden), QStringList{"m.json"});
    QCOMPARE(tips.texts(), QStringList{"文件写入失败"});
    QCOMPARE(treeLines(), (QStringList{"默认文件夹", "A", "  甲"}));
}

void TestKMacroTreeWidgetControl::newFolderTakesTheFirstFreeNumber()
{
    // 新文件夹1 is taken, so the new folder is expected as 新文件夹2.
    QVERIFY(buildLibrary({"新文件夹1/"}));
    m_control->setTreeWidget(m_tree.get(), true);
    rightClick(QString());
    m_control->rightButtonMenu()->actions().at(1)->trigger(); // "新建文件夹"
    QVERIFY(QFileInfo(abs("新文件夹2")).isDir());
    QVERIFY(title("新文件夹2")->isEnabled());
}

void TestKMacroTreeWidgetControl::contextMenuOffersWhatTheRowAllows_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QStringList>("entries");

    // The default folder offers no rename, delete or move, just like the empty area.
    QTest::newRow("default folder") << "默认文件夹" << QStringList{"新建宏", "新建文件夹"};
    QTest::newRow("other folder") << "A" << QStringList{"重命名", "新建宏", "新建文件夹", "删除", "移动至"};
    QTest::newRow("macro") << "A/x.json" << QStringList{"重命名", "删除", "移动至"};
    QTest::newRow("empty area") << "" << QStringList{"新建宏", "新建文件夹"};
}

void TestKMacroTreeWidgetControl::contextMenuOffersWhatTheRowAllows()
{
    QFETCH(QString, clicked);
    QVERIFY(buildLibrary({"A/", "A/x.json"}));
    m_control->setTreeWidget(m_tree.get(), true);
    rightClick(clicked);
    QStringList entries;
    for (QAction *action : m_control->rightButtonMenu()->actions())
        entries << action->text();
    QTEST(entries, "entries");
    // Closing the menu leaves no open popup for the next data row.
    m_control->rightButtonMenu()->close();
}

// ---- moving -------------------------------------------------------------------------------------

void TestKMacroTreeWidgetControl::moves_data()
{
    QTest::addColumn<QStringList>("library");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("after"); // every file with its Name

    // B already holds m.json, so the moved macro is saved as m0.json and B's own file keeps its
    // name.
    QTest::newRow("macro into a folder holding the same file name")
        << QStringList{"A/", "B/", "A/m.json=甲", "B/m.json=乙"} << "A/m.json" << "B"
        << QStringList{"A/", "B/m.json=乙", "B/m0.json=甲"};
    QTest::newRow("macro to the root")
        << QStringList{"A/", "A/m.json=甲"} << "A/m.json" << "" << QStringList{"A/", "m.json=甲"};
    // Refused, so nothing changes; A/s is left out of the expected list because it still holds t.
    QTest::newRow("folder into its own sub-folder is refused")
        << QStringList{"A/", "A/s/", "A/s/t/", "A/m.json=甲"} << "A" << "A/s"
        << QStringList{"A/m.json=甲", "A/s/t/"};
    QTest::newRow("folder into the folder that holds it changes nothing")
        << QStringList{"P/", "P/A/", "P/A/m.json=甲"} << "P/A" << "P" << QStringList{"P/A/m.json=甲"};
    // "X10" starts with the text "X1", yet it is a sibling, not a sub-folder, so the move goes
    // ahead.
    QTest::newRow("X1 into its sibling X10")
        << QStringList{"X1/", "X10/", "X1/m.json=甲"} << "X1" << "X10" << QStringList{"X10/X1/m.json=甲"};
    QTest::newRow("folder with an empty sub-folder keeps it")
        << QStringList{"A/", "A/empty/", "B/", "A/m.json=甲"} << "A" << "B"
        << QStringList{"B/A/empty/", "B/A/m.json=甲"};
    // A same-named folder is merged; same-named macros are kept, the moved one takes a free name.
    QTest::newRow("folder onto a same-named folder merges")
        << QStringList{"A/", "B/", "B/A/", "A/m.json=甲", "A/n.json=丁", "B/A/m.json=乙"} << "A" << "B"
        << QStringList{"B/A/m.json=乙", "B/A/m0.json=甲", "B/A/n.json=丁"};
}

void TestKMacroTreeWidgetControl::moves()
{
    QFETCH(QStringList, library);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QVERIFY(buildLibrary(library));
    m_control->setTreeWidget(m_tree.get(), true);
    move(source, target);
    QFETCH(QStringList, after);
    QCOMPARE(libraryFiles().join(' '), after.join(' '));
}

void TestKMacroTreeWidgetControl::moveRefusedWhenEveryFreeNameIsTaken()
{
    QVERIFY(buildLibrary({"A/", "B/", "A/m.json=甲", "B/m.json=乙"}));
    // Writes m0.json through m9998.json, 9999 files, beside B's m.json.
    for (int i = 0; i <= 9998; ++i)
        QVERIFY(writeRaw(abs(QString("B/m%1.json").arg(i)), "{}"));
    // m5000.json is compared afterwards to show the refused move overwrote no existing file.
    const QByteArray before = readRaw(abs("B/m5000.json"));
    m_control->setTreeWidget(m_tree.get(), true);
    move("A/m.json", "B");
    QCOMPARE(readMacroObject(abs("A/m.json")).value("Name").toString(), QString("甲"));
    QCOMPARE(readMacroObject(abs("B/m.json")).value("Name").toString(), QString("乙"));
    QCOMPARE(readRaw(abs("B/m5000.json")), before);
}

void TestKMacroTreeWidgetControl::moveKeepsTheSourceWhenTheCopyFails()
{
    QVERIFY(buildLibrary({"A/", "B/", "A/m.json=甲", "A/n.json=丁"}));
    m_control->setTreeWidget(m_tree.get(), true);
    {
        // B is made 0555 for this block; the test is skipped where that mode does not stop
        // writing.
        ReadOnlyForTest readOnly(m_app->path(), abs("B"), 0555);
        if (!readOnly.permissionsApply())
            QSKIP("cannot take write rights here");
        move("A", "B");
    }
    // The source folder survives whole and B stays empty.
    QCOMPARE(libraryFiles(), (QStringList{"A/m.json=甲", "A/n.json=丁", "B/"}));
}

// ---- renaming -----------------------------------------------------------------------------------

void TestKMacroTreeWidgetControl::renamingAMacroChangesOnlyItsName()
{
    QVERIFY(buildLibrary({"A/", "A/m.json=甲"}));
    const QJsonObject before = readMacroObject(abs("A/m.json"));
    m_control->setTreeWidget(m_tree.get(), true);
    rightClick("A/m.json");
    m_control->rightButtonMenu()->actions().at(0)->trigger(); // "重命名"
    QLineEdit *field = title("A/m.json");
    QVERIFY(field->hasFocus());
    // Markup is typed to check that it is stored and shown as plain text.
    QTest::keyClicks(field, "<b>x</b>");
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(readMacroObject(abs("A/m.json")).value("Name").toString(), QString("<b>x</b>"));
    QJsonObject expected = before;
    expected.insert("Name", "<b>x</b>");
    // The whole object is compared, so any key other than Name that changed would fail.
    QCOMPARE(readMacroObject(abs("A/m.json")), expected);
    QTRY_COMPARE(title("A/m.json")->text(), QString("<b>x</b>")); // shown as typed, not as markup
}

void TestKMacroTreeWidgetControl::folderNamesThatLeaveTheFolderAreRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("parent") << "../x";
    QTest::newRow("slash") << "a/b";
    // An empty name is refused, like the path-like ones above.
    QTest::newRow("empty") << "";
}

void TestKMacroTreeWidgetControl::folderNamesThatLeaveTheFolderAreRefused()
{
    QFETCH(QString, typed);
    QVERIFY(buildLibrary({"A/", "A/m.json=甲"}));
    m_control->setTreeWidget(m_tree.get(), true);
    rightClick("A");
    m_control->rightButtonMenu()->actions().at(0)->trigger();
    QLineEdit *field = title("A");
    field->selectAll();
    field->del();
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
    QCoreApplication::processEvents(); // the rename reaches the control queued
    // A refused name puts the old folder name back in the field.
    QTRY_COMPARE(title("A")->text(), QString("A"));
    QCOMPARE(libraryFiles(), QStringList{"A/m.json=甲"});
    // Checks that "../x" created no x in ConfigFiles under the app directory.
    QVERIFY(!QFileInfo::exists(m_app->path() + "/ConfigFiles/x"));
}

void TestKMacroTreeWidgetControl::nameFieldsStopAtEightCharacters()
{
    QVERIFY(buildLibrary({"A/", "A/m.json=甲"}));
    m_control->setTreeWidget(m_tree.get(), true);
    QLineEdit *field = title("A/m.json");
    // Starts the rename directly, without the context menu.
    row("A/m.json")->beginRename();
    // Nine characters typed, eight kept.
    QTest::keyClicks(field, "123456789");
    QCOMPARE(field->text(), QString("12345678"));

    // A name erased and confirmed comes back and asks for nothing.
    QSignalSpy renamed(row("A/m.json"), &KMacroTreeWidgetItem::sig_item2);
    field->clear();
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), QString("甲"));
    // sig_item2 is not emitted when the field is cleared and confirmed.
    QCOMPARE(renamed.count(), 0);
}

void TestKMacroTreeWidgetControl::longNamesShowWholeWithAPlainToolTip()
{
    // Holds markup and an entity, so a tooltip rendered as HTML would differ from the raw name.
    const QString name = "<b>Twenty</b> chars&amp;";
    QVERIFY(buildLibrary({"m.json=" + name}));
    m_control->setTreeWidget(m_tree.get(), true);
    QLineEdit *field = title("m.json");
    QCOMPARE(field->text(), name);
    // The name is shown whole in the field, and the placeholder text is also set.
    QVERIFY(!field->placeholderText().isEmpty());
    QTextDocument shown;
    shown.setHtml(field->toolTip());
    // Rendering the tooltip as HTML gives back the raw name, so the tooltip escapes it.
    QCOMPARE(shown.toPlainText(), name);
}

// ---- delete, expand, share --------------------------------------------------------------------

void TestKMacroTreeWidgetControl::deleteEmptiesTheEditorOnlyForTheShownFile()
{
    QVERIFY(buildLibrary({"A/", "A/m.json=甲", "B/", "B/n.json=乙"}));
    m_control->setTreeWidget(m_tree.get(), true);
    // sigItemClicked carries the path the editor should show, or an empty string to empty it.
    QSignalSpy clicked(m_control.get(), &KMacroTreeWidgetControl::sigItemClicked);
    leftClick("A/m.json");
    QCOMPARE(clicked.takeFirst().at(0).toString(), abs("A/m.json"));

    rightClick("B");
    // Deleting a folder that does not hold the shown file must not empty the editor.
    m_control->rightButtonMenu()->actions().at(3)->trigger(); // "删除" of another folder
    QVERIFY(!QFileInfo::exists(abs("B")));
    QCOMPARE(clicked.count(), 0);

    rightClick("A/m.json");
    // A macro's menu has "删除" at index 1, a folder's at index 3.
    m_control->rightButtonMenu()->actions().at(1)->trigger(); // "删除"
    QVERIFY(!QFileInfo::exists(abs("A/m.json")));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toString(), QString());
}

// The editor saves to the path it was given: once the file is gone from there (its folder
// deleted, renamed or moved, or the file moved), it must not go on showing it as if saved.
void TestKMacroTreeWidgetControl::editorEmptiesWhenTheShownFileLeavesItsPlace_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("its folder deleted") << "delete A";
    QTest::newRow("its folder renamed") << "rename A";
    QTest::newRow("moved to another folder") << "move A/m.json";
    QTest::newRow("its folder moved into another") << "move A";
}

void TestKMacroTreeWidgetControl::editorEmptiesWhenTheShownFileLeavesItsPlace()
{
    QFETCH(QString, operation);
    QVERIFY(buildLibrary({"A/", "A/m.json=甲", "B/", "B/n.json=乙"}));
    m_control->setTreeWidget(m_tree.get(), true);
    QSignalSpy clicked(m_control.get(), &KMacroTreeWidgetControl::sigItemClicked);
    leftClick("A/m.json");
    QCOMPARE(clicked.takeFirst().at(0).toString(), abs("A/m.json"));

    // The first word picks the operation and the rest is the relative path it acts on.
    const QString verb = operation.section(' ', 0, 0);
    const QString what = operation.section(' ', 1);
    if (verb == "delete") {
        rightClick(what);
        m_control->rightButtonMenu()->actions().at(3)->trigger(); // "删除"
    } else if (verb == "rename") {
        rightClick(what);
        m_control->rightButtonMenu()->actions().at(0)->trigger(); // "重命名"
        QLineEdit *field = title(what);
        field->selectAll();
        field->del();
        QTest::keyClicks(field, "C");
        QTest::keyClick(field, Qt::Key_Return);
    } else {
        move(what, "B");
    }
    // QTRY_ waits, as a rename reaches the control through a queued connection.
    QTRY_VERIFY(!QFileInfo::exists(abs("A/m.json")));
    QTRY_COMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toString(), QString());
}

void TestKMacroTreeWidgetControl::expandedFoldersStayExpandedAcrossRebuilds()
{
    QVERIFY(buildLibrary({"A/", "A/m.json=甲", "B/", "B/n.json=乙"}));
    m_control->setTreeWidget(m_tree.get(), true);
    m_control->itemOfPath(abs("B"))->setExpanded(true);
    // The rebuild restores expansion per folder path, so only B comes back expanded.
    m_control->reloadWidgetView();
    QVERIFY(m_control->itemOfPath(abs("B"))->isExpanded());
    QVERIFY(!m_control->itemOfPath(abs("A"))->isExpanded());
}

void TestKMacroTreeWidgetControl::shareRefusesNamesLongerThanEight()
{
    TipsSpy tips;
    QVERIFY(buildLibrary({"A/", "A/m.json=123456789"}));
    m_control->setTreeWidget(m_tree.get(), true);
    QTest::mouseClick(row("A/m.json")->findChild<QPushButton *>("mShareBtn"), Qt::LeftButton);
    // The nine-character name blocks sharing, and the one tip shown carries the eight-character
    // limit.
    QTRY_COMPARE(tips.shown(), QStringList{"限制最大名称8个字符/1/2000"});
}

// ---- "Name" of macro files ---------------------------------------------------------------------

void TestKMacroTreeWidgetControl::macroNameFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("written");

    // Only a JSON object with a Name reads as a name and accepts a new one.
    QTest::newRow("macro") << QByteArray("{\"Name\":\"甲\",\"Macro\":[]}") << true << "甲" << true;
    QTest::newRow("broken JSON") << QByteArray("{\"Name\":\"甲\",") << true << "" << false;
    QTest::newRow("no Name") << QByteArray("{\"Macro\":[]}") << true << "" << false;
    QTest::newRow("array") << QByteArray("[1,2]") << true << "" << false;
    // The bytes are fine, but the file is made unreadable before it is read.
    QTest::newRow("cannot be opened") << QByteArray("{\"Name\":\"甲\"}") << false << "" << false;
}

void TestKMacroTreeWidgetControl::macroNameFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    const QString path = abs("A/m.json");
    QVERIFY(writeRaw(path, bytes));
    std::unique_ptr<AsUnprivilegedUser> user;
    if (!readable) {
        // Mode 0 plus an unprivileged user stops the file from being opened; the test is skipped
        // where that cannot be arranged.
        setMode(path, 0);
        user = std::make_unique<AsUnprivilegedUser>(m_app->path());
        if (!user->permissionsApply())
            QSKIP("cannot take read rights here");
    }
    QTEST(readMacroName(path), "name");
    QTEST(writeMacroName(path, "乙"), "written");
    user.reset();
    // Rights are given back before the file content is checked.
    setMode(path, 0644);
    QFETCH(bool, written);
    if (!written)
        QCOMPARE(readRaw(path), bytes);
    else
        QCOMPARE(readMacroObject(path).value("Name").toString(), QString("乙"));
}

QTEST_MAIN(TestKMacroTreeWidgetControl)
#include "tst_KMacroTreeWidgetControl.moc"
