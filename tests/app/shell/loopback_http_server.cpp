/*
 * Answers HTTP requests on the loopback address from the answers table. Each connection's bytes
 * are gathered until the headers end; then the path is recorded and its answer, or a 404, is
 * written back and the connection closed.
 */
#include "loopback_http_server.h"

#include <QTcpSocket>

namespace ShellTests {

LoopbackHttpServer::LoopbackHttpServer()
{
    // Listens on a port the system picks; port() tells it.
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        }
    });
}

void LoopbackHttpServer::answer(QTcpSocket* socket)
{
    // The bytes so far are kept on the socket between readyRead calls.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    // Nothing is answered until the blank line ending the headers arrives.
    if (!request.contains("\r\n\r\n"))
        return;
    // The second word of the request line: "GET /feed HTTP/1.1" gives "/feed".
    const QByteArray path = request.split(' ').value(1);
    requestedPaths.append(path);
    const Answer reply = answers.value(path, Answer{404, "not here", {}});
    QByteArray response = "HTTP/1.1 " + QByteArray::number(reply.status) + " Answer\r\n";
    response += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n";
    for (const auto& [name, value] : reply.headers)
        response += name + ": " + value + "\r\n";
    response += "\r\n" + reply.body;
    socket->write(response);
    socket->disconnectFromHost();
}

} // namespace ShellTests
