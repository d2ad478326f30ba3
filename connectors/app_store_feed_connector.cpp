/*
 * Reads public App Store reviews with no credentials. A lookup on the web-service host turns the
 * bundle id into the store's numeric track id. The United States customer-reviews JSON feed is
 * then read page by page, newest first. A failed lookup throws appNotFound, while a failed page
 * only ends the loop. parse() is static and never throws for bad input: a page that does not parse
 * into a JSON object gives no reviews, which fetchReviews takes as the end.
 */
#include "app_store_feed_connector.h"

#include "connectors/connector_error.h"
#include "connectors/reply_json.h"
#include "connectors/service_address.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace QSConnectors {

namespace {

constexpr auto missingBundleText = "Add this app's bundle ID to fetch its reviews.";
constexpr auto notFoundText = "%1 wasn't found on the App Store.";

ConnectorRequest plainGet(const QUrl& url)
{
    ConnectorRequest request;
    request.method = "GET";
    request.url = url;
    request.timeout = requestTimeout;
    return request;
}

// A non-200 status, a parse error, empty results or a first result that is not an object all give
// none, so every lookup failure ends in the same appNotFound. Only the first result's trackId
// counts.
std::optional<qint64> storeNumber(const ConnectorReply& reply)
{
    if (reply.status != 200)
        return std::nullopt;
    try {
        const QJsonValue results = ReplyJSON::parseObject(reply.body).value(QLatin1String("results"));
        const QJsonArray array = results.toArray();
        if (array.isEmpty() || !array.first().isObject())
            return std::nullopt;
        return ReplyJSON::wholeNumber(array.first().toObject().value(QLatin1String("trackId")));
    } catch (const ReplyParseError&) {
        return std::nullopt;
    }
}

// The feed keeps every value as {"label": text} under the member's name.
std::optional<QString> label(const QJsonObject& entry, const char* name)
{
    return ReplyJSON::text(ReplyJSON::object(entry.value(QLatin1String(name))).value_or(QJsonObject()).value(QLatin1String("label")));
}

// Only an optionally signed run of digits passes, so "4" gives 4 and "4.5" or "four" give none.
// The plus is cut before conversion, and a number too large for qint64 fails toLongLong and gives
// none.
std::optional<qint64> rating(const QString& text)
{
    static const QRegularExpression form(QRegularExpression::anchoredPattern(u"[+-]?[0-9]+"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = (text.startsWith(u'+') ? text.mid(1) : text).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

QList<QSCore::ReviewRecord> AppStoreFeedConnector::fetchReviews(const QString& bundleID) const
{
    if (bundleID.isEmpty())
        throw ConnectorError::missingIdentifier(QString::fromLatin1(missingBundleText));
    const QString host = QString::fromLatin1(appStoreWebServiceHost);
    const ConnectorReply lookup = m_fetch(plainGet(ServiceAddress::build(host, QStringLiteral("/lookup"), {{QStringLiteral("bundleId"), bundleID}})));
    const auto trackID = storeNumber(lookup);
    if (!trackID)
        throw ConnectorError::appNotFound(QString::fromLatin1(notFoundText).arg(bundleID));

    QList<QSCore::ReviewRecord> result;
    for (int page = 1; page <= m_pages; ++page) {
        const QString path = QStringLiteral("/us/rss/customerreviews/page=%1/id=%2/sortby=mostrecent/json").arg(page).arg(*trackID);
        ConnectorReply reply;
        // Only a TransportError is caught here, so any other exception from m_fetch still reaches
        // the caller.
        try {
            reply = m_fetch(plainGet(ServiceAddress::build(host, path)));
        } catch (const TransportError&) {
            break;
        }
        if (reply.status != 200)
            break;
        const QList<QSCore::ReviewRecord> reviews = parse(reply.body);
        // An empty page, including one that did not parse, is taken as the end of the feed.
        if (reviews.isEmpty())
            break;
        result += reviews;
    }
    return result;
}

QList<QSCore::ReviewRecord> AppStoreFeedConnector::parse(const QByteArray& page)
{
    QJsonObject top;
    try {
        const QJsonValue value = ReplyJSON::parse(page);
        if (!value.isObject())
            return {};
        top = value.toObject();
    } catch (const ReplyParseError&) {
        return {};
    }
    const QJsonValue entry = top.value(QLatin1String("feed")).toObject().value(QLatin1String("entry"));
    // When there is a single review, entry can be one object rather than an array. Both shapes
    // become a list.
    const QList<QJsonObject> entries = entry.isObject() ? QList<QJsonObject>{entry.toObject()} : ReplyJSON::objects(entry);
    QList<QSCore::ReviewRecord> result;
    for (const QJsonObject& item : entries) {
        const auto id = label(item, "id");
        const auto content = label(item, "content");
        const auto updated = label(item, "updated");
        const auto reviewedAt = updated ? ReplyJSON::isoDate(*updated) : std::nullopt;
        // An entry lacking an id, content or a parseable updated date is dropped. A rating that is
        // missing or not a whole number stays empty rather than dropping the review.
        if (!id || !content || !reviewedAt)
            continue;
        const auto stars = label(item, "im:rating");
        result.append({*id, stars ? rating(*stars) : std::nullopt, label(item, "title").value_or(QString()), *content,
                       *reviewedAt, label(item, "im:version"), QStringLiteral("US")});
    }
    return result;
}

} // namespace QSConnectors
