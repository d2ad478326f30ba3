#include "connection_limit.h"

#include "core/icu_text.h"
#include "core/wall_clock.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <charconv>
#include <memory>
#include <optional>

namespace QSCore {

namespace {

// A provider that names a wait longer than a year is not believed: such a
// text is a slip or a hostile reply, and holding the connection for it would
// lock the user out. The fixed wait applies instead.
constexpr qint64 longestBelievedWait = 366LL * 86'400;

// The pattern's first match in the text, or nothing.
std::unique_ptr<icu::RegexMatcher> firstMatch(const char16_t* pattern, const icu::UnicodeString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    auto matcher = std::make_unique<icu::RegexMatcher>(icu::UnicodeString(pattern), text, 0, status);
    if (U_FAILURE(status) || !matcher->find(status) || U_FAILURE(status))
        return nullptr;
    return matcher;
}

QString group(icu::RegexMatcher& matcher, int32_t index)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = matcher.group(index, status);
    if (U_FAILURE(status))
        return {};
    return fromIcu(text);
}

// Decimal digits as a number; nothing when they do not fit.
std::optional<qint64> number(const QString& digits)
{
    const QByteArray ascii = digits.toLatin1();
    qint64 value = 0;
    const auto [end, error] = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), value);
    if (error != std::errc() || end != ascii.constData() + ascii.size())
        return std::nullopt;
    return value;
}

std::optional<qint64> waitSeconds(const icu::UnicodeString& text)
{
    // Only ASCII digits: a Unicode \d would let other scripts' digits through.
    const auto match = firstMatch(u"in\\s+([0-9]+)\\s*(second|sec|minute|min|hour|hr|day)", text);
    if (!match)
        return std::nullopt;
    const std::optional<qint64> count = number(group(*match, 1));
    const QString unit = group(*match, 2);
    const qint64 perUnit = unit.startsWith(u"sec") ? 1
                           : unit.startsWith(u"min") ? 60
                           : unit == u"hour" || unit == u"hr" ? 3'600
                                                               : 86'400;
    if (!count || *count > longestBelievedWait / perUnit)
        return std::nullopt;
    return *count * perUnit;
}

std::optional<Date> clockTime(const icu::UnicodeString& text, Date now, const Calendar& calendar)
{
    const auto match = firstMatch(
        u"(?:resets?|reset at|back at|until)\\s*(?:at\\s*)?([0-9]{1,2})(?::([0-9]{2}))?\\s*(am|pm)", text);
    if (!match)
        return std::nullopt;
    const std::optional<qint64> hour = number(group(*match, 1));
    const QString minuteText = group(*match, 2);
    const std::optional<qint64> minute = minuteText.isEmpty() ? std::optional<qint64>(0) : number(minuteText);
    // "3:99pm" or "27pm" names no time of day.
    if (!hour || !minute || *hour > 23 || *minute > 59)
        return std::nullopt;
    const int hourOfDay = int(*hour % 12) + (group(*match, 3) == u"pm" ? 12 : 0);
    return WallClock::next(now, hourOfDay, int(*minute), calendar);
}

} // namespace

ConnectionLimit ConnectionLimit::estimate(const AIConnection& connection, const QString& message, Date now,
                                          const Calendar& calendar)
{
    const icu::UnicodeString lowered = toIcu(message.toLower());
    Date availableAfter =
        now.addingSeconds(connection.mode == ConnectionMode::plan ? planWaitSeconds : apiKeyWaitSeconds);
    if (const auto seconds = waitSeconds(lowered))
        availableAfter = now.addingSeconds(double(*seconds));
    else if (const auto time = clockTime(lowered, now, calendar))
        availableAfter = *time;
    return {connection.id, now, availableAfter, message};
}

} // namespace QSCore
