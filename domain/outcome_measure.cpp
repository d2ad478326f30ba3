#include "outcome_measure.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace QSCore::OutcomeMeasure {

namespace {

const QString tooFew =
    QStringLiteral("There were %1 reviews in the four weeks before and %2 after, which is too few to judge.");
const QString problemsMoved = QStringLiteral("The problems this work targeted went from %1 of reviews to %2.");
const QString ratingMoved = QStringLiteral("Average rating went from %1 to %2.");
const QString metricMoved = QStringLiteral("%1 went from %2 to %3.");

// The shares must move by this much before the themes decide.
constexpr double shareNoise = 0.05;
constexpr double shareImproved = 0.75;
constexpr double shareWorse = 1.25;
constexpr double ratingStep = 0.2;
constexpr double metricStep = 0.15;

// The mean of the ratings present; nothing when no item carries one. Summed
// in floating point: exact for any real count of star ratings, and a stored
// rating far outside 1 to 5 cannot overflow the sum.
std::optional<double> average(const QList<UserVoiceItem>& items)
{
    double sum = 0;
    qint64 count = 0;
    for (const UserVoiceItem& item : items) {
        if (!item.rating)
            continue;
        sum += double(*item.rating);
        ++count;
    }
    if (count == 0)
        return std::nullopt;
    return sum / double(count);
}

// The fraction of the items that belong to one of the themes.
double share(const QList<UserVoiceItem>& items, const QSet<QUuid>& ids)
{
    const auto inThemes = std::count_if(items.begin(), items.end(), [&](const UserVoiceItem& item) {
        return item.themeID && ids.contains(*item.themeID);
    });
    return double(inThemes) / double(std::max<qsizetype>(items.size(), 1));
}

QString percent(double fraction)
{
    // std::round takes halves away from zero: 0.125 is 13%.
    return QString::number(qint64(std::round(fraction * 100))) + u'%';
}

// The value as printf's "%.1f" writes it in the C locale: an exact half
// rounds to the even digit (4.25 is "4.2"), where QString::number would round
// it up. std::to_chars gives that form whatever the process locale is.
QString oneDecimal(double value)
{
    char buffer[512]; // room for the longest finite double in this form
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    if (written.ec != std::errc())
        return QString::number(value, 'f', 1);
    return QString::fromLatin1(buffer, written.ptr - buffer);
}

// The value truncated toward zero, as a decimal integer; nothing when it is
// not finite or its whole part lies outside the 64-bit range.
std::optional<QString> wholePart(double value)
{
    const double whole = std::trunc(value);
    if (!std::isfinite(whole) || whole < -9223372036854775808.0 || whole >= 9223372036854775808.0)
        return std::nullopt;
    return QString::number(qint64(whole));
}

} // namespace

std::optional<WorkOutcome> measure(const RoadmapItem& item, const std::optional<QUuid>& surfaceID,
                                   const QList<UserVoiceItem>& reviews, const QSet<QUuid>& problemThemeIDs, Date now)
{
    const std::optional<Date> measurableAt = item.measurableAt();
    if (!item.shippedAt || !measurableAt || now < *measurableAt)
        return std::nullopt;
    const Date shipped = *item.shippedAt;
    const Date beforeStart = shipped.addingSeconds(-windowSeconds);

    QList<UserVoiceItem> before;
    QList<UserVoiceItem> after;
    for (const UserVoiceItem& review : reviews) {
        if (review.productID != item.productID || (surfaceID && review.surfaceID != *surfaceID))
            continue;
        if (beforeStart <= review.reviewedAt && review.reviewedAt < shipped)
            before.append(review);
        else if (shipped <= review.reviewedAt && review.reviewedAt < *measurableAt)
            after.append(review);
    }

    WorkOutcome outcome{item.lineageID, item.productID, OutcomeVerdict::notEnoughData, QString(),
                        before.size(),  after.size(),   average(before),           average(after),
                        std::nullopt,   std::nullopt,   now};
    if (before.size() < minimumReviews || after.size() < minimumReviews) {
        outcome.summary = tooFew.arg(before.size()).arg(after.size());
        return outcome;
    }

    QStringList sentences;
    std::optional<OutcomeVerdict> verdict;
    if (!problemThemeIDs.isEmpty()) {
        const double p = share(before, problemThemeIDs);
        const double q = share(after, problemThemeIDs);
        outcome.problemShareBefore = p;
        outcome.problemShareAfter = q;
        if (p > 0 || q > 0) {
            sentences.append(problemsMoved.arg(percent(p), percent(q)));
            if (std::abs(q - p) >= shareNoise) {
                if (q <= shareImproved * p)
                    verdict = OutcomeVerdict::improved;
                else if (q >= shareWorse * p)
                    verdict = OutcomeVerdict::worse;
            }
        }
    }

    if (outcome.ratingBefore && outcome.ratingAfter) {
        const double ratingBefore = *outcome.ratingBefore;
        const double ratingAfter = *outcome.ratingAfter;
        sentences.append(ratingMoved.arg(oneDecimal(ratingBefore), oneDecimal(ratingAfter)));
        if (!verdict) {
            if (ratingAfter - ratingBefore >= ratingStep)
                verdict = OutcomeVerdict::improved;
            else if (ratingBefore - ratingAfter >= ratingStep)
                verdict = OutcomeVerdict::worse;
        }
    }

    outcome.verdict = verdict.value_or(OutcomeVerdict::noChange);
    outcome.summary = sentences.join(u' ');
    return outcome;
}

WorkOutcome applying(const std::optional<MetricTrend>& trend, WorkOutcome outcome)
{
    if (!trend)
        return outcome;
    const std::optional<double> change = trend->change();
    const std::optional<QString> prior = wholePart(trend->prior);
    const std::optional<QString> recent = wholePart(trend->recent);
    // Sums that cannot be written leave the outcome as it was rather than
    // saying something untrue.
    if (!change || !prior || !recent)
        return outcome;
    const QString sentence = metricMoved.arg(displayName(trend->kind), *prior, *recent);
    if (outcome.verdict == OutcomeVerdict::notEnoughData) {
        outcome.summary = sentence;
        if (*change >= metricStep)
            outcome.verdict = OutcomeVerdict::improved;
        else if (*change <= -metricStep)
            outcome.verdict = OutcomeVerdict::worse;
        else
            outcome.verdict = OutcomeVerdict::noChange;
    } else {
        outcome.summary += u' ' + sentence;
    }
    return outcome;
}

} // namespace QSCore::OutcomeMeasure
