#include "ai_settings/currency_text.h"

#include <gtest/gtest.h>

using namespace Quillstar;

TEST(CurrencyText, DollarsAsTheUsersLocaleWritesMoney)
{
    const struct {
        const char* locale;
        const char* text;
    } cases[] = {
        {"en_US", "$3.50"},
        {"de_DE", "3,50\u00a0$"},
        {"en_GB", "US$3.50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CurrencyText::usd(3.5, QLocale(QString::fromLatin1(c.locale))), QString::fromUtf8(c.text)) << c.locale;
    EXPECT_EQ(CurrencyText::usd(1234.5, QLocale::c()), QStringLiteral("$1,234.50"));
}
