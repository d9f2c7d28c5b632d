/*
 * Exercises the CPI page through its rows. For each mouse type it checks how many rows show, their
 * ranges and their control kinds, then drives sliders, spin boxes and check boxes as a user would.
 * Each user change should leave the page as one sig_ChangeCPIListValue carrying the level values
 * and on-flags, plus events caught by a shared analytics probe. Values pushed in with
 * setCPIFormValue are only shown. Every test calls setMaxDPIGear before setting values, because
 * the range they are clamped to depends on the type.
 */
#include "WidgetDriving.h"
#include "common/AnalyticsProbe.h"
#include "pages/PagesMetaTypes.h"
#include "pages/controls/StepSliders.h"
#include "pages/controls/StepSpinBoxes.h"
#include "pages/dpi/CPIForm.h"
#include "pages/dpi/CPIPage.h"
#include "platform/WinTypes.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Rows come back in creation order, and the tests treat index i as level i + 1, which the number
// labels confirm in the first test.
QList<CPIForm *> rows(CPIPage &page)
{
    return page.findChildren<CPIForm *>(QString(), Qt::FindDirectChildrenOnly);
}

MySlider *slider(CPIForm *row)
{
    return row->findChild<MySlider *>();
}

USpinBox *spinBox(CPIForm *row)
{
    return row->findChild<USpinBox *>();
}

QCheckBox *checkBox(CPIForm *row)
{
    return row->findChild<QCheckBox *>("CPICheckBox");
}

// Reads the first signal argument, the level values, as a list of DWORD and turns it into ints so
// it compares with plain int lists.
QList<int> values(const QList<QVariant> &emitted)
{
    QList<int> list;
    for (DWORD v : emitted.at(0).value<QList<DWORD>>())
        list << int(v);
    return list;
}

// Reads the second argument, one BOOL per level, where 1 means the level is on.
QList<int> flags(const QList<QVariant> &emitted)
{
    QList<int> list;
    for (BOOL f : emitted.at(1).value<QList<BOOL>>())
        list << f;
    return list;
}

// A page for the type, shown as in the program, with every level at `value`.
struct ShownPage
{
    // The type goes in first so the values are held to its range. A nonzero value is written to
    // all seven rows with every level on, even for types with five levels; 0 writes nothing.
    explicit ShownPage(int type, int value = 0)
    {
        page.setMaxDPIGear(type);
        if (value > 0)
            page.setCPIFormValue(QVector<DWORD>(7, DWORD(value)).toList(), QVector<BOOL>(7, 1).toList());
        page.show();
    }
    CPIPage page;
};

} // namespace

class TestCPIPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Registering the page's list types lets the spies store the DWORD and BOOL list
        // arguments.
        registerPagesMetaTypes();
        // One probe serves the whole run; each test takes a mark and reads only the events after
        // it.
        m_analytics.reset(new AnalyticsProbe);
        QVERIFY(m_analytics->isValid());
    }
    void cleanupTestCase() { m_analytics.reset(); }

    void levelsAndRangesOfTheMouseType_data();
    void levelsAndRangesOfTheMouseType();
    void releasedDragSendsSnappedLevelsOnce_data();
    void releasedDragSendsSnappedLevelsOnce();
    void committedSpinBoxValueIsSentOnTheGrid_data();
    void committedSpinBoxValueIsSentOnTheGrid();
    void lastEnabledLevelCannotBeSwitchedOff();
    void deviceValuesAreShownNotSent();

private:
    QScopedPointer<AnalyticsProbe> m_analytics;
};

void TestCPIPage::levelsAndRangesOfTheMouseType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("levels");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("twoSteps");
    QTest::newRow("plover") << 2 << 7 << 250 << 4000 << true;
    QTest::newRow("lark") << 5 << 7 << 200 << 5000 << false;
    QTest::newRow("crane") << 7 << 5 << 200 << 6200 << false;
    QTest::newRow("osprey") << 8 << 7 << 50 << 16000 << false;
    QTest::newRow("falcon") << 9 << 7 << 50 << 16000 << false;
    QTest::newRow("ibis") << 10 << 5 << 200 << 5000 << false;
    QTest::newRow("heron") << 11 << 7 << 200 << 6200 << false;
    QTest::newRow("stork") << 12 << 5 << 50 << 16000 << false;
    QTest::newRow("egret") << 13 << 7 << 50 << 16000 << false;
    QTest::newRow("kestrel") << 17 << 5 << 200 << 5000 << false;
}

