/*
 * Tests handing an action to the companion app. It covers building and encoding the handoff file,
 * writing it into the inbox without following links, deciding whether an action can be delegated,
 * matching a product to a companion product, and finding and launching the companion through a
 * desktop entry. InstalledCompanion sets up a temporary XDG data tree whose entry runs a script
 * that records its arguments in a marker file, so a launch can be checked without a shell. Because
 * CompanionFolder sets the folder override variable, launch tests clear that variable to reach the
 * installed entry.
 */
#include "companion/desktop_entry.h"
#include "companion/tessaryn_handoff.h"
#include "companion/tessaryn_import.h"

#include "companion_fixture.h"
#include "core/uuid.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

// The ids are written in mixed case; the expected JSON shows the file writes them in upper case.
const QUuid actionID = QSCore::parseUuid(u"1d3c5b7a-9e8f-4a6b-8c2d-0e1f2a3b4c5d").value();
const QUuid productID = QSCore::parseUuid(u"5B2D6A1E-0C4F-4E7A-9B1D-2F3C4D5E6F70").value();
const QUuid companionProductID = QSCore::parseUuid(u"0A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9").value();

GrowthAction action()
{
    GrowthAction a;
    a.id = actionID;
    a.productID = productID;
    a.title = "Record a 30-second demo clip";
    a.channel = "YouTube";
    a.notes = "Show the export.";
    a.week = 2;
    a.priority = 1;
    a.draft = "Draft with a / slash";
    return a;
}

Product product()
{
    // The website has surrounding spaces, so the test can show it is trimmed and given a scheme.
    // The links cover a duplicate of the website, an empty label, a bare host and a value that is
    // not a link; the duplicate and the non-link are left out of the file.
    Product p{productID, "Ink", " ink.app ", "Writers", "100 signups"};
    p.links = QList<ProductLink>{
        {QSCore::newUuid(), "Homepage", "https://ink.app"},                            // same as the website
        {QSCore::newUuid(), "", "https://apps.apple.com/app/ink/id123"},               // label guessed
        {QSCore::newUuid(), "Blog", "blog.ink.app"},
        {QSCore::newUuid(), "Broken", "not a link"},
    };
    return p;
}

// A desktop entry in a temporary XDG data folder whose program records its
// arguments in a marker file.
class InstalledCompanion {
public:
    // The environment members point XDG_DATA_HOME and XDG_DATA_DIRS at this temporary tree for the
    // object's lifetime. With no exec given, the entry runs the script with the marker path
    // followed by %U.
    explicit InstalledCompanion(const QString& exec = {})
        : m_home("XDG_DATA_HOME", m_dir.filePath("home")), m_dirs("XDG_DATA_DIRS", m_dir.filePath("system"))
    {
        QDir().mkpath(m_dir.filePath("home/applications"));
        QFile script(program());
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // The script takes the marker path as its first argument and writes the remaining
        // arguments one per line to a side file. It then renames that file, so the marker only
        // ever appears complete.
        script.write("#!/bin/sh\nmarker=\"$1\"\nshift\nprintf '%s\\n' \"$@\" > \"$marker.part\"\nmv \"$marker.part\" \"$marker\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeEntry("[Desktop Entry]\nType=Application\nName=Tessaryn\nExec="
                   + (exec.isEmpty() ? program() + " " + marker() + " %U" : exec) + "\n");
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString program() const { return m_dir.filePath("tessaryn-launch"); }
    QString marker() const { return m_dir.filePath("launched"); }
    // The entry sits under home/applications, where a lookup through XDG_DATA_HOME finds it.
    QString entryFile() const { return m_dir.filePath("home/applications/com.tessaryn.app.desktop"); }

    void writeEntry(const QString& text) const
    {
        QFile entry(entryFile());
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly | QIODevice::Truncate));
        entry.write(text.toUtf8());
    }

    // The marker's lines once the launched program has written it.
    std::optional<QStringList> waitForMarker() const
    {
        // Polls every 5 ms for up to 20 s, because the launched program runs as a separate
        // process. If the marker never appears, the open fails and nullopt is returned.
        QDeadlineTimer deadline(20000);
        while (!QFileInfo::exists(marker()) && !deadline.hasExpired())
            QThread::msleep(5);
        QFile file(marker());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_temporary;
    // m_dir is built from m_temporary, and both precede the environment members that the
    // constructor builds from m_dir, so declaration order matters.
    QDir m_dir{m_temporary.path()};
    ScopedEnvironment m_home;
    ScopedEnvironment m_dirs;
};

} // namespace

