/*
 * Tests AIUsageStore, which gates AI requests against monthly budgets and records each answer's
 * tokens and estimated cost in ai-usage.json. The BudgetGate table seeds the file and the set of
 * requests in flight, calls begin once and checks three things: the refusal, whether the
 * connection was marked in flight, and that begin left both records and file untouched. The cases
 * follow the gate's order of checks, and paired cases put two failing conditions side by side to
 * show which one wins. The remaining tests cover ending requests, the monthly cost sum, opening
 * missing, empty and damaged files, pricing and writing records, and the lock a failed write
 * leaves.
 */
#include "ai_settings/ai_usage_store.h"

#include "tests/app/ai_settings/ai_settings_fixture.h"
#include "tests/app/data/store_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Quillstar;
using namespace AISettingsTest;
using QSAgents::AgentError;
using Kind = QSAgents::AgentError::Kind;

namespace {

// The refusal and error texts below are compared exactly, so any change to the store's wording
// must be mirrored here.
const QString pausedText = QStringLiteral("AI usage could not be saved. AI requests are paused.");
const QString invalidBudgetText =
    QStringLiteral("A token budget needs a positive amount and valid input/output token prices.");
const QString inFlightText = QStringLiteral("Another budgeted request is already running for OpenAI API.");
const QString unpricedText = QStringLiteral(
    "This month's token use has unpriced requests. The budget cannot be checked reliably until next month.");
const QString reachedText = QStringLiteral("The estimated monthly token budget has been reached for OpenAI API.");
const QString recordFailureText =
    QStringLiteral("The AI replied, but its usage could not be recorded; further AI requests are paused.");
// Used to build budgets and prices that are not finite, which step 3 of the gate rejects.
constexpr double infinity = std::numeric_limits<double>::infinity();

// Writes the seed records with the same JSON encoder the store uses, so every seeded file is
// readable.
void writeRecords(const DataFolder& folder, const QList<AIUsageRecord>& records)
{
    folder.write("ai-usage.json", QSCore::Json::encode(records));
}

// A missing cost stands for an unpriced record, the kind that blocks step 5 of the gate.
struct PastRecord {
    const char* connectionID;
    const char* date;
    std::optional<double> cost;
};

// An empty refusal means begin passes; marksInFlight says whether that pass adds the connection's
// ID to budgetedInFlight. Plan connections and connections without a budget pass unmarked.
struct GateCase {
    const char* name;
    QSCore::AIConnection connection;
    std::vector<PastRecord> records;
    const char* now = "2025-03-15T12:00:00Z";
    QSCore::Calendar calendar = gregorian();
    bool alreadyInFlight = false; // a budgeted request of the connection is under way
    bool otherInFlight = false;   // one of another connection is
    bool unreadableFile = false;
    std::optional<AgentError> refusal; // nothing: the request passes
    bool marksInFlight = false;
};

const QString openAI = QStringLiteral("openAI.apiKey");

AgentError limit(const QString& text)
{
    return AgentError::limitReached(text);
}

// Ordering pairs: a bad price refuses before the in-flight check, and a request in flight refuses
// before an unpriced record. An unpriced record refuses even when 9.0 already exceeds the budget
// of 5. Totals: 3 + 2 = 5 refuses and 3 + 1.99 passes, so reaching the budget refuses. Both zero
// and negative-zero prices count as usable. An unpriced record and a 50.0 record, both dated
// February, are forgotten in March. Another connection's records and requests in flight never
// count.
std::vector<GateCase> gateCases()
{
    // Every budgeted case uses openAI.apiKey with input and output prices of 1.0 and 2.0 unless
    // given; passing nullopt leaves that price missing.
    const auto budgeted = [](double budget, std::optional<double> in = 1.0, std::optional<double> out = 2.0) {
        return connectionOf("openAI.apiKey", budget, in, out);
    };
    // Month cases trace as follows. In Berlin, 23:50 on Feb 28 and 00:30 on Mar 1 fall in two
    // months, yet in UTC both are on Feb 28, so the same pair is refused. In Los Angeles, 10:00
    // and 18:00 on Mar 31 are one month, although the second is already Apr 1 in UTC. In the
    // Persian calendar in Tehran, Mar 20 and Mar 21 fall in different months, but they share one
    // Gregorian month.
    return {
        // Step 1: a locked store refuses everything, budget or not.
        {.name = "LockedStoreRefusesAPlanRequest",
         .connection = connectionOf("anthropic.plan"),
         .records = {},
         .unreadableFile = true,
         .refusal = AgentError::failed(pausedText)},
        {.name = "LockedStoreRefusesBeforeCheckingTheBudget",
         .connection = budgeted(0),
         .records = {},
         .unreadableFile = true,
         .refusal = AgentError::failed(pausedText)},
        // Step 2: no budget, or a plan connection, passes unmarked.
        {"PlanConnectionPassesEvenWithABudgetAndAnUnpricedRecord",
         connectionOf("openAI.plan", 5.0, 1.0, 2.0),
         {{"openAI.plan", "2025-03-02T00:00:00Z", std::nullopt}}},
        {"APIKeyWithoutBudgetPassesWithAnUnpricedRecord",
         connectionOf("openAI.apiKey"),
         {{"openAI.apiKey", "2025-03-02T00:00:00Z", std::nullopt}}},
        // Step 3: the budget and both prices must be usable.
        {.name = "ZeroBudget",
         .connection = budgeted(0),
         .records = {},
         .refusal = AgentError::notConfigured(invalidBudgetText)},
        {.name = "NegativeBudget",
         .connection = budgeted(-5),
         .records = {},
         .refusal = AgentError::notConfigured(invalidBudgetText)},
        {.name = "InfiniteBudget",
         .connection = budgeted(infinity),
         .records = {},
         .refusal = AgentError::notConfigured(invalidBudgetText)},
        {.name = "NaNBudget",
         .connection = budgeted(std::nan("")),
         .records = {},
         .refusal = AgentError::notConfigured(invalidBudgetText)},
        {.name = "MissingInputPrice",
         .connection = budgeted(5, std::nullopt),
         .records = {},
         .refusal = AgentError::notConfigured(invalidBudgetText)},
        {.name = "NegativeOutputPriceBeforeTheInFlightTest",
         .connection = budgeted(5, 1.0, -1.0),
         .records = {},
         .alreadyInFlight = true,
         .refusal = AgentError::notConfigured(invalidBudgetText)},
        {.name = "InfinitePrice",
         .connection = budgeted(5, infinity),
         .records = {},
         .refusal = AgentError::notConfigured(invalidBudgetText)},
        {.name = "ZeroAndNegativeZeroPricesPass",
         .connection = budgeted(5, 0.0, -0.0),
         .records = {},
         .marksInFlight = true},
        // Step 4: one budgeted request per connection at a time.
        {.name = "SecondRequestWhileOneRuns",
         .connection = budgeted(5),
         .records = {},
         .alreadyInFlight = true,
         .refusal = limit(inFlightText)},
        {.name = "InFlightBeforeUnpriced",
         .connection = budgeted(5),
         .records = {{"openAI.apiKey", "2025-03-02T00:00:00Z", std::nullopt}},
         .alreadyInFlight = true,
         .refusal = limit(inFlightText)},
        {.name = "AnotherConnectionInFlightDoesNotBlock",
         .connection = budgeted(5),
         .records = {},
         .otherInFlight = true,
         .marksInFlight = true},
        // Step 5: an unpriced record this month makes the budget uncheckable.
        {.name = "UnpricedRecordThisMonth",
         .connection = budgeted(5),
         .records = {{"openAI.apiKey", "2025-03-01T00:00:00Z", std::nullopt}},
         .refusal = limit(unpricedText)},
        {.name = "UnpricedBeforeBudgetReached",
         .connection = budgeted(5),
         .records = {{"openAI.apiKey", "2025-03-02T00:00:00Z", 9.0},
                     {"openAI.apiKey", "2025-03-03T00:00:00Z", std::nullopt}},
         .refusal = limit(unpricedText)},
        {.name = "UnpricedRecordLastMonthIsForgotten",
         .connection = budgeted(5),
         .records = {{"openAI.apiKey", "2025-02-28T23:59:59Z", std::nullopt},
                     {"openAI.apiKey", "2025-02-10T00:00:00Z", 50.0}},
         .marksInFlight = true},
        {.name = "UnpricedRecordOfAnotherConnection",
         .connection = budgeted(5),
         .records = {{"gemini.apiKey", "2025-03-02T00:00:00Z", std::nullopt}},
         .marksInFlight = true},
        // Step 6: the month's estimate against the budget.
        {.name = "BudgetReached",
         .connection = budgeted(5),
         .records = {{"openAI.apiKey", "2025-03-02T00:00:00Z", 3.0}, {"openAI.apiKey", "2025-03-03T00:00:00Z", 2.0}},
         .refusal = limit(reachedText)},
        {.name = "JustBelowTheBudget",
         .connection = budgeted(5),
         .records = {{"openAI.apiKey", "2025-03-02T00:00:00Z", 3.0}, {"openAI.apiKey", "2025-03-03T00:00:00Z", 1.99}},
         .marksInFlight = true},
        {.name = "OtherConnectionsSpendingDoesNotCount",
         .connection = budgeted(5),
         .records = {{"gemini.apiKey", "2025-03-02T00:00:00Z", 10.0}},
         .marksInFlight = true},
        {.name = "NextMonthStartsAfresh",
         .connection = budgeted(5),
         .records = {{"openAI.apiKey", "2025-03-31T23:59:59Z", 5.0}},
         .now = "2025-04-01T00:00:00Z",
         .marksInFlight = true},
        // Months turn at the user's midnight, in the user's calendar.
        {.name = "BerlinMonthTurnedWhileUTCIsStillInFebruary",
         .connection = budgeted(5),
         .records = {{"openAI.apiKey", "2025-02-28T23:50:00+01:00", 5.0}},
         .now = "2025-03-01T00:30:00+01:00",
         .calendar = gregorian("Europe/Berlin"),
         .marksInFlight = true},
        {.name = "TheSameMomentsAreOneMonthInUTC",
         .connection = budgeted(5),
         .records = {{"openAI.apiKey", "2025-02-28T23:50:00+01:00", 5.0}},
         .now = "2025-03-01T00:30:00+01:00",
         .calendar = gregorian("UTC"),
         .refusal = limit(reachedText)},
        {.name = "LosAngelesIsStillInMarchWhenUTCIsInApril",
         .connection = budgeted(5),
         .records = {{"openAI.apiKey", "2025-03-31T10:00:00-07:00", 5.0}},
         .now = "2025-03-31T18:00:00-07:00",
         .calendar = gregorian("America/Los_Angeles"),
         .refusal = limit(reachedText)},
        {.name = "SummerTimeOffsetAtTheMonthsTurn",
         .connection = budgeted(5),
         .records = {{"openAI.apiKey", "2025-03-31T23:59:00+02:00", 5.0}},
         .now = "2025-04-01T00:01:00+02:00",
         .calendar = gregorian("Europe/Berlin"),
         .marksInFlight = true},
        {.name = "PersianNewYearStartsAMonthMidMarch",
         .connection = budgeted(5),
         .records = {{"openAI.apiKey", "2025-03-20T12:00:00+03:30", 5.0}},
         .now = "2025-03-21T12:00:00+03:30",
         .calendar = QSCore::Calendar(QStringLiteral("persian"), QStringLiteral("Asia/Tehran")),
         .marksInFlight = true},
        {.name = "TheSameDaysAreOneGregorianMonth",
         .connection = budgeted(5),
         .records = {{"openAI.apiKey", "2025-03-20T12:00:00+03:30", 5.0}},
         .now = "2025-03-21T12:00:00+03:30",
         .calendar = gregorian("Asia/Tehran"),
         .refusal = limit(reachedText)},
    };
}

// gtest prints a failing parameter through this, so a failure shows the case name instead of the
// struct's bytes.
void PrintTo(const GateCase& c, std::ostream* out)
{
    *out << c.name;
}

class BudgetGate : public testing::TestWithParam<GateCase> { };

TEST_P(BudgetGate, DecidesInOrder)
{
    const GateCase& c = GetParam();
    DataFolder folder;
    if (c.unreadableFile) {
        // A record holding only an ID cannot be read, which leaves the store locked with no
        // records.
        folder.write("ai-usage.json", "[{\"id\": 1}]");
    } else {
        QList<AIUsageRecord> records;
        for (const PastRecord& r : c.records)
            records.append(usageRecord(QString::fromLatin1(r.connectionID), at(r.date), r.cost));
        writeRecords(folder, records);
    }
    AIUsageStore store(folder.path("ai-usage.json"));
    ASSERT_EQ(store.canSave(), !c.unreadableFile);

    // Requests already under way passed the gate in a month without records.
    const auto emptyMonth = at("2030-01-15T00:00:00Z");
    if (c.alreadyInFlight) {
        ASSERT_FALSE(store.begin(connectionOf("openAI.apiKey", 1000, 1, 1), emptyMonth, c.calendar));
    }
    if (c.otherInFlight) {
        ASSERT_FALSE(store.begin(connectionOf("gemini.apiKey", 1000, 1, 1), emptyMonth, c.calendar));
    }
    // Snapshots taken after seeding, so the checks below measure only what the call under test
    // changed.
    const QSet<QString> before = store.budgetedInFlight();
    const QByteArray fileBefore = folder.read("ai-usage.json");

    const std::optional<AgentError> refusal = store.begin(c.connection, at(c.now), c.calendar);

    EXPECT_EQ(refusal, c.refusal);
    QSet<QString> expected = before;
    if (c.marksInFlight)
        expected.insert(c.connection.id);
    EXPECT_EQ(store.budgetedInFlight(), expected);
    EXPECT_EQ(store.records().size(), c.unreadableFile ? 0 : qsizetype(c.records.size()));
    // begin never writes, so the file must match byte for byte, whether the call passed or
    // refused.
    EXPECT_EQ(folder.read("ai-usage.json"), fileBefore);
}

// Each case's name becomes the test name, so names must stay unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(AIUsageStore, BudgetGate, testing::ValuesIn(gateCases()),
                         [](const testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

TEST(AIUsageStore, EndingARequestLetsTheNextOneThrough)
{
    DataFolder folder;
    AIUsageStore store(folder.path("ai-usage.json"));
    const auto connection = connectionOf("openAI.apiKey", 5, 1, 2);
    const auto now = at("2025-03-15T12:00:00Z");
    ASSERT_FALSE(store.begin(connection, now, gregorian()));
    EXPECT_EQ(store.begin(connection, now, gregorian()), AgentError::limitReached(inFlightText));
    // endRequest drops the ID from the in-flight set; ending an ID that is not in flight is a
    // no-op.
    store.endRequest(connection.id);
    store.endRequest(connection.id); // a second end changes nothing
    EXPECT_FALSE(store.begin(connection, now, gregorian()));
}

// For March 2025: 1.25 + 2.5 = 3.75. The unpriced record adds nothing. Feb 28 23:59:59 and Apr 1
// 00:00 fall outside the month, and the gemini record belongs to another connection. March 2024
// holds no records, so its sum is 0.
TEST(AIUsageStore, EstimatedCostSumsThePricedRecordsOfTheMonth)
{
    DataFolder folder;
    writeRecords(folder,
                 {
                     usageRecord("openAI.apiKey", at("2025-03-01T00:00:00Z"), 1.25),
                     usageRecord("openAI.apiKey", at("2025-03-10T00:00:00Z"), std::nullopt),
                     usageRecord("openAI.apiKey", at("2025-03-31T23:59:59Z"), 2.5),
                     usageRecord("openAI.apiKey", at("2025-02-28T23:59:59Z"), 100),
                     usageRecord("openAI.apiKey", at("2025-04-01T00:00:00Z"), 100),
                     usageRecord("gemini.apiKey", at("2025-03-10T00:00:00Z"), 100),
                 });
    AIUsageStore store(folder.path("ai-usage.json"));
    EXPECT_EQ(store.estimatedCost(openAI, at("2025-03-20T00:00:00Z"), gregorian()), 3.75);
    EXPECT_EQ(store.estimatedCost(openAI, at("2024-03-20T00:00:00Z"), gregorian()), 0.0);
}

// Three ways to open: a missing file gives an empty, savable store and creates nothing; an empty
// array reads as no records. A record missing a required field locks the store: no records, an
// error that names the field, begin refused, and record refused without touching the file.
TEST(AIUsageStore, OpensMissingEmptyAndDamagedFiles)
{
    {
        DataFolder folder;
        AIUsageStore store(folder.path("data/ai-usage.json"));
        EXPECT_TRUE(store.records().isEmpty());
        EXPECT_TRUE(store.canSave());
        EXPECT_FALSE(store.errorMessage());
        EXPECT_FALSE(QFileInfo::exists(folder.path("data"))); // nothing is created by reading
    }
    {
        DataFolder folder;
        folder.write("ai-usage.json", "[]");
        AIUsageStore store(folder.path("ai-usage.json"));
        EXPECT_TRUE(store.records().isEmpty());
        EXPECT_TRUE(store.canSave());
    }
    {
        DataFolder folder;
        // A record without its model.
        const QByteArray damaged =
            R"([{"connectionID":"openAI.apiKey","date":1,"id":"0F0E0D0C-0B0A-0908-0706-050403020100","inputTokens":1,"outputTokens":2}])";
        folder.write("ai-usage.json", damaged);
        AIUsageStore store(folder.path("ai-usage.json"));
        EXPECT_FALSE(store.canSave());
        EXPECT_TRUE(store.records().isEmpty());
        ASSERT_TRUE(store.errorMessage());
        EXPECT_TRUE(store.errorMessage()->startsWith("AI usage could not be opened. AI requests are paused. "));
        EXPECT_TRUE(store.errorMessage()->contains("model"));
        EXPECT_EQ(store.begin(connectionOf("anthropic.plan"), at("2025-03-15T12:00:00Z"), gregorian()),
                  AgentError::failed(pausedText));
        // Even a record asked for directly never overwrites the damaged file.
        EXPECT_EQ(store.record(QSAgents::AgentResponse{"{}", "m", 1, 2}, connectionOf("anthropic.plan")),
                  AgentError::failed(recordFailureText));
        EXPECT_EQ(folder.read("ai-usage.json"), damaged);
    }
}

struct CostCase {
    const char* name;
    QSCore::AIConnection connection;
    qint64 inputTokens;
    qint64 outputTokens;
    std::optional<double> cost;
};

// Prices are per million tokens. 1,000,000 input at 4 plus 500,000 output at 20 gives 4 + 10 = 14,
// and a single output token costs 20/1e6. Zero tokens, a missing price or a plan connection leave
// the cost out instead of writing 0. The maximum qint64 times 1e308 overflows, so that record is
// left unpriced too.
TEST(AIUsageStore, RecordsAnAnswerWithItsCost)
{
    const CostCase cases[] = {
        {"priced", connectionOf("anthropic.apiKey", std::nullopt, 4.0, 20.0), 1'000'000, 500'000, 14.0},
        {"budgetPlaysNoPart", connectionOf("anthropic.apiKey", 1.0, 4.0, 20.0), 1'000'000, 0, 4.0},
        {"oneTokenIsPriced", connectionOf("anthropic.apiKey", std::nullopt, 4.0, 20.0), 0, 1, 20.0 / 1e6},
        {"noTokensNoPrice", connectionOf("anthropic.apiKey", std::nullopt, 4.0, 20.0), 0, 0, std::nullopt},
        {"missingOutputPrice", connectionOf("anthropic.apiKey", std::nullopt, 4.0), 10, 10, std::nullopt},
        {"planNeverPriced", connectionOf("anthropic.plan", std::nullopt, 4.0, 20.0), 10, 10, std::nullopt},
        {"overflowingCostIsUnpriced", connectionOf("anthropic.apiKey", std::nullopt, 1e308, 1e308),
         std::numeric_limits<qint64>::max(), 10, std::nullopt},
    };
    for (const CostCase& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder folder;
        StillClock time;
        // The record is written under folders that do not exist yet; a successful record shows the
        // store creates them.
        AIUsageStore store(folder.path("nested/folder/ai-usage.json"), time.clock());
        QSignalSpy changed(&store, &AIUsageStore::changed);
        const QSAgents::AgentResponse response{"{}", QStringLiteral("reported-model"), c.inputTokens, c.outputTokens,
                                               QSCore::UsageAccuracy::reported};
        // A successful record returns no error, stores exactly one entry and emits changed once.
        ASSERT_FALSE(store.record(response, c.connection));
        ASSERT_EQ(store.records().size(), 1);
        const AIUsageRecord& record = store.records().first();
        EXPECT_FALSE(record.id.isNull());
        EXPECT_EQ(record.date, *time.now);
        EXPECT_EQ(record.connectionID, c.connection.id);
        EXPECT_EQ(record.model, "reported-model");
        EXPECT_EQ(record.inputTokens, c.inputTokens);
        EXPECT_EQ(record.outputTokens, c.outputTokens);
        EXPECT_EQ(record.estimatedTokenCost, c.cost);
        EXPECT_EQ(changed.count(), 1);
        // What was written reads back the same.
        EXPECT_EQ(AIUsageStore(folder.path("nested/folder/ai-usage.json")).records(), store.records());
    }
}

// The first record comes from an unknown failure: zero tokens and a model taken from the
// connection, with no cost key since it is unpriced. The priced record costs 1 × 1/1e6 + 2 × 1/1e6
// = 3e-6. The plan failure adds no record, so the file holds two entries.
TEST(AIUsageStore, WritesSortedKeysAndLeavesTheCostOutWhenUnpriced)
{
    DataFolder folder;
    StillClock time;
    AIUsageStore store(folder.path("ai-usage.json"), time.clock());
    ASSERT_FALSE(store.recordUnknownFailure(connectionOf("gemini.apiKey")));
    ASSERT_FALSE(store.record(QSAgents::AgentResponse{"{}", "m", 1, 2}, connectionOf("gemini.apiKey", 5, 1, 1)));
    // A plan connection's failure leaves nothing.
    ASSERT_FALSE(store.recordUnknownFailure(connectionOf("anthropic.plan")));

    const QByteArray bytes = folder.read("ai-usage.json");
    const QJsonArray array = QJsonDocument::fromJson(bytes).array();
    ASSERT_EQ(array.size(), 2);
    const QJsonObject failure = array.at(0).toObject();
    EXPECT_EQ(failure.keys(), (QStringList{"connectionID", "date", "id", "inputTokens", "model", "outputTokens"}));
    EXPECT_EQ(failure.value("model").toString(), "model-of-gemini.apiKey");
    EXPECT_EQ(failure.value("inputTokens").toInteger(), 0);
    // The date is stored as the still clock's seconds value.
    EXPECT_EQ(failure.value("date").toDouble(), time.now->seconds);
    EXPECT_EQ(array.at(1).toObject().value("estimatedTokenCost").toDouble(), 3e-6);
    // Pretty-printed, keys in order, as every store writes.
    EXPECT_TRUE(bytes.contains("\n    \"connectionID\" : \"gemini.apiKey\",\n    \"date\""));
}

TEST(AIUsageStore, AFailedWriteLocksTheStore)
{
    DataFolder folder;
    // A plain file sits where the store's folder must go, so every write fails.
    folder.write("blocker", "a file where the folder should be");
    AIUsageStore store(folder.path("blocker/ai-usage.json"));
    QSignalSpy changed(&store, &AIUsageStore::changed);
    const auto connection = connectionOf("openAI.apiKey", 5, 1, 2);
    const auto now = at("2025-03-15T12:00:00Z");
    // The missing file reads fine, so begin still passes; only the write in record fails.
    ASSERT_FALSE(store.begin(connection, now, gregorian()));

    // A failed write neither keeps the record in memory nor emits changed, and it locks the store.
    // Its error adds the write's own detail after the fixed prefix.
    EXPECT_EQ(store.record(QSAgents::AgentResponse{"{}", "m", 1, 2}, connection),
              AgentError::failed(recordFailureText));
    EXPECT_TRUE(store.records().isEmpty());
    EXPECT_FALSE(store.canSave());
    EXPECT_EQ(changed.count(), 0);
    ASSERT_TRUE(store.errorMessage());
    EXPECT_TRUE(store.errorMessage()->startsWith("AI usage could not be saved. Further AI requests are paused. "));
    EXPECT_GT(store.errorMessage()->size(),
              qsizetype(strlen("AI usage could not be saved. Further AI requests are paused. ")));

    // Ending the request does not unlock the store: later requests are refused with the paused
    // text, on any connection, budgeted or not.
    store.endRequest(connection.id);
    EXPECT_EQ(store.begin(connection, now, gregorian()), AgentError::failed(pausedText));
    EXPECT_EQ(store.begin(connectionOf("anthropic.plan"), now, gregorian()), AgentError::failed(pausedText));
}

} // namespace