void TestCPIPage::levelsAndRangesOfTheMouseType()
{
    QFETCH(int, type);
    QFETCH(int, levels);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(bool, twoSteps);

    CPIPage page;
    QCOMPARE(page.size(), QSize(406, 444));
    // A previous mouse with seven levels, then this one.
    page.setMaxDPIGear(8);
    page.setMaxDPIGear(type);
    page.setCPIFormValue({800, 1000, 1500, 2000, 3000, 3000, 4000}, {1, 1, 1, 1, 1, 1, 1});
    page.show();

    const QList<CPIForm *> forms = rows(page);
    QCOMPARE(forms.size(), 7);
    for (int i = 0; i < 7; ++i) {
        CPIForm *row = forms.at(i);
        // Rows sit 57 pixels apart from y 33, so the seventh is at y 375 even when hidden.
        QCOMPARE(row->pos(), QPoint(35, 33 + 57 * i));
        QCOMPARE(row->isVisible(), i < levels);
        QCOMPARE(row->findChild<QLabel *>("NumberLabel")->text(), QString::number(i + 1));
        QCOMPARE(row->findChild<QLabel *>("LeftLabel")->text(), QString::number(minimum));
        QCOMPARE(row->findChild<QLabel *>("RightLabel")->text(), QString::number(maximum));
        // One slider and one spin box per row, rebuilt for the type.
        QCOMPARE(row->findChildren<MySlider *>().size(), 1);
        QCOMPARE(row->findChildren<USpinBox *>().size(), 1);
        // Only the type with twoSteps set gets the two-step slider and spin box classes.
        QCOMPARE(qobject_cast<TwoKindStepOfMySlider *>(slider(row)) != nullptr, twoSteps);
        QCOMPARE(qobject_cast<TwoKindsStepUSpinBox *>(spinBox(row)) != nullptr, twoSteps);
        QCOMPARE(slider(row)->geometry(), QRect(57, 0, 188, 20));
        QCOMPARE(spinBox(row)->geometry(), QRect(264, 2, 65, 20));
        QCOMPARE(slider(row)->minimum(), minimum);
        QCOMPARE(slider(row)->maximum(), maximum);
    }

    // What leaves the page has one entry per level of the mouse, though seven were shown.
    QSignalSpy sent(&page, &CPIPage::sig_ChangeCPIListValue);
    // One step down on the first spin box is enough to make the page send.
    clickStep(spinBox(forms.at(0)), false);
    QCOMPARE(sent.count(), 1);
    QCOMPARE(values(sent.at(0)).size(), levels);
    QCOMPARE(flags(sent.at(0)), QList<int>(QVector<int>(levels, 1).toList()));
}

void TestCPIPage::releasedDragSendsSnappedLevelsOnce_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("x");     // release point on the 188-pixel slider
    QTest::addColumn<int>("value"); // after snapping
    // Plover: 250 to 4000, step 250 below 2000 and 1000 from there.
    QTest::newRow("plover, fine steps") << 2 << 40 << 1000;    // 1047
    QTest::newRow("plover, coarse steps") << 2 << 100 << 2000; // 2244
    QTest::newRow("plover, up to 3000") << 2 << 150 << 3000;   // 3242
    QTest::newRow("lark, step 100") << 5 << 50 << 1500;        // 1476
    // Here 50 + 94 / 188 × 15950 = 8025, halfway between 8000 and 8050, and the tie goes down.
    QTest::newRow("osprey, half a step rounds down") << 8 << 94 << 8000; // 8025
}

void TestCPIPage::releasedDragSendsSnappedLevelsOnce()
{
    QFETCH(int, type);
    QFETCH(int, x);
    QFETCH(int, value);
    ShownPage shown(type, 1000);
    CPIForm *row = rows(shown.page).at(1);
    QSignalSpy sent(&shown.page, &CPIPage::sig_ChangeCPIListValue);
    const int mark = m_analytics->mark();

    // Pressing at x 10 and passing through x / 2 makes a real drag, so a count of 0 before the
    // release shows that moves are not sent.
    pressSlider(slider(row), 10);
    dragSliderTo(slider(row), x / 2);
    dragSliderTo(slider(row), x);
    QCOMPARE(sent.count(), 0);
    releaseSlider(slider(row), x);

    QCOMPARE(sent.count(), 1);
    QList<int> expected = QVector<int>(7, 1000).toList(); // every row type has seven levels
    expected[1] = value;
    QCOMPARE(values(sent.at(0)), expected);
    QCOMPARE(spinBox(row)->spinBoxValue(), value);

    // A drag adds exactly two analytics events: the slider action with label Mouse, then an action
    // for the row numbered 2 whose label ends in the snapped value.
    const QList<QUrlQuery> events = m_analytics->eventsSince(mark);
    QCOMPARE(events.size(), 2);
    QCOMPARE(AnalyticsProbe::item(events.at(0), "ea"), QStringLiteral("改CPI_Slider"));
    QCOMPARE(AnalyticsProbe::item(events.at(0), "el"), QStringLiteral("Mouse"));
    QCOMPARE(AnalyticsProbe::item(events.at(1), "ea"), QStringLiteral("改CPI__2"));
    QCOMPARE(AnalyticsProbe::item(events.at(1), "el"), QStringLiteral("改CPI__2_%1").arg(value));
}

