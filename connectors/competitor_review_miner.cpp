/*
 * Finds competitor apps by name through the public App Store search and gathers short excerpts of
 * their critical reviews. For each name, findApp searches iOS software and then Mac software, and
 * takes the first result whose title matches by words. mine() reads two feed pages of that app
 * through AppStoreFeedConnector. It keeps reviews rated 3 or lower with at least 20 characters,
 * scrubbed of personal data and cut to 400 characters. An app already mined under another name is
 * skipped by bundle id. A ConnectorFailure in search or feed leaves that competitor without
 * reviews instead of ending the run.
 */
#include "competitor_review_miner.h"

#include "connectors/app_store_feed_connector.h"
#include "connectors/connector_failure.h"
#include "connectors/personal_data_scrubber.h"
#include "connectors/reply_json.h"
#include "connectors/service_address.h"

#include <QSet>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace QSConnectors {

namespace {

constexpr int feedPages = 2;
constexpr int maxRating = 3;
constexpr int minTextLength = 20;
constexpr int maxTextLength = 400;

// Words that do not tell apps apart. They are dropped from both names before matching, so "The Foo
// App" and "Foo" give the same words.
const QSet<QString>& ignoredWords()
{
    static const QSet<QString> words{
        QStringLiteral("app"), QStringLiteral("apps"), QStringLiteral("the"), QStringLiteral("of"),
        QStringLiteral("for"), QStringLiteral("a"),    QStringLiteral("an"),  QStringLiteral("and"),
        QStringLiteral("by"),  QStringLiteral("ios"),  QStringLiteral("iphone"),
    };
    return words;
}

// Where each user-perceived character begins, and where the text ends.
QList<qsizetype> graphemeBoundaries(const QString& text)
{
    QList<qsizetype> boundaries;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // Starting after position 0, the list has one entry per character, and the last entry is the
    // text's length. A composed "héllo" gives 1 to 5, and empty text gives none.
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        boundaries.append(at);
    return boundaries;
}

QString firstCharacters(const QString& text, int count)
{
    const QList<qsizetype> boundaries = graphemeBoundaries(text);
    // The count-th boundary is where the count-th character ends, so the cut keeps whole
    // characters and never splits a surrogate pair or separates an accent from its letter. A text
    // of count characters or fewer comes back unchanged.
    return boundaries.size() <= count ? text : text.left(boundaries.at(count - 1));
}

} // namespace

// Lower-cases the name, then splits it on anything that is not a letter or number. So "Foo-Bar:
// the App" gives foo and bar, the last two words being ignored.
QStringList CompetitorReviewMiner::words(const QString& name)
{
    QStringList result;
    QString piece;
    const auto flush = [&] {
        if (!piece.isEmpty() && !ignoredWords().contains(piece))
            result.append(piece);
        piece.clear();
    };
    // One name can reach us composed ("é") or decomposed ("e" and a combining
    // accent); in one normal form both give the same words, and an accent
    // with a composed form no longer splits its word in two.
    for (const char32_t c : name.toLower().normalized(QString::NormalizationForm_C).toUcs4()) {
        if (QChar::isLetterOrNumber(c))
            piece += QString::fromUcs4(&c, 1);
        else
            flush();
    }
    flush();
    return result;
}

bool CompetitorReviewMiner::isMatch(const QString& competitor, const QString& appName)
{
    const QStringList wanted = words(competitor);
    const QStringList found = words(appName);
    if (wanted.isEmpty() || found.isEmpty())
        return false;
    // A one-word competitor must be the app's first word, so "Notes" matches "Notes Plus" but not
    // "Quick Notes". Longer names need every word somewhere in the title, in any order. A name
    // that reduces to no words never matches.
    if (wanted.size() == 1)
        return found.first() == wanted.first();
    return std::all_of(wanted.begin(), wanted.end(), [&](const QString& word) { return found.contains(word); });
}

std::optional<CompetitorReviewMiner::FoundApp> CompetitorReviewMiner::findApp(const QString& name) const
{
    // The Mac search runs only when no iOS result matched. A non-200 status or a ConnectorFailure
    // moves on to the next kind.
    for (const char* kind : {"software", "macSoftware"}) {
        ConnectorRequest request;
        request.method = "GET";
        request.url = ServiceAddress::build(QString::fromLatin1(appStoreWebServiceHost), QStringLiteral("/search"),
                                            {{QStringLiteral("term"), name},
                                             {QStringLiteral("entity"), QString::fromLatin1(kind)},
                                             {QStringLiteral("limit"), QStringLiteral("5")},
                                             {QStringLiteral("country"), QStringLiteral("us")}});
        request.timeout = requestTimeout;
        QJsonValue top;
        try {
            const ConnectorReply reply = m_fetch(request);
            if (reply.status != 200)
                continue;
            top = ReplyJSON::parse(reply.body);
        } catch (const ConnectorFailure&) {
            continue;
        }
        // At most five results, in the store's order. A result missing its title or bundle id is
        // passed over, and the first match wins.
        for (const QJsonObject& result : ReplyJSON::objects(top.toObject().value(QLatin1String("results")))) {
            const auto trackName = ReplyJSON::text(result.value(QLatin1String("trackName")));
            const auto bundleID = ReplyJSON::text(result.value(QLatin1String("bundleId")));
            if (trackName && bundleID && isMatch(name, *trackName))
                return FoundApp{*trackName, *bundleID,
                                ReplyJSON::text(result.value(QLatin1String("trackViewUrl"))).value_or(QString())};
        }
    }
    return std::nullopt;
}

QList<MinedReview> CompetitorReviewMiner::mine(const QStringList& competitors) const
{
    QList<MinedReview> result;
    QSet<QString> mined;
    // count only grows for apps actually mined, so names that are not found or are duplicates do
    // not use up m_maximumApps.
    int count = 0;
    for (const QString& name : competitors) {
        if (count >= m_maximumApps)
            break;
        const auto app = findApp(name);
        if (!app || mined.contains(app->bundleID))
            continue;
        mined.insert(app->bundleID);

        QList<QSCore::ReviewRecord> reviews;
        try {
            // A failed feed read leaves reviews empty, yet the app still counts toward
            // m_maximumApps.
            reviews = AppStoreFeedConnector(feedPages, m_fetch).fetchReviews(app->bundleID);
        } catch (const ConnectorFailure&) {
        }
        int kept = 0;
        for (const QSCore::ReviewRecord& review : reviews) {
            if (kept >= m_reviewsPerApp)
                break;
            // Reviews with no rating or rated above 3 are dropped, as are texts under 20
            // characters, counted in graphemes like the cut below.
            if (!review.rating || *review.rating > maxRating || graphemeBoundaries(review.text).size() < minTextLength)
                continue;
            result.append({app->name, app->url, *review.rating,
                           firstCharacters(PersonalDataScrubber::scrub(review.text), maxTextLength)});
            ++kept;
        }
        ++count;
    }
    return result;
}

} // namespace QSConnectors
