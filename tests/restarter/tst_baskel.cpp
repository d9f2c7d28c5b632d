// Runs the built restarter program in a throw-away application folder.

#include "common/AppDirFixture.h"
#include "common/ProcessTestSupport.h"
#include "platform/process/ProcessControl.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Joins the build output folder, read from CORVO_TEST_OUTPUT_DIR, with a file name. If the
// variable is unset, the result is a path rooted at "/".
QString builtProgram(const char *name)
{
    return qEnvironmentVariable("CORVO_TEST_OUTPUT_DIR") + QLatin1Char('/') + QLatin1String(name);
}

bool installBaskel(const QString &dir)
{
    // QFile::copy fails when the target already exists, so each fixture folder can take the
    // restarter only once.
    return QFile::copy(builtProgram("Baskel"), dir + QStringLiteral("/Baskel"));
}

// A stand-in main program that notes when, where and with what it was started, then leaves.
bool writeFakeMainProgram(const QString &path, const QString &record)
{
    // Each start appends one line of four '|'-separated fields: milliseconds since the epoch, the
    // physical current directory, the argument count and the arguments joined by spaces. Because
    // lines are appended, a second start would show up as a second line.
    return writeScript(path, "printf '%s|%s|%s|%s\\n' \"$(date +%s%3N)\" \"$(pwd -P)\" \"$#\" \"$*\" >> '"
                                 + QFile::encodeName(record) + "'\n");
}

QList<QByteArray> waitForRecord(const QString &record, int ms)
{
    const QByteArray content = waitForFile(record, ms);
    // If nothing arrives within ms, the result is an empty list. Otherwise the trailing newline is
    // trimmed first, so the list holds one entry per line with no empty last entry.
    return content.isEmpty() ? QList<QByteArray>() : content.trimmed().split('\n');
}

// The restarter with the environment of one run: only this test's own children can be ended.
class Baskel
{
public:
    // CORVO_PROCESS_SCOPE is set to this test's pid, and the offscreen platform lets the restarter
    // run without a display. The working directory defaults to the application folder.
    explicit Baskel(const QString &appDir, const QString &workingDir = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CORVO_PROCESS_SCOPE"), QString::number(QCoreApplication::applicationPid()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        m_process.setProgram(appDir + QStringLiteral("/Baskel"));
        m_process.setWorkingDirectory(workingDir.isEmpty() ? appDir : workingDir);
    }
    ~Baskel()
    {
        // Killing here keeps a restarter that is still waiting for its main program from outliving
        // the test.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    void setLocale(const QString &locale)
    {
        // Inherited LANGUAGE, LC_MESSAGES and LC_NUMERIC are removed and both LANG and LC_ALL are
        // set, so no leftover variable can override the chosen locale.
        QProcessEnvironment env = m_process.processEnvironment();
        for (const char *name : {"LANGUAGE", "LC_MESSAGES", "LC_NUMERIC"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("LANG"), locale);
        env.insert(QStringLiteral("LC_ALL"), locale);
        m_process.setProcessEnvironment(env);
    }
    bool start()
    {
        m_process.start();
        return m_process.waitForStarted(5000);
    }
    // Waits for a line of the debug log that starts with prefix.
    QByteArray logLine(const QByteArray &prefix, int ms)
    {
        // Reads whole lines from the current read channel, which is standard output unless the
        // caller changes it. Lines without the prefix are dropped, and it waits in 100 ms steps
        // until ms has passed, then returns an empty array.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line.startsWith(prefix))
                    return line;
            }
            m_process.waitForReadyRead(100);
        }
        return QByteArray();
    }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
};

} // namespace

