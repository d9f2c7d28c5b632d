/*
 * Exercises DrawDialog, which holds a DrawBorderWidget, through its buttons and signals as a user
 * and the main settings page would. Editor sets the shared mouse type, the dialog's type and
 * configuration number, and installs AnsweringChooser so file questions are answered and recorded
 * without a desktop dialog. Only pictureChosenInTheFileDialog leaves the chooser unset and answers
 * the desktop's QFileDialog. The tests check the layout per screen size, that apply and share
 * store the device image at currentPicturePath and emit the configuration number, and text sizes
 * that fit each screen. They also check failures that keep the stored picture, tool switching,
 * undo and erase, choosing and saving pictures, brightness, and switching configurations.
 */
#include "WidgetDriving.h"
#include "common/AppDirFixture.h"
#include "common/FileTestSupport.h"
#include "common/PngFixtures.h"
#include "common/TipsSpy.h"
#include "pages/PagesMetaTypes.h"
#include "pages/controls/StepSliders.h"
#include "pages/oled/DrawBorderWidget.h"
#include "pages/oled/DrawDialog.h"
#include "pages/oled/PictureFileChooser.h"
#include "style/StyleSheetHelpers.h"
#include "profile/PathHelpers.h"
#include "profile/stores/MouseConfigControl.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

// Lets value<ItemType>() read the popular-recommendation spy's argument.
Q_DECLARE_METATYPE(ItemType)

namespace {

// Answers the editor's file questions and remembers them.
class AnsweringChooser : public PictureFileChooser
{
public:
    // Returned by both questions; left empty, the editor treats the question as cancelled.
    QString answer;
    QStringList asked; // "open|caption|folder|filter" or "save|caption|proposed path|filter"

    QString openFileName(QWidget *, const QString &caption, const QString &folder, const QString &filter) override
    {
        // Each question is recorded before it is answered, so a test can check caption, folder and
        // filter even when it cancels.
        asked << QStringList{"open", caption, folder, filter}.join('|');
        return answer;
    }
    QString saveFileName(QWidget *, const QString &caption, const QString &proposed, const QString &filter) override
    {
        asked << QStringList{"save", caption, proposed, filter}.join('|');
        return answer;
    }
};

QPushButton *button(DrawDialog &dialog, const char *name)
{
    return dialog.findChild<QPushButton *>(name);
}

DrawBorderWidget *canvas(DrawDialog &dialog)
{
    return dialog.findChild<DrawBorderWidget *>("DrawWidget");
}

int litCount(const QImage &image)
{
    // Uses the same grey threshold of 128 as the canvas tests.
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            lit += qGray(image.pixel(x, y)) > 128 ? 1 : 0;
    return lit;
}

void drawStroke(DrawDialog &dialog, int y = 60)
{
    // The brush is pressed only when the canvas is not drawing, so repeated strokes don't depend
    // on what a second press of the brush would do.
    if (!canvas(dialog)->isDrawing())
        QTest::mouseClick(button(dialog, "Brush_Button"), Qt::LeftButton);
    // Runs from canvas x 30 to 200 on row y; at scale 6 the default 60 is device row 10.
    dragThrough(canvas(dialog), {QPoint(30, y), QPoint(200, y)});
}

// The rows of a picture that hold a lit pixel: first and last, or -1, -1 for none.
QPair<int, int> litRows(const QImage &image)
{
    // Both stay -1 when no row is lit.
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) > 128) {
                if (first < 0)
                    first = y;
                last = y;
                // One lit pixel is enough for a row, so the scan moves to the next row.
                break;
            }
        }
    }
    return {first, last};
}

// The sizes of the text size list beside the editor.
QList<int> listedTextSizes()
{
    QList<int> sizes;
    // 150, 168, ..., 312: ten sizes in steps of 18.
    for (int size = 150; size <= 312; size += 18)
        sizes << size;
    return sizes;
}

// Types with the editor's text tool, as a user does.
void typeText(DrawDialog &dialog, const QString &text)
{
    QTest::mouseClick(button(dialog, "TextEditButton"), Qt::LeftButton);
    QTest::keyClicks(canvas(dialog)->findChild<QLineEdit *>("lineEdit"), text);
}

