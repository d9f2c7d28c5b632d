/*
 * Tests SystemParameters, which saves a mouse speed and a wheel-scroll line count in a settings
 * file and passes the speed on to a desktop settings tool. Each test gets a fresh temporary home:
 * XDG_CONFIG_HOME points into it, and PATH holds only its bin folder. By default that folder holds
 * a fake gsettings script that appends its arguments to desktop.txt, so tests can read back
 * exactly what the desktop was told. Values are checked through the getters, the raw file and that
 * record, including cases where the file is damaged, a write fails, or the tool is missing or
 * hangs.
 */
#include "common/FileTestSupport.h"
#include "common/ProcessTestSupport.h"
#include "platform/sysparam/DesktopPointerSettings.h"
#include "platform/sysparam/SystemParameters.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

class TestSystemParameters : public QObject
{
    Q_OBJECT

private:
    QScopedPointer<QTemporaryDir> m_home;
    QByteArray m_oldPath;

    // Starts at -100 and returns -100 on a failed read; -100 is outside the accepted range of 1 to
    // 20, so a failed getter shows up as a mismatch.
    int speed()
    {
        int value = -100;
        return SystemParameters::getMouseSpeed(&value) ? value : -100;
    }
    // Returns qint64 so both the unsigned 0xFFFFFFFF value and the -100 failure marker fit and
    // compare against the qint64 data columns.
    qint64 wheelLines()
    {
        UINT value = 0;
        return SystemParameters::getWheelScrollLines(&value) ? qint64(value) : -100;
    }
    QString desktopFile() const { return m_home->filePath("desktop.txt"); }
    // Puts a desktop settings tool with that body first on PATH; an empty body means none.
    void useDesktopTool(const QByteArray &body)
    {
        // Removing the whole folder first drops any script left by the previous call; remaking it
        // leaves an empty folder on PATH when the body is empty.
        QDir(m_home->filePath("bin")).removeRecursively();
        QVERIFY(QDir().mkpath(m_home->filePath("bin")));
        if (!body.isEmpty())
            QVERIFY(writeScript(m_home->filePath("bin/gsettings"), body));
    }
    void useRecordingDesktop()
    {
        // Each run of the tool adds exactly one line with all its arguments, so tests can count
        // calls by counting newlines; the path is single-quoted for the shell.
        useDesktopTool("echo \"$*\" >> '" + QFile::encodeName(desktopFile()) + "'\n");
    }

private slots:
    // PATH is saved once for the whole run, because every init() overwrites it and cleanup() does
    // not put it back.
    void initTestCase() { m_oldPath = qgetenv("PATH"); }
    void cleanupTestCase() { qputenv("PATH", m_oldPath); }

