/*
 * Tests three spin-box kinds through the shared USpinBox interface: typed text is committed only
 * when the pointer leaves the line edit, and only after editing is enabled. A commit is clamped to
 * the range and rounded down onto the step grid, written back into the field and reported once
 * through sig_SpinBoxValueChange together with sig_CpiSliderChange(false). The step buttons move
 * the value by one step from wherever it stands and report nothing when already at a bound. Every
 * test builds the box first, sets its value, then attaches QSignalSpy objects, so that only the
 * action under test is counted.
 */
#include "SpinBoxInput.h"
#include "pages/controls/StepSpinBoxes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Picks the concrete class makeBox builds; registered below with Q_DECLARE_METATYPE so it can be a
// test-data column.
enum class Kind { OneStep, TwoSteps, ComputerParameter };

// The boxes as the pages build them: DPI rows of one- and two-step mice, the colour entry's
// 0-255 fields and the wheel lines.
std::unique_ptr<USpinBox> makeBox(Kind kind, int minimum, int maximum, int step)
{
    // For TwoSteps the minimum, maximum and step arguments are ignored, which is why its data rows
    // pass zeros. The rows show its behaviour: range 250 to 4000, steps of 250 below 2000 and of
    // 1000 from 2000 up.
    switch (kind) {
    case Kind::OneStep:
        return std::make_unique<OneKindStepUSpinBox>(nullptr, minimum, maximum, step);
    case Kind::TwoSteps:
        // The range of the two-step mice other than types 3 to 6.
        return std::make_unique<TwoKindsStepUSpinBox>(nullptr, 250, 4000, 250, 1000, 2000);
    case Kind::ComputerParameter:
        return std::make_unique<OneKindStepOfComputerParameterUSpinBox>(nullptr, minimum, maximum, step);
    }
    // Reached only for a Kind outside the three listed.
    return nullptr;
}

} // namespace

using namespace SpinBoxInput;

// Required for QTest::addColumn<Kind> and QFETCH(Kind, ...) to accept the enum.
Q_DECLARE_METATYPE(Kind)

class TestStepSpinBoxes : public QObject
{
    Q_OBJECT

private slots:
    void committedTextIsClampedAndRoundedDown_data();
    void committedTextIsClampedAndRoundedDown();
    void sixthDigitIsRefused();
    void emptyTextRestoresStoredValue_data();
    void emptyTextRestoresStoredValue();
    void unchangedTextReportsNothing();
    void onlyLeavingWithThePointerCommits();
    void textIsNotCommittedUntilEditingIsEnabled();
    void stepButtons_data();
    void stepButtons();
};

void TestStepSpinBoxes::committedTextIsClampedAndRoundedDown_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("committed");
    // Commits round down, not to nearest: 4999 with step 100 gives 49 whole steps, so 4900 and not
    // 5000.
    QTest::newRow("rounds down to the step") << Kind::OneStep << 200 << 5000 << 100 << "4999" << 4900;
    // Five digits get past the length limit, then the range clamps 99999 to 5000.
    QTest::newRow("above the maximum") << Kind::OneStep << 200 << 5000 << 100 << "99999" << 5000;
    // Below the range, 150 commits as the minimum 200.
    QTest::newRow("below the minimum") << Kind::OneStep << 200 << 5000 << 100 << "150" << 200;
    QTest::newRow("on the grid") << Kind::OneStep << 200 << 5000 << 100 << "1300" << 1300;
    QTest::newRow("colour 0: the range decides, not the validator") << Kind::OneStep << 0 << 255 << 1 << "0" << 0;
    QTest::newRow("colour 255") << Kind::OneStep << 0 << 255 << 1 << "255" << 255;
    // With two steps, commits use the low step on both sides of the threshold: 2500 lies above
    // 2000 but is kept, since it is a multiple of 250.
    QTest::newRow("two steps: multiple of the low step kept") << Kind::TwoSteps << 0 << 0 << 0 << "2500" << 2500;
    // 3999 / 250 = 15.996, so 15 × 250 = 3750.
    QTest::newRow("two steps: rounds down to the low step") << Kind::TwoSteps << 0 << 0 << 0 << "3999" << 3750;
    // Above the wheel-line maximum, 1234 is clamped to 1000.
    QTest::newRow("wheel lines") << Kind::ComputerParameter << 1 << 1000 << 1 << "1234" << 1000;
}

