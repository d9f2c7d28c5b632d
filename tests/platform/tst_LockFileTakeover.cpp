// When a lock file found in the way is taken over, and when it is left to its owner.

#include "common/ChildProcess.h"
#include "common/ProcessTestSupport.h"
#include "platform/LockFileTakeover.h"

#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/file.h>
#include <sys/stat.h>

using LockFileTakeover::Verdict;

Q_DECLARE_METATYPE(LockFileTakeover::Verdict)

namespace {

QByteArray ownerText(qint64 pid, const QString &host = QSysInfo::machineHostName())
{
    return QByteArray::number(pid) + "\nwriter\n" + host.toUtf8() + "\n";
}

} // namespace

class TestLockFileTakeover : public QObject
{
    Q_OBJECT

private slots:
    void verdicts_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("ageSeconds"); // negative: stamped in the future
        QTest::addColumn<bool>("flocked");   // by a live holder
        QTest::addColumn<Verdict>("verdict");
        const QByteArray live = ownerText(QCoreApplication::applicationPid());
        const QByteArray gone = ownerText(deadProcessId());
        const int old = LockFileTakeover::GraceMsec / 1000 + 60;

        QTest::newRow("empty, fresh") << QByteArray() << 0 << false << Verdict::Young;
        QTest::newRow("garbled, fresh") << QByteArray("not a lock\n") << 0 << false << Verdict::Young;
        QTest::newRow("empty, old") << QByteArray() << old << false << Verdict::Gone;
        QTest::newRow("garbled, old") << QByteArray("-3\n") << old << false << Verdict::Gone;
        // The clock set back after the lock was left.
        QTest::newRow("empty, stamped in the future") << QByteArray() << -old << false << Verdict::Gone;
        // Its owner stalled between locking and writing it.
        QTest::newRow("empty, old, locked") << QByteArray() << old << true << Verdict::Held;
        QTest::newRow("owner gone, fresh") << gone << 0 << false << Verdict::Gone;
        QTest::newRow("owner gone, locked") << gone << 0 << true << Verdict::Held;
        // Unlocked with a live owner: a file system without flock.
        QTest::newRow("live owner, old") << live << old << false << Verdict::Held;
        // The pid belongs to another machine sharing the folder.
        QTest::newRow("owner on another machine") << ownerText(deadProcessId(), QStringLiteral("elsewhere.invalid")) << old
                                                  << false << Verdict::Held;
    }
    void verdicts()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, ageSeconds);
        QFETCH(bool, flocked);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile lock(dir.filePath(QStringLiteral("a.lock")));
        QVERIFY(lock.open(QIODevice::ReadWrite | QIODevice::NewOnly));
        QCOMPARE(lock.write(content), qint64(content.size()));
        QVERIFY(lock.flush());
        if (ageSeconds != 0)
            QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
        if (flocked)
            QCOMPARE(::flock(lock.handle(), LOCK_EX | LOCK_NB), 0);

        QFETCH(Verdict, verdict);
        QCOMPARE(int(LockFileTakeover::removeIfOwnerGone(lock.fileName())), int(verdict));
        QCOMPARE(QFile::exists(lock.fileName()), verdict != Verdict::Gone);
    }

    // Nothing in the way, or something no lock is: neither blocks, and nothing is removed.
    void noLockInTheWay()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QCOMPARE(int(LockFileTakeover::removeIfOwnerGone(dir.filePath(QStringLiteral("none.lock")))), int(Verdict::Gone));
        const QString fifo = dir.filePath(QStringLiteral("fifo.lock"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QCOMPARE(int(LockFileTakeover::removeIfOwnerGone(fifo)), int(Verdict::Held));
        QVERIFY(QFileInfo(fifo).exists());
        QCOMPARE(int(LockFileTakeover::removeIfOwnerGone(dir.path())), int(Verdict::Held));
    }

    // Holders that keep passing the lock, never letting it be free: each is quick, so the wait
    // starts again with each of them, but not past the ceiling.
    void lockChangingHandsForeverIsGivenUpAtTheCeiling()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString lockPath = dir.filePath(QStringLiteral("MouseSetting.ini.lock"));
        const qint64 first = QDateTime::currentMSecsSinceEpoch() + 300;
        const qint64 end = first + 20000;
        std::vector<std::unique_ptr<ChildProcess>> holders;
        for (const QString turn : {"0", "1"}) {
            holders.push_back(std::make_unique<ChildProcess>(
                QStringLiteral(INI_SESSION_PROGRAM),
                QStringList{"pass", lockPath, turn, QString::number(first), "150", QString::number(end)},
                QMap<QByteArray, QByteArray>()));
            QVERIFY(holders.back()->started());
        }
        for (const auto &holder : holders)
            QCOMPARE(holder->readLine(), QByteArray("holding"));

        QLockFile lock(lockPath);
        lock.setStaleLockTime(0);
        QVERIFY(!LockFileTakeover::lockTakingOver(lock, lockPath, 1000, 4000));
        QVERIFY(QDateTime::currentMSecsSinceEpoch() < end);
    }
};

QTEST_GUILESS_MAIN(TestLockFileTakeover)
#include "tst_LockFileTakeover.moc"