    // Resetting the pointer deletes the previous test's temporary folder, so no settings file or
    // desktop record carries over between tests.
    void init()
    {
        m_home.reset(new QTemporaryDir);
        QVERIFY(m_home->isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home->filePath("config")));
        // Only the test's bin folder is on PATH, so the desktop tool the code finds through PATH
        // is always the script written here.
        qputenv("PATH", QFile::encodeName(m_home->filePath("bin")));
        useRecordingDesktop();
    }
    // PATH stays pointed at the temporary folder until the next init() or cleanupTestCase().
    void cleanup() { qunsetenv("XDG_CONFIG_HOME"); }

    void valuesReadBackAndStayInRange_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("slowest") << 0 << qint64(1) << true;
        QTest::newRow("fastest") << 0 << qint64(20) << true;
        QTest::newRow("speed 0") << 0 << qint64(0) << false;
        QTest::newRow("speed 21") << 0 << qint64(21) << false;
        QTest::newRow("speed -1") << 0 << qint64(-1) << false;
        QTest::newRow("one line") << 1 << qint64(1) << true;
        QTest::newRow("1000 lines") << 1 << qint64(1000) << true;
        QTest::newRow("one screen") << 1 << qint64(0xFFFFFFFFu) << true;
        QTest::newRow("no lines") << 1 << qint64(0) << false;
        QTest::newRow("1001 lines") << 1 << qint64(1001) << false;
        // 0xFFFFFFFE sits just below the one accepted large value, so only the exact all-bits
        // value passes, not anything above 1000.
        QTest::newRow("almost all bits") << 1 << qint64(0xFFFFFFFEu) << false;
    }
    void valuesReadBackAndStayInRange()
    {
        QFETCH(int, kind);
        QFETCH(qint64, value);
        QFETCH(bool, accepted);
        const BOOL result = kind == 0 ? SystemParameters::setMouseSpeed(int(value))
                                      : SystemParameters::setWheelScrollLines(UINT(value));
        QCOMPARE(result, accepted ? TRUE : FALSE);
        // A refused set leaves the defaults, 10 for speed and 3 for lines, because each test
        // starts with no settings file.
        const qint64 expected = accepted ? value : (kind == 0 ? 10 : 3);
        QCOMPARE(kind == 0 ? qint64(speed()) : wheelLines(), expected);
        // The other value is untouched.
        QCOMPARE(kind == 0 ? wheelLines() : qint64(speed()), kind == 0 ? qint64(3) : qint64(10));
    }

    // Each unreadable or out-of-range entry falls back to its own default while a valid one is
    // kept; "one value" keeps speed 4 and defaults lines to 3.
    void damagedFileReadsAsDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("speed");
        QTest::addColumn<qint64>("lines");
        QTest::newRow("empty") << QByteArray() << 10 << qint64(3);
        QTest::newRow("not ours") << QByteArray("\x89PNG\r\n\x1a\n garbage") << 10 << qint64(3);
        QTest::newRow("one value") << QByteArray("[Mouse]\nMouseSpeed=4\n") << 4 << qint64(3);
        QTest::newRow("out of range") << QByteArray("MouseSpeed=99\nWheelScrollLines=-7\n") << 10 << qint64(3);
        QTest::newRow("not numbers") << QByteArray("MouseSpeed=fast\nWheelScrollLines=\n") << 10 << qint64(3);
        // The file stores the all-bits wheel value as -1, which reads back as 0xFFFFFFFF.
        QTest::newRow("one screen") << QByteArray("WheelScrollLines=-1\n") << 10 << qint64(0xFFFFFFFFu);
    }
    void damagedFileReadsAsDefaults()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, speed);
        QFETCH(qint64, lines);
        QVERIFY(writeRaw(SystemParameters::filePath(), content));
        // The speed read from the damaged file must survive the later rewrite below unchanged.
        QCOMPARE(this->speed(), speed);
        QCOMPARE(wheelLines(), lines);
        // A change rewrites the file whole and readable.
        QVERIFY(SystemParameters::setWheelScrollLines(9));
        QCOMPARE(this->speed(), speed);
        QCOMPARE(wheelLines(), qint64(9));
    }

    // Saves 6 and 5, then tries to save 15 and 50 while file writes are limited; the file, the
    // values and the desktop must all stay as before.
    void failedWriteKeepsTheOldValues()
    {
        QVERIFY(SystemParameters::setMouseSpeed(6));
        QVERIFY(SystemParameters::setWheelScrollLines(5));
        const QByteArray before = readRaw(SystemParameters::filePath());
        // The record is deleted so that any desktop call made during the failed saves would show
        // up as a new file.
        QFile::remove(desktopFile());
        {
            // The inner braces end the limit before the checks below run.
            FileSizeLimit limit(12);
            QVERIFY(limit.isValid());
            QCOMPARE(SystemParameters::setMouseSpeed(15), FALSE);
            QCOMPARE(SystemParameters::setWheelScrollLines(50), FALSE);
        }
        QCOMPARE(readRaw(SystemParameters::filePath()), before);
        QCOMPARE(speed(), 6);
        QCOMPARE(wheelLines(), qint64(5));
        // A value that was not saved is not handed to the desktop either.
        QVERIFY(!QFile::exists(desktopFile()));
        // Only SystemParameters.ini may remain in the settings folder, so a failed save leaves no
        // other file behind.
        QCOMPARE(QDir(QFileInfo(SystemParameters::filePath()).path()).entryList(QDir::Files),
                 QStringList{"SystemParameters.ini"});
    }

    // The desktop scale runs from -1 to 1 with 10 at 0: each step is 0.1, so 15 becomes (15 - 10)
    // / 10 = 0.5 and 1 becomes -0.9.
    void desktopHearsTheSpeedOnItsOwnScale_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<QString>("desktop");
        QTest::newRow("slowest") << 1 << "-0.9";
        QTest::newRow("middle") << 10 << "0";
        QTest::newRow("faster") << 15 << "0.5";
        QTest::newRow("fastest") << 20 << "1";
    }
    void desktopHearsTheSpeedOnItsOwnScale()
    {
        QFETCH(int, speed);
        QFETCH(QString, desktop);
        QVERIFY(SystemParameters::setMouseSpeed(speed));
        // Exactly one line is expected, so one set of the speed makes exactly one call to the
        // tool.
        QCOMPARE(readRaw(desktopFile()), ("set org.gnome.desktop.peripherals.mouse speed " + desktop + "\n").toUtf8());
        // Wheel lines have no desktop interface: saved only.
        QVERIFY(SystemParameters::setWheelScrollLines(8));
        // Still one line after the wheel change, so setting lines made no call.
        QCOMPARE(readRaw(desktopFile()).count('\n'), 1);
    }

    // Three ways the desktop side can fail: no tool on PATH, a tool that exits with an error, and
    // one that never returns.
    void desktopWithoutTheInterfaceIsNoError_data()
    {
        QTest::addColumn<QByteArray>("tool");
        QTest::newRow("no settings tool") << QByteArray();
        QTest::newRow("no such schema") << QByteArray("echo 'No such schema' >&2\nexit 1\n");
        // The script replaces itself with a 600-second sleep, ten times the time limit checked
        // below.
        QTest::newRow("tool hangs") << QByteArray("exec /bin/sleep 600\n");
    }
    void desktopWithoutTheInterfaceIsNoError()
    {
        QFETCH(QByteArray, tool);
        useDesktopTool(tool);
        QElapsedTimer clock;
        clock.start();
        // The setter still reports success and the value is saved even though the desktop side
        // failed.
        QCOMPARE(SystemParameters::setMouseSpeed(13), TRUE);
        QCOMPARE(speed(), 13);
        // A hanging tool is given up on, not waited for.
        QVERIFY(clock.elapsed() < 60000);
    }
};

QTEST_GUILESS_MAIN(TestSystemParameters)
#include "tst_SystemParameters.moc"
