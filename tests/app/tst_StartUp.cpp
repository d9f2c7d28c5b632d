// The program's start as a process (arguments, log file, single instance, translation path,
// fonts) and the start-up helpers it is made of.

#include "CorvoProgram.h"

#include "app/MessageLog.h"
#include "app/QtSingleApplication.h"
#include "app/StartUp.h"
#include "common/AppDirFixture.h"
#include "common/FileTestSupport.h"
#include "common/ProcessTestSupport.h"
#include "common/SanitizedBuild.h"
#include "common/SysfsFixture.h"
#include "style/BoldFont.h"
#include "platform/hid/MouseModelTable.h"
#include "platform/ini/IniFile.h"

#include <QFile>
#include <QFontDatabase>
#include <QScreen>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <limits>
#include <vector>

#include <sys/file.h>

namespace {

// What main writes once the window shows.
const QString kStarted = QStringLiteral("window shown");

// What a start logs when it finds a lock that names no owner yet.
const QString kLockWaited = QStringLiteral("lock file without an owner yet");

// The single-instance lock a run of the program takes in its temporary folder.
QString lockPath(const CorvoProgram &program)
{
    return program.tempPath() + "/" + QtSingleApplication::serverName(QStringLiteral("CorvoDriver")) + ".lock";
}

// The environment variables named, as they were, put back when it goes (also when a check
// failed half-way): applyQtEnvironmentDefaults sets several of them in this process.
class SavedEnvironment
{
public:
    SavedEnvironment()
    {
        for (const char *name : {"QT_XCB_GL_INTEGRATION", "QT_BEARER_POLL_TIMEOUT", "DBUS_SESSION_BUS_ADDRESS",
                                 "XDG_RUNTIME_DIR", "PATH"})
            m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    }
    ~SavedEnvironment()
    {
        for (const Variable &variable : m_saved) {
            if (variable.set)
                qputenv(variable.name, variable.value);
            else
                qunsetenv(variable.name);
        }
    }
    SavedEnvironment(const SavedEnvironment &) = delete;
    SavedEnvironment &operator=(const SavedEnvironment &) = delete;

private:
    struct Variable {
        const char *name;
        bool set;
        QByteArray value;
    };
    std::vector<Variable> m_saved;
};

QStringList logLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class TestStartUp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(CorvoProgram::builtProgram("CorvoDriver")).isExecutable(),
                 "CORVO_TEST_OUTPUT_DIR has no CorvoDriver");
    }

    void logFileOnlyWithExactArgument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("logged");
        QTest::newRow("-d") << QStringList{"-d"} << true;
        QTest::newRow("-d after others") << QStringList{"x", "--y", "-d"} << true;
        QTest::newRow("capital") << QStringList{"-D"} << false;
        QTest::newRow("second dash") << QStringList{"--d"} << false;
        QTest::newRow("trailing digit") << QStringList{"-d1"} << false;
        QTest::newRow("no dash") << QStringList{"d"} << false;
        QTest::newRow("none") << QStringList{} << false;
    }
    void logFileOnlyWithExactArgument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, logged);
        CorvoProgram program;
        QVERIFY(program.isValid());
        QVERIFY(program.start(arguments));
        if (logged) {
            QVERIFY2(program.waitForLogLine(": " + kStarted + "\n"), qPrintable(program.errorOutput()));
            const QString name = QDir(program.appDir() + "/Log").entryList({"*.txt"}).value(0);
            QVERIFY(QRegularExpression("^\\d{4}_\\d\\d_\\d\\d_\\d\\d\\.txt$").match(name).hasMatch());
            // Chinese lines arrive as UTF-8, each stamped with the time.
            const QStringList lines = logLines(program.appDir() + "/Log/" + name);
            QVERIFY(lines.indexOf(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d: 检测进程是否在运行$")) >= 0);
            QVERIFY(!program.errorOutput().contains(QStringLiteral("检测进程是否在运行")));
        } else {
            QVERIFY2(program.waitForErrorLine(kStarted), qPrintable(program.errorOutput()));
            QVERIFY(program.errorOutput().contains(QStringLiteral("检测进程是否在运行")));
            QVERIFY(!QFileInfo::exists(program.appDir() + "/Log"));
        }
    }

    // The C library's getenv takes no lock: the program changes its environment while it is
    // its only thread (fontconfig reads the environment on the start's font thread). Seen from
    // inside the real program, by a library preloaded in front of the C library.
    void environmentChangesOnlyBeforeTheFirstThread()
    {
        CorvoProgram program;
        QVERIFY(program.isValid());
        program.setVariable("LD_PRELOAD", QStringLiteral(CORVO_ENVIRONMENT_WATCH));
        // A sanitized program would refuse a library loaded ahead of the sanitizer's runtime.
        program.setVariable("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS") + ":verify_asan_link_order=0");
        // Defaults the program then sets itself.
        for (const char *name : {"QT_XCB_GL_INTEGRATION", "QT_BEARER_POLL_TIMEOUT"})
            program.removeVariable(name);
        QVERIFY(program.start());
        QVERIFY2(program.waitForErrorLine(kStarted), qPrintable(program.errorOutput()));
        const QString output = program.errorOutput();
        QVERIFY2(output.contains("environment changed before any thread: setenv QT_XCB_GL_INTEGRATION\n"),
                 qPrintable(output));
        QVERIFY2(output.contains("environment changed before any thread: setenv QT_BEARER_POLL_TIMEOUT\n"),
                 qPrintable(output));
        QVERIFY2(!output.contains("environment changed after a thread started"), qPrintable(output));
    }

    // Before the window: the default macro folder and every model's factory configuration are
    // in the folder beside the program.
    void startPreparesTheApplicationFolder()
    {
        CorvoProgram program;
        QVERIFY(program.isValid());
        QVERIFY(program.start());
        QVERIFY2(program.waitForErrorLine(kStarted), qPrintable(program.errorOutput()));
        QVERIFY(QFileInfo(program.appDir() + "/ConfigFiles/MacroFiles/默认文件夹").isDir());
        for (const MouseModelTable::Row &row : MouseModelTable::Rows) {
            const QString factory = program.appDir() + "/ConfigFiles/MouseFile/" + QLatin1String(row.word)
                                    + "/OriginalFile/Config0.json";
            QVERIFY2(QFileInfo(factory).size() > 0, qPrintable(factory));
        }
    }

    void secondStartHandsOverAndLeavesWithMinusOne()
    {
        CorvoProgram first;
        QVERIFY(first.isValid());
        QVERIFY(first.start({"-d"}));
        QVERIFY2(first.waitForLogLine(": " + kStarted + "\n"), qPrintable(first.errorOutput()));

        CorvoProgram second;
        QVERIFY(second.isValid());
        second.shareTempWith(first);
        QVERIFY(second.start({"-d"}));
        QCOMPARE(second.waitForExit(), 255); // -1
        // It stopped before the folders and the window of a first instance.
        QVERIFY(!second.logText().contains(": " + kStarted + "\n"));
        QVERIFY(second.logText().contains(QStringLiteral("检测进程是否在运行")));
        QCOMPARE(first.process().state(), QProcess::Running);
        // The first one came to the front with the already-running warning.
        QVERIFY(first.waitForLogLine(": CorvoDriver\n"));
        const QString log = first.logText();
        QVERIFY2(log.indexOf("WarningDialog", log.indexOf(": CorvoDriver\n")) > 0, qPrintable(log));
    }

    void leftoverSocketOfCrashedRunDoesNotBlockStart()
    {
        CorvoProgram crashed;
        QVERIFY(crashed.isValid());
        QVERIFY(crashed.start({"-d"}));
        QVERIFY(crashed.waitForLogLine(": " + kStarted + "\n"));
        crashed.stop(); // SIGKILL: socket file and lock stay behind

        CorvoProgram next;
        QVERIFY(next.isValid());
        next.shareTempWith(crashed);
        QVERIFY(next.start({"-d"}));
        QVERIFY2(next.waitForLogLine(": " + kStarted + "\n"), qPrintable(next.logText()));
    }

    // A run killed between creating its lock and writing its owner leaves an empty lock: a lock
    // that names no live process must not pass for a running copy. One naming a process that is
    // gone is taken at once; an empty or garbled one only once it is old enough that no start
    // can still be writing it, and a fresh one is waited for until then.
    void lockWithoutLiveOwnerIsTakenOver_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("waited");
        const QByteArray gone = QByteArray::number(deadProcessId()) + "\nCorvoDriver\n"
                                + QSysInfo::machineHostName().toUtf8() + "\n";
        QTest::newRow("empty") << QByteArray() << 0 << true;
        QTest::newRow("garbled") << QByteArray("not a lock\n") << 0 << true;
        QTest::newRow("owner gone") << gone << 0 << false;
        QTest::newRow("empty, left long ago") << QByteArray() << 3600 << false;
        QTest::newRow("garbled, left long ago") << QByteArray("not a lock\n") << 3600 << false;
    }
    void lockWithoutLiveOwnerIsTakenOver()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, ageSeconds);
        QFETCH(bool, waited);
        CorvoProgram program;
        QVERIFY(program.isValid());
        QVERIFY(writeAged(lockPath(program), content, ageSeconds));
        QVERIFY(program.start({"-d"}));
        QVERIFY2(program.waitForLogLine(": " + kStarted + "\n"), qPrintable(program.logText()));
        QCOMPARE(program.process().state(), QProcess::Running);
        QCOMPARE(program.logText().contains(kLockWaited), waited);

        // It holds the lock now: a second start hands over to it.
        CorvoProgram second;
        QVERIFY(second.isValid());
        second.shareTempWith(program);
        QVERIFY(second.start());
        QCOMPARE(second.waitForExit(), 255);
    }

    // An owner still writing its lock has it locked already: such a lock is not taken over.
    void emptyLockOfALiveOwnerStays()
    {
        CorvoProgram program;
        QVERIFY(program.isValid());
        QFile lock(lockPath(program));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        QCOMPARE(::flock(lock.handle(), LOCK_EX | LOCK_NB), 0);
        QVERIFY(program.start({"-d"}));
        QCOMPARE(program.waitForExit(), 255);
        QVERIFY(!program.logText().contains(": " + kStarted + "\n"));
        QVERIFY(lock.exists());
    }

    // Two starts at once: the first has created its lock and not yet locked or written it when
    // the second looks. The second must wait for it, and hand over once it names its owner.
    void lockBeingWrittenIsNotTakenOver()
    {
        CorvoProgram program;
        QVERIFY(program.isValid());
        // Made by the first start: empty and unlocked, and kept fresh until the second has seen
        // it, however slowly this machine starts it.
        QFile lock(lockPath(program));
        QVERIFY(lock.open(QIODevice::ReadWrite | QIODevice::NewOnly));
        QVERIFY(program.start({"-d"}));
        QElapsedTimer clock;
        clock.start();
        while (!program.logText().contains(kLockWaited) && !program.logText().contains(": " + kStarted + "\n")
               && program.process().state() == QProcess::Running && clock.elapsed() < 60000) {
            QVERIFY(lock.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime));
            QTest::qWait(20);
        }
        QVERIFY2(program.logText().contains(kLockWaited), qPrintable(program.logText()));
        QVERIFY2(!program.logText().contains(": " + kStarted + "\n"), "the second start took the first one's lock");

        // The first start goes on as QLockFile does: it locks the file and writes its owner.
        QCOMPARE(::flock(lock.handle(), LOCK_EX), 0);
        const QByteArray owner = QByteArray::number(QCoreApplication::applicationPid()) + "\n"
                                 + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + "\n"
                                 + QSysInfo::machineHostName().toUtf8() + "\n";
        QCOMPARE(lock.write(owner), qint64(owner.size()));
        QVERIFY(lock.flush());

        QCOMPARE(program.waitForExit(), 255); // handed over to the running copy
        QVERIFY(!program.logText().contains(": " + kStarted + "\n"));
        QFile left(lockPath(program));
        QVERIFY(left.open(QIODevice::ReadOnly));
        QCOMPARE(left.readAll(), owner);
    }

    void translationPathFollowsSystemLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("qmName");
        QTest::newRow("English") << "en_US.UTF-8" << "translate_LyraDriver_English.qm";
        QTest::newRow("German") << "de_DE.UTF-8" << "translate_LyraDriver_German.qm";
        QTest::newRow("Korean") << "ko_KR.UTF-8" << "translate_LyraDriver_Korean.qm";
        QTest::newRow("Taiwan") << "zh_TW.UTF-8" << "translate_LyraDriver_TraditionalChinese.qm";
        QTest::newRow("simplified Chinese") << "zh_CN.UTF-8" << "";
        QTest::newRow("unlisted language") << "ja_JP.UTF-8" << "";
    }
    void translationPathFollowsSystemLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, qmName);
        CorvoProgram program;
        QVERIFY(program.isValid());
        program.setLocale(locale);
        QVERIFY(program.start({"-d"}));
        QVERIFY(program.waitForLogLine(": " + kStarted + "\n"));
        const QString expected = qmName.isEmpty() ? QString() : program.appDir() + "/Language/" + qmName;
        const QRegularExpression line(QStringLiteral(": 主函数 的 加载的语言路径 (.*)$"), QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = line.match(program.logText());
        QVERIFY(match.hasMatch());
        QCOMPARE(match.captured(1), expected);
    }

    void fontFolderIsLoaded()
    {
        const QString font = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        if (!QFileInfo::exists(font))
            QSKIP("no DejaVu font on this machine");
        CorvoProgram program;
        QVERIFY(program.isValid());
        QVERIFY(QDir().mkpath(program.appDir() + "/Font"));
        QVERIFY(QFile::copy(font, program.appDir() + "/Font/DejaVuSans.ttf"));
        QFile broken(program.appDir() + "/Font/broken.ttf");
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a font");
        broken.close();
        QVERIFY(program.start({"-d"}));
        QVERIFY(program.waitForLogLine(": " + kStarted + "\n"));
        const QString log = program.logText();
        QVERIFY2(log.contains(": Add Font : DejaVu Sans,"), qPrintable(log));
        QVERIFY(log.contains(": error : addApplicationFont " + program.appDir() + "/Font/broken.ttf"));
    }

    void emptyFontFolderLogsNothing()
    {
        CorvoProgram program;
        QVERIFY(program.isValid());
        QVERIFY(QDir().mkpath(program.appDir() + "/Font"));
        QVERIFY(program.start({"-d"}));
        QVERIFY(program.waitForLogLine(": " + kStarted + "\n"));
        QVERIFY(!program.logText().contains("Font"));
    }

    // A settings file holding a stored stream of a type the program never writes, damaged
    // (type 71 with its size cut short: Qt asks for 2^64-1 bytes): the window and the mouse
    // open as usual. The damaged value reads as absent; a key the program keeps there itself
    // is written anew in its place, any other line stays as it was.
    void damagedSettingsFileLetsTheProgramStart_data()
    {
        QTest::addColumn<QString>("file"); // below the folder that holds the application folder
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("rewrittenKey");
        const QByteArray damaged = "@Variant(\\0\\0\\0G 20)";
        QTest::newRow("system.ini") << "app/system/system.ini" << "nickName=" + damaged
                                    << "[INFO]\nemail=a@b.c\nnickName=" + damaged + "\n" << QString();
        // The service addresses stay on this machine.
        QTest::newRow("service.ini") << "app/system/service.ini" << "cloudBaseUrl=" + damaged
                                     << "[Service]\ncloudBaseUrl=" + damaged + "\ncloudBaseUrl=http://127.0.0.1:9\n"
                                        "analyticsCollectUrl=http://127.0.0.1:9/collect\n"
                                     << QString();
        QTest::newRow("the mouse's MouseSetting.ini")
            << "app/ConfigFiles/MouseFile/plover/MouseSetting.ini" << "selectConfigId=" + damaged
            << "[General]\nselectConfigId=" + damaged + "\n" << QString();
        QTest::newRow("analytics identity") << "config/LyraDriver/system/mouse.ini" << "GAnalytics-cid=" + damaged
                                            << "[General]\nGAnalytics-cid=" + damaged + "\n"
                                            << "GAnalytics-cid";
    }
    void damagedSettingsFileLetsTheProgramStart()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, text);
        QFETCH(QString, rewrittenKey);
        CorvoProgram program;
        QVERIFY(program.isValid());
        const QString path = QFileInfo(program.appDir()).path() + QLatin1Char('/') + file;
        QVERIFY(writeRaw(path, text));
        program.setDevices(QStringLiteral("plover"));
        QVERIFY(program.start());
        QVERIFY2(program.waitForErrorLine(kStarted), qPrintable(program.errorOutput().right(2000)));
        QVERIFY2(program.waitForErrorLine(QStringLiteral("slot_OpenDeviceResult true")),
                 qPrintable(program.errorOutput().right(2000)));
        QCOMPARE(program.process().state(), QProcess::Running);
        const QByteArray after = readRaw(path);
        if (rewrittenKey.isEmpty()) {
            QVERIFY2(after.contains('\n' + line + '\n'), after.constData());
        } else {
            QVERIFY2(!after.contains(line), after.constData());
            QVERIFY2(!IniFile::value(path, rewrittenKey).toString().isEmpty(), after.constData());
        }
    }

    // The handler in this process.

    void logLevelsArePrefixed_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("debug") << int(QtDebugMsg) << "x";
        QTest::newRow("warning") << int(QtWarningMsg) << "Warning: x";
        QTest::newRow("critical") << int(QtCriticalMsg) << "Critical: x";
        QTest::newRow("info") << int(QtInfoMsg) << "Info: x";
    }
    void logLevelsArePrefixed()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        AppDirFixture dir;
        const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
        writeLogMessage(QtMsgType(type), "x", when);
        QCOMPARE(logLines(dir.path() + "/Log/2026_03_04_05.txt"), QStringList{"2026-03-04 05:06:07: " + text});
    }

    void fullHourStartsNewFile()
    {
        AppDirFixture dir;
        writeLogMessage(QtDebugMsg, "before", QDateTime(QDate(2026, 3, 4), QTime(10, 59, 59)));
        writeLogMessage(QtDebugMsg, "after", QDateTime(QDate(2026, 3, 4), QTime(11, 0, 0)));
        QCOMPARE(logLines(dir.path() + "/Log/2026_03_04_10.txt"), QStringList{"2026-03-04 10:59:59: before"});
        QCOMPARE(logLines(dir.path() + "/Log/2026_03_04_11.txt"), QStringList{"2026-03-04 11:00:00: after"});
    }

    void unwritableLogLosesOnlyThatMessage()
    {
        AppDirFixture dir;
        const QDateTime when(QDate(2026, 3, 4), QTime(5, 0, 0));
        // A folder where the file should be: it cannot be opened for appending.
        QVERIFY(QDir().mkpath(logFilePath(when)));
        writeLogMessage(QtDebugMsg, "lost", when);
        QVERIFY(QDir().rmdir(logFilePath(when)));
        writeLogMessage(QtDebugMsg, "kept", when);
        QCOMPARE(logLines(logFilePath(when)), QStringList{"2026-03-04 05:00:00: kept"});
    }

    // The hour's file is kept open between lines; one removed meanwhile (by hand, a cleaner)
    // is made again with the next line, as when every line opened it.
    void logFileRemovedWhileRunningIsMadeAgain()
    {
        AppDirFixture dir;
        const QDateTime when(QDate(2026, 3, 4), QTime(5, 0, 0));
        writeLogMessage(QtDebugMsg, "first", when);
        QVERIFY(QDir(dir.path() + "/Log").removeRecursively());
        writeLogMessage(QtDebugMsg, "second", when);
        writeLogMessage(QtDebugMsg, "third", when);
        QCOMPARE(logLines(logFilePath(when)), (QStringList{"2026-03-04 05:00:00: second", "2026-03-04 05:00:00: third"}));
    }

    void linesFromManyThreadsStayWhole()
    {
        AppDirFixture dir;
        const QDateTime when(QDate(2026, 3, 4), QTime(5, 0, 0));
        constexpr int threads = 6;
        constexpr int perThread = 200;
        std::vector<QThread *> workers;
        for (int t = 0; t < threads; ++t) {
            workers.push_back(QThread::create([t, when] {
                const QString text = QStringLiteral("线程%1 ").arg(t) + QString(120, QLatin1Char('a' + t));
                for (int i = 0; i < perThread; ++i)
                    writeLogMessage(QtDebugMsg, text, when);
            }));
            workers.back()->start();
        }
        for (QThread *worker : workers) {
            QVERIFY(worker->wait(60000));
            delete worker;
        }
        const QStringList lines = logLines(logFilePath(when));
        QCOMPARE(lines.size(), threads * perThread);
        const QRegularExpression whole(QStringLiteral("^2026-03-04 05:00:00: 线程(\\d) ([a-f])\\2{119}$"));
        for (const QString &line : lines) {
            const QRegularExpressionMatch match = whole.match(line);
            QVERIFY2(match.hasMatch(), qPrintable(line));
            QCOMPARE(match.captured(2).at(0).unicode() - 'a', match.captured(1).toInt());
        }
    }

    // Qt's costly defaults are changed only where the user set nothing, even an empty value.
    void qtDefaultsOnlyWhereTheUserSetNone_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("userSet");
        QTest::addColumn<QByteArray>("userValue");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray never = QByteArray::number(std::numeric_limits<int>::max());
        QTest::newRow("no OpenGL") << QByteArray("QT_XCB_GL_INTEGRATION") << false << QByteArray() << QByteArray("none");
        QTest::newRow("user's OpenGL") << QByteArray("QT_XCB_GL_INTEGRATION") << true << QByteArray("xcb_egl")
                                       << QByteArray("xcb_egl");
        QTest::newRow("user's empty OpenGL") << QByteArray("QT_XCB_GL_INTEGRATION") << true << QByteArray()
                                             << QByteArray();
        QTest::newRow("no bearer poll") << QByteArray("QT_BEARER_POLL_TIMEOUT") << false << QByteArray() << never;
        QTest::newRow("user's bearer poll") << QByteArray("QT_BEARER_POLL_TIMEOUT") << true << QByteArray("5000")
                                            << QByteArray("5000");
    }
    void qtDefaultsOnlyWhereTheUserSetNone()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, userSet);
        QFETCH(QByteArray, userValue);
        QFETCH(QByteArray, expected);
        const SavedEnvironment saved;
        if (userSet)
            qputenv(name, userValue);
        else
            qunsetenv(name);
        applyQtEnvironmentDefaults();
        QVERIFY(qEnvironmentVariableIsSet(name));
        QCOMPARE(qgetenv(name), expected);
    }

    // Told there is no session bus only where libdbus could not find one: neither the user's
    // address, nor the runtime folder's bus, nor a dbus-launch to ask.
    void sessionBusSearchOnlyWhereOneCanBeFound_data()
    {
        QTest::addColumn<bool>("addressSet");
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<bool>("runtimeBus");
        QTest::addColumn<bool>("dbusLaunch");
        QTest::addColumn<bool>("expectSet");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("nowhere") << false << QByteArray() << false << false << true << QByteArray("disabled:");
        QTest::newRow("user's address") << true << QByteArray("unix:path=/run/x") << false << false << true
                                        << QByteArray("unix:path=/run/x");
        QTest::newRow("user's empty address") << true << QByteArray() << false << false << true << QByteArray();
        QTest::newRow("runtime folder's bus") << false << QByteArray() << true << false << false << QByteArray();
        QTest::newRow("dbus-launch on the path") << false << QByteArray() << false << true << false << QByteArray();
    }
    void sessionBusSearchOnlyWhereOneCanBeFound()
    {
        QFETCH(bool, addressSet);
        QFETCH(QByteArray, address);
        QFETCH(bool, runtimeBus);
        QFETCH(bool, dbusLaunch);
        QFETCH(bool, expectSet);
        QFETCH(QByteArray, expected);
        const SavedEnvironment saved;
        QTemporaryDir runtime;
        QTemporaryDir bin;
        if (runtimeBus) {
            QFile bus(runtime.filePath(QStringLiteral("bus")));
            QVERIFY(bus.open(QIODevice::WriteOnly));
        }
        if (dbusLaunch) {
            QFile launcher(bin.filePath(QStringLiteral("dbus-launch")));
            QVERIFY(launcher.open(QIODevice::WriteOnly));
            launcher.write("#!/bin/sh\n");
            launcher.close();
            QVERIFY(launcher.setPermissions(launcher.permissions() | QFileDevice::ExeOwner));
        }
        if (addressSet)
            qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        else
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        qputenv("PATH", QFile::encodeName(bin.path()));
        applyQtEnvironmentDefaults();
        QCOMPARE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), expectSet);
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), expected);
    }

    void loadFontFileReportsFailure()
    {
        AppDirFixture dir;
        QCOMPARE(loadFontFile(dir.path() + "/missing.ttf"), QFont());
    }

    void pageFonts()
    {
        QCOMPARE(getBoldFont().family(), QStringLiteral("Source Han Sans CN"));
        QCOMPARE(getBoldFont().weight(), 75);
        QVERIFY(!getBoldFont().underline());
        QCOMPARE(getUnderlineFont().family(), QStringLiteral("Source Han Sans CN"));
        QVERIFY(getUnderlineFont().underline());
        QCOMPARE(getUnderlineFont().weight(), int(QFont::Normal));
    }

    // The run command's choice of devices: the built program's "--find-mouse" over a sysfs tree,
    // through the script run.sh sources.
    void runCommandChoosesTheDevices_data()
    {
        QTest::addColumn<QStringList>("attached"); // HID ids of the nodes; "supported" ones get vendor collections
        QTest::addColumn<QString>("preset");       // CORVO_VIRTUAL_DEVICES as the user left it; null: unset
        QTest::addColumn<QString>("firstLine");    // the start of the script's line
        QTest::addColumn<QString>("chosen");       // CORVO_VIRTUAL_DEVICES afterwards
        const QString keyboard = QStringLiteral("0003:0000046D:0000C31C");
        const QString falconReceiver = QStringLiteral("0003:00003A5C:00001804");
        const QString none = QStringLiteral("No supported mouse attached: starting with the virtual Corvo mouse \"plover\"");
        QTest::newRow("only a keyboard") << QStringList{keyboard} << QString() << none << "plover";
        QTest::newRow("no hidraw at all") << QStringList() << QString() << none << "plover";
        QTest::newRow("receiver") << QStringList{keyboard, falconReceiver} << QString()
                                  << "Starting with the attached Tovik falcon receiver (3a5c:1804);" << "";
        QTest::newRow("Corvo mouse before a receiver")
            << QStringList{falconReceiver, "0003:00003A5C:0000421B"} << QString()
            << "Starting with the attached Corvo lark mouse (3a5c:421b);" << "";
        QTest::newRow("Varen mouse") << QStringList{"0003:00003A5C:00004122"} << QString()
                                     << "Starting with the attached Varen osprey mouse (3a5c:4122);" << "";
        QTest::newRow("Varen boot device") << QStringList{"0003:00000603:00001022"} << QString()
                                           << "Starting with the attached Varen boot device (0603:1022);" << "";
        QTest::newRow("Tovik boot loader") << QStringList{"0003:00003A5C:00003000"} << QString()
                                           << "Starting with the attached Tovik boot loader (3a5c:3000);" << "";
        QTest::newRow("a model's id under another vendor") << QStringList{"0003:00001234:00004117"} << QString() << none
                                                           << "plover";
        QTest::newRow("user's virtual mouse wins") << QStringList{falconReceiver} << "osprey"
                                                   << "Starting with the virtual devices \"osprey\"" << "osprey";
        QTest::newRow("user's empty value wins") << QStringList() << "" << "Starting with the real devices" << "";
    }
    void runCommandChoosesTheDevices()
    {
        QFETCH(QStringList, attached);
        QFETCH(QString, preset);
        QFETCH(QString, firstLine);
        QFETCH(QString, chosen);
        SysfsFixture fixture;
        QVERIFY(fixture.isValid());
        for (int i = 0; i < attached.size(); ++i) {
            const bool supported = attached[i].contains("3A5C") || attached[i].contains("0603");
            QVERIFY(fixture.addNode(i, attached[i], QStringLiteral("device %1").arg(i),
                                    supported ? FixtureDescriptor::twoVendorCollections()
                                              : FixtureDescriptor::keyboardAndMediaKeys()));
        }
        QVERIFY(QDir().mkpath(fixture.sysfs()));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("CORVO_VIRTUAL_DEVICES"));
        if (!preset.isNull())
            environment.insert(QStringLiteral("CORVO_VIRTUAL_DEVICES"), preset);
        QProcess script;
        script.setProcessEnvironment(environment);
        script.start(QStringLiteral("bash"),
                     {"-c", R"(set -euo pipefail; source "$0" "$1" "$2"; printf '[%s]\n' "${CORVO_VIRTUAL_DEVICES-unset}")",
                      QStringLiteral(CORVO_SOURCE_DIR "/scripts/choose-mouse.sh"),
                      CorvoProgram::builtProgram("CorvoDriver"), QFileInfo(fixture.sysfs()).path()});
        QVERIFY(script.waitForFinished(20000));
        const QStringList lines = QString::fromUtf8(script.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(script.exitCode(), 0);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(firstLine), qPrintable(lines[0]));
        QCOMPARE(lines[1], "[" + chosen + "]");
        QCOMPARE(script.readAllStandardError(), QByteArray());
    }

    // "--find-mouse ROOT" on a tree the user names, with a node made to trap a reader: it ends,
    // and reports only a device that is really there.
    void findMouseOnAHostileTree_data()
    {
        QTest::addColumn<QString>("hidId");    // of hidraw0
        QTest::addColumn<QString>("file");     // of hidraw0's device folder, replaced
        QTest::addColumn<QString>("with");     // "fifo" or a link target
        QTest::addColumn<bool>("mouseBeside"); // hidraw1: a Corvo lark
        QTest::addColumn<QString>("found");    // the line printed; empty: none, exit code 1
        const QString receiver = QStringLiteral("0003:00003A5C:00001804");
        const QString lark = QStringLiteral("Corvo lark mouse (3a5c:421b)");
        QTest::newRow("uevent a FIFO") << receiver << "uevent" << "fifo" << true << lark;
        QTest::newRow("descriptor from /dev/zero") << receiver << "report_descriptor" << "/dev/zero" << true << lark;
        QTest::newRow("vendor past 16 bits") << "0003:00013A5C:00001804" << "" << "" << false << "";
        QTest::newRow("product past 16 bits") << "0003:00003A5C:00011804" << "" << "" << false << "";
    }
    void findMouseOnAHostileTree()
    {
        QFETCH(QString, hidId);
        QFETCH(QString, file);
        QFETCH(QString, with);
        QFETCH(bool, mouseBeside);
        QFETCH(QString, found);
        SysfsFixture fixture;
        QVERIFY(fixture.isValid());
        QVERIFY(fixture.addNode(0, hidId, QStringLiteral("trap"), FixtureDescriptor::twoVendorCollections()));
        if (mouseBeside)
            QVERIFY(fixture.addNode(1, QStringLiteral("0003:00003A5C:0000421B"), QStringLiteral("lark"),
                                    FixtureDescriptor::twoVendorCollections()));
        if (with == QLatin1String("fifo"))
            QVERIFY(SysfsFixture::replaceWithFifo(fixture.deviceFile(0, file)));
        else if (!with.isEmpty())
            QVERIFY(SysfsFixture::replaceWithLink(fixture.deviceFile(0, file), with));

        QProcess program;
        const QStringList command{CorvoProgram::builtProgram("CorvoDriver"), "--find-mouse", QFileInfo(fixture.sysfs()).path()};
#ifdef CORVO_SHADOW_MEMORY_SANITIZER
        // A sanitized program maps terabytes of shadow memory: no cap on it.
        program.start(command.first(), command.mid(1));
#else
        // Capped at 1 GiB of address space, more than twice what it takes: a reader that runs away
        // runs out of memory as it would on a user's machine, only sooner.
        program.start(QStringLiteral("sh"), QStringList{"-c", "ulimit -v 1048576 && exec \"$0\" \"$@\""} + command);
#endif
        // Generous: a loaded machine is slow, a reader that hangs or runs away never ends.
        const bool ended = program.waitForFinished(60000);
        if (!ended)
            program.kill();
        QVERIFY2(ended, "--find-mouse did not end");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()).trimmed(), found);
        QCOMPARE(program.exitCode(), found.isEmpty() ? 1 : 0);
    }

    // The program's window is 1200 by 730; the offscreen screen is 800 by 600, smaller than
    // it, as many laptops' screens are. Centred where it fits, its top left (the top bar with
    // the drag area and the window's buttons) never leaves the free area of the screen.
    void windowIsPlacedWithItsTopLeftOnTheScreen_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("expected"); // against the free area's top left
        const QSize area = QGuiApplication::primaryScreen()->availableGeometry().size();
        QTest::newRow("smaller: centred") << QSize(400, 300) << QPoint((area.width() - 400) / 2, (area.height() - 300) / 2);
        QTest::newRow("the program's window") << QSize(1200, 730) << QPoint(0, 0);
        QTest::newRow("wider only") << QSize(1200, 300) << QPoint(0, (area.height() - 300) / 2);
        QTest::newRow("taller only") << QSize(400, 730) << QPoint((area.width() - 400) / 2, 0);
    }
    void windowIsPlacedWithItsTopLeftOnTheScreen()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, expected);
        QWidget window(nullptr, Qt::FramelessWindowHint);
        window.resize(size);
        window.show();
        centreOnScreen(&window);
        QCOMPARE(window.pos(), QGuiApplication::primaryScreen()->availableGeometry().topLeft() + expected);
    }

    void metaTypesByTheirSignalNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        for (const char *name : {"QMap<int,QList<int> >", "COLORREF", "LightColorParam", "USHORT", "DWORD",
                                 "QList<DWORD>", "QList<BOOL>", "QList<MouseKeyStateAndString>",
                                 "MouseButtonParameterStruct"})
            QTest::newRow(name) << QByteArray(name);
    }
    void metaTypesByTheirSignalNames()
    {
        QFETCH(QByteArray, name);
        registerMetaTypes();
        QVERIFY(QMetaType::type(name.constData()) != QMetaType::UnknownType);
    }
};

QTEST_MAIN(TestStartUp)
#include "tst_StartUp.moc"
