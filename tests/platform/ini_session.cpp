// Another process at one ini file, for the tests of readers and writers that meet there.
//   write <ini> <key> [<count>]
//          writes the key through the program's writer in a loop, values 1, 2, ..., until
//          killed or <count> writes are done; prints "writing" after the first write; exit
//          status 2 as soon as a write is refused
//   set <ini> <key> <value> <address space MiB, 0 for none>
//          one write under that limit of its address space; exit status 0 when it was
//          written, 1 when the writer refused it
//   pass <lock> <turn> <first ms> <turn ms> <end ms>
//          one of two holders passing the lock of an ini file between them: holds it in the
//          turns of its parity (0 or 1) from <first ms> on (ms since the epoch, the same for
//          both), each <turn ms> long, until <end ms>, then lets go. It takes the lock from
//          the other as QLockFile would have made it, as a new file flocked and naming this
//          process, but put in place by a rename over the other's: so the lock is never free
//          between them, and only its holder changes. Prints "holding" at its first turn.
#include "platform/ini/IniFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int writeInALoop(const QString &ini, const QString &key, qint64 count)
{
    for (qint64 n = 1; count <= 0 || n <= count; ++n) {
        if (!IniFile::setValue(ini, key, n, "UTF-8"))
            return 2;
        if (n == 1) {
            std::printf("writing\n");
            std::fflush(stdout);
        }
    }
    return 0;
}

int setUnderLimit(const QString &ini, const QString &key, const QString &value, qulonglong mebibytes)
{
    if (mebibytes > 0) {
        const rlim_t bytes = rlim_t(mebibytes) << 20;
        const struct rlimit limit = {bytes, bytes};
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            return 3;
    }
    return IniFile::setValue(ini, key, value, "UTF-8") ? 0 : 1;
}

// A lock file as QLockFile writes it, flocked, in place at `lock`; its descriptor, or -1.
int takeOver(const QByteArray &lock)
{
    const QByteArray made = lock + '.' + QByteArray::number(qint64(::getpid()));
    const int fd = ::open(made.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    const QByteArray owner = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                             + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n'
                             + QSysInfo::machineHostName().toUtf8() + '\n';
    if (::flock(fd, LOCK_EX) != 0 || ::write(fd, owner.constData(), size_t(owner.size())) != owner.size()
        || ::rename(made.constData(), lock.constData()) != 0) {
        ::close(fd);
        ::unlink(made.constData());
        return -1;
    }
    return fd;
}

void sleepUntil(qint64 msSinceEpoch)
{
    const qint64 left = msSinceEpoch - QDateTime::currentMSecsSinceEpoch();
    if (left > 0)
        QThread::msleep(ulong(left));
}

int passTheLock(const QByteArray &lock, int parity, qint64 first, qint64 turnMs, qint64 end)
{
    int held = -1;
    bool told = false;
    for (qint64 turn = parity; first + turn * turnMs < end; turn += 2) {
        sleepUntil(first + turn * turnMs);
        const int fd = takeOver(lock);
        if (fd < 0)
            return 2;
        if (held >= 0)
            ::close(held);
        held = fd;
        if (!told) {
            std::printf("holding\n");
            std::fflush(stdout);
            told = true;
        }
    }
    sleepUntil(end);
    if (held >= 0) {
        // Removed only while it is still ours: the other may have taken it last.
        struct stat mine = {};
        struct stat atPath = {};
        if (::fstat(held, &mine) == 0 && ::stat(lock.constData(), &atPath) == 0 && mine.st_dev == atPath.st_dev
            && mine.st_ino == atPath.st_ino)
            ::unlink(lock.constData());
        ::close(held);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    if (mode == QLatin1String("write") && (args.size() == 3 || args.size() == 4))
        return writeInALoop(args.at(1), args.at(2), args.value(3).toLongLong());
    if (mode == QLatin1String("set") && args.size() == 5)
        return setUnderLimit(args.at(1), args.at(2), args.at(3), args.at(4).toULongLong());
    if (mode == QLatin1String("pass") && args.size() == 6)
        return passTheLock(QFile::encodeName(args.at(1)), args.at(2).toInt(), args.at(3).toLongLong(),
                           args.at(4).toLongLong(), args.at(5).toLongLong());
    std::fprintf(stderr, "usage: write <ini> <key> [<count>] | set <ini> <key> <value> <MiB> | pass <lock> <turn> "
                         "<first ms> <turn ms> <end ms>\n");
    return 64;
}
