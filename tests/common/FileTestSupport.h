#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Small file utilities for tests that work inside an AppDirFixture.

inline bool writeRaw(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

// A file written `ageSeconds` ago by its time stamp (negative: stamped in the future), as a
// lock left behind then would be.
inline bool writeAged(const QString &path, const QByteArray &bytes, int ageSeconds)
{
    if (!writeRaw(path, bytes))
        return false;
    QFile file(path);
    return ageSeconds == 0
           || (file.open(QIODevice::Append)
               && file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                   QFileDevice::FileModificationTime));
}

inline QByteArray readRaw(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Permission bits mean nothing to root, so a test that needs a read-only file or folder runs
// that part as an unprivileged user while this object lives. `openFolder` (the fixture's
// root) is opened to everyone so that user can reach the files below it.
class AsUnprivilegedUser
{
public:
    explicit AsUnprivilegedUser(const QString &openFolder)
    {
        if (::geteuid() != 0)
            return;
        ::chmod(QFile::encodeName(openFolder).constData(), 0777);
        m_switched = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    }
    ~AsUnprivilegedUser()
    {
        if (m_switched) {
            (void)::seteuid(0);
            (void)::setegid(0);
        }
    }
    AsUnprivilegedUser(const AsUnprivilegedUser &) = delete;
    AsUnprivilegedUser &operator=(const AsUnprivilegedUser &) = delete;

    // False when running as root without the right to change the user; the caller skips.
    bool permissionsApply() const { return ::geteuid() != 0; }

private:
    bool m_switched = false;
};

inline void setMode(const QString &path, mode_t mode)
{
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// Takes write permission from `path` (mode, e.g. 0555 for a folder) and runs the rest of the
// test as an unprivileged user while the object lives; the old mode comes back afterwards so
// the temporary folder can be removed even when the tests run without root rights.
class ReadOnlyForTest
{
public:
    ReadOnlyForTest(const QString &openFolder, const QString &path, mode_t mode)
        : m_mode(path, mode), m_user(openFolder)
    {
    }

    bool permissionsApply() const { return m_user.permissionsApply(); }

private:
    class ModeChange
    {
    public:
        ModeChange(const QString &path, mode_t mode) : m_path(QFile::encodeName(path))
        {
            struct stat old;
            m_saved = ::stat(m_path.constData(), &old) == 0;
            m_old = old.st_mode & 07777;
            ::chmod(m_path.constData(), mode);
        }
        ~ModeChange()
        {
            if (m_saved)
                ::chmod(m_path.constData(), m_old);
        }
        ModeChange(const ModeChange &) = delete;
        ModeChange &operator=(const ModeChange &) = delete;

    private:
        QByteArray m_path;
        bool m_saved = false;
        mode_t m_old = 0;
    };

    ModeChange m_mode;       // made first, undone last (as root again)
    AsUnprivilegedUser m_user;
};

// Files written while this lives may grow to `bytes` only; the write that goes beyond fails
// as it does on a full disk (SIGXFSZ ignored, so the call sees EFBIG).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_ok = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool isValid() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};
