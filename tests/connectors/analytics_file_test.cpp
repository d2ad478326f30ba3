/*
 * Tests AnalyticsFile stage by stage. `decompress` turns a gzip member back into text, passes
 * plain text through, and returns nullopt for truncated, damaged or over-cap input. `rows` splits
 * text into maps keyed by lowercased header names. `discoveryPoints` and `installPoints` sum rows
 * into one MetricPoint per kind and day. The last test feeds `rows` output into the point
 * builders, the same path a downloaded report takes.
 */
#include "connectors/analytics_file.h"
#include "tests/connectors/gzip_member.h"

#include <gtest/gtest.h>

using namespace QSConnectors;
using QSCore::MetricKind;
using QSCore::MetricPoint;

namespace {

// Orders points by kind, then date, so comparisons don't depend on the order the point builders
// return them in.
QList<MetricPoint> sorted(QList<MetricPoint> points)
{
    std::sort(points.begin(), points.end(), [](const MetricPoint& a, const MetricPoint& b) {
        // Kind goes through int so the pair compares. An empty date sorts before any real one,
        // which is why the expected list below starts with the "" entry.
        return std::pair(int(a.kind), a.date) < std::pair(int(b.kind), b.date);
    });
    return points;
}

} // namespace

TEST(AnalyticsFile, DecompressesGzipMembersAndKeepsPlainText)
{
    const QByteArray table = "Date\tEvent\tCounts\n2025-03-01\tImpression\t12\n";
    EXPECT_EQ(AnalyticsFile::decompress(table), table);
    // Five bytes cannot hold a gzip header, so the input is returned as text unchanged.
    EXPECT_EQ(AnalyticsFile::decompress("short"), QByteArray("short"));
    // A member whose header carries the optional extras set through GzipOptions must decode to the
    // same text as a bare one.
    for (const TestSupport::GzipOptions& options :
         {TestSupport::GzipOptions{}, TestSupport::GzipOptions{"report.txt", "made by a test", "xy", true}})
        EXPECT_EQ(AnalyticsFile::decompress(TestSupport::gzipMember(table, options)), table);

    // The long prefix makes the compressed data long enough that cutting 30 bytes removes the
    // 8-byte trailer and part of the data itself.
    const QByteArray whole = TestSupport::gzipMember(QByteArray(4000, 'a') + table);
    EXPECT_EQ(AnalyticsFile::decompress(whole.left(whole.size() - 30)), std::nullopt); // cut off
    QByteArray damaged = whole;
    // Two overwritten bytes inside the member must make the whole call fail rather than return
    // altered text.
    damaged[12] = char(0xff);
    damaged[13] = char(0xff);
    EXPECT_EQ(AnalyticsFile::decompress(damaged), std::nullopt);
    // Keeps the first 18 bytes of the member and appends eight bytes where a trailer would sit;
    // this must not decode.
    EXPECT_EQ(AnalyticsFile::decompress(whole.left(18) + "12345678"), std::nullopt);
}

TEST(AnalyticsFile, RefusesFilesThatInflateBeyondTheCap)
{
    const QByteArray bomb = TestSupport::gzipMember(QByteArray(AnalyticsFile::maxInflatedBytes + 1, '0'));
    // The compressed input stays under 1 MiB, so the refusal comes from the inflated size, not the
    // input size.
    EXPECT_LT(bomb.size(), 1024 * 1024);
    EXPECT_EQ(AnalyticsFile::decompress(bomb), std::nullopt);
}

TEST(AnalyticsFile, RowsFollowTheHeader)
{
    using Row = AnalyticsFile::Row;
    // Header names are unquoted, trimmed and lowercased, values are unquoted and trimmed, "\r\n"
    // ends a line, and blank lines are skipped.
    EXPECT_EQ(AnalyticsFile::rows("\"Date\", EVENT ,Counts\r\n\r\n2025-03-01, Impression ,\"12\"\n"),
              (QList<Row>{{{"date", "2025-03-01"}, {"event", "Impression"}, {"counts", "12"}}}));
    // A tab anywhere in the header makes the file tab-separated.
    EXPECT_EQ(AnalyticsFile::rows("Date\tEvent,Kind\tCounts\n2025-03-01\tPage view,x\t3"),
              (QList<Row>{{{"date", "2025-03-01"}, {"event,kind", "Page view,x"}, {"counts", "3"}}}));
    // No quoting rules: the comma inside quotes splits too.
    EXPECT_EQ(AnalyticsFile::rows("Date,Counts\n2025-03-01,\"1,024\""), (QList<Row>{{{"date", "2025-03-01"}, {"counts", "1"}}}));
    // A row shorter than the header gets only the columns it has; nothing is filled in for
    // "counts".
    EXPECT_EQ(AnalyticsFile::rows("Date,Event,Counts\n2025-03-01,Impression"),
              (QList<Row>{{{"date", "2025-03-01"}, {"event", "Impression"}}}));
    // With a repeated header name, the later column's value wins.
    EXPECT_EQ(AnalyticsFile::rows("a,a\n1,2"), (QList<Row>{{{"a", "2"}}}));
    // Text with only blank lines gives no header and no rows.
    EXPECT_TRUE(AnalyticsFile::rows("\n\n").isEmpty());
}

TEST(AnalyticsFile, PointsSumPerKindAndDay)
{
    const auto rows = AnalyticsFile::rows("Date,Event,Counts\n"
                                          "2025-03-01,Impression,12\n"
                                          "2025-03-01,Impression,12\n"
                                          "2025-03-01,Page view,5\n"
                                          "2025-03-02,Impression and page view,1.5\n"
                                          "2025-03-02,Tap,9\n"
                                          "2025-03-03,Impression,nan\n"
                                          "2025-03-03,Impression,1e400\n"
                                          "2025-03-03,Impression,\n"
                                          ",Impression,4\n"
                                          "2025-03-04,Impression\n");
    // Both 2025-03-01 Impression rows add up to 24. "Impression and page view" counts only as
    // impressions, and "Tap" counts for nothing. Counts of nan, 1e400 (infinite) and empty are
    // dropped, so 2025-03-03 has no point. The row with no date is kept under "", and the row with
    // no count is dropped.
    EXPECT_EQ(sorted(AnalyticsFile::discoveryPoints(rows)),
              (QList<MetricPoint>{{MetricKind::storeImpressions, "", 4},
                                  {MetricKind::storeImpressions, "2025-03-01", 24},
                                  {MetricKind::storeImpressions, "2025-03-02", 1.5},
                                  {MetricKind::storePageViews, "2025-03-01", 5}}));
    // Discovery events have no Install rows, so nothing comes out as downloads.
    EXPECT_TRUE(AnalyticsFile::installPoints(rows).isEmpty());

    const auto installs = AnalyticsFile::rows("Date\tEvent\tDownload Type\tCounts\n"
                                              "2025-03-01\tInstall\tFirst-time download\t3\n"
                                              "2025-03-01\tInstall\tRedownload\t8\n"
                                              "2025-03-01\tDelete\tFirst-time download\t1\n");
    // Only Install rows with download type "First-time download" count; Redownload and Delete rows
    // are dropped.
    EXPECT_EQ(AnalyticsFile::installPoints(installs), (QList<MetricPoint>{{MetricKind::firstDownloads, "2025-03-01", 3}}));
}
