#include "workspace/channels_tab.h"

#include "research/research_store.h"
#include "research/schedule_store.h"
#include "kit/section_header.h"
#include "kit/text_label.h"
#include "workspace/finding_card.h"

#include "tests/support/scripted_provider.h"
#include "tests/app/ai_settings/ai_settings_fixture.h"
#include "tests/app/data/store_test_support.h"
#include "view_pictures.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <future>

using namespace Quillstar;
using AISettingsTest::at;

namespace {

const QSCore::Date now = at("2026-12-16T12:00:00Z"); // a Wednesday

ResearchFinding findingOf(const QUuid& productID, const char* name, ResearchStatus status, QSCore::Date researchedAt,
                          const char* source = "https://forum.example.com/kayak")
{
    ResearchFinding finding;
    finding.id = QUuid::createUuid();
    finding.productID = productID;
    finding.name = QString::fromUtf8(name);
    finding.kind = QStringLiteral("Community");
    finding.audience = QStringLiteral("Sea kayakers planning trips");
    finding.reason = QStringLiteral("Members ask for tide apps every week.");
    finding.approach = QStringLiteral("Answer questions, then share the app when it helps.");
    finding.rules = QStringLiteral("No self-promotion on weekdays.");
    finding.sourceURL = QString::fromUtf8(source);
    finding.researchedAt = researchedAt;
    finding.status = status;
    return finding;
}

// The tab over real research and schedule stores in a temporary folder.
struct TabFixture {
    TabFixture()
    {
        product.id = QUuid::createUuid();
        product.name = QStringLiteral("Tidepool");
    }

    ChannelsTab& open()
    {
        ChannelsTab::Actions actions;
        actions.research = [this] { ++researchAsked; };
        actions.openFinding = [this](const ResearchFinding& finding) { opened.append(finding); };
        actions.openSchedule = [this] { ++scheduleOpened; };
        actions.openLink = [this](const QString& link) { links.append(link); };
        ScheduleClock clock{[] { return now; }, [] { return QSCore::Calendar{}; }};
        tab = std::make_unique<ChannelsTab>(product, research, schedules, actions, nullptr, clock);
        tab->resize(720, 900);
        tab->show();
        return *tab;
    }

    FindingCard* card(const QString& name) const
    {
        for (FindingCard* card : tab->cards())
            if (card->finding().name == name)
                return card;
        return nullptr;
    }

    DataFolder folder;
    ResearchStore research{folder.path("research.json")};
    ScheduleStore schedules{folder.path("schedules.json")};
    Product product;
    std::unique_ptr<ChannelsTab> tab;
    int researchAsked = 0;
    int scheduleOpened = 0;
    QList<ResearchFinding> opened;
    QStringList links;
};

} // namespace

TEST(ChannelsTab, NoFindingsShowTheEmptyStateAndAddChannelOpensAPlannedFinding)
{
    TabFixture fixture;
    ChannelsTab& tab = fixture.open();
    EXPECT_TRUE(tab.showsEmptyState());
    EXPECT_FALSE(tab.showsWarning());
    EXPECT_TRUE(tab.groupTitles().isEmpty());
    EXPECT_EQ(tab.header()->countText(), "0");
    EXPECT_EQ(tab.scheduleLine()->text(), "Research is not scheduled");
    EXPECT_EQ(tab.scheduleButton()->text(), "Schedule…");
    ViewPictures::take(tab, QStringLiteral("channels-empty"));

    QTest::mouseClick(tab.addChannelButton(), Qt::LeftButton);
    ASSERT_EQ(fixture.opened.size(), 1);
    EXPECT_EQ(fixture.opened[0].status, ResearchStatus::planned);
    EXPECT_EQ(fixture.opened[0].kind, "Community");
    EXPECT_EQ(fixture.opened[0].rules, "Unknown");
    EXPECT_EQ(fixture.opened[0].productID, fixture.product.id);
    EXPECT_TRUE(fixture.research.findings().isEmpty()); // nothing stored before the editor saves
    QTest::mouseClick(tab.researchButton(), Qt::LeftButton);
    QTest::mouseClick(tab.scheduleButton(), Qt::LeftButton);
    EXPECT_EQ(fixture.researchAsked, 1);
    EXPECT_EQ(fixture.scheduleOpened, 1);
}

