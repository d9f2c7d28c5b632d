/*
 * Exercises the list-backed combo boxes for light mode and font size through their public surface.
 * It checks the rows built for each mouse type, ids that differ from row positions, choosing by
 * mouse click or by keyboard, silent selection from code, and that the wheel changes nothing. The
 * helpers in the anonymous namespace build a combo for each Kind and reach the QListWidget behind
 * the popup and the ComboBoxItemWidget hosted in each row. They also open the list by clicking the
 * read-only face. Tests that click or press keys show the combo and wait for it to be exposed
 * first, because the popup needs a real window.
 */
#include "pages/controls/ComboBoxItemWidget.h"
#include "pages/controls/ListComboBoxes.h"
#include "profile/MouseType.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

namespace {

// Picks which combo makeCombo builds. The two light-mode kinds differ only in the mouse type they
// pass, and that type decides whether the extra colour-intrigue row appears.
enum class Kind { LightMode, LightModeWithColorIntrigue, FontSize };

std::unique_ptr<MyComboBox> makeCombo(Kind kind)
{
    switch (kind) {
    case Kind::LightMode:
        return std::make_unique<LightModeComboBox>(nullptr, MouseType_Falcon);
    case Kind::LightModeWithColorIntrigue:
        return std::make_unique<LightModeComboBox>(nullptr, MouseType_Robin);
    case Kind::FontSize:
        return std::make_unique<FontSizeComboBox>(nullptr);
    }
    // Not reached for the three Kind values, since every case of the switch returns.
    return nullptr;
}

QListWidget *list(MyComboBox *combo)
{
    // qobject_cast yields null if the view is any other class, so every helper below relies on the
    // combo installing a QListWidget as its view.
    return qobject_cast<QListWidget *>(combo->view());
}

ComboBoxItemWidget *row(MyComboBox *combo, int index)
{
    // Row texts come from the ComboBoxItemWidget placed on each QListWidgetItem, not from the
    // item's own text.
    return qobject_cast<ComboBoxItemWidget *>(list(combo)->itemWidget(list(combo)->item(index)));
}

QStringList rowTexts(MyComboBox *combo)
{
    QStringList texts;
    // The result follows visual row order, which need not match id order. With colour intrigue,
    // the row with id 4 comes after the row with id 5.
    for (int i = 0; i < list(combo)->count(); ++i)
        texts << row(combo, i)->text();
    return texts;
}

// Linear search by face text that returns the first match or null. The click test checks the
// result with QVERIFY before using it.
ComboBoxItemWidget *rowWithText(MyComboBox *combo, const QString &text)
{
    for (int i = 0; i < list(combo)->count(); ++i) {
        if (row(combo, i)->text() == text)
            return row(combo, i);
    }
    return nullptr;
}

void openByClickingTheFace(MyComboBox *combo)
{
    // Clicking the face, rather than calling showPopup, is what proves that a read-only face opens
    // the list.
    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestListComboBoxes : public QObject
{
    Q_OBJECT

private slots:
    void lightModeRowsFollowTheMouseType_data();
    void lightModeRowsFollowTheMouseType();
    void clickingARowReportsItsId_data();
    void clickingARowReportsItsId();
    void keysInTheOpenListChooseLikeAClick_data();
    void keysInTheOpenListChooseLikeAClick();
    void fontSizesStartAt150();
    void setCurrentIdShowsTheRowSilently_data();
    void setCurrentIdShowsTheRowSilently();
    void wheelChangesNothing();
};

// Each data row lists the expected visual texts and, at the same position, the id of that row.
// With colour intrigue the fifth row has id 5 and the last has id 4, so ids are not row indices.
void TestListComboBoxes::lightModeRowsFollowTheMouseType_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("without colour intrigue")
        << Kind::LightMode << QStringList{"灯光常亮", "呼吸模式", "Apm呼吸模式", "光谱循环", "关闭灯光"}
        << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("with colour intrigue")
        << Kind::LightModeWithColorIntrigue
        << QStringList{"灯光常亮", "呼吸模式", "Apm呼吸模式", "光谱循环", "幻彩模式", "关闭灯光"}
        << QList<int>{0, 1, 2, 3, 5, 4};
    // Font sizes use the size itself as the id, running from 150 to 312 in steps of 18.
    QTest::newRow("font sizes")
        << Kind::FontSize << QStringList{"150", "168", "186", "204", "222", "240", "258", "276", "294", "312"}
        << QList<int>{150, 168, 186, 204, 222, 240, 258, 276, 294, 312};
}

void TestListComboBoxes::lightModeRowsFollowTheMouseType()
{
    QFETCH(Kind, kind);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, ids);
    auto combo = makeCombo(kind);

