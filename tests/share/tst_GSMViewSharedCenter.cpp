/*
 * Tests the sharing-center view against the sharing service running on the local test server.
 * `initTestCase` starts the program-wide fixture once; `init` gives each test a clean folder, the
 * service, a log watch and a Plover mouse. `startView` then builds the view and fetches the
 * configuration lists. Tests drive tabs, order buttons, paging, search and download through child
 * widgets found by object name. They check three things: the requests the server saw, the rows
 * drawn into `mListWidget1`–`3` (configurations, macros, OLED pictures), and the log lines counted
 * since the test began. Several tests hold the service's list answers back and release them later,
 * to check that late answers land only in the list they belong to.
 */
#include "SharingFixture.h"
#include "common/LogWatch.h"
#include "common/TypeText.h"

#include "shell/QProgressIndicator.h"
#include "shell/QProgressIndicatorCtl.h"
#include "share/GSMDialogConfigDownload.h"
#include "share/GSMDialogWarningDriverType.h"
#include "share/GSMListWidgetItem.h"
#include "share/GSMViewSharedCenter.h"
#include "share/GSMWidgetPaging.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

namespace {

// The mouse type the fixture connects; the user configuration paths in the download test are built
// from it.
constexpr MouseType Type = MouseType_Plover;

// `qobject_cast` gives null for an item whose widget is not a `GSMListWidgetItem`, so a returned
// row can be null.
QList<GSMListWidgetItem *> rowsOf(QListWidget *list)
{
    QList<GSMListWidgetItem *> rows;
    for (int i = 0; i < list->count(); ++i)
        rows << qobject_cast<GSMListWidgetItem *>(list->itemWidget(list->item(i)));
    return rows;
}

QStringList namesOf(QListWidget *list)
{
    QStringList names;
    for (GSMListWidgetItem *row : rowsOf(list))
        names << (row ? row->data().configName : QStringLiteral("<no row>"));
    return names;
}

// Both ends are inclusive: ("配置", 1, 3) gives 配置1, 配置2, 配置3, and from > to gives an empty list.
QStringList numbered(const QString &prefix, int from, int to)
{
    QStringList names;
    for (int i = from; i <= to; ++i)
        names << prefix + QString::number(i);
    return names;
}

} // namespace

