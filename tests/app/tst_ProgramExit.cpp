// The built program ended by its user, as a process: clicked through a library preloaded into
// it (window_driver.cpp), on a platform without a tray as many Linux desktops are (the
// offscreen platform has none).

#include "CorvoProgram.h"

class TestProgramExit : public QObject
{
    Q_OBJECT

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
        program.useWindowDriver(QStringLiteral(CORVO_WINDOW_DRIVER));
        QVERIFY(program.start());
        QVERIFY2(program.waitForErrorLine(QStringLiteral("slot_OpenDeviceResult true")),
                 qPrintable(program.errorOutput().right(3000)));
        for (const QString &name : before)
            QVERIFY2(program.click(name), qPrintable(program.errorOutput().right(3000)));
        QVERIFY2(program.click(QStringLiteral("quitButton")), qPrintable(program.errorOutput().right(3000)));
        QCOMPARE(program.waitForExit(), 0);
    }
};

QTEST_GUILESS_MAIN(TestProgramExit)
#include "tst_ProgramExit.moc"
