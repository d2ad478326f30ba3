/*
 * Checks the Markdown report built from products, actions, research findings and measurements. One
 * full data set is rendered in English for New York and compared with a golden text. It is then
 * rendered again in Tokyo and in German for Berlin, to show that time zone and locale change only
 * days and number formats. Smaller cases pin goal percentages, the order of open actions and the
 * report with no products. The file also tests save for writing, declining and failing, and runs
 * exportReport over real stores filled with the same data to show it yields the same golden text.
 */
#include "work_export/work_report.h"

#include "core/uuid.h"
#include "tests/app/work_export/work_folder_fixture.h"
#include "tests/support/sample_records.h"

#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

// Seconds since 2001 of a UTC date-time written as text.
QSCore::Date at(const char* isoUTC)
{
    return QSCore::Date::fromDateTime(QDateTime::fromString(QString::fromLatin1(isoUTC), Qt::ISODate));
}

const QSCore::Date created = at("2025-03-09T23:30:00Z"); // already the 10th in Tokyo

// Bundles the four inputs, so each test can render them with just a locale and a time zone name;
// the creation instant is always the fixed one above.
struct ReportData {
    QList<Product> products;
    QList<GrowthAction> actions;
    QList<ResearchFinding> findings;
    MeasurementData measurements;

    QString markdown(const char* locale, const char* timeZone) const
    {
        return WorkReport::markdown(products, actions, findings, measurements, created,
                                    QLocale(QString::fromLatin1(locale)), QTimeZone(timeZone));
    }
};

// Builds a sample action for a product with the given title and a creation time parsed from text;
// every other field is left to the sample helper.
GrowthAction action(const QUuid& productID, const char* title, const char* createdAt)
{
    return Samples::action(productID, QString::fromUtf8(title), {.createdAt = at(createdAt)});
}

ResearchFinding finding(const QUuid& productID, const char* name, ResearchStatus status)
{
    ResearchFinding f;
    f.id = QSCore::newUuid();
    f.productID = productID;
    f.name = QString::fromLatin1(name);
    f.status = status;
    // The source address is derived from the name, so each finding's source line in the golden
    // text follows from its name.
    f.sourceURL = QStringLiteral("https://") + QString::fromLatin1(name).toLower() + QStringLiteral(".example");
    f.researchedAt = at("2025-01-15T12:00:00Z");
    return f;
}