QString savedBmp(int w, int h, QRgb dot, const QString &path)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    // The dot at (3, 4) needs an image of at least 4 x 5. The path is returned only if the save
    // succeeded, otherwise an empty string, which callers check.
    image.setPixel(3, 4, dot);
    return image.save(path, "BMP") ? path : QString();
}

// An editor for a mouse of the type with configuration `number` selected, as the main
// settings page sets it up after opening the mouse.
struct Editor
{
    Editor(int type, const QString &number)
    {
        // The shared configuration control learns the mouse type before the dialog does, in the
        // main page's order. The chooser then answers every file question in place of a desktop
        // dialog.
        MouseConfigControl::instance()->setMouseType(MouseType(type));
        dialog.setMouseType(type);
        // Setting the number loads that configuration's stored picture when one exists, which
        // applyOnTheStoredPictureRewritesIt relies on.
        dialog.setConfigNumber(number);
        dialog.setFileChooser(&chooser);
    }
    DrawDialog dialog;
    AnsweringChooser chooser;
};

} // namespace

class TestDrawDialog : public QObject
{
    Q_OBJECT

private:
    // A temporary home folder for the whole run; its Pictures subfolder is where file questions
    // start.
    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        registerPagesMetaTypes();
        // The user's pictures folder, where the file choices start.
        QVERIFY(m_home.isValid());
        QVERIFY(QDir(m_home.path()).mkpath("Pictures"));
        // HOME and XDG_CONFIG_HOME point into the temporary folder, so file dialogs start in its
        // Pictures folder and configuration looked up through XDG_CONFIG_HOME goes to its config
        // folder.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath("config")));
    }

    void layoutFollowsTheScreen_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QSize>("canvasSize");
        QTest::addColumn<QSize>("device");
        QTest::addColumn<QRect>("black");
        QTest::addColumn<QPoint>("slider");
        QTest::addColumn<QPoint>("ok");
        // Everything below the canvas moves down by the difference in canvas heights, 288 - 96 =
        // 192. That turns the slider's y of 239 into 431 and the apply button's 275 into 467.
        QTest::newRow("osprey, 128 x 32") << 8 << QSize(384, 96) << QSize(128, 32) << QRect(21, 114, 554, 96)
                                          << QPoint(53, 239) << QPoint(492, 275);
        // Type 17 shares type 9's 64 x 48 screen and therefore its whole layout.
        QTest::newRow("falcon, 64 x 48") << 9 << QSize(384, 288) << QSize(64, 48) << QRect(21, 114, 558, 288)
                                         << QPoint(53, 431) << QPoint(492, 467);
        QTest::newRow("kestrel, 64 x 48") << 17 << QSize(384, 288) << QSize(64, 48) << QRect(21, 114, 558, 288)
                                          << QPoint(53, 431) << QPoint(492, 467);
    }

    void layoutFollowsTheScreen()
    {
        QFETCH(int, type);
        QFETCH(QSize, canvasSize);
        QFETCH(QSize, device);
        QFETCH(QRect, black);
        QFETCH(QPoint, slider);
        QFETCH(QPoint, ok);
        AppDirFixture app;
        DrawDialog dialog;
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        // The fixed 600 x 527 size is checked before the mouse type is set.
        QCOMPARE(dialog.size(), QSize(600, 527));
        dialog.setMouseType(type);
        // The canvas keeps its top-left at (110, 114) for every type; only its height follows the
        // screen.
        QCOMPARE(canvas(dialog)->geometry(), QRect(QPoint(110, 114), canvasSize));
        QCOMPARE(canvas(dialog)->deviceImageSize(), device);
        QCOMPARE(dialog.findChild<QWidget *>("BlackWidget")->geometry(), black);
        QCOMPARE(dialog.findChild<OneKindSingleStepOfMySlider *>()->pos(), slider);
        QCOMPARE(button(dialog, "DrawOkButton")->pos(), ok);
        QCOMPARE(button(dialog, "DrawOkButton")->text(), QStringLiteral("应用"));
        QCOMPARE(button(dialog, "ShareButton")->text(), QStringLiteral("分享"));
        QCOMPARE(button(dialog, "PopularRecommendationButton")->text(), QStringLiteral("热门推荐"));
        QCOMPARE(button(dialog, "changeBackgroundButton")->text(), QStringLiteral("切换背景颜色"));
    }

    void applyStoresThePictureAndAsksForIt_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QSize>("device");
        QTest::newRow("osprey") << 8 << QSize(128, 32);
        QTest::newRow("falcon") << 9 << QSize(64, 48);
    }

    void applyStoresThePictureAndAsksForIt()
    {
        QFETCH(int, type);
        QFETCH(QSize, device);
        AppDirFixture app;
        Editor editor(type, "3");
        // Spies on the request to put a picture on the mouse; its first argument is the
        // configuration number.
        QSignalSpy written(&editor.dialog, &DrawDialog::sig_SetImageOnMouse);

        drawStroke(editor.dialog);
        QTest::mouseClick(button(editor.dialog, "DrawOkButton"), Qt::LeftButton);

        QCOMPARE(written.count(), 1);
        QCOMPARE(written.at(0).at(0).toString(), QStringLiteral("3"));
        const QImage stored(currentPicturePath(type, "3"), "BMP");
        QCOMPARE(stored.size(), device);
        // The stored file is the canvas's device image pixel for pixel, once both are in the same
        // format.
        QCOMPARE(stored, canvas(editor.dialog)->renderDeviceImage().convertToFormat(stored.format()));
    }

    void everyListedTextSizeFitsTheScreen_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QSize>("device");
        QTest::newRow("osprey, 128 x 32") << 8 << QSize(128, 32);
        QTest::newRow("falcon, 64 x 48") << 9 << QSize(64, 48);
        QTest::newRow("kestrel, 64 x 48") << 17 << QSize(64, 48);
    }

    void everyListedTextSizeFitsTheScreen()
    {
        QFETCH(int, type);
        QFETCH(QSize, device);
        AppDirFixture app;
        Editor editor(type, "3");
        editor.dialog.show();
        QSignalSpy written(&editor.dialog, &DrawDialog::sig_SetImageOnMouse);
        // The text stays typed while the loop below changes its size and applies each time.
        typeText(editor.dialog, "HI");

        QList<int> heights;
        for (int size : listedTextSizes()) {
            // Sizes are set through the slot the size list calls.
            editor.dialog.slot_SetLineEditFontSize(size);
            QTest::mouseClick(button(editor.dialog, "DrawOkButton"), Qt::LeftButton);
            // Each apply emits exactly once more, so the count tracks the loop's position.
            QCOMPARE(written.count(), heights.size() + 1);
            QCOMPARE(written.last().at(0).toString(), QStringLiteral("3"));
            const QImage stored(currentPicturePath(type, "3"), "BMP");
            QCOMPARE(stored.size(), device);
            // Cut text would reach the picture's edges.
            const QPair<int, int> rows = litRows(stored);
            const QByteArray where = "size " + QByteArray::number(size) + ": rows " + QByteArray::number(rows.first)
                                     + " to " + QByteArray::number(rows.second);
            QVERIFY2(rows.first > 0, where.constData());
            QVERIFY2(rows.second < device.height() - 1, where.constData());
            // At least 8 rows tall and never shorter than at the previous size, so a larger listed
            // size never draws smaller text, even though it must still fit.
            QVERIFY2(rows.second - rows.first + 1 >= 8, where.constData());
            if (!heights.isEmpty())
                QVERIFY2(rows.second - rows.first + 1 >= heights.last(), where.constData());
            heights << rows.second - rows.first + 1;
        }
        // Across the ten sizes the text must grow, so they are not all squeezed to one height.
        QVERIFY(heights.last() > heights.first());
    }

    void smallScreenTextKeepsTheListedSize_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::newRow("falcon, 150") << 9 << 150;
        QTest::newRow("falcon, 312") << 9 << 312;
        QTest::newRow("kestrel, 312") << 17 << 312;
    }

    // On the 64 x 48 screens a listed size is the canvas's text size as it stands.
    void smallScreenTextKeepsTheListedSize()
    {
        QFETCH(int, type);
        QFETCH(int, size);
        AppDirFixture app;
        Editor editor(type, "3");
        editor.dialog.show();
        editor.dialog.slot_SetLineEditFontSize(size);
        typeText(editor.dialog, "HI");
        QTest::mouseClick(button(editor.dialog, "DrawOkButton"), Qt::LeftButton);

        // A hand-built canvas at 384 x 288, scale 6, given the same size and text. The stored
        // picture must equal its render, which shows the dialog passes the listed size unchanged
        // on this screen.
        DrawBorderWidget bare;
        bare.setCanvasSize(384, 288);
        bare.resize(384, 288);
        bare.setScale(6);
        bare.setTextFontSize(size);
        bare.setTextEditing(true);
        QTest::keyClicks(bare.findChild<QLineEdit *>("lineEdit"), "HI");
        bare.setTextEditing(false);
        const QImage stored(currentPicturePath(type, "3"), "BMP");
        QCOMPARE(stored, bare.renderDeviceImage().convertToFormat(stored.format()));
    }

    // The size list keeps its choice when another mouse is plugged in.
    void sizeChosenBeforeTheMouseFitsItsScreen()
    {
        AppDirFixture app;
        Editor editor(9, "2");
        editor.dialog.show();
        editor.dialog.slot_SetLineEditFontSize(312);
        // The type changes after the size was chosen: control, dialog type and configuration
        // number, in the Editor's order.
        MouseConfigControl::instance()->setMouseType(MouseType(8));
        editor.dialog.setMouseType(8);
        editor.dialog.setConfigNumber("2");
        typeText(editor.dialog, "HI");
        QTest::mouseClick(button(editor.dialog, "DrawOkButton"), Qt::LeftButton);

        const QImage stored(currentPicturePath(8, "2"), "BMP");
        QCOMPARE(stored.size(), QSize(128, 32));
        // At 312 on the 96-pixel canvas, 312 / 3 = 104 device rows would overflow the 32-row
        // screen. Rows strictly inside 0..31 therefore show the dialog fitted the size to this
        // screen.
        const QPair<int, int> rows = litRows(stored);
        QVERIFY2(rows.first > 0 && rows.second < 31,
                 qPrintable(QStringLiteral("rows %1 to %2").arg(rows.first).arg(rows.second)));
    }

    void applyOnAnEmptyCanvasAsksForTheDefaultPicture()
    {
        AppDirFixture app;
        Editor editor(9, "3");
        QSignalSpy written(&editor.dialog, &DrawDialog::sig_SetImageOnMouse);
        // With nothing drawn and nothing stored, apply asks for configuration "0" and writes no
        // file for configuration 3.
        QTest::mouseClick(button(editor.dialog, "DrawOkButton"), Qt::LeftButton);
        QCOMPARE(written.count(), 1);
        QCOMPARE(written.at(0).at(0).toString(), QStringLiteral("0"));
        QVERIFY(!QFile::exists(currentPicturePath(9, "3")));
    }

    void applyOnTheStoredPictureRewritesIt()
    {
        AppDirFixture app;
        // The stored picture, a single white dot, exists before the editor opens, so the editor
        // starts with it loaded.
        const QString path = savedBmp(64, 48, qRgb(255, 255, 255), currentPicturePath(17, "2"));
        QVERIFY(!path.isEmpty());
        Editor editor(17, "2");
        QVERIFY(canvas(editor.dialog)->hasContent());
        QSignalSpy written(&editor.dialog, &DrawDialog::sig_SetImageOnMouse);

        // Applying without any edit keeps the dot where it was and adds nothing.
        QTest::mouseClick(button(editor.dialog, "DrawOkButton"), Qt::LeftButton);
        QCOMPARE(written.count(), 1);
        QCOMPARE(written.at(0).at(0).toString(), QStringLiteral("2"));
        const QImage stored(path, "BMP");
        QCOMPARE(QColor(stored.pixel(3, 4)), QColor(Qt::white));
        QCOMPARE(litCount(stored), 1);
    }

    void failedSaveKeepsTheStoredPictureAndSaysSo_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::newRow("应用") << "DrawOkButton";
        QTest::newRow("分享") << "ShareButton";
    }

    void failedSaveKeepsTheStoredPictureAndSaysSo()
    {
        QFETCH(QString, buttonName);
        AppDirFixture app;
        const QString path = savedBmp(64, 48, qRgb(255, 255, 255), currentPicturePath(9, "5"));
        QVERIFY(!path.isEmpty());
        const QByteArray before = readRaw(path);
        Editor editor(9, "5");
        drawStroke(editor.dialog);
        TipsSpy tips;
        QSignalSpy written(&editor.dialog, &DrawDialog::sig_SetImageOnMouse);
        QSignalSpy shared(&editor.dialog, &DrawDialog::sig_ShareOLEDScreen);
        {
            // Write permission is taken from the picture's folder only for the click; the object
            // ends with the block, before the checks read the file.
            ReadOnlyForTest readOnly(app.path(), QFileInfo(path).absolutePath(), 0555);
            // Where the permission change has no effect, the failure can't be provoked and the
            // test is skipped.
            if (!readOnly.permissionsApply())
                QSKIP("cannot take write permission away here");
            QTest::mouseClick(button(editor.dialog, buttonName.toLatin1().constData()), Qt::LeftButton);
        }
        // "0" would have deleted the stored picture and reset the mouse.
        QCOMPARE(written.count(), 0);
        QCOMPARE(shared.count(), 0);
        // The old bytes stay, and the tips spy saw exactly the one failure message, for both apply
        // and share.
        QCOMPARE(readRaw(path), before);
        QCOMPARE(tips.shown(), QStringList{"文件保存失败/1/2000"});
    }

    void shareNeedsAPicture()
    {
        AppDirFixture app;
        Editor editor(9, "4");
        QSignalSpy shared(&editor.dialog, &DrawDialog::sig_ShareOLEDScreen);
        // With nothing drawn and nothing stored, share emits nothing and writes no file.
        QTest::mouseClick(button(editor.dialog, "ShareButton"), Qt::LeftButton);
        QCOMPARE(shared.count(), 0);
        QVERIFY(!QFile::exists(currentPicturePath(9, "4")));

        drawStroke(editor.dialog);
        QTest::mouseClick(button(editor.dialog, "ShareButton"), Qt::LeftButton);
        QCOMPARE(shared.count(), 1);
        QCOMPARE(shared.at(0).at(0).toString(), QStringLiteral("4"));
        // Sharing after a stroke stores the picture first, at the 64 x 48 device size.
        QCOMPARE(QImage(currentPicturePath(9, "4"), "BMP").size(), QSize(64, 48));
    }

    void brushAndTextToolsTakeTurns()
    {
        AppDirFixture app;
        Editor editor(9, "1");
        editor.dialog.show();
        DrawBorderWidget *board = canvas(editor.dialog);
        QPushButton *brush = button(editor.dialog, "Brush_Button");
        QPushButton *text = button(editor.dialog, "TextEditButton");
        QPushButton *recall = button(editor.dialog, "Recall_Button");
        // The undo button stays hidden until the brush is picked.
        QVERIFY(!recall->isVisible());

        QTest::mouseClick(brush, Qt::LeftButton);
        QVERIFY(board->isDrawing());
        QVERIFY(recall->isVisible());
        // The pressed brush wears the pressed style sheet from the style helpers.
        QCOMPARE(brush->styleSheet(), getBrushButtonPressedStyleSheet());

        QTest::mouseClick(text, Qt::LeftButton);
        QVERIFY(board->isTextEditing());
        QVERIFY(!board->isDrawing());
        QVERIFY(!recall->isVisible());
        QCOMPARE(text->styleSheet(), getTextEditButtonPressedStyleSheet());
        QCOMPARE(brush->styleSheet(), getBrushButtonNormalStyleSheet());
        QTest::keyClicks(board->findChild<QLineEdit *>("lineEdit"), "8");
        // While typed, the text is the text box's, not yet the picture's.
        QCOMPARE(litCount(board->renderDeviceImage()), 0);

        // The brush ends the typing and paints the text into the picture.
        QTest::mouseClick(brush, Qt::LeftButton);
        QVERIFY(!board->isTextEditing());
        QVERIFY(board->isDrawing());
        QCOMPARE(text->styleSheet(), getTextEditButtonNormalStyleSheet());
        QVERIFY(litCount(board->renderDeviceImage()) > 0);

        // Text button while typing ends the typing without the brush.
        QTest::mouseClick(text, Qt::LeftButton);
        QTest::mouseClick(text, Qt::LeftButton);
        QVERIFY(!board->isTextEditing());
        QVERIFY(!board->isDrawing());
    }

    void recallTakesBackTheLastStroke()
    {
        AppDirFixture app;
        Editor editor(9, "1");
        editor.dialog.show();
        drawStroke(editor.dialog, 60);
        const int oneStroke = litCount(canvas(editor.dialog)->renderDeviceImage());
        drawStroke(editor.dialog, 120);
        // Row 120 is device row 20, away from the first stroke's row 10, so the second stroke adds
        // lit pixels.
        QVERIFY(litCount(canvas(editor.dialog)->renderDeviceImage()) > oneStroke);

        // Undo removes only the later stroke, leaving exactly the first stroke's count.
        QTest::mouseClick(button(editor.dialog, "Recall_Button"), Qt::LeftButton);
        QCOMPARE(litCount(canvas(editor.dialog)->renderDeviceImage()), oneStroke);

        QTest::mouseClick(button(editor.dialog, "Erase_Button"), Qt::LeftButton);
        // Erase clears every remaining stroke.
        QVERIFY(!canvas(editor.dialog)->hasContent());
    }

    void chosenPictureReplacesTheDrawing()
    {
        AppDirFixture app;
        Editor editor(9, "1");
        drawStroke(editor.dialog);
        TipsSpy tips;
        const QString pictures = m_home.filePath("Pictures");

        // Cancelled: nothing changes.
        QTest::mouseClick(button(editor.dialog, "AddPictureButton"), Qt::LeftButton);
        // The open question has an empty caption, starts in the temporary home's Pictures folder
        // and filters on bmp in both cases.
        QCOMPARE(editor.chooser.asked, QStringList{"open||" + pictures + "|Images (*.bmp *.BMP)"});
        const int strokes = litCount(canvas(editor.dialog)->renderDeviceImage());
        // The 170-pixel drag lights more than one pixel, so a later count of 1 proves a picture
        // replaced the drawing.
        QVERIFY(strokes > 1);

        // A picture that cannot be decoded leaves the drawing as it is: one that declares
        // 20000 x 20000 pixels, and an icon that declares 16 x 16 but holds such a picture.
        editor.chooser.answer = app.filePath("bomb.bmp");
        QVERIFY(writeRaw(editor.chooser.answer, monoPng(20000, 20000)));
        QTest::mouseClick(button(editor.dialog, "AddPictureButton"), Qt::LeftButton);
        QCOMPARE(litCount(canvas(editor.dialog)->renderDeviceImage()), strokes);
        // Each refused file adds one tip, so the list grows by one per failed choice.
        QCOMPARE(tips.texts(), QStringList{"图片无法读取"});
        editor.chooser.answer = app.filePath("icon.bmp");
        QVERIFY(writeRaw(editor.chooser.answer, icoHolding(monoPng(20000, 20000), 16)));
        QTest::mouseClick(button(editor.dialog, "AddPictureButton"), Qt::LeftButton);
        QCOMPARE(litCount(canvas(editor.dialog)->renderDeviceImage()), strokes);
        QCOMPARE(tips.texts(), (QStringList{"图片无法读取", "图片无法读取"}));

        editor.chooser.answer = savedBmp(64, 48, qRgb(255, 255, 255), pictures + "/logo.BMP");
        QTest::mouseClick(button(editor.dialog, "AddPictureButton"), Qt::LeftButton);
        QCOMPARE(litCount(canvas(editor.dialog)->renderDeviceImage()), 1);
        // The canvas records the path of the picture it took.
        QCOMPARE(canvas(editor.dialog)->picturePath(), editor.chooser.answer);
    }

    void pictureChosenInTheFileDialog()
    {
        AppDirFixture app;
        MouseConfigControl::instance()->setMouseType(MouseType_Falcon);
        // No chooser is set here, so the dialog opens the desktop's file dialog.
        DrawDialog dialog;
        dialog.setMouseType(9);
        dialog.show();
        const QString picture = savedBmp(64, 48, qRgb(255, 255, 255), m_home.filePath("Pictures/drawn.BMP"));
        QString startFolder;
        // The desktop's dialog, answered as a user would.
        QTimer answer;
        answer.setInterval(20);
        // The timer polls every 20 ms. mouseClick doesn't return while the modal dialog runs, so
        // the answer is given from inside that dialog's event loop.
        connect(&answer, &QTimer::timeout, this, [&] {
            auto *fileDialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!fileDialog)
                return;
            answer.stop();
            startFolder = fileDialog->directory().absolutePath();
            // Typed into the file name field: selectFile() leaves that field alone once it has
            // the focus, which it may already have when the dialog is found.
            auto *name = fileDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(picture);
            QMetaObject::invokeMethod(fileDialog, "accept");
        });
        answer.start();
        QTest::mouseClick(button(dialog, "AddPictureButton"), Qt::LeftButton);

        // The dialog started in the Pictures folder created in initTestCase.
        QCOMPARE(startFolder, m_home.filePath("Pictures"));
        QCOMPARE(canvas(dialog)->picturePath(), picture);
        QCOMPARE(litCount(canvas(dialog)->renderDeviceImage()), 1);
    }

    void saveWritesWhereTheUserChose()
    {
        AppDirFixture app;
        Editor editor(8, "1");
        // The save question is asked even with an empty canvas; the empty answer cancels it.
        QTest::mouseClick(button(editor.dialog, "DrawSaveButton"), Qt::LeftButton); // cancelled
        drawStroke(editor.dialog);
        editor.chooser.answer = app.filePath("picture.BMP");
        QTest::mouseClick(button(editor.dialog, "DrawSaveButton"), Qt::LeftButton);

        const QString proposed = m_home.filePath("Pictures/drawImage.BMP");
        // Both questions propose drawImage.BMP in the Pictures folder, with the same caption and
        // filter.
        QCOMPARE(editor.chooser.asked, (QStringList{"save|Save File|" + proposed + "|Images (*.BMP)",
                                                    "save|Save File|" + proposed + "|Images (*.BMP)"}));
        QCOMPARE(QImage(editor.chooser.answer, "BMP").size(), QSize(128, 32));
        // Saving writes only the chosen file, with nothing at the proposed path and nothing in the
        // configuration's store.
        QVERIFY(!QFile::exists(proposed));
        QVERIFY(!QFile::exists(currentPicturePath(8, "1")));
    }

    void brightnessAndSharingCenterRequests()
    {
        AppDirFixture app;
        Editor editor(9, "1");
        auto *slider = editor.dialog.findChild<OneKindSingleStepOfMySlider *>();
        QSignalSpy brightness(&editor.dialog, &DrawDialog::sig_OLEDScreenLightIntensity);
        QSignalSpy popular(&editor.dialog, &DrawDialog::sig_ToSeePopularRecommendation);

        editor.dialog.setBrightness(40);
        // Setting the brightness from outside moves the slider without requesting a change from
        // the mouse.
        QCOMPARE(slider->value(), 40);
        QCOMPARE(brightness.count(), 0);

        // 5 + 245 / 490 * 95 = 52.5, cut to 52.
        pressSlider(slider, 245);
        releaseSlider(slider, 245);
        QCOMPARE(brightness.count(), 1);
        // Pressing and releasing at 245 gives one request carrying the cut value.
        QCOMPARE(brightness.at(0).at(0).toInt(), 52);

        QTest::mouseClick(button(editor.dialog, "PopularRecommendationButton"), Qt::LeftButton);
        QCOMPARE(popular.count(), 1);
        // The request names the OLED kind of item.
        QCOMPARE(popular.at(0).at(0).value<ItemType>(), ItemTypeOLED);
    }

    void otherConfigurationShowsItsOwnPicture()
    {
        AppDirFixture app;
        QVERIFY(!savedBmp(64, 48, qRgb(255, 255, 255), currentPicturePath(9, "6")).isEmpty());
        Editor editor(9, "1");
        drawStroke(editor.dialog);
        // Switching to a configuration with a stored picture replaces the unsaved stroke with that
        // picture's single dot.
        editor.dialog.setConfigNumber("6");
        QCOMPARE(litCount(canvas(editor.dialog)->renderDeviceImage()), 1);
        editor.dialog.setConfigNumber("7");
        // Configuration 7 has no stored file, so the canvas ends empty while the dialog keeps the
        // new number.
        QVERIFY(!canvas(editor.dialog)->hasContent());
        QCOMPARE(editor.dialog.configNumber(), QStringLiteral("7"));
    }
};

QTEST_MAIN(TestDrawDialog)
#include "tst_DrawDialog.moc"
