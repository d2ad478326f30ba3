/*
 * Reads service replies as untyped JSON. parse turns any body into one JSON value or throws
 * ReplyParseError. The small accessors return none, or an empty list, when a value has another
 * type, so connectors skip bad fields instead of failing. It also reads internet dates and decimal
 * texts.
 */
#include "reply_json.h"

#include "connectors/connector_failure.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace QSConnectors::ReplyJSON {

namespace {

constexpr auto notJSONText = "The service's answer could not be read (%1).";

} // namespace

QJsonValue parse(const QByteArray& body)
{
    // Qt reads only documents whose top level is an object or an array;
    // wrapping the body lets any JSON value through and nothing else.
    QJsonParseError error;
    // An empty body becomes an array with no element and a body of 1,2 an array with two; the size
    // check refuses both.
    const QJsonDocument document = QJsonDocument::fromJson("[" + body + "\n]", &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        throw ReplyParseError(QString::fromLatin1(notJSONText)
                                  .arg(error.error != QJsonParseError::NoError ? error.errorString()
                                                                               : QStringLiteral("not one JSON value")));
    return document.array().first();
}

QJsonObject parseObject(const QByteArray& body)
{
    return parse(body).toObject();
}

std::optional<QString> text(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QJsonObject> object(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

QList<QJsonObject> objects(const QJsonValue& value)
{
    QList<QJsonObject> result;
    for (const QJsonValue& item : value.toArray())
        if (item.isObject())
            result.append(item.toObject());
    return result;
}

std::optional<double> finiteNumber(const QJsonValue& value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    const auto number = finiteNumber(value);
    // The ±9.2e18 bound lies inside the qint64 range, so the cast cannot overflow; 3.0 gives 3,
    // while 3.5 and 1e19 give none.
    if (!number || std::trunc(*number) != *number || *number < -9.2e18 || *number > 9.2e18)
        return std::nullopt;
    return qint64(*number);
}

std::optional<QSCore::Date> isoDate(QStringView text)
{
    static const QRegularExpression form(QRegularExpression::anchoredPattern(
        uR"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(\.\d+)?(Z|[+-]\d{2}:\d{2}))"));
    const QRegularExpressionMatch match = form.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.capturedView(1).toInt(), match.capturedView(2).toInt(), match.capturedView(3).toInt());
    const QTime time(match.capturedView(4).toInt(), match.capturedView(5).toInt(), match.capturedView(6).toInt());
    // QDate and QTime refuse impossible values such as month 13, February 30 or second 60.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    int offset = 0;
    const QStringView zone = match.capturedView(8);
    // For -07:00 the offset is -25200 seconds; subtracting it from the clock time read as UTC
    // turns 2025-03-01T08:30:00-07:00 into 15:30 UTC.
    if (zone != u"Z") {
        const int hours = zone.mid(1, 2).toInt();
        const int minutes = zone.mid(4, 2).toInt();
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offset = (hours * 3600 + minutes * 60) * (zone.front() == u'-' ? -1 : 1);
    }
    // The captured fraction starts with a dot, so a leading zero makes .25 read as 0.25 seconds.
    const double fraction = match.hasCaptured(7) ? match.capturedView(7).toString().prepend(u'0').toDouble() : 0.0;
    const qint64 whole = QDateTime(date, time, Qt::UTC).toSecsSinceEpoch() - offset;
    return QSCore::Date::fromUnixSeconds(double(whole) + fraction);
}

} // namespace QSConnectors::ReplyJSON

#include <charconv>

namespace QSConnectors::ReplyJSON {

std::optional<double> decimalNumber(QStringView text)
{
    QByteArray bytes = text.toUtf8();
    // from_chars refuses a leading plus, so one is stripped here: +4 reads as 4, while +, ++4 and
    // +-4 give none.
    if (bytes.startsWith('+'))
        bytes.remove(0, 1);
    // from_chars would take a second sign after the plus as the number's own.
    if (bytes.isEmpty() || bytes.front() == '+' || (text.startsWith(u'+') && bytes.front() == '-'))
        return std::nullopt;
    double value = 0;
    const char* end = bytes.constData() + bytes.size();
    const auto [ptr, error] = std::from_chars(bytes.constData(), end, value);
    // An overflowing text such as 1e400 reports out of range, a trailing character leaves ptr
    // short of end, and nan or inf fail the finiteness check.
    if (error != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace QSConnectors::ReplyJSON
