/*
 * Tests `FileManager::reveal` on a desktop session bus. A missing or empty path opens nothing.
 * When a `org.freedesktop.FileManager1` service answers, it is asked to show the folder's file
 * URL; otherwise the folder URL goes to `QDesktopServices`. `OpenedUrls` catches those `file` URLs
 * in place of the desktop, and `FakeFileManager` is exported on its own bus connection to play the
 * file manager. `quietSessionBus` decides which tests can run, by checking that no real file
 * manager is registered or can be started.
 */
#include "kit/file_manager.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace Quillstar {

namespace {

constexpr auto serviceName = "org.freedesktop.FileManager1";

// Catches what would be handed to the desktop to open.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    // While this object lives, every `file` URL passed to `QDesktopServices::openUrl` goes to its
    // `open` slot instead of the desktop; the destructor removes the handler again.
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};

// A file manager on the session bus that records what it was asked to show.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QList<QStringList> shown;

public slots:
    // Matches the D-Bus `ShowItems` call, a list of URIs and a startup id; only the URIs are kept.
    void ShowItems(const QStringList& uris, const QString&) { shown.append(uris); }
};

// The session bus when this run has one that no real file manager answers on.
std::optional<QDBusConnection> quietSessionBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusConnectionInterface* daemon = bus.interface();
    // A file manager that is registered, or that the bus can start on demand, would answer instead
    // of the fake, so either case rules the bus out.
    if (daemon->isServiceRegistered(QString::fromLatin1(serviceName))
        || daemon->activatableServiceNames().value().contains(QString::fromLatin1(serviceName)))
        return std::nullopt;
    return bus;
}

TEST(FileManager, NothingHappensForAMissingFolder)
{
    OpenedUrls opened;
    QTemporaryDir scratch;
    FileManager::reveal(scratch.filePath(QStringLiteral("not yet created")));
    FileManager::reveal(QString());
    // Lets queued events run, so a deferred open would already have been caught.
    QTest::qWait(0);
    EXPECT_TRUE(opened.urls.isEmpty());
}

TEST(FileManager, AsksTheFileManagerToShowTheFolder)
{
    const auto bus = quietSessionBus();
    if (!bus)
        GTEST_SKIP() << "needs a session bus without a file manager";
    // A separate named connection owns the fake service, so it can be registered and removed
    // without touching the default session connection.
    QDBusConnection service = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-file-manager"));
    FakeFileManager manager;
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QString::fromLatin1(serviceName)));

    OpenedUrls opened;
    QTemporaryDir scratch;
    const QString folder = scratch.filePath(QStringLiteral("Quillstar data"));
    ASSERT_TRUE(QDir().mkpath(folder));
    FileManager::reveal(folder);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !manager.shown.isEmpty(); }, 10000));
    ASSERT_EQ(manager.shown.size(), 1);
    // The URI is sent fully encoded, which is why the space in "Quillstar data" must appear as
    // "%20".
    EXPECT_EQ(manager.shown.first(), QStringList{QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded)});
    EXPECT_TRUE(manager.shown.first().first().contains(QStringLiteral("Quillstar%20data")));
    // Lets any queued fallback open run, to show the D-Bus path made none.
    QTest::qWait(0);
    EXPECT_TRUE(opened.urls.isEmpty());

    // Frees the service name and path so later tests see a quiet bus again.
    service.unregisterService(QString::fromLatin1(serviceName));
    service.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-file-manager"));
}

TEST(FileManager, OpensTheFolderWhenNoFileManagerAnswers)
{
    // Skips only when a bus is connected and a real file manager answers; with no bus at all, the
    // fallback is expected.
    if (!quietSessionBus() && QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "a file manager answers on this session bus";
    OpenedUrls opened;
    QTemporaryDir scratch;
    FileManager::reveal(scratch.path());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.urls.isEmpty(); }, 10000));
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(scratch.path())});
}

} // namespace

} // namespace Quillstar

#include "file_manager_test.moc"
