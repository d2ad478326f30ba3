#include "research/plan_request.h"
#include "research/plan_store.h"

#include "tests/support/event_wait.h"
#include "tests/app/research/research_fixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Quillstar;
using ResearchTest::finding;
using TestSupport::HttpAnswer;

namespace {

QJsonObject proposal(const char* title, qint64 week = 1, qint64 priority = 2, const char* sourceURL = "")
{
    return {{QStringLiteral("title"), QString::fromUtf8(title)},
            {QStringLiteral("channel"), QStringLiteral("Forum")},
            {QStringLiteral("reason"), QStringLiteral("Paddlers gather there")},
            {QStringLiteral("draft"), QStringLiteral("Hello")},
            {QStringLiteral("isEmailDraft"), false},
            {QStringLiteral("sourceURL"), QString::fromUtf8(sourceURL)},
            {QStringLiteral("week"), week},
            {QStringLiteral("priority"), priority},
            {QStringLiteral("delegatable"), false}};
}

QByteArray plan(const QList<QJsonObject>& items)
{
    QJsonArray array;
    for (const QJsonObject& item : items)
        array.append(item);
    return QJsonDocument(QJsonObject{{QStringLiteral("actions"), array}}).toJson(QJsonDocument::Compact);
}

QSAgents::AgentProviderPtr planningProvider(ResearchTest::VendorRoute& route)
{
    auto provider = route.settings->planningProvider(route.usage);
    EXPECT_TRUE(provider.hasValue());
    return provider.hasValue() ? provider.value() : nullptr;
}

void waitUntilDone(const PlanStore& store)
{
    EXPECT_TRUE(TestSupport::processEventsUntil([&] { return !store.running(); }));
}

TEST(PlanJob, SendsOnlyTheSelectedFindingsAndPublishesAReviewablePreview)
{
    ResearchTest::VendorRoute route;
    const Product product = ResearchTest::product();
    const ResearchFinding chosen = finding(product.id, "Chosen", ResearchStatus::planned, "https://chosen.example/a");
    const QList<ResearchFinding> findings{
        finding(product.id, "New", ResearchStatus::new_, "https://new.example"),
        chosen,
        finding(product.id, "Later", ResearchStatus::later, "https://later.example"),
        finding(product.id, "Dismissed", ResearchStatus::notRelevant, "https://dismissed.example"),
        finding(QSCore::newUuid(), "Other product", ResearchStatus::planned, "https://other.example"),
    };
    route.host.server.enqueue(HttpAnswer::json(ResearchTest::claudeSays(plan({
        proposal("Join the forum", 2, 1, "https://chosen.example/a"),
        proposal("Post elsewhere", 9, 7, "https://new.example"),
        proposal("Ask the other product's channel", 3, 3, "https://other.example"),
    }))));

    PlanStore store;
    QSignalSpy previews(&store, &PlanStore::previewChanged);
    store.generate(product, findings, planningProvider(route));
    EXPECT_TRUE(store.running());
    waitUntilDone(store);

    // The request on the wire: instructions, the four lines, the schema, no web tools.
    ASSERT_EQ(route.host.server.requestCount(), 1);
    const QJsonObject body = TestSupport::jsonBody(route.host.received());
    const QSAgents::AgentRequest request = PlanRequest::make(product, {chosen});
    EXPECT_EQ(body.value(u"system").toString(), PlanRequest::instructions);
    EXPECT_EQ(body.value(u"messages")[0][u"content"].toString(), request.prompt);
    EXPECT_TRUE(request.prompt.contains(u"\"name\":\"Chosen\""));
    EXPECT_FALSE(request.prompt.contains(u"\"name\":\"New\""));
    EXPECT_EQ(body.value(u"output_config")[u"format"][u"schema"].toObject(),
              TestSupport::json(PlanRequest::schema.toUtf8().constData()).toObject());
    EXPECT_FALSE(body.contains(u"tools"));

    EXPECT_FALSE(store.errorMessage());
    ASSERT_TRUE(store.preview());
    EXPECT_EQ(previews.count(), 1);
    const PlanPreview& preview = *store.preview();
    EXPECT_EQ(preview.productID, product.id);
    ASSERT_EQ(preview.actions.size(), 3);
    EXPECT_EQ(preview.actions[0].sourceURL, u"https://chosen.example/a");
    EXPECT_EQ(preview.actions[0].week, 2);
    EXPECT_EQ(preview.actions[0].priority, 1);
    // Findings that were not selected for this product cannot serve as sources.
    EXPECT_FALSE(preview.actions[1].sourceURL);
    EXPECT_FALSE(preview.actions[1].week);
    EXPECT_FALSE(preview.actions[1].priority);
    EXPECT_FALSE(preview.actions[2].sourceURL);
    EXPECT_EQ(route.usage.records().size(), 1);

    // Another run of the same plan opens a review of its own.
    const QUuid first = preview.id;
    route.host.server.enqueue(HttpAnswer::json(ResearchTest::claudeSays(plan({proposal("Join the forum")}))));
    store.generate(product, findings, planningProvider(route));
    waitUntilDone(store);
    ASSERT_TRUE(store.preview());
    EXPECT_NE(store.preview()->id, first);
}

TEST(PlanJob, TenProposalsGiveSixCheckedActions)
{
    ResearchTest::VendorRoute route;
    Product product = ResearchTest::product();
    const ResearchFinding chosen = finding(product.id, "Chosen", ResearchStatus::planned, "https://chosen.example/a");
    QList<QJsonObject> items;
    for (int i = 1; i <= 10; ++i)
        items.append(proposal(QByteArray("Action ").append(QByteArray::number(i)).constData(), i - 2, 5 - i,
                              i % 2 ? "https://chosen.example/a" : "https://chosen.example/A"));
    QJsonObject email = proposal("Write to the editor", 1, 1);
    email[QStringLiteral("isEmailDraft")] = true;
    email[QStringLiteral("draft")] = QStringLiteral(" Dear editor, ");
    items[5] = email;
    route.host.server.enqueue(HttpAnswer::json(ResearchTest::claudeSays(plan(items))));

    PlanStore store;
    store.generate(product, {chosen}, planningProvider(route));
    waitUntilDone(store);
    ASSERT_TRUE(store.preview());
    const QList<GrowthAction>& actions = store.preview()->actions;
    ASSERT_EQ(actions.size(), 6);
    const std::optional<qint64> weeks[] = {std::nullopt, std::nullopt, 1, 2, 3, 1};
    const std::optional<qint64> priorities[] = {std::nullopt, 3, 2, 1, std::nullopt, 1};
    const bool sourced[] = {true, false, true, false, true, false};
    for (qsizetype i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actions[i].week, weeks[i]);
        EXPECT_EQ(actions[i].priority, priorities[i]);
        EXPECT_EQ(actions[i].sourceURL.has_value(), sourced[i]);
    }
    EXPECT_EQ(actions[5].draft, u"Dear editor,\n\nYou can take a look here: https://tidepool.example");
}

