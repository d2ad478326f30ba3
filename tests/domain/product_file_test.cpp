/*
 * Checks ProductFile::parse, which reads a Markdown product description into its parts: name,
 * last-updated text, summary, platforms, capabilities, known gaps and improvements. Input without
 * the exact marker text yields nothing. "##" headings sort lines into sections. Lines in a known
 * section that fit none of its forms are counted in skippedLines, while lines outside known
 * sections and bare "None" lines are dropped without a count. Long texts are cut at a fixed number
 * of user-visible characters.
 */
#include "domain/product_file.h"

#include <gtest/gtest.h>

using namespace QSCore;

namespace {

using Capability = ProductFile::Capability;
using Platform = ProductFile::Platform;

// Prepends the marker so each case holds only its body. A refused parse fails the test, and the
// empty ProductFile fallback lets the remaining expectations still run.
ProductFile parsed(const QString& body)
{
    const auto file = ProductFile::parse(QStringLiteral("<!-- tessaryn-format: 1 -->\n") + body);
    EXPECT_TRUE(file);
    return file.value_or(ProductFile{});
}

} // namespace

TEST(ProductFile, ReadsAWholeFile)
{
    // Uses CRLF endings throughout. The name is trimmed. Summary lines are joined with one space
    // and keep their dash and no-break space. "Backend" is no known surface, so its platform has
    // no kind. Blank entries and the web address are dropped from path lists, "Watch" is dropped
    // from the surface list, and only the first three files are kept. The Notes section is ignored
    // without any skip.
    const QString text = QString::fromUtf8(
        "<!-- tessaryn-format: 1 -->\r\n"
        "# Product:   Tide Planner  \r\n"
        "Last updated: 3 May 2026\r\n"
        "\r\n"
        "## What this app does\r\n"
        "Plans tides\u00a0for sailors.\r\n"
        "- Works offline\r\n"
        "\r\n"
        "## Platforms\r\n"
        "- iPhone: ios/, shared/\r\n"
        "- Web App: web/, , admin/, https://tide.example.com\r\n"
        "- Backend: server/\r\n"
        "- iPhone\r\n"
        "\r\n"
        "## Capabilities\r\n"
        "- [built] Sign in (iPhone, Mac, Watch): Users sign in. Files: a, b, c, d\r\n"
        "- [partial] Share sheet: Not yet on Mac\r\n"
        "- [Built] Export: x\r\n"
        "None\r\n"
        "\r\n"
        "## Known gaps\r\n"
        "- None\r\n"
        "-  Leading space\r\n"
        "no dash here\r\n"
        "\r\n"
        "## Improvements\r\n"
        "- Widgets\r\n"
        "\r\n"
        "## Notes\r\n"
        "- ignored entirely\r\n");
    const auto file = ProductFile::parse(text);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->name, QStringLiteral("Tide Planner"));
    EXPECT_EQ(file->lastUpdated, QStringLiteral("3 May 2026"));
    EXPECT_EQ(file->summary, QString::fromUtf8("Plans tides\u00a0for sailors. - Works offline"));
    EXPECT_EQ(file->platforms,
              (QList<Platform>{{SurfaceKind::iPhone, {QStringLiteral("ios/"), QStringLiteral("shared/")}},
                               {SurfaceKind::webApp, {QStringLiteral("web/"), QStringLiteral("admin/")}},
                               {std::nullopt, {QStringLiteral("server/")}}}));
    EXPECT_EQ(file->capabilities,
              (QList<Capability>{{CapabilityStatus::built, QStringLiteral("Sign in"), {SurfaceKind::iPhone, SurfaceKind::mac},
                                  QStringLiteral("Users sign in."), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
                                 {CapabilityStatus::partial, QStringLiteral("Share sheet"), {}, QStringLiteral("Not yet on Mac"), {}}}));
    // Only the leading "- " is removed, so the second space of "-  Leading space" survives. A
    // dashed "- None" is a real gap, unlike the bare "None" under Capabilities, which is dropped
    // without a skip.
    EXPECT_EQ(file->knownGaps, (QStringList{QStringLiteral("None"), QStringLiteral(" Leading space")}));
    EXPECT_EQ(file->improvements, QStringList{QStringLiteral("Widgets")});
    // "- iPhone", "- [Built] Export: x" and "no dash here".
    EXPECT_EQ(file->skippedLines, 3);
}

