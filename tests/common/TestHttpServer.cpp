#include "TestHttpServer.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QCoreApplication>
#include <QUrl>

#include <memory>

#include <sys/socket.h>

namespace {

QByteArray findHeader(const TestHttpServer::HeaderList &headers, const QByteArray &name)
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

bool containsHeader(const TestHttpServer::HeaderList &headers, const QByteArray &name)
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

TestHttpServer::HeaderList parseHeaderLines(const QList<QByteArray> &lines)
{
    TestHttpServer::HeaderList headers;
    for (const QByteArray &line : lines) {
        const int colon = line.indexOf(':');
        if (colon > 0)
            headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return headers;
}

// Value of `key="..."` (or key=token) inside a header value such as Content-Disposition.
QByteArray headerParam(const QByteArray &value, const QByteArray &key)
{
    for (QByteArray item : value.split(';')) {
        item = item.trimmed();
        if (!item.startsWith(key + '='))
            continue;
        QByteArray v = item.mid(key.size() + 1);
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.mid(1, v.size() - 2);
        return v;
    }
    return QByteArray();
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

} // namespace

QByteArray TestHttpServer::Part::header(const QByteArray &n) const { return findHeader(headers, n); }
bool TestHttpServer::Part::hasHeader(const QByteArray &n) const { return containsHeader(headers, n); }
QByteArray TestHttpServer::Request::header(const QByteArray &n) const { return findHeader(headers, n); }
bool TestHttpServer::Request::hasHeader(const QByteArray &n) const { return containsHeader(headers, n); }

QList<QPair<QString, QString>> TestHttpServer::Request::queryItems() const
{
    QList<QPair<QString, QString>> items;
    if (rawQuery.isEmpty())
        return items;
    for (const QByteArray &pair : rawQuery.split('&')) {
        const int eq = pair.indexOf('=');
        const QByteArray key = eq < 0 ? pair : pair.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        items.append({QString::fromUtf8(QByteArray::fromPercentEncoding(key)),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return items;
}

QString TestHttpServer::Request::queryValue(const QString &key) const
{
    for (const auto &item : queryItems()) {
        if (item.first == key)
            return item.second;
    }
    return QString();
}

TestHttpServer::Reply TestHttpServer::Reply::json(const QByteArray &body, int status)
{
    return raw(status, body, "application/json");
}

TestHttpServer::Reply TestHttpServer::Reply::raw(int status, const QByteArray &body, const QByteArray &contentType)
{
    Reply r;
    r.status = status;
    r.body = body;
    r.headers.append({"Content-Type", contentType});
    return r;
}

TestHttpServer::Reply TestHttpServer::Reply::noReply()
{
    Reply r;
    r.action = Action::NoReply;
    return r;
}

TestHttpServer::Reply TestHttpServer::Reply::reset()
{
    Reply r;
    r.action = Action::Reset;
    return r;
}

TestHttpServer::Reply TestHttpServer::Reply::trickle(const QByteArray &body, int intervalMs)
{
    Reply r = raw(200, body, "application/octet-stream");
    r.trickleMs = intervalMs;
    return r;
}

TestHttpServer::Reply TestHttpServer::Reply::held() const
{
    Reply r = *this;
    r.action = Action::Hold;
    return r;
}

TestHttpServer::TestHttpServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &TestHttpServer::onNewConnection);
}

TestHttpServer::~TestHttpServer() = default;

bool TestHttpServer::start()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

quint16 TestHttpServer::port() const
{
    return m_server.serverPort();
}

QString TestHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void TestHttpServer::enqueueReply(const Reply &reply) { m_queue.append(reply); }
void TestHttpServer::setReply(const QByteArray &path, const Reply &reply) { m_byPath.insert(path, reply); }
void TestHttpServer::setHandler(const QByteArray &path, const Handler &handler) { m_handlers.insert(path, handler); }

int TestHttpServer::releaseHeld(const std::function<bool(const Request &)> &filter)
{
    int sent = 0;
    const QList<Held> held = m_held;
    m_held.clear();
    for (const Held &h : held) {
        if (filter && !filter(h.request)) {
            m_held.append(h);
            continue;
        }
        if (!h.socket)
            continue;
        Reply reply = h.reply;
        reply.action = Action::Respond;
        answer(h.socket, h.request, reply);
        ++sent;
    }
    return sent;
}

void TestHttpServer::serveFile(const QByteArray &path, const QByteArray &data, const QByteArray &contentType)
{
    m_files.insert(path, {data, contentType});
}

void TestHttpServer::clear()
{
    m_requests.clear();
    m_queue.clear();
    m_byPath.clear();
    m_handlers.clear();
    m_held.clear();
    m_files.clear();
}

bool TestHttpServer::waitForRequests(int count, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (m_requests.size() < count && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return m_requests.size() >= count;
}

void TestHttpServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        m_buffers.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void TestHttpServer::onReadyRead(QTcpSocket *socket)
{
    // Work on a copy: answering may close the socket, which drops its buffer entry.
    QPointer<QTcpSocket> guard(socket);
    QByteArray buffer = m_buffers.value(socket) + socket->readAll();
    Request request;
    while (takeRequest(buffer, request)) {
        m_requests.append(request);
        const Reply reply = replyFor(request);
        emit requestReceived();
        if (reply.action == Action::NoReply)
            continue;
        if (reply.action == Action::Hold) {
            m_held.append({guard, request, reply});
            continue;
        }
        if (reply.delayMs > 0) {
            QTimer::singleShot(reply.delayMs, this, [this, guard, request, reply] {
                if (guard)
                    answer(guard, request, reply);
            });
        } else {
            answer(socket, request, reply);
            if (!guard || guard->state() != QAbstractSocket::ConnectedState)
                return;
        }
    }
    if (guard && m_buffers.contains(socket))
        m_buffers[socket] = buffer;
}

bool TestHttpServer::takeRequest(QByteArray &buffer, Request &request)
{
    const int headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    for (QByteArray &line : lines)
        line = line.trimmed();
    const QList<QByteArray> requestLine = lines.takeFirst().split(' ');
    Request r;
    r.method = requestLine.value(0);
    r.target = requestLine.value(1);
    const int q = r.target.indexOf('?');
    r.path = q < 0 ? r.target : r.target.left(q);
    r.rawQuery = q < 0 ? QByteArray() : r.target.mid(q + 1);
    r.headers = parseHeaderLines(lines);
    const int length = findHeader(r.headers, "Content-Length").toInt();
    if (buffer.size() < headEnd + 4 + length)
        return false;
    r.body = buffer.mid(headEnd + 4, length);
    buffer.remove(0, headEnd + 4 + length);
    const QByteArray type = findHeader(r.headers, "Content-Type");
    if (type.startsWith("multipart/"))
        r.parts = parseMultipart(type, r.body);
    request = r;
    return true;
}

TestHttpServer::Reply TestHttpServer::replyFor(const Request &request)
{
    if (!m_queue.isEmpty())
        return m_queue.takeFirst();
    const auto byPath = m_byPath.constFind(request.path);
    if (byPath != m_byPath.constEnd())
        return *byPath;
    const auto handler = m_handlers.constFind(request.path);
    if (handler != m_handlers.constEnd())
        return (*handler)(request);
    Reply handled;
    if (m_fallback && m_fallback(request, handled))
        return handled;
    const auto file = m_files.constFind(request.path);
    if (file != m_files.constEnd() && (request.method == "GET" || request.method == "HEAD"))
        return Reply::raw(200, file->first, file->second);
    return Reply::raw(404, QByteArray());
}

void TestHttpServer::answer(QTcpSocket *socket, const Request &request, const Reply &reply)
{
    if (reply.action == Action::Reset) {
        // Linger 0: closing sends a reset instead of an orderly end.
        const struct linger hard = {1, 0};
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        socket->abort();
        return;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const auto &h : reply.headers)
        out += h.first + ": " + h.second + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    const bool close = request.header("Connection").compare("close", Qt::CaseInsensitive) == 0;
    if (close)
        out += "Connection: close\r\n";
    out += "\r\n";
    if (reply.trickleMs > 0 && request.method != "HEAD") {
        socket->write(out);
        // A timer of the socket: it stops when the client goes away.
        auto *drip = new QTimer(socket);
        auto sent = std::make_shared<int>(0);
        const QByteArray body = reply.body;
        connect(drip, &QTimer::timeout, socket, [socket, drip, sent, body, close] {
            socket->write(body.mid((*sent)++, 1));
            if (*sent < body.size())
                return;
            drip->stop();
            if (close)
                socket->disconnectFromHost();
        });
        drip->start(reply.trickleMs);
        return;
    }
    if (request.method != "HEAD")
        out += reply.body;
    socket->write(out);
    if (close)
        socket->disconnectFromHost();
}

QVector<TestHttpServer::Part> parseMultipart(const QByteArray &contentType, const QByteArray &body)
{
    QVector<TestHttpServer::Part> parts;
    const QByteArray boundary = headerParam(contentType, "boundary");
    if (boundary.isEmpty())
        return parts;
    const QByteArray delimiter = "--" + boundary;
    int pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--")
            break; // closing delimiter
        pos += 2; // CRLF after the delimiter
        const int next = body.indexOf("\r\n" + delimiter, pos);
        if (next < 0)
            break;
        const QByteArray chunk = body.mid(pos, next - pos);
        const int headEnd = chunk.indexOf("\r\n\r\n");
        TestHttpServer::Part part;
        if (headEnd >= 0) {
            QList<QByteArray> lines = chunk.left(headEnd).split('\n');
            for (QByteArray &line : lines)
                line = line.trimmed();
            part.headers = parseHeaderLines(lines);
            part.body = chunk.mid(headEnd + 4);
        } else {
            part.body = chunk;
        }
        const QByteArray disposition = part.header("Content-Disposition");
        part.name = headerParam(disposition, "name");
        part.fileName = headerParam(disposition, "filename");
        parts.append(part);
        pos = next + 2;
    }
    return parts;
}
