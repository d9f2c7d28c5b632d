#include "platform/process/ProcessControl.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace ProcessControl {

namespace {

const QString kExeSuffix = QStringLiteral(".exe");
// readlink() on /proc/<pid>/exe appends this when the file was removed or replaced while the
// program runs (an update, a rebuild); the process is still that program.
const QByteArray kDeletedSuffix = QByteArrayLiteral(" (deleted)");

QString procPath(qint64 pid, const char *entry)
{
    return QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(entry));
}

QList<qint64> allProcessIds()
{
    QList<qint64> ids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (ok && pid > 0)
            ids.append(pid);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Parent id from /proc/<pid>/stat; the command name in parentheses may itself hold spaces
// and parentheses, so the fields are read after the last ')'.
qint64 parentId(qint64 pid)
{
    QFile file(procPath(pid, "stat"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = file.readAll();
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    if (fields.size() < 2)
        return -1;
    bool ok = false;
    const qint64 ppid = fields.at(1).toLongLong(&ok);
    return ok ? ppid : -1;
}

// Real user id from /proc/<pid>/status, or -1.
qint64 ownerId(qint64 pid)
{
    QFile file(procPath(pid, "status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // /proc files report a size of 0, so read them whole rather than line by line.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("Uid:")) {
            const QList<QByteArray> fields = line.mid(4).simplified().split(' ');
            bool ok = false;
            const qint64 uid = fields.value(0).toLongLong(&ok);
            return ok ? uid : -1;
        }
    }
    return -1;
}

qint64 scopeRoot()
{
    bool ok = false;
    const qint64 root = qEnvironmentVariable("CORVO_PROCESS_SCOPE").toLongLong(&ok);
    return ok && root > 0 ? root : -1;
}

QList<qint64> restrictToScope(const QList<qint64> &ids, qint64 root)
{
    QHash<qint64, qint64> parents;
    for (qint64 pid : ids)
        parents.insert(pid, parentId(pid));
    QList<qint64> scoped;
    for (qint64 pid : ids) {
        // Bounded walk: a parent chain read while processes come and go could loop.
        qint64 p = pid;
        for (int depth = 0; p > 0 && depth < 4096; ++depth) {
            if (p == root) {
                scoped.append(pid);
                break;
            }
            p = parents.value(p, -1);
        }
    }
    return scoped;
}

// Still there under that name? A killed child that is not yet reaped is a zombie, whose
// executable no longer reads: it counts as gone.
bool stillRunningAs(qint64 pid, const QString &name)
{
    return processName(pid) == name;
}

} // namespace

QString executableNameFromImageName(const QString &imageName)
{
    if (imageName.size() > kExeSuffix.size() && imageName.endsWith(kExeSuffix, Qt::CaseInsensitive))
        return imageName.left(imageName.size() - kExeSuffix.size());
    return imageName;
}

QString programPathFromWindowsPath(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return path.left(slash + 1) + executableNameFromImageName(path.mid(slash + 1));
}

QList<qint64> processIds()
{
    const QList<qint64> ids = allProcessIds();
    const qint64 root = scopeRoot();
    return root > 0 ? restrictToScope(ids, root) : ids;
}

QString processName(qint64 pid)
{
    if (pid <= 0)
        return QString();
    const QByteArray link = QFile::encodeName(procPath(pid, "exe"));
    char buffer[PATH_MAX + 1];
    const ssize_t length = ::readlink(link.constData(), buffer, PATH_MAX);
    if (length <= 0)
        return QString();
    QByteArray target(buffer, int(length));
    if (target.endsWith(kDeletedSuffix))
        target.chop(kDeletedSuffix.size());
    const QString path = QFile::decodeName(target);
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QStringList processNameList()
{
    QStringList names;
    const QList<qint64> ids = processIds();
    for (qint64 pid : ids) {
        const QString name = processName(pid);
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QList<qint64> findProcesses(const QString &name)
{
    const QString wanted = executableNameFromImageName(name);
    QList<qint64> found;
    if (wanted.isEmpty())
        return found;
    const QList<qint64> ids = processIds();
    for (qint64 pid : ids) {
        if (processName(pid) == wanted)
            found.append(pid);
    }
    return found;
}

bool isProcessRunning(const QString &name)
{
    return !findProcesses(name).isEmpty();
}

bool endProcesses(const QString &name, int waitMs)
{
    const QString wanted = executableNameFromImageName(name);
    const qint64 self = qint64(::getpid());
    const qint64 user = qint64(::getuid());

    QList<qint64> ended;
    const QList<qint64> found = findProcesses(wanted);
    for (qint64 pid : found) {
        if (pid == self || ownerId(pid) != user)
            continue;
        if (::kill(pid_t(pid), SIGKILL) == 0 || errno == ESRCH)
            ended.append(pid);
        else
            qWarning() << "ProcessControl: cannot end" << wanted << pid << ::strerror(errno);
    }

    QElapsedTimer clock;
    clock.start();
    for (;;) {
        ended.erase(std::remove_if(ended.begin(), ended.end(),
                                   [&](qint64 pid) { return !stillRunningAs(pid, wanted); }),
                    ended.end());
        if (ended.isEmpty() || clock.elapsed() >= waitMs)
            break;
        QThread::msleep(10);
    }
    if (!ended.isEmpty())
        qWarning() << "ProcessControl:" << ended.size() << wanted << "still running after" << waitMs << "ms";

    // Any of the user's processes by that name left over (one that refused the signal, or one
    // that started meanwhile) means the job is not done.
    const QList<qint64> left = findProcesses(wanted);
    return std::none_of(left.begin(), left.end(),
                        [&](qint64 pid) { return pid != self && ownerId(pid) == user; });
}

bool startDetached(const QString &program, const QString &workingDirectory, qint64 *pid)
{
    const QString path = programPathFromWindowsPath(program);
    qint64 started = 0;
    // QProcess execs the file itself; no shell ever sees the path.
    if (!QProcess::startDetached(path, QStringList(), workingDirectory, &started)) {
        qWarning() << "ProcessControl: cannot start" << path;
        return false;
    }
    if (pid)
        *pid = started;
    return true;
}

} // namespace ProcessControl
