/*
 * Tests the competitor review miner and the personal-data scrubber against a loopback store. For
 * each competitor name the miner searches apps, picks a result whose name matches, looks up its id
 * and reads the first feed page. It keeps critical reviews that are long enough, scrubs them and
 * cuts them to length. The store handler routes each request by its path, so one handler answers
 * search, lookup and feed alike. Name matching and the scrubber are also tested directly as pure
 * functions.
 */
#include "connectors/competitor_review_miner.h"
#include "connectors/personal_data_scrubber.h"
#include "tests/connectors/fake_service.h"

#include <QJsonDocument>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace QSConnectors;
using namespace TestSupport;

namespace {

// The unrelated first result makes the miner pick by name match rather than taking the first hit.
QByteArray searchAnswer(const char* trackName, const char* bundleID)
{
    return QByteArray(R"({"resultCount":2,"results":[{"trackName":"Unrelated Tool","bundleId":"x.y"},{"trackName":")") + trackName
        + R"(","bundleId":")" + bundleID + R"(","trackViewUrl":"https://apps.apple.com/us/app/id1"}]})";
}

// Builds the entry with QJsonObject so the review text is JSON-escaped. This matters for the long
// text and its email address.
QByteArray feedEntry(int id, int rating, const QString& text)
{
    QJsonObject entry{{"id", QJsonObject{{"label", QString::number(id)}}},
                      {"content", QJsonObject{{"label", text}}},
                      {"updated", QJsonObject{{"label", "2025-03-01T08:30:00-07:00"}}},
                      {"im:rating", QJsonObject{{"label", QString::number(rating)}}}};
    return QJsonDocument(entry).toJson(QJsonDocument::Compact);
}

// Answers the search, lookup and feed of one app store by the request's path.
LoopbackHttpServer::Handler store(QMap<QString, QByteArray> searchByTerm, QList<QByteArray> feedEntries, int feedStatus = 200)
{
    // Search answers are keyed by the decoded "term|entity", and an unknown key gets an empty
    // result list. Every lookup gives trackId 42. Only page 1 carries entries, with `feedStatus`,
    // and later pages come back empty so the reading stops.
    return [=](const HttpRequest& request) {
        const QUrlQuery query(QString::fromLatin1(request.query()));
        if (request.path() == "/search")
            return HttpAnswer::json(searchByTerm.value(query.queryItemValue("term", QUrl::FullyDecoded) + "|" + query.queryItemValue("entity"),
                                                       R"({"results":[]})"));
        if (request.path() == "/lookup")
            return HttpAnswer::json(R"({"results":[{"trackId":42}]})");
        if (request.path().contains("page=1"))
            return HttpAnswer::json(R"({"feed":{"entry":[)" + feedEntries.join(',') + "]}}", feedStatus);
        return HttpAnswer::json(R"({"feed":{"entry":[]}})");
    };
}

} // namespace

TEST(CompetitorReviewMiner, KeepsTheNewestCriticalReviewsScrubbedAndCut)
{
    FakeService apple;
    const QString longText = QString("Mail me at jane.doe@example.com about it. ") + QString(500, u'x');
    // Entry 1 is dropped for length: 16 characters, while the 20 of entry 3 are enough. Entry 2 is
    // dropped for its rating of 5, while rating 3 still counts as critical. Entry 4 is kept. Entry
    // 5 is cut off because two reviews have already been kept.
    apple.server.setHandler(store({{"Bear|software", searchAnswer("Bear - Markdown Notes", "net.shinyfrog.bear")}},
                                  {feedEntry(1, 2, "Too short review"), feedEntry(2, 5, QString(40, u'g')),
                                   feedEntry(3, 3, "exactly twenty chars"), feedEntry(4, 1, longText),
                                   feedEntry(5, 1, "third critical review, too many")}));
    const QList<MinedReview> mined = CompetitorReviewMiner(3, 2, apple.fetch()).mine({"Bear"});
    ASSERT_EQ(mined.size(), 2);
    // The fields are the matched app name, its trackViewUrl, the rating and the text. Entry 3
    // comes first, in feed order.
    EXPECT_EQ(mined[0], (MinedReview{"Bear - Markdown Notes", "https://apps.apple.com/us/app/id1", 3, "exactly twenty chars"}));
    EXPECT_TRUE(mined[1].text.startsWith("Mail me at [removed] about it. xxx"));
    // The email is replaced by "[removed]" and the text is cut to 400 characters.
    EXPECT_EQ(mined[1].text.size(), 400);
}

