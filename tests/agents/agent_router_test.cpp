/*
 * Drives AgentRouter::run through a table of scripted providers to pin down the order in which
 * connections are tried, when the route stops, which failures reach the callback and what the
 * final result is. Each row lists what each provider does. makeProvider turns that into a
 * ScriptedProvider whose availability and run follow the script, sharing one cancel source with
 * the test so that a provider or the callback can cancel in the middle of a route. The test then
 * checks the outcome and the reports, and checks that each provider's availability was asked at
 * most once and that every provider got the request unchanged.
 */
#include "agents/agent_router.h"
#include "tests/support/scripted_provider.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace QSAgents;
using QSCore::AIConnection;
using TestSupport::ScriptedProvider;

namespace {

// What a scripted provider does when the router reaches it; the two after-cancel scripts cancel
// the shared job from inside run.
enum class Does {
    answer,
    unavailable,     // "Add an API key"
    limitReached,
    fail,
    refuse,
    answerUnusably,  // invalidOutput
    reportCancelled, // the provider's own transfer was cancelled
    throwError,
    answerAfterCancel, // the job is cancelled while the provider runs; it answers anyway
    failAfterCancel,
};

// Provider i serves the connection three places further on in the offered
// list, so the first one is the Claude API connection.
AIConnection connectionOf(int i)
{
    // The modulo wraps the index over seven keys: provider 0 takes key 2, provider 4 takes key 6,
    // and provider 5 wraps round to key 0.
    return AIConnection::defaults(QSCore::ConnectionKey::all().at((i + 2) % 7));
}

QString title(int i)
{
    // The router names an unavailable connection by this title, as unavailableText shows.
    return connectionOf(i).key().title();
}

// provider is an index into the row's provider list, found from the connection the router returns.
struct Outcome {
    enum Kind { answered, failed, cancelled } kind;
    int provider = -1; // the connection of the answer or the failure; -1 for none
    QString text;      // the failure's text
};

// One failure passed to the callback, as the index of its connection and its text; equality lets
// whole report lists be compared.
struct Report {
    int provider;
    QString text;
    bool operator==(const Report&) const = default;
};

struct Case {
    const char* name;
    std::vector<Does> providers;
    Outcome expected;
    std::vector<Report> reports;
    std::vector<int> asked; // providers whose availability was asked, in order
    // callbackCancels makes the failure callback cancel the job, and cancelledBeforeStart cancels
    // it before run is called.
    bool callbackCancels = false;
    bool cancelledBeforeStart = false;
};

QString failText(int i) { return QStringLiteral("Provider %1 failed.").arg(i); }
QString limitText(int i) { return QStringLiteral("Provider %1 limit.").arg(i); }
QString unusableText(int i) { return QStringLiteral("Provider %1 answered badly.").arg(i); }
// The router's text for an unavailable provider is the connection's title, a colon and the
// provider's own description.
QString unavailableText(int i) { return title(i) + QStringLiteral(": Add an API key"); }
const QString refusedText = QStringLiteral("The AI declined this request.");
const QString noConnectionText = QStringLiteral("Turn on an AI connection in AI Usage first.");

std::shared_ptr<ScriptedProvider> makeProvider(int i, Does does, QSCore::CancelSource& job)
{
    // Only the unavailable script reports itself unavailable; every other script is ready, so its
    // run is reached.
    const auto availability = does == Does::unavailable ? ProviderAvailability::unavailable(QStringLiteral("Add an API key"))
                                                        : ProviderAvailability::ready(QStringLiteral("ready"));
    // The lambda holds the job by reference, so the provider must not be run after the test's
    // CancelSource is gone.
    auto run = [i, does, &job](const AgentRequest&, const QSCore::CancelToken&) -> AgentResult<AgentResponse> {
        switch (does) {
        case Does::answer: return TestSupport::answer("{}", QStringLiteral("m%1").arg(i));
        // This failure would show up in the reports if the router ever ran an unavailable
        // provider.
        case Does::unavailable: return AgentError::failed(QStringLiteral("never run"));
        case Does::limitReached: return AgentError::limitReached(limitText(i));
        case Does::fail: return AgentError::failed(failText(i));
        case Does::refuse: return AgentError::refused();
        case Does::answerUnusably: return AgentError::invalidOutput(unusableText(i));
        case Does::reportCancelled: return Cancelled{};
        // The error is thrown, not returned: the router must turn the exception's message into an
        // ordinary failure and go on.
        case Does::throwError: throw std::runtime_error("The network connection was lost.");
        case Does::answerAfterCancel:
            job.cancel();
            return TestSupport::answer("{}", QStringLiteral("late"));
        case Does::failAfterCancel:
            job.cancel();
            return AgentError::failed(failText(i));
        }
        // Reached only for a value outside the enum, since each case returns or throws.
        return Cancelled{};
    };
    return std::make_shared<ScriptedProvider>(connectionOf(i), availability, run);
}

// Each row gives its name, the scripts, the expected outcome, the reports, the providers asked for
// availability, then the two cancel flags. Unavailable, limited, failed and throwing providers
// pass on to the next one, while refusal and unusable output stop at once. Availability is asked
// only when the route reaches a provider, and unavailability is reported only when no ready
// provider ran. Once the job is cancelled nothing more is run or reported; an error that already
// ended the route is kept.
const Case cases[] = {
    {"NoProviders", {}, {Outcome::failed, -1, noConnectionText}, {}, {}},
    {"UnavailableThenAnswer", {Does::unavailable, Does::answer}, {Outcome::answered, 1}, {}, {0, 1}},
    {"AllUnavailable",
     {Does::unavailable, Does::unavailable},
     {Outcome::failed, 0, unavailableText(0)},
     {{0, unavailableText(0)}},
     {0, 1}},
    {"LimitThenAnswer", {Does::limitReached, Does::answer}, {Outcome::answered, 1}, {{0, limitText(0)}}, {0, 1}},
    {"RefusalStops", {Does::refuse, Does::answer}, {Outcome::failed, 0, refusedText}, {{0, refusedText}}, {0}},
    {"UnusableAnswerStops",
     {Does::answerUnusably, Does::answer},
     {Outcome::failed, 0, unusableText(0)},
     {{0, unusableText(0)}},
     {0}},
    {"FailureBeatsLaterUnavailability",
     {Does::fail, Does::unavailable},
     {Outcome::failed, 0, failText(0)},
     {{0, failText(0)}},
     {0, 1}},
    {"UnavailabilityNotReportedWhenAReadyProviderFailed",
     {Does::unavailable, Does::fail},
     {Outcome::failed, 1, failText(1)},
     {{1, failText(1)}},
     {0, 1}},
    {"EveryFailureReportedLastOneEnds",
     {Does::fail, Does::limitReached, Does::fail},
     {Outcome::failed, 2, failText(2)},
     {{0, failText(0)}, {1, limitText(1)}, {2, failText(2)}},
     {0, 1, 2}},
    {"ThrownErrorIsAFailure",
     {Does::throwError, Does::answer},
     {Outcome::answered, 1},
     {{0, QStringLiteral("The network connection was lost.")}},
     {0, 1}},
    {"ProviderCancellationEndsTheRoute", {Does::reportCancelled, Does::answer}, {Outcome::cancelled}, {}, {0}},
    {"AnswerAfterCancellationIsDropped", {Does::answerAfterCancel, Does::answer}, {Outcome::cancelled}, {}, {0}},
    {"FailureAfterCancellationIsNotReported", {Does::failAfterCancel, Does::answer}, {Outcome::cancelled}, {}, {0}},
    {"CancelledBeforeStart", {Does::answer}, {Outcome::cancelled}, {}, {}, false, true},
    {"CancelledInCallbackStopsBeforeTheNextProvider",
     {Does::fail, Does::answer},
     {Outcome::cancelled},
     {{0, failText(0)}},
     {0},
     true},
    {"CancelledInCallbackAfterTheLastProviderKeepsTheFailure",
     {Does::fail},
     {Outcome::failed, 0, failText(0)},
     {{0, failText(0)}},
     {0},
     true},
    {"CancelledInCallbackAfterARefusalKeepsTheRefusal",
     {Does::refuse, Does::answer},
     {Outcome::failed, 0, refusedText},
     {{0, refusedText}},
     {0},
     true},
};

class AgentRouterTest : public testing::TestWithParam<Case> {};

} // namespace

