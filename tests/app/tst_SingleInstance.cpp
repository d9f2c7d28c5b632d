// The single-instance application object as the first copy runs it: a later copy's message
// arrives over the local socket, and the receiver shows a modal dialog for it while the
// sender hangs up.

#include "app/QtSingleApplication.h"

#include <QDataStream>
#include <QDialog>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QtTest>

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void senderHangsUpWhileTheReceiverShowsADialog()
    {
        auto *app = qobject_cast<QtSingleApplication *>(QCoreApplication::instance());
        QVERIFY(app && !app->isRunning());
        auto *server = app->findChild<QLocalServer *>();
        QVERIFY(server);

        QLocalSocket peer;
        QPointer<QLocalSocket> accepted;
        bool readHandlerDone = false;
        // Connected after the application's own handlers, so these run when theirs have.
        connect(server, &QLocalServer::newConnection, this, [&] {
            for (QLocalSocket *socket : server->findChildren<QLocalSocket *>()) {
                if (accepted || socket->state() != QLocalSocket::ConnectedState)
                    continue;
                accepted = socket;
                connect(socket, &QLocalSocket::readyRead, this, [&] { readHandlerDone = true; });
            }
        });

        QStringList received;
        bool deliveredAfterReadHandler = false;
        bool acceptedGoneDuringDialog = false;
        connect(app, &QtSingleApplication::messageReceived, this, [&](const QString &message) {
            received << message;
            deliveredAfterReadHandler = readHandlerDone;
            // As the window does: a modal dialog, which the user closes once the second copy
            // has had its answer and gone.
            QDialog dialog;
            QTimer look;
            connect(&look, &QTimer::timeout, &dialog, [&] {
                if (peer.state() == QLocalSocket::UnconnectedState && !accepted)
                    dialog.close();
            });
            look.start(10);
            QTimer::singleShot(5000, &dialog, &QDialog::close);
            QTimer::singleShot(0, &peer, [&] { peer.disconnectFromServer(); });
            dialog.exec();
            acceptedGoneDuringDialog = !accepted;
        });

        peer.connectToServer(QtSingleApplication::serverName(app->id()));
        QVERIFY(peer.waitForConnected(5000));
        QByteArray packet;
        QDataStream out(&packet, QIODevice::WriteOnly);
        out << QByteArray("CorvoDriver");
        peer.write(packet);

        QTRY_COMPARE(received, QStringList{"CorvoDriver"});
        QVERIFY(deliveredAfterReadHandler);
        // The dialog outlived the connection, and the program went on.
        QVERIFY(acceptedGoneDuringDialog);
        QTest::qWait(50);
        QVERIFY(!accepted);
    }
};

int main(int argc, char **argv)
{
    // The class under test is the application object itself; one per run and process.
    QtSingleApplication app(QStringLiteral("single-instance-test-%1").arg(QCoreApplication::applicationPid()),
                            argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SingleInstance.moc"