void TestCPIPage::committedSpinBoxValueIsSentOnTheGrid_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::newRow("lark rounds down to 100") << 5 << "3333" << 3300;
    QTest::newRow("osprey above the maximum") << 8 << "99999" << 16000;
    // Above 2000 the plover's firmware knows 2000, 3000 and 4000 only.
    QTest::newRow("plover off the coarse grid") << 2 << "2500" << 2000;
    QTest::newRow("plover on the fine grid") << 2 << "1750" << 1750;
}

void TestCPIPage::committedSpinBoxValueIsSentOnTheGrid()
{
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(int, value);
    ShownPage shown(type, 1000);
    // The commit comes from pointer moves, which produce hover events only in an exposed window.
    QVERIFY(QTest::qWaitForWindowExposed(&shown.page));
    CPIForm *row = rows(shown.page).at(2);
    QSignalSpy sent(&shown.page, &CPIPage::sig_ChangeCPIListValue);

    // The committed value is snapped to the type's grid or clamped to its maximum before it is
    // sent, and the slider moves to the same value.
    commitText(spinBox(row), typed);

    QCOMPARE(sent.count(), 1);
    QCOMPARE(values(sent.at(0)).at(2), value);
    QCOMPARE(slider(row)->value(), value);
}

void TestCPIPage::lastEnabledLevelCannotBeSwitchedOff()
{
    ShownPage shown(10, 1000); // five levels
    const QList<CPIForm *> forms = rows(shown.page);
    QSignalSpy sent(&shown.page, &CPIPage::sig_ChangeCPIListValue);

    // Every level starts ticked, so these four clicks untick rows 1 to 4, each sending once, and
    // leave only row 5 on.
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(checkBox(forms.at(i)), Qt::LeftButton);
    QCOMPARE(sent.count(), 4);
    QCOMPARE(flags(sent.last()), (QList<int>{0, 0, 0, 0, 1}));
    QVERIFY(!slider(forms.at(0))->isEnabled());
    QVERIFY(!spinBox(forms.at(0))->isEnabled());

    // Unticking the only ticked level ticks it again at once and sends nothing.
    const int mark = m_analytics->mark();
    QTest::mouseClick(checkBox(forms.at(4)), Qt::LeftButton);
    QCOMPARE(sent.count(), 4);
    QVERIFY(checkBox(forms.at(4))->isChecked());
    QVERIFY(slider(forms.at(4))->isEnabled());
    // The refused click still records one check-box analytics event, though nothing is sent.
    QCOMPARE(m_analytics->eventsSince(mark).size(), 1);
    QCOMPARE(AnalyticsProbe::item(m_analytics->eventsSince(mark).at(0), "ea"), QStringLiteral("改CPI_CheckBox"));

    // Ticking a level sends its value with all the others.
    QTest::mouseClick(checkBox(forms.at(1)), Qt::LeftButton);
    QCOMPARE(sent.count(), 5);
    QCOMPARE(flags(sent.last()), (QList<int>{0, 1, 0, 0, 1}));
    // Values of unticked levels are kept, so all five are still 1000.
    QCOMPARE(values(sent.last()), (QList<int>{1000, 1000, 1000, 1000, 1000}));
    QVERIFY(slider(forms.at(1))->isEnabled());
}

void TestCPIPage::deviceValuesAreShownNotSent()
{
    ShownPage shown(5);
    QSignalSpy sent(&shown.page, &CPIPage::sig_ChangeCPIListValue);
    const int mark = m_analytics->mark();
    // Starting every level at 1200 makes it visible that a 0 keeps the shown value.
    shown.page.setCPIFormValue({1200, 1200, 1200, 1200, 1200, 1200, 1200}, {1, 1, 1, 1, 1, 1, 1});

    // 0 keeps the shown value, values are clamped to the range but not snapped, a 0 flag
    // switches the level off.
    shown.page.setCPIFormValue({0, 9000, 1250, 800, 150, 3000, 4000}, {1, 1, 1, 0, 1, 1, 1});
    // Row 2 is clamped from 9000 down to the 5000 maximum and row 5 from 150 up to the 200
    // minimum, while 1250 stays although it is off the 100 grid.
    const QList<int> shownValues{1200, 5000, 1250, 800, 200, 3000, 4000};
    const QList<CPIForm *> forms = rows(shown.page);
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(slider(forms.at(i))->value(), shownValues.at(i));
        QCOMPARE(spinBox(forms.at(i))->spinBoxValue(), shownValues.at(i));
        QCOMPARE(checkBox(forms.at(i))->isChecked(), i != 3);
        QCOMPARE(slider(forms.at(i))->isEnabled(), i != 3);
        QCOMPARE(spinBox(forms.at(i))->isEnabled(), i != 3);
    }
    // Neither the signal nor the analytics probe sees anything from setCPIFormValue.
    QCOMPARE(sent.count(), 0);
    QCOMPARE(m_analytics->eventsSince(mark).size(), 0);
}

QTEST_MAIN(TestCPIPage)
#include "tst_CPIPage.moc"
