#pragma once

#include "domain/experience_review.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace QSCore::JourneyRotation {

// The journey reviewed when the caller names none.
inline const QString fallbackJourney = QStringLiteral("First impression: understanding what this is and why to use it");

struct Pick {
    QString journey;
    QUuid surfaceID;
    bool operator==(const Pick&) const = default;
};

// The journey and surface whose latest review is oldest; never-reviewed pairs
// first, and among equals the first in journey-then-surface order. Nothing
// without surfaces.
std::optional<Pick> next(const QList<QString>& journeys, const QList<QUuid>& surfaceIDs,
                         const QList<ExperienceReview>& reviews);

} // namespace QSCore::JourneyRotation
