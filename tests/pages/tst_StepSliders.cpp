/*
 * Tests for the MySlider subclasses, which jump to the clicked point instead of paging and then
 * snap to a grid. The grid is one fixed step, two steps split at a threshold, or a rounded double
 * range. A left press starts a drag marked by sig_IsMovingSlider(true); moves update the value
 * live through valueChanged; a release of any button snaps the value, reports it once through
 * sig_SliderValueChange and marks the end with sig_IsMovingSlider(false). Keys are ignored, the
 * wheel moves without reporting, and a disabled slider ignores presses while passing releases on.
 * makeSlider builds each kind at a width that makes pixel-to-value numbers exact.
 */
#include "pages/controls/StepSliders.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

namespace {

// Selects which slider makeSlider builds and is carried through the data table.
enum class Kind { OneStepDPI, TwoStepDPI, PointerSpeed };

// Sliders as the pages build them. The DPI sliders are widened so that one pixel is one DPI
// unit and a pressed x gives an exact position value; the pointer-speed slider keeps the
// parameter page's 238 pixels.
std::unique_ptr<MySlider> makeSlider(Kind kind, QWidget *parent = nullptr)
{
    std::unique_ptr<MySlider> slider;
    switch (kind) {
    case Kind::OneStepDPI:
        // Range 200 to 5000 with step 100; 4800 pixels is the span 5000 − 200, so x maps to value
        // x + 200.
        slider = std::make_unique<OneKindSingleStepOfMySlider>(parent, 200, 5000, 100);
        slider->resize(4800, 20);
        break;
    case Kind::TwoStepDPI:
        // Range 250 to 4000, step 250 below 2000 and 1000 from there on; 3750 pixels is the span,
        // so value is x + 250.
        slider = std::make_unique<TwoKindStepOfMySlider>(parent, 250, 4000, 250, 1000, 2000);
        slider->resize(3750, 20);
        break;
    case Kind::PointerSpeed:
        // Range 1 to 20 in steps of 1 on the parameter page's 238 × 9 pixels.
        slider = std::make_unique<OneKindSingleStepOfMySlider_Double>(parent, 1, 20, 1);
        slider->resize(238, 9);
        break;
    }
    return slider;
}

QPoint at(const QWidget *widget, int x)
{
    // Every test presses at mid-height, so only x matters.
    return QPoint(x, widget->height() / 2);
}

// A move with the left button held, as the window system delivers it during a drag.
void dragTo(QWidget *widget, int x)
{
    // The changing button is NoButton while the held buttons are LeftButton, as in a real drag
    // move. sendEvent delivers it straight to the slider.
    QMouseEvent move(QEvent::MouseMove, at(widget, x), widget->mapToGlobal(at(widget, x)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

QList<bool> movingStates(const QSignalSpy &spy)
{
    QList<bool> states;
    for (const auto &args : spy)
        states << args.at(0).toBool();
    return states;
}

// Remembers whether a mouse release reached it.
class ReleaseCatcher : public QWidget
{
public:
    // Counts releases that reach this widget, which the disabled-slider test uses as the slider's
    // parent.
    int releases = 0;

protected:
    void mouseReleaseEvent(QMouseEvent *) override { ++releases; }
};

} // namespace

// Needed so that Kind can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Kind)

class TestStepSliders : public QObject
{
    Q_OBJECT

private slots:
    void clickSnapsToTheGridAndReportsOnce_data();
    void clickSnapsToTheGridAndReportsOnce();
    void dragReportsOnlyAtTheEnd();
    void otherButtonsDoNotMoveButAnyReleaseEndsTheDrag();
    void releaseHandedOverByThePageEndsTheDrag();
    void keysDoNothing_data();
    void keysDoNothing();
    void wheelMovesWithoutReporting();
    void disabledSliderIgnoresPressAndPassesRelease();
    void lightingSliderSwitchesRange();
};

void TestStepSliders::clickSnapsToTheGridAndReportsOnce_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("reported");

    // One-step 200..5000 by 100: x is the position value minus 200.
    QTest::newRow("1349 rounds down") << Kind::OneStepDPI << 1149 << 1300;
    QTest::newRow("1351 rounds up") << Kind::OneStepDPI << 1151 << 1400;
    QTest::newRow("1350, exactly half, rounds down") << Kind::OneStepDPI << 1150 << 1300;
    QTest::newRow("left end") << Kind::OneStepDPI << 0 << 200;
    QTest::newRow("right end") << Kind::OneStepDPI << 4800 << 5000;
    // Two-step 250..4000, 250 below 2000 and 1000 from it: x is the position value minus 250.
    QTest::newRow("1880 rounds up to the threshold") << Kind::TwoStepDPI << 1630 << 2000;
    // Above 2000 the grid is 2000, 3000 and 4000; 2400 is 400 from 2000 and 600 from 3000.
    QTest::newRow("2400") << Kind::TwoStepDPI << 2150 << 2000;
    QTest::newRow("2500, exactly half, rounds down") << Kind::TwoStepDPI << 2250 << 2000;
    QTest::newRow("2600") << Kind::TwoStepDPI << 2350 << 3000;
    // Below the threshold the grid is 250, 500 and so on to 2000; 1600 is 100 from 1500 and 150
    // from 1750.
    QTest::newRow("1600 below the threshold") << Kind::TwoStepDPI << 1350 << 1500;
    // Pointer speed 1..20 on 238 pixels: the position is rounded, a half rounding down.
    QTest::newRow("x 119 is 10.5") << Kind::PointerSpeed << 119 << 10;
    // 120 / 238 × 19 ≈ 9.58, plus the minimum 1 gives 10.58, which rounds to 11.
    QTest::newRow("x 120 is 10.58") << Kind::PointerSpeed << 120 << 11;
    QTest::newRow("x 0") << Kind::PointerSpeed << 0 << 1;
    QTest::newRow("x 238") << Kind::PointerSpeed << 238 << 20;
}

void TestStepSliders::clickSnapsToTheGridAndReportsOnce()
{
    QFETCH(Kind, kind);
    QFETCH(int, x);
    QFETCH(int, reported);

    auto slider = makeSlider(kind);
    slider->show();
    QSignalSpy reports(slider.get(), &MySlider::sig_SliderValueChange);
    QSignalSpy moving(slider.get(), &MySlider::sig_IsMovingSlider);

    // mouseClick is a press and a release at the same point, so this is a drag of zero length.
    QTest::mouseClick(slider.get(), Qt::LeftButton, Qt::NoModifier, at(slider.get(), x));

    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.at(0).at(0).toInt(), reported);
    // The press sends true and the release sends false, with the single report in between.
    QCOMPARE(movingStates(moving), (QList<bool>{true, false}));
    QCOMPARE(slider->value(), reported);
    QCOMPARE(slider->sliderPosition(), reported);
    // After a click, value, slider position and returnValue all hold the snapped number.
    QCOMPARE(slider->returnValue(), reported);
}

void TestStepSliders::dragReportsOnlyAtTheEnd()
{
    auto slider = makeSlider(Kind::OneStepDPI);
    slider->show();
    QSignalSpy reports(slider.get(), &MySlider::sig_SliderValueChange);
    QSignalSpy moving(slider.get(), &MySlider::sig_IsMovingSlider);
    QSignalSpy live(slider.get(), &QSlider::valueChanged);

    // During the press the value follows the pixel exactly without snapping: x 100 gives 300.
    QTest::mousePress(slider.get(), Qt::LeftButton, Qt::NoModifier, at(slider.get(), 100));
    QCOMPARE(slider->value(), 300);
    dragTo(slider.get(), 1000);
    QCOMPARE(slider->value(), 1200);
    dragTo(slider.get(), 2345);
    QCOMPARE(slider->value(), 2545);
    QCOMPARE(reports.count(), 0);
    QCOMPARE(movingStates(moving), QList<bool>{true});
    // Live valueChanged fires on the press and on each move, while sig_SliderValueChange stays
    // silent.
    QVERIFY(live.count() >= 3);

    // The release snaps 2545 to the nearest step, 2500, and reports it once.
    QTest::mouseRelease(slider.get(), Qt::LeftButton, Qt::NoModifier, at(slider.get(), 2345));
    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.at(0).at(0).toInt(), 2500);
    QCOMPARE(movingStates(moving), (QList<bool>{true, false}));