// The expected text shows alphabetical keys, escaped slashes and upper-case ids. The sentAt time
// of 1778232611.9 seconds is written and read back as the whole second 1778232611.
TEST(TessarynHandoffFile, JsonHasSortedKeysInternetDateAndTheProductsLinks)
{
    const auto file = TessarynHandoffFile::make(action(), product(), companionProductID,
                                                QSCore::Date::fromUnixSeconds(1778232611.9));
    const QByteArray expected = R"({
  "actionID" : "1D3C5B7A-9E8F-4A6B-8C2D-0E1F2A3B4C5D",
  "channel" : "YouTube",
  "draft" : "Draft with a \/ slash",
  "goal" : "100 signups",
  "links" : [
    {
      "label" : "Website",
      "url" : "https:\/\/ink.app"
    },
    {
      "label" : "App Store",
      "url" : "https:\/\/apps.apple.com\/app\/ink\/id123"
    },
    {
      "label" : "Blog",
      "url" : "https:\/\/blog.ink.app"
    }
  ],
  "notes" : "Show the export.",
  "priority" : 1,
  "productID" : "0A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9",
  "productName" : "Ink",
  "sentAt" : "2026-05-08T09:30:11Z",
  "title" : "Record a 30-second demo clip",
  "version" : 1,
  "week" : 2
})";
    EXPECT_EQ(file.encoded(), expected);
    EXPECT_EQ(QSCore::Json::decode<TessarynHandoffFile>(file.encoded()).sentAt,
              InternetDate{QSCore::Date::fromUnixSeconds(1778232611)});
}

