#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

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