void TestStepSpinBoxes::committedTextIsClampedAndRoundedDown()
{
    QFETCH(Kind, kind);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, step);
    QFETCH(QString, typed);
    QFETCH(int, committed);

    auto box = makeBox(kind, minimum, maximum, step);
    // The commit rows act on the box on screen; the row fails here if its window is never exposed.
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // Without this, leaving the field commits nothing (see
    // textIsNotCommittedUntilEditingIsEnabled).
    box->setSpinBoxEnabled(true);
    QSignalSpy values(box.get(), &USpinBox::sig_SpinBoxValueChange);
    QSignalSpy sliderChanges(box.get(), &USpinBox::sig_CpiSliderChange);

    typeText(box.get(), typed);
    // Typing alone emits nothing; the commit waits for the pointer to leave.
    QCOMPARE(values.count(), 0);
    leaveLineEdit(box.get());

    QCOMPARE(values.count(), 1);
    QCOMPARE(values.at(0).at(0).toInt(), committed);
    QCOMPARE(sliderChanges.count(), 1);
    // The slider-change signal comes with every commit and carries false.
    QCOMPARE(sliderChanges.at(0).at(0).toBool(), false);
    // The field is rewritten with the committed number, e.g. "4999" becomes "4900".
    QCOMPARE(lineEdit(box.get())->text(), QString::number(committed));
    QCOMPARE(box->spinBoxValue(), committed);
}

void TestStepSpinBoxes::sixthDigitIsRefused()
{
    // Only the field's text is checked here, so the box needs neither exposure nor enabled
    // editing.
    OneKindStepUSpinBox box(nullptr, 200, 5000, 100);
    typeText(&box, "123456");
    QCOMPARE(lineEdit(&box)->text(), QStringLiteral("12345"));
}

void TestStepSpinBoxes::emptyTextRestoresStoredValue_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("restored");
    QTest::newRow("stored value in range") << 1200 << 1200;
    // A stored value outside 200..5000 is not clamped to 5000; it restores as the minimum.
    QTest::newRow("stored value outside the range gives the minimum") << 9000 << 200;
}

void TestStepSpinBoxes::emptyTextRestoresStoredValue()
{
    QFETCH(int, stored);
    QFETCH(int, restored);
    OneKindStepUSpinBox box(nullptr, 200, 5000, 100);
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setSpinBoxEnabled(true);
    // Set before the spy exists, so only the commit on leaving is counted.
    box.setSpinBoxValue(stored);
    QSignalSpy values(&box, &USpinBox::sig_SpinBoxValueChange);

    // An empty string clears the field.
    typeText(&box, QString());
    QVERIFY(lineEdit(&box)->text().isEmpty());
    leaveLineEdit(&box);

    // The empty-field path reports even when the restored value equals the stored one (1200 →
    // 1200), unlike retyping the same text in unchangedTextReportsNothing.
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.at(0).at(0).toInt(), restored);
    QCOMPARE(lineEdit(&box)->text(), QString::number(restored));
}

void TestStepSpinBoxes::unchangedTextReportsNothing()
{
    OneKindStepUSpinBox box(nullptr, 200, 5000, 100);
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setSpinBoxEnabled(true);
    box.setSpinBoxValue(1200);
    QSignalSpy values(&box, &USpinBox::sig_SpinBoxValueChange);

    typeText(&box, "1200");
    leaveLineEdit(&box);
    // Text equal to the stored value commits silently.
    QCOMPARE(values.count(), 0);
}

void TestStepSpinBoxes::onlyLeavingWithThePointerCommits()
{
    OneKindStepUSpinBox box(nullptr, 200, 5000, 100);
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setSpinBoxEnabled(true);
    box.setSpinBoxValue(1200);
    QSignalSpy values(&box, &USpinBox::sig_SpinBoxValueChange);

    QLineEdit *edit = lineEdit(&box);
    // Clicking, Return, Tab and losing focus each leave the typed 3000 uncommitted.
    QTest::mouseClick(edit, Qt::LeftButton);
    typeText(&box, "3000");
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Tab);
    edit->clearFocus();
    QCOMPARE(values.count(), 0);

    leaveLineEdit(&box);
    QCOMPARE(values.count(), 1);
    // 3000 is on the grid, so it commits unchanged.
    QCOMPARE(values.at(0).at(0).toInt(), 3000);
}

