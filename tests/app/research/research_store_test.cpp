/*
 * Tests ResearchStore, a list of research findings kept in a JSON file, together with the research
 * job it runs. The store tests cover creating the file on the first change, locking the store when
 * the file cannot be read, keeping order while writing only when needed, and failed writes. The
 * job tests queue HTTP answers on a local server behind a VendorRoute, start the job with run(),
 * and wait on the event loop for its completion callback. They then check the request that was
 * sent, the findings that were kept and the usage records. Because the answer arrives only through
 * the event loop, edits made between run() and the wait are already in place when the job
 * finishes.
 */
#include "research/research_request.h"
#include "research/research_store.h"

#include "tests/support/event_wait.h"
#include "tests/app/research/research_fixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Quillstar;
using ResearchTest::at;
using ResearchTest::finding;
using TestSupport::HttpAnswer;

namespace {

// This is the refusal sentence once the store is locked and its open error has been cleared.
const QString cannotSave = QStringLiteral("Research could not be opened, so changes cannot be saved.");

TEST(ResearchStore, MissingFileIsEmptyAndTheFirstChangeCreatesFolderAndFile)
{
    DataFolder folder;
    // None of the folders on this path exist yet, but the store still reports that it can save.
    ResearchStore store(folder.path("nested/deeper/research.json"));
    EXPECT_TRUE(store.findings().isEmpty());
    EXPECT_FALSE(store.errorMessage());
    EXPECT_TRUE(store.canSave());

    const QUuid productID = QSCore::newUuid();
    const ResearchFinding planned = finding(productID, "Planned", ResearchStatus::planned);
    const ResearchFinding dismissed = finding(productID, "Dismissed", ResearchStatus::notRelevant);
    // In the file, planned is written as "saved" and notRelevant as "dismissed", not as the enum
    // names.
    ASSERT_TRUE(store.save(planned));
    ASSERT_TRUE(store.save(dismissed));

    const QByteArray bytes = folder.read("nested/deeper/research.json");
    EXPECT_TRUE(bytes.contains(R"("status" : "saved")")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(R"("status" : "dismissed")"));
    // Keys sorted, pretty-printed, slashes escaped as the file has always had them.
    EXPECT_LT(bytes.indexOf("\"approach\""), bytes.indexOf("\"audience\""));
    EXPECT_LT(bytes.indexOf("\"sourceURL\""), bytes.indexOf("\"status\""));
    EXPECT_TRUE(bytes.contains(R"(https:\/\/forum.example\/kayak)"));

    const ResearchStore reread(folder.path("nested/deeper/research.json"));
    // A store reading the file back gets both findings in the order they were saved.
    EXPECT_EQ(reread.findings(), (QList<ResearchFinding>{planned, dismissed}));
}

TEST(ResearchStore, UnreadableFileLocksTheStoreAndIsNeverRewritten)
{
    const QUuid productID = QSCore::newUuid();
    // Starts from valid JSON and swaps the "new" status for one the decoder does not know.
    QByteArray unknownStatus = QSCore::Json::encode(QList<ResearchFinding>{finding(productID, "A")});
    unknownStatus.replace(R"("status" : "new")", R"("status" : "archived")");
    const struct Case {
        const char* name;
        QByteArray bytes;
        const char* reasonHas;
    } cases[] = {
        {"notJSON", "[{", ""},
        {"unknownStatus", unknownStatus, "archived"},
        {"missingKey", R"([{"id":"8C4B2C0E-2F1A-4E55-9B3C-7D2A1E0F9A11"}])", "productID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder folder;
        folder.write("research.json", c.bytes);
        ResearchStore store(folder.path("research.json"));
        EXPECT_TRUE(store.findings().isEmpty());
        EXPECT_FALSE(store.canSave());
        ASSERT_TRUE(store.errorMessage());
        // The message starts with a fixed sentence and then gives a reason that names the bad
        // value or the missing key.
        EXPECT_TRUE(store.errorMessage()->startsWith(u"Research could not be opened. No changes will be saved. "))
            << store.errorMessage()->toStdString();
        EXPECT_TRUE(store.errorMessage()->contains(QString::fromLatin1(c.reasonHas)));

        // Clearing the open error first shows that each later refusal sets its own message.
        store.clearErrorMessage();
        EXPECT_FALSE(store.save(finding(productID, "B")));
        EXPECT_EQ(store.errorMessage(), cannotSave);
        EXPECT_FALSE(store.delete_(QSCore::newUuid()));
        EXPECT_FALSE(store.deleteAll(productID));
        EXPECT_FALSE(store.merge({finding(productID, "C")}));
        // No request goes out whose findings could not be stored.
        EXPECT_FALSE(store.run(ResearchTest::product(), std::make_shared<TestSupport::ScriptedProvider>(
                                                            QSCore::AIConnection{},
                                                            QSAgents::ProviderAvailability::ready({}), nullptr)));
        EXPECT_FALSE(store.running());
        // Every one of these refusals leaves the bytes on disk exactly as they were.
        EXPECT_EQ(folder.read("research.json"), c.bytes);
    }
}

TEST(ResearchStore, ChangesKeepOrderAndRewriteOnlyWhatTheyMust)
{
    DataFolder folder;
    ResearchStore store(folder.path("research.json"));
    const QUuid productID = QSCore::newUuid();
    const QUuid otherID = QSCore::newUuid();
    const ResearchFinding a = finding(productID, "A");
    const ResearchFinding b = finding(otherID, "B");
    const ResearchFinding c = finding(productID, "C");
    // The duplicate a is kept only once, in its first position, so the order is a, b, c.
    ASSERT_TRUE(store.merge({a, b, a, c}));
    EXPECT_EQ(store.findings(), (QList<ResearchFinding>{a, b, c}));

    // Known ids only: nothing to write.
    QSignalSpy changed(&store, &JsonStore::changed);
    // Removing the file means its absence afterwards proves that no write happened. The spy counts
    // change notifications.
    QFile::remove(folder.path("research.json"));
    // Merging IDs that are already known changes nothing and writes nothing.
    EXPECT_TRUE(store.merge({b, c}));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(QFile::exists(folder.path("research.json")));

    // A delete of an unknown id rewrites the file unchanged.
    EXPECT_TRUE(store.delete_(QSCore::newUuid()));
    EXPECT_EQ(ResearchStore(folder.path("research.json")).findings(), store.findings());

    ResearchFinding edited = b;
    edited.name = QStringLiteral("B edited");
    // Saving a finding with a known ID replaces it in place at index 1.
    ASSERT_TRUE(store.save(edited));
    EXPECT_EQ(store.findings().at(1), edited);

    // Only the status changes; the other fields of the passed copy are ignored.
    ResearchFinding stale = c;
    stale.name = QStringLiteral("ignored");
    // setStatus finds the finding by ID and changes only its status, so the stored name stays "C".
    store.setStatus(stale, ResearchStatus::later);
    EXPECT_EQ(store.findings().at(2).name, u"C");
    EXPECT_EQ(store.findings().at(2).status, ResearchStatus::later);

    // Removes a and c, which leaves only the edited b.
    ASSERT_TRUE(store.deleteAll(productID));
    EXPECT_EQ(store.findings(), QList<ResearchFinding>{edited});

    // A finding deleted meanwhile: nothing changes, nothing is written.
    changed.clear();
    // a no longer exists, so nothing changes and no notification is sent.
    store.setStatus(a, ResearchStatus::planned);
    EXPECT_EQ(changed.count(), 0);
}

TEST(ResearchStore, FailedWriteKeepsTheListAndTheStoreWritable)
{
    DataFolder folder;
    // A file named blocker stands where the store's folder has to go, so creating that folder
    // fails.
    folder.write("blocker", "a file where the folder should be");
    ResearchStore store(folder.path("blocker/research.json"));
    EXPECT_FALSE(store.save(finding(QSCore::newUuid(), "A")));
    EXPECT_TRUE(store.findings().isEmpty());
    ASSERT_TRUE(store.errorMessage());
    EXPECT_TRUE(store.errorMessage()->startsWith(u"Research could not be saved. "));
    // Unlike an unreadable file, a failed write leaves the store able to try again.
    EXPECT_TRUE(store.canSave());
}

// --- the research job, end to end over the vendors' wire formats ------------

QByteArray answerJSON(const QList<QJsonObject>& items)
{
    // Wraps the items as {"findings": [...]} in compact JSON, the shape the job parses.
    QJsonArray array;
    for (const QJsonObject& item : items)
        array.append(item);
    return QJsonDocument(QJsonObject{{QStringLiteral("findings"), array}}).toJson(QJsonDocument::Compact);
}

QJsonObject item(const char* name, const char* sourceURL)
{
    // Every field is filled, so only the name and sourceURL differ between tests.
    return {{QStringLiteral("name"), QString::fromUtf8(name)},      {QStringLiteral("kind"), QStringLiteral("Forum")},
            {QStringLiteral("audience"), QStringLiteral("Paddlers")}, {QStringLiteral("reason"), QStringLiteral("Fits")},
            {QStringLiteral("approach"), QStringLiteral("Help")},     {QStringLiteral("rules"), QStringLiteral("Unknown")},
            {QStringLiteral("sourceURL"), QString::fromUtf8(sourceURL)}};
}

// Runs the job and waits on the main thread's event loop until it is told.
std::optional<bool> runToEnd(ResearchStore& store, const Product& product, const QSAgents::AgentProviderPtr& provider)
{
    // Returns nullopt when run() refuses to start. Otherwise it checks that running is true before
    // the wait and false after it, and returns the value passed to the callback.
    std::optional<bool> added;
    if (!store.run(product, provider, [&](bool ok) { added = ok; }))
        return std::nullopt;
    EXPECT_TRUE(store.running());
    EXPECT_TRUE(TestSupport::processEventsUntil([&] { return added.has_value(); }));
    EXPECT_FALSE(store.running());
    return added;
}

TEST(ResearchJob, SendsTheRequestAndStoresTheUsableFindings)
{
    ResearchTest::VendorRoute route;
    const QSCore::Date arrived = at("2025-03-15T09:30:00Z");
    // The injected clock supplies the researchedAt value of every finding this job adds.
    ResearchStore store(route.folder.path("research.json"), [&] { return arrived; });
    const Product product = ResearchTest::product();
    const ResearchFinding earlier = finding(product.id, "Earlier");
    ASSERT_TRUE(store.save(earlier));

    // Only the third item is usable. The others have a blank name, a scheme other than http or
    // https, or credentials in the address.
    route.host.server.enqueue(HttpAnswer::json(ResearchTest::claudeSays(answerJSON({
        item("   ", "https://blank.example"),
        item("FTP mirror", "ftp://files.example"),
        item("Sea Kayak Forum", "https://seakayak.example/forum"),
        item("Login only", "https://me:pw@private.example"),
    }))));
    EXPECT_EQ(runToEnd(store, product, route.researchProvider()), true);

    // One request, to the research connection, with the job as the Part of
    // the vendor's wire that carries it: instructions and schema text, prompt, web tools.
    ASSERT_EQ(route.host.server.requestCount(), 1);
    const TestSupport::HttpRequest sent = route.host.received();
    // The request goes to the research connection's path and carries its key header.
    EXPECT_EQ(sent.target, "/v1/messages");
    EXPECT_EQ(sent.header("x-api-key"), ResearchTest::claudeKey);
    const QJsonObject body = TestSupport::jsonBody(sent);
    const QSAgents::AgentRequest request = ResearchRequest::make(product);
    // The system text is the instructions followed by a sentence that embeds the schema.
    EXPECT_EQ(body.value(u"system").toString(),
              ResearchRequest::instructions + QStringLiteral("\n\nReturn only one JSON object matching this JSON Schema:\n") +
                  ResearchRequest::schema);
    EXPECT_EQ(body.value(u"messages")[0][u"content"].toString(), request.prompt);
    EXPECT_EQ(body.value(u"tools")[0][u"name"].toString(), u"web_search");

    // The earlier finding stays first. The new one is appended with status new_, a fresh ID and
    // the clock's time.
    ASSERT_EQ(store.findings().size(), 2);
    EXPECT_EQ(store.findings().first(), earlier);
    const ResearchFinding& added = store.findings().last();
    EXPECT_EQ(added.name, u"Sea Kayak Forum");
    EXPECT_EQ(added.productID, product.id);
    EXPECT_EQ(added.status, ResearchStatus::new_);
    EXPECT_EQ(added.researchedAt, arrived);
    EXPECT_NE(added.id, earlier.id);
    EXPECT_EQ(ResearchStore(route.folder.path("research.json")).findings(), store.findings());

    // The request was metered against the connection that answered.
    ASSERT_EQ(route.usage.records().size(), 1);
    EXPECT_EQ(route.usage.records().first().connectionID, u"anthropic.apiKey");
    EXPECT_EQ(route.usage.records().first().inputTokens, 1000);
}

TEST(ResearchJob, FailuresLeaveTheirSentenceAndWriteNothing)
{
    const struct Case {
        const char* name;
        QList<HttpAnswer> answers;
        const char* message;
        qsizetype requests;
        qsizetype records;
    } cases[] = {
        {"refusal", {HttpAnswer::json(ResearchTest::claudeRefuses())},
         "Research could not be completed. The AI declined this request.", 1, 1},
        {"noUsableLink",
         {HttpAnswer::json(ResearchTest::claudeSays(answerJSON({item("Only", "https://user@a.example")})))},
         "No usable source links were returned. Try again or adjust the audience.", 1, 1},
        {"emptyList", {HttpAnswer::json(ResearchTest::claudeSays(answerJSON({})))},
         "No usable source links were returned. Try again or adjust the audience.", 1, 1},
        {"itemWithoutRules",
         {HttpAnswer::json(ResearchTest::claudeSays(
             R"({"findings":[{"name":"A","kind":"k","audience":"a","reason":"r","approach":"p","rules":"u",)"
             R"("sourceURL":"https://a.example"},{"name":"B","kind":"k","audience":"a","reason":"r","approach":"p",)"
             R"("sourceURL":"https://b.example"}]})"))},
         "Research could not be completed. ", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResearchTest::VendorRoute route;
        for (const HttpAnswer& answer : c.answers)
            route.host.server.enqueue(answer);
        ResearchStore store(route.folder.path("research.json"));
        // A failed job reports false, keeps no findings and never creates the file.
        EXPECT_EQ(runToEnd(store, ResearchTest::product(), route.researchProvider()), false);
        ASSERT_TRUE(store.errorMessage());
        EXPECT_TRUE(store.errorMessage()->startsWith(QString::fromUtf8(c.message))) << store.errorMessage()->toStdString();
        EXPECT_TRUE(store.findings().isEmpty());
        EXPECT_FALSE(QFile::exists(route.folder.path("research.json")));
        EXPECT_EQ(route.host.server.requestCount(), c.requests);
        EXPECT_EQ(route.usage.records().size(), c.records);
    }
}

TEST(ResearchJob, FailingResearchConnectionFallsBackToItsFallback)
{
    ResearchTest::VendorRoute route;
    // The first connection answers with status 529. The fallback's answer arrives in its own wire
    // format on the next request.
    route.host.server.enqueue(
        HttpAnswer::json(R"({"type":"error","error":{"type":"overloaded_error","message":"Overloaded"}})", 529));
    route.host.server.enqueue(
        HttpAnswer::json(ResearchTest::openAISays(answerJSON({item("Paddle club", "https://club.example")}))));
    ResearchStore store(route.folder.path("research.json"));
    EXPECT_EQ(runToEnd(store, ResearchTest::product(), route.researchProvider()), true);

    ASSERT_EQ(route.host.server.requestCount(), 2);
    EXPECT_EQ(route.host.received(1).target, "/v1/responses");
    const QJsonObject body = TestSupport::jsonBody(route.host.received(1));
    // The fallback request sends the instructions in their own field and the schema as a JSON
    // object under text.format.
    EXPECT_EQ(body.value(u"instructions").toString(), ResearchRequest::instructions);
    EXPECT_EQ(body.value(u"text")[u"format"][u"name"].toString(), u"channel_research");
    EXPECT_EQ(body.value(u"text")[u"format"][u"schema"].toObject(),
              TestSupport::json(ResearchRequest::schema.toUtf8().constData()).toObject());
    EXPECT_EQ(body.value(u"tools")[0][u"type"].toString(), u"web_search");

    ASSERT_EQ(store.findings().size(), 1);
    EXPECT_EQ(store.findings().first().name, u"Paddle club");
    // The unanswered request and the answer are both on record.
    ASSERT_EQ(route.usage.records().size(), 2);
    EXPECT_EQ(route.usage.records().at(0).connectionID, u"anthropic.apiKey");
    // The failed request is still recorded, with estimatedTokenCost false.
    EXPECT_FALSE(route.usage.records().at(0).estimatedTokenCost);
    EXPECT_EQ(route.usage.records().at(1).connectionID, u"openAI.apiKey");
}

TEST(ResearchJob, OneJobAtATimeAndEditsMadeMeanwhileAreKept)
{
    ResearchTest::VendorRoute route;
    route.host.server.enqueue(
        HttpAnswer::json(ResearchTest::claudeSays(answerJSON({item("Kayak forum", "https://k.example")}))));
    ResearchStore store(route.folder.path("research.json"));
    const Product product = ResearchTest::product();
    const ResearchFinding kept = finding(product.id, "Kept");
    const ResearchFinding deletedMeanwhile = finding(product.id, "Deleted meanwhile");
    ASSERT_TRUE(store.merge({kept, deletedMeanwhile}));

    std::optional<bool> added;
    // While this job is pending, a second run() is refused and sends nothing. The delete is
    // applied right away.
    ASSERT_TRUE(store.run(product, route.researchProvider(), [&](bool ok) { added = ok; }));
    // The answer is delivered through the main thread's event loop, so these
    // all happen before it arrives.
    EXPECT_FALSE(store.run(ResearchTest::product("Other"), route.researchProvider()));
    ASSERT_TRUE(store.delete_(deletedMeanwhile.id));
    ASSERT_TRUE(TestSupport::processEventsUntil([&] { return added.has_value(); }));
    EXPECT_TRUE(*added);

    EXPECT_EQ(route.host.server.requestCount(), 1);
    ASSERT_EQ(store.findings().size(), 2);
    EXPECT_EQ(store.findings().first(), kept);
    // The job appends to the current list, so the deletion made while it ran is kept.
    EXPECT_EQ(store.findings().last().name, u"Kayak forum");
}

TEST(ResearchJob, FindingsOfAProductDeletedWhileItsJobRanAreDropped)
{
    ResearchTest::VendorRoute route;
    route.host.server.enqueue(
        HttpAnswer::json(ResearchTest::claudeSays(answerJSON({item("Kayak forum", "https://k.example")}))));
    ResearchStore store(route.folder.path("research.json"));
    const Product product = ResearchTest::product();
    const ResearchFinding other = finding(QSCore::newUuid(), "Other product's");
    ASSERT_TRUE(store.save(other));

    std::optional<bool> added;
    ASSERT_TRUE(store.run(product, route.researchProvider(), [&](bool ok) { added = ok; }));
    // Deleting the job's product while it runs makes the callback report false and drop the new
    // findings. Only the other product's finding is left, both in memory and on disk.
    ASSERT_TRUE(store.deleteAll(product.id));
    ASSERT_TRUE(TestSupport::processEventsUntil([&] { return added.has_value(); }));
    EXPECT_FALSE(*added);
    EXPECT_FALSE(store.running());
    EXPECT_EQ(store.findings(), QList<ResearchFinding>{other});
    EXPECT_EQ(ResearchStore(route.folder.path("research.json")).findings(), QList<ResearchFinding>{other});
}

} // namespace
