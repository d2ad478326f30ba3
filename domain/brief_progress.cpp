/*
 * Formats the progress of a design brief from its step, the instant that step began and the usual
 * length of the writing step, always measured against a `now` the caller passes in.
 */
#include "brief_progress.h"

#include <algorithm>
#include <cmath>

namespace QSCore {

namespace {

constexpr auto takingLonger = "Taking longer than usual";
constexpr auto lessThanAMinute = "Less than a minute left";

QString wholeNumber(double value)
{
    return QString::number(value, 'f', 0);
}

} // namespace

QString BriefProgress::stepLabel() const
{
    return title(step) + QStringLiteral(", step ") + QString::number(number(step)) + QStringLiteral(" of 3");
}

std::optional<double> BriefProgress::writingFraction(Date now) const
{
    if (step != BriefStep::writing || !typicalSeconds || !(*typicalSeconds > 0))
        return std::nullopt;
    const double fraction = now.secondsSince(stepStartedAt) / *typicalSeconds;
    // A `now` before the step's start, or a NaN, shows as 0 rather than as a negative fraction.
    if (!(fraction > 0))
        return 0.0;
    // With a usual length of 120 s, 60 s in gives 0.5, and 200 s in stays at 0.95.
    return std::min(fraction, 0.95);
}

std::optional<QString> BriefProgress::timing(Date now) const
{
    if (step != BriefStep::writing)
        return std::nullopt;
    double elapsed = now.secondsSince(stepStartedAt);
    if (!(elapsed > 0))
        elapsed = 0;

    if (typicalSeconds && *typicalSeconds > 0) {
        const double remaining = *typicalSeconds - elapsed;
        if (!(remaining > 0))
            return QString::fromLatin1(takingLonger);
        // Example: 300 s usual and 100 s in leave 200 s, shown as "About 4 min left"; exactly 60 s
        // left already reads as less than a minute.
        if (remaining <= 60)
            return QString::fromLatin1(lessThanAMinute);
        return QStringLiteral("About ") + wholeNumber(std::ceil(remaining / 60)) + QStringLiteral(" min left");
    }

    // Dates read from a file can lie absurdly far apart; keep the text finite.
    const double seconds = std::floor(std::min(elapsed, 1e15));
    if (seconds < 60)
        return wholeNumber(seconds) + QStringLiteral("s so far");
    const double minutes = std::floor(seconds / 60);
    return wholeNumber(minutes) + QStringLiteral("m ") + wholeNumber(seconds - minutes * 60) + QStringLiteral("s so far");
}

} // namespace QSCore