void TestStepSpinBoxes::textIsNotCommittedUntilEditingIsEnabled()
{
    OneKindStepUSpinBox box(nullptr, 200, 5000, 100);
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy values(&box, &USpinBox::sig_SpinBoxValueChange);

    // Editing was never enabled, so leaving neither reports nor rewrites "4999" into 4900.
    typeText(&box, "4999");
    leaveLineEdit(&box);
    QCOMPARE(values.count(), 0);
    QCOMPARE(lineEdit(&box)->text(), QStringLiteral("4999"));

    box.setSpinBoxEnabled(false);
    // Disabling editing also disables the widget itself.
    QVERIFY(!box.isEnabled());
}

void TestStepSpinBoxes::stepButtons_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("result"); // -1: nothing reported

    QTest::newRow("up") << Kind::OneStep << 200 << 5000 << 100 << 1200 << true << 1300;
    QTest::newRow("down") << Kind::OneStep << 200 << 5000 << 100 << 1200 << false << 1100;
    // At the maximum, up reports nothing and the value stays 5000.
    QTest::newRow("up at the maximum") << Kind::OneStep << 200 << 5000 << 100 << 5000 << true << -1;
    QTest::newRow("down at the minimum") << Kind::OneStep << 200 << 5000 << 100 << 200 << false << -1;
    // Steps are added to the current value, not snapped to the grid: 1250 + 100 = 1350.
    QTest::newRow("off-grid value steps from itself") << Kind::OneStep << 200 << 5000 << 100 << 1250 << true << 1350;
    QTest::newRow("colour up to 255") << Kind::OneStep << 0 << 255 << 1 << 254 << true << 255;
    QTest::newRow("two steps: up below the threshold") << Kind::TwoSteps << 0 << 0 << 0 << 1750 << true << 2000;
    // From exactly the threshold 2000, up takes the high step, giving 3000; going down from 2000
    // takes the low step, giving 1750.
    QTest::newRow("two steps: up from the threshold") << Kind::TwoSteps << 0 << 0 << 0 << 2000 << true << 3000;
    QTest::newRow("two steps: down above the threshold") << Kind::TwoSteps << 0 << 0 << 0 << 3000 << false << 2000;
    QTest::newRow("two steps: down from the threshold") << Kind::TwoSteps << 0 << 0 << 0 << 2000 << false << 1750;
    QTest::newRow("two steps: up from 2500") << Kind::TwoSteps << 0 << 0 << 0 << 2500 << true << 3500;
    // Past the maximum the step is cut short: 3500 + 1000 would be 4500, so the box reports 4000.
    // Only a box already at a bound reports nothing.
    QTest::newRow("two steps: up stops at the maximum") << Kind::TwoSteps << 0 << 0 << 0 << 3500 << true << 4000;
    QTest::newRow("two steps: down at the minimum") << Kind::TwoSteps << 0 << 0 << 0 << 250 << false << -1;
    QTest::newRow("wheel lines up") << Kind::ComputerParameter << 1 << 1000 << 1 << 3 << true << 4;
    QTest::newRow("wheel lines down at 1") << Kind::ComputerParameter << 1 << 1000 << 1 << 1 << false << -1;
}

void TestStepSpinBoxes::stepButtons()
{
    QFETCH(Kind, kind);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, step);
    QFETCH(int, start);
    QFETCH(bool, up);
    QFETCH(int, result);

    auto box = makeBox(kind, minimum, maximum, step);
    // No exposure and no setSpinBoxEnabled: the rows expect the step buttons to work regardless.
    box->setSpinBoxValue(start);
    QSignalSpy values(box.get(), &USpinBox::sig_SpinBoxValueChange);
    QSignalSpy sliderChanges(box.get(), &USpinBox::sig_CpiSliderChange);

    // stepButton finds the button by its object name.
    QTest::mouseClick(stepButton(box.get(), up ? "spinUpButton" : "spinDownButton"), Qt::LeftButton);

    // A negative result marks a click that must change nothing.
    if (result < 0) {
        QCOMPARE(values.count(), 0);
        QCOMPARE(box->spinBoxValue(), start);
        return;
    }
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.at(0).at(0).toInt(), result);
    // The slider signal's argument is not checked for button steps.
    QCOMPARE(sliderChanges.count(), 1);
    QCOMPARE(box->spinBoxValue(), result);
}

QTEST_MAIN(TestStepSpinBoxes)
#include "tst_StepSpinBoxes.moc"
