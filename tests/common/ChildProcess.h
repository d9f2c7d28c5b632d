#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Child processes for tests that must see what a user sees: a write cut short by a file size
// limit, a program killed mid-save, a program run with no test override at all.

// Runs `writer` in a forked child whose file size limit is `limitBytes` (SIGXFSZ ignored, so
// a write past the limit fails as on a full disk instead of killing the child). Gives 1 when
// the writer reported success, 0 when it reported failure, -1 when the child did not end
// normally.
inline int runWithFileSizeLimit(rlim_t limitBytes, const std::function<bool()> &writer)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit;
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? limitBytes : std::min(limitBytes, limit.rlim_max);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(3);
        // _exit: the child must not run the test program's exit handlers.
        ::_exit(writer() ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return -1;
    return WEXITSTATUS(status);
}

// A test program copied into `dir`, so that `dir` is its application directory as for an
// installed program (no test override of the folder).
inline QString copyProgramInto(const QString &program, const QString &dir)
{
    const QString target = dir + QLatin1Char('/') + QFileInfo(program).fileName();
    QFile::remove(target);
    if (!QFile::copy(program, target))
        return QString();
    QFile::setPermissions(target, QFile::permissions(program) | QFileDevice::ExeOwner);
    return target;
}

// One started program with its standard output on a pipe. Ended (killed if need be) and
// reaped when the object goes.
class ChildProcess
{
public:
    ChildProcess(const QString &program, const QStringList &arguments, const QMap<QByteArray, QByteArray> &environment)
    {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0)
            return;
        // Everything exec needs is prepared before fork: the child of a threaded process may
        // only call async-signal-safe functions.
        std::vector<QByteArray> argStore{QFile::encodeName(program)};
        for (const QString &argument : arguments)
            argStore.push_back(argument.toUtf8());
        std::vector<char *> argv;
        for (QByteArray &a : argStore)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<QByteArray> envStore;
        for (char **e = environ; *e; ++e) {
            const QByteArray entry(*e);
            if (!environment.contains(entry.left(entry.indexOf('='))))
                envStore.push_back(entry);
        }
        for (auto it = environment.cbegin(); it != environment.cend(); ++it)
            envStore.push_back(it.key() + '=' + it.value());
        std::vector<char *> envp;
        for (QByteArray &e : envStore)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(out[1]);
        m_out = out[0];
    }
    ~ChildProcess()
    {
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            reap(0);
        }
        if (m_out >= 0)
            ::close(m_out);
    }
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    bool started() const { return m_pid > 0 && m_out >= 0; }
    pid_t pid() const { return m_pid; }

    // The next line of standard output (without its end), or a null text at its end.
    QByteArray readLine()
    {
        QByteArray line;
        char c;
        while (true) {
            const ssize_t n = ::read(m_out, &c, 1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return line.isEmpty() ? QByteArray() : line;
            if (c == '\n')
                return line.isEmpty() ? QByteArray("") : line;
            line += c;
        }
    }
    QByteArray readAll()
    {
        QByteArray all;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(m_out, buffer, sizeof buffer)) != 0) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                break;
            all.append(buffer, int(n));
        }
        return all;
    }

    // Waits until the child stops itself (SIGSTOP) or ends; true when it stopped.
    bool waitUntilStopped()
    {
        int status = 0;
        if (::waitpid(m_pid, &status, WUNTRACED) != m_pid)
            return false;
        if (WIFSTOPPED(status))
            return true;
        m_reaped = true;
        m_status = status;
        return false;
    }

    void killNow()
    {
        ::kill(m_pid, SIGKILL);
        reap(0);
    }

    // Waits for the end; -1 when the child was killed or did not end within `timeoutMs`
    // (a hang guard far beyond any sound run, not a measurement).
    int exitCode(int timeoutMs)
    {
        if (!m_reaped && !reap(timeoutMs)) {
            killNow();
            return -1;
        }
        return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
    }

private:
    bool reap(int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (true) {
            const pid_t done = ::waitpid(m_pid, &m_status, timeoutMs > 0 ? WNOHANG : 0);
            if (done == m_pid) {
                m_reaped = true;
                return true;
            }
            if (done < 0 && errno != EINTR)
                return false;
            if (timeoutMs > 0 && timer.hasExpired(timeoutMs))
                return false;
            if (timeoutMs > 0)
                QThread::msleep(5);
        }
    }

    pid_t m_pid = -1;
    int m_out = -1;
    int m_status = 0;
    bool m_reaped = false;
};
