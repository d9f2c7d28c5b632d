/*
 * Checks that registerSharingCenter wires the sharing-center widgets to a main window and refuses
 * windows or view sets that cannot be wired. Window provides the three slots the registration
 * connects to and records what they receive, while Bare provides none of them. The first test
 * drives the bottom bar's toggle, the recommend button and the list through real mouse clicks and
 * reads the results back from Window. The second test expects connect warnings and a false result.
 * SharingFixture is started once and then begun and ended around each test.
 */
#include "SharingFixture.h"

#include "pages/bottom/BottomWidget.h"
#include "share/GSMListWidgetItemWithText.h"
#include "share/GSMViewSharedCenter.h"
#include "share/GSMViewSmartConfig.h"
#include "share/GSMViewTraditionConfig.h"
#include "share/SharingCenterStartup.h"

#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// The main window's side of the sharing center, as its slots are written.
class Window : public QMainWindow
{
    Q_OBJECT
public:
    // Set by the test before registration; slot_shareWidgetStatusChange dereferences it, so the
    // toggle must not be used while it is still null.
    GSMViewTraditionConfig *list = nullptr;
    QList<int> shownCenters;
    QList<int> picked;

public slots:
    void slot_shareWidgetStatusChange(bool status)
    {
        if (status)
            list->showByAnimation();
        else
            list->hideByAnimation();
    }
    // Each ItemType received is stored as an int, so tests compare against QList<int>.
    void slot_showShareCenter(ItemType type) { shownCenters << type; }
    void slot_itemClicked(TransferModel model) { picked << model.localId; }
};

// Has none of the sharing-center slots, so every connect that registerSharingCenter attempts on it
// fails.
class Bare : public QObject
{
    Q_OBJECT
};

} // namespace

class TestSharingCenterStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_fx.start()); }
    void init() { m_fx.beginTest(); }
    void cleanup() { m_fx.endTest(); }

    void startUpHidesThePanelsAndConnects()
    {
        // Stores configuration id 4 for the Plover mouse; the click at the end expects the first
        // list row to report localId 4.
        QVERIFY(writeUserConfig(MouseType_Plover, 4, "四"));
        Window window;
        window.resize(1200, 730);
        auto *bottom = new BottomWidget(&window);
        SharingCenterViews views{new GSMViewSharedCenter(&window), new GSMViewSmartConfig(&window),
                                 new GSMViewTraditionConfig(&window)};
        // Must precede any toggle, because the status slot animates this view.
        window.list = views.traditionConfigView;
        window.show();
        QVERIFY(registerSharingCenter(&window, bottom, views));
        QVERIFY(views.smartConfigView->isHidden());
        QVERIFY(views.traditionConfigView->isHidden());

        // The toggle of the bottom bar slides the own list in, and out again.
        auto *toggle = bottom->findChild<QPushButton *>("mBtn");
        // Showing is checked at once, while hiding is polled with QTRY_VERIFY because
        // hideByAnimation finishes later.
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(views.traditionConfigView->isVisible());
        QTest::mouseClick(toggle, Qt::LeftButton);
        QTRY_VERIFY(views.traditionConfigView->isHidden());

        QTest::mouseClick(views.traditionConfigView->findChild<QPushButton *>("m_btnRecommend"), Qt::LeftButton);
        // The recommend button inside the list asks the window for the configuration center.
        QCOMPARE(window.shownCenters, QList<int>{ItemTypeConfig});

        // Fills the list for Plover, which holds the configuration written at the start, and shows
        // the view so the row can be clicked.
        views.traditionConfigView->updateWidgetData(MouseType_Plover);
        auto *list = views.traditionConfigView->findChild<QListWidget *>("m_listWidget");
        views.traditionConfigView->show();
        // Clicks 120 pixels left of the centre of row 0 instead of the centre itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(0)).center() - QPoint(120, 0));
        QCOMPARE(window.picked, QList<int>{4});
    }

    void aWindowWithoutTheSlotsIsReported()
    {
        Bare window;
        QWidget parent;
        auto *bottom = new BottomWidget(&parent);
        SharingCenterViews views{new GSMViewSharedCenter(&parent), new GSMViewSmartConfig(&parent),
                                 new GSMViewTraditionConfig(&parent)};
        // Qt emits one such warning for each connect to a slot Bare lacks; three are expected
        // before the registration's own warning.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QObject::connect: No such slot.*"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QObject::connect: No such slot.*"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QObject::connect: No such slot.*"));
        QTest::ignoreMessage(QtWarningMsg, "registerSharingCenter: the window lacks a slot of the sharing center");
        QVERIFY(!registerSharingCenter(&window, bottom, views));
        QTest::ignoreMessage(QtWarningMsg, "registerSharingCenter: a widget of the sharing center is missing");
        // A default SharingCenterViews holds no widgets and is refused with the missing-widget
        // warning.
        QVERIFY(!registerSharingCenter(&window, bottom, SharingCenterViews{}));
    }

private:
    // Started once in initTestCase; beginTest and endTest bracket every test function.
    SharingFixture m_fx;
};

QTEST_MAIN(TestSharingCenterStartup)
#include "tst_SharingCenterStartup.moc"
