/*
 * Golden tests for SpecExporter, which turns a DesignBrief into Markdown spec files and writes
 * them into a project folder. billingBrief builds one brief full of edge cases, such as blank
 * entries, embedded line breaks, padded text and unmatched items. The golden strings, assembled
 * from shared fragments, record exactly what each format must produce from it: one spec.md for
 * specKit, and requirements.md, design.md and tasks.md for kiro. Further tests pin down how
 * user-story people are named, how titles become slugs and how the next spec number is picked from
 * existing folder names. The last test checks that exportBrief numbers new folders, refuses to
 * replace an existing one and never writes through a link.
 */
#include "domain/spec_exporter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QSCore;

namespace {

// The instant is early in the UTC day, so in losAngeles it still falls on the day before;
// FilesGolden relies on that difference to show that the zone argument chooses the Date line.
const Date exportedOn = Date::fromDateTime(QDateTime(QDate(2026, 3, 1), QTime(2, 0), Qt::UTC));
const QTimeZone losAngeles("America/Los_Angeles");

// Each field holds a case the exporter must handle. Blank entries and the null non-goal are
// dropped, a line break inside an item becomes a space, padded text is trimmed, and only the
// goal's first sentence reaches the user stories. scope appears in none of the goldens.
DesignBrief billingBrief()
{
    DesignBrief brief;
    brief.productName = QStringLiteral("Tide Planner");
    brief.version = 3;
    BriefContent& c = brief.content;
    c.title = QStringLiteral("Billing Export");
    c.problem = QStringLiteral("Exports fail.\n\nUsers wait.");
    c.goal = QStringLiteral("Let owners export invoices quickly. Then relax.");
    c.scope = {QStringLiteral("Never exported")};
    // The Mac entry's description is only spaces, so that platform is left out of every experience
    // section.
    c.experience = {{QStringLiteral("iPhone (main app)"), QStringLiteral("Tap export in the invoice screen")},
                    {QStringLiteral("Mac \u2013 menu bar"), QStringLiteral("  ")},
                    {QStringLiteral("Web-app"), QStringLiteral("Download invoices as CSV")}};
    // The blank second entry is skipped without using up a number, so the next one becomes FR-002,
    // with its line break flattened to a space.
    c.requirements = {QStringLiteral("Export invoices as CSV files"), QStringLiteral("  "),
                      QStringLiteral("Email receipts\nto customers"), QStringLiteral("Download progress stays visible")};
    // The first two criteria each share more than one word with requirements 1 and 2 and attach to
    // them; Fast enough matches nothing and lands under a generated Requirement 4.
    c.acceptanceCriteria = {QStringLiteral("CSV files contain every invoice export"),
                            QStringLiteral("Receipts arrive by email"), QStringLiteral("Fast enough")};
    c.afterRelease = {QStringLiteral("Support tickets about exports drop")};
    // The null second entry produces no empty bullet under Out of Scope.
    c.nonGoals = {QStringLiteral("PDF export"), QString()};
    c.affectedAreas = {QStringLiteral("Invoice screen")};
    // The outer spaces are trimmed in the design's Sequencing section, while the inner line break
    // is kept.
    c.sequencing = QStringLiteral("  Backend first.\nThen clients.  ");
    c.buildPhases = QStringList{QStringLiteral("Build the CSV export backend"), QStringLiteral("Design the receipts email")};
    // Each test item goes under the build phase it shares words with; Test the export shares only
    // export with the first phase, which is not enough, so it becomes the Verification task.
    c.testPlan = QStringList{QStringLiteral("Unit test the CSV export backend"),
                             QStringLiteral("Check the receipts email design"), QStringLiteral("Test the export")};
    return brief;
}

// Shared head of every file; the Date line is the export day in losAngeles, and the Source line is
// fixed text.
const char* const provenance = "- **Product**: Tide Planner\n"
                               "- **Brief version**: 3\n"
                               "- **Date**: 2026-02-28\n"
                               "- **Source**: Exported from Tessaryn\n"
                               "\n";

// Reused for spec.md's Overview, requirements.md's Introduction and design.md's Overview; the goal
// appears in full here, unlike in the user stories.
const char* const overview = "### Problem\n"
                             "\n"
                             "Exports fail.\n"
                             "\n"
                             "Users wait.\n"
                             "\n"
                             "### Goal\n"
                             "\n"
                             "Let owners export invoices quickly. Then relax.\n"
                             "\n";

const char* const experience = "### iPhone (main app)\n"
                               "\n"
                               "Tap export in the invoice screen\n"
                               "\n"
                               "### Web-app\n"
                               "\n"
                               "Download invoices as CSV\n"
                               "\n";

// Joins the fragments as UTF-8, so each golden reads in output order while reusing the shared
// sections.
QString golden(std::initializer_list<const char*> parts)
{
    QString text;
    for (const char* part : parts)
        text += QString::fromUtf8(part);
    return text;
}

// The spec.md expected for specKit. After-release items appear only in this file, and each section
// ends with one blank line except the last, which ends at a single newline.
const QString specGolden = golden({"# Feature Specification: Billing Export\n\n", provenance, "## Overview\n\n", overview,
                                   "## User Scenarios\n\n", experience,
                                   "## Functional Requirements\n"
                                   "\n"
                                   "- **FR-001**: Export invoices as CSV files\n"
                                   "- **FR-002**: Email receipts to customers\n"
                                   "- **FR-003**: Download progress stays visible\n"
                                   "\n"
                                   "## Success Criteria and Acceptance Criteria\n"
                                   "\n"
                                   "### Acceptance criteria\n"
                                   "\n"
                                   "- [ ] CSV files contain every invoice export\n"
                                   "- [ ] Receipts arrive by email\n"
                                   "- [ ] Fast enough\n"
                                   "\n"
                                   "### After release\n"
                                   "\n"
                                   "- [ ] Support tickets about exports drop\n"
                                   "\n"
                                   "## Out of Scope\n"
                                   "\n"
                                   "- PDF export\n"
                                   "\n"
                                   "## Appendix: Notes for planning\n"
                                   "\n"
                                   "### Build phases\n"
                                   "\n"
                                   "- Build the CSV export backend\n"
                                   "- Design the receipts email\n"
                                   "\n"
                                   "### Test plan\n"
                                   "\n"
                                   "- Unit test the CSV export backend\n"
                                   "- Check the receipts email design\n"
                                   "- Test the export\n"});

// The goal is cut after its first sentence, and the person comes from the iPhone entry, the first
// platform listed.
const char* const story = "**User Story:** As an iPhone user of Tide Planner, I want this requirement met, so that I can "
                          "reach this goal: Let owners export invoices quickly.\n";
// Only Requirement 3 names the Web user; every other requirement uses the iPhone person.
const char* const webStory = "**User Story:** As a Web user of Tide Planner, I want this requirement met, so that I can "
                             "reach this goal: Let owners export invoices quickly.\n";

// Each requirement keeps the criteria matched to it. Requirement 3 has none and repeats its own
// text as its only criterion, and the unmatched Fast enough gets a generated fourth requirement.
const QString requirementsGolden = golden({"# Requirements Document\n\n", provenance, "## Introduction\n\n", overview,
                                           "## Requirements\n"
                                           "\n"
                                           "### Requirement 1\n"
                                           "\n"
                                           "Export invoices as CSV files\n"
                                           "\n",
                                           story,
                                           "\n"
                                           "#### Acceptance Criteria\n"
                                           "\n"
                                           "1. CSV files contain every invoice export\n"
                                           "\n"
                                           "### Requirement 2\n"
                                           "\n"
                                           "Email receipts to customers\n"
                                           "\n",
                                           story,
                                           "\n"
                                           "#### Acceptance Criteria\n"
                                           "\n"
                                           "1. Receipts arrive by email\n"
                                           "\n"
                                           "### Requirement 3\n"
                                           "\n"
                                           "Download progress stays visible\n"
                                           "\n",
                                           webStory,
                                           "\n"
                                           "#### Acceptance Criteria\n"
                                           "\n"
                                           "1. Download progress stays visible\n"
                                           "\n"
                                           "### Requirement 4\n"
                                           "\n"
                                           "Overall acceptance for this work.\n"
                                           "\n",
                                           story,
                                           "\n"
                                           "#### Acceptance Criteria\n"
                                           "\n"
                                           "1. Fast enough\n"});

// The design file leaves out stories, criteria and planning notes, and adds Affected Areas and the
// trimmed Sequencing.
const QString designGolden = golden({"# Design Document\n\n", provenance, "## Overview\n\n", overview,
                                     "## Experience\n\n", experience,
                                     "## Affected Areas\n"
                                     "\n"
                                     "- Invoice screen\n"
                                     "\n"
                                     "## Sequencing\n"
                                     "\n"
                                     "Backend first.\n"
                                     "Then clients.\n"
                                     "\n"
                                     "## Out of Scope\n"
                                     "\n"
                                     "- PDF export\n"});

// Each build phase becomes a numbered task with its matching test items nested under it, and
// unmatched test items form a final Verification task.
const QString tasksGolden = golden({"# Implementation Plan\n\n", provenance,
                                    "## Tasks\n"
                                    "\n"
                                    "- [ ] 1. Build the CSV export backend\n"
                                    "  - Unit test the CSV export backend\n"
                                    "- [ ] 2. Design the receipts email\n"
                                    "  - Check the receipts email design\n"
                                    "- [ ] 3. Verification\n"
                                    "  - Test the export\n"});

// Returns a marker instead of an empty string when the file cannot be opened, so a missing file is
// visible in a failed comparison.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

} // namespace

