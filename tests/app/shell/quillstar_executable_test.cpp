/*
 * Runs the built program as a child process whose home, XDG folders and data all live in a
 * temporary folder, on the offscreen platform. Products are written beforehand through
 * `ProductStore` into the data folder the program reads. `launch` starts a copy and leaves it
 * running; `run` waits for a copy to end and keeps its error output. The tests cover
 * single-instance hand-over, `--quit`, the lock file and `--screenshot`.
 */
#include "app/data/product_store.h"
#include "shell/single_instance.h"
#include "core/uuid.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

// The real `quillstar` program, headless, with a home of its own, so its
// data folder is a temporary one.
class QuillstarExecutable : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        for (const char* folder : {"data", "config", "cache", "runtime"})
            ASSERT_TRUE(QDir(home.path()).mkpath(QString::fromLatin1(folder)));
        // The runtime folder is limited to its owner, as the XDG base directory rules ask of a
        // runtime folder; the single-instance socket name is derived from it below.
        QFile::setPermissions(path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), path("cache"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Removed so a value from the outer environment cannot change how the child runs.
        environment.remove(QStringLiteral("QSX_APPEARANCE"));
    }

    QString path(const char* name) const { return QDir(home.path()).filePath(QString::fromLatin1(name)); }
    // The program keeps its data in its own folder under XDG_DATA_HOME; the store and the socket
    // name below must use this same path.
    QString dataFolder() const { return QDir(path("data")).filePath(QStringLiteral("Quillstar")); }

    void storeProducts(const QStringList& names)
    {
        // Written with the store type the program itself uses, so the file has the format it
        // reads; a failed save stops the test.
        ProductStore store(QDir(dataFolder()).filePath(QStringLiteral("products.json")));
        for (const QString& name : names) {
            Product p;
            p.id = QSCore::newUuid();
            p.name = name;
            p.website = QStringLiteral("https://example.com");
            ASSERT_TRUE(store.save(p));
        }
    }

    std::unique_ptr<QProcess> launch(const QStringList& arguments)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral(QUILLSTAR_EXECUTABLE), arguments);
        // EXPECT rather than ASSERT, since gtest's fatal assertions only work in functions
        // returning void.
        EXPECT_TRUE(process->waitForStarted(30'000));
        return process;
    }

    // Runs a launch to its end; its exit code, or -1 when it crashed or hung.
    int run(const QStringList& arguments)
    {
        auto process = launch(arguments);
        // After 60 seconds the launch counts as hung: it is killed and reaped before -1 is
        // returned.
        if (!process->waitForFinished(60'000)) {
            process->kill();
            process->waitForFinished();
            return -1;
        }
        // Only error output is kept; tests print it when a launch fails.
        output = process->readAllStandardError();
        // A crash is not a normal exit, so it also yields -1 instead of an exit code.
        return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    }

    QByteArray read(const QString& file) const
    {
        QFile f(file);
        // A missing or unreadable file reads as an empty byte array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir home;
    QProcessEnvironment environment;
    QByteArray output;
};

} // namespace

TEST_F(QuillstarExecutable, ComesUpHandsLaterLaunchesOverAndQuitsCleanly)
{
    storeProducts({QStringLiteral("Inkwell"), QStringLiteral("Lanternfish")});
    const QString productsFile = QDir(dataFolder()).filePath(QStringLiteral("products.json"));
    const QByteArray stored = read(productsFile);

    auto running = launch({});
    // It is up once it answers on its socket.
    const QString socketName = SingleInstance::serverName(dataFolder(), path("runtime"));
    // Polls for up to 60 seconds; the wait also ends if the process dies, which the next assertion
    // reports with its error output.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QLocalSocket probe;
        probe.connectToServer(socketName);
        return probe.waitForConnected(100) || running->state() == QProcess::NotRunning;
    }, 60'000));
    ASSERT_EQ(running->state(), QProcess::Running) << running->readAllStandardError().toStdString();
    // The lock file exists while a copy runs and must be gone once it has quit.
    EXPECT_TRUE(QFile::exists(QDir(dataFolder()).filePath(QString::fromLatin1(SingleInstance::lockFileName))));

    // A second launch brings the first forward and ends; the first stays.
    EXPECT_EQ(run({}), 0) << output.toStdString();
    EXPECT_EQ(running->state(), QProcess::Running);

    // "--quit" ends the running copy cleanly.
    EXPECT_EQ(run({QStringLiteral("--quit")}), 0) << output.toStdString();
    ASSERT_TRUE(running->waitForFinished(60'000));
    EXPECT_EQ(running->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(running->exitCode(), 0) << running->readAllStandardError().toStdString();
    EXPECT_FALSE(QFile::exists(QDir(dataFolder()).filePath(QString::fromLatin1(SingleInstance::lockFileName))));
    // Nothing is written at exit.
    EXPECT_EQ(read(productsFile), stored);

    // With no copy running there is nothing to quit.
    EXPECT_EQ(run({QStringLiteral("--quit")}), 1);
    EXPECT_EQ(output, QByteArray("Quillstar is not running.\n"));
}

TEST_F(QuillstarExecutable, ShowsTheStoredProductsInItsWindow)
{
    // A screenshot with no stored products serves as the baseline.
    const QString empty = path("empty.png");
    ASSERT_EQ(run({QStringLiteral("--screenshot"), empty}), 0) << output.toStdString();
    storeProducts({QStringLiteral("Inkwell"), QStringLiteral("Lanternfish")});
    const QString withProducts = path("products.png");
    ASSERT_EQ(run({QStringLiteral("--screenshot"), withProducts}), 0) << output.toStdString();

    const QImage before(empty);
    const QImage after(withProducts);
    ASSERT_FALSE(before.isNull());
    // Both images have the same size, so crops of one region can be compared.
    EXPECT_EQ(before.size(), QSize(1100, 740));
    EXPECT_EQ(after.size(), QSize(1100, 740));
    // The sidebar lists the products read from the data folder.
    EXPECT_NE(before.copy(0, 0, 200, 200), after.copy(0, 0, 200, 200));
}
