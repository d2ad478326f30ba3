/*
 * Checks that store and settings writes leave usable files when the writing process is killed.
 * Each test starts a child mode, registered through TestSupport::ChildMode, as a separate process
 * launched from TestSupport::programPath() with "--child", the mode name and a file path. The
 * parent then reads the files the child left behind. The first test kills a saving child at random
 * moments and expects a list that always decodes and never shrinks. The other two use a
 * replacement for rename that raises SIGKILL just before the final rename, and then check which
 * temporary files each clean-up removes and what the store file still holds.
 */
#include "data/action_store.h"
#include "data/app_data.h"
#include "data/user_defaults.h"

#include "core/json_codec.h"
#include "core/uuid.h"
#include "store_test_support.h"
#include "tests/support/child_mode.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <random>

#include <csignal>
#include <cstdio>
#include <fcntl.h>

using namespace Quillstar;

namespace {

// Saves ever longer lists of actions until it is killed.
const TestSupport::ChildMode saveLoop("save-actions-forever", [](const QStringList& arguments) {
    // The path comes from the parent, so each round's child opens the list the previous round's
    // child left behind and adds to it.
    ActionStore store(arguments.value(0));
    const QUuid product = QSCore::newUuid();
    for (;;) {
        // The 400-character notes make every record sizeable, so each save writes many bytes and a
        // kill is more likely to land during a write.
        GrowthAction a{QSCore::newUuid(), product, "Post the launch thread", "Reddit", QString(400, QChar('n')), false,
                       QSCore::Date::now()};
        // A refused save ends the child with exit code 1 instead of looping without writing; the
        // parent kills the child either way.
        if (!store.save(a))
            return 1;
    }
});

} // namespace

TEST(StoreCrash, KilledSavesLeaveTheOldOrTheNewList)
{
    DataFolder folder;
    const QString file = folder.path("actions.json");
    // The fixed seed makes the sequence of kill delays the same on every run, so a failing round
    // can be repeated.
    std::mt19937 random(7);
    qsizetype lastCount = 0;
    // All twelve rounds share one file, so a list torn in any round breaks decoding in that round
    // or a later one.
    for (int round = 0; round < 12; ++round) {
        QProcess child;
        child.start(TestSupport::programPath(), {"--child", "save-actions-forever", file});
        ASSERT_TRUE(child.waitForStarted());
        // Kill it at a random moment once it has started saving.
        const qint64 before = QFileInfo(file).size();
        // Polls every 10 ms, up to 2000 times (about 20 s), until the file size differs from its
        // size at start, which shows the child's saves have begun landing.
        for (int wait = 0; wait < 2000 && QFileInfo(file).size() == before; ++wait)
            QThread::msleep(10);
        // An extra delay of 0 to 99 ms moves the kill to a different point of the save loop in
        // each round.
        QThread::msleep(random() % 100);
        // On Unix QProcess::kill sends SIGKILL, so the child gets no chance to finish or tidy up a
        // write.
        child.kill();
        child.waitForFinished();

        const QByteArray bytes = folder.read("actions.json");
        QList<GrowthAction> actions;
        try {
            // A DecodeError here would mean the kill left a partly written list in place of the
            // old or the new one.
            actions = QSCore::Json::decode<QList<GrowthAction>>(bytes);
        } catch (const QSCore::Json::DecodeError& error) {
            FAIL() << "round " << round << ": " << error.message().toStdString();
        }
        // The child only ever adds actions, so a count lower than the last round's would mean an
        // older list replaced a newer one.
        EXPECT_GE(actions.size(), lastCount);
        lastCount = actions.size();
    }
    // Over twelve rounds at least one save must have reached the file, or the test would only have
    // checked an empty file.
    EXPECT_GT(lastCount, 0);
}

namespace {

// Set in the child below: its atomic write dies at the worst moment.
bool dieBeforeRename = false;

} // namespace

// The atomic write links its finished temporary file beside the store file and
// renames it into place; a child that sets `dieBeforeRename` receives a real
// SIGKILL between the two, the one moment a crash leaves the temporary file.
extern "C" int rename(const char* from, const char* to)
{
    // Only the child modes below set the flag, so in the parent and in the other tests every
    // rename goes straight through.
    if (dieBeforeRename)
        ::raise(SIGKILL);
    // renameat with AT_FDCWD on both sides resolves relative paths against the working directory,
    // just as rename does.
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

// The first save must finish so that the store file holds a list of one action before the write
// that dies.
const TestSupport::ChildMode killedWrite("die-in-the-middle-of-a-save", [](const QStringList& arguments) {
    ActionStore store(arguments.value(0));
    const GrowthAction a{QSCore::newUuid(), QSCore::newUuid(), "Post the launch thread", "Reddit", "", false, QSCore::Date::now()};
    if (!store.save(a))
        return 1;
    // Set only after the first save, so only the second save's rename kills the process, after its
    // temporary file is complete.
    dieBeforeRename = true;
    store.save(a);
    return 2; // never reached
});

// Each question mark matches exactly one character, so only names with a six-character suffix
// after "actions.json." are listed, and QDir::Files leaves folders out.
QStringList temporaryFiles(const QString& folder)
{
    return QDir(folder).entryList({"actions.json.??????"}, QDir::Files);
}

} // namespace

