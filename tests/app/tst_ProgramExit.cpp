// The built program ended by its user, as a process: clicked through a library preloaded into
// it (window_driver.cpp), on a platform without a tray as many Linux desktops are (the
// offscreen platform has none).

#include "CorvoProgram.h"

class TestProgramExit : public QObject
{
    Q_OBJECT

private:
    // Clicks the widget once the user could: shown and not under a warning's veil.
    static bool click(CorvoProgram &program, const QString &name)
    {
        program.process().write(("click " + name + "\n").toUtf8());
        return program.waitForErrorLine("window driver: clicking " + name + "\n");
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(CorvoProgram::builtProgram("CorvoDriver")).isExecutable(),
                 "CORVO_TEST_OUTPUT_DIR has no CorvoDriver");
    }

    // Without a tray to come back from, the close button is the way out: with a mouse open
    // the device-missing overlay and its exit are gone. A receiver whose mouse is off keeps
    // asking to wake it, and the pairing page it leads to has no exit of its own.
    void closeButtonWithoutATrayEndsTheProgram_data()
    {
        QTest::addColumn<QString>("devices");
        QTest::addColumn<QStringList>("before");
        // A fresh folder's configuration differs from the mouse's: the mouse's is kept.
        QTest::newRow("mouse open") << "plover" << QStringList{"OkButton"};
        QTest::newRow("pairing page of a receiver with no mouse")
            << "falcon-receiver:unpaired" << QStringList{"WakeUpMouseFailePushButton", "OkButton"};
    }
    void closeButtonWithoutATrayEndsTheProgram()
    {
        QFETCH(QString, devices);
        QFETCH(QStringList, before);
        CorvoProgram program;
        QVERIFY(program.isValid());
        program.setDevices(devices);
        program.setVariable("LD_PRELOAD", QStringLiteral(CORVO_WINDOW_DRIVER));
        // A sanitized program would refuse a library loaded ahead of the sanitizer's runtime.
        program.setVariable("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS") + ":verify_asan_link_order=0");
        QVERIFY(program.start());
        QVERIFY2(program.waitForErrorLine(QStringLiteral("slot_OpenDeviceResult true")),
                 qPrintable(program.errorOutput().right(3000)));
        for (const QString &name : before)
            QVERIFY2(click(program, name), qPrintable(program.errorOutput().right(3000)));
        QVERIFY2(click(program, QStringLiteral("quitButton")), qPrintable(program.errorOutput().right(3000)));
        QCOMPARE(program.waitForExit(), 0);
    }
};

QTEST_GUILESS_MAIN(TestProgramExit)
#include "tst_ProgramExit.moc"
