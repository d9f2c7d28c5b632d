/*
 * Drives a KMacroView through its real widgets against a macro library on disk that AppDirFixture
 * makes fresh for each test. The checks cover rows appearing on first show, clicks on tree rows
 * filling the editor, and the effect of saving, reloading, deleting and the add and hot-recommend
 * buttons on files, the tree and the editor. Widgets are found by object name, and tree rows are
 * found by absolute path through the view's tree control, so a test builds its library before it
 * constructs the view.
 */
#include "MacroTestSupport.h"

#include "macro/KMacroEditWidget.h"
#include "macro/KMacroTreeWidget.h"
#include "macro/KMacroTreeWidgetControl.h"
#include "macro/KMacroTreeWidgetItem.h"
#include "macro/KMacroView.h"
#include "profile/stores/MouseConfigControl.h"

#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <memory>

// Every slot gets a new fixture from init and builds its own view; the helpers turn
// library-relative paths into the absolute paths the tree control is keyed by.
class TestKMacroView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstShowMakesTheRowsWithTheDefaultFolderOnDisk();
    void clickingAMacroShowsItAndSavingSelectsIt();
    void newMacroButtonCreatesInTheRoot();
    void reloadAfterDownloadsEmptiesTheEditor();
    void deletingTheShownMacroEmptiesTheEditor();
    void hotButtonAsksForTheSharedMacros();

private:
    // Finds the row through the tree control, so the path must be under libraryRoot() and written
    // with forward slashes.
    void clickRow(const QString &relative);
    // Joins with '/', so "A/n.json" becomes libraryRoot() + "/A/n.json"; the argument must not
    // start with a slash.
    QString abs(const QString &relative) const { return libraryRoot() + '/' + relative; }
    // Looked up by object name on each call; the result is null if the view has no such child.
    KMacroEditWidget *editor() const { return m_view->findChild<KMacroEditWidget *>("mMacroRight"); }
    KMacroTreeWidget *tree() const { return m_view->findChild<KMacroTreeWidget *>("mTreeWidget"); }

    // Declared before m_view, and cleanup resets them in the reverse order.
    std::unique_ptr<AppDirFixture> m_app;
    std::unique_ptr<KMacroView> m_view;
};

void TestKMacroView::init()
{
    m_app = std::make_unique<AppDirFixture>();
    // Set on the singleton in init, so it is in place before any test constructs its view.
    MouseConfigControl::instance()->setMouseType(MouseType_Osprey);
}

void TestKMacroView::cleanup()
{
    // The view goes first, while the fixture's directory still exists.
    m_view.reset();
    m_app.reset();
}

void TestKMacroView::clickRow(const QString &relative)
{
    QTreeWidgetItem *item = m_view->treeControl()->itemOfPath(abs(relative));
    // On a missing row the failure is recorded and only this helper returns; the calling test goes
    // on to its next check.
    QVERIFY2(item, qPrintable(relative));
    // Scrolling first keeps the row's rect inside the viewport, so the click lands on the row.
    tree()->scrollToItem(item);
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree()->visualItemRect(item).center());
}

void TestKMacroView::firstShowMakesTheRowsWithTheDefaultFolderOnDisk()
{
    m_view = std::make_unique<KMacroView>();
    // Rows come when the page is first shown, not while the window is built.
    QCOMPARE(tree()->topLevelItemCount(), 0);
    m_view->show();
    // The fixture starts with an empty library, so the folder can only come from showing the view.
    QVERIFY(QFileInfo(abs("默认文件夹")).isDir());
    QCOMPARE(tree()->topLevelItemCount(), 1);
    QVERIFY(editor()->currentFilePath().isEmpty());
}

