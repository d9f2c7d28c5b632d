#include "platform/ini/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/LockFileTakeover.h"
#include "platform/ini/IniDocument.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTextCodec>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

// Far beyond the few milliseconds a writer holds the lock; the wait starts again each time the
// lock passes to another writer, up to the ceiling.
constexpr int LockWaitMsec = 5000;
constexpr int LockCeilingMsec = 30000;

QTextCodec *codecNamed(const char *codecName)
{
    return codecName ? QTextCodec::codecForName(codecName) : nullptr;
}

// The file's bytes as they are on disk now. A file that is not there reads as empty; false
// when one that is there cannot be read. Only the open tells whether it is there: a look at the
// path first (QFile::exists() on the object) can see no file for a moment while another writer
// renames its new one in, and the reader would then hand out defaults.
bool readText(const QString &path, QByteArray &text)
{
    text.clear();
    if (path.isEmpty())
        return true;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    text = file.readAll();
    return file.error() == QFileDevice::NoError;
}

IniDocument readDocument(const QString &path, const char *codecName)
{
    QByteArray text;
    if (!readText(path, text))
        qWarning() << "IniFile: cannot read" << path;
    return IniDocument(text, codecNamed(codecName));
}

// Every writer: `edit` applied to the file as it is on disk under the lock.
bool update(const QString &path, const char *codecName,
            const std::function<bool(IniDocument &)> &edit)
{
    // Threads of this process write one at a time, so none meets another's lock file in the
    // moment between its creation and its flock.
    static QMutex writers;
    QMutexLocker serial(&writers);

    if (path.isEmpty())
        return false;
    const QFileInfo file(path);
    if (!QDir().mkpath(file.absolutePath())) {
        qWarning() << "IniFile: cannot create the folder of" << path;
        return false;
    }
    const QString lockPath = file.absoluteFilePath() + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    // Its age alone says nothing about its holder: a lock of no live process is taken over,
    // an empty one once it has stayed empty longer than a writer takes to write it.
    lock.setStaleLockTime(0);
    if (!LockFileTakeover::lockTakingOver(lock, lockPath, LockWaitMsec, LockCeilingMsec)) {
        qWarning() << "IniFile: lock not free, nothing written" << lockPath << lock.error();
        return false;
    }

    QByteArray text;
    // A file that cannot be read would be replaced by the new keys alone.
    if (!readText(path, text)) {
        qWarning() << "IniFile: cannot read, nothing written" << path;
        return false;
    }
    IniDocument document(text, codecNamed(codecName));
    if (!edit(document)) {
        qWarning() << "IniFile: the change would not read back as written, or would alter other keys; nothing written" << path;
        return false;
    }
    if (document.text() == text)
        return true;
    return replaceFileAtomically(path, document.text());
}

} // namespace

namespace IniFile {

QStringList keys(const QString &path, const char *codecName)
{
    return readDocument(path, codecName).keys();
}

QVariant value(const QString &path, const QString &key, const QVariant &fallback,
               const char *codecName)
{
    return readDocument(path, codecName).value(key, fallback);
}

bool setValues(const QString &path, const QVariantMap &values, const char *codecName)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // As QSettings, which refuses an empty key.
        if (IniFormat::normalizedKey(it.key()).isEmpty()) {
            qWarning() << "IniFile: an empty key, nothing written" << path;
            return false;
        }
    }
    return update(path, codecName, [&](IniDocument &document) {
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (!document.setValue(it.key(), it.value()))
                return false;
        }
        return true;
    });
}

bool setValue(const QString &path, const QString &key, const QVariant &value, const char *codecName)
{
    return setValues(path, QVariantMap{{key, value}}, codecName);
}

bool remove(const QString &path, const QString &key, const char *codecName)
{
    return update(path, codecName, [&](IniDocument &document) { return document.remove(key); });
}

} // namespace IniFile