// Every field set below exercises a rule that the golden text shows. Whitespace and line breaks in
// names, descriptions, titles, channels and reasons are trimmed or joined into one line, while the
// context text keeps its lines.
ReportData fullData()
{
    ReportData d;
    Product lumen;
    lumen.id = QSCore::newUuid();
    // This name appears as the heading "Lumen Notes": both ends are trimmed and the inner line
    // break becomes a space.
    lumen.name = QStringLiteral("  Lumen\nNotes\t");
    lumen.website = QStringLiteral("lumen.app");
    lumen.details = QStringLiteral("A notes app\nfor makers");
    lumen.audience = QStringLiteral("Indie makers");
    lumen.weeklyTime = QStringLiteral("3 hours");
    lumen.suggestedGoal = QStringLiteral("500 signups");
    lumen.tessarynContext = QStringLiteral("Line one\nLine two");
    // The first link has no label; it is shown with a scheme added and a label taken from its
    // host. The second is not an address and is left out of the report.
    lumen.links = QList<ProductLink>{
        {QSCore::newUuid(), QString(), QStringLiteral("apps.apple.com/app/id1")},
        {QSCore::newUuid(), QStringLiteral("Blog"), QStringLiteral("not an address")},
    };
    Product bare;
    bare.id = QSCore::newUuid();
    bare.name = QStringLiteral("Bare");
    bare.goal = QStringLiteral("Be found"); // a stated goal hides the suggested one
    bare.suggestedGoal = QStringLiteral("Hidden");
    // Bare has only a goal besides its name, so its section is that single goal line, with no
    // sections after it.
    d.products = {lumen, bare};

    GrowthAction tweet = action(lumen.id, "Tweet", "2025-01-05T12:00:00Z");
    tweet.priority = 1;
    tweet.channel = QStringLiteral(" X ");
    // Week 0 adds nothing, so this line shows only the trimmed channel and the priority.
    tweet.week = 0;
    GrowthAction reddit = action(lumen.id, "Post on Reddit", "2025-01-02T12:00:00Z");
    reddit.priority = 2;
    reddit.channel = QStringLiteral("Reddit");
    // Week n starts n - 1 weeks after the plan start, so week 2 here is listed as the week seven
    // days after the plan start.
    reddit.week = 2;
    reddit.planStart = at("2025-01-06T12:00:00Z");
    GrowthAction hunt = action(lumen.id, "Launch on Product Hunt", "2025-01-01T12:00:00Z");
    hunt.priority = 3;
    hunt.publishedURL = QStringLiteral("https://producthunt.com/posts/lumen");
    GrowthAction odd = action(lumen.id, "Odd priority", "2025-01-04T12:00:00Z");
    // Priorities 1, 2 and 3 read high, medium and low. Priority 5 gets no label, so this line
    // shows the bare title.
    odd.priority = 5;
    GrowthAction blog = action(lumen.id, "Write\nthe blog", "2025-01-03T12:00:00Z");
    GrowthAction letter = action(lumen.id, "Newsletter", "2024-12-30T12:00:00Z");
    letter.week = 1; // no plan start: its week starts when it was created
    GrowthAction doneOne = action(lumen.id, "Done one", "2025-01-01T12:00:00Z");
    doneOne.isComplete = true;
    doneOne.completedAt = at("2025-02-10T12:00:00Z");
    // Completed without a time: it is listed after the dated completions, and those run newest
    // first.
    GrowthAction doneUnknown = action(lumen.id, "Done some time", "2025-01-01T12:00:00Z");
    doneUnknown.isComplete = true;
    GrowthAction doneTwo = action(lumen.id, "Done two", "2025-01-01T12:00:00Z");
    doneTwo.isComplete = true;
    doneTwo.completedAt = at("2025-02-20T12:00:00Z");
    doneTwo.publishedURL = QStringLiteral("https://x.com/lumen/1");
    // Belongs to another product, so it appears nowhere in the report.
    GrowthAction elsewhere = action(QSCore::newUuid(), "Someone else's", "2025-01-01T12:00:00Z");
    // The actions are stored out of order, so the golden text shows the report's own sorting
    // rather than the input order.
    d.actions = {blog, doneOne, reddit, hunt, elsewhere, odd, doneUnknown, letter, tweet, doneTwo};

    ResearchFinding hn = finding(lumen.id, "HackerNews", ResearchStatus::new_);
    hn.kind = QStringLiteral("Forum");
    // The trailing line break of this reason is dropped in the output.
    hn.reason = QStringLiteral("Makers read it\n");
    hn.rules = QStringLiteral("No self-promotion");
    ResearchFinding lobsters = finding(lumen.id, "Lobsters", ResearchStatus::later);
    ResearchFinding devto = finding(lumen.id, "DevTo", ResearchStatus::new_);
    devto.kind = QStringLiteral("Blog");
    // New findings go under "To review" and later ones under "Consider later", each group keeping
    // the order given here.
    d.findings = {hn, lobsters, devto};

    // This goal starts at midnight UTC. That is the evening before in New York, so the golden line
    // shows the earlier day, while Tokyo keeps the same day.
    const MeasuredGoal signups{.id = QSCore::newUuid(), .productID = lumen.id, .metric = QStringLiteral("Signups"),
                               .target = 1234.5, .start = at("2025-01-01T00:00:00Z"), .end = at("2025-03-31T12:00:00Z")};
    const MeasuredGoal stars{.id = QSCore::newUuid(), .productID = lumen.id, .metric = QStringLiteral("Stars"),
                             .target = 100, .start = at("2025-02-01T12:00:00Z"), .end = at("2025-02-28T12:00:00Z")};
    const MeasuredGoal empty{.id = QSCore::newUuid(), .productID = lumen.id, .metric = QStringLiteral("Reviews"),
                             .target = 10, .start = at("2025-02-01T12:00:00Z"), .end = at("2025-02-28T12:00:00Z")};
    const MeasuredGoal broken{.id = QSCore::newUuid(), .productID = lumen.id, .metric = QStringLiteral("Sales"),
                              .target = 0, .start = at("2025-02-01T12:00:00Z"), .end = at("2025-02-28T12:00:00Z")};
    // Every note is "not shown", and no note appears in the golden text, so notes never reach the
    // report.
    auto reading = [](const MeasuredGoal& goal, double value, const char* through, const char* source) {
        return GoalReading{.id = QSCore::newUuid(), .goalID = goal.id, .through = at(through), .value = value,
                           .source = QString::fromLatin1(source), .note = QStringLiteral("not shown"),
                           .recordedAt = at("2025-03-01T12:00:00Z")};
    };
    ManualOutcome visits{.id = QSCore::newUuid(), .productID = lumen.id, .metric = QStringLiteral("Visits"),
                         .value = 1234.5, .channel = QStringLiteral("Reddit"), .source = QStringLiteral("Plausible"),
                         .start = at("2025-01-01T12:00:00Z"), .end = at("2025-01-07T12:00:00Z"),
                         .note = QStringLiteral("not shown"), .recordedAt = at("2025-01-08T12:00:00Z")};
    ManualOutcome paid = visits;
    paid.id = QSCore::newUuid();
    paid.metric = QStringLiteral("Signups");
    paid.value = 42;
    // A result without a channel skips that part of its line. The outcome with the later period is
    // listed first, and its value prints as 42 without decimals.
    paid.channel.clear();
    paid.source = QStringLiteral("Stripe");
    paid.start = at("2025-02-01T12:00:00Z");
    paid.end = at("2025-02-28T12:00:00Z");
    d.measurements = {
        .goals = {signups, stars, empty, broken},
        .readings = {reading(signups, 100, "2025-01-20T12:00:00Z", "Old"),
                     reading(signups, 150, "2025-02-01T12:00:00Z", "Stripe\n"),
                     reading(signups, 200, "2025-02-01T12:00:00Z", "Stored later"),
                     reading(stars, 150, "2025-02-10T12:00:00Z", "GitHub"),
                     reading(broken, 5, "2025-02-10T12:00:00Z", "Shop")},
        .outcomes = {visits, paid},
        .searchReports = {},
    };
    return d;
}

