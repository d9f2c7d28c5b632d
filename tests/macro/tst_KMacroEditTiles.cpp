/*
 * Checks single macro editor tiles on their own: the caption text, font pixel size, position and
 * arrow picture of key and mouse tiles, the number and unit of delay tiles, and when an edit of a
 * delay or coordinate tile ends. Each test builds a tile, gives it a KMacroEditItemData through
 * setItemData, then calls refreshCaption or beginEdit, and reads the child widgets it finds by
 * object name. The edit tests first show and activate the tile so that key clicks and focus
 * changes reach its line edits. They count sigItemEdited to see when an edit is committed.
 */
#include "macro/KMacroEditWidgetItemCoordinate.h"
#include "macro/KMacroEditWidgetItemDelay.h"
#include "macro/KMacroEditWidgetItemKB.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

class TestKMacroEditTiles : public QObject
{
    Q_OBJECT

private slots:
    void keyCaptions_data();
    void keyCaptions();
    void delayCaptions_data();
    void delayCaptions();
    void delayEditEndsOnlyOnWholeMilliseconds();
    void coordinateFieldsCentreAndEndTogether();
};

// In each row the tile data comes first, then what it shows. A pixelSize of -1 marks the mouse
// rows, whose caption is a picture, not text. The font shrinks as the caption grows: one character
// at 20 px, four at 14, six at 11 and thirteen at 9. A released tile moves its caption from y 1 to
// y 13, and the empty waiting tile shows no arrow.
void TestKMacroEditTiles::keyCaptions_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("released");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QPoint>("captionPos");
    QTest::addColumn<bool>("arrow");

    const int key = KMacroEditItemKey, mouse = KMacroEditItemMouse;
    QTest::newRow("empty waiting tile") << key << 0 << false << "" << 20 << QPoint(0, 1) << false;
    QTest::newRow("letter, 20 px") << key << 65 << false << "A" << 20 << QPoint(0, 1) << true;
    QTest::newRow("release moves down") << key << 65 << true << "A" << 20 << QPoint(0, 13) << true;
    QTest::newRow("Page Up") << key << 0x21 << false << "PgUp" << 14 << QPoint(0, 1) << true;
    QTest::newRow("Page Down, 6 characters") << key << 0x22 << false << "PgDown" << 11 << QPoint(0, 1) << true;
    QTest::newRow("Backspace") << key << 8 << false << "Back" << 14 << QPoint(0, 1) << true;
    QTest::newRow("13 characters, 9 px") << key << 4 << false << "Middle Button" << 9 << QPoint(0, 1) << true;
    QTest::newRow("right ctrl") << key << 163 << true << "R_Ctrl" << 11 << QPoint(0, 13) << true;
    QTest::newRow("mouse press") << mouse << 1 << false << "" << -1 << QPoint(16, 7) << true;
    QTest::newRow("mouse release") << mouse << 2 << true << "" << -1 << QPoint(16, 18) << true;
}

void TestKMacroEditTiles::keyCaptions()
{
    QFETCH(int, type);
    QFETCH(int, value);
    QFETCH(bool, released);
    KMacroEditWidgetItemKB tile;
    KMacroEditItemData data;
    data.type = type;
    data.value = value;
    data.released = released;
    tile.setItemData(data);
    tile.refreshCaption();

    QLabel *caption = tile.findChild<QLabel *>("mImg");
    QLabel *arrow = tile.findChild<QLabel *>("mImg2");
    QTEST(caption->text(), "caption");
    QTEST(caption->pos(), "captionPos");
    QFETCH(int, pixelSize);
    if (pixelSize > 0) {
        // Polishing applies the style before the font is read, so the size compared is the one the
        // tile really shows.
        caption->ensurePolished();
        QCOMPARE(caption->font().pixelSize(), pixelSize);
    } else {
        QVERIFY(!caption->pixmap(Qt::ReturnByValue).isNull()); // the mouse picture
    }
    QTEST(!arrow->pixmap(Qt::ReturnByValue).isNull(), "arrow");
}