    // A move without a drag changes nothing.
    dragTo(slider.get(), 10);
    QCOMPARE(slider->value(), 2500);
}

void TestStepSliders::otherButtonsDoNotMoveButAnyReleaseEndsTheDrag()
{
    auto slider = makeSlider(Kind::OneStepDPI);
    slider->setValue(1000);
    slider->show();
    QSignalSpy reports(slider.get(), &MySlider::sig_SliderValueChange);
    QSignalSpy moving(slider.get(), &MySlider::sig_IsMovingSlider);

    // A right click neither moves the slider nor starts a drag.
    QTest::mouseClick(slider.get(), Qt::RightButton, Qt::NoModifier, at(slider.get(), 3000));
    QCOMPARE(slider->value(), 1000);
    QCOMPARE(reports.count(), 0);
    QCOMPARE(moving.count(), 0);

    QTest::mousePress(slider.get(), Qt::LeftButton, Qt::NoModifier, at(slider.get(), 1420));
    // A right press during a left drag leaves the value at the left press's 1620.
    QTest::mousePress(slider.get(), Qt::RightButton, Qt::NoModifier, at(slider.get(), 3000));
    QCOMPARE(slider->value(), 1620);
    // The right button's release ends the drag and snaps 1620 to 1600.
    QTest::mouseRelease(slider.get(), Qt::RightButton, Qt::NoModifier, at(slider.get(), 3000));
    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.at(0).at(0).toInt(), 1600);
    QCOMPARE(movingStates(moving), (QList<bool>{true, false}));

    // The left button's own release comes after the drag ended: nothing more.
    QTest::mouseRelease(slider.get(), Qt::LeftButton, Qt::NoModifier, at(slider.get(), 1420));
    QCOMPARE(reports.count(), 1);
}

