#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>

namespace ShellTests {

// A small HTTP/1.1 server on 127.0.0.1 that answers each path from a table
// and records the requests it was sent.
class LoopbackHttpServer : public QTcpServer {
    Q_OBJECT

public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
    };

    LoopbackHttpServer();

    quint16 port() const { return serverPort(); }
    QByteArray base() const { return "http://127.0.0.1:" + QByteArray::number(port()); }

    QHash<QByteArray, Answer> answers; // by path
    QList<QByteArray> requestedPaths;

private:
    void answer(QTcpSocket* socket);
};

} // namespace ShellTests