TEST(CompetitorReviewMiner, CountsAppsAndSkipsDuplicates)
{
    FakeService apple;
    apple.server.setHandler(store({{"Day One|software", searchAnswer("Day One Journal", "com.dayone")},
                                   {"One Day|software", searchAnswer("Day One Journal", "com.dayone")},
                                   {"Bear|macSoftware", searchAnswer("Bear", "net.bear.mac")},
                                   {"Things|software", searchAnswer("Things 3", "com.things")}},
                                  {feedEntry(1, 1, "a long enough complaint text")}, 500));
    // "One Day" matches the same app as "Day One" and is searched, but the duplicate bundle is not
    // counted again. "Nothing" finds nothing under software and is retried under macSoftware.
    // "Bear" is found only under macSoftware. With 2 as the first argument, "Things" is never
    // searched once two apps have counted.
    const QList<MinedReview> mined = CompetitorReviewMiner(2, 5, apple.fetch()).mine({"Day One", "One Day", "Nothing", "Bear", "Things"});
    EXPECT_TRUE(mined.isEmpty()); // the feeds fail, yet both apps count
    QStringList searched;
    for (const HttpRequest& request : apple.server.requests())
        if (request.path() == "/search")
            searched.append(QUrlQuery(QString::fromLatin1(request.query())).queryItemValue("term", QUrl::FullyDecoded) + "|"
                            + QUrlQuery(QString::fromLatin1(request.query())).queryItemValue("entity"));
    EXPECT_EQ(searched, (QStringList{"Day One|software", "One Day|software", "Nothing|software", "Nothing|macSoftware",
                                     "Bear|software", "Bear|macSoftware"}));
    // The search query carries the term, the entity, limit=5 and country=us, in that order, with
    // the space encoded as %20.
    EXPECT_EQ(apple.built(0).url.query(QUrl::FullyEncoded), "term=Day%20One&entity=software&limit=5&country=us");

    // With zero as the first argument, no request is made at all.
    EXPECT_TRUE(CompetitorReviewMiner(0, 5, refusingFetch()).mine({"Bear"}).isEmpty());
}

TEST(CompetitorReviewMiner, NameMatching)
{
    struct Case {
        const char* competitor;
        const char* appName;
        bool match;
    };
    // Case is ignored and word order does not matter, but merely containing a word is not enough,
    // as "Polar Bear Notes" shows. A name whose words all drop out, like "The App", or an empty
    // app name never matches. Composed and decomposed accents compare equal, and so does the
    // Angstrom sign with the letter Å, but an accent cannot be left off on either side.
    const Case cases[] = {
        {"Bear", "Bear - Markdown Notes", true},
        {"Bear", "The Bear App", true},
        {"Bear", "Polar Bear Notes", false},
        {"Day One", "Day One Journal", true},
        {"Day One", "One Day", true},
        {"Day One", "Day Planner", false},
        {"The App", "The App", false},
        {"Bear", "", false},
        {"Café", "CAFÉ Menu", true},
        // The same names written composed and decomposed.
        {"Caf\u00e9 Notes", "Cafe\u0301 Notes", true},
        {"Cafe\u0301 Notes", "Caf\u00e9 Notes", true},
        {"Caf\u00e9", "Cafe\u0301 Menu", true},
        {"Cafe\u0301", "CAFE\u0301 Menu", true},
        {"\u00c5ngstr\u00f6m Notes", "\u212bngstro\u0308m Notes", true},
        {"Cafe Notes", "Caf\u00e9 Notes", false},
        {"Cafe\u0301", "Cafe Menu", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompetitorReviewMiner::isMatch(c.competitor, c.appName), c.match) << c.competitor << " / " << c.appName;
    // "for", "iPhone" and "&" are dropped while "iPad" stays, and the words are lower-cased.
    EXPECT_EQ(CompetitorReviewMiner::words("Notes for iPhone & iPad"), (QStringList{"notes", "ipad"}));
    // A decomposed é comes back in its composed form, which is why the two spellings compare
    // equal.
    EXPECT_EQ(CompetitorReviewMiner::words("Cafe\u0301 Notes"), (QStringList{"caf\u00e9", "notes"}));
}

TEST(PersonalDataScrubber, RemovesAddressesAndNumbers)
{
    struct Case {
        const char* text;
        const char* scrubbed;
    };
    // An email address, a phone number in its usual punctuation and a date are each replaced by
    // "[removed]". A dotted version number is kept. Text with a dollar sign and a backslash passes
    // through unchanged.
    const Case cases[] = {
        {"write to a.b+c@mail.example.org now", "write to [removed] now"},
        {"call +1 (555) 123-4567 today", "call [removed] today"},
        {"since 2024-03-01 it crashes", "since [removed] it crashes"},
        {"version 2.1.3 broke it", "version 2.1.3 broke it"},
        {"no personal data", "no personal data"},
        {"$1 \\ fine", "$1 \\ fine"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PersonalDataScrubber::scrub(QString::fromUtf8(c.text)), QString::fromUtf8(c.scrubbed)) << c.text;
}