TEST(StoreCrash, AKilledWriteLeavesItsTemporaryFileWhichTheNextStartRemoves)
{
    DataFolder folder;
    const QString file = folder.path("actions.json");
    const QString dataFolder = QFileInfo(file).absolutePath();
    QProcess child;
    child.start(TestSupport::programPath(), {"--child", "die-in-the-middle-of-a-save", file});
    // Waits up to 60 s; CrashExit confirms the child died from the signal rather than returning.
    ASSERT_TRUE(child.waitForFinished(60'000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
    QStringList left = temporaryFiles(dataFolder);
    // Exactly one leftover is expected, from the save that died; the first, finished save left
    // none.
    ASSERT_EQ(left.size(), 1);

    // Files that only look alike stay: other names, other suffixes, links, folders.
    const QStringList others = {"notes.json.ABC123", "actions.json.ABC12", "actions.json.ABC1234", "actions.json.AB-123",
                                "xactions.json.ABC123"};
    // Names that already exist are skipped, so a planted file cannot overwrite the crash's
    // leftover if the two share a name.
    for (const QString& name : others)
        if (!QFileInfo::exists(folder.path(name)))
            folder.write(name, "keep");
    // A second temporary folder gives the link a target outside the data folder, so the test can
    // show the clean-up leaves the target untouched.
    DataFolder elsewhere;
    elsewhere.write("target", "not ours");
    // A symbolic link and a folder whose names have six-character suffixes must both survive, so
    // the clean-up has to check more than the name.
    ASSERT_TRUE(QFile::link(elsewhere.path("target"), folder.path("products.json.LINK00")));
    ASSERT_TRUE(QDir().mkpath(folder.path("research.json.DIR000")));

    // The clean-up returns the names it removed; both lists are sorted before comparing because
    // their order is not checked.
    QStringList removed = AppData::removeLeftoverTemporaryFiles(dataFolder);
    removed.sort();
    left.sort();
    EXPECT_EQ(removed, left);
    for (const QString& name : left)
        EXPECT_FALSE(QFileInfo::exists(folder.path(name))) << name.toStdString();
    for (const QString& name : others)
        EXPECT_TRUE(QFileInfo::exists(folder.path(name))) << name.toStdString();
    // The link must still exist, and the target's bytes (checked next) must be unchanged.
    EXPECT_TRUE(QFileInfo(folder.path("products.json.LINK00")).isSymLink());
    EXPECT_EQ(elsewhere.read("target"), "not ours");
    EXPECT_TRUE(QFileInfo(folder.path("research.json.DIR000")).isDir());
    // The store file keeps the list of the last finished write.
    EXPECT_EQ(QSCore::Json::decode<QList<GrowthAction>>(folder.read("actions.json")).size(), 1);
}

namespace {

// The first set writes the settings file in full; the second dies before its rename, so "second"
// never reaches the file.
const TestSupport::ChildMode killedSettingsWrite("die-in-the-middle-of-a-settings-save", [](const QStringList& arguments) {
    UserDefaults defaults(arguments.value(0));
    defaults.set("first", QStringLiteral("saved"));
    dieBeforeRename = true;
    defaults.set("second", QStringLiteral("lost"));
    return 2; // never reached
});

} // namespace

TEST(StoreCrash, AKilledSettingsWriteLeavesATemporaryFileThatOnlyItsCleanUpRemoves)
{
    DataFolder folder;
    // This file name does not match the store-file pattern, so AppData's clean-up should not treat
    // its leftover as its own.
    const QString file = folder.path("com.quillstar.app.json");
    QProcess child;
    child.start(TestSupport::programPath(), {"--child", "die-in-the-middle-of-a-settings-save", file});
    ASSERT_TRUE(child.waitForFinished(60'000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
    const QString configFolder = QFileInfo(file).absolutePath();
    // The same six-character-suffix pattern, applied to the settings file name.
    const QStringList left = QDir(configFolder).entryList({"com.quillstar.app.json.??????"}, QDir::Files);
    ASSERT_EQ(left.size(), 1);
    // The store clean-up leaves it: it is not a store's file.
    EXPECT_TRUE(AppData::removeLeftoverTemporaryFiles(configFolder).isEmpty());
    // A store-style leftover planted now must survive the settings clean-up, so each clean-up
    // removes only its own file's temporaries.
    folder.write("actions.json.ABC123", "a store's, not the settings file's");

    // Given the settings file path, the clean-up removes the leftovers that belong to that file
    // and returns their names.
    EXPECT_EQ(UserDefaults::removeLeftoverTemporaryFiles(file), left);
    EXPECT_FALSE(QFileInfo::exists(folder.path(left.first())));
    EXPECT_TRUE(QFileInfo::exists(folder.path("actions.json.ABC123")));
    // A fresh instance reads the last finished write: "first" is there and "second" is not.
    EXPECT_EQ(UserDefaults(file).string("first"), "saved");
    EXPECT_FALSE(UserDefaults(file).contains("second"));
}