const QString english = QStringLiteral(R"(# Quillstar report

Created Mar 9, 2025

## Lumen Notes

- Website: lumen.app
- Description: A notes app for makers
- Audience: Indie makers
- Time per week: 3 hours
- App Store: https://apps.apple.com/app/id1

Suggested growth goal (not confirmed): 500 signups

### Tessaryn context

Line one
Line two

### Goals

- 1,234.5 Signups, Dec 31, 2024 to Mar 31, 2025: 150 (12%) through Feb 1, 2025, from Stripe
- 100 Stars, Feb 1, 2025 to Feb 28, 2025: 150 (150%) through Feb 10, 2025, from GitHub
- 10 Reviews, Feb 1, 2025 to Feb 28, 2025: no progress recorded
- 0 Sales, Feb 1, 2025 to Feb 28, 2025: 5 (100%) through Feb 10, 2025, from Shop

### Open actions

- [ ] Tweet (X; high priority)
- [ ] Post on Reddit (Reddit; week of Jan 13, 2025; medium priority)
- [ ] Launch on Product Hunt (low priority)
  - Published: https://producthunt.com/posts/lumen
- [ ] Odd priority
- [ ] Newsletter (week of Dec 30, 2024)
- [ ] Write the blog

### Completed actions

- [x] Done two (Feb 20, 2025)
  - Published: https://x.com/lumen/1
- [x] Done one (Feb 10, 2025)
- [x] Done some time

### Channels: To review

- HackerNews (Forum): Makers read it
  - Rules: No self-promotion
  - Source: https://hackernews.example, found Jan 15, 2025, not independently verified
- DevTo (Blog)
  - Source: https://devto.example, found Jan 15, 2025, not independently verified

### Channels: Consider later

- Lobsters
  - Source: https://lobsters.example, found Jan 15, 2025, not independently verified

### Results

- 42 Signups, Feb 1, 2025 to Feb 28, 2025, entered by hand from Stripe
- 1,234.5 Visits, Reddit, Jan 1, 2025 to Jan 7, 2025, entered by hand from Plausible

## Bare

- Growth goal: Be found
)");