void TestKMacroEditTiles::delayCaptions_data()
{
    // The unit steps up with the delay. Under 1000 ms the whole milliseconds are shown. Above that
    // come seconds, minutes and hours with two decimals. For example, 1500 ms is 1.50 seconds,
    // 90000 ms is 1.50 minutes and 3600000 ms is 1.00 hour. Zero stays in the millisecond unit as
    // "0".
    QTest::addColumn<double>("delay");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("unit");

    QTest::newRow("999 ms") << 999.0 << "999" << "毫秒";
    QTest::newRow("1500 ms") << 1500.0 << "1.50" << "秒";
    QTest::newRow("90000 ms") << 90000.0 << "1.50" << "分";
    QTest::newRow("3600000 ms") << 3600000.0 << "1.00" << "小时";
    QTest::newRow("0 ms") << 0.0 << "0" << "毫秒";
}

void TestKMacroEditTiles::delayCaptions()
{
    QFETCH(double, delay);
    KMacroEditWidgetItemDelay tile;
    KMacroEditItemData data;
    data.type = KMacroEditItemDelay;
    data.delay = delay;
    tile.setItemData(data);
    tile.refreshCaption();
    QTEST(tile.findChild<QLineEdit *>("mDelay")->text(), "number");
    QTEST(tile.findChild<QLabel *>("label")->text(), "unit");
}

void TestKMacroEditTiles::delayEditEndsOnlyOnWholeMilliseconds()
{
    // Typing 1200 and pressing Return commits once. The data then holds 1200 ms, the field shows
    // the scaled 1.20, and the field is disabled again.
    KMacroEditWidgetItemDelay tile;
    tile.show();
    QApplication::setActiveWindow(&tile);
    QVERIFY(QTest::qWaitForWindowActive(&tile));
    QSignalSpy edited(&tile, &KMacroEditWidgetItem::sigItemEdited);
    QLineEdit *field = tile.findChild<QLineEdit *>("mDelay");

    tile.beginEdit();
    QTest::keyClicks(field, "1200");
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(edited.count(), 1);
    QCOMPARE(tile.itemData().delay, 1200.0);
    QCOMPARE(field->text(), QString("1.20"));
    QVERIFY(!field->isEnabled());

    // The shown "1.20" is no whole number of milliseconds: Enter ends nothing.
    tile.beginEdit();
    // With the selection cleared the field still holds the scaled 1.20 when Return arrives. That
    // text is not read back as a whole millisecond count, so the edit stays open.
    field->deselect();
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(edited.count(), 1);
    QVERIFY(field->isEnabled());
}

// Typing -5 moves labelX to x 5 and the X field to x 20. Tab to Y keeps the same edit open. Only
// when Y loses focus are both values committed, in one sigItemEdited.
void TestKMacroEditTiles::coordinateFieldsCentreAndEndTogether()
{
    KMacroEditWidgetItemCoordinate tile;
    tile.show();
    QApplication::setActiveWindow(&tile);
    QVERIFY(QTest::qWaitForWindowActive(&tile));
    QSignalSpy edited(&tile, &KMacroEditWidgetItem::sigItemEdited);
    QLineEdit *x = tile.findChild<QLineEdit *>("mX");
    QLineEdit *y = tile.findChild<QLineEdit *>("mY");
    QLabel *labelX = tile.findChild<QLabel *>("labelX");

    tile.beginEdit();
    // beginEdit puts the focus on the X field first.
    QVERIFY(x->hasFocus());
    QTest::keyClicks(x, "-5");
    QCOMPARE(labelX->x(), 5);
    QCOMPARE(x->x(), 20);

    // Moving from X to Y is still the same edit.
    QTest::keyClick(x, Qt::Key_Tab);
    QVERIFY(y->hasFocus());
    QCOMPARE(edited.count(), 0);
    QTest::keyClicks(y, "123");
    y->clearFocus();
    QCOMPARE(edited.count(), 1);
    QCOMPARE(tile.itemData().x, -5.0f);
    QCOMPARE(tile.itemData().y, 123.0f);
    QCOMPARE(tile.findChild<QLabel *>("labelY")->x(), 0);
    QVERIFY(!x->isEnabled());
}

// QTEST_MAIN creates the QApplication that the tile widgets need and runs every private slot as a
// test.
QTEST_MAIN(TestKMacroEditTiles)
#include "tst_KMacroEditTiles.moc"
