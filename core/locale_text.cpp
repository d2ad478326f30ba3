/*
 * Formats dates, numbers, percents and lists through ICU, and falls back to Qt, a fixed text or an
 * empty string when ICU cannot build a formatter. Dates take one of two paths. Functions given a
 * Calendar use ICU's default locale tagged with its calendar type, then swap in a calendar for its
 * time zone. The user-zone functions use Qt's default locale and ICU's default zone. Functions
 * given a QLocale map it through icuLocale, and each call builds and frees its own formatter.
 */
#include "locale_text.h"

#include "core/icu_calendar.h"
#include "core/icu_text.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/listformatter.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace QSCore::LocaleText {

namespace {

using IcuCalendar::toUDate;

// ICU keeps its own locale data, so the forms do not depend on which C
// library locales the computer happens to have.
icu::Locale icuLocale(const QLocale& locale)
{
    // Qt's "C" locale has no language of its own and writes dates the
    // American English way; ICU would take it for its root locale, which
    // writes them year first.
    const QByteArray name = locale.language() == QLocale::C ? QByteArray("en_US") : locale.name().toLatin1();
    return icu::Locale::createFromName(name.constData());
}

// The user's locale with the calendar system asked for.
icu::Locale localeWith(const Calendar& calendar)
{
    // The default locale is copied, so adding the calendar keyword leaves ICU's process-wide
    // default as it was.
    icu::Locale locale = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    locale.setKeywordValue("calendar", calendar.type.toLatin1().constData(), status);
    return locale;
}

std::unique_ptr<icu::Calendar> makeCalendar(const Calendar& calendar)
{
    UErrorCode status = U_ZERO_ERROR;
    // createInstance takes ownership of the zone built from the caller's zone ID.
    std::unique_ptr<icu::Calendar> result(icu::Calendar::createInstance(
        icu::TimeZone::createTimeZone(toIcu(calendar.timeZoneID)), localeWith(calendar), status));
    if (U_FAILURE(status) || !result) {
        // The status is cleared so that the earlier failure does not stop the second attempt, a
        // calendar in GMT with the default locale's own calendar system. GMT is cloned because the
        // shared GMT object belongs to ICU and would otherwise be adopted.
        status = U_ZERO_ERROR;
        result.reset(icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale::getDefault(), status));
    }
    return result;
}

QString formatInCalendar(icu::DateFormat* rawFormat, Date date, const Calendar& calendar)
{
    // This takes ownership of the factory's raw result at once, so it is freed on every return; a
    // null formatter writes an empty string.
    const std::unique_ptr<icu::DateFormat> formatter(rawFormat);
    if (!formatter)
        return {};
    // adoptCalendar takes ownership, hence release(); the adopted calendar sets both the calendar
    // system and the caller's time zone.
    formatter->adoptCalendar(makeCalendar(calendar).release());
    icu::UnicodeString text;
    formatter->format(toUDate(date), text);
    return fromIcu(text);
}

// No calendar is adopted here, so the date is written in ICU's default time zone and the user
// locale's calendar.
QString formatInUserZone(std::unique_ptr<icu::DateFormat> formatter, Date date)
{
    if (!formatter)
        return {};
    icu::UnicodeString text;
    formatter->format(toUDate(date), text);
    return fromIcu(text);
}

icu::Locale userLocale()
{
    return icuLocale(QLocale());
}

// The format stays owned by the caller; without one, Qt writes the value in the given locale
// instead.
QString formatNumber(icu::NumberFormat* format, double value, const QLocale& locale)
{
    if (!format)
        return locale.toString(value);
    icu::UnicodeString text;
    format->format(value, text);
    return fromIcu(text);
}

// The locale's pattern for a day with its month abbreviated and its year.
std::optional<icu::UnicodeString> writtenDatePattern(const icu::Locale& where)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> patterns(icu::DateTimePatternGenerator::createInstance(where, status));
    if (U_FAILURE(status))
        return std::nullopt;
    // "yMMMd" is a skeleton, and the generator puts year, abbreviated month and day in the
    // locale's order, giving "MMM d, y" for en_US.
    icu::UnicodeString pattern = patterns->getBestPattern(u"yMMMd", status);
    if (U_FAILURE(status))
        return std::nullopt;
    return pattern;
}

} // namespace

QString abbreviatedDate(Date date, const Calendar& calendar)
{
    return formatInCalendar(icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, localeWith(calendar)), date,
                            calendar);
}

QString abbreviatedDateTime(Date date, const Calendar& calendar)
{
    return formatInCalendar(icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort,
                                                                    localeWith(calendar)),
                            date, calendar);
}

QString shortTime(Date date, const Calendar& calendar)
{
    return formatInCalendar(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, localeWith(calendar)), date,
                            calendar);
}

QStringList shortWeekdaySymbols(const Calendar& calendar)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(localeWith(calendar), status);
    QStringList result;
    int32_t count = 0;
    // A full list reports 8 entries, because entry 0 is skipped, so only then do seven names come
    // out.
    const icu::UnicodeString* names = U_SUCCESS(status) ? symbols.getShortWeekdays(count) : nullptr;
    // ICU's list starts with an empty entry so that UCAL_SUNDAY (1) indexes Sunday.
    for (int32_t index = 1; names && index < count && result.size() < 7; ++index)
        result.append(fromIcu(names[index]));
    static const QStringList fallback = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // Anything short of seven names, failed symbols included, yields the fixed English names.
    return result.size() == 7 ? result : fallback;
}