class TestBaskel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Fails the whole run early if the build output has no executable restarter.
        QVERIFY2(QFileInfo(builtProgram("Baskel")).isExecutable(), "CORVO_TEST_OUTPUT_DIR has no Baskel");
        // Puts the scope into this process's own environment as well, so processes the test starts
        // directly carry it too.
        qputenv("CORVO_PROCESS_SCOPE", QByteArray::number(QCoreApplication::applicationPid()));
    }

    void restartsMainProgramOnceAfterOneSecond_data()
    {
        QTest::addColumn<bool>("alreadyRunning");
        QTest::newRow("main program running") << true;
        QTest::newRow("no main program running") << false;
    }
    void restartsMainProgramOnceAfterOneSecond()
    {
        QFETCH(bool, alreadyRunning);
        AppDirFixture app;
        QTemporaryDir elsewhere;
        QTemporaryDir oldProgramDir;
        QVERIFY(installBaskel(app.path()));
        const QString record = app.filePath(QStringLiteral("started.txt"));
        QVERIFY(writeFakeMainProgram(app.filePath(QStringLiteral("CorvoDriver")), record));

        // A main program already running, from another folder: it has to go first.
        const QString oldProgram = oldProgramDir.filePath(QStringLiteral("CorvoDriver"));
        // A copy of /bin/sleep under the main program's name, in another folder, gives a process
        // whose name matches and which lives for 60 seconds.
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), oldProgram));
        QProcess running;
        if (alreadyRunning) {
            running.start(oldProgram, {QStringLiteral("60")});
            QVERIFY(running.waitForStarted(5000));
            // Waits until the new process reports the main program's name, so the restarter cannot
            // miss it.
            QTRY_COMPARE(ProcessControl::processName(running.processId()), QStringLiteral("CorvoDriver"));
        }

        // Started from some other current directory.
        Baskel baskel(app.path(), elsewhere.path());
        // Taken just before the launch, so the measured delay covers the restarter's whole wait.
        const qint64 startedAt = QDateTime::currentMSecsSinceEpoch();
        QVERIFY(baskel.start());

        const QList<QByteArray> lines = waitForRecord(record, 10000);
        // Exactly one start of the main program is expected.
        QCOMPARE(lines.size(), 1);
        if (alreadyRunning) {
            QVERIFY2(ProcessControl::processName(running.processId()) != QStringLiteral("CorvoDriver"),
                     "the running main program was not ended before the new one started");
            QTRY_COMPARE(running.state(), QProcess::NotRunning);
            // The old process did not exit by itself; it was ended from outside, which QProcess
            // reports as CrashExit.
            QCOMPARE(running.exitStatus(), QProcess::CrashExit);
        }

        const QList<QByteArray> fields = lines.first().split('|');
        QCOMPARE(fields.size(), 4);
        const qint64 delay = fields.at(0).toLongLong() - startedAt;
        // At least 900 ms allows a small tolerance on one second, and the 8000 ms ceiling allows
        // for slow machines. For example, a record at startedAt + 1050 gives a delay of 1050 and
        // passes.
        QVERIFY2(delay >= 900 && delay < 8000, qPrintable(QString::number(delay)));
        // The main program runs in the application folder, not in the restarter's own working
        // directory. The path is compared canonically because pwd -P resolves links.
        QCOMPARE(QString::fromLocal8Bit(fields.at(1)), QFileInfo(app.path()).canonicalFilePath());
        // The main program gets no arguments, so the count is "0" and the argument list is empty.
        QCOMPARE(fields.at(2), QByteArray("0"));
        QCOMPARE(fields.at(3), QByteArray());

        // No second tick, and the restarter waits to be ended by the new main program.
        QTest::qWait(1500);
        // 1500 ms after the first start, the record still holds a single line.
        QCOMPARE(waitForRecord(record, 100).size(), 1);
        QCOMPARE(baskel.process().state(), QProcess::Running);
    }

    void failedStartEndsWithError_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("main program missing") << false;
        // In this row the file exists but was written through QFile without execute permission, so
        // starting it fails.
        QTest::newRow("main program not executable") << true;
    }
    void failedStartEndsWithError()
    {
        QFETCH(bool, present);
        AppDirFixture app;
        QVERIFY(installBaskel(app.path()));
        if (present) {
            QFile plain(app.filePath(QStringLiteral("CorvoDriver")));
            QVERIFY(plain.open(QIODevice::WriteOnly));
            plain.write("#!/bin/sh\nexit 0\n");
        }
        Baskel baskel(app.path());
        QElapsedTimer clock;
        clock.start();
        QVERIFY(baskel.start());
        QVERIFY(baskel.process().waitForFinished(15000));
        QCOMPARE(baskel.process().exitStatus(), QProcess::NormalExit);
        QVERIFY(baskel.process().exitCode() != 0);
        // It gave the main program its second first.
        QVERIFY(clock.elapsed() >= 900);
    }

    void languageRowFollowsLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("row");
        QTest::newRow("Chinese") << "zh_CN.UTF-8" << 0;
        QTest::newRow("English") << "en_US.UTF-8" << 1;
        QTest::newRow("French") << "fr_FR.UTF-8" << 1;
        QTest::newRow("Japanese") << "ja_JP.UTF-8" << 1;
        QTest::newRow("C") << "C" << 1;
        QTest::newRow("Korean") << "ko_KR.UTF-8" << 2;
        QTest::newRow("Albanian, value 6") << "sq_AL.UTF-8" << 3;
        QTest::newRow("German") << "de_DE.UTF-8" << 4;
        QTest::newRow("Italian") << "it_IT.UTF-8" << 6;
        QTest::newRow("Spanish") << "es_ES.UTF-8" << 7;
        QTest::newRow("Dutch") << "nl_NL.UTF-8" << 8;
        QTest::newRow("Portuguese") << "pt_BR.UTF-8" << 9;
        QTest::newRow("Russian") << "ru_RU.UTF-8" << 10;
        QTest::newRow("Ukrainian") << "uk_UA.UTF-8" << 11;
    }
    void languageRowFollowsLocale()
    {
        QFETCH(QString, locale);
        QFETCH(int, row);
        AppDirFixture app;
        QVERIFY(installBaskel(app.path()));
        QJsonArray table;
        // Builds 12 rows, each with 212 empty entries, then "row<r>" at index 212 and "x" at 213,
        // so the logged text names the row that was chosen.
        for (int r = 0; r < 12; ++r) {
            QJsonArray entries;
            for (int i = 0; i < 212; ++i)
                entries.append(QString());
            entries.append(QStringLiteral("row%1").arg(r));
            entries.append(QStringLiteral("x"));
            table.append(entries);
        }
        QVERIFY(QDir(app.path()).mkpath(QStringLiteral("Language")));
        QFile file(app.filePath(QStringLiteral("Language/translate.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(table).toJson());
        file.close();

        Baskel baskel(app.path());
        baskel.setLocale(locale);
        // The restarter's debug log goes to standard error, so logLine has to read that channel.
        baskel.process().setReadChannel(QProcess::StandardError);
        QVERIFY(baskel.start());
        // The button text is entries 212 and 213 joined by '/'. For example, de_DE picks row 4, so
        // the log shows setButtonText "row4/x".
        QCOMPARE(baskel.logLine("setButtonText", 10000),
                 QStringLiteral("setButtonText \"row%1/x\"").arg(row).toUtf8());
    }

    void shipsItsTextTable()
    {
        QFile file(builtProgram("Language/translate.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray table = QJsonDocument::fromJson(file.readAll()).array();
        QCOMPARE(table.size(), 12);
        for (const auto &row : table) {
            // Every shipped row needs non-empty entries at 212 and 213.
            QVERIFY(!row.toArray().at(212).toString().isEmpty());
            QVERIFY(!row.toArray().at(213).toString().isEmpty());
        }
        QCOMPARE(table.at(0).toArray().at(212).toString(), QStringLiteral("登录"));
    }
};

QTEST_GUILESS_MAIN(TestBaskel)
#include "tst_baskel.moc"
