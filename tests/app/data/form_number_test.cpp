/*
 * Checks how form fields turn text into numbers and numbers back into text. Parsing accepts only a
 * whole string in C number syntax, and fields tell empty text from invalid text. Writing gives the
 * shortest text that parses back to the same value.
 */
#include "data/form_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Quillstar;

namespace {

// One parsing case; an empty value means the text must be rejected.
struct ParseCase {
    const char* text;
    std::optional<double> value; // nothing: not a number
};

TEST(FormNumber, ReadsTheWholeTextTheCWayOrNothing)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Any surrounding whitespace, a comma decimal or a non-ASCII digit rejects the text. Hex, the
    // inf and infinity words, and overflow to infinity are read as the C library's conversion
    // reads them.
    const ParseCase cases[] = {
        {"2.5", 2.5},      {"1e-3", 0.001},         {"-0", -0.0},         {"+4", 4},
        {"0x10", 16},      {"inf", inf},            {"-Infinity", -inf},  {"1e400", inf},
        {"", std::nullopt}, {" 5", std::nullopt},   {"5 ", std::nullopt}, {"\t5", std::nullopt},
        {"1,5", std::nullopt}, {"abc", std::nullopt}, {"5$", std::nullopt}, {"٣", std::nullopt},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = FormNumber::parse(QString::fromUtf8(c.text));
        ASSERT_EQ(value.has_value(), c.value.has_value());
        if (value) {
            EXPECT_EQ(*value, *c.value);
            // Checked separately because -0 equals 0, so only the sign bit shows that -0 kept its
            // sign.
            EXPECT_EQ(std::signbit(*value), std::signbit(*c.value));
        }
    }
    EXPECT_TRUE(std::isnan(*FormNumber::parse(QStringLiteral("nan"))));
    // An embedded null would end C parsing at 5, so the whole text is refused instead.
    EXPECT_FALSE(FormNumber::parse(QStringLiteral("5") + QChar(0) + QStringLiteral("1")));
}

TEST(FormNumber, AFieldIsEmptyANumberOrInvalid)
{
    // Empty text is neither invalid nor a number, while a single space is invalid.
    EXPECT_FALSE(FormNumber::field(QString()).invalid);
    EXPECT_FALSE(FormNumber::field(QString()).value);
    EXPECT_EQ(FormNumber::field(QStringLiteral("3")).value, 3.0);
    EXPECT_TRUE(FormNumber::field(QStringLiteral(" ")).invalid);
}

struct TextCase {
    double value;
    const char* text;
};

TEST(FormNumber, WritesTheShortestTextThatReadsBack)
{
    // Whole numbers keep a trailing .0, and very small or very large values switch to exponent
    // form with at least two exponent digits.
    const TextCase cases[] = {
        {20, "20.0"},          {0.5, "0.5"},           {3.25, "3.25"},   {0.1, "0.1"},
        {1e-5, "1e-05"},       {1.5e-5, "1.5e-05"},    {0.0001, "0.0001"}, {0.00012, "0.00012"},
        {1234567.0, "1234567.0"}, {1e16, "1e+16"},     {1.25e100, "1.25e+100"}, {-2.5, "-2.5"},
        {0, "0.0"},            {-0.0, "-0.0"},         {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(FormNumber::text(c.value), QString::fromLatin1(c.text)) << c.text;
        // The round trip is checked only for finite values; inf is written but not read back.
        if (std::isfinite(c.value))
            EXPECT_EQ(FormNumber::parse(FormNumber::text(c.value)), c.value) << c.text;
    }
    EXPECT_EQ(FormNumber::text(std::optional<double>()), QString());
}

} // namespace
