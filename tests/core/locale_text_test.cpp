#include "core/locale_text.h"
#include "tests/support/test_dates.h"

#include <gtest/gtest.h>

#include <functional>

using namespace QSCore;

// Qt's "C" locale has no language of its own: dates, numbers and lists
// written for it, in the locale passed or the user's own, read as American
// English rather than as ICU's root locale.
TEST(LocaleText, TheCLocaleWritesAsAmericanEnglish)
{
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    const QLocale cLocale = QLocale::c();
    const Date sunday = at("2025-03-02T12:00:00"); // on the user's own clock
    const Date utcSunday = at("2025-03-02T12:00:00Z");
    const struct Case {
        const char* what;
        std::function<QString()> text;
        const char* expected;
    } cases[] = {
        {"date", [&] { return LocaleText::date(utcSunday, cLocale, QTimeZone::utc()); }, "Mar 2, 2025"},
        {"number", [&] { return LocaleText::number(1234.5, cLocale); }, "1,234.5"},
        {"percent", [&] { return LocaleText::percent(0.452, cLocale); }, "45%"},
        {"list", [&] { return LocaleText::list({"a", "b", "c"}, cLocale); }, "a, b, and c"},
        {"monthDay", [&] { return LocaleText::monthDay(sunday); }, "Mar 2"},
        {"abbreviated", [&] { return LocaleText::abbreviated(sunday); }, "Mar 2, 2025"},
        {"weekRange", [&] { return LocaleText::weekRange(sunday, sunday.addingSeconds(7 * 86400)); },
         "Mar 2 \u2013 Mar 9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text(), QString::fromUtf8(c.expected)) << c.what;
    QLocale::setDefault(saved);
}

// Date fields show a day as the lines beside them write it.
TEST(LocaleText, DateFieldsUseTheFormOfWrittenDates)
{
    const struct Case {
        QLocale locale;
        const char* format;
    } cases[] = {
        {QLocale::c(), "MMM d, yyyy"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "MMM d, yyyy"},
        {QLocale(QLocale::German, QLocale::Germany), "d. MMM yyyy"},
        {QLocale(QLocale::French, QLocale::France), "d MMM yyyy"},
    };
    const Date day = at("2025-03-02T12:00:00Z");
    for (const Case& c : cases) {
        const QString format = LocaleText::dateFieldFormat(c.locale);
        EXPECT_EQ(format, QString::fromUtf8(c.format)) << c.locale.name().toStdString();
        if (c.locale.language() == QLocale::C || c.locale.language() == QLocale::English) {
            EXPECT_EQ(c.locale.toString(QDate(2025, 3, 2), format), LocaleText::date(day, c.locale, QTimeZone::utc()));
        }
    }
}
