#pragma once

#include <QApplication>
#include <QLockFile>
#include <QPointer>
#include <QString>

#include <memory>

class QLocalServer;

// One running copy per user and id. The first process takes a lock file beside a local
// socket of the same name and listens on it; a later process finds the lock taken and can
// hand the first one a text (sendMessage), which arrives there as messageReceived (queued, after
// the socket's handler). A lock left by a process that died is taken over, also one that names
// no owner at all once it has stayed so for a grace period (LockFileTakeover).
// Socket and lock live in the user's temporary folder.
class QtSingleApplication : public QApplication
{
    Q_OBJECT

public:
    QtSingleApplication(const QString &id, int &argc, char **argv);
    ~QtSingleApplication() override;

    QString id() const { return m_id; }
    // True when another process of this user holds the id.
    bool isRunning() const { return !m_primary; }
    // Delivers message to the running process; false when none took it within timeoutMs.
    bool sendMessage(const QString &message, int timeoutMs = 5000);

    // The window that activateWindow() raises.
    void setActivationWindow(QWidget *window) { m_activationWindow = window; }
    QWidget *activationWindow() const { return m_activationWindow; }

    // The socket name of an id for the current user.
    static QString serverName(const QString &id);

public slots:
    void activateWindow();

signals:
    void messageReceived(const QString &message);

private:
    void listen();
    void readConnection();

    QString m_id;
    std::unique_ptr<QLockFile> m_lock;
    bool m_primary = false;
    QLocalServer *m_server = nullptr;
    QPointer<QWidget> m_activationWindow;
};