void TestStepSliders::releaseHandedOverByThePageEndsTheDrag()
{
    QWidget page;
    // The page is larger than the slider, so a release point far below the 20-pixel slider still
    // lies inside the page.
    page.resize(5000, 200);
    auto slider = makeSlider(Kind::TwoStepDPI, &page);
    page.show();
    QSignalSpy reports(slider.get(), &MySlider::sig_SliderValueChange);

    // Press at 1950, then drag to 3150; the release snaps 3150 to 3000 on the 1000 grid.
    QTest::mousePress(slider.get(), Qt::LeftButton, Qt::NoModifier, at(slider.get(), 1700));
    dragTo(slider.get(), 2900);
    // Released far below the slider: the page receives the release and hands it over.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2900, 150), page.mapToGlobal(QPoint(2900, 150)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // Called directly, as a page does when it receives a release meant for the slider.
    slider->mouseReleaseEvent(&release);

    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.at(0).at(0).toInt(), 3000);
}

void TestStepSliders::keysDoNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("right") << int(Qt::Key_Right);
    QTest::newRow("left") << int(Qt::Key_Left);
    QTest::newRow("page up") << int(Qt::Key_PageUp);
    QTest::newRow("home") << int(Qt::Key_Home);
    QTest::newRow("end") << int(Qt::Key_End);
}

void TestStepSliders::keysDoNothing()
{
    QFETCH(int, key);
    auto slider = makeSlider(Kind::OneStepDPI);
    slider->setValue(1000);
    slider->show();
    QSignalSpy live(slider.get(), &QSlider::valueChanged);

    // Each key from the data table must leave the value unchanged and emit no valueChanged.
    QTest::keyClick(slider.get(), Qt::Key(key));
    QCOMPARE(slider->value(), 1000);
    QCOMPARE(live.count(), 0);
}

void TestStepSliders::wheelMovesWithoutReporting()
{
    auto slider = makeSlider(Kind::PointerSpeed);
    slider->setValue(10);
    slider->show();
    QSignalSpy reports(slider.get(), &MySlider::sig_SliderValueChange);
    QSignalSpy live(slider.get(), &QSlider::valueChanged);

    const QPoint pos = at(slider.get(), 100);
    // One wheel notch, an angle delta of 120 upward.
    QWheelEvent wheel(pos, slider->mapToGlobal(pos), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(slider.get(), &wheel);

    // Only a change is required; the test does not fix the direction or size of the step.
    QVERIFY(slider->value() != 10);
    QCOMPARE(live.count(), 1);
    QCOMPARE(reports.count(), 0);
}

void TestStepSliders::disabledSliderIgnoresPressAndPassesRelease()
{
    // The parent records whether the release passes through the disabled slider.
    ReleaseCatcher page;
    page.resize(5000, 100);
    auto slider = makeSlider(Kind::OneStepDPI, &page);
    slider->setValue(1000);
    slider->setEnabled(false);
    page.show();
    QSignalSpy reports(slider.get(), &MySlider::sig_SliderValueChange);
    QSignalSpy moving(slider.get(), &MySlider::sig_IsMovingSlider);

    QTest::mouseClick(slider.get(), Qt::LeftButton, Qt::NoModifier, at(slider.get(), 3000));
    QCOMPARE(slider->value(), 1000);
    QCOMPARE(reports.count(), 0);
    QCOMPARE(moving.count(), 0);
    // The click's release reached the parent once, while the press left the value and signals
    // untouched.
    QCOMPARE(page.releases, 1);

    // A release handed over by a page is left unaccepted, so it can go on to the parent.
    QMouseEvent release(QEvent::MouseButtonRelease, at(slider.get(), 10), slider->mapToGlobal(at(slider.get(), 10)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // Accepted first, so the check below proves the disabled slider cleared the flag.
    release.accept();
    slider->mouseReleaseEvent(&release);
    QVERIFY(!release.isAccepted());
}

void TestStepSliders::lightingSliderSwitchesRange()
{
    // The lighting page switches one slider between brightness 1..10 and speed 0..4.
    OneKindSingleStepOfMySlider_Double slider(nullptr, 1, 10, 1);
    slider.resize(100, 20);
    slider.show();
    QSignalSpy reports(&slider, &MySlider::sig_SliderValueChange);

    QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier, at(&slider, 56));
    QCOMPARE(reports.last().at(0).toInt(), 6); // 1 + 0.56 * 9 = 6.04

    // The range changes on the same object, and the next click maps its pixel onto 0 to 4: x 70 of
    // 100 gives 2.8.
    slider.setRangeAndStep(0, 4, 1);
    QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier, at(&slider, 70));
    QCOMPARE(reports.last().at(0).toInt(), 3); // 2.8 rounds up
}

QTEST_MAIN(TestStepSliders)
#include "tst_StepSliders.moc"
