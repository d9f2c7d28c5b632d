/*
 * Queues usage hits from any thread and posts them one at a time from the object's own thread,
 * oldest first. Hits are assembled with buildStandardPostQuery and appendCustomValues, stamped
 * with a serial by enqueQuery, and taken off the queue only once a post settles. postMessage runs
 * on each 30-second timer tick or, after a success, through the queued postNextMessage signal.
 * While a reply is outstanding, inFlightSerial and inFlightReply keep a tick from posting a second
 * time. The queue and the property texts are shared with caller threads and touched only under
 * mutex.
 */
#include "shell/analytics/GAnalyticsPrivate.h"

#include "platform/ServiceSettings.h"
#include "platform/ini/IniFile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QLocale>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>
#include <QUuid>

GAnalytics::Private::Private(GAnalytics *parent)
    : QObject(parent)
    , q(parent)
{
    // The content type matches the form body that encodeBody builds; the user agent is worked out
    // once, here.
    request.setUrl(QUrl(ServiceSettings::analyticsCollectUrl()));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setHeader(QNetworkRequest::UserAgentHeader, getUserAgent());
    // A reply still unfinished after 30000 ms is aborted and reaches postMessageError with no HTTP
    // status, so its hit is dropped.
    request.setTransferTimeout(transferTimeout);

    appName = QCoreApplication::applicationName();
    appVersion = QCoreApplication::applicationVersion();
    // For example, a system locale "zh_CN" gives "zh-cn".
    language = QLocale::system().name().toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    screenResolution = getScreenResolution();
    clientID = getClientID();
    userID = getUserID();

    // Queued, so the next hit goes out from the event loop after the current slot returns; a run
    // of stale hits never nests calls on the stack.
    connect(this, &Private::postNextMessage, this, &Private::postMessage, Qt::QueuedConnection);
    // Later timer.start() calls with no argument restart the countdown with this same 30000 ms
    // interval.
    timer.start(30000);
    connect(&timer, &QTimer::timeout, this, &Private::postMessage);
    logMessage(GAnalytics::Info, QStringLiteral("init GAnalytics Private!"));
}

GAnalytics::Private::~Private()
{
    logMessage(GAnalytics::Info, QStringLiteral("~Private"));
}

void GAnalytics::Private::logMessage(GAnalytics::LogLevel level, const QString &message) const
{
    // With the default level Error (2), Info (1) and Debug (0) messages are dropped.
    if (level < logLevel)
        return;
    qDebug().noquote() << "[Analytics]" << message;
}

QString GAnalytics::Private::identityFilePath()
{
    // The client id and the user id share this file under separate keys.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/system/mouse.ini");
}

QString GAnalytics::Private::getClientID()
{
    // A missing key and an empty value both count as absent and lead to a new id.
    QString id = IniFile::value(identityFilePath(), QStringLiteral("GAnalytics-cid")).toString();
    if (!id.isEmpty()) {
        logMessage(GAnalytics::Info, QStringLiteral("get cid ") + id);
        return id;
    }
    // The default text form of a QUuid, with braces.
    id = QUuid::createUuid().toString();
    // Should the write fail, the id still serves this run; the next start makes another.
    if (!IniFile::setValue(identityFilePath(), QStringLiteral("GAnalytics-cid"), id))
        logMessage(GAnalytics::Error, QStringLiteral("cannot store GAnalytics-cid"));
    logMessage(GAnalytics::Info, QStringLiteral("create cid ") + id);
    return id;
}

QString GAnalytics::Private::getUserID()
{
    QString id = IniFile::value(identityFilePath(), QStringLiteral("GAnalytics-uid")).toString();
    if (!id.isEmpty()) {
        // These lines go straight to qDebug, so they print at any log level.
        qDebug().noquote() << "get uid " + id;
        return id;
    }
    id = QUuid::createUuid().toString();
    // Should the write fail, the id still serves this run; the next start makes another.
    if (!IniFile::setValue(identityFilePath(), QStringLiteral("GAnalytics-uid"), id))
        logMessage(GAnalytics::Error, QStringLiteral("cannot store GAnalytics-uid"));
    qDebug().noquote() << "create uid " + id;
    return id;
}