TEST(PlanJob, FailuresShowTheirSentenceAndLeaveThePreview)
{
    QList<QJsonObject> blankTitles;
    for (int i = 0; i < 6; ++i)
        blankTitles.append(proposal(" \n "));
    blankTitles.append(proposal("seventh is never looked at"));
    const struct Case {
        const char* name;
        HttpAnswer answer;
        const char* message;
    } cases[] = {
        {"refusal", HttpAnswer::json(ResearchTest::claudeRefuses()),
         "The plan could not be created. The AI declined this request."},
        {"noItems", HttpAnswer::json(ResearchTest::claudeSays(plan({}))),
         "No actions were returned. Try again or add more product details."},
        {"firstSixBlank", HttpAnswer::json(ResearchTest::claudeSays(plan(blankTitles))),
         "No actions were returned. Try again or add more product details."},
        {"weekAsText",
         HttpAnswer::json(ResearchTest::claudeSays(
             R"({"actions":[{"title":"t","channel":"c","reason":"r","draft":"d","isEmailDraft":false,)"
             R"("sourceURL":"","week":"one","priority":1,"delegatable":false}]})")),
         "The plan could not be created. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResearchTest::VendorRoute route;
        route.host.server.enqueue(HttpAnswer::json(ResearchTest::claudeSays(plan({proposal("Earlier")}))));
        route.host.server.enqueue(c.answer);
        const Product product = ResearchTest::product();
        PlanStore store;
        store.generate(product, {}, planningProvider(route));
        waitUntilDone(store);
        ASSERT_TRUE(store.preview());
        const PlanPreview earlier = *store.preview();

        store.generate(product, {}, planningProvider(route));
        waitUntilDone(store);
        ASSERT_TRUE(store.errorMessage());
        EXPECT_TRUE(store.errorMessage()->startsWith(QString::fromUtf8(c.message))) << store.errorMessage()->toStdString();
        EXPECT_EQ(store.preview(), earlier);
    }
}

TEST(PlanJob, SecondStartWhileRunningAndLateAnswersForDeletedProducts)
{
    ResearchTest::VendorRoute route;
    route.host.server.enqueue(HttpAnswer::json(ResearchTest::claudeSays(plan({proposal("One")}))));
    const Product product = ResearchTest::product();
    bool exists = true;
    PlanStore store([&](const QUuid& id) { return id != product.id || exists; });
    QSignalSpy running(&store, &PlanStore::runningChanged);
    store.generate(product, {}, planningProvider(route));
    store.generate(product, {}, planningProvider(route));
    // The product is deleted before the answer reaches the main thread.
    exists = false;
    waitUntilDone(store);
    EXPECT_EQ(route.host.server.requestCount(), 1);
    EXPECT_EQ(running.count(), 2);
    EXPECT_FALSE(store.preview());
    EXPECT_FALSE(store.errorMessage());
}

} // namespace
