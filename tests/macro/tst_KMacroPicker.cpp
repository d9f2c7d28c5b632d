/*
 * Tests the picker control that lets a user tick macro files in a tree, up to a maximum number.
 * init writes a small library and shows a tree widget; each test then attaches a
 * KMacroTreeWidgetWithoutShareControl to that tree, clicks rows through the viewport and reads
 * back the ticked paths or the row checkboxes. cleanup releases the tree before the directory
 * fixture, the reverse of the order init made them.
 */
#include "MacroTestSupport.h"

#include "macro/KMacroTreeWidget.h"
#include "macro/KMacroTreeWidgetItemFileWithoutShare.h"
#include "macro/KMacroTreeWidgetWithoutShareControl.h"

#include <QCheckBox>
#include <QMenu>
#include <QtTest>

#include <memory>

class TestKMacroPicker : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tickRules_data();
    void tickRules();
    void listsNamesAndOffersNoMenu();

private:
    void click(const QString &relative);
    QString abs(const QString &relative) const { return libraryRoot() + '/' + relative; }

    std::unique_ptr<AppDirFixture> m_app;
    std::unique_ptr<KMacroTreeWidget> m_tree;
};

void TestKMacroPicker::init()
{
    m_app = std::make_unique<AppDirFixture>();
    QVERIFY(buildLibrary({"默认文件夹/a.json=A", "F/", "F/b.json=B", "c.json=C", "d.json=D"}));
    // Written raw rather than through buildLibrary, so this file has no readable Name and gets a
    // tree line without a row widget.
    QVERIFY(writeRaw(abs("e.json"), "not a macro"));
    m_tree = std::make_unique<KMacroTreeWidget>();
    m_tree->resize(362, 400);
    m_tree->show();
    // Waiting for exposure lets visualItemRect and the mouse clicks in click() hit laid-out rows.
    QVERIFY(QTest::qWaitForWindowExposed(m_tree.get()));
}

void TestKMacroPicker::cleanup()
{
    m_tree.reset();
    m_app.reset();
}

// Finds the tree item for a relative path by comparing each row widget's path with the absolute
// path; e.json has no row widget, so it is matched as the one top-level leaf without one.
void TestKMacroPicker::click(const QString &relative)
{
    QTreeWidgetItem *found = nullptr;
    for (QTreeWidgetItemIterator it(m_tree.get()); *it; ++it) {
        auto *row = qobject_cast<KMacroTreeWidgetItem *>(m_tree->itemWidget(*it, 0));
        if (row && row->data().path == abs(relative))
            found = *it;
        else if (!row && relative == "e.json" && !(*it)->parent() && (*it)->childCount() == 0)
            found = *it; // the file without a readable name is the only line without a row
    }
    QVERIFY2(found, qPrintable(relative));
    m_tree->scrollToItem(found);
    // Over the box and the start of the name, where the row lets clicks through to the tree.
    const QRect rect = m_tree->visualItemRect(found);
    // Eight pixels in from the item's left edge, at its vertical centre.
    QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(rect.left() + 8, rect.center().y()));
}

void TestKMacroPicker::tickRules_data()
{
    QTest::addColumn<int>("maxChecked");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("ticked"); // tree order

    QTest::newRow("one: ticking B unticks A") << 1 << QStringList{"默认文件夹/a.json", "F/b.json"}
                                              << QStringList{"F/b.json"};
    QTest::newRow("one: clicking the ticked row unticks it") << 1 << QStringList{"F/b.json", "F/b.json"}
                                                             << QStringList{};
    // With three allowed, the fourth tick on F/b.json drops the default folder's a.json, because
    // that folder sits at the top of the tree; c.json and d.json stay.
    QTest::newRow("three: a fourth unticks the topmost")
        << 3 << QStringList{"c.json", "默认文件夹/a.json", "d.json", "F/b.json"}
        << QStringList{"F/b.json", "c.json", "d.json"};
    QTest::newRow("paths come in tree order") << 4 << QStringList{"d.json", "F/b.json", "默认文件夹/a.json"}
                                              << QStringList{"默认文件夹/a.json", "F/b.json", "d.json"};
    // Clicking the folder F leaves c.json as the only tick.
    QTest::newRow("a folder changes no tick") << 1 << QStringList{"c.json", "F"} << QStringList{"c.json"};
    QTest::newRow("a file without a name cannot be ticked") << 1 << QStringList{"e.json"} << QStringList{};
}

void TestKMacroPicker::tickRules()
{
    QFETCH(int, maxChecked);
    QFETCH(QStringList, clicks);
    KMacroTreeWidgetWithoutShareControl picker(this, maxChecked);
    picker.setTreeWidget(m_tree.get(), true);
    // Expanding everything gives F/b.json and the default folder's file a visible rect to click.
    m_tree->expandAll();
    for (const QString &relative : clicks)
        click(relative);
    QStringList ticked;
    for (const QString &path : picker.getCheckedFilePaths())
        ticked << path.mid(libraryRoot().size() + 1);
    QTEST(ticked, "ticked");
}

void TestKMacroPicker::listsNamesAndOffersNoMenu()
{
    KMacroTreeWidgetWithoutShareControl picker(this, 1);
    picker.setTreeWidget(m_tree.get(), true);
    QStringList names;
    // Collects every checkbox label in the tree; the expected list holds only the four readable
    // macro names, so neither folders nor e.json add a label.
    for (QCheckBox *box : m_tree->findChildren<QCheckBox *>())
        names << box->text();
    names.sort();
    QCOMPARE(names, (QStringList{"A", "B", "C", "D"}));
    emit m_tree->customContextMenuRequested(QPoint(10, 10));
    // After a context-menu request the picker still has no menu.
    QVERIFY(!picker.rightButtonMenu());
}

QTEST_MAIN(TestKMacroPicker)
#include "tst_KMacroPicker.moc"