TEST(ChannelsTab, GroupsFollowTheStoreAndMarkingMovesACard)
{
    TabFixture fixture;
    const QUuid id = fixture.product.id;
    const QSCore::Date run = at("2026-12-01T10:00:00Z");
    ASSERT_TRUE(fixture.research.merge({
        findingOf(id, "Kayak Forum", ResearchStatus::new_, run),
        findingOf(id, "Paddle Weekly", ResearchStatus::new_, run, "paddle.example.com"),
        findingOf(id, "Tide Club", ResearchStatus::planned, run),
        findingOf(id, "Surf Digest", ResearchStatus::notRelevant, run),
        findingOf(QUuid::createUuid(), "Another product's", ResearchStatus::planned, run),
    }));
    ChannelsTab& tab = fixture.open();
    EXPECT_TRUE(tab.showsWarning());
    EXPECT_EQ(tab.groupTitles(), (QStringList{"To review", "Selected for plan"}));
    EXPECT_EQ(tab.header()->countText(), "1");
    ASSERT_NE(tab.notRelevantToggle(), nullptr);
    EXPECT_EQ(tab.notRelevantToggle()->text(), "Not relevant (1)");
    EXPECT_FALSE(fixture.card("Surf Digest")->isVisibleTo(&tab));
    ViewPictures::take(tab, QStringLiteral("channels-findings"));

    // A usable source is a link named by its host; an address without a scheme is none.
    FindingCard* forum = fixture.card("Kayak Forum");
    ASSERT_NE(forum, nullptr);
    ASSERT_NE(forum->sourceLink(), nullptr);
    EXPECT_EQ(forum->sourceLink()->text(), "forum.example.com");
    QTest::mouseClick(forum->sourceLink(), Qt::LeftButton);
    EXPECT_EQ(fixture.links, QStringList{"https://forum.example.com/kayak"});
    EXPECT_EQ(fixture.card("Paddle Weekly")->sourceLink(), nullptr);
    EXPECT_EQ(forum->button("Add to Plan")->accessibleName(), "Add to Plan: Kayak Forum");
    EXPECT_EQ(forum->menuButton()->accessibleName(), "More actions for Kayak Forum");
    EXPECT_EQ(fixture.card("Tide Club")->button("Add to Plan"), nullptr);

    QTest::mouseClick(forum->button("Add to Plan"), Qt::LeftButton);
    EXPECT_EQ(ResearchStore(fixture.folder.path("research.json")).findings()[0].status, ResearchStatus::planned);
    EXPECT_EQ(tab.header()->countText(), "2");
    QTest::mouseClick(fixture.card("Paddle Weekly")->button("Consider Later"), Qt::LeftButton);
    EXPECT_EQ(tab.groupTitles(), (QStringList{"Selected for plan", "Consider later"}));

    // "Review Again" only for decided findings.
    const QList<QAction*> plannedMenu = fixture.card("Tide Club")->menuButton()->menu()->actions();
    ASSERT_EQ(plannedMenu.size(), 2);
    EXPECT_EQ(plannedMenu[1]->text(), "Review Again");
    plannedMenu[1]->trigger();
    EXPECT_EQ(tab.groupTitles(), (QStringList{"To review", "Selected for plan", "Consider later"}));
    fixture.card("Tide Club")->menuButton()->menu()->actions()[0]->trigger();
    ASSERT_EQ(fixture.opened.size(), 1);
    EXPECT_EQ(fixture.opened[0].name, "Tide Club");

    QTest::mouseClick(tab.notRelevantToggle(), Qt::LeftButton);
    EXPECT_TRUE(fixture.card("Surf Digest")->isVisibleTo(&tab));
    ViewPictures::take(tab, QStringLiteral("channels-marked"));
}