class TestGSMViewSharedCenter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_fx.start()); }
    void init()
    {
        m_fx.beginTest();
        m_log = std::make_unique<LogWatch>();
    }
    void cleanup()
    {
        // The view goes first, before the log watch and the fixture's per-test service and server
        // state it talks to.
        m_view.reset();
        m_log.reset();
        m_fx.endTest();
    }

    // ---- requests ----------------------------------------------------------------------

    // What the main window does at start-up: both configuration lists, no spinner.
    void startUpFetchesBothConfigurationLists()
    {
        // Seventeen configurations at eight per page give pages of 8, 8 and 1, hence `maxPage()` 3
        // and names 1–8 on page one.
        m_fx.service->addItems("config", 17, "配置", "plover");
        startView();
        const auto requests = server().requests();
        QCOMPARE(requests.size(), 2);
        QStringList targets;
        for (const auto &r : requests) {
            targets << QString::fromLatin1(r.target);
            // The list requests are sent with no `Authorization` header.
            QVERIFY(!r.hasHeader("Authorization"));
        }
        // The hot and new requests may arrive in either order, so the targets are sorted before
        // comparing.
        targets.sort();
        QCOMPARE(targets, QStringList({"/v1/config/share?shareType=config&orderType=hot&pageNum=1&pageSize=200",
                                       "/v1/config/share?shareType=config&orderType=new&pageNum=1&pageSize=200"}));
        QTRY_COMPARE(namesOf(list(1)), numbered("配置", 1, 8));
        QCOMPARE(paging()->maxPage(), 3);
        QCOMPARE(button("mCurrentPageBtn")->text(), QString("1"));
    }

    void eachTabVisitFetchesItsLists_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("shareType");
        QTest::addColumn<int>("listIndex");
        QTest::addColumn<int>("headerX");
        QTest::newRow("macros") << "mMaroConfig" << "macro" << 2 << 204;
        QTest::newRow("OLED pictures") << "mOLEDConfig" << "oled" << 3 << 167;
        QTest::newRow("configurations again") << "mCommonConfigButton" << "config" << 1 << 204;
    }
    void eachTabVisitFetchesItsLists()
    {
        QFETCH(QString, tab);
        QFETCH(QString, shareType);
        QFETCH(int, listIndex);
        QFETCH(int, headerX);
        // A mouse type other than the fixture's is set, so that the OLED tab is shown; the service
        // items carry the matching lower-case word.
        MouseConfigControl::instance()->setMouseType(MouseType_Falcon);
        m_fx.service->addItems(shareType, 3, "项", "falcon");
        startView();
        // Clearing after start-up means the two requests counted next are the tab click's hot and
        // new lists.
        server().clear();
        m_fx.service->install();
        QTest::mouseClick(button(tab), Qt::LeftButton);
        QTRY_COMPARE(server().requestCount(), 2);
        QStringList orders;
        for (const auto &r : server().requests()) {
            QCOMPARE(r.queryValue("shareType"), shareType);
            orders << r.queryValue("orderType");
        }
        orders.sort();
        QCOMPARE(orders, QStringList({"hot", "new"}));
        QTRY_COMPARE(namesOf(list(listIndex)), numbered("项", 1, 3));
        // The stacked pages are numbered from 0, while the list names start at 1, so list n sits
        // on stack page n−1.
        QCOMPARE(stack()->currentIndex(), listIndex - 1);
        QCOMPARE(m_view->findChild<QLabel *>("mHeadDescription")->x(), headerX);
        QCOMPARE(button(tab)->property("select").toString(), QString("true"));
    }

    void oledTabShowsOnlyForAMouseWithAScreen()
    {
        startView();
        // The OLED tab stays hidden for the fixture's mouse type. After the type changes, a new
        // `requestSharedData` call shows the tab again, so the tab's visibility is re-checked on
        // each request.
        QVERIFY(button("mOLEDConfig")->isHidden());
        MouseConfigControl::instance()->setMouseType(MouseType_Falcon);
        m_view->requestSharedData(ItemTypeConfig, false);
        QVERIFY(!button("mOLEDConfig")->isHidden());
    }

    void switchingOrderRedrawsFromTheCache()
    {
        m_fx.service->addItems("config", 10, "配置", "plover");
        startView();
        QTRY_COMPARE(namesOf(list(1)).value(0), QString("配置1"));
        // The view is put on page two first, so the test can check that switching the order goes
        // back to page one.
        paging()->setCurrentPage(2, true);
        const int sent = server().requestCount();
        QTest::mouseClick(button("mNewest"), Qt::LeftButton);
        // The order switch sends nothing new; it redraws from the lists already received.
        QCOMPARE(server().requestCount(), sent);
        QCOMPARE(m_view->currentOrder(), 0);
        QCOMPARE(paging()->currentPage(), 1);
        // The newest first: the service dated the items backwards from the first.
        QCOMPARE(namesOf(list(1)), numbered("配置", 1, 8));
        QCOMPARE(button("mNewest")->property("select").toString(), QString("true"));
        QCOMPARE(button("mHottest")->property("select").toString(), QString("false"));
    }

    // A tab click shows the spinner until a list has arrived; start-up shows none.
    void spinnerRunsUntilAListArrives_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("lists arrive") << true;
        QTest::newRow("service broken") << false;
    }
    void spinnerRunsUntilAListArrives()
    {
        QFETCH(bool, answer);
        QProgressIndicator spinner;
        QProgressIndicatorCtl::instance()->setIndicator(&spinner);
        // The guard stops the indicator even when a `QTRY` check fails and returns early, so the
        // local spinner is not left registered.
        const auto cleanupSpinner = qScopeGuard([] { QProgressIndicatorCtl::instance()->stopIndicator(); });
        startView();
        // Start-up fetches without a spinner.
        QVERIFY(!spinner.isAnimated());
        if (!answer)
            server().setReply("/v1/config/share", TestHttpServer::Reply::raw(200, "broken"));
        m_fx.service->holdLists(true);
        QTest::mouseClick(button("mMaroConfig"), Qt::LeftButton);
        QTRY_VERIFY(spinner.isAnimated());
        // With a working service, both tab requests are held. With the broken raw reply, none are
        // held, so the added 2 lets the wait pass at once.
        QTRY_COMPARE(server().heldCount() + (answer ? 0 : 2), 2);
        server().releaseHeld();
        // Two answers from start-up plus two from the tab click make 4.
        waitForReplies(4);
        if (answer)
            QTRY_VERIFY(!spinner.isAnimated());
        else
            QVERIFY(spinner.isAnimated()); // a failed list leaves it to its own time limit
    }

    void unknownTypeFetchesNothing()
    {
        startView();
        QTRY_COMPARE(server().requestCount(), 2);
        LogWatch log;
        // Neither 5 nor 1 is accepted as a type: each logs the error once and sends no request.
        m_view->requestSharedData(5, true);
        m_view->requestSharedData(1, false);
        QCOMPARE(log.count("error: 未找到类型"), 2);
        m_view->requestSharedData(ItemTypeMacro, false);
        // Only the macro request adds traffic, taking the count from 2 to 4, and `mid(2)` checks
        // just those two requests.
        QTRY_COMPARE(server().requestCount(), 4);
        for (const auto &r : server().requests().mid(2))
            QCOMPARE(r.queryValue("shareType"), QString("macro"));
    }

    // ---- pages -------------------------------------------------------------------------

    void pagesOfTheShownList_data()
    {
        QTest::addColumn<QString>("shareType");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("lastPageRows");
        // Configurations use 8 rows per page: 16 give 2 full pages and 17 give 3 pages, the last
        // with 1 row. Zero items still give one empty page. OLED pictures use 6 per page: 200 =
        // 33×6 + 2, so there are 34 pages with 2 rows on the last.
        QTest::newRow("16 configurations") << "config" << 16 << 2 << 8;
        QTest::newRow("17 configurations") << "config" << 17 << 3 << 1;
        QTest::newRow("no configuration") << "config" << 0 << 1 << 0;
        QTest::newRow("200 OLED pictures") << "oled" << 200 << 34 << 2;
    }
    void pagesOfTheShownList()
    {
        QFETCH(QString, shareType);
        QFETCH(int, count);
        QFETCH(int, pages);
        QFETCH(int, lastPageRows);
        MouseConfigControl::instance()->setMouseType(MouseType_Falcon);
        m_fx.service->addItems(shareType, count, "项", "falcon");
        startView();
        const int index = shareType == "oled" ? 3 : 1;
        if (index == 3)
            m_view->showPage(ItemTypeOLED);
        QTRY_COMPARE(paging()->maxPage(), pages);
        // Starting on page one, `pages − 1` clicks on Next reach the last page.
        for (int page = 2; page <= pages; ++page)
            QTest::mouseClick(button("mNextBtn"), Qt::LeftButton);
        QCOMPARE(paging()->currentPage(), pages);
        QCOMPARE(button("mCurrentPageBtn")->text(), QString::number(pages));
        QCOMPARE(list(index)->count(), lastPageRows);
        QTest::mouseClick(button("mNextBtn"), Qt::LeftButton); // past the end: stays
        QCOMPARE(paging()->currentPage(), pages);
        if (pages > 1) {
            QTest::mouseClick(button("mPreviousBtn"), Qt::LeftButton);
            // The page before the last is always full, so its row count equals the view's page
            // size for that list.
            QCOMPARE(list(index)->count(), GSMViewSharedCenter::pageSize(index + 1));
        }
    }

    // ---- search ------------------------------------------------------------------------

    void searchSendsTheTextAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("words") << "连发 宏";
        QTest::newRow("a single space") << " ";
        // These characters would end or split a query value if sent raw; the server must still
        // decode exactly the typed text.
        QTest::newRow("characters that end a query value") << "a&b=c#d";
    }
    void searchSendsTheTextAsTyped()
    {
        QFETCH(QString, text);
        m_fx.service->addItem(SharedCenterService::makeItem(1, "macro", "x" + text + "y", "plover"));
        m_fx.service->addItems("macro", 3, "宏", "plover", 10);
        startView();
        m_view->showPage(ItemTypeMacro);
        waitForReplies(4);
        // Choosing Newest first makes the search request carry `orderType=new`.
        QTest::mouseClick(button("mNewest"), Qt::LeftButton);
        // Three macros plus the one item whose name holds the search text make 4 rows before the
        // search.
        QCOMPARE(list(2)->count(), 4);
        server().clear();
        m_fx.service->install();
        typeText(edit("mSearchContent"), text);
        QTest::keyClick(edit("mSearchContent"), Qt::Key_Return);
        QTRY_COMPARE(server().requestCount(), 1);
        const auto request = server().lastRequest();
        // The search request puts `configName` as its first query item, and its decoded value
        // equals the typed text.
        QCOMPARE(request.queryItems().first().first, QString("configName"));
        QCOMPARE(request.queryValue("configName"), text);
        QCOMPARE(request.queryValue("shareType"), QString("macro"));
        QCOMPARE(request.queryValue("orderType"), QString("new"));
        QTRY_VERIFY(m_view->isSearching());
        QCOMPARE(namesOf(list(2)), QStringList{"x" + text + "y"});
    }

    void pagingStaysInTheSearchAndATabLeavesIt()
    {
        m_fx.service->addItems("config", 12, "配置", "plover");
        // Twelve plus nine configurations give 21, which is 3 pages. The nine matches give 2
        // pages, the second holding only 找到9.
        m_fx.service->addItems("config", 9, "找到", "plover", 100);
        startView();
        QTRY_COMPARE(paging()->maxPage(), 3);
        typeText(edit("mSearchContent"), "找到");
        QTest::mouseClick(button("mSearchBtn"), Qt::LeftButton);
        QTRY_VERIFY(m_view->isSearching());
        QCOMPARE(paging()->maxPage(), 2);
        QTest::mouseClick(button("mNextBtn"), Qt::LeftButton);
        QCOMPARE(namesOf(list(1)), QStringList{"找到9"});
        QVERIFY(m_view->isSearching());
        // Changing the order ends the search, empties the search field and goes back to the full
        // list of 21.
        QTest::mouseClick(button("mHottest"), Qt::LeftButton);
        QVERIFY(!m_view->isSearching());
        QVERIFY(edit("mSearchContent")->text().isEmpty());
        QCOMPARE(paging()->maxPage(), 3);
    }

    void emptySearchFetchesTheTabAgain()
    {
        startView();
        m_view->showPage(ItemTypeMacro);
        waitForReplies(4);
        server().clear();
        m_fx.service->install();
        // With an empty search field, the search button sends the current tab's hot and new list
        // requests instead of a search.
        QTest::mouseClick(button("mSearchBtn"), Qt::LeftButton);
        QTRY_COMPARE(server().requestCount(), 2);
        QCOMPARE(server().requests()[0].queryValue("shareType"), QString("macro"));
        QVERIFY(!server().requests()[0].queryItems().first().first.contains("configName"));
        QCOMPARE(m_view->currentType(), int(ItemTypeMacro));
    }

    // A search answered after the user changed tabs would show configurations as macros,
    // and a download would hand a configuration to the macro store.
    void searchAnsweredAfterATabChangeIsDropped()
    {
        m_fx.service->addItems("config", 3, "配置", "plover");
        m_fx.service->addItems("macro", 3, "宏", "plover", 10);
        startView();
        QTRY_COMPARE(list(1)->count(), 3);
        // Only the search request is held: one request in `heldCount`. Holding is switched off
        // before the tab click, so the macro lists answer at once.
        m_fx.service->holdLists(true);
        typeText(edit("mSearchContent"), "配置");
        QTest::keyClick(edit("mSearchContent"), Qt::Key_Return);
        QTRY_COMPARE(server().heldCount(), 1);
        m_fx.service->holdLists(false);
        QTest::mouseClick(button("mMaroConfig"), Qt::LeftButton);
        waitForReplies(4);
        QCOMPARE(namesOf(list(2)), numbered("宏", 1, 3));
        LogWatch log;
        // The held search answer arrives after the macro tab is shown. It is handled and logged as
        // a success, but it changes neither list and does not turn searching back on.
        QCOMPARE(server().releaseHeld(), 1);
        QTRY_COMPARE(log.count("get Shared Config Success"), 1); // the search answer was handled
        QVERIFY(!m_view->isSearching());
        QCOMPARE(namesOf(list(2)), numbered("宏", 1, 3));
        QCOMPARE(namesOf(list(1)), numbered("配置", 1, 3));
    }

    // A late list of a tab the user left is kept and drawn into that tab's own list; the page
    // the user is on stays.
    void lateListOfAHiddenTabLeavesTheShownPage()
    {
        m_fx.service->addItems("config", 20, "配置", "plover");
        m_fx.service->addItems("macro", 20, "宏", "plover", 100);
        startView();
        QTRY_COMPARE(paging()->maxPage(), 3);
        // Both macro-tab requests are held while the user goes back to configurations. That tab's
        // lists answer at once, taking the log count to 4.
        m_fx.service->holdLists(true);
        QTest::mouseClick(button("mMaroConfig"), Qt::LeftButton);
        QTRY_COMPARE(server().heldCount(), 2);
        m_fx.service->holdLists(false);
        QTest::mouseClick(button("mCommonConfigButton"), Qt::LeftButton);
        waitForReplies(4);
        // Twenty configurations at 8 per page put 配置9–16 on page two.
        QTest::mouseClick(button("mNextBtn"), Qt::LeftButton);
        QCOMPARE(namesOf(list(1)), numbered("配置", 9, 16));

        QCOMPARE(server().releaseHeld(), 2);
        // The late macro lists are drawn into `mListWidget2`. The paging still shows page 2 of the
        // configurations' 3 pages.
        QTRY_COMPARE(namesOf(list(2)), numbered("宏", 1, 8));
        QCOMPARE(paging()->currentPage(), 2);
        QCOMPARE(paging()->maxPage(), 3);
        QCOMPARE(button("mCurrentPageBtn")->text(), QString("2"));
        QCOMPARE(namesOf(list(1)), numbered("配置", 9, 16));
    }

    void badRepliesChangeNothingAndOddFieldsStillDraw()
    {
        m_fx.service->addItems("config", 2, "配置", "plover");
        startView();
        QTRY_COMPARE(list(1)->count(), 2);
        // An HTML body with status 200 counts as a failed list: each of the two tab requests logs
        // a failure, and the drawn rows stay as they were.
        server().setReply("/v1/config/share", TestHttpServer::Reply::raw(200, "<html>down</html>", "text/html"));
        QTest::mouseClick(button("mCommonConfigButton"), Qt::LeftButton);
        waitForReplies(4);
        QCOMPARE(m_log->count("get Shared Config Failed"), 2);
        QCOMPARE(namesOf(list(1)), numbered("配置", 1, 2));

        // A string id, a numeric name, a string count and an overlong description that holds
        // markup and emoji are fed in.
        const QByteArray odd = R"({"code":0,"data":{"result":[{"id":"7","configName":5,"downloadCount":"x",)"
                               R"("description":"<script>alert(1)</script>😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀"}]}})";
        server().setReply("/v1/config/share", TestHttpServer::Reply::json(odd));
        QTest::mouseClick(button("mCommonConfigButton"), Qt::LeftButton);
        // Two answers from start-up, two failed ones and these two make 6.
        waitForReplies(6);
        QCOMPARE(list(1)->count(), 1);
        GSMListWidgetItem *row = rowsOf(list(1)).first();
        QVERIFY(row);
        // A non-numeric string id is read as 0, and a numeric name is drawn as an empty label.
        QCOMPARE(row->data().id, 0);
        QCOMPARE(row->findChild<QLabel *>("mConfigName")->text(), QString());
        // The markup is shown as text, and the long description is cut and ends with "...".
        QVERIFY(row->findChild<QLabel *>("mDetail")->text().startsWith("<script>"));
        QVERIFY(row->findChild<QLabel *>("mDetail")->text().endsWith("..."));
    }

    // ---- downloads ---------------------------------------------------------------------

    void downloadAsksWhatItMust_data()
    {
        QTest::addColumn<QString>("shareType");
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<bool>("nameTaken");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("stored");
        // Shares carry the lower-case word; the word counts in any letter case.
        QTest::newRow("own model") << "config" << "plover" << false << QStringList() << "配置1";
        QTest::newRow("own model in capitals") << "config" << "PLOVER" << false << QStringList() << "配置1";
        QTest::newRow("other model, OK") << "config" << "falcon" << false << QStringList{"confirm:ok"} << "配置1";
        QTest::newRow("other model, cancel") << "config" << "falcon" << false << QStringList{"confirm:cancel"} << "";
        // When the name is already in use, the name dialog is answered with a new name, and the
        // configuration is written into slot 2 instead of slot 1.
        QTest::newRow("name taken") << "config" << "plover" << true << QStringList{"rename:改名"} << "改名";
        QTest::newRow("macro of own model") << "macro" << "plover" << false << QStringList() << "宏1";
        QTest::newRow("macro of own model, mixed case") << "macro" << "Plover" << false << QStringList() << "宏1";
        QTest::newRow("macro of other model, cancel") << "macro" << "falcon" << false << QStringList{"confirm:cancel"} << "";
    }
    void downloadAsksWhatItMust()
    {
        QFETCH(QString, shareType);
        QFETCH(QString, deviceName);
        QFETCH(bool, nameTaken);
        QFETCH(QStringList, answers);
        QFETCH(QString, stored);
        const bool config = shareType == "config";
        const QString name = config ? "配置1" : "宏1";
        QJsonObject item = SharedCenterService::makeItem(9, shareType, name, deviceName);
        item.insert("fileUrl", config ? m_fx.service->serve("c.json", configBytes(name))
                                      : m_fx.service->serve("m.json", R"({"Name":"宏1","Macro":[]})"));
        m_fx.service->addItem(item);
        if (nameTaken)
            QVERIFY(writeUserConfig(Type, 1, name));
        startView();
        if (!config) {
            m_view->showPage(ItemTypeMacro);
            waitForReplies(4);
        }
        QListWidget *shown = list(config ? 1 : 2);
        QCOMPARE(shown->count(), 1);
        for (const QString &answer : answers) {
            // Each answer is "dialog:value". `section(':', 1)` takes the text after the colon,
            // such as "ok" or the new name.
            const QString value = answer.section(':', 1);
            if (answer.startsWith("confirm"))
                m_fx.modal->expect<GSMDialogWarningDriverType>([value](GSMDialogWarningDriverType *d) {
                    QTest::mouseClick(d->findChild<QPushButton *>(value == "ok" ? "mOkBtn" : "mCancelBtn"), Qt::LeftButton);
                });
            else
                m_fx.modal->expect<GSMDialogConfigDownload>([value](GSMDialogConfigDownload *d) {
                    auto *field = d->findChild<QLineEdit *>("mConfigName");
                    field->clear();
                    typeText(field, value);
                    QTest::mouseClick(d->findChild<QPushButton *>("mBtnOK"), Qt::LeftButton);
                });
        }
        const int before = server().requestCount();
        LogWatch log;
        QTest::mouseClick(rowsOf(shown).first()->findChild<QPushButton *>("mDownloadBtn"), Qt::LeftButton);
        // On failure, the message lists the dialogs that were actually shown.
        QVERIFY2(m_fx.modal->allAnswered() && m_fx.modal->unexpected().isEmpty(), qPrintable(m_fx.modal->shown().join(',')));
        // No name dialog is left open unless the name was taken; the end of the test waits for
        // that one to be released too.
        QVERIFY(m_view->findChildren<GSMDialogConfigDownload *>().isEmpty() || nameTaken);
        if (stored.isEmpty()) {
            // A download is sent the moment it starts.
            QVERIFY(!log.contains("KBaseAPI::get"));
            QCOMPARE(server().requestCount(), before);
            QCOMPARE(m_fx.tips->count(), 0);
            return;
        }
        // A stored download is announced by a tip, and the file checks below only run after it.
        QVERIFY(m_fx.tips->wait());
        if (config)
            QCOMPARE(nameInFile(userConfigPath(Type, nameTaken ? 2 : 1)), stored);
        else
            QVERIFY(QFile::exists(getMacroFilesPath("默认文件夹") + "/m.json"));
        // After a download succeeds, one last request reports the item's id, 9, as `shareId`.
        QTRY_COMPARE(server().lastRequest().rawQuery, QByteArray("shareId=9"));
        QTRY_VERIFY(m_view->findChildren<GSMDialogConfigDownload *>().isEmpty()); // the name question is released
    }

