/*
 * Formats dates through ICU in the user's Qt locale. It builds a new formatter on each call and
 * copies its UTF-16 output into a QString.
 */
#include "date_text.h"

#include <QLocale>
#include <memory>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace Quillstar::DateText {

namespace {

icu::Locale userLocale()
{
    // Qt's "C" locale writes dates the American English way; ICU would take
    // it for its root locale, which writes them year first.
    const QLocale locale;
    return locale.language() == QLocale::C ? icu::Locale("en_US") : icu::Locale(locale.name().toLatin1().constData());
}

QString format(std::unique_ptr<icu::DateFormat> formatter, QSCore::Date date)
{
    if (!formatter)
        return {};
    icu::UnicodeString text;
    // ICU takes milliseconds since the epoch, so the date's Unix seconds are scaled by 1000.
    formatter->format(date.unixSeconds() * 1000.0, text);
    // Both sides use UTF-16 code units, so the buffer is copied across as is, with its length.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace

QString monthDay(QSCore::Date date)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateFormat> formatter(icu::DateFormat::createInstanceForSkeleton(u"MMMd", userLocale(), status));
    // If the skeleton formatter cannot be made, an empty string is returned.
    return U_FAILURE(status) ? QString() : format(std::move(formatter), date);
}

QString abbreviated(QSCore::Date date)
{
    return format(std::unique_ptr<icu::DateFormat>(icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, userLocale())), date);
}

QString abbreviatedWithTime(QSCore::Date date)
{
    return format(std::unique_ptr<icu::DateFormat>(
                      icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort, userLocale())),
                  date);
}

QString weekRange(QSCore::Date start, QSCore::Date end)
{
    // The end is exclusive, so one second is taken off it: a week from Mar 2 00:00 to Mar 9 00:00
    // ends on Mar 8, not Mar 9.
    return monthDay(start) + QStringLiteral(" \u2013 ") + monthDay(end.addingSeconds(-1));
}

} // namespace Quillstar::DateText
