/*
 * Checks the style-sheet helpers in four ways: the picture chosen for each battery level, key
 * state and mouse model; whether each fixed sheet parses in Qt without warnings; whether each
 * resource picture a sheet names exists; and how loadStyleSheet handles a present and a missing
 * file. Data-driven slots pair each input with the exact sheet text expected. picturesIn pulls
 * resource paths out of a sheet so that each one can be checked with QFile::exists. Parse warnings
 * are gathered into a file-level list through a message handler that is installed only briefly.
 */
#include "style/StyleSheetHelpers.h"
#include "profile/KeyEnums.h"
#include "profile/MouseType.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using SheetFunction = QString (*)();
// Registers the plain function-pointer type so a QTest data column can hold sheet functions.
Q_DECLARE_METATYPE(SheetFunction)

namespace {

// Filled only while collectWarnings is the installed handler, and cleared before each use.
QStringList warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Only warnings are kept; other message types and the log context are dropped.
    if (type == QtWarningMsg)
        warnings << message;
}

// Every picture a sheet names, as resource paths.
QStringList picturesIn(const QString &sheet)
{
    QStringList paths;
    // Captures only url(...) arguments that start with ":/", so non-resource urls are skipped. For
    // example "border-image: url(:/a/b.png);" yields ":/a/b.png".
    QRegularExpression url(QStringLiteral("url\\((:/[^)]+)\\)"));
    auto it = url.globalMatch(sheet);
    while (it.hasNext())
        paths << it.next().captured(1);
    return paths;
}

} // namespace

class TestStyleSheetHelpers : public QObject
{
    Q_OBJECT

private slots:
    void batteryPictureByPercent_data();
    void batteryPictureByPercent();
    void keyStateFrame_data();
    void keyStateFrame();
    void modelPicturesUseTheModelWord_data();
    void modelPicturesUseTheModelWord();
    void everyModelHasItsTile();
    void fixedSheetsParseAndTheirPicturesExist_data();
    void fixedSheetsParseAndTheirPicturesExist();
    void picturePathsExist();
    void loadStyleSheetTakesTheWholeFile();
    void loadStyleSheetLeavesWidgetWhenFileIsMissing();
};

// Rows sit on both sides of each boundary (81 and 80, 61 and 60, 41 and 40, 21 and 20), so each
// band's lower bound is exclusive. Exactly 0 has its own picture, while -1 falls into the lowest
// band, so only zero gets that picture.
void TestStyleSheetHelpers::batteryPictureByPercent_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("picture");
    QTest::newRow("full") << 100 << "zhu_dianchizhengc_w.png";
    QTest::newRow("81") << 81 << "zhu_dianchizhengc_w.png";
    QTest::newRow("80") << 80 << "zhu_dianchizhengc_f.png";
    QTest::newRow("61") << 61 << "zhu_dianchizhengc_f.png";
    QTest::newRow("60") << 60 << "zhu_dianchizhengc_s.png";
    QTest::newRow("41") << 41 << "zhu_dianchizhengc_s.png";
    QTest::newRow("40") << 40 << "zhu_dianchizhengc_t.png";
    QTest::newRow("21") << 21 << "zhu_dianchizhengc_t.png";
    QTest::newRow("20") << 20 << "zhu_dianchizhengc.png";
    QTest::newRow("1") << 1 << "zhu_dianchizhengc.png";
    QTest::newRow("0 is a fault") << 0 << "zhu_dianchiyichang.png";
    QTest::newRow("negative") << -1 << "zhu_dianchizhengc.png";
}

void TestStyleSheetHelpers::batteryPictureByPercent()
{
    QFETCH(int, percent);
    QFETCH(QString, picture);
    const QString path = ":/pictures/pictures/" + picture;
    QCOMPARE(getBatteryStyleSheet(percent), "border-image: url(" + path + ");");
    // Checks that the resource exists as well as the text, so a renamed picture fails here and not
    // only on screen.
    QVERIFY2(QFile::exists(path), qPrintable(path));
}