void TestKMacroView::clickingAMacroShowsItAndSavingSelectsIt()
{
    QVERIFY(buildLibrary({"A/", "A/m.json=甲", "A/n.json=乙"}));
    m_view = std::make_unique<KMacroView>();
    m_view->show();
    // Waiting for exposure lets the synthetic mouse clicks reach the viewport.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    // Attached after show, so takeFirst() returns the signal from the click below.
    QSignalSpy selected(m_view.get(), &KMacroView::sigSelectItem);
    // Children of folder A have no visible rect until it is expanded.
    tree()->expandAll();
    clickRow("A/n.json");
    QCOMPARE(editor()->currentFilePath(), abs("A/n.json"));
    QCOMPARE(selected.takeFirst().at(0).toString(), abs("A/n.json"));

    // A save rebuilds the tree and selects the saved macro.
    QTest::mouseClick(editor()->findChild<QPushButton *>("mKeySwitch"), Qt::LeftButton);
    // Reading the file back shows that the save wrote MacroType 2.
    QCOMPARE(readMacroObject(abs("A/n.json")).value("MacroType").toInt(), 2);
    QCOMPARE(tree()->currentItem(), m_view->treeControl()->itemOfPath(abs("A/n.json")));

    // Clicking a folder row leaves the editor without a file.
    clickRow("A");
    QVERIFY(editor()->currentFilePath().isEmpty());
}

void TestKMacroView::newMacroButtonCreatesInTheRoot()
{
    m_view = std::make_unique<KMacroView>();
    m_view->show();
    QTest::mouseClick(m_view->findChild<QPushButton *>("mAddMacroBtn"), Qt::LeftButton);
    QVERIFY(QFileInfo::exists(abs("新建宏1.json")));
    // The default folder exists after show, yet the new macro still goes to the root.
    QVERIFY(!QFileInfo::exists(abs("默认文件夹/新建宏1.json")));
    QVERIFY(m_view->treeControl()->rowOfPath(abs("新建宏1.json")));
}

void TestKMacroView::reloadAfterDownloadsEmptiesTheEditor()
{
    QVERIFY(buildLibrary({"m.json=甲"}));
    m_view = std::make_unique<KMacroView>();
    m_view->show();
    clickRow("m.json");
    QVERIFY(!editor()->currentFilePath().isEmpty());
    // Written behind the view's back, so the tree only sees it after slotReloadView().
    QVERIFY(writeRaw(abs("默认文件夹/new.json"), macroFileBytes("新", {})));
    m_view->slotReloadView();
    QVERIFY(editor()->currentFilePath().isEmpty());
    QVERIFY(m_view->treeControl()->rowOfPath(abs("默认文件夹/new.json")));
}

void TestKMacroView::deletingTheShownMacroEmptiesTheEditor()
{
    QVERIFY(buildLibrary({"m.json=甲"}));
    m_view = std::make_unique<KMacroView>();
    m_view->show();
    clickRow("m.json");
    QTreeWidgetItem *item = m_view->treeControl()->itemOfPath(abs("m.json"));
    // The signal is emitted directly at the row's centre so that the tree control builds its menu
    // for that item.
    emit tree()->customContextMenuRequested(tree()->visualItemRect(item).center());
    m_view->treeControl()->rightButtonMenu()->actions().at(1)->trigger(); // "删除"
    QVERIFY(!QFileInfo::exists(abs("m.json")));
    QVERIFY(editor()->currentFilePath().isEmpty());
}

void TestKMacroView::hotButtonAsksForTheSharedMacros()
{
    m_view = std::make_unique<KMacroView>();
    m_view->show();
    QList<ItemType> asked;
    // The lambda collects every emission, so the comparison also proves the signal came exactly
    // once.
    connect(m_view.get(), &KMacroView::sigJumpToSharePage, this, [&](ItemType type) { asked << type; });
    QTest::mouseClick(m_view->findChild<QPushButton *>("pushButton_HotRecommend"), Qt::LeftButton);
    QCOMPARE(asked, QList<ItemType>{ItemTypeMacro});
}

QTEST_MAIN(TestKMacroView)
#include "tst_KMacroView.moc"
