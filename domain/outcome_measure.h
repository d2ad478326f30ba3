#pragma once

#include "core/date.h"
#include "domain/metric_trend.h"
#include "domain/roadmap_item.h"
#include "domain/user_voice_item.h"
#include "domain/work_outcome.h"

#include <QList>
#include <QSet>
#include <QUuid>
#include <optional>

// Whether shipped work helped: the store reviews of the four weeks before it
// shipped against those of the four weeks after.
namespace QSCore::OutcomeMeasure {

// The length in days of each review window.
inline constexpr qint64 watchDays = 28;
inline constexpr double windowSeconds = watchDays * 86'400.0;
static_assert(windowSeconds == RoadmapItem::measurableDelaySeconds,
              "work becomes measurable when its after window ends");

// The fewest reviews each window must hold for a judgement.
inline constexpr qint64 minimumReviews = 5;

// The outcome of the item, judged on the reviews of its product (of one
// surface when `surfaceID` is given); nothing until the item has shipped and
// its after window has ended. The windows are plain seconds around the
// instant it shipped, whatever the clocks do in between.
std::optional<WorkOutcome> measure(const RoadmapItem& item, const std::optional<QUuid>& surfaceID,
                                   const QList<UserVoiceItem>& reviews, const QSet<QUuid>& problemThemeIDs, Date now);

// The outcome with a store-metric sentence added; an outcome that had too few
// reviews is settled by the metric's change. Unchanged without a trend or
// without a prior sum above 0.
WorkOutcome applying(const std::optional<MetricTrend>& trend, WorkOutcome outcome);

} // namespace QSCore::OutcomeMeasure
