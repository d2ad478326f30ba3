#include "connectors/service_address.h"
#include "tests/connectors/fake_service.h"

#include <gtest/gtest.h>

using namespace QSConnectors;
using namespace TestSupport;

namespace {

const QString host = QStringLiteral("api.service.example");

// A segment first, between two others and last in a path, as the connectors
// place ids (all between two others today).
QList<QString> placesOf(const QString& segment)
{
    return {u'/' + segment + QStringLiteral("/reports"), QStringLiteral("/v1/analyticsReportRequests/") + segment + QStringLiteral("/reports"),
            QStringLiteral("/v1/apps/") + segment};
}

QUrl written(const QString& encodedPath)
{
    return QUrl::fromEncoded(("https://" + host + encodedPath).toLatin1(), QUrl::StrictMode);
}

} // namespace

TEST(ServiceAddress, AnIdIsRefusedExactlyWhenItsSegmentWouldNotArriveAsWritten)
{
    // What arrives is found by sending each path through the application's
    // own transport (QNetworkAccessManager) to a loopback server; the column
    // records what Qt 6.4, which normalises the request line with
    // QUrl::NormalizePathSegments, does to the segment between two others.
    struct Row {
        QString id;
        bool movedByQt64;
    };
    const Row rows[] = {
        {"", false}, // arrives as "//", but an empty segment is no id
        {".", true},
        {"..", true},
        {".h", true},
        {".a", true},
        {"._", true},
        {".é", true},  // one UTF-16 unit once QUrl has decoded it
        {". ", true},  // QUrl holds the space decoded, so it is one character
        {".~", true},
        {".-", true},
        {".0", true},
        {".ab", false},
        {"..a", false},
        {"a.", false},
        {"a..", false},
        {"...", false},
        {".h.", false},
        {"h", false},
        {"é", false},
        {".😀", false}, // two UTF-16 units
        {".%", false},  // "%" stays encoded: ".%25"
        {"%2Eh", false}, // the text "%2Eh", its "%" encoded: no dot in the address
        {"./", false},  // "/" stays encoded: ".%2F"
        {".\t", false},
        {"1476097583", false},
        {"com.example.app", false},
        {"req 1", false},
        {"../x", false},
    };
    for (const Row& row : rows) {
        const std::string name = '"' + row.id.toStdString() + '"';
        const QString raw = ServiceAddress::encoded(row.id);
        QList<bool> moved; // first, between two others, last
        for (const QString& path : placesOf(raw)) {
            const QUrl url = written(path);
            const QByteArray arrived = targetOnArrival(url);
            moved << (arrived != path.toLatin1());
            // The rule applies the normalisation the request line really goes through.
            EXPECT_EQ(ServiceAddress::reachesAsWritten(url), !moved.last()) << name << ' ' << path.toStdString();
        }
#if QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
        EXPECT_EQ(moved.at(1), row.movedByQt64) << name;
#endif

        const auto segment = ServiceAddress::pathSegment(row.id);
        EXPECT_EQ(segment.has_value(), !row.id.isEmpty() && !moved.contains(true)) << name;
        if (!segment)
            continue;
        // Accepted, it is the encoded id, and wherever it stands the built
        // address is the one that was seen to arrive as written.
        EXPECT_EQ(*segment, raw) << name;
        for (const QString& path : placesOf(*segment))
            EXPECT_EQ(ServiceAddress::build(host, path), written(path)) << name << ' ' << path.toStdString();
    }
    // A dot written as %2E is no way around it: QUrl decodes it first.
    EXPECT_EQ(targetOnArrival(written("/v1/x/%2E%2E/y")), "/v1/y");
#if QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    EXPECT_EQ(targetOnArrival(written("/v1/x/%2Eh/y")), "/v1/x//y");
#endif
    EXPECT_EQ(ServiceAddress::pathSegment(u"."), std::nullopt);
    EXPECT_EQ(ServiceAddress::pathSegment(u".."), std::nullopt);
}

TEST(ServiceAddress, BuildGivesNoAddressForAPathTheRequestLineWouldRewrite)
{
    const ServiceAddress::QueryItems query{{"filter[id]", "/a/../b/.h/c"}, {"limit", "1"}};
    const QUrl plain = ServiceAddress::build(host, "/v1/apps", query);
    EXPECT_EQ(plain, QUrl("https://api.service.example/v1/apps?filter%5Bid%5D=%2Fa%2F..%2Fb%2F.h%2Fc&limit=1"));
    EXPECT_EQ(targetOnArrival(plain), "/v1/apps?filter%5Bid%5D=%2Fa%2F..%2Fb%2F.h%2Fc&limit=1");

    for (const char* path : {"/v1/./apps", "/v1/apps/..", "/v1/../apps/x", "/v1/%2E%2E/apps", "/v1/apps/.h/x", "/v1/apps/.%C3%A9/x"}) {
        const QUrl url = ServiceAddress::build(host, QString::fromUtf8(path), query);
        const QByteArray target = written(QString::fromUtf8(path)).toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::FullyEncoded);
        const bool arrivesAsWritten = targetOnArrival(written(QString::fromUtf8(path))) == target;
        EXPECT_EQ(url.isValid(), arrivesAsWritten) << path;
        if (url.isValid()) {
            EXPECT_EQ(targetOnArrival(url), target + "?filter%5Bid%5D=%2Fa%2F..%2Fb%2F.h%2Fc&limit=1") << path;
        }
    }
    EXPECT_FALSE(ServiceAddress::build(host, "/v1/x/./y").isValid());
    EXPECT_FALSE(ServiceAddress::build(host, "/v1/x/../y").isValid());
}
