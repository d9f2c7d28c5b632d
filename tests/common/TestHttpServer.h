#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QUrlQuery>
#include <QVector>

#include <functional>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 (random port) standing in for the cloud service and
// the analytics collector in tests. It records every request as it arrived and answers
// from replies the test scripts:
//   1. replies queued with enqueueReply(), oldest first, whatever the path;
//   2. else the reply set for the request's path with setReply(), or made for the request
//      by the handler set for its path with setHandler();
//   3. else what the fallback handler answers (the stateful service of CloudServiceState);
//   4. else a file stored with serveFile() (GET/HEAD of its path);
//   5. else 404 with an empty body.
// A reply whose action is Hold waits until releaseHeld() sends it, so a test decides the
// order in which the answers of several requests arrive.
// Requests need a Content-Length when they carry a body (Qt always sends one).
class TestHttpServer : public QObject
{
    Q_OBJECT
public:
    using HeaderList = QList<QPair<QByteArray, QByteArray>>;

    struct Part {
        HeaderList headers;
        QByteArray name;     // from Content-Disposition
        QByteArray fileName; // from Content-Disposition, empty when absent
        QByteArray body;
        QByteArray header(const QByteArray &name) const;
        bool hasHeader(const QByteArray &name) const;
    };

    struct Request {
        QByteArray method;
        QByteArray target;   // as on the request line, path and query still encoded
        QByteArray path;     // encoded path, without the query
        QByteArray rawQuery; // encoded query, without "?"
        HeaderList headers;  // names as sent
        QByteArray body;
        QVector<Part> parts; // multipart/form-data bodies only

        QByteArray header(const QByteArray &name) const; // first match, any letter case
        bool hasHeader(const QByteArray &name) const;
        // Every value of the query, fully decoded (UTF-8), in order.
        QList<QPair<QString, QString>> queryItems() const;
        QString queryValue(const QString &key) const;
    };

    enum class Action { Respond, NoReply, Reset, Hold };

    struct Reply {
        int status = 200;
        HeaderList headers;
        QByteArray body;
        int delayMs = 0;
        int trickleMs = 0; // > 0: the body goes one byte at a time, this far apart
        Action action = Action::Respond;

        static Reply json(const QByteArray &body, int status = 200);
        static Reply raw(int status, const QByteArray &body, const QByteArray &contentType = "text/plain");
        static Reply noReply();
        static Reply reset();
        // The whole length announced, then one byte of `body` every `intervalMs`: a reply
        // that never stalls long enough for a time-out counted from the last byte.
        static Reply trickle(const QByteArray &body, int intervalMs);
        // This reply, sent only when releaseHeld() is called.
        Reply held() const;
    };
    using Handler = std::function<Reply(const Request &request)>;

    explicit TestHttpServer(QObject *parent = nullptr);
    ~TestHttpServer() override;

    bool start();
    quint16 port() const;
    QString baseUrl() const; // "http://127.0.0.1:<port>", no trailing slash

    void enqueueReply(const Reply &reply);
    void setReply(const QByteArray &path, const Reply &reply);
    void setHandler(const QByteArray &path, const Handler &handler);
    // Sends the held replies, oldest first, to those of their requests still connected;
    // `filter` picks the requests whose replies go now (all when empty).
    int releaseHeld(const std::function<bool(const Request &)> &filter = nullptr);
    int heldCount() const { return m_held.size(); }
    void serveFile(const QByteArray &path, const QByteArray &data, const QByteArray &contentType = "application/octet-stream");
    // Answers requests no scripted reply took; returns false to pass a request on.
    using FallbackHandler = std::function<bool(const Request &request, Reply &reply)>;
    void setFallbackHandler(FallbackHandler handler) { m_fallback = std::move(handler); }
    void clear(); // forget requests and every scripted reply

    QVector<Request> requests() const { return m_requests; }
    int requestCount() const { return m_requests.size(); }
    // The requests whose path starts with `prefix`, oldest first.
    QVector<Request> requestsTo(const QByteArray &prefix) const
    {
        QVector<Request> found;
        for (const Request &request : m_requests) {
            if (request.path.startsWith(prefix))
                found.append(request);
        }
        return found;
    }
    Request lastRequest() const { return m_requests.isEmpty() ? Request() : m_requests.last(); }
    // Runs the event loop until `count` requests have arrived or the time is up.
    bool waitForRequests(int count, int timeoutMs = 5000);

signals:
    void requestReceived();

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    bool takeRequest(QByteArray &buffer, Request &request);
    Reply replyFor(const Request &request);
    void answer(QTcpSocket *socket, const Request &request, const Reply &reply);

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QVector<Request> m_requests;
    QList<Reply> m_queue;
    QMap<QByteArray, Reply> m_byPath;
    QMap<QByteArray, Handler> m_handlers;
    struct Held {
        QPointer<QTcpSocket> socket;
        Request request;
        Reply reply;
    };
    QList<Held> m_held;
    QMap<QByteArray, QPair<QByteArray, QByteArray>> m_files; // path -> (data, content type)
    FallbackHandler m_fallback;
};

// Splits a multipart/form-data body by the boundary of its Content-Type.
QVector<TestHttpServer::Part> parseMultipart(const QByteArray &contentType, const QByteArray &body);
