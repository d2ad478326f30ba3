/*
 * Tests the guard that lets only one copy of the program hold a data folder. The first copy to
 * claim a folder gets `claimed` and a lock file appears there. Any other claim on that folder gets
 * `taken` while the holder lives. Later launches run as child processes of this test, send an
 * activate or quit request over a local socket, and the holder turns each request into one signal.
 * The tests also check that a folder can be claimed again once its holder is destroyed, and that
 * unknown lines on the socket raise no signal.
 */
#include "shell/single_instance.h"
#include "tests/support/child_mode.h"

#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

// A later launch, as a process of its own: hands its request to the copy
// that holds the folder and exits 0 once that copy confirmed it.
const TestSupport::ChildMode laterLaunch("single-instance-send", [](const QStringList& arguments) {
    SingleInstance instance(arguments.value(0));
    // A child that wins the claim has no running copy to talk to, so exit code 3 tells the parent
    // it never saw the first copy.
    if (instance.claim() != SingleInstance::Claim::taken)
        return 3;
    // Only the exact word "quit" asks to quit; any other second argument, including a missing one,
    // asks to activate.
    const auto request = arguments.value(1) == QStringLiteral("quit") ? SingleInstance::Request::quit : SingleInstance::Request::activate;
    // Exit code 1 means the request was not confirmed within the 10-second wait.
    return instance.send(request, 10'000) ? 0 : 1;
});

int runLaterLaunch(const QString& folder, const QString& request)
{
    QProcess child;
    child.start(TestSupport::programPath(), {QStringLiteral("--child"), QStringLiteral("single-instance-send"), folder, request});
    // The running copy answers from this process's event loop, so it keeps turning.
    EXPECT_TRUE(QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, 30'000));
    // A crashed child reports -1, so it cannot be mistaken for the child's own codes 0, 1 or 3.
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

} // namespace

TEST(SingleInstance, OneCopyHoldsTheDataFolderAndHearsLaterLaunches)
{
    QTemporaryDir folder;
    const QString data = QDir(folder.path()).filePath(QStringLiteral("Quillstar"));
    SingleInstance first(data);
    ASSERT_EQ(first.claim(), SingleInstance::Claim::claimed);
    EXPECT_TRUE(QFile::exists(QDir(data).filePath(QString::fromLatin1(SingleInstance::lockFileName))));
    SingleInstance second(data);
    // The holder is still alive, so this claim sees the folder as taken, even though both objects
    // are in this one process.
    EXPECT_EQ(second.claim(), SingleInstance::Claim::taken);

    QSignalSpy activations(&first, &SingleInstance::activateRequested);
    QSignalSpy quits(&first, &SingleInstance::quitRequested);
    EXPECT_EQ(runLaterLaunch(data, QStringLiteral("activate")), 0);
    // The child exits only after the holder confirmed the request, so the signal has already been
    // counted by the time runLaterLaunch returns.
    EXPECT_EQ(activations.count(), 1);
    EXPECT_EQ(quits.count(), 0);
    EXPECT_EQ(runLaterLaunch(data, QStringLiteral("quit")), 0);
    EXPECT_EQ(quits.count(), 1);
}

TEST(SingleInstance, AFolderIsFreeAgainOnceItsCopyHasGone)
{
    QTemporaryDir folder;
    {
        SingleInstance first(folder.path());
        ASSERT_EQ(first.claim(), SingleInstance::Claim::claimed);
    }
    SingleInstance next(folder.path());
    // Leaving the block destroyed `first`, and that frees the folder for a fresh claim.
    EXPECT_EQ(next.claim(), SingleInstance::Claim::claimed);
    // Nobody else is there to answer.
    SingleInstance other(QDir(folder.path()).filePath(QStringLiteral("elsewhere")));
    // No copy holds this folder, so send finds nobody and gives up within its 200 ms instead of
    // waiting.
    EXPECT_FALSE(other.send(SingleInstance::Request::activate, 200));
}

TEST(SingleInstance, IgnoresUnknownRequestsOnItsSocket)
{
    QTemporaryDir folder;
    SingleInstance copy(folder.path());
    ASSERT_EQ(copy.claim(), SingleInstance::Claim::claimed);
    QSignalSpy activations(&copy, &SingleInstance::activateRequested);
    QSignalSpy quits(&copy, &SingleInstance::quitRequested);
    // Three lines reach the socket: an unknown command, 200 bytes with no line ending, and "quit"
    // with no line ending; the spies below expect none of them to raise a signal.
    for (const QByteArray& line : {QByteArray("open /etc/passwd\n"), QByteArray(200, 'x'), QByteArray("quit")}) {
        QLocalSocket socket;
        socket.connectToServer(SingleInstance::serverName(folder.path()));
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(line);
        socket.flush();
        // The 50 ms wait lets this process's event loop hand the bytes to the server before the
        // socket closes.
        QTest::qWait(50);
        socket.disconnectFromServer();
    }
    EXPECT_EQ(activations.count(), 0);
    EXPECT_EQ(quits.count(), 0);
}
