/*
 * Formats a dollar amount with ICU's currency formatter for the given locale, with the currency
 * pinned to USD. When ICU cannot build the formatter or set the currency, it falls back to "US$"
 * and two decimals.
 */
#include "currency_text.h"

#include "core/icu_text.h"

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <memory>

namespace Quillstar::CurrencyText {

QString usd(double amount, const QLocale& locale)
{
    // The C locale has no language of its own: English stands in for it.
    const QByteArray name = locale.language() == QLocale::C ? QByteArray("en_US") : locale.name().toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createCurrencyInstance(icu::Locale::createFromName(name.constData()), status));
    if (U_SUCCESS(status) && format) {
        // A currency instance starts with the locale's own currency, which would be euros for
        // de_DE, so USD is set explicitly.
        format->setCurrency(u"USD", status);
        if (U_SUCCESS(status)) {
            icu::UnicodeString text;
            format->format(amount, text);
            return QSCore::fromIcu(text);
        }
    }
    // For example, 3.5 gives "US$3.50".
    return QStringLiteral("US$") + QString::number(amount, 'f', 2);
}

} // namespace Quillstar::CurrencyText
