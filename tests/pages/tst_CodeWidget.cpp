/*
 * Checks the pairing-code page: the text and tooltip of each caption label, the step it opens on
 * with its exit buttons hidden, the signals and analytics event a press of the pair button
 * produces, and the switch between its first two steps. Steps are identified by the object name of
 * the stacked widget's current page. One AnalyticsProbe is created in initTestCase and shared by
 * every test, so the pair-button test counts events before and after its click.
 */
#include "common/AnalyticsProbe.h"
#include "pages/pairing/CodeWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

namespace {

// Returns the step the page now shows. The stacked widget is dereferenced without a check, so if
// no child is named stackedWidget_Code the test crashes instead of failing.
QWidget *currentStep(CodeWidget &page)
{
    return page.findChild<QStackedWidget *>("stackedWidget_Code")->currentWidget();
}

} // namespace

class TestCodeWidget : public QObject
{
    Q_OBJECT

private slots:
    // Builds the probe before any test creates a page, so every event a page sends is captured. If
    // the probe is not valid, initTestCase fails and no test runs.
    void initTestCase();
    void cleanupTestCase() { m_analytics.reset(); }
    void captions_data();
    void captions();
    void startsOnStepOneWithoutExitButtons();
    void pairButtonSendsOneEventAndOneStartRequest();
    void everyEntryShowsStepOne();

private:
    // Shared by all tests, so recorded events pile up from one test to the next and counts must be
    // taken relative to a starting value.
    QScopedPointer<AnalyticsProbe> m_analytics;
};

void TestCodeWidget::initTestCase()
{
    m_analytics.reset(new AnalyticsProbe);
    QVERIFY(m_analytics->isValid());
}

void TestCodeWidget::captions_data()
{
    // Each row pairs a label's object name with the full caption it must carry.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("caption over the third picture") << "label_code_3_5" << "配对";
    QTest::newRow("receiver") << "receiverLabel" << "将接收器插入电脑";
    QTest::newRow("mouse off") << "closeMousePowerLabel" << "关闭鼠标电源开关";
    QTest::newRow("press pair") << "clickMacthButtonLabel" << "点击下方的“配对”按钮";
    QTest::newRow("mouse on") << "openMousePowerLabel" << "打开鼠标电源开关";
    QTest::newRow("three buttons") << "pressLeftMiddleRightLabel" << "请同时按下左、中、右三键";
}

void TestCodeWidget::captions()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    CodeWidget page;
    auto *label = page.findChild<QLabel *>(name);
    QVERIFY(label);
    // The tooltip must hold the whole caption, and the next line also requires the shown text to
    // be the whole caption.
    QCOMPARE(label->toolTip(), text);
    QCOMPARE(label->text(), text); // fits without eliding
}

void TestCodeWidget::startsOnStepOneWithoutExitButtons()
{
    CodeWidget page;
    page.show();
    // Once shown, the page keeps a fixed size of 1150 by 552.
    QCOMPARE(page.size(), QSize(1150, 552));
    QCOMPARE(currentStep(page)->objectName(), QStringLiteral("page_code_1"));
    QCOMPARE(page.findChild<QPushButton *>("pushButton_code")->text(), QStringLiteral("配对"));
    for (const char *name : {"pushButton_stopCode", "pushButton_stopCode_3"}) {
        auto *exit = page.findChild<QPushButton *>(name);
        QVERIFY(exit);
        QVERIFY(exit->isHidden());
    }
    // Moving on to the press-buttons step still leaves that step's exit button not visible.
    page.showPressButtonsPage();
    QVERIFY(!page.findChild<QPushButton *>("pushButton_stopCode_3")->isVisible());
}

void TestCodeWidget::pairButtonSendsOneEventAndOneStartRequest()
{
    CodeWidget page;
    page.show();
    QSignalSpy starts(&page, &CodeWidget::sig_startCode);
    QSignalSpy stops(&page, &CodeWidget::sig_stopCode);
    // Counted before the click because the probe may already hold events with this action from
    // earlier tests.
    const int before = m_analytics->events("配对按钮").size();

    QTest::mouseClick(page.findChild<QPushButton *>("pushButton_code"), Qt::LeftButton);

    QCOMPARE(starts.count(), 1);
    QCOMPARE(stops.count(), 0);
    const QList<QUrlQuery> events = m_analytics->events("配对按钮");
    QCOMPARE(events.size(), before + 1);
    // Category, label and value of the newest event are all fixed strings.
    QCOMPARE(AnalyticsProbe::item(events.last(), "ec"), QStringLiteral("UI事件"));
    QCOMPARE(AnalyticsProbe::item(events.last(), "el"), QStringLiteral("MatchCode"));
    QCOMPARE(AnalyticsProbe::item(events.last(), "ev"), QStringLiteral("对码界面"));
}

void TestCodeWidget::everyEntryShowsStepOne()
{
    CodeWidget page;
    // A second round checks that entering again after reaching step two starts over at step one.
    for (int entry = 0; entry < 2; ++entry) {
        page.showFirstStepPage();
        QCOMPARE(currentStep(page)->objectName(), QStringLiteral("page_code_1"));
        // The receiver entered pairing mode.
        page.showPressButtonsPage();
        QCOMPARE(currentStep(page)->objectName(), QStringLiteral("page_code_2"));
    }
}

QTEST_MAIN(TestCodeWidget)
#include "tst_CodeWidget.moc"