// Default, disabled and the out-of-range value 9 all give the top border, and macro and list macro
// share one picture.
void TestStyleSheetHelpers::keyStateFrame_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("sheet");
    const QString topBorder = "border-top:1px solid #68aeb4;";
    QTest::newRow("default") << int(KeyStringState_Default) << topBorder;
    QTest::newRow("function") << int(KeyStringState_Function) << "border-image: url(:/pictures/pictures/peizhi_c.png);";
    QTest::newRow("key") << int(KeyStringState_Key) << "border-image: url(:/pictures/pictures/peizhi_a.png);";
    QTest::newRow("macro") << int(KeyStringState_Macro) << "border-image: url(:/pictures/pictures/peizhi_b.png);";
    QTest::newRow("list macro") << int(KeyStringState_ListMacro) << "border-image: url(:/pictures/pictures/peizhi_b.png);";
    QTest::newRow("disabled") << int(KeyStringState_Disabled) << topBorder;
    QTest::newRow("unknown") << 9 << topBorder;
}

void TestStyleSheetHelpers::keyStateFrame()
{
    QFETCH(int, state);
    QFETCH(QString, sheet);
    QCOMPARE(getKeyStateFrameStyleSheet(state), sheet);
    // The top-border sheet names no url, so for those rows the loop checks nothing.
    for (const QString &path : picturesIn(sheet))
        QVERIFY2(QFile::exists(path), qPrintable(path));
}

// Only falcon and plover have their own word; osprey, none, 1 and 42 all give "osprey", so osprey
// is the fallback for every other value shown.
void TestStyleSheetHelpers::modelPicturesUseTheModelWord_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("word");
    QTest::newRow("falcon") << int(MouseType_Falcon) << "falcon";
    QTest::newRow("plover") << int(MouseType_Plover) << "plover";
    QTest::newRow("osprey itself") << int(MouseType_Osprey) << "osprey";
    QTest::newRow("none") << int(MouseType_None) << "osprey";
    QTest::newRow("one") << 1 << "osprey";
    QTest::newRow("outside the list") << 42 << "osprey";
}

void TestStyleSheetHelpers::modelPicturesUseTheModelWord()
{
    QFETCH(int, type);
    QFETCH(QString, word);
    QCOMPARE(getMousePictureStyleSheet(type),
             "QWidget#widget{border-image: url(:/pictures/pictures/" + word + "_normal.png)}");
    // The model word comes first and the button second, whatever the button name holds.
    QCOMPARE(getMousePressedPictureStyleSheet(type, "Custom1"),
             "QWidget#widget{border-image: url(:/pictures/pictures/" + word + "_Custom1_press.png);}");
    QCOMPARE(getMouseModelPictureStyleSheet(type), "border-image: url(:/pictures/pictures/sj_" + word + ".png);");
}

void TestStyleSheetHelpers::everyModelHasItsTile()
{
    // Goes from 0 through MouseType_Kestrel inclusive; each value must name exactly one picture,
    // and that picture must exist.
    for (int type = 0; type <= MouseType_Kestrel; ++type) {
        const QStringList paths = picturesIn(getMouseModelPictureStyleSheet(type));
        QCOMPARE(paths.size(), 1);
        QVERIFY2(QFile::exists(paths.first()), qPrintable(paths.first()));
    }
}

