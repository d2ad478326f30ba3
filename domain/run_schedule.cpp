/*
 * Finds the weekly run slots of a schedule in a given calendar and time zone, and decides whether
 * a run is due. findSlot walks day by day from the date's midnight, keeps the days whose weekday
 * is listed and sets the schedule's hour on them. nextOccurrence walks forward and
 * latestOccurrence walks backward. isDue compares the latest slot with the confirmation time and
 * the last start.
 */
#include "run_schedule.h"

#include "core/icu_calendar.h"

#include <numeric>

namespace QSCore {

namespace {

using IcuCalendar::fromUDate;
using IcuCalendar::toUDate;

enum class Direction { forward, backward };

// Walks the days from the date's own day (offsets 0…days−1 forward, or
// 0…−(days−1) backward) and returns the first slot that `accept` takes.
template <class Accept>
std::optional<Date> findSlot(const RunSchedule& schedule, Date date, const Calendar& calendarKind, int days,
                             Direction direction, Accept accept)
{
    // An hour a file may hold but the application never writes gives no slot,
    // rather than a time the calendar rolls into another day.
    if (schedule.hour < 0 || schedule.hour > 23 || schedule.weekdays.isEmpty())
        return std::nullopt;
    const std::unique_ptr<icu::Calendar> calendar = IcuCalendar::make(calendarKind.type, calendarKind.timeZoneID);
    if (!calendar)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(date), status);
    const std::optional<UDate> startOfDay = IcuCalendar::setTimeOfDay(*calendar, 0);
    if (U_FAILURE(status) || !startOfDay)
        return std::nullopt;
    // Each pass resets to the first midnight before adding its offset, so offsets never accumulate
    // from one pass to the next.
    for (int day = 0; day < days; ++day) {
        status = U_ZERO_ERROR;
        calendar->setTime(*startOfDay, status);
        calendar->add(UCAL_DATE, direction == Direction::forward ? day : -day, status);
        if (U_FAILURE(status))
            continue;
        // weekdays holds ICU day-of-week numbers, so the check compares against UCAL_DAY_OF_WEEK
        // values.
        const int32_t weekday = calendar->get(UCAL_DAY_OF_WEEK, status);
        if (U_FAILURE(status) || !schedule.weekdays.contains(weekday))
            continue;
        const std::optional<UDate> slot = IcuCalendar::setTimeOfDay(*calendar, int32_t(schedule.hour));
        if (slot && accept(fromUDate(*slot)))
            return fromUDate(*slot);
    }
    return std::nullopt;
}

} // namespace

std::optional<Date> RunSchedule::nextOccurrence(Date after, const Calendar& calendar) const
{
    // Nine days forward covers a full week past today even when today's slot has already passed;
    // the slot must be strictly after the given instant.
    return findSlot(*this, after, calendar, 9, Direction::forward, [&](Date slot) { return slot > after; });
}

std::optional<Date> RunSchedule::latestOccurrence(Date atOrBefore, const Calendar& calendar) const
{
    // Eight days back, today included, reach the same weekday a week earlier; a slot exactly at
    // the instant counts.
    return findSlot(*this, atOrBefore, calendar, 8, Direction::backward, [&](Date slot) { return slot <= atOrBefore; });
}

bool RunSchedule::isDue(Date now, std::optional<Date> lastStartedAt, const Calendar& calendar) const
{
    if (!isEnabled || !confirmedAt)
        return false;
    const std::optional<Date> latest = latestOccurrence(now, calendar);
    // Slots at or before confirmation never count, so confirming a schedule does not trigger a run
    // for an earlier slot.
    if (!latest || *latest <= *confirmedAt)
        return false;
    // A run is due once per slot: after a start at or past the latest slot, it stays not due until
    // the next slot passes.
    return !lastStartedAt || *latest > *lastStartedAt;
}

RunSchedule RunSchedule::proposed(const QUuid& productID)
{
    const QByteArray bytes = productID.toRfc4122();
    const int sum = std::accumulate(bytes.cbegin(), bytes.cend(), 0, [](int total, char byte) {
        return total + int(static_cast<unsigned char>(byte));
    });
    // The byte sum of the id picks one weekday from 2 to 6, so a product always gets the same
    // proposed day: a sum of 1003 gives 1003 % 5 + 2 = 5.
    return {productID, {sum % 5 + 2}, 6, 5, true, std::nullopt};
}

} // namespace QSCore
