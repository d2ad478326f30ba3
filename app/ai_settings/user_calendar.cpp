/*
 * Finds month boundaries with ICU. Each month() call builds a fresh ICU calendar from the stored
 * type and zone id, so a UserCalendar is a plain value that holds no ICU state. The date is placed
 * in that calendar and moved to the first instant of its month. The calendar is then moved one
 * month on to the next first instant, and both instants are converted back to Date.
 */
#include "user_calendar.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>

namespace Quillstar {

namespace {

icu::UnicodeString unicode(const QString& text)
{
    // QString and icu::UnicodeString both hold UTF-16, so the code units are passed across as they
    // are.
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
}

QString qString(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

std::unique_ptr<icu::Calendar> makeCalendar(const QString& type, const QString& zoneID)
{
    UErrorCode status = U_ZERO_ERROR;
    // The calendar type travels as a locale keyword on the undetermined locale, for example
    // "und@calendar=persian".
    const QByteArray name = "und@calendar=" + type.toLatin1();
    const icu::Locale locale = icu::Locale::createFromName(name.constData());
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::TimeZone::createTimeZone(unicode(zoneID)), locale, status));
    // If ICU reports failure or returns nothing, a root-locale calendar in GMT is used instead, so
    // callers never get a null calendar.
    if (U_FAILURE(status) || !calendar) {
        status = U_ZERO_ERROR;
        calendar.reset(icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale::getRoot(), status));
    }
    // Where daylight saving time makes midnight happen twice, the month starts
    // at the first; where it skips midnight, at the moment the clocks jump.
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    return calendar;
}

// The first instant of the calendar's current month.
UDate startOfMonth(icu::Calendar& calendar)
{
    UErrorCode status = U_ZERO_ERROR;
    // Only the day and time-of-day fields are reset, so the year, month and era stay those of the
    // time set before.
    calendar.set(UCAL_DATE, 1);
    calendar.set(UCAL_HOUR_OF_DAY, 0);
    calendar.set(UCAL_MINUTE, 0);
    calendar.set(UCAL_SECOND, 0);
    calendar.set(UCAL_MILLISECOND, 0);
    return calendar.getTime(status);
}

QSCore::Date fromUDate(UDate milliseconds)
{
    return QSCore::Date::fromUnixSeconds(milliseconds / 1000.0);
}

} // namespace

UserCalendar::UserCalendar(QString calendarType, QString timeZoneID)
    : m_calendarType(std::move(calendarType)), m_timeZoneID(std::move(timeZoneID))
{
}

UserCalendar UserCalendar::current()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icu::Locale::getDefault(), status));
    const QString type =
        U_SUCCESS(status) && calendar ? QString::fromLatin1(calendar->getType()) : QStringLiteral("gregorian");
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString zoneID;
    if (zone)
        zone->getID(zoneID);
    return UserCalendar(type, zone ? qString(zoneID) : QStringLiteral("UTC"));
}

UserCalendar::Month UserCalendar::month(QSCore::Date date) const
{
    const std::unique_ptr<icu::Calendar> calendar = makeCalendar(m_calendarType, m_timeZoneID);
    UErrorCode status = U_ZERO_ERROR;
    // UDate counts milliseconds since the Unix epoch, hence the factor of 1000 here and the
    // division in fromUDate.
    calendar->setTime(date.unixSeconds() * 1000.0, status);
    const UDate start = startOfMonth(*calendar);
    // One month on, then the start of that month, gives the exclusive end. For 15 March this
    // yields 1 March 00:00 and 1 April 00:00, local time.
    calendar->add(UCAL_MONTH, 1, status);
    const UDate end = startOfMonth(*calendar);
    return {fromUDate(start), fromUDate(end)};
}

} // namespace Quillstar
