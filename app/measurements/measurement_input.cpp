/*
 * Reads typed numbers through FormNumber and moves moments between calendar days in a given zone
 * for the editors' pickers.
 */
#include "measurement_input.h"

#include "data/form_number.h"

#include <algorithm>
#include <cmath>

namespace Quillstar::MeasurementInput {

std::optional<double> target(const QString& text)
{
    const auto number = FormNumber::parse(text);
    if (!number || !std::isfinite(*number) || *number <= 0)
        return std::nullopt;
    return number;
}

std::optional<double> value(const QString& text)
{
    const auto number = FormNumber::parse(text);
    if (!number || !std::isfinite(*number) || *number < 0)
        return std::nullopt;
    return number;
}

bool showsTargetHint(const QString& text)
{
    // An empty field shows no hint, so a fresh form is not marked red before anything is typed.
    return !text.isEmpty() && !target(text);
}

bool showsValueHint(const QString& text)
{
    return !text.isEmpty() && !value(text);
}

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

QDate day(QSCore::Date moment, const QTimeZone& zone)
{
    // The zone matters: a moment late in the evening in UTC can fall on the next day in a zone
    // east of UTC.
    return moment.toDateTime().toTimeZone(zone).date();
}

QSCore::Date startOfDay(QSCore::Date moment, const QTimeZone& zone)
{
    return QSCore::Date::fromDateTime(day(moment, zone).startOfDay(zone));
}

QSCore::Date onDay(QSCore::Date moment, QDate newDay, const QTimeZone& zone)
{
    const QDateTime local = moment.toDateTime().toTimeZone(zone);
    // The moment is returned untouched, so nothing is lost to a rebuild.
    if (local.date() == newDay)
        return moment;
    // Carry over what lies below the millisecond, which QDateTime drops.
    const double belowMillisecond = moment.secondsSince(QSCore::Date::fromDateTime(local));
    // The wall-clock time is kept, so across a daylight-saving change the step is not a whole
    // number of 24-hour days.
    return QSCore::Date::fromDateTime(QDateTime(newDay, local.time(), zone)).addingSeconds(belowMillisecond);
}

QSCore::Date addingDays(QSCore::Date moment, int days, const QTimeZone& zone)
{
    // Calendar arithmetic, so 90 days keeps midnight at midnight instead of adding 90 × 86400
    // seconds.
    return onDay(moment, day(moment, zone).addDays(days), zone);
}

// When the end lies before the start, max then min always gives the end.
QSCore::Date clamped(QSCore::Date date, QSCore::Date start, QSCore::Date end)
{
    // Not std::clamp: a period read from a file may end before it starts.
    return std::min(std::max(date, start), end);
}

} // namespace Quillstar::MeasurementInput