// en_US writes short month names and groups thousands with a comma, as in 1,234.5.
TEST(WorkReport, GoldenTextInEnglishInNewYork)
{
    EXPECT_EQ(fullData().markdown("en_US", "America/New_York").toStdString(), english.toStdString());
}

// Every other instant is at noon UTC, which falls on the same day in New York (UTC-5) and Tokyo
// (UTC+9). So only the creation time at 23:30 UTC and the goal start at midnight UTC move to
// another day.
TEST(WorkReport, ATimeZoneMovesTheDaysAndNothingElse)
{
    QString tokyo = english;
    tokyo.replace(QStringLiteral("Created Mar 9, 2025"), QStringLiteral("Created Mar 10, 2025"));
    tokyo.replace(QStringLiteral("Dec 31, 2024 to"), QStringLiteral("Jan 1, 2025 to"));
    EXPECT_EQ(fullData().markdown("en_US", "Asia/Tokyo").toStdString(), tokyo.toStdString());
}

TEST(WorkReport, GoldenTextInGermanInBerlin)
{
    // The German locale puts a no-break space before the percent sign. The expected text is
    // written with plain spaces and converted before comparing; only dates and numbers change, and
    // the labels stay English.
    const QString nbsp = QString(QChar(0x00A0));
    const QString german = QStringLiteral(R"(# Quillstar report

Created 10. März 2025

## Lumen Notes

- Website: lumen.app
- Description: A notes app for makers
- Audience: Indie makers
- Time per week: 3 hours
- App Store: https://apps.apple.com/app/id1

Suggested growth goal (not confirmed): 500 signups

### Tessaryn context

Line one
Line two

### Goals

- 1.234,5 Signups, 1. Jan. 2025 to 31. März 2025: 150 (12 %) through 1. Feb. 2025, from Stripe
- 100 Stars, 1. Feb. 2025 to 28. Feb. 2025: 150 (150 %) through 10. Feb. 2025, from GitHub
- 10 Reviews, 1. Feb. 2025 to 28. Feb. 2025: no progress recorded
- 0 Sales, 1. Feb. 2025 to 28. Feb. 2025: 5 (100 %) through 10. Feb. 2025, from Shop

### Open actions

- [ ] Tweet (X; high priority)
- [ ] Post on Reddit (Reddit; week of 13. Jan. 2025; medium priority)
- [ ] Launch on Product Hunt (low priority)
  - Published: https://producthunt.com/posts/lumen
- [ ] Odd priority
- [ ] Newsletter (week of 30. Dez. 2024)
- [ ] Write the blog

### Completed actions

- [x] Done two (20. Feb. 2025)
  - Published: https://x.com/lumen/1
- [x] Done one (10. Feb. 2025)
- [x] Done some time

### Channels: To review

- HackerNews (Forum): Makers read it
  - Rules: No self-promotion
  - Source: https://hackernews.example, found 15. Jan. 2025, not independently verified
- DevTo (Blog)
  - Source: https://devto.example, found 15. Jan. 2025, not independently verified

### Channels: Consider later

- Lobsters
  - Source: https://lobsters.example, found 15. Jan. 2025, not independently verified

### Results

- 42 Signups, 1. Feb. 2025 to 28. Feb. 2025, entered by hand from Stripe
- 1.234,5 Visits, Reddit, 1. Jan. 2025 to 7. Jan. 2025, entered by hand from Plausible

## Bare

- Growth goal: Be found
)").replace(QStringLiteral(" %"), nbsp + QLatin1Char('%'));
    EXPECT_EQ(fullData().markdown("de_DE", "Europe/Berlin").toStdString(), german.toStdString());
}

