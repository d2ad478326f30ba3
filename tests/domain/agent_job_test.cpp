/*
 * Tests the JSON form of agent jobs, usage entries and usage summaries. Json::decode and
 * Json::encode read and write these records. An optional field comes back as none when its key is
 * absent and is left out when written. A missing required key, or an enum name that does not match
 * exactly, makes decoding throw Json::DecodeError.
 */
#include "domain/agent_job.h"
#include "domain/usage_entry.h"
#include "domain/usage_summary.h"
#include "core/uuid.h"

#include <gtest/gtest.h>

using namespace QSCore;

TEST(AgentJob, OptionalKeysAreLeftOutAndReadAsNone)
{
    const QByteArray json = R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","type":"scanChanges",)"
                            R"("connectionID":"anthropic.plan","status":"succeeded","startedAt":10.5,"finishedAt":9})";
    const auto job = Json::decode<AgentJob>(json);
    EXPECT_EQ(job.type, AgentJobType::scanChanges);
    EXPECT_EQ(job.status, AgentJobStatus::succeeded);
    EXPECT_EQ(job.productID, std::nullopt);
    EXPECT_EQ(job.outputJSON, std::nullopt);
    EXPECT_EQ(job.errorMessage, std::nullopt);
    EXPECT_EQ(job.finishedAt, Date{9}); // not checked against the start

    // Compact encoding must leave out each optional key that holds none.
    const QString written = QString::fromUtf8(Json::encode(job, Json::Format::Compact));
    EXPECT_FALSE(written.contains(QLatin1StringView("productID")));
    EXPECT_FALSE(written.contains(QLatin1StringView("outputJSON")));
    EXPECT_FALSE(written.contains(QLatin1StringView("errorMessage")));

    AgentJob full = job;
    full.productID = newUuid();
    full.status = AgentJobStatus::failed;
    full.outputJSON = QStringLiteral("{\"a\":1}");
    full.errorMessage = QStringLiteral("It failed.");
    EXPECT_EQ(Json::decode<AgentJob>(Json::encode(full)), full);

    // Enum values are matched by their exact spelling, so a capitalised status or a shortened type
    // name makes decoding throw.
    QByteArray capitalised = json;
    capitalised.replace("\"succeeded\"", "\"Succeeded\"");
    EXPECT_THROW(Json::decode<AgentJob>(capitalised), Json::DecodeError);
    QByteArray badType = json;
    badType.replace("scanChanges", "scan");
    EXPECT_THROW(Json::decode<AgentJob>(badType), Json::DecodeError);
}

TEST(AgentJob, UsageEntryCostIsOptionalAndAccuracyRequired)
{
    const QByteArray json = R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","jobID":"1F8FAD5B-D9CB-469F-A165-70867728950E",)"
                            R"("connectionID":"x","model":"m","inputTokens":12,"outputTokens":-3,"accuracy":"reported",)"
                            R"("createdAt":1})";
    // A negative token count is read as it stands, with no range check.
    const auto entry = Json::decode<UsageEntry>(json);
    EXPECT_EQ(entry.costUSD, std::nullopt);
    EXPECT_EQ(entry.accuracy, UsageAccuracy::reported);
    EXPECT_EQ(entry.outputTokens, -3);
    EXPECT_FALSE(Json::encode(entry).contains("costUSD"));

    UsageEntry priced = entry;
    priced.costUSD = 0.0;
    EXPECT_NE(priced, entry); // none and 0.0 differ
    EXPECT_EQ(Json::decode<UsageEntry>(Json::encode(priced)), priced);

    // Dropping the accuracy key throws, and so does a fractional token count: accuracy is required
    // and token counts must be whole numbers.
    QByteArray noAccuracy = json;
    noAccuracy.replace(R"("accuracy":"reported",)", "");
    EXPECT_THROW(Json::decode<UsageEntry>(noAccuracy), Json::DecodeError);
    QByteArray fractional = json;
    fractional.replace(R"("inputTokens":12)", R"("inputTokens":12.5)");
    EXPECT_THROW(Json::decode<UsageEntry>(fractional), Json::DecodeError);
}

TEST(AgentJob, EmptySummaryIsAValue)
{
    // Fields left out of the brace initialiser default to zero. A summary holding only a
    // connection id therefore equals one with every count and the cost at zero, while a single
    // nonzero count makes it differ.
    const UsageSummary none{QStringLiteral("kimi.apiKey"), 0, 0, 0, 0.0};
    EXPECT_EQ(none, (UsageSummary{QStringLiteral("kimi.apiKey")}));
    EXPECT_NE(none, (UsageSummary{QStringLiteral("kimi.apiKey"), 1}));
}
