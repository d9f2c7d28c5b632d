// Readers and writers of one ini file at once. A read while the file is replaced sees one
// version or the other. Writers meet at its "<file>.lock", as QSettings takes it: a lock another
// writer is making this moment is waited for, one left by a writer that is gone is taken over,
// and a lock that keeps changing hands is waited for as long as each holder is quick.

#include "common/ChildProcess.h"
#include "common/FileTestSupport.h"
#include "common/ProcessTestSupport.h"
#include "platform/ini/IniFile.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QSaveFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

#include <sys/file.h>

namespace {

// What a writer logs when it finds a lock that names no owner yet.
const QString kWaited = QStringLiteral("lock file without an owner yet");

QMutex logMutex;
QStringList logLines;

void keepLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    QMutexLocker locker(&logMutex);
    logLines << message;
}

bool logged(const QString &text)
{
    QMutexLocker locker(&logMutex);
    for (const QString &line : qAsConst(logLines)) {
        if (line.contains(text))
            return true;
    }
    return false;
}

// A lock's text as QLockFile writes it for the process pid of this program.
QByteArray ownerText(qint64 pid)
{
    return QByteArray::number(pid) + "\n" + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8()
           + "\n" + QSysInfo::machineHostName().toUtf8() + "\n";
}

// Joined however the test ends.
struct JoinedThread
{
    template <typename F>
    explicit JoinedThread(F work) : thread(work) {}
    ~JoinedThread()
    {
        if (thread.joinable())
            thread.join();
    }
    std::thread thread;
};

// A thread of this process writing `key` of `ini` in a loop until the object goes.
class LoopingWriter
{
public:
    LoopingWriter(const QString &ini, const QString &key)
        : m_thread([this, ini, key] {
            for (qint64 n = 1; !m_stop; ++n) {
                if (!IniFile::setValue(ini, key, n, "UTF-8"))
                    m_failed = true;
                m_writes = n;
            }
        })
    {
    }
    ~LoopingWriter() { m_stop = true; }
    qint64 writes() const { return m_writes; }
    bool failed() const { return m_failed; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_failed{false};
    std::atomic<qint64> m_writes{0};
    JoinedThread m_thread; // last: joined before the flags go
};

// The two helpers passing the lock of `ini` between them from a moment after now until
// `forMs` later, each turn `turnMs` long; with `holders` 1, one helper holds it all along.
struct LockPassers
{
    LockPassers(const QString &ini, int holders, qint64 turnMs, qint64 forMs)
    {
        first = QDateTime::currentMSecsSinceEpoch() + 300;
        end = first + forMs;
        for (int turn = 0; turn < holders; ++turn) {
            helpers.push_back(std::make_unique<ChildProcess>(
                QStringLiteral(INI_SESSION_PROGRAM),
                QStringList{"pass", ini + QStringLiteral(".lock"), QString::number(turn), QString::number(first),
                            QString::number(holders == 1 ? forMs : turnMs), QString::number(end)},
                QMap<QByteArray, QByteArray>()));
        }
    }
    // Both hold in turn by now.
    bool holding()
    {
        for (const auto &helper : helpers) {
            if (!helper->started() || helper->readLine() != "holding")
                return false;
        }
        return true;
    }
    bool endedWell()
    {
        for (const auto &helper : helpers) {
            if (helper->exitCode(30000) != 0)
                return false;
        }
        return true;
    }
    qint64 first = 0;
    qint64 end = 0;
    std::vector<std::unique_ptr<ChildProcess>> helpers;
};

} // namespace