// Compares whole outputs for both formats, then checks that changing only the zone changes the
// Date line.
TEST(SpecExporter, FilesGolden)
{
    EXPECT_EQ(SpecExporter::files(billingBrief(), SpecFormat::specKit, exportedOn, losAngeles),
              (QList<SpecFile>{{QStringLiteral("spec.md"), specGolden}}));
    const QList<SpecFile> kiro = SpecExporter::files(billingBrief(), SpecFormat::kiro, exportedOn, losAngeles);
    // ASSERT stops the test before kiro is indexed when the file count is wrong.
    ASSERT_EQ(kiro.size(), 3);
    EXPECT_EQ(kiro[0], (SpecFile{QStringLiteral("requirements.md"), requirementsGolden}));
    EXPECT_EQ(kiro[1], (SpecFile{QStringLiteral("design.md"), designGolden}));
    EXPECT_EQ(kiro[2], (SpecFile{QStringLiteral("tasks.md"), tasksGolden}));

    // The day is the export instant's day in the given zone.
    const QString utcDay =
        SpecExporter::files(billingBrief(), SpecFormat::specKit, exportedOn, QTimeZone::utc()).first().text;
    // With UTC the instant keeps its own calendar day rather than the earlier Los Angeles day.
    EXPECT_TRUE(utcDay.contains(QStringLiteral("- **Date**: 2026-03-01\n")));
}