QString monthDay(Date date)
{
    UErrorCode status = U_ZERO_ERROR;
    // Creation failure gives an empty string rather than a fallback form.
    std::unique_ptr<icu::DateFormat> formatter(icu::DateFormat::createInstanceForSkeleton(u"MMMd", userLocale(), status));
    return U_FAILURE(status) ? QString() : formatInUserZone(std::move(formatter), date);
}

QString abbreviated(Date date)
{
    return formatInUserZone(
        std::unique_ptr<icu::DateFormat>(icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, userLocale())), date);
}

QString abbreviatedWithTime(Date date)
{
    return formatInUserZone(std::unique_ptr<icu::DateFormat>(icu::DateFormat::createDateTimeInstance(
                                icu::DateFormat::kMedium, icu::DateFormat::kShort, userLocale())),
                            date);
}

QString weekRange(Date start, Date end)
{
    // The end is exclusive, so one second before it falls on the week's last day: a start of Mar 2
    // 00:00 and an end of Mar 9 00:00 print "Mar 2 – Mar 8".
    return monthDay(start) + QStringLiteral(" \u2013 ") + monthDay(end.addingSeconds(-1));
}

QString date(Date date, const QLocale& locale, const QTimeZone& timeZone)
{
    const icu::Locale where = icuLocale(locale);
    if (const auto pattern = writtenDatePattern(where)) {
        UErrorCode status = U_ZERO_ERROR;
        icu::SimpleDateFormat format(*pattern, where, status);
        if (U_SUCCESS(status)) {
            // The zone is set on the format itself, so the day written is the one in timeZone, not
            // in ICU's default zone.
            format.adoptTimeZone(icu::TimeZone::createTimeZone(toIcu(QString::fromUtf8(timeZone.id()))));
            icu::UnicodeString text;
            format.format(toUDate(date), text);
            return fromIcu(text);
        }
    }
    // Qt's short date form of the day in timeZone, used only when ICU yields no pattern.
    return locale.toString(date.toDateTime().toTimeZone(timeZone).date(), QLocale::ShortFormat);
}

QString dateFieldFormat(const QLocale& locale)
{
    const auto written = writtenDatePattern(icuLocale(locale));
    if (!written)
        return locale.dateFormat(QLocale::ShortFormat);
    const QString pattern = fromIcu(*written);

    // ICU's pattern letters, as runs, become Qt's; quoted text stays quoted
    // (both quote with apostrophes), and fields Qt has no letter for go.
    QString format;
    // For en_US's "MMM d, y": the run MMM stays MMM, the space is copied, d stays d, the comma and
    // space are copied, and y becomes yyyy, giving "MMM d, yyyy".
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar letter = pattern[i];
        if (letter == u'\'') {
            // This copies everything from the apostrophe through the next one; an unclosed quote
            // copies the rest, and an escaped "''" passes through as Qt also reads it.
            const qsizetype close = pattern.indexOf(u'\'', i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close + 1;
            format += pattern.mid(i, end - i);
            i = end;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == letter)
            ++run;
        i += run;
        switch (letter.unicode()) {
        case u'y':
            // A lone y is ICU's full year, so every run but two becomes yyyy.
            format += run == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            break;
        case u'M':
        case u'L':
            // Runs are capped at four, so ICU's narrow MMMMM becomes Qt's full month name.
            format += QString(int(std::min<qsizetype>(run, 4)), u'M');
            break;
        case u'd':
            format += run == 1 ? QStringLiteral("d") : QStringLiteral("dd");
            break;
        case u'E':
        case u'c':
            // Up to three letters give the abbreviated day name; longer runs give the full one.
            format += run <= 3 ? QStringLiteral("ddd") : QStringLiteral("dddd");
            break;
        default:
            // Non-letters such as spaces, commas and periods are copied at their run length, while
            // other letters are dropped.
            if (!letter.isLetter())
                format += QString(run, letter);
            break;
        }
    }
    return format;
}

QString number(double value, const QLocale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(icuLocale(locale), status));
    return formatNumber(U_SUCCESS(status) ? format.get() : nullptr, value, locale);
}

QString percent(double fraction, const QLocale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createPercentInstance(icuLocale(locale), status));
    if (U_SUCCESS(status) && format) {
        // A percent format scales by 100, so 0.456 rounds to "46%" in en_US.
        format->setMaximumFractionDigits(0);
        return formatNumber(format.get(), fraction, locale);
    }
    // This writes 0.456 as "46" plus Qt's percent sign, with no space in any locale.
    return locale.toString(fraction * 100, 'f', 0) + locale.percent();
}

QString list(const QStringList& items, const QLocale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::ListFormatter> format(icu::ListFormatter::createInstance(icuLocale(locale), status));
    if (U_FAILURE(status) || !format)
        return items.join(QStringLiteral(", "));
    std::vector<icu::UnicodeString> parts;
    parts.reserve(items.size());
    for (const QString& item : items)
        parts.push_back(toIcu(item));
    icu::UnicodeString text;
    // The same status carries the format error, and on failure the plain comma join is used.
    format->format(parts.data(), int32_t(parts.size()), text, status);
    return U_SUCCESS(status) ? fromIcu(text) : items.join(QStringLiteral(", "));
}

} // namespace QSCore::LocaleText
