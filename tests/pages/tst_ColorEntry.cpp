/*
 * Checks two lighting controls: the row of preset colour buttons and the red, green and blue
 * entry. For the preset row it checks the index each button reports, how button size and spacing
 * follow the row width, and that each button's picture matches presetColor for that index. For the
 * RGB entry it checks the layout, that setColor fills the boxes without a signal, and that a step
 * click or a committed typed value reports one opaque colour. The SpinBoxInput helpers find each
 * box's line edit and step buttons and do the typing.
 */
#include "SpinBoxInput.h"
#include "pages/controls/StepSpinBoxes.h"
#include "pages/lighting/RgbWidget.h"
#include "pages/lighting/SpareColorWidget.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace SpinBoxInput;

namespace {

QList<QPushButton *> presetButtons(SpareColorWidget &row)
{
    // Only direct children count, and the order of the list is the order the index test relies on.
    return row.findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
}

// The boxes from top to bottom: red, green, blue.
QList<USpinBox *> rgbBoxes(RgbWidget &entry)
{
    QList<USpinBox *> boxes = entry.findChildren<USpinBox *>();
    // Sorting by y gives red, green, blue from top to bottom, whatever order findChildren returns.
    std::sort(boxes.begin(), boxes.end(), [](USpinBox *a, USpinBox *b) { return a->y() < b->y(); });
    return boxes;
}

} // namespace

class TestColorEntry : public QObject
{
    Q_OBJECT

private slots:
    void presetButtonsReportTheirNumber();
    void presetButtonsScaleWithTheRow_data();
    void presetButtonsScaleWithTheRow();
    void presetPicturesShowThePresetColours_data();
    void presetPicturesShowThePresetColours();
    void rgbBoxesSitBesideTheirLabels();
    void showingAColourReportsNothing();
    void userCommitsReportTheColour_data();
    void userCommitsReportTheColour();
};

void TestColorEntry::presetButtonsReportTheirNumber()
{
    SpareColorWidget row;
    // A width of 264 is the lighting-page row, where each button is 21 pixels square.
    row.resize(264, 21);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    // The spy is made after showing, so only the clicks below are recorded.
    QSignalSpy clicks(&row, &SpareColorWidget::signal_colorClicked);

    const QList<QPushButton *> buttons = presetButtons(row);
    QCOMPARE(buttons.size(), int(SpareColorWidget::PresetCount));
    for (QPushButton *button : buttons) {
        // With no focus policy, a click on a preset does not take keyboard focus.
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QList<int> reported;
    for (const auto &args : clicks)
        reported << args.at(0).toInt();
    // Clicked in list order, the buttons report 0 to 9, so list position equals preset index.
    QCOMPARE(reported, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

void TestColorEntry::presetButtonsScaleWithTheRow_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("pitch");
    // At 264 wide, ten buttons of side 21 at pitch 27 end at 9 * 27 + 21 = 264. At 528 both values
    // double. At 200 they drop to 15 and 19, so the last button ends at 9 * 19 + 15 = 186.
    QTest::newRow("lighting page") << 264 << 21 << 27;
    QTest::newRow("twice as wide") << 528 << 42 << 54;
    QTest::newRow("narrower, rounded down") << 200 << 15 << 19;
}

void TestColorEntry::presetButtonsScaleWithTheRow()
{
    QFETCH(int, width);
    QFETCH(int, side);
    QFETCH(int, pitch);
    SpareColorWidget row;
    // The height stays 21 in every row, so only the width changes the geometry.
    row.resize(width, 21);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));

    const QList<QPushButton *> buttons = presetButtons(row);
    for (int i = 0; i < buttons.size(); ++i)
        QCOMPARE(buttons.at(i)->geometry(), QRect(i * pitch, 0, side, side));
}

void TestColorEntry::presetPicturesShowThePresetColours_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("colour");
    const QStringList colours = {"#ff456e", "#ff9000", "#ceff42", "#43ff42", "#0299be",
                                 "#0371b4", "#82319a", "#27d0f7", "#4267ff", "#c22aff"};
    for (int id = 0; id < colours.size(); ++id)
        QTest::addRow("preset %d", id) << id << colours.at(id);
    // Indices outside 0 to 9 give an invalid QColor.
    QTest::newRow("no preset 10") << 10 << QString();
    QTest::newRow("no preset -1") << -1 << QString();
}

// Each button's picture is the colour a click on it picks.
void TestColorEntry::presetPicturesShowThePresetColours()
{
    QFETCH(int, id);
    QFETCH(QString, colour);
    SpareColorWidget row; // registers the pictures
    // presetColor is static; the instance above exists only for its pictures.
    const QColor preset = SpareColorWidget::presetColor(id);
    if (colour.isEmpty()) {
        QVERIFY(!preset.isValid());
        return;
    }
    QCOMPARE(preset, QColor(colour));

    // The picture for preset id is the resource deng_<id>.png.
    const QImage picture(QStringLiteral(":/pictures/pictures/deng_%1.png").arg(id));
    QVERIFY(!picture.isNull());
    // Below the highlight at the upper left.
    const QColor shown = picture.pixelColor(13, 14);
    // Each channel may differ by up to 6; on failure the sampled colour's name is printed.
    QVERIFY2(qAbs(shown.red() - preset.red()) <= 6 && qAbs(shown.green() - preset.green()) <= 6
                 && qAbs(shown.blue() - preset.blue()) <= 6,
             qPrintable(shown.name()));
}

