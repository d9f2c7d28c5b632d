/*
 * Drives a DrawBorderWidget directly, through the mouse and its text box, and checks what it
 * renders and saves. makeCanvas sets the widget up as the editor does. litPixels, rowHasLitPixel
 * and bmpBitsPerPixel inspect the device image, the grabbed widget and the written BMP file. The
 * tests cover how canvas strokes map to screen pixels, undo, and that saving refuses an empty
 * canvas and keeps the old file when a write fails. They also cover text size and placement, the
 * background colour and loading a configuration's stored picture.
 */
#include "WidgetDriving.h"
#include "common/AppDirFixture.h"
#include "common/ChildProcess.h"
#include "common/FileTestSupport.h"
#include "common/PngFixtures.h"
#include "pages/oled/DrawBorderWidget.h"
#include "profile/PathHelpers.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QtEndian>
#include <QtTest>

#include <memory>

namespace {

// The canvas as the editor sets it up for a screen: 384 x 96 at scale 3 (128 x 32) or
// 384 x 288 at scale 6 (64 x 48).
std::unique_ptr<DrawBorderWidget> makeCanvas(int w, int h, double scale)
{
    // The widget is resized to the canvas size as well, so grab() in the tests returns exactly w x
    // h.
    auto canvas = std::make_unique<DrawBorderWidget>();
    canvas->setCanvasSize(w, h);
    canvas->resize(w, h);
    canvas->setScale(scale);
    return canvas;
}

void typeCanvasText(DrawBorderWidget *canvas, const QString &text)
{
    // Keys go to the child line edit named lineEdit only while text editing is on. Turning editing
    // off afterwards is what puts the typed text into the rendered picture the tests read.
    canvas->setTextEditing(true);
    QLineEdit *edit = canvas->findChild<QLineEdit *>("lineEdit");
    QTest::keyClicks(edit, text);
    canvas->setTextEditing(false);
}

// The lit (white) pixels of a picture as "x,y" texts.
QStringList litPixels(const QImage &image)
{
    // The scan runs row by row, so the list is ordered by y and then x, and expected data must
    // list pixels in that order. A pixel counts as lit when its grey level exceeds 128.
    QStringList lit;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 128)
                lit << QStringLiteral("%1,%2").arg(x).arg(y);
    return lit;
}

bool rowHasLitPixel(const QImage &image, int y)
{
    // Stops at the first lit pixel; y must lie inside the image.
    for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) > 128)
            return true;
    return false;
}

quint16 bmpBitsPerPixel(const QByteArray &file)
{
    // Reads the little-endian 16-bit bits-per-pixel field at byte 28 of a BMP, which is the
    // 14-byte file header plus 14 bytes into the info header. Files of 30 bytes or fewer give 0,
    // so a truncated file fails the comparison instead of being read past its end.
    return file.size() > 30 ? qFromLittleEndian<quint16>(file.constData() + 28) : 0;
}

