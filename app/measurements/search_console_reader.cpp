/*
 * Fetches 28 days of daily Search Console clicks and impressions for one property and turns the
 * reply into a SearchReport. query checks the property with validProperty, asks the token function
 * for an access token, works out the Pacific-time period, and posts a search-analytics request
 * through the fetch function. A non-200 status becomes a SearchError whose sentence depends on
 * whether the body names a disabled service or the status is 403. A 200 body goes through
 * readDays, which rejects the whole reply if any row is malformed.
 */
#include "search_console_reader.h"

#include "connectors/google_play_connector.h"
#include "connectors/reply_json.h"
#include "connectors/search_console_connector.h"
#include "connectors/service_address.h"
#include "core/url_parts.h"
#include "measurements/search_error.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace Quillstar {

namespace {

constexpr auto domainPrefix = "sc-domain:";
constexpr auto serviceDisabledText =
    "Enable the Search Console API in the service account's Google Cloud project, then try again.";
constexpr auto deniedText = "Search Console denied access to this property.";
constexpr auto errorStatusText = "Search Console returned an error (%1).";
// Passed to the query body as its row limit; 28 days at one row each fits well within it.
constexpr int rowLimit = 100;

struct Period {
    QString start;
    QString end;
};

// Search Console keeps its days in Pacific time; the newest three are not final yet.
Period pacificPeriod(QSCore::Date now)
{
    const QTimeZone pacific("America/Los_Angeles");
    // Converting now into Pacific time before taking the date makes the period follow Search
    // Console's days rather than local ones.
    const QDate today = now.toDateTime().toTimeZone(pacific).date();
    const QDate end = today.addDays(-3);
    // Both ends count, so this gives 28 days: on the 31st of a month, end is the 28th and start is
    // the 1st.
    const QDate start = end.addDays(-27);
    return {start.toString(u"yyyy-MM-dd"), end.toString(u"yyyy-MM-dd")};
}

// True only when error.details holds a detail whose reason is SERVICE_DISABLED. A missing or null
// error or details gives an empty array and so false. A wrong type at any level, or any detail
// that is not an object or has a non-string reason, gives false for the whole body, even after an
// earlier detail matched. A parse error also gives false.
bool namesServiceDisabled(const QByteArray& body)
{
    // Read by the reply's own shape; anything else counts as no details.
    try {
        const QJsonValue top = QSConnectors::ReplyJSON::parse(body);
        const QJsonValue error = top.toObject().value(QLatin1String("error"));
        if (!top.isObject() || !(error.isUndefined() || error.isNull() || error.isObject()))
            return false;
        const QJsonValue details = error.toObject().value(QLatin1String("details"));
        if (!(details.isUndefined() || details.isNull() || details.isArray()))
            return false;
        bool disabled = false;
        for (const QJsonValue& detail : details.toArray()) {
            const QJsonValue reason = detail.toObject().value(QLatin1String("reason"));
            if (!detail.isObject() || !(reason.isUndefined() || reason.isNull() || reason.isString()))
                return false;
            disabled = disabled || reason.toString() == QLatin1String("SERVICE_DISABLED");
        }
        return disabled;
    } catch (const QSConnectors::ReplyParseError&) {
        return false;
    }
}

// A missing or null rows field gives no days, so the report is empty rather than an error; an
// unparsable body, a non-object top level or non-array rows throws invalidResponse.
QList<SearchDay> readDays(const QByteArray& body, const Period& period)
{
    // The fixed-width yyyy-MM-dd form sorts as text in date order, which makes the string
    // comparisons against the period's bounds below valid.
    static const QRegularExpression dayForm(QRegularExpression::anchoredPattern(uR"(\d{4}-\d{2}-\d{2})"));
    QJsonValue top;
    try {
        top = QSConnectors::ReplyJSON::parse(body);
    } catch (const QSConnectors::ReplyParseError&) {
        throw SearchError::invalidResponse();
    }
    const QJsonValue rows = top.toObject().value(QLatin1String("rows"));
    if (!top.isObject() || !(rows.isUndefined() || rows.isNull() || rows.isArray()))
        throw SearchError::invalidResponse();

    QList<SearchDay> days;
    QSet<QString> seen;
    for (const QJsonValue& item : rows.toArray()) {
        const QJsonObject row = item.toObject();
        const QJsonArray keys = row.value(QLatin1String("keys")).toArray();
        const auto clicks = QSConnectors::ReplyJSON::finiteNumber(row.value(QLatin1String("clicks")));
        const auto impressions = QSConnectors::ReplyJSON::finiteNumber(row.value(QLatin1String("impressions")));
        // On an empty keys array this reads an undefined value and an empty string; the size check
        // below then rejects the row.
        const QString date = keys.at(0).toString();
        // One bad row spoils the whole reply: no partial report is made.
        if (!item.isObject() || !row.value(QLatin1String("keys")).isArray() || keys.size() != 1 || !keys.at(0).isString()
            || !clicks || !impressions || *clicks < 0 || *impressions < 0 || !dayForm.match(date).hasMatch()
            || date < period.start || date > period.end || seen.contains(date))
            throw SearchError::invalidResponse();
        // seen turns a repeated date into an error rather than a second entry for the same day.
        seen.insert(date);
        days.append({date, *clicks, *impressions});
    }
    // Descending string order is newest first, because the date form sorts like the dates it
    // names.
    std::stable_sort(days.begin(), days.end(), [](const SearchDay& a, const SearchDay& b) { return a.date > b.date; });
    return days;
}

} // namespace

