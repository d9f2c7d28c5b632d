/*
 * Tests for ShowMouseWidget, which shows a mouse picture with up to 14 numbered buttons, each with
 * a label and a dot, placed according to the mouse type. The cases check which buttons show for
 * each type and which labels use the right-side style, with sample positions. They check that
 * every model's resource pictures exist and light only the dot of the pressed button, and that
 * hovering switches the widget's style sheet to a pressed picture. They also cover label texts and
 * icons from setButtonDataList, and clicks that ask for the key dialog with the button's key,
 * state and text. initTestCase registers the page meta types that the signal spy needs for the
 * custom argument types.
 */
#include "pages/PagesMetaTypes.h"
#include "pages/mouse/ButtonLayout.h"
#include "pages/mouse/MyPushButton.h"
#include "pages/mouse/ShowMouseWidget.h"
#include "style/StyleSheetHelpers.h"
#include "profile/MouseType.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QtTest>

// Lets QVariant::value<KeyEnumList>() and value<MouseKeyStringState>() unpack the spied signal
// arguments.
Q_DECLARE_METATYPE(KeyEnumList)
Q_DECLARE_METATYPE(MouseKeyStringState)

namespace {

QList<int> shownButtons(const ShowMouseWidget &widget, bool dots)
{
    QList<int> buttons;
    for (int b = 1; b <= 14; ++b) {
        // Buttons are numbered 1 to 14, and each number has both a dot and a label.
        MyPushButton *part = dots ? widget.dot(b) : widget.label(b);
        if (part->isVisible())
            buttons << b;
    }
    return buttons;
}

QList<int> rightAligned(const ShowMouseWidget &widget)
{
    QList<int> buttons;
    for (int b : shownButtons(widget, false)) {
        // Right-hand labels use the non-hovered style with argument false; in the hover test, left
        // label 4 uses the true variant.
        if (widget.label(b)->styleSheet() == getButtonLabelDimStyleSheet(false))
            buttons << b;
    }
    return buttons;
}

QImage picture(const QString &word, const QString &part)
{
    // Resource pictures follow the pattern <model word>_<part>.png.
    return QImage(":/pictures/pictures/" + word + "_" + part + ".png");
}

QList<MouseKeyStateAndString> assignments()
{
    QList<MouseKeyStateAndString> list;
    // Index 0 is button 1, so the list entries at 1, 2 and 3 below are buttons 2, 3 and 4.
    for (int b = 1; b <= 14; ++b)
        list << MouseKeyStateAndString{KeyStringState_Default, QStringLiteral("键%1").arg(b)};
    list[1] = {KeyStringState_Macro, QStringLiteral("宏A")};
    list[2] = {KeyStringState_ListMacro, QStringLiteral("宏列表")};
    // A key text longer than a 137-pixel label can hold, used to check that labels cut it.
    list[3] = {KeyStringState_Key, QStringLiteral("CTRL + SHIFT + ALT + WIN + Page Down")};
    return list;
}

} // namespace

class TestShowMouseWidget : public QObject
{
    Q_OBJECT

private slots:
    // Registration is needed before QSignalSpy can record KeyEnumList and MouseKeyStringState
    // arguments.
    void initTestCase() { registerPagesMetaTypes(); }

    void labelsAndDotsOfTheModel_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<QList<int>>("right");
        // Several models share the same button sets, so the lists are named once and reused.
        const QList<int> corvo{1, 2, 3, 4, 5, 8, 9, 10};
        const QList<int> crane{1, 2, 3, 4, 5, 8, 9, 10, 11, 12};
        const QList<int> eleven{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        QTest::newRow("plover") << 2 << corvo << QList<int>{3, 10};
        QTest::newRow("finch") << 6 << corvo << QList<int>{3, 10};
        QTest::newRow("crane") << 7 << crane << QList<int>{3};
        QTest::newRow("stork") << 12 << crane << QList<int>{3};
        QTest::newRow("osprey") << 8 << QList<int>{1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14} << QList<int>{3, 10, 11};
        QTest::newRow("falcon") << 9 << eleven << QList<int>{3, 6, 7};
        QTest::newRow("kestrel") << 17 << eleven << QList<int>{3, 6, 7};
        QTest::newRow("ibis") << 10 << eleven << QList<int>{3, 10, 11};
        QTest::newRow("gannet") << 15 << eleven << QList<int>{3, 10, 11};
        QTest::newRow("heron") << 11 << corvo << QList<int>{3, 10};
        QTest::newRow("egret") << 13 << corvo << QList<int>{3, 10};
        // Types 0 and 1 show no labels or dots.
        QTest::newRow("no mouse") << 0 << QList<int>{} << QList<int>{};
        QTest::newRow("type 1") << 1 << QList<int>{} << QList<int>{};
    }