QString GAnalytics::Private::getScreenResolution() const
{
    // The cast fails under a plain QCoreApplication, which has no screens to ask; the result is
    // then "0x0".
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    const QSize size = screen ? screen->size() : QSize(0, 0);
    // A 1920 by 1080 primary screen gives "1920x1080".
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QString GAnalytics::Private::getSystemInfo() const
{
#ifdef Q_OS_WIN
    // Windows 8 and 8.1 share one text; versions not listed fall through to the text below.
    switch (QSysInfo::windowsVersion()) {
    case QSysInfo::WV_95: return QStringLiteral("Windows; Win 95");
    case QSysInfo::WV_98: return QStringLiteral("Windows; Win 98");
    case QSysInfo::WV_Me: return QStringLiteral("Windows; Win ME");
    case QSysInfo::WV_NT: return QStringLiteral("Windows; Win NT");
    case QSysInfo::WV_2000: return QStringLiteral("Windows; Windows NT 5.0");
    case QSysInfo::WV_XP: return QStringLiteral("Windows; Windows NT 5.1");
    case QSysInfo::WV_2003: return QStringLiteral("Windows; Win Server 2003");
    case QSysInfo::WV_VISTA: return QStringLiteral("Windows; Windows NT 6.0");
    case QSysInfo::WV_WINDOWS7: return QStringLiteral("Windows; Windows NT 6.1");
    case QSysInfo::WV_WINDOWS8:
    case QSysInfo::WV_WINDOWS8_1: return QStringLiteral("Windows; Windows NT 6.2");
    case QSysInfo::WV_WINDOWS10: return QStringLiteral("Windows; Windows NT 10.0");
    default: break;
    }
#endif
    // Also the result on every platform other than Windows.
    return QStringLiteral("Windows; unknown");
}

QString GAnalytics::Private::getUserAgent() const
{
    const QString name = QCoreApplication::applicationName();
    const QString version = QCoreApplication::applicationVersion();
    // For name "App" and version "2.1" on Windows 10 in locale zh_CN: "App_2.1/2.1 (Windows;
    // Windows NT 10.0; zh_CN) GAnalytics/1.0 (Qt/5.9.6)". The Qt part is fixed text and is not
    // read from the running library.
    const QString agent = QStringLiteral("%1/%2 (%3; %4) GAnalytics/1.0 (Qt/%5)")
                              .arg(name + QLatin1Char('_') + version, version, getSystemInfo(),
                                   QLocale::system().name(), QStringLiteral("5.9.6"));
    qDebug().noquote() << "-----------------:" + agent;
    return agent;
}

QString GAnalytics::Private::text(const QString &member) const
{
    // Returning by value takes the copy while the lock is held, so no other thread is assigning
    // the member at that moment.
    QMutexLocker lock(&mutex);
    return member;
}

bool GAnalytics::Private::setText(QString &member, const QString &value)
{
    QMutexLocker lock(&mutex);
    if (member == value)
        return false;
    member = value;
    return true;
}

QUrlQuery GAnalytics::Private::buildStandardPostQuery(const QString &type) const
{
    // All property texts are read under one lock, so a hit never mixes old and new values from a
    // setter running at the same time.
    QMutexLocker lock(&mutex);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("v"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("tid"), trackingID);
    query.addQueryItem(QStringLiteral("cid"), clientID);
    // The uid item is left out when the user id is empty.
    if (!userID.isEmpty())
        query.addQueryItem(QStringLiteral("uid"), userID);
    query.addQueryItem(QStringLiteral("t"), type);
    query.addQueryItem(QStringLiteral("ul"), language);
    query.addQueryItem(QStringLiteral("ds"), dataSource);
    query.addQueryItem(QStringLiteral("vp"), viewportSize);
    query.addQueryItem(QStringLiteral("sr"), screenResolution);
    return query;
}

void GAnalytics::Private::appendCustomValues(QUrlQuery &query, const QVariantMap &customValues) const
{
    // Keys come in sorted order; a key equal to a standard one is added as a second item, not a
    // replacement, and a value with no text form becomes empty.
    for (auto it = customValues.constBegin(); it != customValues.constEnd(); ++it)
        query.addQueryItem(it.key(), it.value().toString());
}

void GAnalytics::Private::enqueQueryWithCurrentTime(const QUrlQuery &query)
{
    enqueQuery(query, QDateTime::currentDateTime());
}

void GAnalytics::Private::enqueQuery(const QUrlQuery &query, const QDateTime &time)
{
    QMutexLocker lock(&mutex);
    QueryBuffer buffer;
    buffer.postQuery = query;
    buffer.time = time;
    // Serials start at 1, so 0 can stand for "no hit in flight" in inFlightSerial.
    buffer.serial = m_nextSerial++;
    messageQueue.append(buffer);
}

int GAnalytics::Private::queueSize() const
{
    QMutexLocker lock(&mutex);
    return messageQueue.size();
}

QList<QueryBuffer> GAnalytics::Private::queuedHits() const
{
    QMutexLocker lock(&mutex);
    // A copy, so a test can look at the hits without holding the lock.
    return messageQueue;
}

void GAnalytics::Private::setIsSending(bool state)
{
    // The signal fires only on a real change. No lock is taken: the flag is touched only from the
    // sending slots.
    if (isSending == state)
        return;
    isSending = state;
    emit q->isSendingChanged(state);
}

void GAnalytics::Private::removeHit(quint64 serial)
{
    QMutexLocker lock(&mutex);
    // A serial that is no longer queued leaves the queue unchanged.
    for (int i = 0; i < messageQueue.size(); ++i) {
        if (messageQueue.at(i).serial == serial) {
            messageQueue.removeAt(i);
            return;
        }
    }
}

// Every reserved character is percent-encoded, "+" included, so a label reaches the
// collector exactly as it was given.
QByteArray GAnalytics::Private::encodeBody(const QUrlQuery &query)
{
    QByteArray body;
    // Decoding fully first means each key and value is encoded exactly once: a label "a+b c" goes
    // out as "a%2Bb%20c".
    const auto items = query.queryItems(QUrl::FullyDecoded);
    for (const auto &item : items) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(item.first) + '=' + QUrl::toPercentEncoding(item.second);
    }
    return body;
}

