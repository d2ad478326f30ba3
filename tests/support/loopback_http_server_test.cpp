/*
 * Tests the loopback server through a raw `QTcpSocket`. One test sends a chunked POST and a GET
 * together on one connection. It checks the queued answer, the handler's answer, the recorded
 * requests and that only one connection was used. The other checks that a scripted hang-up closes
 * the connection without writing anything. Blocking socket waits on the test thread work because
 * the server answers on its own thread.
 */
#include "tests/support/loopback_http_server.h"


#include <QTcpSocket>
#include <gtest/gtest.h>

namespace TestSupport {
namespace {

// Reads answers off a raw connection until `count` have begun and the last,
// which has no body, is complete (the server answers on its own thread).
QByteArray readAnswers(QTcpSocket& socket, int count)
{
    QByteArray received;
    // The loop stops once `count` status lines have arrived and the data ends in a blank line.
    // That only marks the end when the last answer has no body, like the 307 here. A 5-second
    // silence ends the loop early, and the caller gets whatever arrived.
    while (received.count("HTTP/1.1 ") < count || !received.endsWith("\r\n\r\n")) {
        if (!socket.waitForReadyRead(5000))
            break;
        received += socket.readAll();
    }
    return received;
}

TEST(LoopbackHttpServer, RecordsRequestsAndAnswersThemInOrderOnOneConnection)
{
    LoopbackHttpServer server;
    // The queued answer goes to the first request; the second falls through to the handler.
    server.enqueue(HttpAnswer::json(R"({"first": 1})", 201).withHeader("X-Trace", "a"));
    // The handler builds Location from the path, so "/next" gives "/moved?from=/next".
    server.setHandler([](const HttpRequest& request) { return HttpAnswer::redirect("/moved?from=" + request.path(), 307); });

    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ASSERT_TRUE(socket.waitForConnected(5000));
    // A chunked upload and a plain request, sent together on one connection.
    socket.write("POST /upload?kind=a HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\nx-key: Secret\r\n\r\n"
                 "5\r\nhello\r\n7;ext=1\r\n, world\r\n0\r\n\r\n"
                 "GET /next HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n");
    socket.flush();
    const QByteArray answers = readAnswers(socket, 2);
    const qsizetype second = answers.indexOf("HTTP/1.1 307");
    ASSERT_GT(second, 0) << answers.toStdString();
    EXPECT_TRUE(answers.startsWith("HTTP/1.1 201 Created\r\n"));
    EXPECT_TRUE(answers.left(second).contains("X-Trace: a\r\n"));
    // The first answer's body is the last thing before the second status line, which shows the two
    // answers do not overlap.
    EXPECT_TRUE(answers.left(second).endsWith("\r\n\r\n{\"first\": 1}"));
    EXPECT_TRUE(answers.mid(second).contains("Location: /moved?from=/next\r\n"));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path(), "/upload");
    EXPECT_EQ(requests[0].query(), "kind=a");
    // The header was sent as "x-key", so this checks case-insensitive lookup.
    EXPECT_EQ(requests[0].header("X-Key"), "Secret");
    // The chunks "hello" and ", world" are joined, and the ";ext=1" extension is ignored.
    EXPECT_EQ(requests[0].body, "hello, world");
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].target, "/next");
    EXPECT_FALSE(requests[1].hasHeader("Transfer-Encoding"));
    // Both requests shared one accepted connection.
    EXPECT_EQ(server.connectionCount(), 1);
}

TEST(LoopbackHttpServer, HangUpClosesWithoutAnAnswer)
{
    LoopbackHttpServer server;
    server.enqueue(HttpAnswer::hangUp());
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    socket.flush();
    // The disconnect may already have been seen while waiting on the write; otherwise the test
    // waits for it.
    EXPECT_TRUE(socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(5000));
    EXPECT_TRUE(socket.readAll().isEmpty());
    // The request is recorded even though it got no answer.
    EXPECT_EQ(server.requestCount(), 1);
}

} // namespace
} // namespace TestSupport
