/*
 * Exercises HandoffBuilder, which turns a DesignBrief and chosen CodeLocations into HandoffPlans,
 * each holding a relative file path built from a slug, the Markdown file text and a prompt. The
 * tests cover several areas: slug rules, and how the brief's platform names pick suggested
 * locations. They also check the exact output of a two-location handoff and the parsing of the
 * Completion notes section back out of an edited file. Finally they check the JSON forms, and
 * HandoffPlan::write, which may create only new files inside the location folder and returns a
 * sentence when it refuses. The helpers build locations with fresh ids and a brief fixed at
 * version 2.
 */
#include "domain/brief_handoff.h"
#include "domain/handoff_builder.h"
#include "core/uuid.h"
#include "tests/support/record_json.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QSCore;

namespace {

const QUuid tide = *parseUuid(u"0F000000-0000-4000-8000-00000000000a");
const QUuid other = *parseUuid(u"0F000000-0000-4000-8000-00000000000b");

// The path is kept exactly as given, including any trailing slash, which several cases rely on.
// The product defaults to tide.
CodeLocation location(const char* path, QList<SurfaceKind> surfaces, QUuid product = tide)
{
    CodeLocation l;
    l.id = QUuid::createUuid();
    l.productID = product;
    l.path = QString::fromUtf8(path);
    l.surfaces = surfaces;
    return l;
}

DesignBrief brief()
{
    DesignBrief b;
    // The id is parsed from lower-case hex, yet the golden header shows it in upper case. The
    // written id therefore does not follow the input's letter case.
    b.lineageID = *parseUuid(u"0f000000-0000-4000-8000-0000000000ff");
    b.version = 2;
    b.productID = tide;
    b.productName = QStringLiteral("Tide Planner");
    b.content.title = QStringLiteral("Onboarding checklist");
    b.content.goal = QStringLiteral("Keep new users");
    // Sequencing is set so that the multi-location note gets a Build order line. The
    // single-location case below shows that this line is then dropped.
    b.content.sequencing = QStringLiteral("iPhone first, then web.");
    b.content.experience = {{QStringLiteral("iOS app"), QStringLiteral("A card")}};
    return b;
}

// Gives an empty string when the file cannot be opened, so a missing file fails the comparison
// instead of throwing.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(HandoffBuilder, Slugs)
{
    struct Case {
        const char* text;
        const char* slug;
    };
    // Text with no letters or digits gives "brief". Letters are lower-cased, and each run of other
    // characters becomes one hyphen, with none at the ends. At most eight words are kept, so the
    // ten-word title stops at "eight". Non-ASCII letters stay. The \0 ends the C string at
    // fromUtf8, so "a/b\c:d" is what gets slugged, giving "a-b-c-d".
    const Case cases[] = {
        {"", "brief"},
        {"   ", "brief"},
        {"!!!", "brief"},
        {"Add iOS 17 widgets & Live Activities", "add-ios-17-widgets-live-activities"},
        {"one two three four five six seven eight nine ten", "one-two-three-four-five-six-seven-eight"},
        {"Crème brûlée for iOS 17", "crème-brûlée-for-ios-17"},
        {"../../etc/passwd", "etc-passwd"},
        {"a/b\\c:d\0e", "a-b-c-d"},
        {"Ünïcode ½ 東京", "ünïcode-½-東京"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HandoffBuilder::slug(QString::fromUtf8(c.text)), QString::fromUtf8(c.slug)) << c.text;
}

TEST(CodeLocation, SummaryOverlapAndPaths)
{
    // Surfaces are listed in their stored order, not sorted. An empty list gives a fixed sentence.
    EXPECT_EQ(location("/w", {SurfaceKind::mac, SurfaceKind::iPhone}).platformSummary(), QStringLiteral("Mac, iPhone"));
    EXPECT_EQ(location("/w", {}).platformSummary(), QStringLiteral("No platforms chosen"));

    struct Case {
        const char* a;
        const char* b;
        bool overlap;
    };
    // Two paths overlap when one equals or contains the other, ignoring a trailing slash. Matching
    // stops at a path component, so "app" does not contain "application", and letter case counts.
    // Each pair is tried both ways round.
    const Case cases[] = {
        {"/Work/app", "/Work/app/", true},
        {"/Work", "/Work/app/ios", true},
        {"/Work/app", "/Work/application", false},
        {"/work/app", "/Work/app", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(location(c.a, {}).overlaps(location(c.b, {})), c.overlap) << c.a << " " << c.b;
        EXPECT_EQ(location(c.b, {}).overlaps(location(c.a, {})), c.overlap) << c.b << " " << c.a;
    }

    // The trailing slash on the folder must not produce a doubled slash in the joined path.
    for (const char* path : {"/Work/app", "/Work/app/"}) {
        const HandoffPlan plan{location(path, {}), QStringLiteral("docs/briefs/x-v1.md"), {}, {}};
        EXPECT_EQ(plan.absoluteFile(), QStringLiteral("/Work/app/docs/briefs/x-v1.md"));
    }
}

TEST(HandoffBuilder, SuggestedLocations)
{
    const CodeLocation ios = location("/ios", {SurfaceKind::iPhone});
    const CodeLocation android = location("/android", {SurfaceKind::android});
    const CodeLocation web = location("/web", {SurfaceKind::webApp});
    const CodeLocation site = location("/site", {SurfaceKind::website});
    const CodeLocation none = location("/none", {});
    const QList<CodeLocation> all{ios, android, web, site, none};

    struct Case {
        QStringList platforms;
        QList<CodeLocation> expected;
    };
    // Platform texts are matched to surfaces by whole words, ignoring case. "android" matches, but
    // "MACHINE" does not match mac. "Website" picks both the webApp and website locations. When
    // nothing matches, or there are no platforms, every location comes back in its input order,
    // including the one with no surfaces.
    const Case cases[] = {
        {{"Website"}, {web, site}},
        {{"iOS and Android"}, {ios, android}},
        {{}, all},
        {{"Watch"}, all},
        {{"Mac"}, all}, // no location holds a Mac surface
        {{"MACHINE room", "android"}, {android}},
    };
    for (const Case& c : cases) {
        DesignBrief b = brief();
        b.content.experience.clear();
        for (const QString& platform : c.platforms)
            b.content.experience.append({platform, QString()});
        EXPECT_EQ(HandoffBuilder::suggested(b, all), c.expected) << c.platforms.join(u'|').toStdString();
    }
}

TEST(HandoffBuilder, PlansGolden)
{
    const CodeLocation ios = location("/Work/tide/ios", {SurfaceKind::iPhone});
    const CodeLocation web = location("/Work/tide/web/", {SurfaceKind::webApp, SurfaceKind::website});
    const CodeLocation shared = location("/Work", {}, other);
    // The third argument holds all known locations, including one of another product at a
    // containing folder. One plan comes out per chosen location, in the chosen order. Here each
    // file lands under a folder named from the product.
    const QList<HandoffPlan> plans = HandoffBuilder::plans(brief(), {ios, web}, {ios, web, shared});
    ASSERT_EQ(plans.size(), 2);

    EXPECT_EQ(plans[0].relativeFile, QStringLiteral("docs/briefs/tide-planner/onboarding-checklist-v2.md"));
    // The header comment carries the lineage id and version. A blockquote note follows, naming
    // this plan's surfaces, the other chosen folder with its path as given, and the sequencing.
    // Then come the brief sections, ending with Completion notes set to Not started.
    EXPECT_EQ(plans[0].fileContent,
              QStringLiteral("<!-- Tessaryn brief 0F000000-0000-4000-8000-0000000000FF v2. Please keep the Completion notes section. -->\n"
                             "\n"
                             "> **This handoff covers:** iPhone, in this folder.\n"
                             ">\n"
                             "> **Handed off separately:** Web app, Website at `/Work/tide/web/`. Keep anything shared between them consistent.\n"
                             ">\n"
                             "> **Build order:** iPhone first, then web.\n"
                             "\n"
                             "# Onboarding checklist\n"
                             "\n"
                             "Design brief v2 for Tide Planner\n"
                             "\n"
                             "## Goal\n"
                             "\n"
                             "Keep new users\n"
                             "\n"
                             "## Intended experience\n"
                             "\n"
                             "- **iOS app:** A card\n"
                             "\n"
                             "## Sequencing\n"
                             "\n"
                             "iPhone first, then web.\n"
                             "\n"
                             "## Completion notes\n"
                             "\n"
                             "Status: Not started\n"
                             "\n"
                             "(When this work is finished, change the status above to Done, and list what changed and anything left untested.)\n"));
    // The first line names the product, this plan's platforms and its folder. The prompt points at
    // the relative file path, so it must match relativeFile.
    EXPECT_EQ(plans[0].prompt,
              QStringLiteral("Product: Tide Planner. Platforms in this handoff: iPhone. Folder: /Work/tide/ios\n"
                             "\n"
                             "Implement the design brief at docs/briefs/tide-planner/onboarding-checklist-v2.md, and meet its "
                             "acceptance criteria. Work only on Tide Planner, and only on what this handoff covers. Follow this "
                             "project's AGENTS.md or CLAUDE.md if it has one. If anything in the brief conflicts with the code, "
                             "stop and ask me.\n"
                             "\n"
                             "When you finish, update the \"Completion notes\" section at the end of that file: change the status "
                             "to Done, and list what changed and anything left untested. If this project has a PRODUCT.md, update "
                             "it too, following the rules in its AGENTS.md or CLAUDE.md."));
    // The second plan mirrors the first one. It lists its own two surfaces in their stored order
    // and points back at the iPhone folder.
    EXPECT_TRUE(plans[1].fileContent.contains(
        QStringLiteral("> **This handoff covers:** Web app, Website, in this folder.\n>\n> **Handed off separately:** iPhone at "
                       "`/Work/tide/ios`. Keep")));

    // One location: a single note, even with sequencing; nested folders of the
    // same product do not move the file.
    const CodeLocation nested = location("/Work/tide/ios/app", {});
    // With one chosen location, the note has no "Handed off separately" or Build order lines. The
    // file sits directly in docs/briefs, although a folder of the same product lies inside this
    // one.
    const QList<HandoffPlan> single = HandoffBuilder::plans(brief(), {ios}, {ios, nested});
    ASSERT_EQ(single.size(), 1);
    EXPECT_EQ(single[0].relativeFile, QStringLiteral("docs/briefs/onboarding-checklist-v2.md"));
    EXPECT_TRUE(single[0].fileContent.contains(
        QStringLiteral("-->\n\n> **This handoff covers:** iPhone, in this folder.\n\n# Onboarding")));
    // No chosen locations gives no plans, even when locations are known.
    EXPECT_TRUE(HandoffBuilder::plans(brief(), {}, {ios}).isEmpty());
}

TEST(HandoffBuilder, CompletionNotes)
{
    // The text just written must parse as not finished, which gives nullopt.
    const QString written = HandoffBuilder::plans(brief(), {location("/w", {})}, {}).first().fileContent;
    const QString instruction = QStringLiteral(
        "(When this work is finished, change the status above to Done, and list what changed and anything left untested.)");
    struct Case {
        QString text;
        std::optional<QString> notes;
    };
    // The cases trace the rules. A Done status with nothing under it gives an empty string, not
    // nullopt. The status word ignores case and spacing, and accepts "Completed." and "finished".
    // Note lines are trimmed, an inner blank line is kept, and every copy of the instruction line
    // is dropped. A bolded Done fails. A later section that is In progress wins. The first Status
    // line decides. The heading must match its letter case exactly.
    const Case cases[] = {
        {written, std::nullopt},
        {QString(written).replace(QStringLiteral("Status: Not started"), QStringLiteral("Status: Done")), QString()},
        {QStringLiteral("## Completion notes\n  STATUS:   Completed.\n\tChanged A.\n\n  Left B untested. \n\n"),
         QStringLiteral("Changed A.\n\nLeft B untested.")},
        {QStringLiteral("## Completion notes\nStatus: **Done**\nx"), std::nullopt},
        {QStringLiteral("## Completion notes\nStatus: Done\nold\n## Completion notes\nStatus: In progress\n"), std::nullopt},
        {QStringLiteral("## Completion notes\nStatus: In progress\nStatus: Done\nx"), std::nullopt},
        {QStringLiteral("## Completion notes\nStatus: finished\none\n") + instruction + QStringLiteral("\n\ntwo\n  ")
             + instruction,
         QStringLiteral("one\n\ntwo")},
        {QStringLiteral("## completion notes\nStatus: Done"), std::nullopt},
        {QStringLiteral("## Completion notes\nNo status here"), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HandoffBuilder::completion(c.text), c.notes) << c.text.toStdString();
}

TEST(BriefHandoff, JsonForms)
{
    checkJsonForm<CodeLocation>(R"({"id":"0F000000-0000-4000-8000-000000000001","productID":"0F000000-0000-4000-8000-00000000000A",
        "path":"/Work/app","bookmark":"AAEC/w==","surfaces":["iPhone","website"],"note":"","createdAt":1})");
    // A surface text outside the known set makes the whole location unreadable.
    expectUnreadable<CodeLocation>(R"({"id":"0F000000-0000-4000-8000-000000000001","productID":"0F000000-0000-4000-8000-00000000000A",
        "path":"/Work/app","bookmark":"","surfaces":["watch"],"note":"","createdAt":1})");
    checkJsonForm<BriefHandoff>(R"({"id":"0F000000-0000-4000-8000-000000000001","lineageID":"0F000000-0000-4000-8000-000000000002",
        "version":2,"productID":"0F000000-0000-4000-8000-00000000000A","locationID":"0F000000-0000-4000-8000-000000000003",
        "locationPath":"/w","surfaces":[],"filePath":"docs/briefs/x-v2.md","prompt":"p","sentAt":5,"isDone":true,
        "completionNotes":"n","completedAt":6})",
                                {"completedAt"});
}

