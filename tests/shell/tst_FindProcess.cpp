/*
 * Tests the process helpers against real child processes, started through Sleeper under chosen
 * program names. FindProcess is checked for name lookup by pid, for the list of running names, and
 * for exact matching of a name given with ".exe" against the running name without it.
 * killRestarterProcess and startDetachedProcess are checked for their effect on other processes
 * and on a script that records its arguments.
 */
#include "shell/FindProcess.h"
#include "common/ProcessTestSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

class TestFindProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Only this test and its own children are seen, so the real names are safe to use.
        qputenv("CORVO_PROCESS_SCOPE", QByteArray::number(QCoreApplication::applicationPid()));
    }

    void namesCompareExactly_data()
    {
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("found");
        // The name asked for carries ".exe" while the running program has none; matching is
        // otherwise exact and case-sensitive, so a case change or a shorter name is not found.
        QTest::newRow("updater") << "TovikUpdataOnce" << "TovikUpdataOnce.exe" << true;
        QTest::newRow("updater in lower case") << "tovikupdataonce" << "TovikUpdataOnce.exe" << false;
        QTest::newRow("asked in lower case") << "TovikUpdataOnce" << "tovikupdataonce.exe" << false;
        QTest::newRow("part of the name") << "TovikUpdataOnce" << "TovikUpdata.exe" << false;
    }
    void namesCompareExactly()
    {
        QFETCH(QString, running);
        QFETCH(QString, asked);
        QFETCH(bool, found);
        QTemporaryDir dir;
        Sleeper program(dir.path(), running);
        QVERIFY(program.start());
        FindProcess finder;

        QCOMPARE(finder.isProcessRunning(asked), found);
        // The bare running name, with no ".exe", is what lookup by pid and the name list report.
        QCOMPARE(finder.getProcessName(program.pid()), running);
        QVERIFY(finder.getProcessNameList().contains(running));
    }

    void goneProcessHasNoName()
    {
        QTemporaryDir dir;
        Sleeper program(dir.path(), "Gone");
        QVERIFY(program.start());
        const qint64 pid = program.pid();
        // The child is killed and reaped before the lookups, so its pid no longer belongs to a
        // live process.
        program.process().kill();
        QVERIFY(program.finished());
        QCOMPARE(FindProcess().getProcessName(pid), QString());
        QVERIFY(!FindProcess().isProcessRunning("Gone.exe"));
    }

    void endsTheRestarterOnly()
    {
        QTemporaryDir dir;
        Sleeper restarter(dir.path(), "Baskel");
        QTemporaryDir otherDir;
        Sleeper program(otherDir.path(), "CorvoDriver");
        QVERIFY(restarter.start());
        QVERIFY(program.start());

        // Two children run in different directories; only the one named as the restarter may end.
        // It must end by a kill, which gives a CrashExit, while the other program keeps running.
        killRestarterProcess();

        // Gone when the call returns.
        QVERIFY(!FindProcess().isProcessRunning("Baskel.exe"));
        QVERIFY(restarter.finished());
        QCOMPARE(restarter.process().exitStatus(), QProcess::CrashExit);
        QCOMPARE(program.process().state(), QProcess::Running);
    }

    void startsDetachedWithoutArguments()
    {
        QTemporaryDir dir;
        const QString record = dir.filePath("started.txt");
        // The script appends its argument count to the record file. The file it lives in has no
        // ".exe", yet the call below names it with one. A record of "0" shows it was started with
        // no arguments.
        QVERIFY(writeScript(dir.filePath("Baskel"), "echo \"$#\" >> '" + QFile::encodeName(record) + "'\n"));
        // Given as the program names it, with ".exe".
        startDetachedProcess(dir.filePath("Baskel.exe"));
        QCOMPARE(waitForFile(record, 10000), QByteArray("0\n"));

        // A missing program is only logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot start"));
        startDetachedProcess(dir.filePath("Missing.exe"));
    }
};

QTEST_GUILESS_MAIN(TestFindProcess)
#include "tst_FindProcess.moc"
