#include "app/QtSingleApplication.h"

#include "platform/LockFileTakeover.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QWidget>

#include <unistd.h>

namespace {
// A message is a length-prefixed UTF-8 text; the receiver answers one byte when it has it.
constexpr char kAck = 'A';
} // namespace

QString QtSingleApplication::serverName(const QString &id)
{
    // Per user, so two users of one machine each get their own copy; hashed, so any id gives
    // a short and harmless file name.
    const QByteArray key = id.toUtf8() + '-' + QByteArray::number(uint(::getuid()));
    return QStringLiteral("corvo-single-")
           + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
}

QtSingleApplication::QtSingleApplication(const QString &id, int &argc, char **argv)
    : QApplication(argc, argv), m_id(id)
{
    const QString lockPath = QDir::temp().filePath(serverName(id) + QStringLiteral(".lock"));
    m_lock = std::make_unique<QLockFile>(lockPath);
    // Never given up on age alone: the lock is stale only when its owner is gone. An empty one
    // may be another start's, made this very moment, and is waited for until its grace passed.
    m_lock->setStaleLockTime(0);
    // A live holder is the first instance: no wait for it. Only a lock that someone keeps
    // touching without ever writing it stays young past twice its grace.
    m_primary = LockFileTakeover::lockTakingOver(*m_lock, lockPath, 0, 2 * LockFileTakeover::GraceMsec);
    if (m_primary)
        listen();
}

QtSingleApplication::~QtSingleApplication()
{
    if (m_server)
        m_server->close();
}

void QtSingleApplication::listen()
{
    const QString name = serverName(m_id);
    // We hold the lock, so a socket file of that name is a leftover of a crashed run.
    QLocalServer::removeServer(name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        qWarning() << "single instance: cannot listen on" << name << m_server->errorString();
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &QtSingleApplication::readConnection);
}

void QtSingleApplication::readConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QDataStream in(socket);
            in.startTransaction();
            QByteArray text;
            in >> text;
            if (!in.commitTransaction())
                return; // the rest is still on its way
            socket->write(&kAck, 1);
            socket->flush();
            // Delivered once this handler has returned: the receiver may run a dialog's event
            // loop, in which the sender hangs up and this socket is deleted.
            const QString message = QString::fromUtf8(text);
            QMetaObject::invokeMethod(
                this, [this, message] { emit messageReceived(message); }, Qt::QueuedConnection);
        });
    }
}

bool QtSingleApplication::sendMessage(const QString &message, int timeoutMs)
{
    if (m_primary)
        return false;
    QElapsedTimer clock;
    clock.start();
    const QString name = serverName(m_id);
    QLocalSocket socket;
    // The first process may hold the lock a moment before it listens: try again until the
    // time is up.
    for (;;) {
        socket.connectToServer(name);
        if (socket.waitForConnected(int(qMax<qint64>(1, timeoutMs - clock.elapsed()))))
            break;
        if (clock.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(50);
    }
    QByteArray packet;
    QDataStream out(&packet, QIODevice::WriteOnly);
    out << message.toUtf8();
    socket.write(packet);
    if (!socket.waitForBytesWritten(int(qMax<qint64>(1, timeoutMs - clock.elapsed()))))
        return false;
    while (socket.bytesAvailable() < 1) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || !socket.waitForReadyRead(int(left)))
            return false;
    }
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == kAck;
}

void QtSingleApplication::activateWindow()
{
    if (!m_activationWindow)
        return;
    m_activationWindow->setWindowState(m_activationWindow->windowState() & ~Qt::WindowMinimized);
    m_activationWindow->raise();
    m_activationWindow->activateWindow();
}
