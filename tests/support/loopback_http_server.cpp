#include "loopback_http_server.h"

#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <deque>
#include <optional>

namespace TestSupport {

// --- requests and answers --------------------------------------------------------

QByteArray HttpRequest::path() const
{
    // For "/a?b=1" the mark is at 2, giving "/a"; a target without '?' is returned whole.
    const qsizetype mark = target.indexOf('?');
    return mark < 0 ? target : target.left(mark);
}

QByteArray HttpRequest::query() const
{
    const qsizetype mark = target.indexOf('?');
    // "/a?" and "/a" both give an empty query.
    return mark < 0 ? QByteArray() : target.mid(mark + 1);
}

QByteArray HttpRequest::header(QByteArrayView name) const
{
    // Linear search, so with repeated header names the first one sent wins.
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool HttpRequest::hasHeader(QByteArrayView name) const
{
    for (const auto& header : headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

HttpAnswer HttpAnswer::json(QByteArray body, int status)
{
    return text(std::move(body), status, "application/json");
}

HttpAnswer HttpAnswer::text(QByteArray body, int status, QByteArray contentType)
{
    HttpAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    answer.headers.append({"Content-Type", std::move(contentType)});
    return answer;
}

HttpAnswer HttpAnswer::redirect(QByteArray location, int status)
{
    HttpAnswer answer;
    answer.status = status;
    // A redirect has no body; `start` adds "Content-Length: 0" when it is sent.
    answer.headers.append({"Location", std::move(location)});
    return answer;
}

HttpAnswer HttpAnswer::silence()
{
    HttpAnswer answer;
    // Status stays 200 here but is never sent, because `start` returns before writing a head.
    answer.ending = Ending::silence;
    return answer;
}

HttpAnswer HttpAnswer::hangUp()
{
    HttpAnswer answer;
    answer.ending = Ending::hangUp;
    return answer;
}

HttpAnswer& HttpAnswer::withHeader(QByteArray name, QByteArray value)
{
    // The header is appended, not replaced: adding "Content-Type" to a `json` answer sends two
    // such headers.
    headers.append({std::move(name), std::move(value)});
    return *this;
}

HttpAnswer& HttpAnswer::after(std::chrono::milliseconds wait)
{
    delay = wait;
    return *this;
}

HttpAnswer& HttpAnswer::withBodyAfter(std::chrono::milliseconds wait)
{
    bodyDelay = wait;
    return *this;
}

// --- shared state ----------------------------------------------------------------

struct LoopbackHttpServer::State {
    mutable QMutex mutex;
    QList<HttpRequest> requests;
    std::deque<HttpAnswer> queue;
    Handler handler;
    int connections = 0;

    // The request is recorded before its answer is chosen, so `requestCount` also counts requests
    // that get silence or a hang-up. The handler is copied under the lock and called after
    // unlocking. A slow handler therefore never blocks the test thread's `requests()` or
    // `setHandler()`.
    HttpAnswer answerTo(const HttpRequest& request)
    {
        Handler ask;
        {
            QMutexLocker lock(&mutex);
            requests.append(request);
            if (!queue.empty()) {
                HttpAnswer answer = std::move(queue.front());
                queue.pop_front();
                return answer;
            }
            ask = handler;
        }
        if (ask)
            return ask(request);
        return HttpAnswer::text("not found", 404);
    }
};

// --- parsing -----------------------------------------------------------------------

namespace {

// If a buffer grows past 64 KiB without a blank line ending the head, the request is malformed
// rather than waited for.
constexpr qsizetype maxHeadBytes = 64 * 1024;

enum class Parse { incomplete, complete, malformed };

// Reads a chunked body that starts at `from`; its end goes to `end`.
Parse readChunked(const QByteArray& buffer, qsizetype from, QByteArray& body, qsizetype& end)
{
    // Trace for "5\r\nhello\r\n0\r\n\r\n": size 5 is read, "hello" is appended and `at` skips it
    // plus its CRLF. Size 0 is then read, the empty trailer line follows, and `end` is set just
    // past it.
    qsizetype at = from;
    for (;;) {
        const qsizetype lineEnd = buffer.indexOf("\r\n", at);
        if (lineEnd < 0)
            return Parse::incomplete;
        QByteArray sizeText = buffer.mid(at, lineEnd - at);
        // A chunk extension is dropped: "7;ext=1" gives size 7.
        if (const qsizetype extension = sizeText.indexOf(';'); extension >= 0)
            sizeText.truncate(extension);
        bool ok = false;
        // Sizes are hexadecimal, so "a" is 10; an unparsable size makes the request malformed.
        const qsizetype size = sizeText.trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0)
            return Parse::malformed;
        at = lineEnd + 2;
        if (size == 0) {
            // Trailers, if any, end with an empty line.
            for (;;) {
                const qsizetype trailerEnd = buffer.indexOf("\r\n", at);
                if (trailerEnd < 0)
                    return Parse::incomplete;
                const bool empty = trailerEnd == at;
                at = trailerEnd + 2;
                if (empty) {
                    end = at;
                    return Parse::complete;
                }
            }
        }
        // The chunk data and its CRLF must both be buffered. The CRLF is skipped without being
        // checked.
        if (buffer.size() < at + size + 2)
            return Parse::incomplete;
        body += buffer.mid(at, size);
        at += size + 2;
    }
}

// Takes one complete request off the front of the buffer.
Parse takeRequest(QByteArray& buffer, HttpRequest& request)
{
    // Nothing is removed from the buffer unless the result is complete, so an incomplete request
    // is parsed again from the start once more bytes arrive.
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return buffer.size() > maxHeadBytes ? Parse::malformed : Parse::incomplete;
    // Lines are split on '\n' and trimmed, which drops each '\r'.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    // The request line must have exactly three space-separated parts, so "GET /a b HTTP/1.1" is
    // malformed.
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1."))
        return Parse::malformed;

    HttpRequest parsed;
    parsed.method = requestLine[0];
    parsed.target = requestLine[1];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // A header line with no colon, or with a colon first, rejects the whole request.
        if (colon <= 0)
            return Parse::malformed;
        parsed.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }

    const qsizetype bodyStart = headEnd + 4;
    qsizetype end = bodyStart;
    // Chunked encoding takes precedence over Content-Length. With neither, the request has no body
    // and ends at the blank line.
    if (parsed.header("Transfer-Encoding").toLower().contains("chunked")) {
        const Parse result = readChunked(buffer, bodyStart, parsed.body, end);
        if (result != Parse::complete)
            return result;
    } else if (parsed.hasHeader("Content-Length")) {
        bool ok = false;
        const qsizetype length = parsed.header("Content-Length").toLongLong(&ok);
        if (!ok || length < 0)
            return Parse::malformed;
        if (buffer.size() < bodyStart + length)
            return Parse::incomplete;
        parsed.body = buffer.mid(bodyStart, length);
        end = bodyStart + length;
    }
    // Only this request's bytes are removed; any pipelined request behind it stays in the buffer.
    buffer.remove(0, end);
    request = std::move(parsed);
    return Parse::complete;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    // Codes not listed still get a phrase, for example "HTTP/1.1 418 Status".
    default: return "Status";
    }
}

// Case-insensitive lookup on an answer's headers, used to tell whether the test already set
// Content-Length.
bool hasHeader(const HttpHeaders& headers, QByteArrayView name)
{
    for (const auto& header : headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// One client connection: requests are answered one at a time, in order.
class Connection : public QObject {
public:
    // The connection becomes the socket's parent and deletes itself on disconnect, which also
    // frees the socket. Its parent is the worker, so connections still open are destroyed with it.
    Connection(QTcpSocket* socket, std::shared_ptr<LoopbackHttpServer::State> state, QObject* parent)
        : QObject(parent), m_socket(socket), m_state(std::move(state))
    {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, &Connection::read);
        connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    }

private:
    void read()
    {
        m_buffer += m_socket->readAll();
        next();
    }

    void next()
    {
        // While an answer is pending or delayed, new bytes only accumulate. After the body is
        // written, `next` runs again, which keeps answers in request order.
        if (m_busy)
            return;
        HttpRequest request;
        switch (takeRequest(m_buffer, request)) {
        case Parse::incomplete:
            return;
        case Parse::malformed:
            // A malformed request gets a 400 and the connection is closed; any bytes still
            // buffered are never parsed.
            m_socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            m_socket->disconnectFromHost();
            return;
        case Parse::complete:
            break;
        }
        // Busy is set before the answer's delay starts, so requests arriving during the delay wait
        // their turn.
        m_busy = true;
        const bool isHead = request.method == "HEAD";
        HttpAnswer answer = m_state->answerTo(request);
        // With a positive delay, the timer uses `this` as its context, so a connection closed
        // meanwhile never runs `start`.
        later(answer.delay, [this, answer = std::move(answer), isHead] { start(answer, isHead); });
    }

    void start(const HttpAnswer& answer, bool isHead)
    {
        switch (answer.ending) {
        case HttpAnswer::Ending::silence:
            return; // stays busy: nothing more is answered on this connection
        case HttpAnswer::Ending::hangUp:
            // After a hang-up, busy stays set; the disconnect then deletes the connection.
            m_socket->disconnectFromHost();
            return;
        case HttpAnswer::Ending::respond:
            break;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
        for (const auto& [name, value] : answer.headers)
            head += name + ": " + value + "\r\n";
        // Content-Length is the body's size unless the answer sets one: a `json` answer of "{}"
        // gets 2. HEAD answers advertise the full length while sending no body.
        if (!hasHeader(answer.headers, "Content-Length"))
            head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        if (answer.closeAfter)
            head += "Connection: close\r\n";
        head += "\r\n";
        m_socket->write(head);
        // The head is flushed before the body delay, so a client sees the head and then waits
        // `bodyDelay` for the body.
        m_socket->flush();
        later(answer.bodyDelay, [this, body = isHead ? QByteArray() : answer.body, close = answer.closeAfter] {
            m_socket->write(body);
            m_socket->flush();
            // Clearing busy and calling `next` answers a pipelined request already in the buffer
            // without waiting for new bytes.
            m_busy = false;
            if (close)
                m_socket->disconnectFromHost();
            else
                next();
        });
    }

    template <class F>
    void later(std::chrono::milliseconds wait, F&& work)
    {
        // A zero delay runs the work at once, inside the caller's call stack.
        if (wait.count() <= 0)
            work();
        else
            QTimer::singleShot(wait, this, std::forward<F>(work));
    }

    QTcpSocket* m_socket;
    std::shared_ptr<LoopbackHttpServer::State> m_state;
    QByteArray m_buffer;
    bool m_busy = false;
};

} // namespace

// --- the server's thread -------------------------------------------------------------

class LoopbackHttpServer::Worker : public QObject {
public:
    explicit Worker(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    quint16 listen()
    {
        // The `QTcpServer` is a child of the worker and is created on the worker's thread. Port 0
        // lets the system pick a free port. A failure to listen ends the whole test process.
        m_server = new QTcpServer(this);
        QObject::connect(m_server, &QTcpServer::newConnection, this, &Worker::accept);
        if (!m_server->listen(QHostAddress::LocalHost, 0))
            qFatal("The loopback HTTP server cannot listen: %s", qPrintable(m_server->errorString()));
        return m_server->serverPort();
    }

private:
    void accept()
    {
        // Each signal may announce several sockets, so all pending ones are taken. The count is
        // changed under the mutex because the test thread reads it.
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            {
                QMutexLocker lock(&m_state->mutex);
                ++m_state->connections;
            }
            new Connection(socket, m_state, this);
        }
    }

    std::shared_ptr<State> m_state;
    QTcpServer* m_server = nullptr;
};

LoopbackHttpServer::LoopbackHttpServer() : m_state(std::make_shared<State>()), m_thread(std::make_unique<QThread>())
{
    m_thread->setObjectName(QStringLiteral("loopback-http"));
    m_thread->start();
    m_worker = new Worker(m_state);
    m_worker->moveToThread(m_thread.get());
    // Listening runs on the server's thread so the `QTcpServer` belongs to it. The blocking call
    // makes sure `m_port` is set before the constructor returns.
    QMetaObject::invokeMethod(m_worker, [this] { m_port = m_worker->listen(); }, Qt::BlockingQueuedConnection);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The worker, with its server and connections, must be deleted on its own thread while that
    // thread's loop still runs; only then is the thread stopped and joined.
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] { delete worker; }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

quint16 LoopbackHttpServer::port() const
{
    // Written once in the constructor and never changed, so it is read without the lock.
    return m_port;
}

QUrl LoopbackHttpServer::url(const QString& path) const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_port);
    url.setPath(path);
    return url;
}

void LoopbackHttpServer::enqueue(HttpAnswer answer)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->queue.push_back(std::move(answer));
}

void LoopbackHttpServer::setHandler(Handler handler)
{
    QMutexLocker lock(&m_state->mutex);
    // A request already being answered keeps the handler copy it took.
    m_state->handler = std::move(handler);
}

QList<HttpRequest> LoopbackHttpServer::requests() const
{
    QMutexLocker lock(&m_state->mutex);
    // Returns a snapshot copy, so later requests do not change a list already returned.
    return m_state->requests;
}

qsizetype LoopbackHttpServer::requestCount() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->requests.size();
}

int LoopbackHttpServer::connectionCount() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->connections;
}

} // namespace TestSupport