TEST(SpecExporter, EmptyBriefKeepsOnlyItsHeads)
{
    // With only a goal set, every section without content is dropped along with its heading; the
    // product line stays with an empty name and the brief version is 0.
    DesignBrief brief;
    brief.content.goal = QStringLiteral("One sentence without a stop");
    const QString head = QStringLiteral("- **Product**: \n- **Brief version**: 0\n- **Date**: 2026-03-01\n"
                                        "- **Source**: Exported from Tessaryn\n");
    const auto files = SpecExporter::files(brief, SpecFormat::kiro, exportedOn, QTimeZone::utc());
    ASSERT_EQ(files.size(), 3);
    // A goal with no sentence stop is used whole.
    EXPECT_EQ(files[0].text, QStringLiteral("# Requirements Document\n\n") + head
                                 + QStringLiteral("\n## Introduction\n\n### Goal\n\nOne sentence without a stop\n"));
    // Without build phases, the kiro tasks fall back to one generic build task.
    EXPECT_EQ(files[2].text, QStringLiteral("# Implementation Plan\n\n") + head
                                 + QStringLiteral("\n## Tasks\n\n- [ ] 1. Build what the requirements describe\n"));

    // Without phases, every test item is verification; stories without a goal end at "met.".
    brief.content.goal.clear();
    brief.content.requirements = {QStringLiteral("Sync notes")};
    brief.content.testPlan = QStringList{QStringLiteral("Sync works")};
    const auto more = SpecExporter::files(brief, SpecFormat::kiro, exportedOn, QTimeZone::utc());
    // With no platform the person is a plain user and the name after of stays empty; the lone
    // requirement, having no criteria, lists itself as its criterion.
    EXPECT_TRUE(more[0].text.contains(
        QStringLiteral("Sync notes\n\n**User Story:** As a user of , I want this requirement met.\n\n#### Acceptance Criteria\n\n1. Sync notes\n")));
    // The fallback task lists the requirements as its sub-items, while the test item goes to
    // Verification.
    EXPECT_TRUE(more[2].text.endsWith(QStringLiteral(
        "- [ ] 1. Build what the requirements describe\n  - Sync notes\n- [ ] 2. Verification\n  - Sync works\n")));
    EXPECT_FALSE(more[1].text.contains(QStringLiteral("Open Questions")));
    for (const SpecFile& file : more) {
        EXPECT_TRUE(file.text.startsWith(u'#'));
        // Each file ends with exactly one newline, so no blank line is left behind when trailing
        // sections are dropped.
        EXPECT_TRUE(file.text.endsWith(u'\n') && !file.text.endsWith(QStringLiteral("\n\n")));
    }
}