TEST(WorkReport, GoalProgressIsNotCappedAtTheGoal)
{
    // Each case gives a target, a reading and the expected "value (share)" text. The 200 to 1000
    // case shows 500% with the value grouped as 1,000.
    const struct Case {
        double target;
        double value;
        const char* progress;
    } cases[] = {
        {100, 150, "150 (150%)"},
        {100, 45, "45 (45%)"},
        {100, 100, "100 (100%)"},
        {200, 1000, "1,000 (500%)"},
        {100, 0, "0 (0%)"},
        // A target read from a file that is not positive has no true share.
        {0, 5, "5 (100%)"},
        {0, 0, "0 (0%)"},
        {-10, 5, "5 (0%)"},
    };
    for (const Case& c : cases) {
        ReportData data;
        Product product;
        product.id = QSCore::newUuid();
        product.name = QStringLiteral("P");
        data.products = {product};
        const MeasuredGoal goal{.id = QSCore::newUuid(), .productID = product.id, .metric = QStringLiteral("Stars"),
                                .target = c.target, .start = at("2025-02-01T12:00:00Z"), .end = at("2025-02-28T12:00:00Z")};
        data.measurements.goals = {goal};
        data.measurements.readings = {GoalReading{.id = QSCore::newUuid(), .goalID = goal.id,
                                                  .through = at("2025-02-10T12:00:00Z"), .value = c.value,
                                                  .source = QStringLiteral("GitHub"), .note = {},
                                                  .recordedAt = at("2025-03-01T12:00:00Z")}};
        // Only the part of the goal line after the metric is matched, and the trailing line break
        // ensures nothing follows the source.
        const QString line = QStringLiteral("Feb 1, 2025 to Feb 28, 2025: %1 through Feb 10, 2025, from GitHub\n")
                                 .arg(QString::fromLatin1(c.progress));
        const QString text = data.markdown("en_US", "UTC");
        EXPECT_TRUE(text.contains(line)) << c.value << " of " << c.target << "\n" << text.toStdString();
    }
}

TEST(WorkReport, OpenActionOrder)
{
    Product product;
    product.id = QSCore::newUuid();
    product.name = QStringLiteral("P");
    // Makes an open action with the given priority, or none, and creation time.
    const auto open = [&](const char* title, std::optional<qint64> priority, const char* createdAt) {
        GrowthAction a = action(product.id, title, createdAt);
        a.priority = priority;
        return a;
    };
    // The first two cases fix the plain rule. Lower priority numbers come first and actions
    // without priority come last, even though in the first case the unprioritised one was created
    // first and priority 2 last. Without priority, the earlier created comes first. The remaining
    // cases fix how priorities outside 1 to 3 sit among unprioritised actions, exactly as their
    // names and expected lists state.
    const struct Case {
        const char* name;
        QList<GrowthAction> stored;
        const char* listed;
    } cases[] = {
        {"priority 2 before 3 before none",
         {open("none", std::nullopt, "2025-01-01T12:00:00Z"), open("3", 3, "2025-01-01T12:00:00Z"),
          open("2", 2, "2025-01-02T12:00:00Z")},
         "- [ ] 2 (medium priority)\n- [ ] 3 (low priority)\n- [ ] none\n"},
        {"two without priority by creation time",
         {open("later", std::nullopt, "2025-01-05T12:00:00Z"), open("earlier", std::nullopt, "2025-01-01T12:00:00Z")},
         "- [ ] earlier\n- [ ] later\n"},
        {"priority 99 made later stays before none made earlier",
         {open("99", 99, "2025-01-05T12:00:00Z"), open("none", std::nullopt, "2025-01-01T12:00:00Z")},
         "- [ ] 99\n- [ ] none\n"},
        {"none made later stays before priority 99 made earlier",
         {open("none", std::nullopt, "2025-01-05T12:00:00Z"), open("99", 99, "2025-01-01T12:00:00Z")},
         "- [ ] none\n- [ ] 99\n"},
        {"99s and nones each by creation time in the places they hold",
         {open("99 late", 99, "2025-01-05T12:00:00Z"), open("none late", std::nullopt, "2025-01-04T12:00:00Z"),
          open("99 early", 99, "2025-01-02T12:00:00Z"), open("none early", std::nullopt, "2025-01-01T12:00:00Z")},
         "- [ ] 99 early\n- [ ] none early\n- [ ] 99 late\n- [ ] none late\n"},
    };
    for (const Case& c : cases) {
        ReportData data;
        data.products = {product};
        data.actions = c.stored;
        const QString text = data.markdown("en_US", "UTC");
        const QString block = QStringLiteral("### Open actions\n\n");
        // Everything after the heading is compared. That works because the product has no
        // completed actions, findings or results, so the open list ends the text.
        EXPECT_EQ(text.mid(text.indexOf(block) + block.size()).toStdString(), c.listed) << c.name;
    }
}

