#include "platform/LockFileTakeover.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LockFileTakeover {
namespace {

// QLockFile writes a few short lines; the pid and the host at their start are all that is read.
constexpr int TextBytes = 4096;
constexpr int PollMsec = 50;

enum class Owner { Live, Gone, Unnamed };

Owner namedOwner(const QByteArray &text)
{
    const QList<QByteArray> lines = text.split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).toLongLong(&ok);
    if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return Owner::Unnamed;
    // A pid says something only on the machine that wrote it (a folder shared over the network).
    const QByteArray host = lines.value(2);
    if (!host.isEmpty() && QString::fromUtf8(host) != QSysInfo::machineHostName())
        return Owner::Live;
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH ? Owner::Live : Owner::Gone;
}

// The file's first bytes; an error reads as nothing, which names no owner.
QByteArray readStart(int fd)
{
    QByteArray text(TextBytes, Qt::Uninitialized);
    int have = 0;
    while (have < TextBytes) {
        const ssize_t n = ::pread(fd, text.data() + have, size_t(TextBytes - have), off_t(have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return QByteArray();
        if (n == 0)
            break;
        have += int(n);
    }
    text.truncate(have);
    return text;
}

qint64 msecs(const timespec &t)
{
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

qint64 ageMsecs(const struct stat &file)
{
    timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return msecs(now) - msecs(file.st_mtim);
}

// Nothing written to it, and no other change to it, since `before`.
bool untouched(const struct stat &before, const struct stat &after)
{
    return before.st_size == after.st_size && before.st_mtim.tv_sec == after.st_mtim.tv_sec
           && before.st_mtim.tv_nsec == after.st_mtim.tv_nsec
           && before.st_ctim.tv_sec == after.st_ctim.tv_sec
           && before.st_ctim.tv_nsec == after.st_ctim.tv_nsec;
}

// Which lock file, as made and written, and the process it names: a lock taken anew by
// anyone is a new file, and QLockFile writes its owner once, right after making it.
QByteArray holderOf(const struct stat &file, const QByteArray &text)
{
    return QByteArray::number(qulonglong(file.st_dev)) + ':' + QByteArray::number(qulonglong(file.st_ino)) + ':'
           + QByteArray::number(qint64(file.st_mtim.tv_sec)) + '.' + QByteArray::number(qint64(file.st_mtim.tv_nsec))
           + ':' + text.left(text.indexOf('\n'));
}

// `holder`, when given, is set for a lock that is held.
Verdict judge(int fd, const QByteArray &path, const QString &lockPath, QByteArray *holder)
{
    struct stat seen = {};
    if (::fstat(fd, &seen) != 0 || !S_ISREG(seen.st_mode))
        return Verdict::Held;
    // Any other failure is a file system without flock: then the text alone decides.
    const bool flocked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    const QByteArray text = readStart(fd);
    if (holder)
        *holder = holderOf(seen, text);
    if (flocked)
        return Verdict::Held;
    const Owner owner = namedOwner(text);
    if (owner == Owner::Live)
        return Verdict::Held;
    // The clock set back makes an old lock look new: a time stamp in the future counts as old.
    if (owner == Owner::Unnamed && qAbs(ageMsecs(seen)) <= GraceMsec)
        return Verdict::Young;

    // Looked at again just before it goes: the path still names the file judged, and nobody
    // wrote to it meanwhile.
    struct stat now = {};
    struct stat atPath = {};
    if (::stat(path.constData(), &atPath) != 0)
        return errno == ENOENT ? Verdict::Gone : Verdict::Held;
    if (::fstat(fd, &now) != 0 || !untouched(seen, now) || atPath.st_dev != seen.st_dev
        || atPath.st_ino != seen.st_ino)
        return Verdict::Young; // look again
    if (::unlink(path.constData()) != 0)
        return errno == ENOENT ? Verdict::Gone : Verdict::Held;
    if (owner == Owner::Gone)
        qWarning() << "lock file of a process that is gone taken over:" << lockPath;
    else
        qWarning() << "lock file empty or unreadable for" << qAbs(ageMsecs(seen)) / 1000
                   << "s taken over:" << lockPath;
    return Verdict::Gone;
}

Verdict look(const QString &lockPath, QByteArray *holder)
{
    const QByteArray path = QFile::encodeName(lockPath);
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Verdict::Gone : Verdict::Held;
    const Verdict verdict = judge(fd, path, lockPath, holder);
    ::close(fd);
    return verdict;
}

} // namespace

Verdict removeIfOwnerGone(const QString &lockPath)
{
    return look(lockPath, nullptr);
}

bool lockTakingOver(QLockFile &lock, const QString &lockPath, int holderWaitMsec, int ceilingMsec)
{
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer held; // since the present holder was first seen
    QByteArray heldBy;
    bool toldWaiting = false;
    bool removedLast = false;
    for (;;) {
        if (lock.tryLock(0))
            return true;
        if (lock.error() != QLockFile::LockFailedError)
            return false;
        QByteArray holder;
        const Verdict verdict = look(lockPath, &holder);
        if (verdict == Verdict::Held && (!held.isValid() || holder != heldBy)) {
            held.start();
            heldBy = holder;
        }
        if ((verdict == Verdict::Held && held.elapsed() >= holderWaitMsec) || clock.elapsed() >= ceilingMsec)
            return false;
        if (verdict == Verdict::Young && !toldWaiting) {
            qDebug() << "lock file without an owner yet, waiting for one or for its grace to pass:"
                     << lockPath;
            toldWaiting = true;
        }
        // Straight back to the lock after a removal; a path that stays in the way (a link to
        // nowhere) is looked at no faster than the rest.
        if (verdict != Verdict::Gone || removedLast)
            QThread::msleep(PollMsec);
        removedLast = verdict == Verdict::Gone;
    }
}

} // namespace LockFileTakeover