// A criterion attaches to a requirement only when they share more than one word.
TEST(SpecExporter, OneSharedKeywordIsNotAMatch)
{
    DesignBrief brief = billingBrief();
    brief.content.requirements = {QStringLiteral("Speed up sync"), QStringLiteral("Sync calendars quickly")};
    brief.content.acceptanceCriteria = {QStringLiteral("the texts test the export"),
                                        QStringLiteral("Calendars sync quickly"), QStringLiteral("sync calendars daily")};
    const QString text = SpecExporter::files(brief, SpecFormat::kiro, exportedOn, losAngeles).first().text;
    EXPECT_TRUE(text.contains(QStringLiteral("### Requirement 1\n\nSpeed up sync\n")));
    // Speed up sync shares only sync with each criterion, so it gets none and repeats its own
    // text.
    EXPECT_TRUE(text.contains(QStringLiteral("1. Speed up sync\n\n### Requirement 2")));
    // Both criteria share sync and calendars with Requirement 2, in any order and case, so they
    // attach there in their given order.
    EXPECT_TRUE(text.contains(QStringLiteral("1. Calendars sync quickly\n2. sync calendars daily\n")));
    // The criterion matching no requirement goes to the generated overall requirement at the end,
    // whose story uses the iPhone person from the billing brief.
    EXPECT_TRUE(text.endsWith(QStringLiteral("Overall acceptance for this work.\n\n") + QString::fromUtf8(story)
                              + QStringLiteral("\n#### Acceptance Criteria\n\n1. the texts test the export\n")));
}