TEST(WorkReport, WithoutProductsOnlyTheTitleAndDate)
{
    // With no products nothing follows the date line. A product with only a name still gets its
    // heading followed by a blank line.
    EXPECT_EQ(ReportData{}.markdown("en_US", "UTC"), QStringLiteral("# Quillstar report\n\nCreated Mar 9, 2025\n"));
    ReportData nameOnly;
    Product p;
    p.id = QSCore::newUuid();
    p.name = QStringLiteral("Only a name");
    nameOnly.products = {p};
    EXPECT_EQ(nameOnly.markdown("en_US", "UTC"),
              QStringLiteral("# Quillstar report\n\nCreated Mar 9, 2025\n\n## Only a name\n\n"));
}

TEST(WorkReport, SavingWritesTheTextOrSaysWhyNot)
{
    WorkFolder folder;
    const QString text = QStringLiteral("# Quillstar report\n\u00e9t\u00e9\n");
    const QString path = folder.file(QStringLiteral("Quillstar report.md"));
    // An older report is seeded first, so the first save must overwrite it.
    folder.write(QStringLiteral("Quillstar report.md"), "older report");
    // save returns nullopt on success, and the lambda stands for the step that picks the path.
    EXPECT_EQ(WorkReport::save(text, [&] { return std::optional(path); }), std::nullopt);
    EXPECT_EQ(folder.read(QStringLiteral("Quillstar report.md")), text.toUtf8());
    // When the chooser yields no path, save also returns nullopt, with no message and no write.
    EXPECT_EQ(WorkReport::save(text, [] { return std::nullopt; }), std::nullopt);

    // Saving into a folder that does not exist returns a message with a fixed prefix, and the
    // report written earlier is left unchanged.
    const auto failure = WorkReport::save(text, [&] { return std::optional(folder.file(QStringLiteral("no/such/folder.md"))); });
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->startsWith(u"The report could not be saved: ")) << failure->toStdString();
    EXPECT_EQ(folder.read(QStringLiteral("Quillstar report.md")), text.toUtf8());
}

} // namespace

namespace {

// Fills real stores with the full data set. exportReport must then read the stores and render the
// golden English text, so storing keeps every field the report shows.
TEST(WorkReport, TheExportCommandReportsTheStoresAsTheyAreNow)
{
    WorkFolder folder;
    const ReportData data = fullData();
    for (const Product& p : data.products)
        ASSERT_TRUE(folder.products->save(p));
    for (const GrowthAction& a : data.actions)
        ASSERT_TRUE(folder.actions->save(a));
    for (const ResearchFinding& f : data.findings)
        ASSERT_TRUE(folder.research().save(f));
    // All measurement lists go in through one merge of the whole MeasurementData.
    ASSERT_TRUE(folder.measurements->merge(data.measurements));

    const QString path = folder.file(QStringLiteral("report.md"));
    // The locale is built from language and country, which is the same as the en_US used for the
    // golden text.
    EXPECT_EQ(WorkReport::exportReport(*folder.products, *folder.actions, folder.research(), *folder.measurements,
                                       [&] { return std::optional(path); }, created,
                                       QLocale(QLocale::English, QLocale::UnitedStates), QTimeZone("America/New_York")),
              std::nullopt);
    EXPECT_EQ(folder.read(QStringLiteral("report.md")).toStdString(), english.toStdString());
}

} // namespace
