#pragma once

#include "common/TestHttpServer.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QPair>
#include <QString>

// The account and storage side of the cloud service, kept as state behind a TestHttpServer:
// accounts, login tokens, e-mailed codes, uploaded files and the archives each account has
// registered per model word ("macro" for the macro archive). Scripted replies of the server
// still win over it. Every path of the account request family is answered:
//   login / register / updatePassword / findPassword / validatePassword / newPassword,
//   file upload (stored under "/files/<n>/<name>" of this server, fetched back by GET),
//   configuration and macro archive save and get, version.
// Requests that need a login answer 10011 for a token the state does not know.
class CloudServiceState
{
public:
    explicit CloudServiceState(TestHttpServer &server);
    ~CloudServiceState();
    CloudServiceState(const CloudServiceState &) = delete;
    CloudServiceState &operator=(const CloudServiceState &) = delete;

    void addAccount(const QString &email, const QString &password, const QString &nickname);
    bool hasAccount(const QString &email) const { return m_accounts.contains(email); }
    QString passwordOf(const QString &email) const { return m_accounts.value(email).password; }
    // A login token for the account, as a login would give it.
    QString issueToken(const QString &email);
    // Every token handed out so far stops working (the service's login time-out).
    void expireTokens() { m_tokens.clear(); }
    QString lastCaptcha(const QString &email) const { return m_captchas.value(email); }

    // The archive registered for the account under a model word or "macro"; empty when none.
    QString storedArchiveUrl(const QString &email, const QString &word) const;
    // Stores bytes as an uploaded file and registers them, as an upload and save would.
    QString storeArchive(const QString &email, const QString &word, const QByteArray &bytes, const QString &name);
    // Bytes of a file uploaded to this server, by its full URL; empty when unknown.
    QByteArray fileAt(const QString &url) const;

    void setVersion(const QString &versionType, const QString &version, const QString &url, const QString &date);

private:
    struct Account {
        QString password;
        QString nickname;
    };

    bool handle(const TestHttpServer::Request &request, TestHttpServer::Reply &reply);
    TestHttpServer::Reply account(const QByteArray &path, const QJsonObject &body, const QString &email);
    QString emailOfToken(const QByteArray &token) const { return m_tokens.value(QString::fromUtf8(token)); }
    QString storeFile(const QString &name, const QByteArray &bytes);

    TestHttpServer &m_server;
    QHash<QString, Account> m_accounts;            // e-mail -> account
    QHash<QString, QString> m_tokens;              // token -> e-mail
    QHash<QString, QString> m_captchas;            // e-mail -> code last sent
    QMap<QPair<QString, QString>, QString> m_archives; // (e-mail, word) -> file URL
    QHash<QByteArray, QByteArray> m_files;         // server path -> bytes
    QHash<QString, QJsonObject> m_versions;        // version type -> data
    int m_nextFile = 1;
    int m_nextToken = 1;
};
