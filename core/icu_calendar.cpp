/*
 * Builds ICU calendars and moves them to fixed wall-clock points. make asks ICU for the calendar
 * type through a locale keyword and falls back to the root locale in GMT. The set functions change
 * fields and then read back the instant.
 */
#include "icu_calendar.h"

#include "core/icu_text.h"

#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace QSCore::IcuCalendar {

std::unique_ptr<icu::Calendar> make(QStringView type, QStringView timeZoneID)
{
    UErrorCode status = U_ZERO_ERROR;
    // For type "persian" this gives "und@calendar=persian", an undetermined language whose only
    // setting is the calendar.
    const QByteArray name = "und@calendar=" + type.toLatin1();
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
        icu::TimeZone::createTimeZone(toIcu(timeZoneID)), icu::Locale::createFromName(name.constData()), status));
    if (U_FAILURE(status) || !calendar) {
        status = U_ZERO_ERROR;
        // createInstance takes ownership of the zone it is given, and GMT is shared, so a clone is
        // passed.
        calendar.reset(icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !calendar)
            return nullptr;
    }
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    return calendar;
}

std::optional<UDate> setTimeOfDay(icu::Calendar& calendar, int32_t hour, int32_t minute)
{
    UErrorCode status = U_ZERO_ERROR;
    calendar.set(UCAL_HOUR_OF_DAY, hour);
    calendar.set(UCAL_MINUTE, minute);
    calendar.set(UCAL_SECOND, 0);
    calendar.set(UCAL_MILLISECOND, 0);
    // getTime computes the instant from all the fields just set, using the wall-time options
    // chosen in make.
    const UDate time = calendar.getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return time;
}

std::optional<UDate> setStartOfMonth(icu::Calendar& calendar)
{
    // Day 1 is set first and midnight after; getTime in setTimeOfDay reads both together.
    calendar.set(UCAL_DATE, 1);
    return setTimeOfDay(calendar, 0);
}

} // namespace QSCore::IcuCalendar
