// The built program on a Linux desktop as its users have one: an X server (Xvfb) with a window
// manager (openbox) and, where a row asks, a panel with a tray (trayer). What the window
// manager and the tray do is done through them (a close through the window manager, a click on
// the tray icon); the program's own widgets are clicked through the window driver preloaded
// into it (window_driver.cpp).

#include "CorvoProgram.h"
#include "DesktopSession.h"
#include "common/FirmwareImage.h"

#include <QRegularExpression>

namespace {

// The main window as the window driver sees it.
struct WindowState {
    bool valid = false;
    bool shown = false;
    QString id; // the X window
};

} // namespace

class TestProgramDesktop : public QObject
{
    Q_OBJECT

private:
    // The program on the desktop's display, on the X11 platform, with the window driver.
    static void prepare(CorvoProgram &program, const DesktopSession &desktop, const QString &devices)
    {
        program.setDevices(devices);
        program.setVariable(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.setVariable(QStringLiteral("DISPLAY"), desktop.display());
        program.useWindowDriver(QStringLiteral(CORVO_WINDOW_DRIVER));
    }

    static WindowState where(CorvoProgram &program)
    {
        const auto match = QRegularExpression(QStringLiteral("^window (shown|hidden) at -?\\d+,-?\\d+ id (0x[0-9a-f]+)$"))
                               .match(program.drive(QStringLiteral("where")));
        WindowState state;
        state.valid = match.hasMatch();
        state.shown = match.captured(1) == QLatin1String("shown");
        state.id = match.captured(2);
        return state;
    }

    // Waits until the window driver reports the window shown (true) or hidden (false).
    static bool waitUntilShown(CorvoProgram &program, bool shown)
    {
        return QTest::qWaitFor(
            [&] {
                const WindowState state = where(program);
                return state.valid && state.shown == shown;
            },
            20000);
    }

    // Started with a mouse opened and its stored configuration kept, as after a user's first
    // answer (a fresh folder's configuration differs from the mouse's).
    static bool startWithMouseOpen(CorvoProgram &program)
    {
        return program.start() && program.waitForErrorLine(QStringLiteral("slot_OpenDeviceResult true"))
               && program.click(QStringLiteral("OkButton"));
    }

    static QByteArray tail(CorvoProgram &program) { return program.errorOutput().right(3000).toLocal8Bit(); }

private slots:
    void initTestCase()
    {
        const QStringList missing = DesktopSession::missingPrograms();
        QVERIFY2(missing.isEmpty(), qPrintable("not installed (the test command installs them): " + missing.join(' ')));
        QVERIFY2(QFileInfo(CorvoProgram::builtProgram("CorvoDriver")).isExecutable(),
                 "CORVO_TEST_OUTPUT_DIR has no CorvoDriver");
    }

    // A mouse found in its boot loader is updated at once. The window manager's close during
    // the write goes the close button's way: without a tray the program's exit, refused while
    // the image is written, so the update ends well and a close after it ends the program with
    // 0; with a tray the window hides and the program runs on.
    void windowManagersCloseDuringAFirmwareWrite_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::newRow("no tray") << false;
        QTest::newRow("tray") << true;
    }
    void windowManagersCloseDuringAFirmwareWrite()
    {
        QFETCH(bool, tray);
        DesktopSession desktop;
        QVERIFY2(desktop.start(), qPrintable(desktop.error()));
        if (tray)
            QVERIFY(desktop.startTray());
        CorvoProgram program;
        QVERIFY(program.isValid());
        QVERIFY(writeRaw(program.appDir() + "/Update/Local/falcon/Nuc123.bin", firmwareImage(64 * 1024, 0x61)));
        prepare(program, desktop, QStringLiteral("falcon-bootloader"));
        QVERIFY(program.start());
        QVERIFY2(program.waitForErrorLine(QStringLiteral("updateFirmwareFalcon percent")), tail(program));
        const WindowState window = where(program);
        QVERIFY(window.valid && window.shown);

        QVERIFY(desktop.closeWindow(window.id));
        if (tray) {
            QVERIFY2(waitUntilShown(program, false), tail(program));
        } else {
            QVERIFY2(program.waitForErrorLine(QStringLiteral("exit refused: a firmware update is running")), tail(program));
            QVERIFY(where(program).shown);
        }
        QVERIFY2(program.waitForErrorLine(QStringLiteral("firmWareUpdateResult , Value : TRUE")), tail(program));
        QCOMPARE(program.process().state(), QProcess::Running);

        if (tray) {
            // Still there a while later, in the tray.
            QTest::qWait(2000);
            QCOMPARE(program.process().state(), QProcess::Running);
            QVERIFY(!where(program).shown);
            QVERIFY(desktop.trayIcons().contains(QStringLiteral("LyraDriver")));
            return;
        }
        QVERIFY(desktop.closeWindow(window.id));
        QCOMPARE(program.waitForExit(), 0);
        QVERIFY2(!program.errorOutput().contains(QStringLiteral("QThread: Destroyed while thread is still running")),
                 tail(program));
    }

