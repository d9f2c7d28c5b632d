/*
 * Seals and opens login tokens with libsodium's secretbox, using a random per-user key kept in a
 * file under the user's configuration folder. Both protect and unprotect first initialise
 * libsodium once. They then load the key through loadOrCreateKey, which creates the folder and the
 * key file on first use while holding the same mutex that guards the test override of the folder.
 * A sealed token is the marker followed by the base64 of the nonce, then the MAC and the
 * ciphertext, and unprotect splits it up in the same order.
 */
#include "platform/TokenProtection.h"

#include <QByteArray>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

#include <sodium.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kMarker = QStringLiteral("corvo-sealed:1:");
const QString kKeyFileName = QStringLiteral("token.key");

// Guards g_keyDirOverride and the whole load-or-create sequence, so two threads of this process
// never create a key at once.
QMutex g_mutex;
QString g_keyDirOverride;

// Loops because write may store fewer bytes than asked. An interrupted call (EINTR) is retried,
// and any other error fails.
bool writeAll(int fd, const unsigned char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

QString defaultKeyDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/CorvoDriver");
}

// The caller holds g_mutex.
QString keyDirectoryLocked()
{
    return g_keyDirOverride.isEmpty() ? defaultKeyDirectory() : g_keyDirOverride;
}

// Only a file of exactly crypto_secretbox_KEYBYTES bytes is used. A short, long or unreadable file
// gives an empty key, which makes protect and unprotect return empty text.
QByteArray readKeyFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray key = file.readAll();
    if (key.size() == crypto_secretbox_KEYBYTES)
        return key;
    qWarning() << "TokenProtection: key file has a wrong size, not used";
    return {};
}

// Reads the user's key, creating it on first use. Never logs key material.
QByteArray loadOrCreateKey()
{
    QMutexLocker lock(&g_mutex);
    const QString dir = keyDirectoryLocked();
    if (!QDir().mkpath(dir)) {
        qWarning() << "TokenProtection: cannot create key folder" << dir;
        return {};
    }
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    const QString keyPath = dir + QLatin1Char('/') + kKeyFileName;
    const QByteArray path = QFile::encodeName(keyPath);
    // An existing key file is never replaced, even one of the wrong size.
    if (QFile::exists(keyPath))
        return readKeyFile(keyPath);

    // Written whole under a temporary name and then linked to its own: a process killed
    // half-way leaves no short key file that would stop every later token, and link() fails
    // when another process made the key meanwhile, whose key then counts.
    QByteArray temporary = path + ".XXXXXX";
    // mkostemp replaces the XXXXXX with a unique suffix and creates the file exclusively, so
    // concurrent creators each write to a file of their own.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC); // mode 0600
    if (fd < 0) {
        qWarning() << "TokenProtection: cannot create key file";
        return {};
    }
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    const bool written = writeAll(fd, reinterpret_cast<const unsigned char *>(key.constData()), size_t(key.size()))
                         && ::fsync(fd) == 0;
    ::close(fd);
    const bool linked = written && ::link(temporary.constData(), path.constData()) == 0;
    // Saved before unlink, which may change errno.
    const int linkError = errno;
    ::unlink(temporary.constData());
    if (linked)
        return key;
    // EEXIST means another process linked its key first. Reading that file makes both processes
    // use one key.
    if (written && linkError == EEXIST)
        return readKeyFile(keyPath);
    qWarning() << "TokenProtection: cannot write key file";
    return {};
}

bool ensureSodium()
{
    // Runs once per process. A failure stays cached, so every later protect and unprotect returns
    // empty text.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

namespace TokenProtection {

QString keyDirectory()
{
    QMutexLocker lock(&g_mutex);
    return keyDirectoryLocked();
}

void setKeyDirectoryForTesting(const QString &dir)
{
    QMutexLocker lock(&g_mutex);
    g_keyDirOverride = dir;
}

bool isProtected(const QString &stored)
{
    return stored.startsWith(kMarker);
}

QString protect(const QString &token)
{
    if (token.isEmpty())
        return QString();
    if (!ensureSodium())
        return QString();
    const QByteArray key = loadOrCreateKey();
    if (key.isEmpty())
        return QString();

    const QByteArray plain = token.toUtf8();
    // The nonce comes first, and crypto_secretbox_easy writes the MAC and ciphertext right after
    // it. For example, a 10-byte token with a 24-byte nonce and a 16-byte MAC gives 50 bytes.
    QByteArray out(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plain.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    // A fresh random nonce per call, so sealing the same token twice gives different stored text.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(plain.constData()), size_t(plain.size()), nonce,
                          reinterpret_cast<const unsigned char *>(key.constData()));
    return kMarker + QString::fromLatin1(out.toBase64());
}

QString unprotect(const QString &stored)
{
    if (!isProtected(stored))
        return stored;
    if (!ensureSodium())
        return QString();
    const QByteArray sealed = QByteArray::fromBase64(stored.mid(kMarker.size()).toLatin1());
    const int overhead = int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
    // A text that decodes to fewer bytes than nonce plus MAC cannot hold even an empty token, so
    // it is refused before any key is loaded.
    if (sealed.size() < overhead)
        return QString();
    const QByteArray key = loadOrCreateKey();
    if (key.isEmpty())
        return QString();
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    QByteArray plain(sealed.size() - overhead, Qt::Uninitialized);
    // Everything after the nonce is the MAC plus ciphertext. Opening checks the MAC, and a
    // non-zero result means the wrong key or damaged bytes.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   size_t(sealed.size()) - crypto_secretbox_NONCEBYTES, nonce,
                                   reinterpret_cast<const unsigned char *>(key.constData()))
        != 0) {
        qWarning() << "TokenProtection: stored token does not open with this user's key";
        return QString();
    }
    return QString::fromUtf8(plain);
}

} // namespace TokenProtection
