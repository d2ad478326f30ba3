#include "calendar.h"

#include "core/icu_calendar.h"
#include "core/icu_text.h"

#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>

namespace QSCore {

Calendar Calendar::current()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icu::Locale::getDefault(), status));
    const QString calendarType =
        U_SUCCESS(status) && calendar ? QString::fromLatin1(calendar->getType()) : QStringLiteral("gregorian");
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString zoneID;
    if (zone)
        zone->getID(zoneID);
    return Calendar{calendarType, zone ? fromIcu(zoneID) : QStringLiteral("UTC")};
}

Calendar::Month Calendar::month(Date date) const
{
    using IcuCalendar::fromUDate;
    // Where daylight saving time makes midnight happen twice, the month starts
    // at the first; where it skips midnight, at the moment the clocks jump.
    const std::unique_ptr<icu::Calendar> calendar = IcuCalendar::make(type, timeZoneID);
    // Without a calendar no usage can be placed in a month: the month is empty.
    if (!calendar)
        return {date, date};
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(IcuCalendar::toUDate(date), status);
    const std::optional<UDate> start = IcuCalendar::setStartOfMonth(*calendar);
    calendar->add(UCAL_MONTH, 1, status);
    const std::optional<UDate> end = IcuCalendar::setStartOfMonth(*calendar);
    if (U_FAILURE(status) || !start || !end)
        return {date, date};
    return {fromUDate(*start), fromUDate(*end)};
}

} // namespace QSCore