QStringList filesIn(const QString &folder)
{
    // Hidden and system entries are listed too, so a leftover temporary file of any kind next to
    // the picture would show up.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

class TestDrawBorderWidget : public QObject
{
    Q_OBJECT

private slots:
    void strokesLandAtTheScreensOwnPixels_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSize>("device");
        QTest::addColumn<QStringList>("lit");
        // A stroke from (30, 30) to (90, 30) on the canvas.
        QStringList wide;
        // The stroke's ends divided by the scale: 30 / 3 = 10 and 90 / 3 = 30, along device row 30
        // / 3 = 10.
        for (int x = 10; x <= 30; ++x)
            wide << QStringLiteral("%1,10").arg(x);
        QStringList small;
        // At scale 6 the same stroke runs from 30 / 6 = 5 to 90 / 6 = 15 along row 5, eleven
        // pixels.
        for (int x = 5; x <= 15; ++x)
            small << QStringLiteral("%1,5").arg(x);
        QTest::newRow("128 x 32 screen, a third") << 384 << 96 << 3.0 << QSize(128, 32) << wide;
        QTest::newRow("64 x 48 screen, a sixth") << 384 << 288 << 6.0 << QSize(64, 48) << small;
    }

    void strokesLandAtTheScreensOwnPixels()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, scale);
        QFETCH(QSize, device);
        QFETCH(QStringList, lit);
        AppDirFixture app;
        auto canvas = makeCanvas(w, h, scale);
        canvas->setDrawing(true);

        // Every point lies on canvas row 30, which is why each expected pixel sits on one device
        // row.
        dragThrough(canvas.get(), {QPoint(30, 30), QPoint(60, 30), QPoint(90, 30)});
        const QString path = app.filePath("drawImage.BMP");
        // The file is then checked as bytes: the BM signature, 24 bits per pixel, and the device
        // size rather than the canvas size.
        QVERIFY(canvas->saveDrawImage(path));

        const QByteArray file = readRaw(path);
        QVERIFY(file.startsWith("BM"));
        QCOMPARE(bmpBitsPerPixel(file), quint16(24));
        const QImage image = QImage::fromData(file, "BMP");
        QCOMPARE(image.size(), device);
        QCOMPARE(litPixels(image), lit);
        // What the user sees is the same picture, each pixel an s x s block.
        const QImage shown = canvas->grab().toImage();
        QCOMPARE(shown.size(), QSize(w, h));
        // Shrinking the grab back to the device size must give the same lit pixels. This holds
        // only if each device pixel is drawn as a scale x scale block aligned to that grid.
        QCOMPARE(litPixels(shown.scaled(device)), lit);
    }

    void clickWithoutMovingIsOnePixel()
    {
        auto canvas = makeCanvas(384, 288, 6);
        canvas->setDrawing(true);
        // A click with no move still lands as a stroke: canvas (60, 60) at scale 6 is device pixel
        // (10, 10).
        QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
        QCOMPARE(litPixels(canvas->renderDeviceImage()), QStringList{"10,10"});
        // Undo takes the last stroke.
        canvas->undoStroke();
        // With its only stroke undone the canvas reports no content, the state in which saving is
        // refused.
        QVERIFY(litPixels(canvas->renderDeviceImage()).isEmpty());
        QVERIFY(!canvas->hasContent());
    }

    void emptyCanvasWritesNothing()
    {
        AppDirFixture app;
        auto canvas = makeCanvas(384, 288, 6);
        const QString path = app.filePath("drawImage.BMP");
        // With nothing drawn, saving fails and creates no file; when a file already exists, its
        // bytes stay as they were.
        QVERIFY(!canvas->saveDrawImage(path));
        QVERIFY(!QFile::exists(path));
        QVERIFY(writeRaw(path, "old"));
        QVERIFY(!canvas->saveDrawImage(path));
        QCOMPARE(readRaw(path), QByteArray("old"));
    }

    void failedWriteLeavesTheOldPicture()
    {
        AppDirFixture app;
        auto canvas = makeCanvas(384, 288, 6);
        canvas->setDrawing(true);
        dragThrough(canvas.get(), {QPoint(30, 30), QPoint(90, 90)});
        const QString path = app.filePath("pictures/drawImage.BMP");
        QVERIFY(writeRaw(path, "old picture"));

        // The 64 x 48 picture needs 9270 bytes; the disk takes 4000.
        QCOMPARE(runWithFileSizeLimit(4000, [&] { return canvas->saveDrawImage(path); }), 0);
        // The 9270 bytes are 54 header bytes plus 48 rows of 64 x 3 = 192 bytes, rows already a
        // multiple of four. After the cut-short write the old bytes must remain, and the folder
        // must hold only the original file.
        QCOMPARE(readRaw(path), QByteArray("old picture"));
        QCOMPARE(filesIn(app.filePath("pictures")), QStringList{"drawImage.BMP"});
    }

    void textIsCutByTheScreensHeight_data()
    {
        QTest::addColumn<int>("h");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("cut");
        // A 150-pixel canvas font is a 50-pixel font on the 32-pixel screen, a 25-pixel one on
        // the 48-pixel one: the canvas takes its text size as given.
        QTest::newRow("128 x 32") << 96 << 3.0 << true;
        QTest::newRow("64 x 48") << 288 << 6.0 << false;
    }

    void textIsCutByTheScreensHeight()
    {
        QFETCH(int, h);
        QFETCH(double, scale);
        QFETCH(bool, cut);
        auto canvas = makeCanvas(384, h, scale);
        typeCanvasText(canvas.get(), QStringLiteral("8"));
        QVERIFY(canvas->hasContent());
        const QImage image = canvas->renderDeviceImage();
        // The lit middle row shows the glyph is present; the first and last rows tell whether the
        // screen's edges cut it.
        const int middle = image.height() / 2;
        QVERIFY(rowHasLitPixel(image, middle));
        QCOMPARE(rowHasLitPixel(image, 0), cut);
        QCOMPARE(rowHasLitPixel(image, image.height() - 1), cut);
    }

    void textFollowsThePointerOnlyWithoutTools()
    {
        auto canvas = makeCanvas(384, 288, 6);
        // The line edit named lineEditSaveFont is where the test reads the text's offset; it
        // starts at (0, 0).
        QLineEdit *carrier = canvas->findChild<QLineEdit *>("lineEditSaveFont");
        // No text: nothing to move.
        dragThrough(canvas.get(), {QPoint(10, 10), QPoint(100, 50)});
        QCOMPARE(carrier->pos(), QPoint(0, 0));

        typeCanvasText(canvas.get(), QStringLiteral("A"));
        const QStringList centred = litPixels(canvas->renderDeviceImage());
        dragThrough(canvas.get(), {QPoint(10, 10), QPoint(100, 50)});
        // The offset is the drop point minus the canvas centre: (100 - 192, 50 - 144) = (-92,
        // -94), where 192 and 144 are half of 384 and 288.
        QCOMPARE(carrier->pos(), QPoint(100 - 192, 50 - 144));
        QVERIFY(litPixels(canvas->renderDeviceImage()) != centred);

        // Only strictly inside the canvas.
        dragThrough(canvas.get(), {QPoint(10, 10), QPoint(384, 50)});
        // x = 384 is one past the last column of a 384-wide canvas, so this drag ends outside and
        // the offset keeps its earlier value.
        QCOMPARE(carrier->pos(), QPoint(100 - 192, 50 - 144));

        // With the brush the drag draws and the text stays.
        canvas->setDrawing(true);
        dragThrough(canvas.get(), {QPoint(200, 200), QPoint(250, 200)});
        QCOMPARE(carrier->pos(), QPoint(100 - 192, 50 - 144));
    }

    void backgroundSurvivesClearingButNotAnEmptyConfiguration()
    {
        AppDirFixture app;
        auto canvas = makeCanvas(384, 288, 6);
        // Toggling turns the black background white, and clearing the canvas keeps that choice.
        canvas->toggleBackground();
        canvas->clearCanvas();
        QCOMPARE(QColor(canvas->renderDeviceImage().pixel(0, 0)), QColor(Qt::white));

        typeCanvasText(canvas.get(), QStringLiteral("8"));
        QCOMPARE(QColor(canvas->renderDeviceImage().pixel(32, 24)), QColor(Qt::black)); // black text on white

        // Loading configuration 3, which has no stored file here, empties the canvas and puts the
        // background back to black, so new text is white again.
        canvas->loadConfigPicture(9, QStringLiteral("3"));
        QVERIFY(!canvas->hasContent());
        QCOMPARE(QColor(canvas->renderDeviceImage().pixel(0, 0)), QColor(Qt::black));
        typeCanvasText(canvas.get(), QStringLiteral("8"));
        QCOMPARE(QColor(canvas->renderDeviceImage().pixel(32, 24)), QColor(Qt::white));
    }

    void storedPictureIsShownAndRefusedWhenAbsurd()
    {
        AppDirFixture app;
        auto canvas = makeCanvas(384, 288, 6);
        // A 64 x 48 picture with one white pixel at (7, 9), saved where configuration 2's picture
        // is looked up.
        QImage stored(64, 48, QImage::Format_RGB32);
        stored.fill(Qt::black);
        stored.setPixel(7, 9, qRgb(255, 255, 255));
        QVERIFY(stored.save(currentPicturePath(9, QStringLiteral("2")), "BMP"));

        canvas->loadConfigPicture(9, QStringLiteral("2"));
        QVERIFY(canvas->hasContent());
        QCOMPARE(litPixels(canvas->renderDeviceImage()), QStringList{"7,9"});

        // A shared picture that claims 20000 x 20000 pixels is not decoded.
        QVERIFY(writeRaw(currentPicturePath(9, QStringLiteral("4")), monoPng(20000, 20000)));
        canvas->loadConfigPicture(9, QStringLiteral("4"));
        // The refused picture also drops what configuration 2 had loaded, leaving no content
        // rather than the earlier picture.
        QVERIFY(!canvas->hasContent());
        QVERIFY(litPixels(canvas->renderDeviceImage()).isEmpty());
    }
};

QTEST_MAIN(TestDrawBorderWidget)
#include "tst_DrawBorderWidget.moc"
