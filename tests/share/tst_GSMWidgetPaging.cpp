/*
 * Tests the page-number selector. shownRow turns its labels into one line of text, the way a user
 * reads it. The data-driven test compares that line across block sizes, page counts and current
 * pages; the other tests check how the block size is rounded, what clicks on numbers do and how
 * the page count and current page are clamped. pageLabels is read as three blocks of blockSize
 * labels, with the left separator between the first and second blocks and the right separator
 * between the second and third.
 */
#include "share/GSMWidgetPaging.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace {

// What the selector shows, as a user reads it: the visible numbers in order with ".." where a
// separator shows, the current page in brackets.
QString shownRow(const GSMWidgetPaging &paging)
{
    QStringList parts;
    const QList<QLabel *> labels = paging.pageLabels();
    // b is the labels per block; the label list holds 3 * b, as blockSizeIsOddAndAtLeastThree
    // checks.
    const int b = paging.blockSize();
    const auto separator = [&](const char *name) {
        auto *label = paging.findChild<QLabel *>(name);
        if (label && label->isVisibleTo(&paging))
            parts << "..";
    };
    for (int i = 0; i < labels.size(); ++i) {
        // The separators are checked just before the first label of the second and third blocks,
        // so ".." lands between blocks, and only while it is visible.
        if (i == b)
            separator("leftSeparateLabel");
        if (i == 2 * b)
            separator("rightSeparateLabel");
        QLabel *label = labels.at(i);
        if (!label->isVisibleTo(&paging))
            continue;
        // The current page is marked by the dynamic property currentPage, read as the string
        // "true".
        const bool current = label->property("currentPage").toString() == "true";
        parts << (current ? "[" + label->text() + "]" : label->text());
    }
    return parts.join(' ');
}

// The selector reacts to the release, so a release alone is enough to pick a page.
void release(QLabel *label)
{
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, label->rect().center());
}

} // namespace

class TestGSMWidgetPaging : public QObject
{
    Q_OBJECT

private slots:
    void showsBlocksAroundTheCurrentPage_data()
    {
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one page") << 3 << 1 << 1 << "[1]";
        // Nine pages fit in three blocks of three, so every number shows and no separator is
        // needed.
        QTest::newRow("nine pages without separators") << 3 << 9 << 4 << "1 2 3 [4] 5 6 7 8 9";
        // Ten pages: the first block is 1 2 3, the middle 4 5 6 and the last 8 9 10, with 7 hidden
        // behind the right separator.
        QTest::newRow("ten pages use three blocks") << 3 << 10 << 1 << "[1] 2 3 4 5 6 .. 8 9 10";
        QTest::newRow("20, page 1") << 3 << 20 << 1 << "[1] 2 3 4 5 6 .. 18 19 20";
        QTest::newRow("20, page 5") << 3 << 20 << 5 << "1 2 3 4 [5] 6 .. 18 19 20";
        // Page 6 is centred in the middle block (5 6 7), which no longer touches either end, so
        // both separators show.
        QTest::newRow("20, page 6") << 3 << 20 << 6 << "1 2 3 .. 5 [6] 7 .. 18 19 20";
        QTest::newRow("20, page 15") << 3 << 20 << 15 << "1 2 3 .. 14 [15] 16 .. 18 19 20";
        // Page 16 puts the middle block at 15 16 17, which runs into the last block (18 19 20), so
        // the right separator hides.
        QTest::newRow("20, page 16") << 3 << 20 << 16 << "1 2 3 .. 15 [16] 17 18 19 20";
        QTest::newRow("20, page 20") << 3 << 20 << 20 << "1 2 3 .. 15 16 17 18 19 [20]";
        QTest::newRow("34 OLED pages, last") << 3 << 34 << 34 << "1 2 3 .. 29 30 31 32 33 [34]";
        QTest::newRow("block 5, page 9 of 40")
            << 5 << 40 << 9 << "1 2 3 4 5 .. 7 8 [9] 10 11 .. 36 37 38 39 40";
    }
    void showsBlocksAroundTheCurrentPage()
    {
        QFETCH(int, blockSize);
        QFETCH(int, pages);
        QFETCH(int, current);
        QFETCH(QString, shown);
        GSMWidgetPaging paging(nullptr, blockSize);
        paging.setMaxPage(pages);
        // false sets the page without emitting currentPageChanged.
        paging.setCurrentPage(current, false);
        QCOMPARE(shownRow(paging), shown);
    }

    void blockSizeIsOddAndAtLeastThree_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("used");
        // Asked sizes below three become three, and even sizes are raised to the next odd one: 4
        // becomes 5.
        QTest::newRow("0") << 0 << 3;
        QTest::newRow("2") << 2 << 3;
        QTest::newRow("3") << 3 << 3;
        QTest::newRow("4") << 4 << 5;
    }
    void blockSizeIsOddAndAtLeastThree()
    {
        QFETCH(int, asked);
        QFETCH(int, used);
        GSMWidgetPaging paging(nullptr, asked);
        QCOMPARE(paging.blockSize(), used);
        QCOMPARE(paging.pageLabels().size(), 3 * used);
    }

    void clickOnANumberSelectsItAndReportsIt()
    {
        GSMWidgetPaging paging(nullptr, 3);
        paging.setMaxPage(20);
        QSignalSpy changed(&paging, &GSMWidgetPaging::currentPageChanged);
        // With 20 pages on page 1, the labels read 1 2 3 4 5 6 18 19 20, so index 8 is the last
        // block's "20".
        release(paging.pageLabels().at(8)); // "20"
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toInt(), 20);
        QCOMPARE(shownRow(paging), QString("1 2 3 .. 15 16 17 18 19 [20]"));

        // The current page's number: nothing to report, and the click goes no further.
        QLabel *current = paging.pageLabels().at(8);
        // A hand-made event is sent so its accepted flag can be read afterwards.
        QMouseEvent again(QEvent::MouseButtonRelease, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(current, &again);
        QVERIFY(again.isAccepted()); // a label left to itself ignores the release
        QCOMPARE(changed.count(), 1);
    }

    void pageCountAndCurrentPageRules()
    {
        GSMWidgetPaging paging(nullptr, 3);
        QSignalSpy changed(&paging, &GSMWidgetPaging::currentPageChanged);
        // Setting the same count of 12 again must not reset page 7.
        paging.setMaxPage(12);
        paging.setCurrentPage(7, false);
        paging.setMaxPage(12);
        QCOMPARE(paging.currentPage(), 7);      // same count keeps the page
        paging.setMaxPage(13);
        QCOMPARE(paging.currentPage(), 1);      // another count returns to page 1
        // A negative count is clamped to one page.
        paging.setMaxPage(-4);
        QCOMPARE(paging.maxPage(), 1);
        paging.setMaxPage(5);
        // Page 0 is raised to 1, and below 99 is capped at the count of 5.
        paging.setCurrentPage(0, false);
        QCOMPARE(paging.currentPage(), 1);
        paging.setCurrentPage(99, true);
        QCOMPARE(paging.currentPage(), 5);
        // Of all these changes only setCurrentPage(99, true) emits, reporting the clamped page 5.
        QCOMPARE(changed.count(), 1);           // only the signalling call reported
        QCOMPARE(changed.first().first().toInt(), 5);
    }
};

QTEST_MAIN(TestGSMWidgetPaging)
#include "tst_GSMWidgetPaging.moc"
