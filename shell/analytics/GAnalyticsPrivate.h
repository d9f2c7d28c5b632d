#pragma once

#include "shell/analytics/GAnalytics.h"

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

#include <atomic>

class QNetworkAccessManager;

struct QueryBuffer {
    QUrlQuery postQuery;
    QDateTime time;
    quint64 serial = 0; // tells a queued hit apart from a later one with the same text
};

class GAnalytics::Private : public QObject
{
    Q_OBJECT
public:
    explicit Private(GAnalytics *parent);
    ~Private() override;

    GAnalytics *q;
    QNetworkAccessManager *networkManager = nullptr;
    QTimer timer;
    QNetworkRequest request;
    // Set once, when the client is made.
    QString clientID;
    QString userID;
    QString appName;
    QString appVersion;
    QString screenResolution;
    QString dataSource = QStringLiteral("web");
    // Read by whichever thread logs.
    std::atomic<GAnalytics::LogLevel> logLevel{GAnalytics::Error};
    bool isSending = false;

    // Hits are built and queued on the caller's thread (the device thread among them) while
    // the GUI thread sends them and sets the properties: the queue and the texts a hit takes
    // from the properties are read and written under this lock only.
    mutable QMutex mutex;
    QList<QueryBuffer> messageQueue;
    QString trackingID;
    QString language;
    QString viewportSize;

    // A property text, read under the lock.
    QString text(const QString &member) const;
    // Stores a property text under the lock; false when it was unchanged.
    bool setText(QString &member, const QString &value);

    // The hit on the wire; set while its reply is outstanding so that a timer tick in the
    // meantime does not post it a second time.
    quint64 inFlightSerial = 0;
    QPointer<QNetworkReply> inFlightReply;

    void logMessage(GAnalytics::LogLevel level, const QString &message) const;
    QUrlQuery buildStandardPostQuery(const QString &type) const;
    void appendCustomValues(QUrlQuery &query, const QVariantMap &customValues) const;
    void enqueQueryWithCurrentTime(const QUrlQuery &query);
    void enqueQuery(const QUrlQuery &query, const QDateTime &time); // also used by tests
    int queueSize() const;
    QList<QueryBuffer> queuedHits() const;
    void setIsSending(bool state);

    QString getClientID();
    QString getUserID();
    QString getScreenResolution() const;
    QString getSystemInfo() const;
    QString getUserAgent() const;

    static QString identityFilePath();
    static QByteArray encodeBody(const QUrlQuery &query);
    // A hit waiting for a reply gives up after this long; the collector may hang.
    static constexpr int transferTimeout = 30000;
    static constexpr qint64 maxAgeMsec = 600000;

signals:
    void postNextMessage();

public slots:
    void postMessage();
    void postMessageFinished();
    void postMessageError(QNetworkReply::NetworkError code);

private:
    void removeHit(quint64 serial);
    quint64 m_nextSerial = 1;
};
