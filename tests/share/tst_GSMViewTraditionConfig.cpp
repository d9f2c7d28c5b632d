/*
 * Tests the traditional configuration list panel against configuration files written to the
 * fixture's user folder. Each test writes files with writeConfigs, rebuilds the view with
 * updateWidgetData for the one mouse type, then drives it by clicks and keys. It then reads back
 * the rows through namesOf, the files on disk and the fixture's tip texts. Warning dialogs are
 * answered through the fixture's modal helper, whose expectation must be registered before the
 * click that opens the dialog, since the answer runs while the dialog is up.
 */
#include "SharingFixture.h"
#include "common/TypeText.h"

#include "share/GSMDialogWarning.h"
#include "share/GSMListWidgetItemWithText.h"
#include "share/GSMViewSmartConfig.h"
#include "share/GSMViewTraditionConfig.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include <memory>

namespace {

// Every path from userConfigPath and every updateWidgetData call here use this one type, so the
// files written and the files the view reads agree.
constexpr MouseType Type = MouseType_Plover;

// Written one after the other with distinct times, oldest first: an order of their own that
// the list must not take over.
void writeConfigs(const QList<QPair<int, QString>> &configs)
{
    // Starting an hour back and stepping 60 s per file keeps every modification time in the past
    // and distinct; three files get now-3600, now-3540 and now-3480 s.
    QDateTime when = QDateTime::currentDateTime().addSecs(-3600);
    for (const auto &config : configs) {
        // A failing QVERIFY returns from this helper only, not from the calling test.
        QVERIFY(writeUserConfig(Type, config.first, config.second));
        QFile file(userConfigPath(Type, config.first));
        // The file is opened again after writing because QFileDevice::setFileTime works on an open
        // file.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
        when = when.addSecs(60);
    }
}

// Each entry becomes name#localId, so one comparison checks both the order and which file each row
// came from.
QStringList namesOf(const GSMViewTraditionConfig &view)
{
    QStringList names;
    for (const TransferModel &entry : view.entries())
        names << entry.configName + "#" + QString::number(entry.localId);
    return names;
}

// Queues an answer for the next GSMDialogWarning: the button is found by object name and clicked
// while the dialog is open. The pointer is kept until then, so it must outlive the dialog.
void answerWarning(ModalDialogs &modal, const char *button)
{
    modal.expect<GSMDialogWarning>([button](GSMDialogWarning *d) {
        QTest::mouseClick(d->findChild<QPushButton *>(button), Qt::LeftButton);
    });
}

} // namespace

class TestGSMViewTraditionConfig : public QObject
{
    Q_OBJECT

private slots:
    // start runs once for the program; beginTest and endTest bracket each test.
    void initTestCase() { QVERIFY(m_fx.start()); }
    void init()
    {
        m_fx.beginTest();
        // -1 matches none of the positive ids written here, so no row starts out as the selected
        // configuration.
        MouseConfigControl::instance()->setSelectConfigId(-1);
        m_view = std::make_unique<GSMViewTraditionConfig>();
    }
    void cleanup()
    {
        // The view is destroyed before endTest, so it never outlives the fixture state it was
        // built from.
        m_view.reset();
        m_fx.endTest();
    }

    void defaultFirstThenByNumber()
    {
        // Written out of order (10, 3, 1, 7, 2, 12), the list still comes out as the default first
        // and then by id: 1, 3, 7, 10, 12. The unnamed file 2 is left out.
        writeConfigs({{10, "第十"}, {3, "第三"}, {1, "默认配置"}, {7, "第七"}, {2, QString()}, {12, "十二"}});
        // A file that is not JSON at id 9 must be skipped, not shown as a row.
        QVERIFY(writeRaw(userConfigPath(Type, 9), "not json"));
        m_view->updateWidgetData(Type);
        QCOMPARE(namesOf(*m_view), QStringList({"默认配置#1", "第三#3", "第七#7", "第十#10", "十二#12"}));
        // The widget list matches the entries one for one: five rows, with no row for either
        // skipped file.
        QCOMPARE(list()->count(), 5);
    }

