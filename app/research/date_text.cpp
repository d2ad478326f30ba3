/*
 * Formats dates and times with ICU in two families. The calendar-taking functions build a
 * formatter for the default ICU locale plus the calendar's "calendar" keyword, and format then
 * swaps in a calendar for the passed time zone, falling back to GMT and the default locale if that
 * calendar cannot be made. The user-zone functions take their locale from Qt's QLocale and format
 * with the formatter's own calendar and zone. Text crosses between QString and icu::UnicodeString
 * by copying UTF-16 code units both ways.
 */
#include "date_text.h"

#include <QLocale>

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace Quillstar::DateText {

namespace {

icu::UnicodeString unicode(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
}

QString qString(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// The user's locale with the calendar system asked for.
icu::Locale localeWith(const QSCore::Calendar& calendar)
{
    icu::Locale locale = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    // The status is not checked, so the locale is returned whether or not the keyword was
    // accepted.
    locale.setKeywordValue("calendar", calendar.type.toLatin1().constData(), status);
    return locale;
}

std::unique_ptr<icu::Calendar> makeCalendar(const QSCore::Calendar& calendar)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> result(
        icu::Calendar::createInstance(icu::TimeZone::createTimeZone(unicode(calendar.timeZoneID)), localeWith(calendar), status));
    // createInstance adopts the time zone it is given, so the shared GMT zone is cloned rather
    // than handed over.
    if (U_FAILURE(status) || !result) {
        status = U_ZERO_ERROR;
        result.reset(icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale::getDefault(), status));
    }
    return result;
}

QString format(icu::DateFormat* rawFormat, QSCore::Date date, const QSCore::Calendar& calendar)
{
    // Ownership is taken at once, so the formatter is deleted on every return path.
    const std::unique_ptr<icu::DateFormat> formatter(rawFormat);
    if (!formatter)
        return {};
    // adoptCalendar takes ownership, hence release; the formatter then uses the passed zone and
    // calendar system.
    formatter->adoptCalendar(makeCalendar(calendar).release());
    icu::UnicodeString text;
    // ICU's UDate counts milliseconds, so 1,700,000,000 seconds becomes 1,700,000,000,000.
    formatter->format(date.unixSeconds() * 1000.0, text);
    return qString(text);
}

icu::Locale userLocale()
{
    // Qt's "C" locale writes dates the American English way; ICU would take
    // it for its root locale, which writes them year first.
    const QLocale locale;
    // For example, a QLocale named "de_DE" becomes icu::Locale("de_DE"); only the C locale is
    // replaced.
    return locale.language() == QLocale::C ? icu::Locale("en_US") : icu::Locale(locale.name().toLatin1().constData());
}

// No calendar is adopted here, so the formatter keeps the zone and calendar it was created with.
QString formatInUserZone(std::unique_ptr<icu::DateFormat> formatter, QSCore::Date date)
{
    if (!formatter)
        return {};
    icu::UnicodeString text;
    formatter->format(date.unixSeconds() * 1000.0, text);
    return qString(text);
}

} // namespace

QString abbreviatedDate(QSCore::Date date, const QSCore::Calendar& calendar)
{
    return format(icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, localeWith(calendar)), date, calendar);
}

QString abbreviatedDateTime(QSCore::Date date, const QSCore::Calendar& calendar)
{
    return format(icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort,
                                                          localeWith(calendar)),
                  date, calendar);
}

QString shortTime(QSCore::Date date, const QSCore::Calendar& calendar)
{
    return format(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, localeWith(calendar)), date, calendar);
}

QStringList shortWeekdaySymbols(const QSCore::Calendar& calendar)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(localeWith(calendar), status);
    QStringList result;
    int32_t count = 0;
    const icu::UnicodeString* names = U_SUCCESS(status) ? symbols.getShortWeekdays(count) : nullptr;
    // ICU's list starts with an empty entry so that UCAL_SUNDAY (1) indexes Sunday.
    for (int32_t index = 1; names && index < count && result.size() < 7; ++index)
        result.append(qString(names[index]));
    static const QStringList fallback = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // Anything other than exactly seven names, including a failed lookup, yields the English
    // fallback.
    return result.size() == 7 ? result : fallback;
}

QSCore::Date todayAt(int hour, QSCore::Date now, const QSCore::Calendar& calendar)
{
    const std::unique_ptr<icu::Calendar> cal = makeCalendar(calendar);
    cal->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    cal->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    UErrorCode status = U_ZERO_ERROR;
    // The fields are changed on the day now falls on in the calendar's zone; for example, now at
    // 14:37:12 and hour 9 give 09:00:00.000 that day.
    cal->setTime(now.unixSeconds() * 1000.0, status);
    cal->set(UCAL_HOUR_OF_DAY, hour);
    cal->set(UCAL_MINUTE, 0);
    cal->set(UCAL_SECOND, 0);
    cal->set(UCAL_MILLISECOND, 0);
    const UDate time = cal->getTime(status);
    // On any ICU failure the caller gets now unchanged.
    return U_SUCCESS(status) ? QSCore::Date::fromUnixSeconds(time / 1000.0) : now;
}

QSCore::Calendar currentCalendar()
{
    return QSCore::Calendar::current();
}

QString monthDay(QSCore::Date date)
{
    UErrorCode status = U_ZERO_ERROR;
    // A skeleton lets the locale choose the order and punctuation of month and day.
    std::unique_ptr<icu::DateFormat> formatter(icu::DateFormat::createInstanceForSkeleton(u"MMMd", userLocale(), status));
    return U_FAILURE(status) ? QString() : formatInUserZone(std::move(formatter), date);
}

QString abbreviated(QSCore::Date date)
{
    return formatInUserZone(std::unique_ptr<icu::DateFormat>(icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, userLocale())), date);
}

QString abbreviatedWithTime(QSCore::Date date)
{
    return formatInUserZone(std::unique_ptr<icu::DateFormat>(
                      icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort, userLocale())),
                  date);
}

QString weekRange(QSCore::Date start, QSCore::Date end)
{
    // end is exclusive, so a week from Mar 2 00:00 to Mar 9 00:00 reads "Mar 2 – Mar 8".
    return monthDay(start) + QStringLiteral(" \u2013 ") + monthDay(end.addingSeconds(-1));
}

} // namespace Quillstar::DateText