TEST(TessarynHandoffFile, SentAtReadsOnlyAsAnInternetDateInUTC)
{
    struct Case {
        const char* text;
        std::optional<double> unix;
    };
    // Only the bare form ending in Z parses. A trailing line break, fractional seconds, a numeric
    // offset or a date alone each throw DecodeError, leaving read empty.
    const Case cases[] = {
        {"2026-05-08T09:30:11Z", 1778232611},
        {"2026-05-08T09:30:11Z\n", std::nullopt},
        {"2026-05-08T09:30:11Z\r\n", std::nullopt},
        {"2026-05-08T09:30:11.5Z", std::nullopt},
        {"2026-05-08T09:30:11+00:00", std::nullopt},
        {"2026-05-08", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<double> read;
        try {
            InternetDate date;
            Quillstar::read(QJsonValue(QString::fromLatin1(c.text)), date);
            read = date.date.unixSeconds();
        } catch (const QSCore::Json::DecodeError&) {
        }
        EXPECT_EQ(read, c.unix) << c.text;
    }
}

TEST(TessarynHandoffFile, WithoutDraftWeekPriorityOrWebsite)
{
    GrowthAction bare = action();
    bare.draft.reset();
    bare.week.reset();
    bare.priority.reset();
    // A website that is not a link produces no links. Unset week and priority are left out of the
    // JSON, and an unset draft reads as empty text.
    Product plain{productID, "Ink", "not a website", "", ""};
    const auto file = TessarynHandoffFile::make(bare, plain, companionProductID, QSCore::Date{0});
    const QJsonObject json = QSCore::Json::parse(file.encoded()).toObject();
    EXPECT_EQ(json.value("draft").toString(), QString());
    EXPECT_FALSE(json.contains("week"));
    EXPECT_FALSE(json.contains("priority"));
    EXPECT_TRUE(json.value("links").toArray().isEmpty());
    EXPECT_EQ(json.value("sentAt").toString(), QString("2001-01-01T00:00:00Z"));
    // Round-trip equality confirms that the omitted fields decode back as unset.
    EXPECT_EQ(QSCore::Json::decode<TessarynHandoffFile>(file.encoded()), file);
}

TEST(TessarynHandoff, WritingReplacesTheFileAndClearsAnEarlierUnmatched)
{
    CompanionFolder companion(false);
    const QString name = "Inbox/1D3C5B7A-9E8F-4A6B-8C2D-0E1F2A3B4C5D";
    // An old file and a leftover .unmatched of the same name show that write replaces the one and
    // removes the other.
    companion.write(name + ".json", "old");
    companion.write(name + ".unmatched", "");
    const auto file = TessarynHandoffFile::make(action(), product(), companionProductID, QSCore::Date{0});

    EXPECT_EQ(TessarynHandoff::write(file, companion.inbox()), std::nullopt);
    EXPECT_EQ(companion.read(name + ".json"), file.encoded());
    EXPECT_FALSE(QFileInfo::exists(companion.path(name + ".unmatched")));
    EXPECT_EQ(QDir(companion.inbox()).entryList(QDir::Files | QDir::Hidden).size(), 1); // nothing left aside
}

TEST(TessarynHandoff, PlantedLinksAreNeverWrittenThrough)
{
    CompanionFolder companion(false);
    QTemporaryDir outside;
    const QString victim = QDir(outside.path()).filePath("victim");
    // Opening the outside file for writing creates it empty, so its size later shows whether
    // anything was written through a link.
    QFile(victim).open(QIODevice::WriteOnly);
    const auto file = TessarynHandoffFile::make(action(), product(), companionProductID, QSCore::Date{0});
    const QString name = companion.inbox() + "/1D3C5B7A-9E8F-4A6B-8C2D-0E1F2A3B4C5D";

    // A link under the file's own name is replaced by the file.
    QDir().mkpath(companion.inbox());
    ASSERT_TRUE(QFile::link(victim, name + ".json"));
    ASSERT_TRUE(QFile::link(victim, name + ".unmatched"));
    EXPECT_EQ(TessarynHandoff::write(file, companion.inbox()), std::nullopt);
    EXPECT_FALSE(QFileInfo(name + ".json").isSymLink());
    EXPECT_FALSE(QFileInfo::exists(name + ".unmatched"));
    EXPECT_TRUE(QFileInfo::exists(victim));
    // The size stays 0 because the handoff replaced the links and was not written into the outside
    // file.
    EXPECT_EQ(QFileInfo(victim).size(), 0);

    // An inbox that is itself a link is refused.
    CompanionFolder linked(false);
    // Counting the files in the outside folder shows that the refused write created nothing
    // through the linked inbox.
    ASSERT_TRUE(QFile::link(outside.path(), linked.inbox()));
    EXPECT_NE(TessarynHandoff::write(file, linked.inbox()), std::nullopt);
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files).size(), 1);

    // A folder standing where the inbox should be is a plain failure.
    CompanionFolder blocked(false);
    blocked.write("Inbox", "a file");
    EXPECT_NE(TessarynHandoff::write(file, blocked.inbox()), std::nullopt);
}

