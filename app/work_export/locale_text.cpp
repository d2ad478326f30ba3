/*
 * Formats dates, numbers, percentages and lists for a QLocale through ICU. Each function builds a
 * fresh ICU formatter and falls back to QLocale, or to a plain join, when ICU fails.
 */
#include "locale_text.h"

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/listformatter.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>
#include <vector>

namespace Quillstar::LocaleText {

namespace {

// ICU keeps its own locale data, so the forms do not depend on which C
// library locales the computer happens to have.
icu::Locale icuLocale(const QLocale& locale)
{
    // The C locale has no language of its own: English stands in for it.
    const QByteArray name = locale.language() == QLocale::C ? QByteArray("en_US") : locale.name().toLatin1();
    return icu::Locale::createFromName(name.constData());
}

QString toQString(const icu::UnicodeString& text)
{
    // Both string types hold UTF-16, so the buffer is copied as-is; length counts UTF-16 units,
    // not characters.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::UnicodeString toUnicode(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

QString formatNumber(icu::NumberFormat* format, double value, const QLocale& locale)
{
    if (!format)
        return locale.toString(value);
    icu::UnicodeString text;
    format->format(value, text);
    return toQString(text);
}

} // namespace

QString date(QSCore::Date date, const QLocale& locale, const QTimeZone& timeZone)
{
    const icu::Locale where = icuLocale(locale);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> patterns(icu::DateTimePatternGenerator::createInstance(where, status));
    if (U_SUCCESS(status)) {
        // yMMMd is a skeleton, not a pattern: the generator orders year, abbreviated month and
        // day, and adds the separators the locale uses.
        const icu::UnicodeString pattern = patterns->getBestPattern(u"yMMMd", status);
        icu::SimpleDateFormat format(pattern, where, status);
        if (U_SUCCESS(status)) {
            // The zone is named by its id, and adoptTimeZone gives ownership of the new zone to
            // the format.
            format.adoptTimeZone(icu::TimeZone::createTimeZone(toUnicode(QString::fromUtf8(timeZone.id()))));
            icu::UnicodeString text;
            // ICU dates are milliseconds since the epoch, hence the factor of 1000.
            format.format(date.unixSeconds() * 1000.0, text);
            return toQString(text);
        }
    }
    // Reached when either ICU step fails; it shows the same date in the same time zone in
    // QLocale's short form.
    return locale.toString(date.toDateTime().toTimeZone(timeZone).date(), QLocale::ShortFormat);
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
        // No decimals: 0.256 becomes 26% rather than 25.6%.
        format->setMaximumFractionDigits(0);
        return formatNumber(format.get(), fraction, locale);
    }
    // The same shape without ICU: 0.256 gives 25.6, rounded to 26, followed by the locale's
    // percent sign.
    return locale.toString(fraction * 100, 'f', 0) + locale.percent();
}

QString list(const QStringList& items, const QLocale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::ListFormatter> format(icu::ListFormatter::createInstance(icuLocale(locale), status));
    // Without ICU, the items are joined with commas alone, so the locale's final conjunction is
    // lost: a, b, c.
    if (U_FAILURE(status) || !format)
        return items.join(QStringLiteral(", "));
    std::vector<icu::UnicodeString> parts;
    parts.reserve(items.size());
    for (const QString& item : items)
        parts.push_back(toUnicode(item));
    icu::UnicodeString text;
    format->format(parts.data(), int32_t(parts.size()), text, status);
    return U_SUCCESS(status) ? toQString(text) : items.join(QStringLiteral(", "));
}

} // namespace Quillstar::LocaleText
