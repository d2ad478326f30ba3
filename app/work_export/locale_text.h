#pragma once

#include "core/date.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>

namespace Quillstar {

// Values written the way the user's locale writes them, where Qt has no
// matching form: the abbreviated date, the default number and percent
// styles, and lists joined in the user's language.
namespace LocaleText {

// Month abbreviation, day and year in the locale's order and calendar
// ("Jan 5, 2025", "5. Jan. 2025"), the day as it is in `timeZone`.
QString date(QSCore::Date date, const QLocale& locale, const QTimeZone& timeZone);
// Grouped, at most three fraction digits ("1,234.5", "1.234,5").
QString number(double value, const QLocale& locale);
// Rounded to a whole percent ("45%", "45 %").
QString percent(double fraction, const QLocale& locale);
// "a, b, and c" / "a, b und c".
QString list(const QStringList& items, const QLocale& locale);

} // namespace LocaleText

} // namespace Quillstar
