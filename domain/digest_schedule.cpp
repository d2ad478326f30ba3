#include "digest_schedule.h"

namespace QSCore {

namespace {

// What a digest run proposes at most, as every scheduled run does.
constexpr qint64 digestRecommendations = 5;

} // namespace

RunSchedule DigestSchedule::runSchedule() const
{
    return {QUuid(), {weekday}, hour, digestRecommendations, isEnabled, confirmedAt};
}

bool DigestSchedule::isDue(Date now, std::optional<Date> lastWrittenAt, const Calendar& calendar) const
{
    return runSchedule().isDue(now, lastWrittenAt, calendar);
}

std::optional<Date> DigestSchedule::nextOccurrence(Date after, const Calendar& calendar) const
{
    return runSchedule().nextOccurrence(after, calendar);
}

} // namespace QSCore
