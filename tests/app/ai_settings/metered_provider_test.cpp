#include "ai_settings/metered_provider.h"
#include "ai_settings/routed_provider.h"

#include "tests/app/ai_settings/ai_settings_fixture.h"
#include "tests/app/data/store_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

using namespace Quillstar;
using namespace AISettingsTest;
using QSAgents::AgentError;
using QSAgents::AgentProviderPtr;
using QSAgents::Cancelled;
using QSCore::CancelToken;
using TestSupport::ScriptedProvider;

namespace {

const QString recordFailureText =
    QStringLiteral("The AI replied, but its usage could not be recorded; further AI requests are paused.");
const QString unpricedText = QStringLiteral(
    "This month's token use has unpriced requests. The budget cannot be checked reliably until next month.");
const QString reachedText = QStringLiteral("The estimated monthly token budget has been reached for OpenAI API.");

AgentResponse reply()
{
    return {"{\"ok\":true}", QStringLiteral("reported-model"), 1'000'000, 500'000, QSCore::UsageAccuracy::exact};
}

AgentProviderPtr scripted(const QSCore::AIConnection& connection, ScriptedProvider::Run run)
{
    return std::make_shared<ScriptedProvider>(connection, QSAgents::ProviderAvailability::ready("ready"),
                                              std::move(run));
}

// Whether the connection is marked in flight, asked on the main thread as a
// provider running on a worker would have to.
bool inFlight(AIUsageStore& store, const QString& id)
{
    bool marked = false;
    QSCore::runOnMainThread([&] { marked = store.budgetedInFlight().contains(id); });
    return marked;
}

enum class Base { answers, fails, cancels, throws };

struct Case {
    const char* name;
    QSCore::AIConnection connection;
    Base base;
    bool cancelFirst = false;
    bool spentBudget = false; // a record of this month has used the whole budget
    bool unwritableFile = false;
    // What comes back: the reply, an error, or a cancellation.
    std::optional<AgentError> error;
    bool cancelled = false;
    // The record left: none, or one with these values.
    bool records = false;
    qint64 inputTokens = 0;
    QString model;
    std::optional<double> cost;
    bool baseRuns = true;
};

TEST(MeteredProvider, RecordsWhatEachOutcomeLeaves)
{
    const auto budgeted = connectionOf("openAI.apiKey", 100.0, 4.0, 20.0);
    const auto plan = connectionOf("anthropic.plan");
    const AgentError failure = AgentError::failed("The server did not answer.");
    const Case cases[] = {
        {.name = "budgetedAnswer",
         .connection = budgeted,
         .base = Base::answers,
         .records = true,
         .inputTokens = 1'000'000,
         .model = "reported-model",
         .cost = 14.0},
        {.name = "budgetedFailure",
         .connection = budgeted,
         .base = Base::fails,
         .error = failure,
         .records = true,
         .model = "model-of-openAI.apiKey"},
        {.name = "budgetedCancelledWhileRunning",
         .connection = budgeted,
         .base = Base::cancels,
         .cancelled = true,
         .records = true,
         .model = "model-of-openAI.apiKey"},
        {.name = "throwingProviderCountsAsAFailure",
         .connection = budgeted,
         .base = Base::throws,
         .error = AgentError::failed("wire cut"),
         .records = true,
         .model = "model-of-openAI.apiKey"},
        {.name = "planAnswerHasNoCost",
         .connection = plan,
         .base = Base::answers,
         .records = true,
         .inputTokens = 1'000'000,
         .model = "reported-model"},
        {.name = "planFailureLeavesNothing", .connection = plan, .base = Base::fails, .error = failure},
        {.name = "planCancelledLeavesNothing", .connection = plan, .base = Base::cancels, .cancelled = true},
        {.name = "cancelledBeforeTheGate",
         .connection = budgeted,
         .base = Base::answers,
         .cancelFirst = true,
         .cancelled = true,
         .baseRuns = false},
        {.name = "refusedByTheGate",
         .connection = budgeted,
         .base = Base::answers,
         .spentBudget = true,
         .error = AgentError::limitReached(reachedText),
         .baseRuns = false},
        {.name = "answerThatCannotBeRecorded",
         .connection = budgeted,
         .base = Base::answers,
         .unwritableFile = true,
         .error = AgentError::failed(recordFailureText)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder folder;
        StillClock time;
        if (c.spentBudget)
            folder.write("ai-usage.json",
                         QSCore::Json::encode(
                             QList<AIUsageRecord>{usageRecord(c.connection.id, at("2025-03-01T00:00:00Z"), 100.0)}));
        if (c.unwritableFile)
            folder.write("blocker", "not a folder");
        const QString file = folder.path(c.unwritableFile ? "blocker/ai-usage.json" : "ai-usage.json");
        AIUsageStore store(file, time.clock());
        const qsizetype before = store.records().size();

        std::atomic<bool> ran = false;
        std::atomic<bool> markedWhileRunning = false;
        auto base = scripted(c.connection,
                             [&](const QSAgents::AgentRequest&, const QSCore::CancelToken&) -> AgentResult<AgentResponse> {
                                 ran = true;
                                 markedWhileRunning = inFlight(store, c.connection.id);
                                 switch (c.base) {
                                 case Base::answers: return reply();
                                 case Base::fails: return failure;
                                 case Base::cancels: return Cancelled{};
                                 case Base::throws: throw std::runtime_error("wire cut");
                                 }
                                 return Cancelled{};
                             });
        const auto result = runJob(std::make_shared<MeteredProvider>(base, store), c.cancelFirst);

        EXPECT_EQ(ran, c.baseRuns);
        if (c.error)
            EXPECT_EQ(result, AgentResult<AgentResponse>(*c.error));
        else if (c.cancelled)
            EXPECT_TRUE(result.isCancelled());
        else
            EXPECT_EQ(result, AgentResult<AgentResponse>(reply()));
        // Only a budgeted connection is marked, only while its request runs.
        EXPECT_EQ(markedWhileRunning, c.baseRuns && c.connection.monthlyBudgetUSD.has_value());
        EXPECT_TRUE(store.budgetedInFlight().isEmpty());

        const qsizetype added = store.records().size() - before;
        ASSERT_EQ(added, c.records ? 1 : 0);
        if (c.records) {
            const AIUsageRecord& record = store.records().last();
            EXPECT_EQ(record.connectionID, c.connection.id);
            EXPECT_EQ(record.model, c.model);
            EXPECT_EQ(record.inputTokens, c.inputTokens);
            EXPECT_EQ(record.outputTokens, c.inputTokens / 2);
            EXPECT_EQ(record.estimatedTokenCost, c.cost);
            EXPECT_EQ(record.date, *time.now);
        }
    }
}

TEST(MeteredProvider, AFailedBudgetedRequestPausesTheConnectionForTheMonth)
{
    DataFolder folder;
    StillClock time;
    AIUsageStore store(folder.path("ai-usage.json"), time.clock());
    const auto connection = connectionOf("openAI.apiKey", 100.0, 4.0, 20.0);
    int runs = 0;
    const auto metered = std::make_shared<MeteredProvider>(
        scripted(connection,
                 [&](const QSAgents::AgentRequest&, const QSCore::CancelToken&) -> AgentResult<AgentResponse> {
                     ++runs;
                     return AgentError::failed("The server did not answer.");
                 }),
        store);
    EXPECT_EQ(runJob(metered), AgentResult<AgentResponse>(AgentError::failed("The server did not answer.")));
    EXPECT_EQ(runJob(metered), AgentResult<AgentResponse>(AgentError::limitReached(unpricedText)));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(store.records().size(), 1);

    // The next month it may try again.
    *time.now = at("2025-04-01T00:00:00Z");
    runJob(metered);
    EXPECT_EQ(runs, 2);
}

TEST(MeteredProvider, PassesTheProvidersOwnQuestionsThrough)
{
    DataFolder folder;
    AIUsageStore store(folder.path("ai-usage.json"));
    const auto connection = connectionOf("gemini.apiKey");
    const auto base = std::make_shared<ScriptedProvider>(
        connection, QSAgents::ProviderAvailability::unavailable("Add an API key"),
        [](const QSAgents::AgentRequest&, const QSCore::CancelToken&) -> AgentResult<AgentResponse> { return Cancelled{}; });
    const MeteredProvider metered(base, store);
    EXPECT_EQ(metered.connection(), connection);
    EXPECT_EQ(metered.availability({}), QSAgents::ProviderAvailability::unavailable("Add an API key"));
    EXPECT_TRUE(metered.availableModels({}).isEmpty());
    EXPECT_TRUE(store.records().isEmpty()); // asking is never recorded
}

TEST(MeteredProvider, AStoreThatIsGoneLetsNothingThrough)
{
    auto folder = std::make_unique<DataFolder>();
    auto store = std::make_unique<AIUsageStore>(folder->path("ai-usage.json"));
    bool ran = false;
    const auto metered = std::make_shared<MeteredProvider>(
        scripted(connectionOf("anthropic.plan"),
                 [&](const QSAgents::AgentRequest&, const QSCore::CancelToken&) -> AgentResult<AgentResponse> {
                     ran = true;
                     return reply();
                 }),
        *store);
    store.reset();
    EXPECT_EQ(runJob(metered),
              AgentResult<AgentResponse>(AgentError::failed("AI usage could not be saved. AI requests are paused.")));
    EXPECT_FALSE(ran);
}

// Many jobs of one budgeted connection at once, each on its own thread: the
// gate must never let two of them run together, and every job that ran must
// leave exactly one record.
TEST(MeteredProvider, ConcurrentJobsOnABudgetedConnectionPassTheGateOneAtATime)
{
    constexpr int jobs = 100;
    DataFolder folder;
    AIUsageStore store(folder.path("ai-usage.json"));
    const auto connection = connectionOf("openAI.apiKey", 1000.0, 1.0, 1.0);

    for (const bool holdFirst : {true, false}) {
        SCOPED_TRACE(holdFirst ? "the first job holds until every other has had its answer from the gate"
                               : "jobs run freely");
        const qsizetype recordsBefore = store.records().size();
        std::atomic<int> running = 0;
        std::atomic<int> mostAtOnce = 0;
        std::atomic<int> refused = 0;
        std::atomic<int> answered = 0;
        std::atomic<int> ran = 0;
        const auto metered = std::make_shared<MeteredProvider>(
            scripted(connection,
                     [&](const QSAgents::AgentRequest&, const QSCore::CancelToken& cancel) -> AgentResult<AgentResponse> {
                         const int now = ++running;
                         int most = mostAtOnce;
                         while (now > most && !mostAtOnce.compare_exchange_weak(most, now)) { }
                         const bool first = ++ran == 1;
                         while (holdFirst && first && refused + ran < jobs && !cancel.isCancelled())
                             QThread::yieldCurrentThread();
                         for (int i = 0; i < 50; ++i)
                             QThread::yieldCurrentThread();
                         --running;
                         return AgentResponse{"{}", "m", 10, 20, QSCore::UsageAccuracy::exact};
                     }),
            store);

        QObject receiver;
        int delivered = 0;
        for (int i = 0; i < jobs; ++i)
            QSCore::startBackgroundTask(
                &receiver,
                [metered](const QSCore::CancelToken& cancel) { return metered->run(QSAgents::AgentRequest{}, cancel); },
                [&](AgentResult<AgentResponse> result) {
                    ++delivered;
                    if (result.hasValue())
                        ++answered;
                    else if (result.hasError()
                             && result.error()
                                 == AgentError::limitReached(
                                     "Another budgeted request is already running for OpenAI API."))
                        ++refused;
                });
        ASSERT_TRUE(TestSupport::processEventsUntil([&] { return delivered == jobs; }));

        EXPECT_EQ(mostAtOnce, 1);
        EXPECT_EQ(answered + refused, jobs);
        EXPECT_EQ(ran, answered);
        if (holdFirst) {
            EXPECT_EQ(answered, 1);
        }
        EXPECT_GE(answered, 1);
        EXPECT_TRUE(store.budgetedInFlight().isEmpty());
        EXPECT_EQ(store.records().size() - recordsBefore, answered);
        EXPECT_EQ(AIUsageStore(folder.path("ai-usage.json")).records(), store.records());
    }
}

TEST(RoutedProvider, PresentsItsProvidersAsOne)
{
    const auto first = connectionOf("openAI.apiKey");
    const auto second = connectionOf("anthropic.plan");
    const auto answering = [](const QSCore::AIConnection& connection) {
        return std::make_shared<ScriptedProvider>(
            connection, QSAgents::ProviderAvailability::unavailable("Add an API key"),
            [](const QSAgents::AgentRequest&, const QSCore::CancelToken&) -> AgentResult<AgentResponse> { return reply(); });
    };
    const RoutedProvider routed({answering(first), answering(second)});
    EXPECT_EQ(routed.connection(), first);
    EXPECT_EQ(routed.availability({}), QSAgents::ProviderAvailability::ready("Configured"));
    EXPECT_TRUE(routed.availableModels({}).isEmpty());
}

TEST(RoutedProvider, GivesTheRoutesAnswerOrItsFailure)
{
    const auto run = [](std::vector<AgentResult<AgentResponse>> outcomes, bool cancel = false) {
        QList<AgentProviderPtr> providers;
        for (std::size_t i = 0; i < outcomes.size(); ++i)
            providers.append(scripted(
                connectionOf(i == 0 ? "openAI.apiKey" : "anthropic.plan"),
                [outcome = outcomes[i]](const QSAgents::AgentRequest&, const QSCore::CancelToken&) { return outcome; }));
        return runJob(std::make_shared<RoutedProvider>(providers), cancel);
    };
    const AgentError limit = AgentError::limitReached("limit");
    EXPECT_EQ(run({limit, reply()}), AgentResult<AgentResponse>(reply()));
    EXPECT_EQ(run({limit, AgentError::failed("down")}), AgentResult<AgentResponse>(AgentError::failed("down")));
    EXPECT_EQ(run({AgentError::refused(), reply()}), AgentResult<AgentResponse>(AgentError::refused()));
    EXPECT_TRUE(run({reply()}, true).isCancelled());
}

} // namespace
