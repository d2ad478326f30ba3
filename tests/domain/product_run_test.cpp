/*
 * Checks run and finding records: their JSON forms, which texts decoding refuses, and the defaults
 * of a newly started run. It also checks the fixed numbering of run steps, which source addresses
 * count as web links, and when a finding counts as unconfirmed.
 */
#include "domain/finding.h"
#include "domain/product_run.h"
#include "tests/support/record_json.h"

#include <gtest/gtest.h>

using namespace QSCore;

namespace {

// Fills every optional key, and the fractional start time checks that sub-second precision
// survives encoding.
const char* const runJson = R"({"id":"6F1C2E3A-0000-4000-8000-000000000001","productID":"6F1C2E3A-0000-4000-8000-000000000002",
"trigger":"scheduled","status":"failed","currentStep":"scan","summary":"Two changes","errorMessage":"No network",
"warning":"Slow","startedAt":757382400.123456,"finishedAt":757382460.5})";

// The second source has an empty title and no isOfficial key, so the finding form covers a source
// whose optional flag is absent.
const char* const findingJson = R"({"id":"6F1C2E3A-0000-4000-8000-000000000003","runID":"6F1C2E3A-0000-4000-8000-000000000001",
"productID":"6F1C2E3A-0000-4000-8000-000000000002","kind":"goalLed","title":"T","summary":"S",
"sources":[{"title":"Docs","url":"https://example.com/a","isOfficial":true},{"title":"","url":"x"}],"createdAt":1.5})";

} // namespace

TEST(ProductRun, JsonForms)
{
    checkJsonForm<ProductRun>(runJson, {"currentStep", "errorMessage", "warning", "finishedAt"});
    checkJsonForm<Finding>(findingJson, {"runID"});
    checkJsonForm<FindingSource>(R"({"title":"a","url":"b","isOfficial":false})", {"isOfficial"});

    // "paused" is not among the accepted run status texts, and "Growth" differs in case from
    // stored kind texts such as "goalLed", so decoding refuses both samples.
    expectUnreadable<ProductRun>(R"({"id":"6F1C2E3A-0000-4000-8000-000000000001","productID":"6F1C2E3A-0000-4000-8000-000000000002",
        "trigger":"manual","status":"paused","summary":"","startedAt":0})");
    expectUnreadable<Finding>(R"({"id":"6F1C2E3A-0000-4000-8000-000000000003","productID":"6F1C2E3A-0000-4000-8000-000000000002",
        "kind":"Growth","title":"","summary":"","sources":[],"createdAt":0})");
}

TEST(ProductRun, NewRunStartsRunningWithNothingToSay)
{
    const QUuid id = QUuid::createUuid();
    const QUuid product = QUuid::createUuid();
    // started sets the status to running, with no current step and an empty summary.
    const ProductRun run = ProductRun::started(id, product, RunTrigger::manual, Date{100});
    EXPECT_EQ(run.status, RunStatus::running);
    EXPECT_FALSE(run.currentStep);
    EXPECT_TRUE(run.summary.isEmpty());

    // Unset optional fields leave their keys out entirely, while the empty summary is still
    // written as an empty string. Decoding the encoded run gives back an equal run.
    const QJsonObject json = Json::write(run).toObject();
    for (const char* key : {"currentStep", "errorMessage", "warning", "finishedAt"})
        EXPECT_FALSE(json.contains(QLatin1StringView(key))) << key;
    EXPECT_EQ(json.value(QStringLiteral("summary")), QJsonValue(QString()));
    EXPECT_EQ(Json::decode<ProductRun>(Json::encode(run)), run);
}

TEST(ProductRun, StepsInOrder)
{
    // number is a step's one-based place in allCases, from refresh as 1 to propose as 6. The loop
    // requires every step's number to match that place.
    ASSERT_EQ(allCases<RunStep>.size(), 6u);
    EXPECT_EQ(number(RunStep::refresh), 1);
    EXPECT_EQ(number(RunStep::propose), 6);
    for (size_t i = 0; i < allCases<RunStep>.size(); ++i)
        EXPECT_EQ(number(allCases<RunStep>[i]), int(i) + 1);
    EXPECT_EQ(title(RunStep::listen), QStringLiteral("Grouping user feedback"));
    EXPECT_EQ(displayName(FindingKind::market), QStringLiteral("Market change"));
}

TEST(FindingSource, WebURL)
{
    struct Case {
        const char* url;
        const char* expected; // nullptr: no web address
    };
    // In these cases only http and https count, in any letter case, followed by "//" and a host
    // without spaces. The address comes back with its original text, uppercase scheme included. A
    // missing scheme, mailto, ftp, an empty host, a single slash, a space in the host and the
    // empty string all give nothing.
    const Case cases[] = {
        {"HTTPS://Example.com/a?b=1", "HTTPS://Example.com/a?b=1"},
        {"http://example.com", "http://example.com"},
        {"example.com/page", nullptr},
        {"mailto:someone@example.com", nullptr},
        {"ftp://example.com/file", nullptr},
        {"http:///path", nullptr},
        {"https:/example.com", nullptr},
        {"https://exa mple.com", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        // The third member is the optional official flag, left unset here.
        const auto url = FindingSource{QString(), QString::fromUtf8(c.url), std::nullopt}.webURL();
        if (c.expected) {
            ASSERT_TRUE(url) << c.url;
            EXPECT_EQ(url->text(), QString::fromUtf8(c.expected));
        } else {
            EXPECT_FALSE(url) << c.url;
        }
    }
}

TEST(Finding, UnconfirmedOnlyWhenEverySourceIsMarkedUnofficial)
{
    const FindingSource official{QStringLiteral("a"), QStringLiteral("u"), true};
    const FindingSource unofficial{QStringLiteral("b"), QStringLiteral("u"), false};
    const FindingSource unstated{QStringLiteral("c"), QStringLiteral("u"), std::nullopt};
    struct Case {
        QList<FindingSource> sources;
        bool expected;
    };
    // A finding is unconfirmed only when it has sources and each one is explicitly marked
    // unofficial. One source with no stated flag makes it false, and so does an empty list.
    const Case cases[] = {
        {{}, false},
        {{unofficial}, true},
        {{unofficial, unofficial}, true},
        {{unofficial, unstated}, false},
        {{unofficial, official}, false},
        {{official}, false},
    };
    for (const Case& c : cases) {
        Finding finding;
        finding.sources = c.sources;
        EXPECT_EQ(finding.isUnconfirmed(), c.expected) << c.sources.size();
    }
}
