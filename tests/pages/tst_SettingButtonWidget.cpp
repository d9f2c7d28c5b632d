/*
 * Tests for SettingButtonWidget's three buttons, found through buttonNames indexed by button type.
 * The selected button is recognised only by its style sheet. initTestCase creates one
 * AnalyticsProbe for the whole run, so its counts build up across tests and data rows, and each
 * test compares before and after counts. The cases cover texts and sizes, repeated clicks
 * reporting through sig_SettingButtonBePressed and logging usage events, OLED-button visibility
 * and layout per mouse type, and selectFirstButton after a mouse change.
 */
#include "common/AnalyticsProbe.h"
#include "pages/settings/SettingButtonType.h"
#include "pages/settings/SettingButtonWidget.h"
#include "style/StyleSheetHelpers.h"
#include "profile/MouseType.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Indexed by button type, so the test depends on the DPI, Parameter and OLED types mapping to
// indices 0, 1 and 2 in that order.
const char *const buttonNames[] = {"DPIButton", "ParameterButton", "OLEDButton"};

QPushButton *button(SettingButtonWidget &widget, int type)
{
    return widget.findChild<QPushButton *>(buttonNames[type]);
}

// The type of the one button in the selected look; -1 when none or several are.
int selectedButton(SettingButtonWidget &widget)
{
    // The result starts at -1 for none found, and a second selected sheet sets it to -2. Any sheet
    // that is neither of the two known sheets returns -1 at once.
    int selected = -1;
    for (int type = SettingButtonDPI; type <= SettingButtonOLED; ++type) {
        const QString sheet = button(widget, type)->styleSheet();
        if (sheet == getSettingButtonSelectedStyleSheet())
            selected = selected == -1 ? type : -2;
        else if (sheet != getSettingButtonStyleSheet())
            return -1;
    }
    // Folds the -2 of "several selected" into -1.
    return selected < 0 ? -1 : selected;
}

QList<int> reported(const QSignalSpy &spy)
{
    QList<int> types;
    for (const auto &args : spy)
        types << args.at(0).toInt();
    return types;
}

} // namespace

class TestSettingButtonWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_analytics.reset(); }
    void buttonsAndTexts();
    void clickSelectsReportsAndCounts_data();
    void clickSelectsReportsAndCounts();
    void oledButtonOnlyForOLEDMice_data();
    void oledButtonOnlyForOLEDMice();
    void newMouseReturnsToTheDPISubPage();

private:
    QScopedPointer<AnalyticsProbe> m_analytics;
};

void TestSettingButtonWidget::initTestCase()
{
    m_analytics.reset(new AnalyticsProbe);
    // A failing QVERIFY in initTestCase stops the run before any test function executes.
    QVERIFY(m_analytics->isValid());
}

void TestSettingButtonWidget::buttonsAndTexts()
{
    SettingButtonWidget widget;
    // The width fits three 103-pixel buttons with two 10-pixel gaps: 3 × 103 + 2 × 10 = 329.
    QCOMPARE(widget.size(), QSize(329, 30));
    QCOMPARE(button(widget, SettingButtonDPI)->text(), QStringLiteral("DPI"));
    QCOMPARE(button(widget, SettingButtonParameter)->text(), QStringLiteral("参数"));
    QCOMPARE(button(widget, SettingButtonOLED)->text(), QStringLiteral("OLED"));
    for (int type = SettingButtonDPI; type <= SettingButtonOLED; ++type) {
        QCOMPARE(button(widget, type)->size(), QSize(103, 30));
        QCOMPARE(button(widget, type)->focusPolicy(), Qt::NoFocus);
    }
    // A new widget starts with the DPI button selected.
    QCOMPARE(selectedButton(widget), int(SettingButtonDPI));
}

void TestSettingButtonWidget::clickSelectsReportsAndCounts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("action"); // empty: no usage event
    QTest::newRow("DPI") << int(SettingButtonDPI) << "CPI按钮";
    QTest::newRow("parameters") << int(SettingButtonParameter) << "参数按钮";
    // An OLED click must add no analytics hit at all, which is checked against the whole queue.
    QTest::newRow("OLED") << int(SettingButtonOLED) << "";
}