    QCOMPARE(rowTexts(combo.get()), texts);
    // The argument is the id, not the row index. For font sizes that means 150 to 312, so this
    // lookup must go by id. For example, with colour intrigue itemText(5) must equal the fifth
    // row's text.
    for (int i = 0; i < ids.size(); ++i)
        QCOMPARE(combo->itemText(ids.at(i)), texts.at(i));
    // Every row is 28 px high. Font-size rows are 124 px wide, while light-mode rows are 222 px
    // wide.
    const QSize rowSize = kind == Kind::FontSize ? QSize(124, 28) : QSize(222, 28);
    QCOMPARE(row(combo.get(), 0)->size(), rowSize);
}

void TestListComboBoxes::clickingARowReportsItsId_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("id");
    QTest::newRow("light off") << Kind::LightMode << "关闭灯光" << 4;
    QTest::newRow("light off with colour intrigue") << Kind::LightModeWithColorIntrigue << "关闭灯光" << 4;
    QTest::newRow("colour intrigue") << Kind::LightModeWithColorIntrigue << "幻彩模式" << 5;
    QTest::newRow("steady light") << Kind::LightMode << "灯光常亮" << 0;
    QTest::newRow("size 204") << Kind::FontSize << "204" << 204;
}

void TestListComboBoxes::clickingARowReportsItsId()
{
    QFETCH(Kind, kind);
    QFETCH(QString, text);
    QFETCH(int, id);
    auto combo = makeCombo(kind);
    // Matches the light-mode row width. Showing the widget and waiting for exposure lets the real
    // popup and its mouse events work.
    combo->resize(222, 28);
    combo->show();
    QVERIFY(QTest::qWaitForWindowExposed(combo.get()));
    // Created after construction and setup, so only the choice made below can be counted.
    QSignalSpy reports(combo.get(), &MyComboBox::sig_ComBoxValueChanged);

    // The face is read-only and takes no focus, yet a click on it opens the list.
    openByClickingTheFace(combo.get());
    QTRY_VERIFY(combo->view()->isVisible());
    ComboBoxItemWidget *clicked = rowWithText(combo.get(), text);
    QVERIFY(clicked);
    // Through the popup's window, so that the list view sees the click as it does for a user.
    QWidget *popup = clicked->window();
    // The popup must be its own top-level window, or the click would land on the combo itself.
    QVERIFY(popup != combo.get());
    // mapTo turns the row's centre into popup coordinates, because events sent to a QWindow use
    // window-local positions.
    QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      clicked->mapTo(popup, clicked->rect().center()));

    // Exactly one report, and it carries the id rather than the row index. The colour-intrigue row
    // is the fifth row but reports 5.
    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.at(0).at(0).toInt(), id);
    QCOMPARE(combo->lineEdit()->text(), text);
    QCOMPARE(combo->currentId(), id);
    // QTRY is used because the popup hides asynchronously after the choice.
    QTRY_VERIFY(!combo->view()->isVisible());
    // Nothing the list view does afterwards overwrites the face.
    QApplication::processEvents();
    QCOMPARE(combo->lineEdit()->text(), text);
}

void TestListComboBoxes::keysInTheOpenListChooseLikeAClick_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    // shown is the id on the face before the keys are pressed. Down moves to the next visual row,
    // so from id 3 with colour intrigue the next row is id 5, not 4.
    QTest::newRow("breathing to Apm") << Kind::LightMode << 1 << 2 << "Apm呼吸模式";
    QTest::newRow("spectrum to colour intrigue") << Kind::LightModeWithColorIntrigue << 3 << 5 << "幻彩模式";
    QTest::newRow("size 150 to 168") << Kind::FontSize << 150 << 168 << "168";
}

