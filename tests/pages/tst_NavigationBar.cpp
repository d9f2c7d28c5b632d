/*
 * Checks the navigation bar's six page buttons and the difference between the page it remembers
 * and the page it shows. A click and showPage both highlight a button and report it through
 * sig_buttonBePressed, with reload true for a click and false for showPage. Only setCurrentButton
 * changes the remembered page that showCurrentPage goes back to. The highlight is read back by
 * comparing each button's style sheet with the selected and normal sheets.
 */
#include "pages/PagesMetaTypes.h"
#include "pages/navigation/NavigationBar.h"
#include "pages/navigation/NavigationButton.h"
#include "style/StyleSheetHelpers.h"

#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

namespace {

QList<NavigationButton *> buttons(NavigationBar &bar)
{
    auto found = bar.findChildren<NavigationButton *>();
    // findChildren order follows creation, so sorting by navigation number makes each index equal
    // the page number.
    std::sort(found.begin(), found.end(), [](NavigationButton *a, NavigationButton *b) {
        return a->navigationNumber() < b->navigationNumber();
    });
    return found;
}

// Numbers of the buttons that show the selected look; -1 for a button with neither look.
QList<int> highlighted(NavigationBar &bar)
{
    QList<int> numbers;
    for (NavigationButton *button : buttons(bar)) {
        // -1 marks a sheet that matches neither helper, so a stray look shows in comparisons. An
        // empty list means nothing is highlighted.
        if (button->styleSheet() == getNavigationButtonSelectedStyleSheet())
            numbers << button->navigationNumber();
        else if (button->styleSheet() != getNavigationButtonStyleSheet())
            numbers << -1;
    }
    return numbers;
}

using Press = QPair<int, bool>;

QList<Press> presses(const QSignalSpy &spy)
{
    QList<Press> out;
    for (const auto &args : spy)
        out << Press(args.at(0).value<NavigationNumber>(), args.at(1).toBool());
    return out;
}

// Stands in for the main window's side of a string-based, queued connection.
class Receiver : public QObject
{
    Q_OBJECT
public:
    QList<Press> received;

public slots:
    // The name and signature must match the SIGNAL and SLOT strings exactly, because that
    // connection is resolved by name at run time.
    void slot_NavigationButtonBePressed(NavigationNumber pressedButton, bool reloadData)
    {
        received << Press(pressedButton, reloadData);
    }
};

} // namespace

class TestNavigationBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerPagesMetaTypes(); }
    void sixButtonsInPageOrder_data();
    void sixButtonsInPageOrder();
    void startsOnTheMainSettingsPage();
    void clickHighlightsAndReportsWithReload();
    void setCurrentButtonRemembersWithoutReporting();
    void showPageReportsWithoutRemembering();
    void pairingPageLeavesNoButtonHighlighted();
    void queuedConnectionByNameCarriesTheNumber();
};

void TestNavigationBar::sixButtonsInPageOrder_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("main settings") << 0 << "主要设置";
    QTest::newRow("lighting") << 1 << "灯光设置";
    QTest::newRow("macros") << 2 << "宏编辑";
    QTest::newRow("sharing") << 3 << "方案共享";
    QTest::newRow("support") << 4 << "支持";
    QTest::newRow("personal centre") << 5 << "个人中心";
}

void TestNavigationBar::sixButtonsInPageOrder()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    NavigationBar bar;
    QCOMPARE(bar.size(), QSize(830, 35));
    const auto all = buttons(bar);
    QCOMPARE(all.size(), 6);
    NavigationButton *button = all.at(number);
    QCOMPARE(int(button->navigationNumber()), number);
    // Buttons start 140 px apart and are 126 px wide, leaving a 14 px gap; button 5 starts at x
    // 700.
    QCOMPARE(button->geometry(), QRect(140 * number, 0, 126, 33));
    // The tool tip pads the name with two spaces on each side.
    QCOMPARE(button->toolTip(), "  " + name + "  ");
    QVERIFY(button->property("navigationButton").toBool());
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
}

