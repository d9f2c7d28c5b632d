#include "pages/lighting/ColorPicker.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// On a 128 by 128 ring the centre is (63, 63); the hue ring lies between radii 46.5 and 58.5
// (centre line 52.5), the shade ring between 25.5 and 37.5 (centre line 31.5).

namespace {

std::unique_ptr<ColorPicker> makePicker(int side = 128)
{
    auto picker = std::make_unique<ColorPicker>();
    picker->resize(side, side);
    // A hidden widget gets its resize event only when it is shown, as on the page.
    picker->show();
    return picker;
}

void press(ColorPicker *picker, const QPoint &at, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(picker, button, Qt::NoModifier, at);
}

void release(ColorPicker *picker, const QPoint &at)
{
    QTest::mouseRelease(picker, Qt::LeftButton, Qt::NoModifier, at);
}

// A move with the left button held, as the window system delivers it during a drag.
void dragTo(ColorPicker *picker, const QPoint &at)
{
    QMouseEvent move(QEvent::MouseMove, at, picker->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(picker, &move);
}

QColor lastReported(const QSignalSpy &spy)
{
    return spy.isEmpty() ? QColor() : spy.last().at(0).value<QColor>();
}

QString rgbText(const QColor &color)
{
    return QStringLiteral("(%1, %2, %3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

} // namespace

class TestColorPicker : public QObject
{
    Q_OBJECT

private slots:
    void startsWithItsOwnColour();
    void hueRingKeepsSaturationAndValue_data();
    void hueRingKeepsSaturationAndValue();
    void shadeRingBlendsBlackHueAndWhite_data();
    void shadeRingBlendsBlackHueAndWhite();
    void pressesOffTheRingsChangeNothing_data();
    void pressesOffTheRingsChangeNothing();
    void hueRingPressAlwaysReports();
    void dragFollowsTheAngleAnywhereUntilRelease();
    void hueDragReportsOnlyNewHues();
    void setColorMovesTheHueOnly_data();
    void setColorMovesTheHueOnly();
    void setColorWithTheCurrentColourReportsNothing();
    void anglesAndHues_data();
    void anglesAndHues();
    void everyHueComesBackFromItsAngle();
    void paintedRingsShowThePickedColours_data();
    void paintedRingsShowThePickedColours();
};

void TestColorPicker::startsWithItsOwnColour()
{
    auto picker = makePicker();
    QCOMPARE(picker->color(), QColor(186, 85, 211));
    QCOMPARE(picker->sizeHint(), QSize(100, 100));
    QVERIFY(picker->hasHeightForWidth());
    QCOMPARE(picker->heightForWidth(77), 77);
    QCOMPARE(picker->focusPolicy(), Qt::NoFocus);
}

void TestColorPicker::hueRingKeepsSaturationAndValue_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("hue");

    // Hue grows clockwise from red at the top.
    QTest::newRow("top is red") << 128 << QPoint(63, 11) << 0;
    QTest::newRow("right is 90") << 128 << QPoint(115, 63) << 90;
    QTest::newRow("bottom is 180") << 128 << QPoint(63, 115) << 180;
    QTest::newRow("left is 270") << 128 << QPoint(11, 63) << 270;
    QTest::newRow("inner edge, just inside") << 128 << QPoint(63, 63 - 47) << 0;
    QTest::newRow("outer edge, on it") << 128 << QPoint(63 - 58, 63) << 270;
    QTest::newRow("geometry follows the size") << 256 << QPoint(127 + 105, 127) << 90;
}

void TestColorPicker::hueRingKeepsSaturationAndValue()
{
    QFETCH(int, side);
    QFETCH(QPoint, at);
    QFETCH(int, hue);
    auto picker = makePicker(side);
    const QColor before = picker->color();
    QSignalSpy reports(picker.get(), &ColorPicker::signal_colorChanged);

    press(picker.get(), at);

    QCOMPARE(reports.count(), 1);
    const QColor after = lastReported(reports);
    QCOMPARE(after, picker->color());
    QCOMPARE(after.hsvHue(), hue);
    QCOMPARE(after.hsvSaturation(), before.hsvSaturation());
    QCOMPARE(after.value(), before.value());
    QCOMPARE(after.alpha(), 255);
}

void TestColorPicker::shadeRingBlendsBlackHueAndWhite_data()
{
    QTest::addColumn<QColor>("hueColour");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("expected");

    const QColor green(0, 255, 0);
    const QColor blue(0, 0, 255);
    QTest::newRow("top is black") << green << QPoint(63, 32) << QColor(0, 0, 0);
    QTest::newRow("left is the hue") << green << QPoint(32, 63) << green;
    QTest::newRow("bottom is white") << green << QPoint(63, 94) << QColor(255, 255, 255);
    QTest::newRow("right is the hue") << blue << QPoint(94, 63) << blue;
    // Half way round each quarter, components truncated.
    QTest::newRow("upper left darkens") << green << QPoint(41, 41) << QColor(0, 127, 0);
    QTest::newRow("lower left lightens") << green << QPoint(41, 85) << QColor(127, 255, 127);
    QTest::newRow("lower right lightens") << blue << QPoint(85, 85) << QColor(127, 127, 255);
    QTest::newRow("upper right darkens") << blue << QPoint(85, 41) << QColor(0, 0, 127);
    QTest::newRow("inner edge counts") << green << QPoint(63 - 26, 63) << green;
    QTest::newRow("outer edge counts") << green << QPoint(63, 63 + 37) << QColor(255, 255, 255);
}

void TestColorPicker::shadeRingBlendsBlackHueAndWhite()
{
    QFETCH(QColor, hueColour);
    QFETCH(QPoint, at);
    QFETCH(QColor, expected);
    auto picker = makePicker();
    picker->setColor(hueColour);
    QSignalSpy reports(picker.get(), &ColorPicker::signal_colorChanged);

    press(picker.get(), at);

    QCOMPARE(rgbText(picker->color()), rgbText(expected));
    QCOMPARE(picker->color().alpha(), 255);
    // Reported only when the colour changed.
    QCOMPARE(reports.count(), expected == hueColour ? 0 : 1);
}

void TestColorPicker::pressesOffTheRingsChangeNothing_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("button");
    QTest::newRow("between the rings") << QPoint(63, 63 - 42) << int(Qt::LeftButton);
    QTest::newRow("centre") << QPoint(63, 63) << int(Qt::LeftButton);
    QTest::newRow("inside the shade ring") << QPoint(63 - 25, 63) << int(Qt::LeftButton);
    QTest::newRow("outside the hue ring") << QPoint(63, 63 - 59) << int(Qt::LeftButton);
    QTest::newRow("right button on the hue ring") << QPoint(63, 11) << int(Qt::RightButton);
    QTest::newRow("right button on the shade ring") << QPoint(63, 32) << int(Qt::RightButton);
}

void TestColorPicker::pressesOffTheRingsChangeNothing()
{
    QFETCH(QPoint, at);
    QFETCH(int, button);
    auto picker = makePicker();
    const QColor before = picker->color();
    QSignalSpy reports(picker.get(), &ColorPicker::signal_colorChanged);

    press(picker.get(), at, Qt::MouseButton(button));
    // A drag that did not start on a ring does nothing either.
    dragTo(picker.get(), QPoint(63, 11));
    dragTo(picker.get(), QPoint(63, 32));
    release(picker.get(), QPoint(63, 32));

    QCOMPARE(reports.count(), 0);
    QCOMPARE(picker->color(), before);
}

void TestColorPicker::hueRingPressAlwaysReports()
{
    auto picker = makePicker();
    picker->setColor(QColor(255, 0, 0));
    QSignalSpy reports(picker.get(), &ColorPicker::signal_colorChanged);

    press(picker.get(), QPoint(63, 11));
    release(picker.get(), QPoint(63, 11));
    press(picker.get(), QPoint(63, 11));

    QCOMPARE(reports.count(), 2);
    QCOMPARE(rgbText(lastReported(reports)), rgbText(QColor(255, 0, 0)));
}

void TestColorPicker::dragFollowsTheAngleAnywhereUntilRelease()
{
    auto picker = makePicker();
    picker->setColor(QColor(0, 255, 0));
    press(picker.get(), QPoint(32, 63));
    QSignalSpy reports(picker.get(), &ColorPicker::signal_colorChanged);

    // Far outside both rings, below the centre: the shade at the bottom.
    dragTo(picker.get(), QPoint(63, 127));
    QCOMPARE(rgbText(picker->color()), QStringLiteral("(255, 255, 255)"));
    // Over the hue ring, above the centre: still the shade ring, now at the top.
    dragTo(picker.get(), QPoint(63, 11));
    QCOMPARE(rgbText(picker->color()), QStringLiteral("(0, 0, 0)"));
    QCOMPARE(reports.count(), 2);

    release(picker.get(), QPoint(120, 120));
    dragTo(picker.get(), QPoint(32, 63));
    QCOMPARE(reports.count(), 2);
    QCOMPARE(rgbText(picker->color()), QStringLiteral("(0, 0, 0)"));
}

void TestColorPicker::hueDragReportsOnlyNewHues()
{
    auto picker = makePicker();
    press(picker.get(), QPoint(115, 63));
    QSignalSpy reports(picker.get(), &ColorPicker::signal_colorChanged);

    // Less than a degree further round: the same hue.
    dragTo(picker.get(), QPoint(121, 62));
    QCOMPARE(reports.count(), 0);
    // Into the gap between the rings, at the bottom: the angle alone counts.
    dragTo(picker.get(), QPoint(63, 63 + 42));
    QCOMPARE(reports.count(), 1);
    QCOMPARE(lastReported(reports).hsvHue(), 180);
}

void TestColorPicker::setColorMovesTheHueOnly_data()
{
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<QColor>("pureHueAfter");

    // The shade ring's left point shows the pure hue the ring holds.
    QTest::newRow("a colour brings its hue") << QColor(255, 0, 0) << QColor(0, 0, 128) << QColor(0, 0, 255);
    QTest::newRow("grey keeps the hue") << QColor(0, 255, 0) << QColor(128, 128, 128) << QColor(0, 255, 0);
    QTest::newRow("white keeps the hue") << QColor(0, 0, 255) << QColor(255, 255, 255) << QColor(0, 0, 255);
}

void TestColorPicker::setColorMovesTheHueOnly()
{
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(QColor, pureHueAfter);
    auto picker = makePicker();
    picker->setColor(first);
    // The shade handle goes to the top (black) and stays there through setColor.
    press(picker.get(), QPoint(63, 32));
    release(picker.get(), QPoint(63, 32));
    QSignalSpy reports(picker.get(), &ColorPicker::signal_colorChanged);

    picker->setColor(second);
    QCOMPARE(reports.count(), 1);
    QCOMPARE(lastReported(reports), second);
    QCOMPARE(picker->color(), second);

    // The next press on the shade ring takes the hue adopted from `second`.
    press(picker.get(), QPoint(32, 63));
    QCOMPARE(rgbText(picker->color()), rgbText(pureHueAfter));
}

void TestColorPicker::setColorWithTheCurrentColourReportsNothing()
{
    auto picker = makePicker();
    QSignalSpy reports(picker.get(), &ColorPicker::signal_colorChanged);
    picker->setColor(QColor(186, 85, 211));
    // The same colour given in another colour model is still the same colour.
    picker->setColor(QColor(186, 85, 211).toHsv());
    QCOMPARE(reports.count(), 0);
}

void TestColorPicker::anglesAndHues_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("hue");
    QTest::newRow("right is 2 pi") << QPoint(100, 63) << 2 * M_PI << 90;
    QTest::newRow("top is pi / 2, hue 360") << QPoint(63, 20) << M_PI / 2 << 360;
    QTest::newRow("left is pi") << QPoint(20, 63) << M_PI << 270;
    QTest::newRow("bottom is 3 pi / 2") << QPoint(63, 100) << 3 * M_PI / 2 << 180;
    QTest::newRow("centre is 0") << QPoint(63, 63) << 0.0 << 90;
}