TEST(ChannelsTab, OnlyNotRelevantFindingsShowTheWarningAndTheCollapsedDisclosure)
{
    TabFixture fixture;
    ASSERT_TRUE(fixture.research.merge({findingOf(fixture.product.id, "Surf Digest", ResearchStatus::notRelevant, now),
                                        findingOf(fixture.product.id, "Kite News", ResearchStatus::notRelevant, now)}));
    ChannelsTab& tab = fixture.open();
    EXPECT_TRUE(tab.showsWarning());
    EXPECT_FALSE(tab.showsEmptyState());
    EXPECT_TRUE(tab.groupTitles().isEmpty());
    EXPECT_EQ(tab.notRelevantToggle()->text(), "Not relevant (2)");
    EXPECT_FALSE(fixture.card("Surf Digest")->isVisibleTo(&tab));
}

TEST(ChannelsTab, ScheduleSummaryFollowsTheScheduleStore)
{
    TabFixture fixture;
    ChannelsTab& tab = fixture.open();
    ProductSchedule schedule;
    schedule.productID = fixture.product.id;
    schedule.weekdays = {5};
    schedule.hour = 9;
    schedule.enabled = true;
    schedule.confirmedAt = at("2026-12-01T00:00:00Z");
    ASSERT_TRUE(fixture.schedules.save(schedule));
    EXPECT_TRUE(tab.scheduleLine()->text().startsWith("Next scheduled research: ")) << tab.scheduleLine()->text().toStdString();
    EXPECT_EQ(tab.scheduleButton()->text(), "Edit Schedule…");
    ViewPictures::take(tab, QStringLiteral("channels-scheduled"));

    // A run cut off and switched off at the next start: paused, with its sentence.
    schedule.enabled = false;
    schedule.inFlightSlot = at("2026-12-10T09:00:00Z");
    schedule.lastError =
        QStringLiteral("The previous scheduled run was interrupted. Review its results and enable the schedule again.");
    ASSERT_TRUE(fixture.schedules.save(schedule));
    EXPECT_EQ(tab.scheduleLine()->text(), "Scheduled research is paused");
    EXPECT_EQ(tab.scheduleButton()->text(), "Review Schedule…");
    ASSERT_NE(tab.scheduleError(), nullptr);
    EXPECT_EQ(tab.scheduleError()->text(), *schedule.lastError);
    ViewPictures::take(tab, QStringLiteral("channels-paused"));
    QTest::mouseClick(tab.scheduleButton(), Qt::LeftButton);
    EXPECT_EQ(fixture.scheduleOpened, 1);
}

TEST(ChannelsTab, WhileResearchRunsResearchIsDisabledAndAddChannelIsNot)
{
    TabFixture fixture;
    ChannelsTab& tab = fixture.open();
    EXPECT_TRUE(tab.progress()->isHidden());
    // The vendor answers only once the test has looked at the running tab.
    std::promise<void> answer;
    std::shared_future<void> answered = answer.get_future().share();
    const auto provider = std::make_shared<TestSupport::ScriptedProvider>(
        QSCore::AIConnection{}, QSAgents::ProviderAvailability::ready({}),
        [answered](const QSAgents::AgentRequest&, const QSCore::CancelToken&) -> QSAgents::AgentResult<QSAgents::AgentResponse> {
            answered.wait();
            return QSAgents::AgentError::failed(QStringLiteral("The vendor is down."));
        });
    ASSERT_TRUE(fixture.research.run(fixture.product, provider));
    EXPECT_FALSE(tab.researchButton()->isEnabled());
    EXPECT_FALSE(tab.progress()->isHidden());
    EXPECT_TRUE(tab.addChannelButton()->isEnabled());
    ViewPictures::take(tab, QStringLiteral("channels-running"));
    answer.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fixture.research.running(); }));
    EXPECT_TRUE(tab.researchButton()->isEnabled());
    EXPECT_TRUE(tab.progress()->isHidden());
}