void TestNavigationBar::startsOnTheMainSettingsPage()
{
    NavigationBar bar;
    QSignalSpy spy(&bar, &NavigationBar::sig_buttonBePressed);
    // Before any call, page 0 is highlighted, and showCurrentPage reports it with reload true.
    QCOMPARE(highlighted(bar), QList<int>{0});
    bar.showCurrentPage();
    QCOMPARE(presses(spy), QList<Press>{Press(0, true)});
}

void TestNavigationBar::clickHighlightsAndReportsWithReload()
{
    NavigationBar bar;
    bar.show();
    QSignalSpy spy(&bar, &NavigationBar::sig_buttonBePressed);

    QTest::mouseClick(buttons(bar).at(2), Qt::LeftButton);
    QCOMPARE(presses(spy), QList<Press>{Press(2, true)});
    QCOMPARE(highlighted(bar), QList<int>{2});

    // The main window has not confirmed page 2, so the remembered page is still 0.
    bar.showCurrentPage();
    QCOMPARE(presses(spy).last(), Press(0, true));
    QCOMPARE(highlighted(bar), QList<int>{0});
}

void TestNavigationBar::setCurrentButtonRemembersWithoutReporting()
{
    NavigationBar bar;
    QSignalSpy spy(&bar, &NavigationBar::sig_buttonBePressed);

    bar.setCurrentButton(NavigationSupport);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(highlighted(bar), QList<int>{4});

    // Page 5 refused (no login): the bar goes back to the remembered page.
    QTest::mouseClick(buttons(bar).at(5), Qt::LeftButton);
    bar.showCurrentPage();
    QCOMPARE(presses(spy), (QList<Press>{Press(5, true), Press(4, true)}));
    QCOMPARE(highlighted(bar), QList<int>{4});
}

void TestNavigationBar::showPageReportsWithoutRemembering()
{
    NavigationBar bar;
    bar.setCurrentButton(NavigationLight);
    QSignalSpy spy(&bar, &NavigationBar::sig_buttonBePressed);

    // Reports page 3 with reload false and highlights it while page 1 stays remembered, which the
    // return to 1 below shows.
    bar.showPage(NavigationShareCenter);
    QCOMPARE(presses(spy), QList<Press>{Press(3, false)});
    QCOMPARE(highlighted(bar), QList<int>{3});

    bar.showCurrentPage();
    QCOMPARE(presses(spy).last(), Press(1, true));
    QCOMPARE(highlighted(bar), QList<int>{1});
}

void TestNavigationBar::pairingPageLeavesNoButtonHighlighted()
{
    NavigationBar bar;
    QSignalSpy spy(&bar, &NavigationBar::sig_buttonBePressed);
    // NavigationMatchCode is number 6 and has no button, so nothing is highlighted, yet
    // showCurrentPage still reports 6.
    bar.setCurrentButton(NavigationMatchCode);
    QCOMPARE(highlighted(bar), QList<int>{});
    QCOMPARE(spy.count(), 0);
    bar.showCurrentPage();
    QCOMPARE(presses(spy), QList<Press>{Press(6, true)});
}

void TestNavigationBar::queuedConnectionByNameCarriesTheNumber()
{
    NavigationBar bar;
    Receiver receiver;
    // A queued string connection needs NavigationNumber registered, which initTestCase does. QTRY
    // waits for the event loop to deliver the call.
    QVERIFY(connect(&bar, SIGNAL(sig_buttonBePressed(NavigationNumber, bool)), &receiver,
                    SLOT(slot_NavigationButtonBePressed(NavigationNumber, bool)), Qt::QueuedConnection));
    bar.showPage(NavigationSupport);
    QTRY_COMPARE(receiver.received, QList<Press>{Press(4, false)});
}

QTEST_MAIN(TestNavigationBar)
#include "tst_NavigationBar.moc"