SearchConsoleReader SearchConsoleReader::production(const QString& credentials)
{
    // The lambda captures the connector by value, so the reader owns it; each token() call asks it
    // for a token with the read-only Search Console scope.
    const QSConnectors::GooglePlayConnector google(credentials, QSConnectors::defaultConnectorFetch);
    return {[google] { return google.accessToken(QString::fromLatin1(QSConnectors::searchConsoleReadOnlyScope)); },
            QSConnectors::defaultConnectorFetch};
}

bool SearchConsoleReader::validProperty(const QString& property)
{
    if (property.startsWith(QLatin1String(domainPrefix))) {
        const QString domain = property.mid(int(qstrlen(domainPrefix)));
        if (domain.isEmpty() || domain.contains(u'/') || domain.contains(u':') || domain.contains(u'@')
            || domain.contains(u'%'))
            return false;
        const auto parts = QSCore::UrlParts::parse(QStringLiteral("https://") + domain);
        // Requiring the parsed host to equal the text exactly rejects any domain the parser would
        // alter or cut short.
        return parts && parts->host == domain && parts->path.isEmpty() && !parts->query && !parts->fragment;
    }
    // Any other property must be a usable URL with no query or fragment; a path is allowed.
    const auto parts = QSCore::UrlParts::parse(property);
    return QSCore::usableURL(property) && parts && !parts->query && !parts->fragment;
}

SearchReport SearchConsoleReader::query(const QUuid& productID, const QString& property, const QString& account,
                                        QSCore::Date now) const
{
    // Checking the property first means a mistyped property costs no token exchange.
    if (!validProperty(property))
        throw SearchError::invalidProperty();
    const QString accessToken = token();
    const Period period = pacificPeriod(now);

    QSConnectors::ConnectorRequest request;
    request.method = "POST";
    request.url = QSConnectors::ServiceAddress::build(
        QString::fromLatin1(QSConnectors::searchConsoleHost),
        QSConnectors::searchAnalyticsPath(QSConnectors::ServiceAddress::encoded(property)));
    // Building the address from the encoded property can still fail, and that is reported as a
    // property error too.
    if (!request.url.isValid())
        throw SearchError::invalidProperty();
    request.timeout = QSConnectors::fetchTimeout;
    request.headers = {{"authorization", "Bearer " + accessToken.toUtf8()}, {"content-type", "application/json"}};
    request.body = QSConnectors::searchAnalyticsQueryBody(period.start, period.end, rowLimit);

    const QSConnectors::ConnectorReply reply = fetch(request);
    if (reply.status != 200) {
        // The body is read first, so a 403 that names SERVICE_DISABLED gets the enable-the-API
        // sentence; other statuses get their number, so 500 gives "Search Console returned an
        // error (500)."
        if (namesServiceDisabled(reply.body))
            throw SearchError::failed(QString::fromLatin1(serviceDisabledText));
        if (reply.status == 403)
            throw SearchError::failed(QString::fromLatin1(deniedText));
        throw SearchError::failed(QString::fromLatin1(errorStatusText).arg(reply.status));
    }
    SearchReport report;
    report.productID = productID;
    report.property = property;
    report.account = account;
    report.start = period.start;
    report.end = period.end;
    // readDays throws on any bad row, so no report is returned with unchecked days.
    report.days = readDays(reply.body, period);
    // The clock is read here; the now argument only sets the period.
    report.fetchedAt = QSCore::Date::now();
    return report;
}

} // namespace Quillstar