// The marker text must match in case. The marker alone, with no version or sections, parses to an
// empty ProductFile.
TEST(ProductFile, MarkerIsRequiredExactly)
{
    const QString sections = QStringLiteral("# Product: A\n## Platforms\n- iPhone: ios/\n");
    EXPECT_FALSE(ProductFile::parse(sections));
    EXPECT_FALSE(ProductFile::parse(QStringLiteral("Tessaryn-Format: 1\n") + sections));
    const auto onlyMarker = ProductFile::parse(QStringLiteral("tessaryn-format:"));
    ASSERT_TRUE(onlyMarker);
    EXPECT_EQ(*onlyMarker, ProductFile{});
}

TEST(ProductFile, LineRules)
{
    struct Case {
        const char* body;
        const char* name;
        const char* lastUpdated;
        QStringList gaps;
        qint64 skipped;
    };
    // Headings match in any case but need exactly one space after "##", and lines under an unknown
    // heading are ignored without a skip. In a known section, a "###" line or lower-case "#
    // product:" counts as a skip. A later "# Product:" replaces an earlier one, and an undashed
    // "Last Updated:" line sets the date from inside a section. Bare "none" lines are dropped in
    // any case. A dashed line inside an HTML comment is still read, and the comment's delimiter
    // lines add one skip. Tabs and em spaces are trimmed, and U+2028, vertical tab, form feed, NEL
    // and U+2029 each end a line.
    const Case cases[] = {
        {"## Known gaps\n- a\n", "", "", {"a"}, 0},
        {"## known gaps\n- a\n", "", "", {"a"}, 0},
        {"##  Known gaps\n- a\n", "", "", {}, 0},             // two spaces: another section
        {"## Known gaps\n### Known gaps\n- a\n", "", "", {"a"}, 1}, // a content line of the section
        {"## Known gaps\n# product: Name\n", "", "", {}, 1},
        {"# Product: One\n# Product: Two\n", "Two", "", {}, 0},
        {"## Known gaps\nLast Updated: 3 May\n", "", "3 May", {}, 0},
        {"## Known gaps\n- Last updated: 3 May\n", "", "", {"Last updated: 3 May"}, 0},
        {"## Known gaps\nnone\nNONE\n", "", "", {}, 0},
        {"## Known gaps\n<!-- a comment\n- inside\n-->\n", "", "", {"inside"}, 1},
        {"- before any heading\n## Other\n- x\n", "", "", {}, 0},
        {"## Known gaps\n\t- tabbed\u2003\n", "", "", {"tabbed"}, 0},
        {"## Known gaps\n- a\u2028- b\n", "", "", {"a", "b"}, 0},
        {"## Known gaps\n- a\x0b- b\x0c- c\xc2\x85- d\u2029- e\n", "", "", {"a", "b", "c", "d", "e"}, 0},
    };
    for (const Case& c : cases) {
        // Puts the body into any failure message so the failing case can be found.
        SCOPED_TRACE(c.body);
        const ProductFile file = parsed(QString::fromUtf8(c.body));
        EXPECT_EQ(file.name, QString::fromUtf8(c.name));
        EXPECT_EQ(file.lastUpdated, QString::fromUtf8(c.lastUpdated));
        EXPECT_EQ(file.knownGaps, c.gaps);
        EXPECT_EQ(file.skippedLines, c.skipped);
    }
}

