// The analytics half of AppStoreConnectConnector: report request, reports,
// daily instances, segment files.
#include "app_store_connect_connector.h"

#include "connectors/analytics_file.h"
#include "connectors/connector_error.h"
#include "connectors/reply_json.h"
#include "connectors/service_address.h"
#include "core/json_codec.h"

namespace QSConnectors {

namespace {

// The messages of request(). A 401 gives the first and a 403 the second. Any other status besides
// 200 and 201 fills its number into the third, so 500 gives "returned an error (500)".
constexpr auto rejectedText = "App Store Connect rejected this key.";
constexpr auto noAnalyticsAccessText =
    "Store analytics need an App Store Connect key with the Admin role to start, or Sales and Reports to read.";
constexpr auto analyticsErrorText = "App Store Connect analytics returned an error (%1).";

enum class ReportKind { discovery, install };

// A missing or non-text name gives none, and so does any name not ending in "Standard".
// fetchMetrics skips a report with no kind before asking for its instances, and the kind picks the
// row reader for its files.
std::optional<ReportKind> reportKind(const QJsonObject& report)
{
    const auto name = ReplyJSON::text(AppStoreConnectConnector::attributes(report).value(QLatin1String("name")));
    if (!name || !name->endsWith(QLatin1String("Standard")))
        return std::nullopt;
    if (name->startsWith(QLatin1String("App Store Discovery and Engagement")))
        return ReportKind::discovery;
    if (name->startsWith(QLatin1String("App Store Install")))
        return ReportKind::install;
    return std::nullopt;
}

// The compact JSON body of a new ONGOING report request for the app. fetchMetrics posts it only
// when no usable ongoing request exists.
QByteArray newRequestBody(const QString& appID)
{
    QSCore::Json::Emitter out(QSCore::Json::Format::Compact);
    out.value(QJsonObject{{QStringLiteral("data"),
                           QJsonObject{{QStringLiteral("type"), QStringLiteral("analyticsReportRequests")},
                                       {QStringLiteral("attributes"), QJsonObject{{QStringLiteral("accessType"), QStringLiteral("ONGOING")}}},
                                       {QStringLiteral("relationships"),
                                        QJsonObject{{QStringLiteral("app"),
                                                     QJsonObject{{QStringLiteral("data"),
                                                                  QJsonObject{{QStringLiteral("type"), QStringLiteral("apps")},
                                                                              {QStringLiteral("id"), appID}}}}}}}}}});
    return out.take();
}

QString host()
{
    return QString::fromLatin1(appStoreConnectHost);
}

// Ids from replies stay single path segments whatever they hold; one that
// cannot (empty, "." or "..", or one the request line would drop, such as
// ".h") gives no address, and its resource no request.
std::optional<QUrl> resourceAddress(const char* pattern, const QString& id, const ServiceAddress::QueryItems& query = {})
{
    const auto segment = ServiceAddress::pathSegment(id);
    if (!segment)
        return std::nullopt;
    return ServiceAddress::build(host(), QString::fromLatin1(pattern).arg(*segment), query);
}

} // namespace

// The resource objects under the reply's top-level "data" member, as ReplyJSON::objects reads
// them.
QList<QJsonObject> AppStoreConnectConnector::items(const QJsonObject& document)
{
    return ReplyJSON::objects(document.value(QLatin1String("data")));
}

QJsonObject AppStoreConnectConnector::attributes(const QJsonObject& resource)
{
    // A missing or non-object member gives an empty object, so later lookups in it find nothing.
    return resource.value(QLatin1String("attributes")).toObject();
}

QJsonObject AppStoreConnectConnector::request(const QUrl& url, const QString& token, const QByteArray& method,
                                              const std::optional<QByteArray>& body) const
{
    // Unlike get(), this also accepts 201, so a POST that creates a resource returns its parsed
    // reply. A body adds the JSON content type.
    ConnectorRequest request;
    request.method = method;
    request.url = url;
    request.timeout = requestTimeout;
    request.headers = {{"authorization", "Bearer " + token.toUtf8()}};
    if (body) {
        request.headers.emplaceBack("content-type", "application/json");
        request.body = *body;
    }
    const ConnectorReply reply = m_fetch(request);
    if (reply.status == 200 || reply.status == 201)
        return ReplyJSON::parseObject(reply.body);
    if (reply.status == 401)
        throw ConnectorError::invalidCredentials(QString::fromLatin1(rejectedText));
    if (reply.status == 403)
        throw ConnectorError::accessDenied(QString::fromLatin1(noAnalyticsAccessText));
    throw ConnectorError::failed(QString::fromLatin1(analyticsErrorText).arg(reply.status));
}

QList<QSCore::MetricPoint> AppStoreConnectConnector::fetchMetrics(const QString& bundleID) const
{
    // One token serves every request of the run, within its 1100-second lifetime.
    const QString token = makeToken(QSCore::Date::now());
    const auto requestGet = [this](const QUrl& url, const QString& t) { return request(url, t, "GET"); };
    // withLimit is false, so this lookup sends no limit parameter.
    const QString app = appID(bundleID, token, false, requestGet);

    std::optional<QString> reportRequest;
    // The dereference holds because appID only returns ids that pathSegment accepts. Only an
    // explicit true in stoppedDueToInactivity excludes a candidate, so a missing field counts as
    // still running, and the first qualifying candidate wins.
    for (const QJsonObject& candidate : items(request(*resourceAddress("/v1/apps/%1/analyticsReportRequests", app), token, "GET"))) {
        const QJsonObject fields = attributes(candidate);
        if (ReplyJSON::text(fields.value(QLatin1String("accessType"))) == QLatin1String("ONGOING")
            && fields.value(QLatin1String("stoppedDueToInactivity")) != QJsonValue(true)) {
            reportRequest = ReplyJSON::text(candidate.value(QLatin1String("id")));
            break;
        }
    }
    // A request whose id cannot stand in an address counts as one without an id.
    const auto reportsAddress = reportRequest ? resourceAddress("/v1/analyticsReportRequests/%1/reports", *reportRequest,
                                                                {{QStringLiteral("limit"), QStringLiteral("200")}})
                                              : std::nullopt;
    // With no usable request, a new one is posted and the run returns no points; a later run finds
    // the request this one created.
    if (!reportsAddress) {
        // Reports appear a day or two after the request: nothing to read yet.
        request(ServiceAddress::build(host(), QStringLiteral("/v1/analyticsReportRequests")), token, "POST",
                newRequestBody(app));
        return {};
    }

    QList<QSCore::MetricPoint> result;
    for (const QJsonObject& report : items(request(*reportsAddress, token, "GET"))) {
        const auto reportID = ReplyJSON::text(report.value(QLatin1String("id")));
        const auto kind = reportKind(report);
        // A report with no id or no known kind costs no request. Each qualifying one asks for at
        // most 60 daily instances.
        const auto instancesAddress = reportID && kind
            ? resourceAddress("/v1/analyticsReports/%1/instances", *reportID,
                              {{QStringLiteral("filter[granularity]"), QStringLiteral("DAILY")},
                               {QStringLiteral("limit"), QStringLiteral("60")}})
            : std::nullopt;
        if (!instancesAddress)
            continue;
        for (const QJsonObject& instance : items(request(*instancesAddress, token, "GET"))) {
            const auto instanceID = ReplyJSON::text(instance.value(QLatin1String("id")));
            const auto segmentsAddress =
                instanceID ? resourceAddress("/v1/analyticsReportInstances/%1/segments", *instanceID) : std::nullopt;
            if (!segmentsAddress)
                continue;
            const QJsonObject segments = request(*segmentsAddress, token, "GET");
            for (const QJsonObject& segment : items(segments)) {
                const auto address = ReplyJSON::text(attributes(segment).value(QLatin1String("url")));
                // A missing url becomes an empty QUrl, and strict mode leaves a malformed one
                // invalid. Both then go to isFollowable like any other address.
                const QUrl url = address ? QUrl::fromEncoded(address->toUtf8(), QUrl::StrictMode) : QUrl();
                // Apple hands out signed download addresses on its storage
                // host; they are fetched without the token, and only over https.
                if (!ServiceAddress::isFollowable(url))
                    continue;
                // The download goes through m_fetch directly rather than request(), so it carries
                // no authorization header, and a failed status skips the segment instead of
                // throwing.
                ConnectorRequest download;
                download.method = "GET";
                download.url = url;
                download.timeout = requestTimeout;
                const ConnectorReply reply = m_fetch(download);
                if (reply.status != 200)
                    continue;
                // A file that is malformed, truncated or over the inflate cap is skipped, and the
                // other segments still count.
                const auto bytes = AnalyticsFile::decompress(reply.body);
                if (!bytes)
                    continue;
                const QList<AnalyticsFile::Row> rows = AnalyticsFile::rows(QString::fromUtf8(*bytes));
                // *kind is set here because reports without a kind were skipped before their
                // instances were read.
                result += *kind == ReportKind::discovery ? AnalyticsFile::discoveryPoints(rows)
                                                         : AnalyticsFile::installPoints(rows);
            }
        }
    }
    // Points from every segment are appended in the order they were read; nothing here merges,
    // sorts or removes duplicates among them.
    return result;
}

} // namespace QSConnectors
