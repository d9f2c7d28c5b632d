/*
 * Tests of the restarter's text table and widgets. They check the mapping from locale language to
 * table row, and how Language/translate.json inside an AppDirFixture folder is read into the
 * shared languageTable(). The login caption a TopWidget builds from entries 212 and 213 is checked
 * as text and tooltip. Further tests cover the turning loading overlay and the fixed geometry of
 * MainWindow and its two bars. init empties languageTable() before each test so no row carries
 * over, and tests always load a row before building the TopWidget they inspect.
 */
#include "common/AppDirFixture.h"
#include "restarter/BottomWidget.h"
#include "restarter/JsonHandle.h"
#include "restarter/LanguageTable.h"
#include "restarter/LoadMessageDialog.h"
#include "restarter/MainWindow.h"
#include "restarter/TopWidget.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Restarter;

namespace {

// Resource path of the overlay's picture, loaded here to compute the expected rotated frames.
const char kLoadingPicture[] = ":/pictures/pictures/load.png";

// A text table row of `size` entries whose entries 212 and 213 (when present) hold a and b.
QJsonArray tableRow(int size, const QString &a = QStringLiteral("L"), const QString &b = QStringLiteral("R"))
{
    // Entries past size are absent, not empty. For example, tableRow(213) spans indices 0..212, so
    // it holds a but has no entry 213.
    QJsonArray row;
    for (int i = 0; i < size; ++i)
        row.append(i == 212 ? a : i == 213 ? b : QString());
    return row;
}

QByteArray tableOf(const QList<QJsonArray> &rows)
{
    QJsonArray table;
    for (const QJsonArray &row : rows)
        table.append(row);
    // Written as compact JSON; rows of different lengths are allowed.
    return QJsonDocument(table).toJson(QJsonDocument::Compact);
}

bool writeTable(const AppDirFixture &app, const QByteArray &content)
{
    // The mkpath result is not checked; a failed open or a short write makes the function return
    // false.
    QDir(app.path()).mkpath(QStringLiteral("Language"));
    QFile file(app.filePath(QStringLiteral("Language/translate.json")));
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QString loginCaption()
{
    // Builds a fresh TopWidget so the caption reflects the current languageTable().
    TopWidget top;
    return top.findChild<QPushButton *>(QStringLiteral("LoginButton"))->text();
}

struct Placement
{
    const char *name;
    QRect geometry;
};

// Each named child has to exist and sit exactly at its rectangle. The name is passed as the
// failure message.
void checkPlacements(const QWidget &form, const QList<Placement> &placements)
{
    for (const Placement &p : placements) {
        const QWidget *child = form.findChild<QWidget *>(QLatin1String(p.name));
        QVERIFY2(child, p.name);
        QVERIFY2(child->geometry() == p.geometry, p.name);
    }
}

// Object names of direct widget children, in the order children() lists them. Non-widget children
// such as timers are skipped.
QStringList childNames(const QWidget *parent)
{
    QStringList names;
    for (QObject *child : parent->children()) {
        if (child->isWidgetType())
            names.append(child->objectName());
    }
    return names;
}

} // namespace

class TestRestarterWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Should a window's restart timer ever fire here, it sees only this test's children.
        qputenv("CORVO_PROCESS_SCOPE", QByteArray::number(QCoreApplication::applicationPid()));
    }
    // Clears the shared table so each test starts without a row left over from the one before.
    void init() { languageTable() = QJsonArray(); }

    void languageRowByLocaleLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("row");
        QTest::newRow("Chinese") << int(QLocale::Chinese) << 0;
        QTest::newRow("English") << int(QLocale::English) << 1;
        QTest::newRow("Korean") << int(QLocale::Korean) << 2;
        // Passed as the plain number 6, which maps to row 3.
        QTest::newRow("value 6") << 6 << 3;
        QTest::newRow("German") << int(QLocale::German) << 4;
        QTest::newRow("Italian") << int(QLocale::Italian) << 6;
        QTest::newRow("Spanish") << int(QLocale::Spanish) << 7;
        QTest::newRow("Dutch") << int(QLocale::Dutch) << 8;
        QTest::newRow("Portuguese") << int(QLocale::Portuguese) << 9;
        QTest::newRow("Russian") << int(QLocale::Russian) << 10;
        QTest::newRow("Ukrainian") << int(QLocale::Ukrainian) << 11;
        // Languages without a row of their own fall back to row 1, the same row as English.
        QTest::newRow("French") << int(QLocale::French) << 1;
        QTest::newRow("Japanese") << int(QLocale::Japanese) << 1;
        QTest::newRow("C") << int(QLocale::C) << 1;
    }
    void languageRowByLocaleLanguage()
    {
        QFETCH(int, language);
        QFETCH(int, row);
        QCOMPARE(languageRow(language), row);
    }

    void loginCaptionFromTable_data()
    {
        QTest::addColumn<bool>("createFile");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");

        // Each unusable input gives "/": missing entries 212 and 213 read as empty text, joined by
        // '/'.
        QTest::newRow("file missing") << false << QByteArray() << 1 << "/";
        QTest::newRow("file empty") << true << QByteArray() << 1 << "/";
        QTest::newRow("not JSON") << true << QByteArray("[[\"a\", ") << 1 << "/";
        QTest::newRow("binary") << true << QByteArray("\x00\xff\xfe[", 4) << 1 << "/";
        QTest::newRow("object") << true << QByteArray("{\"212\": \"L\"}") << 1 << "/";
        QTest::newRow("row not an array") << true << QByteArray("[\"x\", \"y\"]") << 1 << "/";
        // Only row 0 exists, so asking for row 1 finds nothing.
        QTest::newRow("row missing") << true << tableOf({tableRow(214)}) << 1 << "/";
        QTest::newRow("negative row") << true << tableOf({tableRow(214)}) << -1 << "/";
        // A row of 212 entries lacks index 212 and gives "/". A row of 213 entries has a but no b
        // and gives "L/". A row of 214 entries has both.
        QTest::newRow("row of 212") << true << tableOf({tableRow(214), tableRow(212)}) << 1 << "/";
        QTest::newRow("row of 213") << true << tableOf({tableRow(214), tableRow(213)}) << 1 << "L/";
        QTest::newRow("row of 214") << true << tableOf({tableRow(214), tableRow(214)}) << 1 << "L/R";
        QTest::newRow("chosen row") << true
                                    << tableOf({tableRow(214, "a", "b"), tableRow(214, "c", "d"),
                                                tableRow(214, "e", "f")})
                                    << 2 << "e/f";
        // Row 1 holds 212 empty strings, then the number 5 and null at 212 and 213. Entries that
        // are not text read as empty.
        QTest::newRow("entries not text")
            << true << QByteArray("[[], [" + QByteArray("\"\",").repeated(212) + "5, null]]") << 1 << "/";
        QTest::newRow("Chinese text") << true << tableOf({tableRow(214), tableRow(214, "登录", "注册")})
                                      << 1 << "登录/注册";

        // Past the size limit a table is not read at all, valid or not.
        QJsonArray hugeRow = tableRow(214);
        // One entry of kMaxFileBytes characters pushes the file past the limit, so even valid JSON
        // is ignored and the caption stays "/".
        hugeRow.append(QString(int(JsonHandle::kMaxFileBytes), QLatin1Char('x')));
        QTest::newRow("huge") << true << tableOf({hugeRow, hugeRow}) << 1 << "/";
        QJsonArray longRow = tableRow(214);
        // 100000 short entries make the file large while, as the expected "L/R" shows, keeping it
        // under the limit.
        for (int i = 0; i < 100000; ++i)
            longRow.append(QStringLiteral("padding"));
        QTest::newRow("long but under the limit") << true << tableOf({longRow, longRow}) << 1 << "L/R";
    }
    void loginCaptionFromTable()
    {
        QFETCH(bool, createFile);
        QFETCH(QByteArray, content);
        QFETCH(int, row);
        QFETCH(QString, caption);
        AppDirFixture app;
        if (createFile)
            QVERIFY(writeTable(app, content));

        // The row is loaded before any TopWidget is built.
        loadLanguageRow(row);
        QCOMPARE(loginCaption(), caption);
        TopWidget top;
        // The tooltip carries the same full caption as the text, since these captions are short
        // enough not to be elided.
        QCOMPARE(top.findChild<QPushButton *>(QStringLiteral("LoginButton"))->toolTip(), caption);
    }

    void unreadableTableLeavesRowAlone()
    {
        AppDirFixture app;
        // A row put into the shared table directly stands in for one loaded earlier.
        languageTable() = tableRow(214, QStringLiteral("kept"), QStringLiteral("row"));
        QVERIFY(writeTable(app, QByteArray("not json")));
        // An unparsable file logs "NoArray" at debug level. If that message is not seen, the test
        // fails.
        QTest::ignoreMessage(QtDebugMsg, "NoArray");
        loadLanguageRow(1);
        QCOMPARE(loginCaption(), QStringLiteral("kept/row"));

        // A valid JSON object that is not an array also leaves the row alone, with no message
        // expected.
        QVERIFY(writeTable(app, QByteArray("{\"a\": 1}")));
        loadLanguageRow(1);
        QCOMPARE(loginCaption(), QStringLiteral("kept/row"));
    }

    void tableIsOnlyRead()
    {
        AppDirFixture app;
        QVERIFY(QDir(app.path()).mkpath(QStringLiteral("Language")));
        const QString path = app.filePath(QStringLiteral("Language/translate.json"));
        // With the file missing, loading must not create it.
        loadLanguageRow(1);
        QVERIFY2(!QFile::exists(path), "reading the table created it");

        // A write-protected installation still gives its texts.
        QVERIFY(writeTable(app, tableOf({tableRow(214), tableRow(214)})));
        // The file is made read-only for everyone and the folder readable and enterable only by
        // its owner, so opening either for writing would fail.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QVERIFY(QFile::setPermissions(app.filePath(QStringLiteral("Language")),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        loadLanguageRow(1);
        QCOMPARE(loginCaption(), QStringLiteral("L/R"));
        // Write permission is restored so the fixture can remove its folder.
        QFile::setPermissions(app.filePath(QStringLiteral("Language")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void longLoginCaptionIsElided()
    {
        AppDirFixture app;
        const QString login = QStringLiteral("Anmelden mit einem sehr langen Konto");
        QVERIFY(writeTable(app, tableOf({tableRow(214), tableRow(214, login, QStringLiteral("Registrieren"))})));
        loadLanguageRow(1);

        TopWidget top;
        const auto *button = top.findChild<QPushButton *>(QStringLiteral("LoginButton"));
        const QString full = login + QStringLiteral("/Registrieren");
        QCOMPARE(button->toolTip(), full);
        QVERIFY(button->text() != full);
        QVERIFY(button->text().endsWith(QChar(0x2026)));
        // An elided caption ends in an ellipsis and fits within 80% of the button's width, while
        // the tooltip keeps the full text.
        QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) <= int(0.8 * button->width()));
    }

    void loadingOverlayTurnsInQuarterSteps()
    {
        QWidget window;
        // The window is sized like the main window; the overlay fills its parent.
        window.resize(1200, 730);
        auto *overlay = new LoadMessageDialog(&window);
        window.show();

        QCOMPARE(overlay->objectName(), QStringLiteral("LoadMessageDialog"));
        QCOMPARE(overlay->size(), QSize(1200, 730));
        QVERIFY(!overlay->isWindow());
        QVERIFY(overlay->isVisible());
        auto *label = overlay->findChild<QLabel *>(QStringLiteral("label"));
        QVERIFY(label);
        // The 34×34 label sits in the centre: (1200−34)/2 = 583 and (730−34)/2 = 348.
        QCOMPARE(label->geometry(), QRect(583, 348, 34, 34));
        auto *timer = overlay->findChild<QTimer *>();
        QVERIFY(timer && timer->isActive());
        // The timer moves to the next frame every 180 ms.
        QCOMPARE(timer->interval(), 180);

        const QPixmap picture(QString::fromLatin1(kLoadingPicture));
        QVERIFY(!picture.isNull());
        // The picture has to differ from its 90° turn, or a frame that never moves would pass this
        // test.
        QVERIFY(picture.toImage() != picture.transformed(QTransform().rotate(90)).toImage());
        // Each direct call to transform moves a quarter turn. The first call shows 0°, so six
        // calls give 0, 90, 180, 270, then wrap to 0 and 90.
        for (int angle : {0, 90, 180, 270, 0, 90}) {
            QVERIFY(QMetaObject::invokeMethod(overlay, "transform"));
            const QImage expected = picture.transformed(QTransform().rotate(angle)).toImage();
            QVERIFY2(label->pixmap(Qt::ReturnByValue).toImage() == expected, qPrintable(QString::number(angle)));
        }

        // Stopping is not part of the restarter's overlay.
        overlay->slot_StopLoadingDialog();
        QVERIFY(overlay->isVisible());
        QVERIFY(timer->isActive());
    }

    void mainWindowForm()
    {
        AppDirFixture app;
        MainWindow window;
        QCOMPARE(window.objectName(), QStringLiteral("MainWindow"));
        QCOMPARE(window.windowTitle(), QStringLiteral("CorvoDriver"));
        QCOMPARE(window.size(), QSize(1200, 730));
        QVERIFY(window.isWindow());
        // The window has no system frame; the title bar is drawn by its own widgets.
        QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(!window.windowIcon().isNull());

        QWidget *central = window.centralWidget();
        QCOMPARE(central->objectName(), QStringLiteral("centralWidget"));
        checkPlacements(*central, {{"label", {11, 32, 14, 661}},
                                   {"navigationWidget", {51, 79, 830, 34}},
                                   {"label_2", {11, 32, 15, 661}},
                                   {"label_3", {1176, 36, 15, 661}},
                                   {"Title_Widget", {0, 0, 1200, 64}},
                                   {"Top_Widget", {17, 16, 1168, 48}},
                                   {"mBottomWidget", {17, 665, 1168, 53}}});
        // Bottom to top.
        QCOMPARE(childNames(central), QStringList({"label", "navigationWidget", "label_2", "label_3",
                                                   "Title_Widget", "Top_Widget", "mBottomWidget"}));
        // The two bars are the restarter's own classes, not plain widgets.
        QVERIFY(qobject_cast<TopWidget *>(central->findChild<QWidget *>(QStringLiteral("Top_Widget"))));
        QVERIFY(qobject_cast<BottomWidget *>(central->findChild<QWidget *>(QStringLiteral("mBottomWidget"))));

        window.show();
        // After show, the window holds a visible overlay placed at its top-left corner.
        auto *overlay = window.findChild<LoadMessageDialog *>();
        QVERIFY(overlay);
        QCOMPARE(overlay->pos(), QPoint(0, 0));
        QVERIFY(overlay->isVisible());
    }

    void barForms()
    {
        TopWidget top;
        QCOMPARE(top.objectName(), QStringLiteral("TopWidget"));
        QCOMPARE(top.size(), QSize(1168, 48));
        checkPlacements(top, {{"BatteryLabel", {83, 15, 41, 17}},
                              {"BattaryButton", {45, 19, 38, 12}},
                              {"WiredWidget", {126, 8, 24, 30}},
                              {"NameLabel", {893, 11, 131, 22}},
                              {"LoginButton", {903, 11, 121, 21}},
                              {"minimumButton", {1080, 17, 13, 11}},
                              {"quitButton", {1116, 17, 13, 11}},
                              {"widget", {0, 0, 1168, 48}},
                              {"label", {0, 0, 1168, 48}},
                              {"frameLabel", {1060, 17, 2, 10}}});
        // "widget" comes first among the top bar's children, so the others are listed after it.
        QCOMPARE(childNames(&top).first(), QStringLiteral("widget"));

        BottomWidget bottom;
        QCOMPARE(bottom.objectName(), QStringLiteral("BottomWidget"));
        QCOMPARE(bottom.size(), QSize(1168, 53));
        checkPlacements(bottom, {{"backgroundWidget", {0, 0, 1168, 53}},
                                 {"widget", {50, 12, 32, 28}},
                                 {"MouseTitleLabel", {89, 18, 70, 20}},
                                 {"widget_2", {218, 15, 15, 22}},
                                 {"RecoverDefaultSettingButton", {796, 18, 101, 20}},
                                 {"mBottomWidget", {960, 16, 165, 23}},
                                 {"widget_3", {928, 20, 2, 13}}});
        // The same holds for the bottom bar, where backgroundWidget comes first.
        QCOMPARE(childNames(&bottom).first(), QStringLiteral("backgroundWidget"));
        const auto *recover = bottom.findChild<QPushButton *>(QStringLiteral("RecoverDefaultSettingButton"));
        QCOMPARE(recover->text(), QStringLiteral("恢复默认设置"));
        QVERIFY(!recover->isHidden());
        QVERIFY(bottom.findChild<QLabel *>(QStringLiteral("MouseTitleLabel"))->text().isEmpty());
    }

    void buttonsDoNothing()
    {
        AppDirFixture app;
        MainWindow window;
        window.show();
        // Waits until the window is exposed so the simulated clicks reach the buttons.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *top = window.findChild<TopWidget *>();
        auto *bottom = window.findChild<BottomWidget *>();
        // Spies on all five signals so the test can see which actions fire.
        QSignalSpy minimise(top, &TopWidget::sig_MinimalButtonClicked);
        QSignalSpy quit(top, &TopWidget::sig_QuitButtonClicked);
        QSignalSpy login(top, &TopWidget::sig_LoginButtonClicked);
        QSignalSpy recover(bottom, &BottomWidget::sig_RecoverCurrentPageData);
        QSignalSpy share(bottom, &BottomWidget::sig_shareWidgetStatusChange);

        // The overlay covers the bars; the clicks go to the buttons themselves.
        for (const char *name : {"minimumButton", "quitButton", "LoginButton"})
            QTest::mouseClick(top->findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
        QTest::mouseClick(bottom->findChild<QPushButton *>(QStringLiteral("RecoverDefaultSettingButton")),
                          Qt::LeftButton);
        bottom->on_setConfigName(QStringLiteral("Config1"));

        // Each of the three top buttons emits its signal once. The recover click and a new config
        // name emit nothing, and the window stays shown and not minimised even though minimise and
        // quit fired.
        QCOMPARE(minimise.count(), 1);
        QCOMPARE(quit.count(), 1);
        QCOMPARE(login.count(), 1);
        QCOMPARE(recover.count(), 0);
        QCOMPARE(share.count(), 0);
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
    }
};

QTEST_MAIN(TestRestarterWindow)
#include "tst_restarterwindow.moc"
