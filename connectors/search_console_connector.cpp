/*
 * Reads the daily search clicks and impressions of a web address from the Search Console
 * search-analytics API. fetchMetrics first gets an access token through the Google connector and
 * builds one query body for the last ninety days. It then posts that same body to each candidate
 * property from properties() in turn, the domain property first. A 403 or 404 moves on to the next
 * candidate, and on the last candidate it becomes an access-denied error. Any other status but 200
 * throws a failure, and the first 200 reply is turned into two metric points per row.
 */
#include "search_console_connector.h"

#include "connectors/connector_error.h"
#include "connectors/reply_json.h"
#include "connectors/service_address.h"
#include "core/json_codec.h"
#include "domain/metric_math.h"
#include "core/url_parts.h"

#include <QJsonArray>

#include <algorithm>

namespace QSConnectors {

namespace {

constexpr auto noAddressText = "This product needs a web address to read Search Console.";
constexpr auto noAccessText =
    "Search Console didn't allow access. Add the service account's email as a user on this site's property.";
constexpr auto errorStatusText = "Search Console returned an error (%1).";
// 90 days × 86,400 seconds, subtracted from now to give the query's start date.
constexpr double ninetyDays = 7'776'000;

} // namespace

QByteArray searchAnalyticsQueryBody(const QString& startDate, const QString& endDate, int rowLimit)
{
    QSCore::Json::Emitter out(QSCore::Json::Format::Compact);
    out.value(QJsonObject{{QStringLiteral("startDate"), startDate},
                          {QStringLiteral("endDate"), endDate},
                          {QStringLiteral("dimensions"), QJsonArray{QStringLiteral("date")}},
                          {QStringLiteral("rowLimit"), rowLimit}});
    return out.take();
}

QString searchAnalyticsPath(const QString& encodedProperty)
{
    return QStringLiteral("/webmasters/v3/sites/") + encodedProperty + QStringLiteral("/searchAnalytics/query");
}

void SearchConsoleConnector::validate() const
{
    m_google.accessToken(QString::fromLatin1(searchConsoleReadOnlyScope));
}

QStringList SearchConsoleConnector::properties(const QString& webAddress)
{
    const auto parts = QSCore::UrlParts::parse(webAddress);
    // A text that doesn't parse, has no scheme or has an empty host gives no candidates, which
    // makes fetchMetrics throw the missing-address error.
    if (!parts || !parts->scheme || !parts->host || parts->host->isEmpty())
        return {};
    const QString host = parts->host->toLower();
    const QString domain = host.startsWith(QLatin1String("www.")) ? host.mid(4) : host;
    return {QStringLiteral("sc-domain:") + domain, QStringLiteral("https://") + host + u'/'};
}

QList<QSCore::MetricPoint> SearchConsoleConnector::fetchMetrics(const QString& webAddress) const
{
    // The token first, so that a bad key is reported before a missing address.
    const QString token = m_google.accessToken(QString::fromLatin1(searchConsoleReadOnlyScope));
    const QSCore::Date now = QSCore::Date::now();
    // Built once and reused unchanged for every candidate property; the span runs from now minus
    // ninety days to now, both written by MetricMath::dateString.
    const QByteArray body = searchAnalyticsQueryBody(QSCore::MetricMath::dateString(now.addingSeconds(-ninetyDays)),
                                                     QSCore::MetricMath::dateString(now), 200);
    const QStringList candidates = properties(webAddress);
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        ConnectorRequest request;
        request.method = "POST";
        request.url = ServiceAddress::build(QString::fromLatin1(searchConsoleHost),
                                            searchAnalyticsPath(ServiceAddress::encoded(candidates[i])));
        request.timeout = requestTimeout;
        request.headers = {{"authorization", "Bearer " + token.toUtf8()}, {"content-type", "application/json"}};
        request.body = body;
        const ConnectorReply reply = m_fetch(request);
        // This property can't be read; only the last candidate's refusal is reported, so a refused
        // domain property still lets the URL-prefix property be tried.
        if (reply.status == 403 || reply.status == 404) {
            if (i + 1 == candidates.size())
                throw ConnectorError::accessDenied(QString::fromLatin1(noAccessText));
            continue;
        }
        // Any other status stops at once, without trying the remaining candidates.
        if (reply.status != 200)
            throw ConnectorError::failed(QString::fromLatin1(errorStatusText).arg(reply.status));
        QList<QSCore::MetricPoint> points;
        const QJsonValue top = ReplyJSON::parse(reply.body);
        for (const QJsonObject& row : ReplyJSON::objects(top.toObject().value(QLatin1String("rows")))) {
            const QJsonValue keys = row.value(QLatin1String("keys"));
            const auto day = ReplyJSON::text(keys.toArray().at(0));
            const bool allText = std::all_of(keys.toArray().begin(), keys.toArray().end(),
                                             [](const QJsonValue& key) { return key.isString(); });
            // A row is skipped when its keys aren't an array, when the first key isn't text, or
            // when any key is not text.
            if (!keys.isArray() || !day || !allText)
                continue;
            // Only finite counts are figures; anything else counts as nothing.
            points.append({QSCore::MetricKind::searchClicks, *day,
                           ReplyJSON::finiteNumber(row.value(QLatin1String("clicks"))).value_or(0)});
            points.append({QSCore::MetricKind::searchImpressions, *day,
                           ReplyJSON::finiteNumber(row.value(QLatin1String("impressions"))).value_or(0)});
        }
        // The first 200 reply decides the result, and later candidates are never asked.
        return points;
    }
    // Reached only when properties() gave no candidates, because every pass through the loop
    // either continues, returns or throws.
    throw ConnectorError::missingIdentifier(QString::fromLatin1(noAddressText));
}

} // namespace QSConnectors
