/*
 * Pins down how RoutePlanner picks AI connections for a job. permitted filters by the enabled flag
 * and by monthly budget against recorded spend. heldUntil reports when every permitted connection
 * is blocked by a limit. order drops held connections, ranks the rest by strategy, and moves a
 * pinned route to the front. startOfMonth, the JSON form of the records and the strategy texts are
 * checked last.
 */
#include "domain/route_planner.h"
#include "tests/support/test_dates.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace QSCore;

namespace {

// An enabled plan-mode connection using model "own"; key() builds on it, so every helper
// connection starts enabled with that model.
AIConnection plan(const char* id)
{
    AIConnection c;
    c.id = QString::fromLatin1(id);
    c.mode = ConnectionMode::plan;
    c.isEnabled = true;
    c.model = QStringLiteral("own");
    return c;
}

// An API-key connection with optional per-million-token prices; missing prices change where it
// sorts in order.
AIConnection key(const char* id, std::optional<double> input, std::optional<double> output)
{
    AIConnection c = plan(id);
    c.mode = ConnectionMode::apiKey;
    c.inputPricePerMTok = input;
    c.outputPricePerMTok = output;
    return c;
}

QStringList ids(const QList<AIConnection>& connections)
{
    QStringList out;
    for (const AIConnection& c : connections)
        out << c.id;
    return out;
}

// The limit starts at 0 and lifts at availableAfter. With now at 1000, a connection is held only
// while availableAfter is later than 1000.
ConnectionLimit limit(const char* id, double availableAfter)
{
    return {QString::fromLatin1(id), Date{0}, Date{availableAfter}, QString()};
}

const Date now{1000};

} // namespace

TEST(RoutePlanner, PermittedByEnabledAndBudget)
{
    struct Case {
        bool enabled;
        std::optional<double> budget;
        std::optional<double> spent; // absent: no usage entry
        bool permitted;
    };
    // Spend equal to the budget is refused and 9.99 of 10 is allowed. A budget of 0 or below
    // refuses even with no usage entry, no budget allows any spend, and a disabled connection is
    // always refused.
    const Case cases[] = {
        {true, 10, 10, false},      {true, 10, 9.99, true},   {true, 10, std::nullopt, true},
        {true, 0, std::nullopt, false}, {true, -1, std::nullopt, false}, {true, std::nullopt, 1e9, true},
        {false, std::nullopt, std::nullopt, false}, {false, 100, 0, false},
    };
    // Both modes run the same table, so the mode does not change whether a connection is
    // permitted.
    for (ConnectionMode mode : {ConnectionMode::plan, ConnectionMode::apiKey}) {
        for (const Case& c : cases) {
            AIConnection connection = key("a", 1, 1);
            connection.mode = mode;
            connection.isEnabled = c.enabled;
            connection.monthlyBudgetUSD = c.budget;
            QMap<QString, UsageSummary> usage;
            if (c.spent)
                usage.insert(QStringLiteral("a"), UsageSummary{QStringLiteral("a"), 1, 0, 0, *c.spent});
            EXPECT_EQ(RoutePlanner::permitted({connection}, usage).size(), c.permitted ? 1 : 0);
        }
    }
}