void GAnalytics::Private::postMessage()
{
    // A tick that lands while a post is outstanding does nothing; the reply's slot moves the queue
    // on.
    if (inFlightSerial != 0)
        return; // the hit on the wire is still waiting for its reply

    QueryBuffer buffer;
    QString connection;
    {
        QMutexLocker lock(&mutex);
        if (messageQueue.isEmpty()) {
            // The lock is dropped before the signal, so a slot connected to isSendingChanged may
            // call setters that take the same mutex.
            lock.unlock();
            timer.start();
            setIsSending(false);
            return;
        }
        // The connection is kept alive only when another hit is waiting behind this one.
        connection = messageQueue.size() > 1 ? QStringLiteral("keep-alive") : QStringLiteral("close");
        // A copy: the hit stays queued until its post settles, so a refused post leaves it in
        // place.
        buffer = messageQueue.first();
    }

    const qint64 age = buffer.time.msecsTo(QDateTime::currentDateTime());
    // A hit queued 700000 ms ago is over the 600000 ms limit and is dropped unsent; the next one
    // follows.
    if (age > maxAgeMsec) {
        removeHit(buffer.serial);
        emit postNextMessage();
        return;
    }

    // The queue time goes on the copy only, so a retry computes it afresh.
    buffer.postQuery.addQueryItem(QStringLiteral("qt"), QString::number(age));
    request.setRawHeader("Connection", connection.toUtf8());
    const QByteArray body = encodeBody(buffer.postQuery);
    logMessage(GAnalytics::Info, QStringLiteral("send msg: ") + QString::fromUtf8(body));
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    if (!networkManager)
        networkManager = new QNetworkAccessManager(this);

    // Set before posting, so a tick arriving during the post already sees a hit in flight.
    inFlightSerial = buffer.serial;
    QNetworkReply *reply = networkManager->post(request, body);
    inFlightReply = reply;
    // A failing reply emits errorOccurred and then finished; inFlightReply lets whichever slot
    // settles it first leave the other nothing to do.
    connect(reply, &QNetworkReply::finished, this, &Private::postMessageFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &Private::postMessageError);
}

void GAnalytics::Private::postMessageFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    // Deletion is deferred, so the attributes below can still be read.
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A reply with no HTTP status gives 0, which counts as refused.
    const int httpStatusCode = status.toInt();
    logMessage(GAnalytics::Info, QStringLiteral("httpstatusCode: ") + QString::number(httpStatusCode));
    if (reply != inFlightReply)
        return; // already settled as a network error
    const quint64 serial = inFlightSerial;
    inFlightSerial = 0;
    inFlightReply = nullptr;

    // For example, 204 removes the hit and moves on; 503 keeps it for the next tick, 30 s later.
    if (httpStatusCode < 200 || httpStatusCode > 299) {
        // The collector answered but refused: keep the hit for a later tick.
        logMessage(GAnalytics::Error, QStringLiteral("Error posting message: ") + reply->errorString());
        timer.start();
        setIsSending(false);
        return;
    }
    logMessage(GAnalytics::Debug, QStringLiteral("Message sent"));
    // Removal goes by serial, since hits queued meanwhile sit behind it in the list.
    removeHit(serial);
    emit postNextMessage();
}

void GAnalytics::Private::postMessageError(QNetworkReply::NetworkError code)
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    logMessage(GAnalytics::Error, QStringLiteral("Error posting message: ") + QString::number(int(code)));
    // Errors from a reply that was already settled, or from an unknown sender, change nothing.
    if (!reply || reply != inFlightReply)
        return;
    // An HTTP answer with an error status is settled in postMessageFinished (the hit stays);
    // without any answer the hit is dropped.
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return;
    // Without an HTTP answer the hit is dropped and sending waits for the next tick.
    removeHit(inFlightSerial);
    inFlightSerial = 0;
    inFlightReply = nullptr;
    timer.start();
    setIsSending(false);
}
