/*
 * Checks ProcessControl against real processes: Sleeper children started in an AppDirFixture
 * folder, this test process itself and, when run as root, a process of another user. initTestCase
 * sets CORVO_PROCESS_SCOPE to this test's process id before any test runs, so lookups and ends see
 * only this test and its children; ScopeOverride swaps that variable for one block and writes the
 * saved value back when it leaves. Each sleeper name carries a random part, so names from separate
 * tests do not collide. The tests cover mapping Windows image names to file names, finding by full
 * name, ending and waiting, and starting detached programs.
 */
#include "common/AppDirFixture.h"
#include "common/ProcessTestSupport.h"
#include "platform/process/ProcessControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QUuid>

#include <memory>
#include <unistd.h>

namespace {

// Id128 gives 32 hex digits with no braces or dashes; the first 12 follow the stem and a dash, so
// corvo-end becomes 22 characters.
QString uniqueName(const char *stem)
{
    // Longer than the kernel's 15-character command name on purpose.
    return QStringLiteral("%1-%2").arg(QLatin1String(stem), QUuid::createUuid().toString(QUuid::Id128).left(12));
}

// Returns the first executable candidate, or a null QString when neither exists, which the
// root-only test takes as a reason to skip.
QString setprivPath()
{
    for (const char *candidate : {"/usr/bin/setpriv", "/bin/setpriv"}) {
        if (QFileInfo(QLatin1String(candidate)).isExecutable())
            return QLatin1String(candidate);
    }
    return QString();
}

class ScopeOverride
{
public:
    // Saves the current value first; a null value unsets the variable for the scope, any other
    // value replaces it.
    explicit ScopeOverride(const QByteArray &value) : m_old(qgetenv("CORVO_PROCESS_SCOPE"))
    {
        if (value.isNull())
            qunsetenv("CORVO_PROCESS_SCOPE");
        else
            qputenv("CORVO_PROCESS_SCOPE", value);
    }
    ~ScopeOverride() { qputenv("CORVO_PROCESS_SCOPE", m_old); }

private:
    QByteArray m_old;
};

} // namespace