    void labelsAndDotsOfTheModel()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, buttons);
        QFETCH(QList<int>, right);
        ShowMouseWidget widget;
        QCOMPARE(widget.size(), QSize(600, 527));
        widget.show();
        // The previous mouse's buttons do not stay behind.
        widget.setMouseType(8);
        widget.setMouseType(type);
        QCOMPARE(shownButtons(widget, false), buttons);
        QCOMPARE(shownButtons(widget, true), buttons);
        QCOMPARE(rightAligned(widget), right);
        for (int b : buttons) {
            QCOMPARE(widget.label(b)->size(), QSize(137, 20));
            QCOMPARE(widget.dot(b)->size(), QSize(14, 14));
        }
        // The widget's own style sheet carries the model's normal picture.
        QCOMPARE(widget.styleSheet(), getMousePictureStyleSheet(type));
    }

    void placesOfLabelsAndDots_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("dot");
        QTest::addColumn<QPoint>("label");
        // The left label sits one label height (20 pixels) above its dot at the same x.
        QTest::newRow("left side: label above the dot") << 2 << 1 << QPoint(38, 96) << QPoint(38, 76);
        // 409 + 137 = 546, so the right-hand label ends 6 pixels before the dot at x 552; the
        // falcon row has the same 6-pixel gap (404 + 137 = 541 against 547).
        QTest::newRow("right side: label ends short of the dot") << 2 << 3 << QPoint(552, 202) << QPoint(409, 182);
        // The wheel label starts right after the 14-pixel dot: 433 + 14 = 447.
        QTest::newRow("wheel: label beside the dot") << 2 << 8 << QPoint(433, 52) << QPoint(447, 46);
        QTest::newRow("falcon side button on the right") << 9 << 6 << QPoint(547, 259) << QPoint(404, 239);
        QTest::newRow("osprey wheel back") << 8 << 9 << QPoint(435, 124) << QPoint(452, 117);
    }

    void placesOfLabelsAndDots()
    {
        QFETCH(int, type);
        QFETCH(int, button);
        QFETCH(QPoint, dot);
        QFETCH(QPoint, label);
        ShowMouseWidget widget;
        widget.setMouseType(type);
        QCOMPARE(widget.dot(button)->pos(), dot);
        QCOMPARE(widget.label(button)->pos(), label);
    }

    // Every model word has its picture, and every button it shows a pressed picture lit
    // where the page puts that button's dot.
    void everyModelHasItsPictures()
    {
        // Every type from 0 to 17 is covered, including those that show no buttons.
        for (int type = 0; type <= 17; ++type) {
            const QString word = getMouseModelName(type);
            const QImage normal = picture(word, "normal");
            // Pictures are 600 × 525 pixels, 2 pixels shorter than the 600 × 527 widget.
            QVERIFY2(normal.size() == QSize(600, 525), qPrintable(word));
            for (const ButtonLayoutEntry &entry : buttonLayoutForMouseType(type)) {
                const QString part = pressedPicturePartName(type, entry.button);
                const QImage pressed = picture(word, part + "_press");
                QVERIFY2(pressed.size() == QSize(600, 525), qPrintable(word + " " + part));
                // The dot's centre in the picture, which starts 2 pixels below the widget's top.
                const QPoint centre(entry.dotX + 7, entry.dotY + 5);
                // The pressed picture must differ from the normal one at this button's own dot.
                QVERIFY2(normal.pixel(centre) != pressed.pixel(centre), qPrintable(word + " " + part));
                // The other dots stay as they are.
                for (const ButtonLayoutEntry &other : buttonLayoutForMouseType(type)) {
                    if (other.button == entry.button)
                        continue;
                    const QPoint otherCentre(other.dotX + 7, other.dotY + 5);
                    QVERIFY2(normal.pixel(otherCentre) == pressed.pixel(otherCentre),
                             qPrintable(word + " " + part + " lights " + QString::number(other.button)));
                }
            }
        }
    }

    void hoverShowsTheButtonPressed()
    {
        ShowMouseWidget widget;
        // Falcon, whose button 4 pressed picture part is Custom1.
        widget.setMouseType(9);
        widget.setButtonDataList(assignments());
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));

        // (7, 7) is the centre of the 14 × 14 dot.
        QTest::mouseMove(widget.dot(4), QPoint(7, 7));
        QTRY_COMPARE(widget.styleSheet(), getMousePressedPictureStyleSheet(9, "Custom1"));
        QVERIFY(widget.styleSheet().contains(":/pictures/pictures/falcon_Custom1_press.png"));
        // Hovering a dot also switches its label to the highlighted left-side style.
        QCOMPARE(widget.label(4)->styleSheet(), getButtonLabelStyleSheet(true));

        // x 130 is near the right end of the 137-pixel label on the right side.
        QTest::mouseMove(widget.label(3), QPoint(130, 10));
        QTRY_COMPARE(widget.styleSheet(), getMousePressedPictureStyleSheet(9, "RightKey"));
        // Moving on to button 3 returns label 4 to its dim left-side style.
        QCOMPARE(widget.label(4)->styleSheet(), getButtonLabelDimStyleSheet(true));
        QCOMPARE(widget.label(3)->styleSheet(), getButtonLabelStyleSheet(false));

        // An empty spot of the picture area clears the hover, which restores the normal picture
        // and right-side dim label 3.
        QTest::mouseMove(&widget, QPoint(300, 500));
        QTRY_COMPARE(widget.styleSheet(), getMousePictureStyleSheet(9));
        QCOMPARE(widget.label(3)->styleSheet(), getButtonLabelDimStyleSheet(false));
    }

    void textsAndMacroIcons()
    {
        ShowMouseWidget widget;
        widget.setMouseType(2);
        widget.setButtonDataList(assignments());
        // A default assignment shows its text and has no icon; both macro kinds get one.
        QCOMPARE(widget.label(1)->text(), QStringLiteral("键1"));
        QVERIFY(widget.label(1)->icon().isNull());
        QVERIFY(!widget.label(2)->icon().isNull());
        QVERIFY(!widget.label(3)->icon().isNull());
        // A long assignment is cut with the whole text as tool tip.
        QVERIFY(widget.label(4)->text() != assignments().at(3).text);
        QCOMPARE(widget.label(4)->toolTip(), assignments().at(3).text);

        // Both dot images are rendered at 14 pixels so that they compare pixel for pixel with the
        // label icons.
        const QImage normalDot = QIcon(getDotNormalPicturePath()).pixmap(14).toImage();
        const QImage pressedDot = QIcon(getDotPressedPicturePath()).pixmap(14).toImage();
        QCOMPARE(widget.label(3)->icon().pixmap(14).toImage(), normalDot);
        // Hovering a list macro lights its icon; a single macro keeps its own.
        widget.label(3)->setHovered(true);
        widget.label(2)->setHovered(true);
        QCOMPARE(widget.label(3)->icon().pixmap(14).toImage(), pressedDot);
        QCOMPARE(widget.label(2)->icon().pixmap(14).toImage(), normalDot);
        widget.label(3)->setHovered(false);
        QCOMPARE(widget.label(3)->icon().pixmap(14).toImage(), normalDot);
    }

    void labelOrDotClickAsksForTheKeyDialog()
    {
        ShowMouseWidget widget;
        widget.setMouseType(2);
        widget.setButtonDataList(assignments());
        widget.show();
        QSignalSpy asked(&widget, &ShowMouseWidget::sig_showKeySettingDialog);

        // Button 3's label and dot both ask for the same dialog, and button 1's dot asks for its
        // own.
        QTest::mouseClick(widget.label(3), Qt::LeftButton);
        QTest::mouseClick(widget.dot(3), Qt::LeftButton);
        QTest::mouseClick(widget.dot(1), Qt::LeftButton);

        QCOMPARE(asked.count(), 3);
        // On type 2, button 3 is RightKey; the emission carries the list macro state and text from
        // assignments().
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(asked.at(i).at(0).value<KeyEnumList>(), RightKey);
            QCOMPARE(asked.at(i).at(1).value<MouseKeyStringState>(), KeyStringState_ListMacro);
            QCOMPARE(asked.at(i).at(2).toString(), QStringLiteral("宏列表"));
        }
        QCOMPARE(asked.at(2).at(0).value<KeyEnumList>(), LeftKey);
        // Only the key and text are checked for button 1.
        QCOMPARE(asked.at(2).at(2).toString(), QStringLiteral("键1"));
    }
};

QTEST_MAIN(TestShowMouseWidget)
#include "tst_ShowMouseWidget.moc"