TEST(TessarynHandoff, DelegatableByOwnFlagElseByKeywordsInTitleAndChannel)
{
    struct Case {
        const char* title;
        const char* channel;
        std::optional<bool> flag;
        bool expected;
    };
    // A set flag decides on its own. Otherwise keywords found as substrings of the title or
    // channel decide, which is why letters that are not adjacent, as in the sale case, do not
    // count.
    const Case cases[] = {
        {"Record a VIDEO", "YouTube", false, false},
        {"Write to a friend", "Email", true, true},
        {"Send a gift to beta users", "Email", std::nullopt, true}, // "gif" inside a longer word
        {"Outmatch the rivals", "Forums", std::nullopt, true},          // "utm"
        {"Announce the discount", "Autumn sale", std::nullopt, false}, // u, t, m are not adjacent in "Autumn"
        {"Update the App Store listing", "", std::nullopt, true},
        {"Add Open Graph tags", "Web", std::nullopt, true},
        {"Reply to comments", "Reddit", std::nullopt, false},
    };
    for (const Case& c : cases) {
        GrowthAction a = action();
        a.title = c.title;
        a.channel = c.channel;
        a.delegatable = c.flag;
        EXPECT_EQ(TessarynHandoff::isDelegatable(a), c.expected) << c.title;
    }
}

TEST(TessarynHandoff, MatchPrefersTheRememberedProductThenTheSameId)
{
    const TessarynProduct remembered{companionProductID, "Ink (work)"};
    const TessarynProduct sameID{productID, "Ink"};
    Product p = product();

    // With no remembered id, the companion product sharing our product's id wins. With one, the
    // remembered product wins whatever the list order, the same id is the fallback when it is
    // gone, and a product with neither finds nothing.
    EXPECT_EQ(TessarynHandoff::match(p, {remembered, sameID}), sameID);
    p.tessarynID = companionProductID;
    EXPECT_EQ(TessarynHandoff::match(p, {sameID, remembered}), remembered);
    EXPECT_EQ(TessarynHandoff::match(p, {sameID}), sameID); // the remembered one is gone
    p.id = QSCore::newUuid();
    EXPECT_EQ(TessarynHandoff::match(p, {sameID}), std::nullopt);
}

TEST(TessarynHandoff, SuggestionNeedsExactlyOneEqualName)
{
    Product p = product();
    // Names are compared with whitespace trimmed and case ignored, so the names in upper, lower
    // and product are all equal. Two equal candidates make the suggestion ambiguous, which gives
    // nullopt.
    p.name = "  Ink\n";
    const TessarynProduct upper{QSCore::newUuid(), "INK "};
    const TessarynProduct lower{QSCore::newUuid(), " ink"};
    const TessarynProduct other{QSCore::newUuid(), "Inkwell"};
    EXPECT_EQ(TessarynHandoff::suggestedMatch(p, {other, upper}), upper);
    EXPECT_EQ(TessarynHandoff::suggestedMatch(p, {upper, other, lower}), std::nullopt);
    EXPECT_EQ(TessarynHandoff::suggestedMatch(p, {other}), std::nullopt);
}

TEST(DesktopEntry, ExecIsSplitByTheSpecificationsQuotingWithFieldCodesDropped)
{
    struct Case {
        QString exec;
        std::optional<QStringList> expected;
    };
    // Field codes such as %U, %f, %i, %c and %k are dropped and %% becomes %. Double quotes group
    // words with backslash escapes, and shell characters stay ordinary text. An unclosed quote, a
    // lone %, or nothing left after dropping codes gives nullopt.
    const Case cases[] = {
        {"tessaryn %U", QStringList{"tessaryn"}},
        {"/opt/Tessaryn/tessaryn --open=%f  -x", QStringList{"/opt/Tessaryn/tessaryn", "--open=", "-x"}},
        {R"("/opt/My Apps/tessaryn" "a \"quoted\" \$HOME \\ \`x\`" 100%%)",
         QStringList{"/opt/My Apps/tessaryn", R"(a "quoted" $HOME \ `x`)", "100%"}},
        {"tessaryn ; rm -rf ~ $(id)", QStringList{"tessaryn", ";", "rm", "-rf", "~", "$(id)"}},
        {"tessaryn %i %c %k", QStringList{"tessaryn"}},
        {R"("unterminated)", std::nullopt},
        {"%U", std::nullopt},
        {"", std::nullopt},
        {"tessaryn %", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopEntry::splitExec(c.exec), c.expected) << c.exec.toStdString();
}

