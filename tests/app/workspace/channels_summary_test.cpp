#include "core/locale_text.h"
#include "workspace/channel_groups.h"
#include "workspace/finding_card_rules.h"
#include "workspace/schedule_summary.h"

#include "tests/app/ai_settings/ai_settings_fixture.h"
#include "tests/support/sample_records.h"

#include <gtest/gtest.h>

using namespace Quillstar;
using AISettingsTest::at;

namespace {

ResearchFinding findingOf(const char* name, ResearchStatus status, QSCore::Date researchedAt)
{
    ResearchFinding finding = Samples::finding({}, QString::fromUtf8(name), status);
    finding.researchedAt = researchedAt;
    return finding;
}

QStringList names(const QList<ResearchFinding>& findings)
{
    QStringList result;
    for (const ResearchFinding& finding : findings)
        result.append(finding.name);
    return result;
}

} // namespace

TEST(ChannelGroups, NewestRunFirstKeepingEachRunsOrderAndSplitByStatus)
{
    const QSCore::Date first = at("2026-03-01T10:00:00Z");
    const QSCore::Date later = at("2026-03-08T10:00:00Z");
    const QList<ResearchFinding> findings = {
        findingOf("a", ResearchStatus::new_, first),        findingOf("b", ResearchStatus::new_, first),
        findingOf("c", ResearchStatus::planned, first),     findingOf("d", ResearchStatus::new_, later),
        findingOf("e", ResearchStatus::notRelevant, first), findingOf("f", ResearchStatus::later, later),
        findingOf("g", ResearchStatus::planned, later),
    };
    const ChannelGroups groups = ChannelGroups::make(findings);
    EXPECT_EQ(names(groups.toReview), (QStringList{"d", "a", "b"}));
    EXPECT_EQ(names(groups.planned), (QStringList{"g", "c"}));
    EXPECT_EQ(names(groups.later), (QStringList{"f"}));
    EXPECT_EQ(names(groups.notRelevant), (QStringList{"e"}));
    EXPECT_EQ(ChannelGroups::groupTitle(ChannelGroups::toReviewTitle, 3), "To review (3)");
    EXPECT_EQ(ChannelGroups::notRelevantTitle(2), "Not relevant (2)");
    EXPECT_TRUE(ChannelGroups::make({}).isEmpty());
}

TEST(ChannelGroups, AddChannelStartsAPlannedCommunityWithUnknownRules)
{
    const QUuid product = QUuid::createUuid();
    const ResearchFinding finding = ChannelGroups::newFinding(product, at("2026-03-01T10:00:00Z"));
    EXPECT_EQ(finding.productID, product);
    EXPECT_FALSE(finding.id.isNull());
    EXPECT_EQ(finding.kind, "Community");
    EXPECT_EQ(finding.rules, "Unknown");
    EXPECT_EQ(finding.status, ResearchStatus::planned);
    EXPECT_TRUE(finding.name.isEmpty() && finding.sourceURL.isEmpty() && finding.audience.isEmpty());
}

TEST(ScheduleSummary, LineAndButtonFollowTheStoredSchedule)
{
    const QUuid product = QUuid::createUuid();
    const QSCore::Calendar utc;
    const QSCore::Date now = at("2026-12-16T12:00:00Z"); // a Wednesday
    ProductSchedule on;
    on.productID = product;
    on.weekdays = {5}; // Thursday
    on.hour = 9;
    on.enabled = true;
    on.confirmedAt = at("2026-12-01T00:00:00Z");
    ProductSchedule noDays = on;
    noDays.weekdays.clear();
    ProductSchedule off = on;
    off.enabled = false;
    off.lastError = QStringLiteral("Research could not be completed.");
    ProductSchedule interrupted = off;
    interrupted.inFlightSlot = at("2026-12-10T09:00:00Z");
    ProductSchedule other = on;
    other.productID = QUuid::createUuid();

    struct Case {
        const char* what;
        QList<ProductSchedule> schedules;
        ScheduleSummary expected;
    };
    const Case cases[] = {
        {"none", {other}, {"Research is not scheduled", std::nullopt, "Schedule…"}},
        {"on",
         {other, on},
         {"Next scheduled research: " + QSCore::LocaleText::abbreviatedDateTime(at("2026-12-17T09:00:00Z"), utc),
          std::nullopt, "Edit Schedule…"}},
        {"on, no days", {noDays}, {"Research is not scheduled", std::nullopt, "Edit Schedule…"}},
        {"off", {off}, {"Research is not scheduled", off.lastError, "Schedule…"}},
        {"interrupted", {interrupted}, {"Scheduled research is paused", off.lastError, "Review Schedule…"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScheduleSummary::make(c.schedules, product, now, utc), c.expected) << c.what;
}

TEST(FindingCardRules, LinkOnlyForUsableSourcesAndChipsForDecidedFindings)
{
    struct Case {
        const char* url;
        std::optional<const char*> title;
    };
    const Case cases[] = {
        {"https://forum.example.com/x", "forum.example.com"},
        {"HTTP://forum.example.com", "forum.example.com"},
        {"forum.example.com", std::nullopt},
        {"ftp://forum.example.com", std::nullopt},
        {"https://me@forum.example.com", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        ResearchFinding finding;
        finding.sourceURL = QString::fromUtf8(c.url);
        const auto link = FindingCardRules::sourceLink(finding);
        EXPECT_EQ(link.has_value(), c.title.has_value()) << c.url;
        if (link && c.title)
            EXPECT_EQ(link->title, QString::fromUtf8(*c.title)) << c.url;
    }
    EXPECT_EQ(FindingCardRules::statusChip(ResearchStatus::new_), std::nullopt);
    EXPECT_EQ(FindingCardRules::statusChip(ResearchStatus::planned), "Selected for plan");
    EXPECT_EQ(FindingCardRules::statusChip(ResearchStatus::later), "Consider later");
    EXPECT_EQ(FindingCardRules::statusChip(ResearchStatus::notRelevant), "Not relevant");
}
