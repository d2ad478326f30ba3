/*
 * Tests how the platforms offered for a post are chosen by default. They are read from the growth
 * action's channel, or from its title when the channel names none, from the other actions, and
 * from findings marked planned or later. Findings are matched by name, kind and link. Results come
 * back in platform table order. planned() is shown reading the list of actions. Cases run from one
 * table, and each failure is labelled with its case name.
 */
#include "../data/post_fixtures.h"

#include "posts/post_platform_choice.h"
#include "tests/support/sample_records.h"

#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

GrowthAction action(const QString& channel, const QString& title = QStringLiteral("Share it"), bool complete = false)
{
    // Starts from the shared fixture action and overrides only the channel, title and completion
    // that the choice reads.
    GrowthAction a = PostFixtures::action();
    a.channel = channel;
    a.title = title;
    a.isComplete = complete;
    return a;
}

ResearchFinding finding(ResearchStatus status, const QString& name, const QString& kind = QString(), const QString& sourceURL = QString())
{
    // The finding's product id is left empty. Kind and link are set so they can be matched along
    // with the name.
    ResearchFinding f = Samples::finding({}, name, status);
    f.kind = kind;
    f.sourceURL = sourceURL;
    return f;
}

QList<QString> ids(std::initializer_list<const char*> names)
{
    QList<QString> result;
    for (const char* name : names)
        result.append(QString::fromLatin1(name));
    return result;
}

} // namespace

TEST(PostPlatformChoice, Defaults)
{
    struct Case {
        const char* name;
        GrowthAction action;
        QList<GrowthAction> actions;
        QList<ResearchFinding> findings;
        QList<QString> platforms;
    };
    // This action's channel and title name no platform, so any result must come from the other
    // inputs.
    const GrowthAction plain = action(QStringLiteral("Newsletter"), QStringLiteral("Write to subscribers"));
    // Findings count only when planned or later, not when new or not relevant. A link holding "r/"
    // names Reddit even inside "/user/42". A name like Hacker News matches no platform, so the
    // result is empty.
    const Case cases[] = {
        {"the action's channel", action(QStringLiteral("Instagram Reels")), {}, {}, ids({"instagram"})},
        {"the title when the channel names none", action(QStringLiteral("Community"), QStringLiteral("Post the demo on TikTok")), {}, {},
         ids({"tiktok"})},
        {"other actions, completed ones too", plain,
         {plain, action(QStringLiteral("Reddit")), action(QString(), QStringLiteral("Thread on Bluesky"), true)}, {}, ids({"bluesky", "reddit"})},
        {"selected findings by name, kind and link", plain, {},
         {finding(ResearchStatus::planned, QStringLiteral("Indie makers"), QStringLiteral("LinkedIn group")),
          finding(ResearchStatus::planned, QStringLiteral("Forum"), QString(), QStringLiteral("https://www.youtube.com/@makers")),
          finding(ResearchStatus::later, QStringLiteral("TikTok creators")),
          finding(ResearchStatus::notRelevant, QStringLiteral("Facebook group")),
          finding(ResearchStatus::new_, QStringLiteral("Pinterest boards"))},
         ids({"linkedin", "youtube"})},
        {"a link holding r/ anywhere names Reddit", plain, {},
         {finding(ResearchStatus::planned, QStringLiteral("Forum"), QString(), QStringLiteral("https://forum.example.com/user/42"))},
         ids({"reddit"})},
        {"table order, not order of discovery", action(QStringLiteral("Reddit")), {},
         {finding(ResearchStatus::planned, QStringLiteral("TikTok"))}, ids({"tiktok", "reddit"})},
        {"nothing named", plain, {plain}, {finding(ResearchStatus::planned, QStringLiteral("Hacker News"))}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected lists are in table order, as the tiktok-before-reddit case shows, even
        // though reddit came from the action itself.
        EXPECT_EQ(PostPlatformChoice::defaults(c.action, c.actions, c.findings), c.platforms);
    }
}

TEST(PostPlatformChoice, PlannedReadsOnlyThePlan)
{
    const QList<GrowthAction> actions{action(QStringLiteral("X"), QStringLiteral("Tweet the launch")), action(QStringLiteral("Threads"))};
    // The result is in table order, threads before x, not in the order of the actions.
    EXPECT_EQ(PostPlatformChoice::planned(actions, {}), ids({"threads", "x"}));
    // With no actions and no findings, the result is empty.
    EXPECT_TRUE(PostPlatformChoice::planned({}, {}).isEmpty());
}