private:
    void startView()
    {
        m_view = std::make_unique<GSMViewSharedCenter>();
        // Fetching configurations as at start-up sends the hot and new lists, and the wait holds
        // until both answers are logged.
        m_view->requestSharedData(ItemTypeConfig, false);
        waitForReplies(2);
    }
    // Until `total` list answers have been handled since the test began; a list object asked
    // again before its answer is handled refuses the request.
    void waitForReplies(int total) { QTRY_COMPARE(m_log->count("get Shared Config"), total); }
    // `mListWidget1` holds configurations, `mListWidget2` macros and `mListWidget3` OLED pictures,
    // as the tab tests check.
    QListWidget *list(int n) { return m_view->findChild<QListWidget *>(QString("mListWidget%1").arg(n)); }
    QPushButton *button(const QString &name) { return m_view->findChild<QPushButton *>(name); }
    QLineEdit *edit(const QString &name) { return m_view->findChild<QLineEdit *>(name); }
    GSMWidgetPaging *paging() { return m_view->findChild<GSMWidgetPaging *>("mPaging"); }
    QStackedWidget *stack() { return m_view->findChild<QStackedWidget *>("mStackedWidget"); }
    TestHttpServer &server() { return m_fx.server(); }

    SharingFixture m_fx;
    std::unique_ptr<LogWatch> m_log;
    std::unique_ptr<GSMViewSharedCenter> m_view;
};

QTEST_MAIN(TestGSMViewSharedCenter)
#include "tst_GSMViewSharedCenter.moc"