// The person is the platform's leading word, ending at a space, dash, hyphen or colon, with an
// before iPhone and android. A platform that starts with a parenthesis yields a plain user.
TEST(SpecExporter, PeopleOfUserStories)
{
    struct Case {
        const char* platform;
        const char* person;
    };
    const Case cases[] = {
        {"iPhone (main app)", "an iPhone user"},
        {"Mac \u2014 menu bar", "a Mac user"},
        {"Mac \u2013 menu bar", "a Mac user"},
        {"Web-app", "a Web user"},
        {"android: tablets", "an android user"},
        {"(all)", "a user"},
    };
    for (const Case& c : cases) {
        DesignBrief brief;
        brief.content.requirements = {QStringLiteral("Anything")};
        brief.content.experience = {{QString::fromUtf8(c.platform), QStringLiteral("d")}};
        const QString text = SpecExporter::files(brief, SpecFormat::kiro, exportedOn, losAngeles).first().text;
        EXPECT_TRUE(text.contains(QStringLiteral("As ") + QString::fromUtf8(c.person) + QStringLiteral(" of ")))
            << c.platform << "\n" << text.toStdString();
    }
}

// Slugs are lower-case ASCII words joined by single hyphens: accents are dropped and Cyrillic and
// Greek are transliterated. A title with no letters or digits gives brief, and path parts such as
// .. vanish.
TEST(SpecExporter, Slugs)
{
    struct Case {
        const char* title;
        const char* slug;
    };
    const Case cases[] = {
        {"Billing Export", "billing-export"},
        {"Café déjà-vu!", "cafe-deja-vu"},
        {"Привет мир", "privet-mir"},
        {"Καλημέρα κόσμε", "kalemera-kosme"},
        {"!!!", "brief"},
        {"", "brief"},
        {"../../etc", "etc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpecExporter::slug(QString::fromUtf8(c.title)), QString::fromUtf8(c.slug)) << c.title;

    // Thirty two-letter words: twenty of them joined take 59 characters, and a twenty-first would
    // make 62, so the slug stops at 20 words within the 60-character limit.
    const QString shortWords = QStringList(30, QStringLiteral("ab")).join(u' ');
    EXPECT_EQ(SpecExporter::slug(shortWords), QStringList(20, QStringLiteral("ab")).join(u'-'));
    // A single word longer than 60 characters is cut at 60, and no later word is added after the
    // cut.
    EXPECT_EQ(SpecExporter::slug(QString(80, u'x')), QString(60, u'x'));
    EXPECT_EQ(SpecExporter::slug(QString(80, u'x') + QStringLiteral(" more")), QString(60, u'x'));
}

// Only a run of ASCII digits before the first hyphen counts: bare numbers, a leading hyphen,
// letters after the digits and non-ASCII digits are ignored. Numbers too large for qint64 are
// skipped and the maximum itself is passed over so the result never overflows, while one below the
// maximum still yields the maximum.
TEST(SpecExporter, SpecNumbers)
{
    struct Case {
        QStringList names;
        qint64 next;
    };
    const Case cases[] = {
        {{}, 1},
        {{"003-login", "007-billing", "notes"}, 8},
        {{"12", "-5-x", "abc-1"}, 1},
        {{"+4-x", "0009-y"}, 10},
        {{"1a-x", "+-x", "++2-x", "-x"}, 1},
        {{"99999999999999999999-huge", "2-x"}, 3},
        {{"9223372036854775807-max", "5-x"}, 6},
        {{"9223372036854775806-almost"}, 9223372036854775807LL},
        {{"\u0661\u0662-arabic-digits"}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpecExporter::nextSpecNumber(c.names), c.next) << c.names.join(u' ').toStdString();

    // specKit pads the number to three digits, as in 008, while wider numbers such as 1234 stay
    // unpadded; kiro uses the slug alone and ignores existing numbers.
    EXPECT_EQ(SpecExporter::suggestedSubfolder(SpecFormat::specKit, u"Billing Export",
                                               {QStringLiteral("003-login"), QStringLiteral("007-billing"),
                                                QStringLiteral("notes")}),
              QStringLiteral("specs/008-billing-export"));
    EXPECT_EQ(SpecExporter::suggestedSubfolder(SpecFormat::specKit, u"X", {QStringLiteral("1233-a")}),
              QStringLiteral("specs/1234-x"));
    EXPECT_EQ(SpecExporter::suggestedSubfolder(SpecFormat::kiro, u"Billing Export", {QStringLiteral("003-a")}),
              QStringLiteral(".kiro/specs/billing-export"));
    // menuTitle gives the menu label of a format, and specFormat maps its enum text back to the
    // case.
    EXPECT_EQ(menuTitle(SpecFormat::kiro), QStringLiteral("Kiro (requirements, design, tasks)"));
    EXPECT_EQ(specFormat(u"specKit"), SpecFormat::specKit);
}

TEST(SpecExporter, ExportsIntoTheChosenFolderWithoutReplacing)
{
    // Exports into a temporary project and reads the written files back.
    QTemporaryDir project;
    ASSERT_TRUE(project.isValid());
    const QDir dir(project.path());

    // The project has no numbered folders yet, so numbering starts at 001.
    auto result = SpecExporter::exportBrief(project.path(), billingBrief(), SpecFormat::specKit, exportedOn, losAngeles);
    ASSERT_EQ(result.error, std::nullopt);
    EXPECT_EQ(result.subfolder, QStringLiteral("specs/001-billing-export"));
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("specs/001-billing-export/spec.md"))), specGolden);

    // The same title again takes the next number, since 001 now exists.
    result = SpecExporter::exportBrief(project.path(), billingBrief(), SpecFormat::specKit, exportedOn, losAngeles);
    ASSERT_EQ(result.error, std::nullopt);
    EXPECT_EQ(result.subfolder, QStringLiteral("specs/002-billing-export"));

    // A folder at the largest number is passed over rather than overflowing.
    ASSERT_TRUE(dir.mkpath(QStringLiteral("specs/9223372036854775807-max")));
    result = SpecExporter::exportBrief(project.path(), billingBrief(), SpecFormat::specKit, exportedOn, losAngeles);
    ASSERT_EQ(result.error, std::nullopt);
    EXPECT_EQ(result.subfolder, QStringLiteral("specs/003-billing-export"));

    // The kiro format uses no number, so the folder name depends only on the title.
    result = SpecExporter::exportBrief(project.path(), billingBrief(), SpecFormat::kiro, exportedOn, losAngeles);
    ASSERT_EQ(result.error, std::nullopt);
    EXPECT_EQ(result.subfolder, QStringLiteral(".kiro/specs/billing-export"));
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral(".kiro/specs/billing-export/requirements.md"))), requirementsGolden);
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral(".kiro/specs/billing-export/design.md"))), designGolden);
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral(".kiro/specs/billing-export/tasks.md"))), tasksGolden);

    // Exporting the same title again is refused and leaves the first export as it was.
    DesignBrief changed = billingBrief();
    changed.content.problem = QStringLiteral("Different");
    // The refusal is reported through result.error, and the earlier requirements.md still equals
    // its golden.
    result = SpecExporter::exportBrief(project.path(), changed, SpecFormat::kiro, exportedOn, losAngeles);
    ASSERT_TRUE(result.error);
    EXPECT_TRUE(result.error->contains(QStringLiteral("already exists")));
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral(".kiro/specs/billing-export/requirements.md"))), requirementsGolden);

    // A planted link named like the next folder is never written through.
    QTemporaryDir outside;
    // The link carries the slug of the title Linked, so exportBrief's target folder would resolve
    // outside the project.
    ASSERT_TRUE(QFile::link(outside.path(), dir.filePath(QStringLiteral(".kiro/specs/linked"))));
    DesignBrief linked = billingBrief();
    linked.content.title = QStringLiteral("Linked");
    result = SpecExporter::exportBrief(project.path(), linked, SpecFormat::kiro, exportedOn, losAngeles);
    EXPECT_TRUE(result.error);
    // The outside folder staying empty shows that nothing was written through the link before the
    // error.
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
}
