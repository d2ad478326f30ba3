#pragma once

#include "core/date.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// How the connectors read the services' replies: untyped JSON where a member
// of another type than expected counts as absent.
namespace QSConnectors::ReplyJSON {

// The parsed body; throws ReplyParseError when it is not JSON.
QJsonValue parse(const QByteArray& body);
// The parsed body as an object; any other top-level value is an empty object.
QJsonObject parseObject(const QByteArray& body);

std::optional<QString> text(const QJsonValue& value);
std::optional<QJsonObject> object(const QJsonValue& value);
// The objects of an array, in order; elements of another type are left out,
// and a value that is no array gives none.
QList<QJsonObject> objects(const QJsonValue& value);
// A finite JSON number with a whole value within the signed 64-bit range.
std::optional<qint64> wholeNumber(const QJsonValue& value);
// A finite JSON number.
std::optional<double> finiteNumber(const QJsonValue& value);

// An internet date and time with a zone designator ("2025-03-01T08:30:00-07:00"),
// with or without fractional seconds.
std::optional<QSCore::Date> isoDate(QStringView text);

} // namespace QSConnectors::ReplyJSON

namespace QSConnectors::ReplyJSON {

// Text that reads whole as a finite decimal floating-point number in the C
// locale ("12", "+4", "1.5e3"); "nan", "inf", "1e400" and anything with
// spaces or separators give none.
std::optional<double> decimalNumber(QStringView text);

} // namespace QSConnectors::ReplyJSON