void TestColorEntry::rgbBoxesSitBesideTheirLabels()
{
    RgbWidget entry;
    // The entry names itself RgbWidget and has a fixed size of 132 by 111.
    QCOMPARE(entry.objectName(), QStringLiteral("RgbWidget"));
    QCOMPARE(entry.size(), QSize(132, 111));
    const QList<USpinBox *> boxes = rgbBoxes(entry);
    QCOMPARE(boxes.size(), 3);
    // The label names are not in colour order: label_3 is Green and label_2 is Blue, matched to
    // the boxes sorted top to bottom.
    const QStringList labels = {"label", "label_3", "label_2"};
    const QStringList texts = {"Red", "Green", "Blue"};
    // The boxes are 68 by 20 at x 48, with tops at 9, 48 and 86.
    const int ys[] = {9, 48, 86};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(boxes.at(i)->geometry(), QRect(48, ys[i], 68, 20));
        QVERIFY(boxes.at(i)->isEnabled());
        auto *label = entry.findChild<QLabel *>(labels.at(i));
        QVERIFY(label);
        QCOMPARE(label->text(), texts.at(i));
        // Each label's vertical centre is within 2 pixels of its box's centre.
        QVERIFY(qAbs(label->geometry().center().y() - boxes.at(i)->geometry().center().y()) <= 2);
    }
}

void TestColorEntry::showingAColourReportsNothing()
{
    RgbWidget entry;
    QSignalSpy reports(&entry, &RgbWidget::signal_colorChanged);
    // setColor is a programmatic update: it fills all three boxes but emits no
    // signal_colorChanged.
    entry.setColor(QColor(12, 0, 255));

    const QList<USpinBox *> boxes = rgbBoxes(entry);
    QCOMPARE(lineEdit(boxes.at(0))->text(), QStringLiteral("12"));
    QCOMPARE(lineEdit(boxes.at(1))->text(), QStringLiteral("0"));
    QCOMPARE(lineEdit(boxes.at(2))->text(), QStringLiteral("255"));
    QCOMPARE(reports.count(), 0);
}

void TestColorEntry::userCommitsReportTheColour_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("action"); // "up", "down" or text typed and committed
    QTest::addColumn<QColor>("expected");

    // Starting from (100, 150, 200).
    QTest::newRow("red up") << 0 << "up" << QColor(101, 150, 200);
    // Each row starts from (100, 150, 200) and changes one channel. A typed 999 is committed as
    // 255, and a typed 0 stays 0.
    QTest::newRow("green down") << 1 << "down" << QColor(100, 149, 200);
    QTest::newRow("blue typed") << 2 << "37" << QColor(100, 150, 37);
    QTest::newRow("typed above 255 is 255") << 0 << "999" << QColor(255, 150, 200);
    QTest::newRow("typed 0 is 0") << 1 << "0" << QColor(100, 0, 200);
}

void TestColorEntry::userCommitsReportTheColour()
{
    QFETCH(int, box);
    QFETCH(QString, action);
    QFETCH(QColor, expected);
    RgbWidget entry;
    entry.show();
    QVERIFY(QTest::qWaitForWindowExposed(&entry));
    // The starting colour is set before the spy exists, so its silent update is not counted.
    entry.setColor(QColor(100, 150, 200));
    QSignalSpy reports(&entry, &RgbWidget::signal_colorChanged);

    USpinBox *target = rgbBoxes(entry).at(box);
    if (action == QLatin1String("up")) {
        QTest::mouseClick(stepButton(target, "spinUpButton"), Qt::LeftButton);
    } else if (action == QLatin1String("down")) {
        QTest::mouseClick(stepButton(target, "spinDownButton"), Qt::LeftButton);
    } else {
        QTest::mouseClick(lineEdit(target), Qt::LeftButton);
        typeText(target, action);
        // Typing alone reports nothing; the colour is reported only when leaving the line edit
        // commits it.
        QCOMPARE(reports.count(), 0);
        leaveLineEdit(target);
    }

    // Exactly one report per action, whether it came from a step button or committed text.
    QCOMPARE(reports.count(), 1);
    const QColor reported = reports.at(0).at(0).value<QColor>();
    QCOMPARE(reported, expected);
    // The reported colour is always fully opaque.
    QCOMPARE(reported.alpha(), 255);
}

QTEST_MAIN(TestColorEntry)
#include "tst_ColorEntry.moc"
