#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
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
//   2. else the reply set for the request's path with setReply();
//   3. else what the installed handler answers (the stateful service of CloudServiceState);
//   4. else a file stored with serveFile() (GET/HEAD of its path);
//   5. else 404 with an empty body.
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

    enum class Action { Respond, NoReply, Reset };

    struct Reply {
        int status = 200;
        HeaderList headers;
        QByteArray body;
        int delayMs = 0;
        Action action = Action::Respond;

        static Reply json(const QByteArray &body, int status = 200);
        static Reply raw(int status, const QByteArray &body, const QByteArray &contentType = "text/plain");
        static Reply noReply();
        static Reply reset();
    };

    explicit TestHttpServer(QObject *parent = nullptr);
    ~TestHttpServer() override;

    bool start();
    quint16 port() const;
    QString baseUrl() const; // "http://127.0.0.1:<port>", no trailing slash

    void enqueueReply(const Reply &reply);
    void setReply(const QByteArray &path, const Reply &reply);
    void serveFile(const QByteArray &path, const QByteArray &data, const QByteArray &contentType = "application/octet-stream");
    // Answers requests no scripted reply took; returns false to pass a request on.
    using Handler = std::function<bool(const Request &request, Reply &reply)>;
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    void clear(); // forget requests and every scripted reply

    QVector<Request> requests() const { return m_requests; }
    int requestCount() const { return m_requests.size(); }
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
    QMap<QByteArray, QPair<QByteArray, QByteArray>> m_files; // path -> (data, content type)
    Handler m_handler;
};

// Splits a multipart/form-data body by the boundary of its Content-Type.
QVector<TestHttpServer::Part> parseMultipart(const QByteArray &contentType, const QByteArray &body);
