#include "profile/IniFile.h"

#include "platform/LockFileTakeover.h"
#include "profile/FileHelpers.h"
#include "profile/IniFormat.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTextCodec>

#include <algorithm>

namespace {

// Far beyond the few milliseconds a writer holds the lock.
constexpr int LockWaitMsec = 5000;

QTextCodec *codecNamed(const char *codecName)
{
    return codecName ? QTextCodec::codecForName(codecName) : nullptr;
}

// The file as it is on disk now. A file that is not there reads as empty; false when one
// that is there cannot be read.
bool readContents(const QString &path, QTextCodec *codec, IniFormat::Contents &contents)
{
    QFile file(path);
    if (path.isEmpty() || !file.exists()) {
        contents = IniFormat::Contents();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    contents = IniFormat::parse(text, codec);
    return true;
}

// Every writer: the keys of `values` set, the keys and groups of `removed` gone, all merged
// into the file as it is on disk under the lock.
bool update(const QString &path, const QVariantMap &values, const QStringList &removed,
            const char *codecName)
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
    if (!LockFileTakeover::lockTakingOver(lock, lockPath, LockWaitMsec)) {
        qWarning() << "IniFile: lock not free, nothing written" << lockPath << lock.error();
        return false;
    }

    QTextCodec *codec = codecNamed(codecName);
    IniFormat::Contents contents;
    // A file that cannot be read would be replaced by the new keys alone.
    if (!readContents(path, codec, contents) || !contents.wellFormed) {
        qWarning() << "IniFile: cannot read, nothing written" << path;
        return false;
    }
    if (contents.utf8Marked)
        codec = QTextCodec::codecForName("UTF-8");
    for (const QString &key : removed) {
        const QString name = IniFormat::normalizedKey(key);
        const QString below = name + QLatin1Char('/');
        for (auto it = contents.values.begin(); it != contents.values.end();) {
            if (name.isEmpty() || it.key() == name || it.key().startsWith(below))
                it = contents.values.erase(it);
            else
                ++it;
        }
        contents.kept.erase(std::remove_if(contents.kept.begin(), contents.kept.end(),
                                           [&](const IniFormat::KeptLine &line) {
                                               return name.isEmpty() || line.key.startsWith(below);
                                           }),
                            contents.kept.end());
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString key = IniFormat::normalizedKey(it.key());
        if (!key.isEmpty()) // as QSettings, which refuses an empty key
            contents.values.insert(key, it.value());
    }
    return replaceFileAtomically(path, IniFormat::compose(contents, codec));
}

} // namespace

namespace IniFile {

QVariantMap values(const QString &path, const char *codecName)
{
    IniFormat::Contents contents;
    if (!readContents(path, codecNamed(codecName), contents))
        qWarning() << "IniFile: cannot read" << path;
    return contents.values;
}

QVariant value(const QString &path, const QString &key, const QVariant &fallback,
               const char *codecName)
{
    const QVariantMap all = values(path, codecName);
    const auto it = all.constFind(IniFormat::normalizedKey(key));
    return it == all.cend() ? fallback : it.value();
}

bool setValues(const QString &path, const QVariantMap &values, const char *codecName)
{
    return update(path, values, QStringList(), codecName);
}

bool setValue(const QString &path, const QString &key, const QVariant &value, const char *codecName)
{
    return setValues(path, QVariantMap{{key, value}}, codecName);
}

bool remove(const QString &path, const QString &key, const char *codecName)
{
    return update(path, QVariantMap(), QStringList{key}, codecName);
}

} // namespace IniFile
