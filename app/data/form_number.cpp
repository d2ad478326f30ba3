#include "form_number.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace Quillstar::FormNumber {

namespace {

// The "C" locale, made once: strtod_l reads with it whatever locale the
// application set from the environment.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

bool isLeadingSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Below this magnitude, and from 2^53 on, a number is written with an exponent.
constexpr double smallest = 1e-4;
constexpr double largest = 9007199254740992.0;

} // namespace

std::optional<double> parse(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // A NUL inside the text would end the conversion early: it cannot consume everything.
    if (bytes.isEmpty() || isLeadingSpace(bytes.front()) || bytes.contains('\0'))
        return std::nullopt;
    char* end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cLocale());
    if (end != bytes.constData() + bytes.size())
        return std::nullopt;
    return value;
}

Field field(const QString& text)
{
    if (text.isEmpty())
        return {};
    const auto value = parse(text);
    return value ? Field{false, value} : Field{true, std::nullopt};
}

QString text(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    if (value == 0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");

    // The shortest digits that read back as the value, and their exponent.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string scientific(buffer, written.ptr);
    const std::size_t e = scientific.find('e');
    std::string mantissa = scientific.substr(0, e);
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    const bool negative = mantissa.front() == '-';
    if (negative)
        mantissa.erase(0, 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.')
            digits += c;

    std::string result = negative ? "-" : "";
    const double magnitude = std::fabs(value);
    if (magnitude < smallest || magnitude >= largest) {
        result += digits.substr(0, 1);
        if (digits.size() > 1)
            result += '.' + digits.substr(1);
        const int shown = std::abs(exponent);
        result += exponent < 0 ? "e-" : "e+";
        if (shown < 10)
            result += '0';
        result += std::to_string(shown);
    } else if (exponent < 0) {
        result += "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    } else if (std::size_t(exponent) + 1 >= digits.size()) {
        result += digits + std::string(std::size_t(exponent) + 1 - digits.size(), '0') + ".0";
    } else {
        result += digits.substr(0, std::size_t(exponent) + 1) + '.' + digits.substr(std::size_t(exponent) + 1);
    }
    return QString::fromLatin1(result.c_str());
}

QString text(const std::optional<double>& value)
{
    return value ? text(*value) : QString();
}

} // namespace Quillstar::FormNumber