TEST(HandoffPlan, WritesOnlyNewFilesInsideTheFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const CodeLocation here = location(root.path().toUtf8().constData(), {SurfaceKind::iPhone});
    const HandoffPlan plan = HandoffBuilder::plans(brief(), {here}, {here}).first();

    // write returns nullopt on success and a message when it refuses.
    ASSERT_EQ(plan.write(), std::nullopt);
    EXPECT_EQ(readAll(plan.absoluteFile()), plan.fileContent);

    // A second brief whose title gives the same slug never replaces the first file.
    DesignBrief same = brief();
    // A different case, a dash and a "!" all slug away, so this title maps to the same file. The
    // write must refuse it and leave the first file's text unchanged.
    same.content.title = QStringLiteral("ONBOARDING — checklist!");
    HandoffPlan collision = HandoffBuilder::plans(same, {here}, {here}).first();
    ASSERT_EQ(collision.relativeFile, plan.relativeFile);
    collision.fileContent = QStringLiteral("other");
    const auto refused = collision.write();
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->contains(QStringLiteral("already exists")));
    EXPECT_EQ(readAll(plan.absoluteFile()), plan.fileContent);

    // Hostile relative paths are refused before anything is made.
    for (const char* hostile : {"../escape.md", "docs/../../escape.md", "/etc/escape.md", "docs//x.md", "docs/./x.md", ""}) {
        HandoffPlan bad = plan;
        bad.relativeFile = QString::fromUtf8(hostile);
        EXPECT_TRUE(bad.write()) << hostile;
    }
    EXPECT_FALSE(QFile::exists(QFileInfo(root.path()).dir().filePath(QStringLiteral("escape.md"))));

    // A link planted in the folder is never followed out of it.
    QTemporaryDir outside;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("elsewhere")));
    // docs/briefs already exists from the first write, so the link can be made there. Writing
    // through it must fail and leave the target folder empty.
    ASSERT_TRUE(QFile::link(outside.path(), root.filePath(QStringLiteral("docs/briefs/linked"))));
    HandoffPlan through = plan;
    through.relativeFile = QStringLiteral("docs/briefs/linked/x.md");
    EXPECT_TRUE(through.write());
    EXPECT_TRUE(QDir(outside.path()).isEmpty());

    // A file name too long for the file system gets a sentence, not a failure half-way.
    HandoffPlan longName = plan;
    // A 300-character name is expected to be refused with a "too long" message. The missing
    // docs/new folder shows that the refusal comes before any folder is made.
    longName.relativeFile = QStringLiteral("docs/new/") + QString(300, u'a') + QStringLiteral(".md");
    const auto tooLong = longName.write();
    ASSERT_TRUE(tooLong);
    EXPECT_TRUE(tooLong->contains(QStringLiteral("too long")));
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("docs/new"))));
}
