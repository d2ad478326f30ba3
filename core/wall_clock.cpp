#include "wall_clock.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <cmath>
#include <memory>

namespace QSCore::WallClock {

namespace {

std::unique_ptr<icu::Calendar> makeCalendar(const RunSchedule::Calendar& spec)
{
    const icu::UnicodeString zoneID(reinterpret_cast<const char16_t*>(spec.timeZoneID.utf16()),
                                    int32_t(spec.timeZoneID.size()));
    const QByteArray name = "und@calendar=" + spec.type.toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
        icu::TimeZone::createTimeZone(zoneID), icu::Locale::createFromName(name.constData()), status));
    if (U_FAILURE(status))
        return nullptr;
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    return calendar;
}

UDate milliseconds(Date date)
{
    return date.unixSeconds() * 1000.0;
}

Date fromMilliseconds(UDate value)
{
    return Date::fromUnixSeconds(value / 1000.0);
}

} // namespace

Date startOfMonth(Date date, const RunSchedule::Calendar& spec)
{
    const auto calendar = makeCalendar(spec);
    if (!calendar || !std::isfinite(date.seconds))
        return date;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(milliseconds(date), status);
    calendar->set(UCAL_DATE, 1);
    calendar->set(UCAL_HOUR_OF_DAY, 0);
    calendar->set(UCAL_MINUTE, 0);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    const UDate start = calendar->getTime(status);
    return U_SUCCESS(status) ? fromMilliseconds(start) : date;
}

std::optional<Date> next(Date after, int hour, int minute, const RunSchedule::Calendar& spec)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || !std::isfinite(after.seconds))
        return std::nullopt;
    const auto calendar = makeCalendar(spec);
    if (!calendar)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const UDate start = milliseconds(after);
    calendar->setTime(start, status);
    const int32_t era = calendar->get(UCAL_ERA, status);
    const int32_t year = calendar->get(UCAL_YEAR, status);
    const int32_t month = calendar->get(UCAL_MONTH, status);
    const int32_t day = calendar->get(UCAL_DATE, status);
    if (U_FAILURE(status))
        return std::nullopt;
    // Today's time may have passed, and tomorrow's may be skipped into the
    // day after; a third day always has it.
    for (int32_t offset = 0; offset < 3; ++offset) {
        calendar->clear();
        calendar->set(UCAL_ERA, era);
        // A lenient calendar carries a day past the month's end into the next.
        calendar->set(year, month, day + offset, hour, minute, 0);
        const UDate candidate = calendar->getTime(status);
        if (U_FAILURE(status))
            return std::nullopt;
        if (candidate > start)
            return fromMilliseconds(candidate);
    }
    return std::nullopt;
}

} // namespace QSCore::WallClock