void TestSettingButtonWidget::clickSelectsReportsAndCounts()
{
    QFETCH(int, type);
    QFETCH(QString, action);
    SettingButtonWidget widget;
    // Falcon is one of the models that show the OLED button, so that button can be clicked.
    widget.setOLEDButtonVisible(MouseType_Falcon);
    widget.show();
    QSignalSpy spy(&widget, &SettingButtonWidget::sig_SettingButtonBePressed);
    // Counts are taken before clicking because the shared probe still holds events from earlier
    // rows.
    const int eventsBefore = m_analytics->events(action).size();
    // The whole queue of pending hits is counted, so the OLED row can show that nothing was queued
    // under any action name.
    const int allBefore = GAnalytics::instance()->privatePart()->queuedHits().size();

    // The selected button clicked again reports again.
    QTest::mouseClick(button(widget, type), Qt::LeftButton);
    QTest::mouseClick(button(widget, type), Qt::LeftButton);

    // Both clicks report, even though the second one hits the button that is already selected.
    QCOMPARE(reported(spy), (QList<int>{type, type}));
    QCOMPARE(selectedButton(widget), type);
    if (action.isEmpty()) {
        QCOMPARE(GAnalytics::instance()->privatePart()->queuedHits().size(), allBefore);
        return;
    }
    const QList<QUrlQuery> events = m_analytics->events(action);
    // One usage event per click.
    QCOMPARE(events.size(), eventsBefore + 2);
    // The event's category, label and value fields are read from the URL query of the last
    // recorded hit.
    QCOMPARE(AnalyticsProbe::item(events.last(), "ec"), QStringLiteral("UI事件"));
    QCOMPARE(AnalyticsProbe::item(events.last(), "el"), QStringLiteral("Normal"));
    QCOMPARE(AnalyticsProbe::item(events.last(), "ev"), QStringLiteral("主要设置"));
}

void TestSettingButtonWidget::oledButtonOnlyForOLEDMice_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("visible");
    QTest::newRow("osprey") << int(MouseType_Osprey) << true;
    QTest::newRow("falcon") << int(MouseType_Falcon) << true;
    QTest::newRow("kestrel") << int(MouseType_Kestrel) << true;
    QTest::newRow("plover") << int(MouseType_Plover) << false;
    QTest::newRow("merlin") << int(MouseType_Merlin) << false;
    QTest::newRow("no mouse") << int(MouseType_None) << false;
}

void TestSettingButtonWidget::oledButtonOnlyForOLEDMice()
{
    QFETCH(int, type);
    QFETCH(bool, visible);
    SettingButtonWidget widget;
    widget.show();
    // setOLEDButtonVisible takes the mouse type as an int and decides from it whether the OLED
    // button shows.
    widget.setOLEDButtonVisible(type);
    QCOMPARE(button(widget, SettingButtonOLED)->isVisible(), visible);
    // The other two stay side by side at the left, with no gap where the OLED button was.
    QCOMPARE(button(widget, SettingButtonDPI)->x(), 0);
    // Each button advances the next one by 103 + 10 = 113 pixels, so the OLED button, when shown,
    // sits at 2 × 113 = 226.
    QCOMPARE(button(widget, SettingButtonParameter)->x(), 113);
    if (visible)
        QCOMPARE(button(widget, SettingButtonOLED)->x(), 226);
}

void TestSettingButtonWidget::newMouseReturnsToTheDPISubPage()
{
    SettingButtonWidget widget;
    widget.setOLEDButtonVisible(MouseType_Falcon);
    widget.show();
    // OLED is selected before the spy is attached, so only the reports that follow the mouse
    // change are recorded.
    QTest::mouseClick(button(widget, SettingButtonOLED), Qt::LeftButton);
    QSignalSpy spy(&widget, &SettingButtonWidget::sig_SettingButtonBePressed);

    // What the main settings page does when a mouse has been opened.
    widget.setOLEDButtonVisible(MouseType_Falcon);
    // selectFirstButton both selects DPI and reports it once through the signal.
    widget.selectFirstButton();
    QCOMPARE(reported(spy), QList<int>{SettingButtonDPI});
    QCOMPARE(selectedButton(widget), int(SettingButtonDPI));
}

QTEST_MAIN(TestSettingButtonWidget)
#include "tst_SettingButtonWidget.moc"
