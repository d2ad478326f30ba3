/*
 * Asks the freedesktop file manager service on the session bus to show an item selected. It falls
 * back to opening the item's folder through the desktop when no bus is connected or when the call
 * fails or times out. The call is asynchronous: a watcher parented to the application waits for
 * the reply and deletes itself afterwards.
 */
#include "file_manager.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace Quillstar::FileManager {

namespace {

constexpr auto service = "org.freedesktop.FileManager1";
constexpr auto objectPath = "/org/freedesktop/FileManager1";
constexpr auto interface = "org.freedesktop.FileManager1";
// A file manager that is started on demand needs a moment; after this the
// folder is opened instead.
constexpr int replyTimeout = 5000;

void openFolder(const QFileInfo& item)
{
    // A folder is opened itself; a file opens the folder that holds it.
    const QString folder = item.isDir() ? item.absoluteFilePath() : item.absolutePath();
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

} // namespace

void reveal(const QString& path)
{
    const QFileInfo item(path);
    if (path.isEmpty() || !item.exists())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder(item);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(objectPath),
                                                       QString::fromLatin1(interface), QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs and a startup id; one encoded file URL is sent and the id is
    // left empty.
    call << QStringList{QUrl::fromLocalFile(item.absoluteFilePath()).toString(QUrl::FullyEncoded)} << QString();
    // Parented to the application, so the watcher outlives whatever asked for the reveal.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, replyTimeout), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, item] {
        if (watcher->isError())
            openFolder(item);
        // Uses deleteLater rather than delete, because the watcher is still emitting finished.
        watcher->deleteLater();
    });
}

} // namespace Quillstar::FileManager
