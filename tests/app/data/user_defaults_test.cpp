/*
 * Checks the JSON-backed UserDefaults store: that each value keeps its type across runs, that
 * changes emit the changed signal and reach the file, that damaged or unknown entries are skipped,
 * and that a damaged file is moved aside, or left in place, and never overwritten. Each test
 * writes through one instance and reads back through a new instance on the same path, so the
 * checks see what reached the disk.
 */
#include "data/user_defaults.h"

#include "store_test_support.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Quillstar;

TEST(UserDefaults, KeepsTypesApartAcrossRuns)
{
    DataFolder folder;
    const QString file = folder.path("config/com.quillstar.app.json");
    {
        UserDefaults defaults(file);
        // Sets one value of each type under its own key; the block closes the instance before the
        // file is read again.
        defaults.set("text", QString("12"));
        defaults.set("whole", qint64(12));
        defaults.set("real", 12.5);
        defaults.set("flag", true);
        defaults.set("bytes", QByteArray("\x00\xff", 2));
        defaults.set("list", QStringList{"a", "b"});
    }
    UserDefaults defaults(file);
    EXPECT_EQ(defaults.string("text"), QString("12"));
    // A text value holding digits is not read as an integer, so there is no conversion between
    // text and numbers.
    EXPECT_FALSE(defaults.integer("text"));
    EXPECT_EQ(defaults.integer("whole"), 12);
    // A whole number can be read as a real, but a real cannot be read as an integer, as the check
    // on "real" shows.
    EXPECT_EQ(defaults.real("whole"), 12.0);
    EXPECT_FALSE(defaults.string("whole"));
    EXPECT_EQ(defaults.real("real"), 12.5);
    EXPECT_FALSE(defaults.integer("real"));
    EXPECT_EQ(defaults.boolean("flag"), true);
    EXPECT_FALSE(defaults.integer("flag"));
    EXPECT_EQ(defaults.data("bytes"), QByteArray("\x00\xff", 2));
    EXPECT_EQ(defaults.stringList("list"), (QStringList{"a", "b"}));
    // The keys come back in alphabetical order, not the order they were set.
    EXPECT_EQ(defaults.keys(), (QStringList{"bytes", "flag", "list", "real", "text", "whole"}));
}

TEST(UserDefaults, RemoveAndChangeSignals)
{
    DataFolder folder;
    UserDefaults defaults(folder.path("d.json"));
    QSignalSpy changed(&defaults, &UserDefaults::changed);
    defaults.set("a", QString("x"));
    defaults.remove("a");
    // Removing a key that is already gone emits no signal, so the count stays at two: one for the
    // set and one for the first removal.
    defaults.remove("a");
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(defaults.contains("a"));
    // A new instance on the same file no longer has the key, so the removal was saved.
    EXPECT_FALSE(UserDefaults(folder.path("d.json")).contains("a"));
}

TEST(UserDefaults, DamagedOrForeignEntriesAreSkipped)
{
    DataFolder folder;
    folder.write("broken.json", "{not json");
    EXPECT_TRUE(UserDefaults(folder.path("broken.json")).keys().isEmpty());

    // Only "good" has exactly one type tag whose value fits it: "bare" is not an object, "wrong"
    // has a fractional integer, and "two" has two tags.
    folder.write("mixed.json", R"({"good":{"text":"x"},"bare":"y","wrong":{"integer":1.5},"two":{"text":"a","bool":true}})");
    UserDefaults defaults(folder.path("mixed.json"));
    EXPECT_EQ(defaults.keys(), QStringList{"good"});
}

TEST(UserDefaults, ADamagedFileIsKeptAsideAndNeverOverwritten)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"not JSON", "{not json"},
        {"truncated", R"({"aiConnection":{"text":"claude")"},
        {"a list", R"([{"text":"x"}])"},
        {"lone surrogate", R"({"model":{"text":"\ud800"}})"},
        {"not UTF-8", "{\"model\":{\"text\":\"\xff\"}}"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder folder;
        const QString file = folder.path("config/com.quillstar.app.json");
        folder.write("config/com.quillstar.app.json", c.bytes);

        UserDefaults defaults(file);
        EXPECT_TRUE(defaults.keys().isEmpty());
        // keptDamagedFile holds the path the damaged bytes now live under.
        ASSERT_TRUE(defaults.keptDamagedFile());
        const QString kept = *defaults.keptDamagedFile();
        EXPECT_NE(kept, file);
        EXPECT_EQ(QFileInfo(kept).absolutePath(), QFileInfo(file).absolutePath());
        // The copy stays beside the original, with "-damaged-" added to the base name and the
        // ".json" suffix kept.
        EXPECT_TRUE(QFileInfo(kept).fileName().startsWith("com.quillstar.app-damaged-")) << kept.toStdString();
        EXPECT_TRUE(kept.endsWith(".json"));
        EXPECT_TRUE(UserDefaults::damagedFileMessage(kept).contains(kept));

        // The next change writes a fresh file; the kept bytes stay as they were.
        defaults.set("migrated", true);
        QFile keptFile(kept);
        ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(keptFile.readAll(), c.bytes);
        UserDefaults again(file);
        // A new instance finds a valid file, so nothing is reported as damaged, and the change
        // made after the damage is there.
        EXPECT_FALSE(again.keptDamagedFile());
        EXPECT_EQ(again.boolean("migrated"), true);
    }

    // A missing file is no damage.
    DataFolder folder;
    EXPECT_FALSE(UserDefaults(folder.path("none.json")).keptDamagedFile());
}

TEST(UserDefaults, ADamagedFileThatCannotBeMovedIsLeftWhereItIs)
{
    DataFolder folder;
    folder.write("locked/settings.json", "{damaged");
    // A folder that is readable and searchable but not writable means the damaged file cannot be
    // renamed within it.
    ASSERT_TRUE(QFile::setPermissions(folder.path("locked"), QFile::ReadOwner | QFile::ExeOwner));
    {
        UserDefaults defaults(folder.path("locked/settings.json"));
        // A process whose rights ignore folder permissions could still write, so the test restores
        // the rights and skips.
        if (QFileInfo(folder.path("locked")).isWritable()) {
            QFile::setPermissions(folder.path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            GTEST_SKIP() << "running with rights that ignore folder permissions";
        }
        // When the move fails, keptDamagedFile reports the original path.
        EXPECT_EQ(defaults.keptDamagedFile(), folder.path("locked/settings.json"));
        // This change must not overwrite the damaged file that stayed in place.
        defaults.set("key", QString("value"));
    }
    // Write rights are restored so the bytes can be checked and QTemporaryDir can remove the
    // folder.
    QFile::setPermissions(folder.path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(folder.read("locked/settings.json"), "{damaged");
}
