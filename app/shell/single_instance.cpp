/*
 * Keeps one running process per data folder. `claim` first makes sure the folder exists, then
 * takes a lock file inside it, and only after winning the lock does it clear and listen on a
 * per-user local socket named after the folder. A later launch whose claim comes back `taken`
 * calls `send`. `send` retries the connection until one shared deadline runs out, writes one
 * request line and waits for the confirmation line. `serve` reads one line per connection,
 * confirms a known request, disconnects, and only then emits the matching signal.
 */
#include "single_instance.h"

#include "data/app_data.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace Quillstar {

namespace {

// The protocol is one newline-terminated line each way, compared byte for byte. Any other line
// gets no reply and emits nothing.
const QByteArray activateLine = "activate\n";
const QByteArray quitLine = "quit\n";
const QByteArray confirmation = "ok\n";
// Caps how much one `readLine` takes. `serve` also uses it to drop a peer that sends more than
// this without a newline.
constexpr qint64 longestLine = 64;

} // namespace

SingleInstance::SingleInstance(QString dataFolder, QObject* parent) : QObject(parent), m_dataFolder(std::move(dataFolder))
{
    // A single `newConnection` can stand for several waiting clients, so the loop drains every
    // pending socket.
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

SingleInstance::~SingleInstance()
{
    m_server.close();
}

QString SingleInstance::serverName(const QString& dataFolder, const QString& runtimeFolder)
{
    // The name depends on the cleaned absolute path, so a relative and an absolute spelling of one
    // folder map to the same server.
    const QByteArray folder = QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath()).toUtf8();
    // The first 16 hex digits (64 bits of the SHA-256) keep the socket path short while still
    // telling folders apart.
    const QByteArray digest = QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16);
    // Falls back from the given folder, to the platform runtime location, to the temp folder.
    QString runtime = !runtimeFolder.isEmpty() ? runtimeFolder : QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    return QDir(runtime).filePath(QStringLiteral("quillstar-%1.socket").arg(QString::fromLatin1(digest)));
}

SingleInstance::Claim SingleInstance::claim()
{
    // A truthy result from `createFolder` is taken as failure, so the claim ends as `unavailable`
    // before any lock is tried.
    if (AppData::createFolder(m_dataFolder))
        return Claim::unavailable;
    auto lock = std::make_unique<QLockFile>(QDir(m_dataFolder).filePath(QString::fromLatin1(lockFileName)));
    // A lock is stale only when its process has gone, never because it is old.
    lock->setStaleLockTime(0);
    // `tryLock(0)` does not wait. `LockFailedError` means another process holds the lock
    // (`taken`); any other error means the lock file could not be used (`unavailable`).
    if (!lock->tryLock(0))
        return lock->error() == QLockFile::LockFailedError ? Claim::taken : Claim::unavailable;
    m_lock = std::move(lock);

    // Holding the lock, any socket left under our name is a crashed copy's.
    const QString name = serverName(m_dataFolder);
    QLocalServer::removeServer(name);
    // Lets only the same user connect to the socket.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    m_server.listen(name);
    return Claim::claimed;
}

bool SingleInstance::send(Request request, int timeoutMilliseconds) const
{
    // A single deadline covers both the connection retries and the wait for the reply, for example
    // 5000 ms in total.
    const QDeadlineTimer deadline(timeoutMilliseconds);
    const QString name = serverName(m_dataFolder);
    while (true) {
        QLocalSocket socket;
        socket.connectToServer(name);
        // The wait is clamped at 0 because a Qt wait of -1 would block forever.
        if (socket.waitForConnected(int(std::max<qint64>(deadline.remainingTime(), 0)))) {
            socket.write(request == Request::activate ? activateLine : quitLine);
            socket.flush();
            while (!socket.canReadLine() && !deadline.hasExpired()) {
                if (!socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 0))))
                    break;
            }
            // The result is true only for an exact "ok" line. A copy that connects but stays
            // silent gives false, with no retry.
            return socket.canReadLine() && socket.readLine(longestLine) == confirmation;
        }
        // The running copy may still be starting and not listen yet.
        if (deadline.hasExpired())
            return false;
        // With the default 5000 ms deadline this allows roughly 100 connection attempts.
        QThread::msleep(50);
    }
}

void SingleInstance::serve(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        // A partial line waits for more data, unless it has already grown past `longestLine`.
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > longestLine)
                socket->abort();
            return;
        }
        const QByteArray line = socket->readLine(longestLine);
        const bool activate = line == activateLine;
        const bool quit = line == quitLine;
        if (activate || quit) {
            // The confirmation must be out before a quit ends the event loop.
            socket->write(confirmation);
            socket->waitForBytesWritten(1000);
        }
        // Disconnecting before emitting means the client has its answer before any handler acts on
        // the request.
        socket->disconnectFromServer();
        if (activate)
            emit activateRequested();
        else if (quit)
            emit quitRequested();
    });
}

} // namespace Quillstar
