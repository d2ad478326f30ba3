/*
 * Turns exported analytics files into metric points. decompress takes off a gzip wrapper and
 * inflates the deflate body behind it, or returns the bytes unchanged when they are not gzip. rows
 * splits text into rows keyed by the header line's lowercased names. installPoints and
 * discoveryPoints each pick a metric kind per row from its event columns and pass it to one shared
 * step that adds the counts per kind and day.
 */
#include "analytics_file.h"

#include "connectors/reply_json.h"

#include <QRegularExpression>

#include <zlib.h>

#include <functional>
#include <optional>

namespace QSConnectors::AnalyticsFile {

namespace {

// The gzip header is ten bytes and the trailer is eight (CRC-32 and input size); the flags are the
// header's FLG bits.
constexpr int gzipHeaderSize = 10;
constexpr int gzipTrailerSize = 8;
constexpr unsigned char flagHeaderCRC = 2, flagExtra = 4, flagName = 8, flagComment = 16;

std::optional<QByteArray> inflateRaw(const QByteArray& deflated)
{
    z_stream stream{};
    // Negative window bits make zlib read raw deflate with no header, since decompress has already
    // skipped the gzip wrapper.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.constData()));
    stream.avail_in = uInt(deflated.size());
    QByteArray out;
    char buffer[64 * 1024];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        // The cap is checked after appending, so the output can pass maxInflatedBytes by up to one
        // 64 KB chunk before the loop stops.
        if (out.size() > maxInflatedBytes)
            status = Z_MEM_ERROR;
        // No input left and no end of stream: the data was cut off.
        else if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            status = Z_DATA_ERROR;
    }
    inflateEnd(&stream);
    // Anything but a clean end of stream, including the cap or a broken stream, gives nullopt.
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

// Strips quotes and spaces from both ends only, so ` "Page views" ` becomes `Page views` and inner
// quotes stay.
QString trimmedField(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto trimmable = [](QChar c) { return c == u'"' || c == u' '; };
    while (start < end && trimmable(text[start]))
        ++start;
    while (end > start && trimmable(text[end - 1]))
        --end;
    return text.mid(start, end - start).toString();
}

using KindOf = std::function<std::optional<QSCore::MetricKind>(const Row&)>;

QList<QSCore::MetricPoint> points(const QList<Row>& rows, const KindOf& kindOf)
{
    // Summed per kind and day within one file; keyed as "<kind>-<date>".
    QMap<QString, QSCore::MetricPoint> sums;
    for (const Row& row : rows) {
        const auto kind = kindOf(row);
        const auto date = row.constFind(QStringLiteral("date"));
        const auto counts = row.constFind(QStringLiteral("counts"));
        if (!kind || date == row.constEnd() || counts == row.constEnd())
            continue;
        const auto count = ReplyJSON::decimalNumber(*counts);
        if (!count)
            continue;
        // Rows of the same kind and date add into one point; rows with no kind, date or counts, or
        // with a count that is not a number, are skipped.
        QSCore::MetricPoint& point = sums[QSCore::rawValue(*kind) + u'-' + *date];
        point.kind = *kind;
        point.date = *date;
        point.value += *count;
    }
    return sums.values();
}

} // namespace

std::optional<QByteArray> decompress(const QByteArray& data)
{
    const auto byte = [&data](qsizetype at) { return static_cast<unsigned char>(data.at(at)); };
    // Data of 18 bytes or fewer cannot hold a header, a trailer and a body, so, like data without
    // the gzip magic, it is returned as it is.
    if (data.size() <= 18 || byte(0) != 0x1f || byte(1) != 0x8b)
        return data;
    const unsigned char flags = byte(3);
    const qsizetype end = data.size() - gzipTrailerSize;
    qsizetype at = gzipHeaderSize;
    const auto skipZeroTerminated = [&] {
        while (at < data.size() && data.at(at) != '\0')
            ++at;
        ++at;
    };
    if (flags & flagExtra)
        at = 12 + (qsizetype(byte(10)) | (qsizetype(byte(11)) << 8));
    if (flags & flagName)
        skipZeroTerminated();
    if (flags & flagComment)
        skipZeroTerminated();
    if (flags & flagHeaderCRC)
        at += 2;
    // A header that reaches into the trailer leaves nothing to inflate.
    if (at >= end)
        return std::nullopt;
    return inflateRaw(data.mid(at, end - at));
}

QList<Row> rows(const QString& text)
{
    // Blank lines, and those left between CR and LF, are dropped so they make no empty rows.
    static const QRegularExpression lineBreaks(QStringLiteral("\r\n|[\n\r\v\f\u0085\u2028\u2029]"));
    const QStringList lines = text.split(lineBreaks, Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return {};
    const QChar delimiter = lines.first().contains(u'\t') ? u'\t' : u',';
    QStringList names;
    // Names are lowercased so lookups such as "date" and "download type" match whatever case the
    // file uses.
    for (const QString& name : lines.first().split(delimiter))
        names.append(trimmedField(name).toLower());
    QList<Row> result;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList values = lines[i].split(delimiter);
        Row row;
        // Values beyond the header's columns are dropped; columns missing from a short line are
        // absent from its row.
        for (qsizetype column = 0; column < std::min(names.size(), values.size()); ++column)
            row.insert(names[column], trimmedField(values[column]));
        result.append(row);
    }
    return result;
}

QList<QSCore::MetricPoint> installPoints(const QList<Row>& rows)
{
    return points(rows, [](const Row& row) -> std::optional<QSCore::MetricKind> {
        const QString event = row.value(QStringLiteral("event")).toLower();
        const QString type = row.value(QStringLiteral("download type")).toLower();
        if (event.contains(QLatin1String("install")) && type.contains(QLatin1String("first-time")))
            return QSCore::MetricKind::firstDownloads;
        return std::nullopt;
    });
}

QList<QSCore::MetricPoint> discoveryPoints(const QList<Row>& rows)
{
    return points(rows, [](const Row& row) -> std::optional<QSCore::MetricKind> {
        const QString event = row.value(QStringLiteral("event")).toLower();
        // Impression is checked first, so an event naming both counts as impressions.
        if (event.contains(QLatin1String("impression")))
            return QSCore::MetricKind::storeImpressions;
        if (event.contains(QLatin1String("page view")))
            return QSCore::MetricKind::storePageViews;
        return std::nullopt;
    });
}

} // namespace QSConnectors::AnalyticsFile