class TestIniFileLock : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        {
            QMutexLocker locker(&logMutex);
            logLines.clear();
        }
        m_previous = qInstallMessageHandler(keepLog);
    }
    void cleanup() { qInstallMessageHandler(m_previous); }

    // The other writer has created the lock and not yet locked or written it: both must not go
    // on at once, and what it writes must not be lost.
    void lockBeingMadeIsWaitedFor()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString ini = dir.filePath(QStringLiteral("MouseSetting.ini"));
        QFile lock(ini + QStringLiteral(".lock"));
        QVERIFY(lock.open(QIODevice::ReadWrite | QIODevice::NewOnly));

        std::atomic<bool> done{false};
        std::atomic<bool> written{false};
        JoinedThread writer([&] {
            written = IniFile::setValue(ini, QStringLiteral("ours"), 2);
            done = true;
        });
        // Kept fresh until our writer has seen it, however slowly it gets there.
        QElapsedTimer clock;
        clock.start();
        while (!logged(kWaited) && !done && clock.elapsed() < 60000) {
            QVERIFY(lock.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime));
            QThread::msleep(20);
        }
        QVERIFY2(logged(kWaited), "the lock was not waited for");
        QVERIFY2(!done, "the writer took a lock that was being made");

        // The other writer goes on as QLockFile does (lock, owner), writes its key and lets go.
        QCOMPARE(::flock(lock.handle(), LOCK_EX), 0);
        const QByteArray owner = ownerText(QCoreApplication::applicationPid());
        QCOMPARE(lock.write(owner), qint64(owner.size()));
        QVERIFY(lock.flush());
        QSaveFile theirs(ini);
        QVERIFY(theirs.open(QIODevice::WriteOnly));
        theirs.write("[General]\ntheirs=1\n");
        QVERIFY(theirs.commit());
        lock.close();
        QVERIFY(QFile::remove(lock.fileName()));

        writer.thread.join();
        QVERIFY(written);
        QCOMPARE(IniFile::value(ini, QStringLiteral("theirs")).toInt(), 1);
        QCOMPARE(IniFile::value(ini, QStringLiteral("ours")).toInt(), 2);
        QVERIFY(!QFile::exists(lock.fileName()));
    }

    // Every version of the file holds the keys read here, so a read must never come back
    // with the caller's default or with fewer keys, however its open meets the other's rename.
    void readWhileAnotherWriterReplacesTheFile_data()
    {
        QTest::addColumn<bool>("otherProcess");
        QTest::newRow("another thread") << false;
        QTest::newRow("another process") << true;
    }
    void readWhileAnotherWriterReplacesTheFile()
    {
        QFETCH(bool, otherProcess);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString ini = dir.filePath(QStringLiteral("system.ini"));
        const QString email = QStringLiteral("user@example.com");
        QVERIFY(IniFile::setValues(ini, {{"INFO/email", email}, {"INFO/token", "t0k3n"}, {"selectConfigId", 3}, {"written", 0}},
                                   "UTF-8"));
        const QStringList keys = IniFile::keys(ini, "UTF-8");
        QCOMPARE(keys.size(), 4);

        std::unique_ptr<LoopingWriter> thread;
        std::unique_ptr<ChildProcess> process;
        if (otherProcess) {
            process = std::make_unique<ChildProcess>(QStringLiteral(INI_SESSION_PROGRAM),
                                                     QStringList{"write", ini, "written"}, QMap<QByteArray, QByteArray>());
            QVERIFY(process->started());
            QCOMPARE(process->readLine(), QByteArray("writing"));
        } else {
            thread = std::make_unique<LoopingWriter>(ini, QStringLiteral("written"));
            QTRY_VERIFY(thread->writes() > 0);
        }

        int defaults = 0;
        int shortLists = 0;
        for (int read = 0; read < 20000; ++read) {
            if (IniFile::value(ini, QStringLiteral("INFO/email"), QStringLiteral("absent"), "UTF-8").toString() != email)
                ++defaults;
            if (IniFile::keys(ini, "UTF-8") != keys)
                ++shortLists;
        }
        const qint64 writtenMeanwhile = IniFile::value(ini, QStringLiteral("written"), 0, "UTF-8").toLongLong();
        thread.reset();
        process.reset();
        QCOMPARE(defaults, 0);
        QCOMPARE(shortLists, 0);
        // The reads did meet the other's writes.
        QVERIFY2(writtenMeanwhile > 100, qPrintable(QString::number(writtenMeanwhile)));
    }

    void lockOfNoLiveWriterIsTakenOverAtOnce_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("ageSeconds");
        QTest::newRow("owner gone") << ownerText(deadProcessId()) << 0;
        QTest::newRow("empty, left long ago") << QByteArray() << 3600;
        QTest::newRow("garbled, left long ago") << QByteArray("not a lock\n") << 3600;
    }
    void lockOfNoLiveWriterIsTakenOverAtOnce()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, ageSeconds);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString ini = dir.filePath(QStringLiteral("MouseSetting.ini"));
        const QString lock = ini + QStringLiteral(".lock");
        QVERIFY(writeAged(lock, content, ageSeconds));

        QVERIFY(IniFile::setValue(ini, QStringLiteral("ours"), 2));
        QCOMPARE(IniFile::value(ini, QStringLiteral("ours")).toInt(), 2);
        QVERIFY(!QFile::exists(lock));
        QVERIFY(!logged(kWaited));
    }

    // Two other writers pass the lock between them for longer than one writer may hold it, with
    // no moment free: ours waits its turn, since each of them lets go quickly.
    void lockChangingHandsIsWaitedFor()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString ini = dir.filePath(QStringLiteral("MouseSetting.ini"));
        QVERIFY(IniFile::setValue(ini, QStringLiteral("theirs"), 1));
        LockPassers passers(ini, 2, 150, 8000);
        QVERIFY(passers.holding());

        QVERIFY(IniFile::setValue(ini, QStringLiteral("ours"), 2));
        QVERIFY(QDateTime::currentMSecsSinceEpoch() >= passers.end);
        QVERIFY(passers.endedWell());
        QCOMPARE(IniFile::value(ini, QStringLiteral("ours")).toInt(), 2);
        QCOMPARE(IniFile::value(ini, QStringLiteral("theirs")).toInt(), 1);
    }

    // Many programs writing one file at once, each its own key over and over: every write gets
    // its turn, and none undoes another's.
    void manyWritersAtOnceEachGetTheirTurn()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString ini = dir.filePath(QStringLiteral("system.ini"));
        // Large enough that each write holds the lock for a while.
        QByteArray filler("[PATH]\n");
        constexpr int Paths = 5000;
        for (int i = 0; i < Paths; ++i)
            filler += "path" + QByteArray::number(i) + "=/opt/corvo/some/folder/" + QByteArray::number(i) + '\n';
        QVERIFY(writeRaw(ini, filler));
        QVERIFY(filler.size() > 150000);

        constexpr int Writers = 16;
        constexpr int Writes = 10;
        std::vector<std::unique_ptr<ChildProcess>> writers;
        for (int i = 0; i < Writers; ++i) {
            writers.push_back(std::make_unique<ChildProcess>(
                QStringLiteral(INI_SESSION_PROGRAM),
                QStringList{"write", ini, QStringLiteral("INFO/writer%1").arg(i), QString::number(Writes)},
                QMap<QByteArray, QByteArray>()));
            QVERIFY(writers.back()->started());
        }
        for (const auto &writer : writers)
            QCOMPARE(writer->exitCode(120000), 0);
        for (int i = 0; i < Writers; ++i)
            QCOMPARE(IniFile::value(ini, QStringLiteral("INFO/writer%1").arg(i), 0, "UTF-8").toInt(), Writes);
        QCOMPARE(IniFile::keys(ini, "UTF-8").size(), Paths + Writers);
    }

    // One writer keeping the lock far past what a write takes: ours gives up while it still
    // holds it, and writes nothing.
    void lockKeptByOneHolderIsGivenUp()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString ini = dir.filePath(QStringLiteral("MouseSetting.ini"));
        QVERIFY(IniFile::setValue(ini, QStringLiteral("theirs"), 1));
        const QByteArray before = readRaw(ini);
        LockPassers holder(ini, 1, 0, 12000);
        QVERIFY(holder.holding());

        QVERIFY(!IniFile::setValue(ini, QStringLiteral("ours"), 2));
        QVERIFY(QDateTime::currentMSecsSinceEpoch() < holder.end);
        QCOMPARE(readRaw(ini), before);
        QVERIFY(holder.endedWell());
    }

private:
    QtMessageHandler m_previous = nullptr;
};

QTEST_GUILESS_MAIN(TestIniFileLock)
#include "tst_IniFileLock.moc"