TEST(ProductFile, PlatformLines)
{
    struct Case {
        const char* line;
        std::optional<Platform> expected; // nothing: skipped
    };
    // Platform names match after trimming and in any case, but only in their spaced form, so
    // "webApp" becomes a platform with no kind. Path entries that are blank or carry a scheme are
    // dropped: ftp here and https in the whole-file test. A colon with nothing after it still
    // gives a platform with no paths. A line needs both "- " and a colon to be read, and "- None"
    // counts as a skip here.
    const Case cases[] = {
        {"- Web App: web/, , admin/", Platform{SurfaceKind::webApp, {"web/", "admin/"}}},
        {"- website: site/", Platform{SurfaceKind::website, {"site/"}}},
        {"-  MAC : mac/", Platform{SurfaceKind::mac, {"mac/"}}},
        {"- webApp: web/", Platform{std::nullopt, {"web/"}}},
        {"- Android: ftp://x, android/", Platform{SurfaceKind::android, {"android/"}}},
        {"- iPhone:", Platform{SurfaceKind::iPhone, {}}},
        {"- iPhone", std::nullopt},
        {"- None", std::nullopt},
        {"iPhone: ios/", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ProductFile file = parsed(QStringLiteral("## Platforms\n") + QString::fromUtf8(c.line));
        if (c.expected) {
            EXPECT_EQ(file.platforms, QList<Platform>{*c.expected});
            EXPECT_EQ(file.skippedLines, 0);
        } else {
            EXPECT_TRUE(file.platforms.isEmpty());
            EXPECT_EQ(file.skippedLines, 1);
        }
    }
}

TEST(ProductFile, CapabilityLines)
{
    struct Case {
        const char* line;
        std::optional<Capability> expected; // nothing: skipped
    };
    // A line reads "- [status] Title (surfaces): detail", with an optional trailing "Files:" part.
    // The title stops at the first colon, so "A: b: c" keeps "b: c" as detail. Only the last
    // "Files:" becomes the file list, which is why "Files: x, y." stays in the first detail.
    // U+3000 and a no-break space both serve as spaces. Blank surface entries are dropped but
    // duplicates stay. The status must be a known lower-case word, and a space is required after
    // the dash, the bracket and the colon.
    const Case cases[] = {
        {"- [built] Export: Writes files. Files: x, y. Files: z",
         Capability{CapabilityStatus::built, "Export", {}, "Writes files. Files: x, y.", {"z"}}},
        {"- [partial]\u3000Sync (web app, , Android, Android):\u00a0Two-way",
         Capability{CapabilityStatus::partial, "Sync", {SurfaceKind::webApp, SurfaceKind::android, SurfaceKind::android},
                    "Two-way", {}}},
        {"- [built] Notes (): Plain", Capability{CapabilityStatus::built, "Notes", {}, "Plain", {}}},
        {"- [built] A: b: c", Capability{CapabilityStatus::built, "A", {}, "b: c", {}}},
        {"- [built] Files only: Files: , ,", Capability{CapabilityStatus::built, "Files only", {}, "", {}}},
        {"- [Built] Export: x", std::nullopt},
        {"- [done] Export: x", std::nullopt},
        {"-[built] Export: x", std::nullopt},
        {"- [built]Export: x", std::nullopt},
        {"- [built] Export:x", std::nullopt},
        {"Just prose", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ProductFile file = parsed(QStringLiteral("## Capabilities\n") + QString::fromUtf8(c.line));
        if (c.expected) {
            EXPECT_EQ(file.capabilities, QList<Capability>{*c.expected});
            EXPECT_EQ(file.skippedLines, 0);
        } else {
            EXPECT_TRUE(file.capabilities.isEmpty());
            EXPECT_EQ(file.skippedLines, 1);
        }
    }
}

// Gaps and details are cut at 300 characters, titles at 120 and the summary at 600, all counted in
// user-visible characters rather than UTF-16 units.
TEST(ProductFile, LongTextsAreCutAtCharacterBoundaries)
{
    // Each family emoji is one character of several code points; a cut never splits one.
    const QString family = QString::fromUtf8("👨‍👩‍👧");
    const QString accented = QString::fromUtf8("e\u0301");
    QString gap;
    for (int i = 0; i < 310; ++i)
        gap += i % 2 ? family : accented;
    QString title;
    for (int i = 0; i < 130; ++i)
        title += family;

    const ProductFile file = parsed(QStringLiteral("## Known gaps\n- ") + gap + QStringLiteral("\n## Capabilities\n- [built] ")
                                    + title + QStringLiteral(": ") + gap + QStringLiteral("\n## What this app does\n")
                                    + gap + u'\n' + gap);
    ASSERT_EQ(file.knownGaps.size(), 1);
    // The gap keeps 300 characters, that is 150 whole pairs.
    EXPECT_EQ(file.knownGaps[0], gap.left(150 * (family.size() + accented.size())));
    ASSERT_EQ(file.capabilities.size(), 1);
    // The title keeps 120 of its 130 family characters.
    EXPECT_EQ(file.capabilities[0].title, title.left(120 * family.size()));
    // The capability detail is cut at the same 300-character limit as a gap.
    EXPECT_EQ(file.capabilities[0].detail, file.knownGaps[0]);
    // 600 characters: the first line whole (310), the space, then 289 of the second line.
    EXPECT_EQ(file.summary, (gap + u' ' + gap).left(155 * 10 + 1 + 145 * 2 + 144 * 8));
}