void TestStyleSheetHelpers::fixedSheetsParseAndTheirPicturesExist_data()
{
    QTest::addColumn<SheetFunction>("sheet");
    QTest::newRow("spin box") << SheetFunction(getSpinBoxStyleSheet);
    QTest::newRow("spin box active") << SheetFunction(getSpinBoxActiveStyleSheet);
    QTest::newRow("slider") << SheetFunction(getSliderStyleSheet);
    QTest::newRow("handle slider") << SheetFunction(getHandleSliderStyleSheet);
    QTest::newRow("OLED slider") << SheetFunction(getOLEDSliderStyleSheet);
    QTest::newRow("combo box") << SheetFunction(getComboBoxStyleSheet);
    QTest::newRow("combo box item") << SheetFunction(getComboBoxItemStyleSheet);
    QTest::newRow("navigation") << SheetFunction(getNavigationButtonStyleSheet);
    QTest::newRow("navigation selected") << SheetFunction(getNavigationButtonSelectedStyleSheet);
    QTest::newRow("setting") << SheetFunction(getSettingButtonStyleSheet);
    QTest::newRow("setting selected") << SheetFunction(getSettingButtonSelectedStyleSheet);
    QTest::newRow("brush") << SheetFunction(getBrushButtonNormalStyleSheet);
    QTest::newRow("brush pressed") << SheetFunction(getBrushButtonPressedStyleSheet);
    QTest::newRow("text edit") << SheetFunction(getTextEditButtonNormalStyleSheet);
    QTest::newRow("text edit pressed") << SheetFunction(getTextEditButtonPressedStyleSheet);
    QTest::newRow("flat") << SheetFunction(getFlatButtonStyleSheet);
    QTest::newRow("radio") << SheetFunction(getRadioButtonStyleSheet);
    QTest::newRow("check box hover") << SheetFunction(getCheckBoxHoverStyleSheet);
    QTest::newRow("DPI value label") << SheetFunction(getDPIValueLabelStyleSheet);
    QTest::newRow("dark label") << SheetFunction(getDarkLabelStyleSheet);
    QTest::newRow("label") << SheetFunction(getLabelStyleSheet);
    QTest::newRow("dim label") << SheetFunction(getDimLabelStyleSheet);
    QTest::newRow("page button") << SheetFunction(getPageButtonNormalStyleSheet);
    QTest::newRow("page button selected") << SheetFunction(getPageButtonSelectedStyleSheet);
    QTest::newRow("bottom label") << SheetFunction(getBottomLabelStyleSheet);
    QTest::newRow("user line edit") << SheetFunction(getUserLineEditStyleSheet);
    QTest::newRow("wired") << SheetFunction(getWiredIconStyleSheet);
    QTest::newRow("wireless") << SheetFunction(getWirelessIconStyleSheet);
}

// A sheet Qt cannot parse is dropped whole, with only a warning: the widget would silently
// lose its look. Applying each sheet to a widget brings that warning out.
void TestStyleSheetHelpers::fixedSheetsParseAndTheirPicturesExist()
{
    QFETCH(SheetFunction, sheet);
    const QString text = sheet();
    QVERIFY(!text.isEmpty());

    warnings.clear();
    // The old handler is restored right after polishing and before the QVERIFY, so a failing row
    // cannot leave collectWarnings installed.
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    QWidget host;
    host.setStyleSheet(text);
    // A button and a label are both children, so selectors for either type are matched against the
    // sheet.
    QPushButton button(&host);
    QLabel label(&host);
    // Showing the host and polishing each child applies the style now instead of on a later
    // event-loop turn, so any warning arrives while the handler is in place.
    host.show();
    button.ensurePolished();
    label.ensurePolished();
    qInstallMessageHandler(previous);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));

    for (const QString &path : picturesIn(text))
        QVERIFY2(QFile::exists(path), qPrintable(path));
}

void TestStyleSheetHelpers::picturePathsExist()
{
    // Checks the exact path strings, then that each one exists in the resources.
    QCOMPARE(getDotNormalPicturePath(), ":/pictures/pictures/hong_normal.png");
    QCOMPARE(getDotPressedPicturePath(), ":/pictures/pictures/hong_press.png");
    QCOMPARE(getLoadingPicturePath(), ":/pictures/pictures/load.png");
    for (const QString &path : {getDotNormalPicturePath(), getDotPressedPicturePath(), getLoadingPicturePath()})
        QVERIFY2(QFile::exists(path), qPrintable(path));
}

void TestStyleSheetHelpers::loadStyleSheetTakesTheWholeFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The sheet holds a non-ASCII comment and a trailing newline; comparing the whole string shows
    // the file is decoded as UTF-8 with nothing trimmed.
    const QString sheet = QStringLiteral("QLabel{color: #68aeb4;}\n/* 宏编辑 */\nQPushButton{border:0px;}\n");
    QFile file(dir.filePath("look.qss"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(sheet.toUtf8()) > 0);
    file.close();

    QLabel label;
    QVERIFY(loadStyleSheet(&label, file.fileName()));
    QCOMPARE(label.styleSheet(), sheet);
}

void TestStyleSheetHelpers::loadStyleSheetLeavesWidgetWhenFileIsMissing()
{
    QLabel label;
    label.setStyleSheet("QLabel{color: red;}");
    // A missing resource makes the call return false and leaves the sheet that was already set
    // unchanged.
    QVERIFY(!loadStyleSheet(&label, ":/qss/qss/no-such-sheet.qss"));
    QCOMPARE(label.styleSheet(), QStringLiteral("QLabel{color: red;}"));
}

QTEST_MAIN(TestStyleSheetHelpers)
#include "tst_StyleSheetHelpers.moc"