class TestProcessControl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Everything below sees only this test and its own children.
        qputenv("CORVO_PROCESS_SCOPE", QByteArray::number(QCoreApplication::applicationPid()));
    }

    void imageNameMapsToExecutableName_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        // Only a final .exe, in any case, is stripped, and a name that is nothing but .exe stays
        // as it is; programPathFromWindowsPath applies the same rule to the last part of a path.
        QTest::newRow("restarter") << "Baskel.exe" << "Baskel" << "/opt/app/Baskel";
        QTest::newRow("main program") << "CorvoDriver.exe" << "CorvoDriver" << "/opt/app/CorvoDriver";
        QTest::newRow("already Linux") << "CorvoDriver" << "CorvoDriver" << "/opt/app/CorvoDriver";
        QTest::newRow("upper-case extension") << "Tool.EXE" << "Tool" << "/opt/app/Tool";
        QTest::newRow("only the last extension") << "a.exe.exe" << "a.exe" << "/opt/app/a.exe";
        QTest::newRow("bare extension kept") << ".exe" << ".exe" << "/opt/app/.exe";
        QTest::newRow("other extension") << "notes.txt" << "notes.txt" << "/opt/app/notes.txt";
    }
    void imageNameMapsToExecutableName()
    {
        QFETCH(QString, input);
        QFETCH(QString, name);
        QFETCH(QString, path);
        QCOMPARE(ProcessControl::executableNameFromImageName(input), name);
        QCOMPARE(ProcessControl::programPathFromWindowsPath(QStringLiteral("/opt/app/") + input), path);
    }

    void findsProcessByFullExecutableName()
    {
        AppDirFixture dir;
        Sleeper sleeper(dir.path(), uniqueName("corvo-find-by-exe"));
        QVERIFY(sleeper.start());

        // The name comes back whole, though it is longer than the 15 characters the kernel keeps
        // as the command name.
        QCOMPARE(ProcessControl::processName(sleeper.pid()), sleeper.name());
        QCOMPARE(ProcessControl::findProcesses(sleeper.name()), QList<qint64>{sleeper.pid()});
        QVERIFY(ProcessControl::processNameList().contains(sleeper.name()));
        QVERIFY(ProcessControl::isProcessRunning(sleeper.name()));
        QVERIFY(ProcessControl::isProcessRunning(sleeper.name() + QStringLiteral(".exe")));
        // Names are file names: another spelling is another program.
        QVERIFY(!ProcessControl::isProcessRunning(sleeper.name().toUpper()));
        // The 15-character prefix, which is what the kernel's command name would hold, does not
        // match.
        QVERIFY(!ProcessControl::isProcessRunning(sleeper.name().left(15)));
    }

    void unreadableProcessHasNoName()
    {
        // Ids 0 and -5 name no process and yield an empty name; an empty name and a bare .exe
        // match nothing running.
        QCOMPARE(ProcessControl::processName(0), QString());
        QCOMPARE(ProcessControl::processName(-5), QString());
        QVERIFY(!ProcessControl::isProcessRunning(QString()));
        QVERIFY(!ProcessControl::isProcessRunning(QStringLiteral(".exe")));
    }

    void replacedExecutableKeepsItsName()
    {
        AppDirFixture dir;
        Sleeper sleeper(dir.path(), uniqueName("corvo-replaced"));
        QVERIFY(sleeper.start());
        // The executable file is removed while the process runs, yet its name is still read and
        // the process can still be ended.
        QVERIFY(QFile::remove(sleeper.path()));
        QCOMPARE(ProcessControl::processName(sleeper.pid()), sleeper.name());
        QVERIFY(ProcessControl::endProcesses(sleeper.name()));
        QVERIFY(sleeper.finished());
    }

    void endsEveryMatchingProcessAndWaits()
    {
        AppDirFixture dir;
        const QString name = uniqueName("corvo-end");
        Sleeper first(dir.path(), name);
        Sleeper second(dir.path(), name);
        Sleeper bystander(dir.path(), uniqueName("corvo-bystander"));
        QVERIFY(first.start());
        QVERIFY(second.start());
        QVERIFY(bystander.start());

        // The .exe spelling ends both same-named sleepers; the bystander with another name keeps
        // running.
        QVERIFY(ProcessControl::endProcesses(name + QStringLiteral(".exe")));
        // Gone on return, not some time later.
        QVERIFY(!ProcessControl::isProcessRunning(name));

        QVERIFY(first.finished());
        QVERIFY(second.finished());
        // CrashExit shows the sleepers were killed rather than exiting by themselves.
        QCOMPARE(first.process().exitStatus(), QProcess::CrashExit);
        QCOMPARE(second.process().exitStatus(), QProcess::CrashExit);
        QCOMPARE(bystander.process().state(), QProcess::Running);
        QVERIFY(ProcessControl::isProcessRunning(bystander.name()));
    }

    void endingWithNothingRunningSucceeds()
    {
        // A wait far longer than any stall of a busy machine: returning well before it shows
        // that nothing was waited for.
        constexpr int LongWaitMs = 600000;
        QElapsedTimer clock;
        clock.start();
        // With no matching process endProcesses returns true without waiting, so the call ends
        // well under a tenth of the allowed wait.
        QVERIFY(ProcessControl::endProcesses(uniqueName("corvo-absent"), LongWaitMs));
        QVERIFY(clock.elapsed() < LongWaitMs / 10);
    }

    void neverEndsItself()
    {
        const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QCOMPARE(ProcessControl::processName(QCoreApplication::applicationPid()), self);
        QVERIFY(ProcessControl::findProcesses(self).contains(QCoreApplication::applicationPid()));
        // This process matches its own name, yet endProcesses still reports success and leaves it
        // running.
        QVERIFY(ProcessControl::endProcesses(self));
        // Still here to check.
        QVERIFY(ProcessControl::isProcessRunning(self));
    }

    void leavesOtherUsersProcessesAlone()
    {
        // Starting a process under another user id through setpriv needs root; without root or
        // setpriv the test is skipped.
        if (::getuid() != 0)
            QSKIP("needs root to start a process as another user");
        if (setprivPath().isEmpty())
            QSKIP("setpriv is not installed");
        AppDirFixture dir;
        // The other user must enter the folder and read its files to start the sleeper there,
        // hence read and execute for others.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                      | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                      | QFileDevice::ExeOther));
        const QString name = uniqueName("corvo-other-user");
        Sleeper foreign(dir.path(), name);
        Sleeper own(dir.path(), name);
        QVERIFY(foreign.start(setprivPath(),
                              {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                               QStringLiteral("--clear-groups")}));
        QVERIFY(own.start());
        // Both sleepers carry the same name and are both found, so only the owner separates them.
        QCOMPARE(ProcessControl::findProcesses(name).size(), 2);

        QVERIFY(ProcessControl::endProcesses(name));
        QVERIFY(own.finished());
        // endProcesses returned true while the foreign process keeps running.
        QCOMPARE(foreign.process().state(), QProcess::Running);
        QCOMPARE(ProcessControl::findProcesses(name), QList<qint64>{foreign.pid()});
    }

    void scopeHidesProcessesOutsideIt()
    {
        AppDirFixture dir;
        Sleeper inside(dir.path(), uniqueName("corvo-inside"));
        Sleeper outside(dir.path(), uniqueName("corvo-outside"));
        QVERIFY(inside.start());
        QVERIFY(outside.start());
        {
            // With the scope set to the inside sleeper's id only that process is listed, and
            // ending the outside sleeper succeeds without touching it.
            ScopeOverride scope(QByteArray::number(inside.pid()));
            QCOMPARE(ProcessControl::processIds(), QList<qint64>{inside.pid()});
            QVERIFY(ProcessControl::isProcessRunning(inside.name()));
            QVERIFY(!ProcessControl::isProcessRunning(outside.name()));
            QVERIFY(ProcessControl::endProcesses(outside.name()));
        }
        QCOMPARE(outside.process().state(), QProcess::Running);
        {
            // Without a scope every readable process counts, this test included.
            ScopeOverride scope{QByteArray()};
            // The inside sleeper and this test both show up once the variable is unset, and there
            // are at least as many ids as names.
            const QStringList names = ProcessControl::processNameList();
            QVERIFY(names.contains(inside.name()));
            QVERIFY(names.contains(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
            QVERIFY(ProcessControl::processIds().size() >= names.size());
        }
    }

    void startsDetachedWithoutArgumentsOrShell()
    {
        AppDirFixture dir;
        QDir(dir.path()).mkdir(QStringLiteral("work"));
        const QString record = dir.filePath(QStringLiteral("record.txt"));
        // Shell metacharacters in the name must reach exec as they are.
        const QString program = dir.filePath(QStringLiteral("rec $(touch pwned); x"));
        // The script appends one line to record.txt: its physical working directory, argument
        // count and arguments, separated by |.
        QVERIFY(writeScript(program, "printf '%s|%s|%s\\n' \"$(pwd -P)\" \"$#\" \"$*\" >> '"
                                         + QFile::encodeName(record) + "'\n"));
        // canonicalFilePath resolves symbolic links as pwd -P does, so the recorded folder can be
        // compared byte for byte.
        const QString workDir = QFileInfo(dir.filePath(QStringLiteral("work"))).canonicalFilePath();

        qint64 pid = 0;
        // The .exe is stripped as in imageNameMapsToExecutableName, so the script itself is
        // started.
        QVERIFY(ProcessControl::startDetached(program + QStringLiteral(".exe"), workDir, &pid));
        QVERIFY(pid > 0);
        // The expected line is the work folder, 0 arguments and an empty argument list.
        QCOMPARE(waitForFile(record, 5000), QByteArray(QFile::encodeName(workDir) + "|0|\n"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("pwned"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("work/pwned"))));
    }

    void startFailureIsReported_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("create");
        // The rows cover a path that does not exist, a file only written with no execute
        // permission set, and a folder.
        QTest::newRow("missing") << "absent" << false;
        QTest::newRow("not executable") << "plain" << true;
        QTest::newRow("a folder") << "folder" << false;
    }
    void startFailureIsReported()
    {
        QFETCH(QString, file);
        QFETCH(bool, create);
        AppDirFixture dir;
        const QString path = dir.filePath(file);
        if (create) {
            QFile plain(path);
            QVERIFY(plain.open(QIODevice::WriteOnly));
            plain.write("#!/bin/sh\nexit 0\n");
        }
        // The folder row is made a directory here, since create is false for it.
        if (file == QLatin1String("folder"))
            QVERIFY(QDir(dir.path()).mkdir(file));
        // -7 marks an untouched value: a failed start must leave pid as it was.
        qint64 pid = -7;
        QVERIFY(!ProcessControl::startDetached(path, dir.path(), &pid));
        QCOMPARE(pid, qint64(-7));
    }

};

QTEST_GUILESS_MAIN(TestProcessControl)
#include "tst_processcontrol.moc"
