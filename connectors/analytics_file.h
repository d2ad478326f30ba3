#pragma once

#include "domain/metric_point.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// Reads the App Store Connect analytics report files: gzip or plain UTF-8
// text tables, tab- or comma-separated, with a header line.
namespace QSConnectors::AnalyticsFile {

using Row = QMap<QString, QString>;

// A report file inflates to no more than this; a bigger one is refused.
inline constexpr qsizetype maxInflatedBytes = 64 * 1024 * 1024;

// Plain text as it is; a gzip member inflated, or none when it is truncated,
// malformed or inflates beyond the cap.
std::optional<QByteArray> decompress(const QByteArray& data);
// One map of lower-cased column name to value per line after the header.
QList<Row> rows(const QString& text);
QList<QSCore::MetricPoint> installPoints(const QList<Row>& rows);
QList<QSCore::MetricPoint> discoveryPoints(const QList<Row>& rows);

} // namespace QSConnectors::AnalyticsFile
