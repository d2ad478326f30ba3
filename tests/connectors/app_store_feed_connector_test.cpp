/*
 * Tests the App Store feed connector against a FakeService loopback server. It first looks the
 * bundle ID up to get a numeric track id, then reads review pages in order until a page is empty,
 * fails or never answers. The parse tests call the static parse directly on hand-built feed JSON
 * to show which rating texts and dates an entry needs. The helpers build that JSON from raw
 * strings, so a malformed value reaches the parser exactly as written.
 */
#include "connectors/app_store_feed_connector.h"
#include "tests/connectors/fake_service.h"

#include <gtest/gtest.h>

using namespace QSConnectors;
using namespace TestSupport;

namespace {

// Builds one feed entry. `rating` and `updated` are pasted verbatim inside JSON strings, so an
// argument such as 4\n reaches the parser as a JSON escape. `extra` carries the title and version
// members, and passing "" leaves both out.
QByteArray entry(const char* id, const char* rating, const char* updated = "2025-03-01T08:30:00-07:00",
                 const char* extra = R"(,"title":{"label":"Nice"},"im:version":{"label":"2.1"})")
{
    // The content label becomes "Body <id>", which the first test compares against the record's
    // body.
    return QByteArray(R"({"id":{"label":")") + id + R"("},"content":{"label":"Body )" + id + R"(","attributes":{"type":"text"}},)"
        + R"("updated":{"label":")" + updated + R"("},"im:rating":{"label":")" + rating + R"("})" + extra + "}";
}

QByteArray page(const QList<QByteArray>& entries)
{
    // Wraps the entries in the feed.entry array that the connector reads.
    return R"({"feed":{"author":{"name":{"label":"iTunes Store"}},"entry":[)" + entries.join(',') + "]}}";
}

// The trackId here is a JSON integer, which the feed URLs below then carry.
const QByteArray lookupFound = R"({"resultCount":1,"results":[{"trackId":284882215,"bundleId":"com.example.notes"}]})";

} // namespace

// The queued answers are served in order: the lookup, two pages with entries, then an empty page
// that ends the reading. That makes four requests in all.
TEST(AppStoreFeedConnector, LooksUpTheAppAndReadsPagesUntilOneIsEmpty)
{
    FakeService store;
    store.server.enqueue(HttpAnswer::json(lookupFound));
    // The rating "+2" is accepted and read as 2, as the second expectation checks.
    store.server.enqueue(HttpAnswer::json(page({entry("1", "4"), entry("2", "+2")})));
    store.server.enqueue(HttpAnswer::json(page({entry("3", "5")})));
    store.server.enqueue(HttpAnswer::json(R"({"feed":{"entry":[]}})"));
    const QList<QSCore::ReviewRecord> reviews = AppStoreFeedConnector(10, store.fetch()).fetchReviews("com.example.notes");

    ASSERT_EQ(reviews.size(), 3);
    // The expected time is the -07:00 local time carried to UTC. The locale "US" matches the us
    // storefront in the feed path.
    EXPECT_EQ(reviews[0], (QSCore::ReviewRecord{"1", 4, "Nice", "Body 1", QSCore::Date::fromUnixSeconds(1740843000), "2.1", "US"}));
    EXPECT_EQ(reviews[1].rating, 2);
    EXPECT_EQ(reviews[2].externalID, "3");
    ASSERT_EQ(store.server.requestCount(), 4);
    EXPECT_EQ(store.built(0).url, QUrl("https://itunes.apple.com/lookup?bundleId=com.example.notes"));
    // Page numbers start at 1 and go in the path, not the query.
    EXPECT_EQ(store.built(1).url, QUrl("https://itunes.apple.com/us/rss/customerreviews/page=1/id=284882215/sortby=mostrecent/json"));
    // Checks the target as the server received it, after the fetch turned the request to the
    // loopback host, so the path survives the move unchanged.
    EXPECT_EQ(store.server.requests().at(3).target, "/us/rss/customerreviews/page=3/id=284882215/sortby=mostrecent/json");
    // The connector builds its page requests with 60 seconds. The fetch sends them with its own
    // timeout, but the logged request keeps this value.
    EXPECT_EQ(store.built(1).timeout, std::chrono::seconds(60));
}

// A failure on a later page keeps the records already read and throws nothing.
TEST(AppStoreFeedConnector, PageFailuresEndTheReadingWithWhatWasGathered)
{
    {
        FakeService store;
        store.server.enqueue(HttpAnswer::json(lookupFound));
        store.server.enqueue(HttpAnswer::json(page({entry("1", "4")})));
        store.server.enqueue(HttpAnswer::text("oops", 500));
        EXPECT_EQ(AppStoreFeedConnector(3, store.fetch()).fetchReviews("b").size(), 1);
        // Three requests show that nothing is retried or read after the failing page.
        EXPECT_EQ(store.server.requestCount(), 3);
    }
    {
        FakeService store;
        store.server.enqueue(HttpAnswer::json(lookupFound));
        // The queued lookup is answered first. Every request after it is dropped, so the first
        // page fails and the result is empty rather than an exception.
        store.server.setHandler([](const HttpRequest&) { return HttpAnswer::hangUp(); });
        EXPECT_TRUE(AppStoreFeedConnector(3, store.fetch()).fetchReviews("b").isEmpty());
    }
}

TEST(AppStoreFeedConnector, UnknownAppsAndEmptyIdentifiers)
{
    // An empty identifier throws before any request, because refusingFetch fails the test if it is
    // called.
    EXPECT_THROW(
        {
            try {
                AppStoreFeedConnector(1, refusingFetch()).fetchReviews("");
            } catch (const ConnectorError& error) {
                EXPECT_EQ(error, ConnectorError::missingIdentifier("Add this app's bundle ID to fetch its reviews."));
                throw;
            }
        },
        ConnectorError);
    // Each answer lacks a usable track id and must end as appNotFound: no results, a string id, a
    // fractional id, a 404 status despite a good body, and a body that is not JSON.
    const HttpAnswer lookups[] = {
        HttpAnswer::json(R"({"resultCount":0,"results":[]})"),
        HttpAnswer::json(R"({"results":[{"trackId":"284882215"}]})"),
        HttpAnswer::json(R"({"results":[{"trackId":2.5}]})"),
        HttpAnswer::json(lookupFound, 404),
        HttpAnswer::text("not json"),
    };
    for (const HttpAnswer& lookup : lookups) {
        FakeService store;
        store.server.enqueue(lookup);
        try {
            AppStoreFeedConnector(1, store.fetch()).fetchReviews(" com.example ");
            ADD_FAILURE() << "found";
        } catch (const ConnectorError& error) {
            // The message keeps the identifier untrimmed, so its trailing space shows up as a
            // double space before "wasn't".
            EXPECT_EQ(error, ConnectorError::appNotFound(" com.example  wasn't found on the App Store."));
        }
        // The spaces are percent-encoded into the lookup query as given.
        EXPECT_EQ(store.built(0).url.query(QUrl::FullyEncoded), "bundleId=%20com.example%20");
    }
}

TEST(AppStoreFeedConnector, ParseReadsEachEntryOrPassesItOver)
{
    struct Case {
        const char* name;
        QByteArray page;
        // A std::nullopt means the entry was kept but its rating text was refused. An entry that
        // is left out of the list was dropped entirely.
        QList<std::optional<qint64>> ratings; // one per record
    };
    // "+4" is read as 4. "4.0", "4 " and "" are refused, as are ratings followed by a line break.
    // A date with no time drops the whole entry, and so does an id that is not an object. A lone
    // entry object is read like a one-item array. A missing entry, non-JSON input or a top-level
    // array give an empty list rather than a throw.
    const Case cases[] = {
        {"ratings", page({entry("a", "4"), entry("b", "+4"), entry("c", "4.0"), entry("d", "4 "), entry("e", "")}),
         {4, 4, std::nullopt, std::nullopt, std::nullopt}},
        {"ratings with a line break", page({entry("a", R"(4\n)"), entry("b", R"(4\r\n)")}), {std::nullopt, std::nullopt}},
        {"fractional date", page({entry("a", "1", "2025-03-01T08:30:00.250Z")}), {1}},
        {"day alone", page({entry("a", "1", "2025-03-01")}), {}},
        {"no title", page({entry("a", "3", "2025-03-01T08:30:00Z", "")}), {3}},
        {"single entry", R"({"feed":{"entry":)" + entry("a", "5") + "}}", {5}},
        {"id not an object", R"({"feed":{"entry":[{"id":"a","content":{"label":"x"},"updated":{"label":"2025-03-01T08:30:00Z"}}]}})", {}},
        {"no entry", R"({"feed":{}})", {}},
        {"not JSON", "<rss/>", {}},
        {"array", "[1]", {}},
    };
    for (const Case& c : cases) {
        const QList<QSCore::ReviewRecord> records = AppStoreFeedConnector::parse(c.page);
        QList<std::optional<qint64>> ratings;
        for (const auto& record : records) {
            ratings.append(record.rating);
            EXPECT_EQ(record.locale, "US");
        }
        EXPECT_EQ(ratings, c.ratings) << c.name;
    }
    // With no extra members, the title falls back to "" and the version stays unset. The .250
    // fraction of the date is kept as a quarter second.
    const auto untitled = AppStoreFeedConnector::parse(page({entry("a", "3", "2025-03-01T08:30:00.250Z", "")}));
    ASSERT_EQ(untitled.size(), 1);
    EXPECT_EQ(untitled[0].title, "");
    EXPECT_EQ(untitled[0].appVersion, std::nullopt);
    EXPECT_EQ(untitled[0].reviewedAt, QSCore::Date::fromUnixSeconds(1740817800.25));
}

// The silent handler never answers. The 200 ms fetch timeout, rather than the default 30 seconds,
// makes page 2 fail quickly, and page 1's record is kept.
TEST(AppStoreFeedConnector, APageThatNeverComesEndsTheReading)
{
    FakeService store;
    store.server.enqueue(HttpAnswer::json(lookupFound));
    store.server.enqueue(HttpAnswer::json(page({entry("1", "4")})));
    store.server.setHandler([](const HttpRequest&) { return HttpAnswer::silence(); });
    EXPECT_EQ(AppStoreFeedConnector(3, store.fetch(std::chrono::milliseconds(200))).fetchReviews("b").size(), 1);
}
