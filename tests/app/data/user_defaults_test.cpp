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
        defaults.set("text", QString("12"));
        defaults.set("whole", qint64(12));
        defaults.set("real", 12.5);
        defaults.set("flag", true);
        defaults.set("bytes", QByteArray("\x00\xff", 2));
        defaults.set("list", QStringList{"a", "b"});
    }
    UserDefaults defaults(file);
    EXPECT_EQ(defaults.string("text"), QString("12"));
    EXPECT_FALSE(defaults.integer("text"));
    EXPECT_EQ(defaults.integer("whole"), 12);
    EXPECT_EQ(defaults.real("whole"), 12.0);
    EXPECT_FALSE(defaults.string("whole"));
    EXPECT_EQ(defaults.real("real"), 12.5);
    EXPECT_FALSE(defaults.integer("real"));
    EXPECT_EQ(defaults.boolean("flag"), true);
    EXPECT_FALSE(defaults.integer("flag"));
    EXPECT_EQ(defaults.data("bytes"), QByteArray("\x00\xff", 2));
    EXPECT_EQ(defaults.stringList("list"), (QStringList{"a", "b"}));
    EXPECT_EQ(defaults.keys(), (QStringList{"bytes", "flag", "list", "real", "text", "whole"}));
}

TEST(UserDefaults, RemoveAndChangeSignals)
{
    DataFolder folder;
    UserDefaults defaults(folder.path("d.json"));
    QSignalSpy changed(&defaults, &UserDefaults::changed);
    defaults.set("a", QString("x"));
    defaults.remove("a");
    defaults.remove("a");
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(defaults.contains("a"));
    EXPECT_FALSE(UserDefaults(folder.path("d.json")).contains("a"));
}

TEST(UserDefaults, DamagedOrForeignEntriesAreSkipped)
{
    DataFolder folder;
    folder.write("broken.json", "{not json");
    EXPECT_TRUE(UserDefaults(folder.path("broken.json")).keys().isEmpty());

    folder.write("mixed.json", R"({"good":{"text":"x"},"bare":"y","wrong":{"integer":1.5},"two":{"text":"a","bool":true}})");
    UserDefaults defaults(folder.path("mixed.json"));
    EXPECT_EQ(defaults.keys(), QStringList{"good"});
}