    // Centred where it fits; on a screen smaller than the window its top left (the top bar with
    // the drag area and the window's buttons) stays on the screen.
    void windowIsPlacedOnTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("1600 by 1000") << QSize(1600, 1000) << QPoint(200, 135);
        QTest::newRow("1024 by 600") << QSize(1024, 600) << QPoint(0, 0);
    }
    void windowIsPlacedOnTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(QPoint, place);
        DesktopSession desktop(screen);
        QVERIFY2(desktop.start(), qPrintable(desktop.error()));
        CorvoProgram program;
        QVERIFY(program.isValid());
        prepare(program, desktop, QStringLiteral("none"));
        QVERIFY(program.start());
        QVERIFY2(waitUntilShown(program, true), tail(program));
        const QString id = where(program).id;
        // Placed once shown: the window manager may have put it elsewhere for a moment.
        QPoint shownAt;
        QVERIFY2(QTest::qWaitFor([&] { return (shownAt = desktop.windowPlace(id)) == place; }, 5000),
                 qPrintable(QStringLiteral("at %1,%2").arg(shownAt.x()).arg(shownAt.y())));
    }

    // Hidden to the tray and shown again from its menu, the window is raised by each second
    // start where it was.
    void secondStartKeepsTheWindowWhereItWas()
    {
        DesktopSession desktop;
        QVERIFY2(desktop.start(), qPrintable(desktop.error()));
        QVERIFY(desktop.startTray());
        CorvoProgram program;
        QVERIFY(program.isValid());
        prepare(program, desktop, QStringLiteral("plover"));
        QVERIFY2(startWithMouseOpen(program), tail(program));
        const QString id = where(program).id;
        QVERIFY(QTest::qWaitFor([&] { return desktop.windowPlace(id) == QPoint(200, 135); }, 5000));

        QVERIFY(program.click(QStringLiteral("quitButton")));
        QVERIFY2(waitUntilShown(program, false), tail(program));
        const auto icon = QRegularExpression(QStringLiteral("icon shown at (-?\\d+),(-?\\d+) (\\d+)x(\\d+)"))
                              .match(program.drive(QStringLiteral("tray")));
        QVERIFY(icon.hasMatch());
        const QPoint iconCentre(icon.captured(1).toInt() + icon.captured(3).toInt() / 2,
                                icon.captured(2).toInt() + icon.captured(4).toInt() / 2);
        desktop.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(iconCentre.x()),
                                                QString::number(iconCentre.y()), QStringLiteral("click"), QStringLiteral("3")});
        QCOMPARE(program.drive(QStringLiteral("choose 显示主窗口")), QStringLiteral("choosing 显示主窗口"));
        QVERIFY2(waitUntilShown(program, true), tail(program));
        QVERIFY(QTest::qWaitFor([&] { return desktop.windowPlace(where(program).id) == QPoint(200, 135); }, 5000));

        for (int start = 1; start <= 3; ++start) {
            CorvoProgram second;
            QVERIFY(second.isValid());
            prepare(second, desktop, QStringLiteral("none"));
            second.shareTempWith(program);
            QVERIFY(second.start());
            QCOMPARE(second.waitForExit(), 255); // -1
            // The first one answers with its warning over the window.
            QVERIFY2(program.click(QStringLiteral("OkButton")), tail(program));
            const WindowState window = where(program);
            QVERIFY(window.shown);
            QTest::qWait(300); // room for the window manager to move a window made anew
            QCOMPARE(desktop.windowPlace(window.id), QPoint(200, 135));
        }
    }

    // A tray that starts after the program (a panel started late, a tray restarted) gets the
    // icon, and the close button then hides the window to it.
    void trayStartedAfterTheProgramGetsTheIcon()
    {
        DesktopSession desktop;
        QVERIFY2(desktop.start(), qPrintable(desktop.error()));
        CorvoProgram program;
        QVERIFY(program.isValid());
        prepare(program, desktop, QStringLiteral("plover"));
        QVERIFY2(startWithMouseOpen(program), tail(program));
        QVERIFY(program.drive(QStringLiteral("tray")).startsWith(QStringLiteral("tray absent, icon hidden")));

        QVERIFY(desktop.startTray());
        QVERIFY2(QTest::qWaitFor([&] { return desktop.trayIcons().contains(QStringLiteral("LyraDriver")); }, 20000),
                 qPrintable(desktop.trayIcons().join(' ')));
        QVERIFY(program.drive(QStringLiteral("tray")).startsWith(QStringLiteral("tray available, icon shown")));

        QVERIFY(program.click(QStringLiteral("quitButton")));
        QVERIFY2(waitUntilShown(program, false), tail(program));
        QTest::qWait(1000);
        QCOMPARE(program.process().state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(TestProgramDesktop)
#include "tst_ProgramDesktop.moc"