TEST(RoutePlanner, HeldUntil)
{
    const QList<AIConnection> both{plan("a"), plan("b")};
    struct Case {
        const char* name;
        QList<AIConnection> permitted;
        QList<ConnectionLimit> limits;
        std::optional<Date> expected;
    };
    // Only when every permitted connection is held does heldUntil return a time, the earliest
    // lifting one (3000 of 3000 and 5000). Nothing permitted gives nullopt. A limit lifting at
    // exactly now holds nothing. For a connection with several limits, only the first one listed
    // is read, so the expired 500 frees a.
    const Case cases[] = {
        {"nothing permitted", {}, {limit("a", 5000)}, std::nullopt},
        {"only some held", both, {limit("a", 5000)}, std::nullopt},
        {"all held", both, {limit("b", 3000), limit("a", 5000)}, Date{3000}},
        {"a limit ending now holds nothing", both, {limit("a", 5000), limit("b", 1000)}, std::nullopt},
        {"only the first listed limit counts", both, {limit("a", 500), limit("a", 9000), limit("b", 3000)},
         std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoutePlanner::heldUntil(c.permitted, c.limits, now), c.expected) << c.name;
}

TEST(RoutePlanner, OrderByStrategy)
{
    RoutingHistory history;
    // p3 has no entry and is treated as 0 tokens.
    history.recentTokens = {{QStringLiteral("p1"), 1000}, {QStringLiteral("p2"), 0}, {QStringLiteral("k1"), 0}};
    // Only the refineIdea entries matter for the job ordered below: k2 takes 20 s and p2 40 s. p1
    // has only a researchGoal time, so it counts as unknown.
    history.typicalSeconds = {
        {QStringLiteral("k2"), {{AgentJobType::refineIdea, 20}}},
        {QStringLiteral("p2"), {{AgentJobType::refineIdea, 40}, {AgentJobType::researchGoal, 1}}},
        {QStringLiteral("p1"), {{AgentJobType::researchGoal, 5}}},
    };
    // k1 costs 3 + 15, k2 0.5 + 1.5, k3 has only an input price, k4 no price.
    const QList<AIConnection> all{key("k1", 3, 15), plan("p1"), key("k3", 0.1, std::nullopt), key("k2", 0.5, 1.5),
                                  plan("p2"), key("k4", std::nullopt, std::nullopt), plan("p3")};
    struct Case {
        const char* name;
        RoutingStrategy strategy;
        QList<ConnectionLimit> limits;
        QStringList expected;
    };
    // plansFirst keeps the plans in input order, then sorts the keys by total price (k2 2, k1 18).
    // A key with only an input price comes after them and an unpriced key comes last. spreadPlans
    // sorts the plans by recent tokens (p2 0, p3 0, p1 1000), and ties keep input order. fastest
    // puts the known durations first, shortest first, then falls back to plansFirst.
    const Case cases[] = {
        {"plans in order, then keys by price", RoutingStrategy::plansFirst, {},
         {"p1", "p2", "p3", "k2", "k1", "k3", "k4"}},
        {"fewest recent tokens first, missing counts as none", RoutingStrategy::spreadPlans, {},
         {"p2", "p3", "p1", "k2", "k1", "k3", "k4"}},
        {"known durations first, then the plans-first order", RoutingStrategy::fastest, {},
         {"k2", "p2", "p1", "p3", "k1", "k3", "k4"}},
        {"held connections dropped", RoutingStrategy::plansFirst, {limit("p1", 1001), limit("k2", 1000)},
         {"p2", "p3", "k2", "k1", "k3", "k4"}},
        {"a second limit still holds", RoutingStrategy::plansFirst, {limit("p2", 10), limit("p2", 2000)},
         {"p1", "p3", "k2", "k1", "k3", "k4"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(RoutePlanner::order(all, AgentJobType::refineIdea, c.strategy, std::nullopt, c.limits, history,
                                          now)),
                  c.expected)
            << c.name;
    EXPECT_TRUE(RoutePlanner::order({}, AgentJobType::refineIdea, RoutingStrategy::fastest, std::nullopt, {}, {}, now)
                    .isEmpty());
}

TEST(RoutePlanner, PinnedRoute)
{
    // The pinned connection moves to the front. An empty route model keeps the connection's own
    // model, and a non-empty one replaces it on the front entry only. The route's job type does
    // not have to match the job being ordered. A held pinned connection is dropped entirely, and
    // an unknown id leaves the plansFirst order unchanged.
    const QList<AIConnection> all{plan("p1"), key("k1", 1, 1), plan("p2")};
    struct Case {
        const char* name;
        JobRoute route;
        QList<ConnectionLimit> limits;
        QStringList expected;
        QString firstModel;
    };
    const Case cases[] = {
        {"own model", {AgentJobType::refineIdea, QStringLiteral("k1"), QString()}, {}, {"k1", "p1", "p2"}, "own"},
        {"route's model", {AgentJobType::mapSegments, QStringLiteral("p2"), QStringLiteral("fast")}, {},
         {"p2", "p1", "k1"}, "fast"},
        {"held", {AgentJobType::refineIdea, QStringLiteral("p2"), QStringLiteral("fast")}, {limit("p2", 5000)},
         {"p1", "k1"}, "own"},
        {"not permitted", {AgentJobType::refineIdea, QStringLiteral("zz"), QStringLiteral("fast")}, {},
         {"p1", "p2", "k1"}, "own"},
    };
    for (const Case& c : cases) {
        const QList<AIConnection> ordered =
            RoutePlanner::order(all, AgentJobType::refineIdea, RoutingStrategy::plansFirst, c.route, c.limits, {}, now);
        EXPECT_EQ(ids(ordered), c.expected) << c.name;
        // front() needs a non-empty result, which every case has.
        EXPECT_EQ(ordered.front().model, c.firstModel) << c.name;
        for (qsizetype i = 1; i < ordered.size(); ++i)
            EXPECT_EQ(ordered[i].model, QStringLiteral("own")) << c.name;
    }
}

TEST(RoutePlanner, StartOfMonthInTheCalendarsZone)
{
    const Calendar berlin{.timeZoneID = QStringLiteral("Europe/Berlin")};
    // 23:30 UTC on 31 March is already April in Berlin.
    EXPECT_EQ(RoutePlanner::startOfMonth(utc(2025, 3, 31, 23), berlin), utc(2025, 3, 31, 22));
    // In mid-March Berlin is UTC+1, so local midnight on 1 March is 23:00 UTC on 28 February.
    EXPECT_EQ(RoutePlanner::startOfMonth(utc(2025, 3, 15, 12), berlin), utc(2025, 2, 28, 23));
    // A default Calendar gives the month start at midnight UTC.
    EXPECT_EQ(RoutePlanner::startOfMonth(utc(2025, 3, 15, 12), Calendar{}), utc(2025, 3, 1, 0));
    // A Persian month (Farvardin 1404) starts on 21 March.
    EXPECT_EQ(RoutePlanner::startOfMonth(utc(2025, 4, 1, 12), Calendar{.type = QStringLiteral("persian")}),
              utc(2025, 3, 21, 0));
}

TEST(RoutePlanner, RecordsAndTexts)
{
    // make always gives id 1, and decoding needs the id key; an unknown strategy name throws.
    const RoutingSettings settings = RoutingSettings::make(RoutingStrategy::fastest);
    EXPECT_EQ(settings.id, 1);
    const QJsonObject object = QJsonDocument::fromJson(Json::encode(settings)).object();
    EXPECT_EQ(object.value(QStringLiteral("id")).toInteger(), 1);
    EXPECT_EQ(object.value(QStringLiteral("strategy")).toString(), QStringLiteral("fastest"));
    EXPECT_EQ(Json::decode<RoutingSettings>(R"({"id":7,"strategy":"spreadPlans"})").id, 7);
    EXPECT_THROW(Json::decode<RoutingSettings>(R"({"id":1,"strategy":"cheapest"})"), Json::DecodeError);
    EXPECT_THROW(Json::decode<RoutingSettings>(R"({"strategy":"fastest"})"), Json::DecodeError);

    const JobRoute route{AgentJobType::groupReviews, QStringLiteral("kimi.apiKey"), QString()};
    EXPECT_EQ(Json::decode<JobRoute>(Json::encode(route)), route);
    // Job types parse strictly too: an unknown jobType text throws.
    EXPECT_THROW(Json::decode<JobRoute>(R"({"jobType":"dance","connectionID":"a","model":""})"), Json::DecodeError);

    EXPECT_EQ(displayName(RoutingStrategy::spreadPlans), QStringLiteral("Spread across plans"));
    EXPECT_EQ(explanation(RoutingStrategy::fastest),
              QStringLiteral("Uses whichever connection has finished this kind of job quickest. This can spend API "
                             "credit before plan usage."));
}