void TestColorPicker::anglesAndHues()
{
    QFETCH(QPoint, at);
    QFETCH(double, angle);
    QFETCH(int, hue);
    auto picker = makePicker();
    QVERIFY(qAbs(picker->angleOfPoint(at) - angle) < 1e-12);
    QCOMPARE(ColorPicker::hueOfAngle(angle), hue);
}

void TestColorPicker::everyHueComesBackFromItsAngle()
{
    for (int hue = 1; hue <= 360; ++hue)
        QCOMPARE(ColorPicker::hueOfAngle(ColorPicker::angleOfHue(hue)), hue);
    // 0 and 360 are the same red.
    QCOMPARE(ColorPicker::hueOfAngle(ColorPicker::angleOfHue(0)), 360);
}

void TestColorPicker::paintedRingsShowThePickedColours_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::newRow("hue ring top") << QPoint(63, 11);
    QTest::newRow("hue ring right") << QPoint(115, 63);
    QTest::newRow("hue ring bottom") << QPoint(63, 115);
    QTest::newRow("hue ring left") << QPoint(11, 63);
    QTest::newRow("hue ring upper left") << QPoint(26, 26);
    QTest::newRow("shade ring top") << QPoint(63, 32);
    QTest::newRow("shade ring left") << QPoint(32, 63);
    QTest::newRow("shade ring bottom") << QPoint(63, 94);
    QTest::newRow("shade ring lower left") << QPoint(41, 85);
}

// What the ring shows at a point is the colour a press there picks, so the user gets what
// they see.
void TestColorPicker::paintedRingsShowThePickedColours()
{
    QFETCH(QPoint, at);
    auto picker = makePicker();
    picker->setColor(QColor(255, 0, 0));
    const QImage shown = picker->grab().toImage();
    const QColor painted = shown.pixelColor(at);

    press(picker.get(), at);
    QColor picked = picker->color();
    // The hue ring keeps the colour's saturation and value; red has the full ones, as the
    // ring's paint does.
    const int tolerance = 40;
    QVERIFY2(qAbs(painted.red() - picked.red()) <= tolerance
                 && qAbs(painted.green() - picked.green()) <= tolerance
                 && qAbs(painted.blue() - picked.blue()) <= tolerance,
             qPrintable(QStringLiteral("painted %1, picked %2").arg(rgbText(painted), rgbText(picked))));
}

QTEST_MAIN(TestColorPicker)
#include "tst_ColorPicker.moc"