    // Rows get their widgets as they come into view: a list of hundreds costs what its names cost.
    void rowsAreMadeAsTheyComeIntoView()
    {
        // Forty configurations: the default at id 1 and 配置2 to 配置40.
        QList<QPair<int, QString>> configs{{1, "默认配置"}};
        for (int id = 2; id <= 40; ++id)
            configs.append({id, QStringLiteral("配置%1").arg(id)});
        writeConfigs(configs);
        // Rebuilt while hidden, as at a mouse's arrival, then slid in.
        m_view->resize(343, 519);
        m_view->updateWidgetData(Type);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QCOMPARE(m_view->entries().size(), 40);
        // At this size only the first seven rows are on screen, and each of them already has its
        // widget.
        QCOMPARE(titlesInView(), QStringList({"默认配置", "配置2", "配置3", "配置4", "配置5", "配置6", "配置7"}));
        // The last row (index 39) is out of view and so has no widget yet.
        QVERIFY(!list()->itemWidget(list()->item(39)));

        list()->scrollToBottom();
        const QStringList atTheEnd = titlesInView();
        QCOMPARE(atTheEnd.last(), QString("配置40"));
        // After scrolling, every row in view must have its widget; "?" marks one shown without.
        QVERIFY2(!atTheEnd.contains("?"), qPrintable(atTheEnd.join(',')));
    }

    void addAppendsTheNextFreeNameAndScrollsToIt()
    {
        // The factory file is the source an added configuration is copied from; the next test
        // shows that Add does nothing without it.
        QVERIFY(writeRaw(factoryConfigPath(Type), configBytes("出厂")));
        // Ids 1 to 8 are taken and 新配置1 is in use, so the added file is expected at id 9 under the
        // name 新配置2.
        writeConfigs({{1, "默认配置"}, {2, "新配置1"}, {3, "a"}, {4, "b"}, {5, "c"}, {6, "d"}, {7, "e"}, {8, "f"}});
        m_view->updateWidgetData(Type);
        m_view->resize(343, 519);
        m_view->show();
        QTest::mouseClick(button("m_btnAdd"), Qt::LeftButton);
        QCOMPARE(namesOf(*m_view).last(), QString("新配置2#9"));
        // The name is checked in the file as well, not only in the row.
        QCOMPARE(nameInFile(userConfigPath(Type, 9)), QString("新配置2"));
        QCOMPARE(m_fx.tips->texts(), QStringList{"添加成功"});
        QVERIFY(button("m_btnAdd")->isEnabled());
        QScrollBar *bar = list()->verticalScrollBar();
        // Nine rows overflow a 519 px high list, so the scroll bar has a range and the jump to the
        // end can be seen.
        QVERIFY(bar->maximum() > 0);
        // Polled, because the scroll to the new row need not have happened by the time the click
        // returns.
        QTRY_COMPARE(bar->value(), bar->maximum());
    }

    void addWithoutFactoryFileAddsNoRow()
    {
        writeConfigs({{1, "默认配置"}});
        m_view->updateWidgetData(Type);
        // With no factory file written, Add must leave the list as it was and report the missing
        // file in a tip.
        QTest::mouseClick(button("m_btnAdd"), Qt::LeftButton);
        QCOMPARE(namesOf(*m_view), QStringList{"默认配置#1"});
        QCOMPARE(m_fx.tips->texts(), QStringList{"默认文件缺失"});
        QVERIFY(button("m_btnAdd")->isEnabled());
    }