TEST(DesktopEntry, OnlyAVisibleApplicationEntryCounts)
{
    // The entry is found through the XDG_DATA_HOME set by InstalledCompanion and reports the file
    // it came from.
    InstalledCompanion installed;
    ASSERT_TRUE(DesktopEntry::find("com.tessaryn.app.desktop"));
    EXPECT_EQ(DesktopEntry::find("com.tessaryn.app.desktop")->file, installed.entryFile());
    EXPECT_EQ(DesktopEntry::find("com.other.app.desktop"), std::nullopt);

    const QString exec = "Exec=" + installed.program() + "\n";
    // Each entry fails one rule: it is hidden, it has the wrong type, its TryExec names no
    // program, its keys sit in a section other than [Desktop Entry], or its Exec cannot be split.
    const QString entries[] = {
        "[Desktop Entry]\nType=Application\nHidden=true\n" + exec,
        "[Desktop Entry]\nType=Link\n" + exec,
        "[Desktop Entry]\nType=Application\nTryExec=/no/such/program\n" + exec,
        "[Desktop Action New]\nType=Application\n" + exec,
        "[Desktop Entry]\nType=Application\nExec=\"broken\n",
    };
    for (const QString& entry : entries) {
        installed.writeEntry(entry);
        EXPECT_EQ(DesktopEntry::find("com.tessaryn.app.desktop"), std::nullopt) << entry.toStdString();
    }
}

TEST(TessarynHandoff, LaunchRunsTheEntrysProgramWithoutAShell)
{
    CompanionFolder companion(false);
    // The folder override is cleared so the installed entry is used; with the override set,
    // nothing launches, as the next test shows.
    ScopedEnvironment noOverride("QSX_TESSARYN_DIR", std::nullopt);
    InstalledCompanion installed;
    // The Exec line mixes a quoted argument with shell syntax. The expected arguments show %U
    // dropped and the rest passed literally, and the missing pwned file shows that no shell
    // interpreted the line.
    installed.writeEntry("[Desktop Entry]\nType=Application\nExec=" + installed.program() + " " + installed.marker()
                         + " %U \"two words\" $(touch " + installed.path("pwned") + ");\n");

    // The entry alone is enough for isAvailable, because no database exists here.
    ASSERT_TRUE(TessarynHandoff::appEntry());
    EXPECT_TRUE(TessarynHandoff::isAvailable()); // installed, no database
    EXPECT_TRUE(TessarynHandoff::openTessaryn());
    const auto arguments = installed.waitForMarker();
    ASSERT_TRUE(arguments);
    EXPECT_EQ(*arguments, (QStringList{"two words", "$(touch", installed.path("pwned") + ");"}));
    EXPECT_FALSE(QFileInfo::exists(installed.path("pwned")));
}

TEST(TessarynHandoff, WithTheFolderOverrideOnlyItsDatabaseCountsAndNothingLaunches)
{
    InstalledCompanion installed;
    CompanionFolder companion(false); // sets the override
    // With the override set, availability depends only on the database in that folder, and
    // openTessaryn does not launch even though an entry is installed.
    EXPECT_FALSE(TessarynHandoff::isAvailable());
    EXPECT_FALSE(TessarynHandoff::openTessaryn());
    companion.createDatabase();
    EXPECT_TRUE(TessarynHandoff::isAvailable());
    EXPECT_FALSE(TessarynHandoff::openTessaryn());

    ScopedEnvironment noOverride("QSX_TESSARYN_DIR", std::nullopt);
    QFile::remove(installed.entryFile());
    EXPECT_FALSE(TessarynHandoff::isAvailable()); // no database in the standard folder, nothing installed
    EXPECT_FALSE(TessarynHandoff::openTessaryn());
}