void TestListComboBoxes::keysInTheOpenListChooseLikeAClick()
{
    QFETCH(Kind, kind);
    QFETCH(int, shown);
    QFETCH(int, id);
    QFETCH(QString, text);
    auto combo = makeCombo(kind);
    combo->resize(222, 28);
    // Set before showing so the list opens on that row. It is also set before the spy exists, so
    // it is not counted.
    combo->setCurrentId(shown);
    combo->show();
    QVERIFY(QTest::qWaitForWindowExposed(combo.get()));
    QSignalSpy reports(combo.get(), &MyComboBox::sig_ComBoxValueChanged);

    openByClickingTheFace(combo.get());
    QTRY_VERIFY(combo->view()->isVisible());
    // From the row on the face, one down, then Return.
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);

    QTRY_VERIFY(!combo->view()->isVisible());
    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.at(0).at(0).toInt(), id);
    QCOMPARE(combo->lineEdit()->text(), text);
    QCOMPARE(combo->currentId(), id);
}

void TestListComboBoxes::fontSizesStartAt150()
{
    // The face starts at 150 while currentId reports 0, unlike the size-valued ids of its rows.
    FontSizeComboBox combo(nullptr);
    QCOMPARE(combo.lineEdit()->text(), QStringLiteral("150"));
    QCOMPARE(combo.currentId(), 0);
    QVERIFY(combo.lineEdit()->isReadOnly());
}

void TestListComboBoxes::setCurrentIdShowsTheRowSilently_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("breathing") << Kind::LightMode << 1 << "呼吸模式";
    QTest::newRow("colour intrigue") << Kind::LightModeWithColorIntrigue << 5 << "幻彩模式";
    QTest::newRow("size 312") << Kind::FontSize << 312 << "312";
}

void TestListComboBoxes::setCurrentIdShowsTheRowSilently()
{
    QFETCH(Kind, kind);
    QFETCH(int, id);
    QFETCH(QString, text);
    auto combo = makeCombo(kind);
    // Only the light-mode combos start with an empty face; the font-size combo already shows 150.
    if (kind != Kind::FontSize)
        QVERIFY(combo->lineEdit()->text().isEmpty());
    QSignalSpy reports(combo.get(), &MyComboBox::sig_ComBoxValueChanged);

    combo->setCurrentId(id);
    QCOMPARE(combo->lineEdit()->text(), text);
    QCOMPARE(combo->currentId(), id);
    // Zero reports: setting from code updates the face and the id but emits nothing.
    QCOMPARE(reports.count(), 0);
}

void TestListComboBoxes::wheelChangesNothing()
{
    LightModeComboBox combo(nullptr, MouseType_Robin);
    combo.resize(222, 28);
    combo.setCurrentId(2);
    combo.show();
    QSignalSpy reports(&combo, &MyComboBox::sig_ComBoxValueChanged);
    QSignalSpy indexChanges(&combo, QOverload<int>::of(&QComboBox::currentIndexChanged));

    // Each 120 is one wheel notch in angleDelta units, and the sign sets the direction. Three
    // alternating notches would move any wheel-driven selection.
    for (int delta : {-120, 120, -120}) {
        const QPoint pos(50, 10);
        // sendEvent delivers synchronously, so the checks below see the final state without
        // waiting.
        QWheelEvent wheel(pos, combo.mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&combo, &wheel);
    }
    QCOMPARE(combo.lineEdit()->text(), QStringLiteral("Apm呼吸模式"));
    QCOMPARE(combo.currentId(), 2);
    QCOMPARE(reports.count(), 0);
    // Both the custom signal and QComboBox's own index signal stay silent, so neither the face nor
    // the underlying index moved.
    QCOMPARE(indexChanges.count(), 0);
}

QTEST_MAIN(TestListComboBoxes)
#include "tst_ListComboBoxes.moc"