TEST_P(AgentRouterTest, OrderAndStopRules)
{
    const Case& c = GetParam();
    QSCore::CancelSource job;
    // Cancelling before the route begins must leave every provider unasked.
    if (c.cancelledBeforeStart)
        job.cancel();

    // scripted keeps the concrete type for reading call counts and requests, and providers hands
    // the same objects to the router as its interface type.
    std::vector<std::shared_ptr<ScriptedProvider>> scripted;
    QList<AgentProviderPtr> providers;
    for (std::size_t i = 0; i < c.providers.size(); ++i) {
        scripted.push_back(makeProvider(int(i), c.providers[i], job));
        providers.append(scripted.back());
    }
    // Maps a connection back to its provider's index, or -1 when it matches no provider, as in the
    // failure for an empty list.
    const auto indexOf = [&](const std::optional<AIConnection>& connection) {
        for (std::size_t i = 0; i < scripted.size(); ++i)
            if (connection == scripted[i]->connection())
                return int(i);
        return -1;
    };

    std::vector<Report> reports;
    // Every provider that runs must get this exact request, which is checked at the end.
    const AgentRequest request{QSCore::AgentJobType::findGrowthIdeas, "system", "prompt", "s", "{}", true, {}};
    // The callback records each failure as it is reported and, for rows that ask for it, cancels
    // the job from inside, so the router must look at the token again before the next provider.
    const auto result = AgentRouter::run(request, providers, job.token(), [&](const AgentFailure& failure) {
        reports.push_back({indexOf(failure.connection), failure.description()});
        if (c.callbackCancels)
            job.cancel();
    });

    switch (c.expected.kind) {
    case Outcome::answered:
        ASSERT_TRUE(result.hasValue());
        // The model name tells which provider answered, since each answer script names its model m
        // followed by its index.
        EXPECT_EQ(indexOf(result.value().connection), c.expected.provider);
        EXPECT_EQ(result.value().response.model, QStringLiteral("m%1").arg(c.expected.provider));
        break;
    case Outcome::failed:
        ASSERT_TRUE(result.hasError());
        EXPECT_EQ(indexOf(result.error().connection), c.expected.provider);
        EXPECT_EQ(result.error().description(), c.expected.text);
        break;
    case Outcome::cancelled:
        EXPECT_TRUE(result.isCancelled());
        break;
    }
    EXPECT_EQ(reports, c.reports);

    std::vector<int> asked;
    for (std::size_t i = 0; i < scripted.size(); ++i) {
        // Availability may be asked at most once for each provider, and the providers that were
        // asked, listed by index, must match the row.
        EXPECT_LE(scripted[i]->availabilityCalls, 1);
        if (scripted[i]->availabilityCalls > 0)
            asked.push_back(int(i));
        for (const AgentRequest& seen : scripted[i]->requests())
            EXPECT_EQ(seen, request);
    }
    EXPECT_EQ(asked, c.asked);
}

INSTANTIATE_TEST_SUITE_P(Routes, AgentRouterTest, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Checks outside the table that run never calls an unavailable provider, and that when none is
// ready the error is notConfigured and carries the first unavailable connection.
TEST(AgentRouter, UnavailableProviderIsNotRun)
{
    QSCore::CancelSource job;
    auto unavailable = makeProvider(0, Does::unavailable, job);
    auto ready = makeProvider(1, Does::answer, job);
    // Called without a failure callback.
    const auto result = AgentRouter::run({}, {unavailable, ready}, job.token());
    ASSERT_TRUE(result.hasValue());
    EXPECT_TRUE(unavailable->requests().isEmpty());
    EXPECT_EQ(ready->requests().size(), 1);
    // The failure names the connection of the first unavailable provider.
    const auto none = AgentRouter::run({}, {unavailable, unavailable}, job.token());
    ASSERT_TRUE(none.hasError());
    EXPECT_EQ(none.error().connection, connectionOf(0));
    // The text joins the first connection's title and its availability description with a colon.
    EXPECT_EQ(none.error().error, AgentError::notConfigured(QStringLiteral("Claude API: Add an API key")));
}