    // Two files can carry one name: the one clicked goes, file and row.
    void deleteRemovesTheClickedRow()
    {
        // Ids 2 and 3 share the name 同名, so the row deleted must be chosen by id, not by name.
        writeConfigs({{1, "默认配置"}, {2, "同名"}, {3, "同名"}});
        m_view->updateWidgetData(Type);
        // A picture folder named after id 3 is created so the test can check it goes together with
        // that configuration's file.
        QVERIFY(QDir().mkpath(getPictureFolderPath(Type, "3")));
        GSMListWidgetItemWithText *clicked = m_view->row(2);
        // QPointer becomes null when the row widget is destroyed; the test uses this to see when
        // the row goes.
        QPointer<GSMListWidgetItemWithText> row = clicked;
        // Connected after the list: runs once the list has handled the click.
        bool aliveAfterItsSignal = false;
        // If the list destroyed the row inside its own signal, this later slot would find it gone.
        // The row must still be alive here and is released later, as the wait at the end shows.
        connect(clicked, &GSMListWidgetItem::sig_clickBtn2, this, [&] { aliveAfterItsSignal = !row.isNull(); });
        QString question;
        // The expectation comes before the click because the warning is modal and is answered
        // while open.
        m_fx.modal->expect<GSMDialogWarning>([&](GSMDialogWarning *d) {
            question = d->findChild<QLabel *>("mTitle")->text() + "|" + d->findChild<QLabel *>("mContent")->text();
            QTest::mouseClick(d->findChild<QPushButton *>("mOkBtn"), Qt::LeftButton);
        });
        QTest::mouseClick(clicked->findChild<QPushButton *>("mDeleteBtn"), Qt::LeftButton);
        QCOMPARE(question, QString("提示|确定删除此配置?"));
        QVERIFY(aliveAfterItsSignal);
        QCOMPARE(namesOf(*m_view), QStringList({"默认配置#1", "同名#2"}));
        // The other file named 同名 stays, as does its row.
        QVERIFY(QFile::exists(userConfigPath(Type, 2)));
        QVERIFY(!QFile::exists(userConfigPath(Type, 3)));
        QVERIFY(!QDir(getPictureFolderPath(Type, "3")).exists());
        // Polled, because the row is destroyed only once the event loop runs.
        QTRY_VERIFY(row.isNull());
    }

