#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

class QThread;

// A plain HTTP/1.1 server on 127.0.0.1 for tests of code that talks to web
// services: it records every request and answers each as the test scripted.
//
// The server runs on a thread of its own, so a test may block its main thread
// on a client (a worker thread with a local event loop, a child process)
// without starving the server. Clients on the test's main thread need that
// thread's event loop to run while they wait (QSignalSpy::wait, QTest::qWaitFor).
namespace TestSupport {

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method;
    QByteArray target; // path and query, exactly as sent
    HttpHeaders headers;
    QByteArray body; // chunked bodies arrive joined

    QByteArray path() const;  // the target without its query
    QByteArray query() const; // after "?", or empty
    // The first value of a header, its name in any case; empty when absent.
    QByteArray header(QByteArrayView name) const;
    bool hasHeader(QByteArrayView name) const;
};

struct HttpAnswer {
    enum class Ending {
        respond, // send the answer
        silence, // never answer; the connection stays open until the client gives up
        hangUp,  // close the connection without an answer
    };

    int status = 200;
    HttpHeaders headers;
    QByteArray body;
    Ending ending = Ending::respond;
    std::chrono::milliseconds delay{0};     // before anything is sent
    std::chrono::milliseconds bodyDelay{0}; // between the head and the body
    bool closeAfter = false;                // close the connection after this answer

    static HttpAnswer json(QByteArray body, int status = 200);
    static HttpAnswer text(QByteArray body, int status = 200, QByteArray contentType = "text/plain; charset=utf-8");
    static HttpAnswer redirect(QByteArray location, int status = 302);
    static HttpAnswer silence();
    static HttpAnswer hangUp();

    HttpAnswer& withHeader(QByteArray name, QByteArray value);
    HttpAnswer& after(std::chrono::milliseconds wait);
    HttpAnswer& withBodyAfter(std::chrono::milliseconds wait);
};

class LoopbackHttpServer {
public:
    // Decides the answer to a request; runs on the server's thread.
    using Handler = std::function<HttpAnswer(const HttpRequest&)>;

    // Listens on 127.0.0.1 at a free port before it returns.
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    quint16 port() const;
    // "http://127.0.0.1:<port>" followed by the path.
    QUrl url(const QString& path = QStringLiteral("/")) const;

    // Queues the answer to the next unanswered request; queued answers go out
    // in order, before the handler is asked. Without either, requests get 404.
    void enqueue(HttpAnswer answer);
    void setHandler(Handler handler);

    // Every complete request so far, in arrival order.
    QList<HttpRequest> requests() const;
    qsizetype requestCount() const;
    // Connections accepted so far (to tell reused connections from new ones).
    int connectionCount() const;

    // The requests and scripted answers, shared with the server's thread.
    struct State;

private:
    class Worker;
    std::shared_ptr<State> m_state;
    std::unique_ptr<QThread> m_thread;
    Worker* m_worker = nullptr;
    quint16 m_port = 0;
};

} // namespace TestSupport
