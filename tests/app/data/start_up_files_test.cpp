// What the real program does at start with the files a crash or a damaged disk
// left: it runs headless with a home of its own and takes a picture of its
// window, which makes it quit.

#include "data/info_list.h"
#include "data/user_defaults.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

class StartUpFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        for (const char* folder : {"data/Quillstar", "config/Quillstar", "cache", "runtime"})
            ASSERT_TRUE(QDir(home.path()).mkpath(QString::fromLatin1(folder)));
        QFile::setPermissions(path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString path(const QString& name) const { return QDir(home.path()).filePath(name); }

    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    // Starts the program until its first window is shown; its error output.
    QByteArray start()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_DATA_HOME", path("data"));
        environment.insert("XDG_CONFIG_HOME", path("config"));
        environment.insert("XDG_CACHE_HOME", path("cache"));
        environment.insert("XDG_RUNTIME_DIR", path("runtime"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(QUILLSTAR_EXECUTABLE), {"--screenshot", path("window.png")});
        EXPECT_TRUE(process.waitForFinished(60'000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        return process.readAllStandardError();
    }

    QTemporaryDir home;
};

} // namespace

TEST_F(StartUpFiles, ADamagedSettingsFileIsKeptAndTheUserToldOnce)
{
    const QString settings = "config/Quillstar/" + QFileInfo(UserDefaults::fileFor(InfoList::main().bundleIdentifier)).fileName();
    const QByteArray damaged = R"({"aiConnection":{"text":"claude)";
    write(settings, damaged);

    const QByteArray said = start();
    const QStringList kept = QDir(path("config/Quillstar")).entryList({"*-damaged-*.json"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1) << said.toStdString();
    const QString keptPath = QDir(path("config/Quillstar")).filePath(kept.first());
    EXPECT_EQ(read("config/Quillstar/" + kept.first()), damaged);
    EXPECT_TRUE(QString::fromUtf8(said).contains(UserDefaults::damagedFileMessage(keptPath))) << said.toStdString();
    // Whatever the program wrote since is a readable settings file of its own.
    if (QFile::exists(path(settings)))
        EXPECT_FALSE(UserDefaults(path(settings)).keptDamagedFile());

    // The next start has nothing to tell and keeps the kept file.
    const QByteArray next = start();
    EXPECT_FALSE(QString::fromUtf8(next).contains(UserDefaults::damagedFileTitle())) << next.toStdString();
    EXPECT_FALSE(next.contains("damaged")) << next.toStdString();
    EXPECT_EQ(read("config/Quillstar/" + kept.first()), damaged);
}

TEST_F(StartUpFiles, LeftoverStoreTemporaryFilesAreRemovedAtStart)
{
    write("data/Quillstar/actions.json.a1B2c3", "[{\"half\" : ");
    write("data/Quillstar/products.json.ZZ9zz9", "[");
    write("data/Quillstar/notes.txt.a1B2c3", "someone else's");
    write("data/Quillstar/products.json", "[]");

    start();
    EXPECT_FALSE(QFile::exists(path("data/Quillstar/actions.json.a1B2c3")));
    EXPECT_FALSE(QFile::exists(path("data/Quillstar/products.json.ZZ9zz9")));
    EXPECT_EQ(read("data/Quillstar/notes.txt.a1B2c3"), "someone else's");
    EXPECT_EQ(read("data/Quillstar/products.json"), "[]");
}

TEST_F(StartUpFiles, LeftoverSettingsTemporaryFilesAreRemovedAtStart)
{
    const QString settings = QFileInfo(UserDefaults::fileFor(InfoList::main().bundleIdentifier)).fileName();
    const QString config = "config/Quillstar/";
    write(config + settings, R"({"kept":{"text":"yes"}})");
    const QStringList leftovers = {settings + ".a1B2c3", settings + ".ZZzzQQ"};
    for (const QString& name : leftovers)
        write(config + name, "{\"half\" : ");
    // Names of other files, or only like a temporary name, stay.
    const QStringList others = {
        settings + ".a1B2c",     settings + ".a1B2c3d",      settings + ".a1-2c3",
        settings.toUpper() + ".a1B2c3", "x" + settings + ".a1B2c3",
        QFileInfo(settings).completeBaseName() + ".dev.json.a1B2c3", // another build's settings
        "actions.json.a1B2c3",  // a store's name, but this is not the data folder
        QFileInfo(settings).completeBaseName() + "-damaged-20250101-120000.json",
    };
    for (const QString& name : others)
        write(config + name, "keep");
    ASSERT_TRUE(QFile::link(path("elsewhere"), path(config + settings + ".LINK00")));
    write("elsewhere", "not ours");
    ASSERT_TRUE(QDir(path(config)).mkdir(settings + ".DIR000"));
    // The data folder holds no settings file: its look-alike stays there.
    write("data/Quillstar/" + settings + ".a1B2c3", "keep");

    start();
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFile::exists(path(config + name))) << name.toStdString();
    for (const QString& name : others)
        EXPECT_EQ(read(config + name), "keep") << name.toStdString();
    EXPECT_TRUE(QFileInfo(path(config + settings + ".LINK00")).isSymLink());
    EXPECT_EQ(read("elsewhere"), "not ours");
    EXPECT_TRUE(QFileInfo(path(config + settings + ".DIR000")).isDir());
    EXPECT_EQ(read("data/Quillstar/" + settings + ".a1B2c3"), "keep");
    EXPECT_EQ(UserDefaults(path(config + settings)).string("kept"), "yes");
}