    // Cancelling with nothing selected leaves the row and gives no tip; confirming the delete of
    // the selected configuration (id 2) is refused with a tip.
    void deleteRefusedOrCancelledKeepsTheRow_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("tips");
        QTest::newRow("cancelled") << "mCancelBtn" << -1 << QStringList();
        QTest::newRow("the selected configuration") << "mOkBtn" << 2 << QStringList{"不能删除选中配置"};
    }
    void deleteRefusedOrCancelledKeepsTheRow()
    {
        QFETCH(QString, answer);
        QFETCH(int, selected);
        QFETCH(QStringList, tips);
        writeConfigs({{1, "默认配置"}, {2, "在用"}});
        MouseConfigControl::instance()->setSelectConfigId(selected);
        m_view->updateWidgetData(Type);
        // A string literal is passed because answerWarning keeps the pointer until the dialog
        // opens; a pointer from qPrintable(answer) would be left dangling.
        answerWarning(*m_fx.modal, answer == "mOkBtn" ? "mOkBtn" : "mCancelBtn");
        QTest::mouseClick(m_view->row(1)->findChild<QPushButton *>("mDeleteBtn"), Qt::LeftButton);
        // Checks that the warning did come up and was answered.
        QVERIFY(m_fx.modal->allAnswered());
        QCOMPARE(namesOf(*m_view), QStringList({"默认配置#1", "在用#2"}));
        QVERIFY(QFile::exists(userConfigPath(Type, 2)));
        QCOMPARE(m_fx.tips->texts(), tips);
    }

    void renameRebuildsTheListKeepingTheSelectedRow()
    {
        writeConfigs({{1, "默认配置"}, {2, "旧名"}, {3, "其他"}, {4, "再一个"}});
        // Id 3 (其他) is the selected configuration and is made the current row, so the rebuild must
        // restore it.
        MouseConfigControl::instance()->setSelectConfigId(3);
        m_view->updateWidgetData(Type);
        m_view->setCurrentItemByTitle("其他");
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QPointer<GSMListWidgetItemWithText> row = m_view->row(1);
        auto *field = row->findChild<QLineEdit *>("mTitle");
        // The edit button makes the row's mTitle field editable; the text is then replaced and
        // committed with Return.
        QTest::mouseClick(row->findChild<QPushButton *>("mEditBtn"), Qt::LeftButton);
        field->clear();
        typeText(field, "新名");
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(m_view->row(1), row.data()); // not inside the row's own signal
        // The old row goes only once the deferred rebuild has run, hence the wait.
        QTRY_VERIFY(row.isNull());
        // The renamed file is the newest now; it keeps its place all the same.
        QCOMPARE(namesOf(*m_view), QStringList({"默认配置#1", "新名#2", "其他#3", "再一个#4"}));
        // The selected configuration's row is still the current one after the rebuild.
        QCOMPARE(list()->currentRow(), 2);
    }

    void clickingARowPicksItsConfiguration()
    {
        writeConfigs({{1, "默认配置"}, {5, "五"}});
        m_view->updateWidgetData(Type);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QList<TransferModel> picked;
        connect(m_view.get(), &GSMViewTraditionConfig::sig_itemClicked, this, [&](TransferModel m) { picked << m; });
        const QRect second = list()->visualItemRect(list()->item(1));
        // The click lands on the list's viewport inside row 1's rectangle, 120 px left of its
        // centre. Exactly one sig_itemClicked carrying that row's model is expected.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, second.center() - QPoint(120, 0));
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first().localId, 5);
        QCOMPARE(picked.first().configName, QString("五"));
    }

    void currentRowFollowsTheSelectedName()
    {
        writeConfigs({{1, "默认配置"}, {2, "二"}});
        m_view->updateWidgetData(Type);
        m_view->setCurrentItemByTitle("二");
        QCOMPARE(list()->currentRow(), 1);
        // A title with no row clears the current item instead of keeping the previous one.
        m_view->setCurrentItemByTitle("没有");
        QCOMPARE(list()->currentItem(), nullptr);
    }

    void recommendedGoesToTheSharedConfigurations()
    {
        QList<int> types;
        connect(m_view.get(), &GSMViewTraditionConfig::sig_hotShareButtonClicked, this,
                [&](ItemType type) { types << type; });
        // The recommend button asks for the sharing center's configuration tab through
        // sig_hotShareButtonClicked.
        QTest::mouseClick(button("m_btnRecommend"), Qt::LeftButton);
        QCOMPARE(types, QList<int>{ItemTypeConfig});
    }

    void slidesInAndOut()
    {
        QWidget window;
        window.resize(1200, 730);
        // Parented to the window, the panel is deleted with it when the test ends.
        auto *panel = new GSMViewTraditionConfig(&window);
        panel->setGeometry(796, 138, 342, 519);
        window.show();
        // Hidden first, so showByAnimation starts from a hidden panel, as it would in the
        // application.
        panel->hide();
        auto *content = panel->findChild<QWidget *>("widgetMain");
        // The panel becomes visible at once, while widgetMain slides to full width at x 0.
        panel->showByAnimation();
        QVERIFY(panel->isVisible());
        QTRY_COMPARE(content->geometry(), QRect(0, 0, 343, 519));
        panel->hideByAnimation();
        QTRY_VERIFY(panel->isHidden());
        // Once hidden, the content is left collapsed to zero width at the right edge.
        QCOMPARE(content->geometry(), QRect(343, 0, 0, 519));
    }

    // Built and left hidden by the main window; nothing fills it.
    void perProgramPanelStaysEmpty()
    {
        // Made on its own, with no data given; the list starts empty and never shows a horizontal
        // scroll bar.
        GSMViewSmartConfig panel;
        auto *list = panel.findChild<QListWidget *>("m_listWidget");
        QCOMPARE(list->count(), 0);
        QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(panel.findChild<QLabel *>("m_title")->text(), QString("配置设置"));
    }

private:
    // Looked up by object name on every call, so it always reaches the current view's list.
    QListWidget *list() { return m_view->findChild<QListWidget *>("m_listWidget"); }
    // The names the rows in view show on their own widgets ("?" for a row without one).
    QStringList titlesInView()
    {
        QStringList titles;
        for (int i = 0; i < list()->count(); ++i) {
            // Only rows whose rectangle meets the viewport are counted as in view.
            if (!list()->viewport()->rect().intersects(list()->visualItemRect(list()->item(i))))
                continue;
            QWidget *row = list()->itemWidget(list()->item(i));
            titles << (row ? row->findChild<QLineEdit *>("mTitle")->text() : QString("?"));
        }
        return titles;
    }
    QPushButton *button(const char *name) { return m_view->findChild<QPushButton *>(name); }

    SharingFixture m_fx;
    // Declared after the fixture, so even without cleanup the view would be destroyed first.
    std::unique_ptr<GSMViewTraditionConfig> m_view;
};

QTEST_MAIN(TestGSMViewTraditionConfig)
#include "tst_GSMViewTraditionConfig.moc"
