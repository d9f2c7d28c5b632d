// Writers of one ini file meet at its "<file>.lock", as QSettings takes it. A lock another
// writer is making this moment is waited for; one left by a writer that is gone is taken over.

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

private:
    QtMessageHandler m_previous = nullptr;
};

QTEST_GUILESS_MAIN(TestIniFileLock)
#include "tst_IniFileLock.moc"
