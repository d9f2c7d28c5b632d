#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QString>
#include <QTcpServer>

#include <utility>

// A service on 127.0.0.1 that speaks TLS with a self-signed certificate nobody vouches for.
// Every request that reaches it in the clear gets `reply` (raw HTTP) back. A client that
// checks the certificate never gets that far: `received` stays empty.
class UntrustedTlsServer : public QTcpServer
{
public:
    explicit UntrustedTlsServer(QByteArray reply)
        : m_reply(std::move(reply))
    {
    }

    bool start() { return listen(QHostAddress::LocalHost, 0); }
    QString baseUrl() const { return QStringLiteral("https://127.0.0.1:%1").arg(serverPort()); }
    // Made for these tests only (prime256v1, CN and address 127.0.0.1).
    static QSslCertificate certificate() { return QSslCertificate(QByteArray(
        "-----BEGIN CERTIFICATE-----\n"
        "MIIBkDCCATagAwIBAgIUYsTzxF5uA2Jm1hkRafs7pp96hNcwCgYIKoZIzj0EAwIw\n"
        "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNDE3MjM1MVoYDzIxMjYxMTIw\n"
        "MTcyMzUxWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
        "PQMBBwNCAARKiQqz/UuUAon/uaduBlKv9RYFH57DK2PrqISThVQptXwNrwRuepbd\n"
        "JkBXJcTo1G8efMYNMmUteNWcG1MvfMsGo2QwYjAdBgNVHQ4EFgQUty2FDDd2QFyg\n"
        "IDrquvzmY2s4KHYwHwYDVR0jBBgwFoAUty2FDDd2QFygIDrquvzmY2s4KHYwDwYD\n"
        "VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC\n"
        "IQC//NmtTZEil17hkLmmFhwz1p8fxc2fAdbKnCdZ3b4x0AIgPmaHIV1KdFWvEKgy\n"
        "W/MKG8oX5PacuF5CjUukeB0y6as=\n"
        "-----END CERTIFICATE-----\n")); }
    static QSslKey key() { return QSslKey(QByteArray(
        "-----BEGIN PRIVATE KEY-----\n"
        "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg970EwqNme3HeS6Z/\n"
        "2FniAfK2VeG2K7D29Vm4rbfMRgShRANCAARKiQqz/UuUAon/uaduBlKv9RYFH57D\n"
        "K2PrqISThVQptXwNrwRuepbdJkBXJcTo1G8efMYNMmUteNWcG1MvfMsG\n"
        "-----END PRIVATE KEY-----\n"), QSsl::Ec); }

    int connections = 0;
    QByteArray received;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        ++connections;
        socket->setLocalCertificate(certificate());
        socket->setPrivateKey(key());
        connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            received += socket->readAll();
            if (received.contains("\r\n\r\n"))
                socket->write(m_reply);
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        socket->startServerEncryption();
    }

private:
    QByteArray m_reply;
};
