/*
 * Chooses the next journey and surface to review by scanning every journey-surface pair and
 * keeping the one whose newest review is oldest.
 */
#include "journey_rotation.h"

namespace QSCore::JourneyRotation {

std::optional<Pick> next(const QList<QString>& journeys, const QList<QUuid>& surfaceIDs,
                         const QList<ExperienceReview>& reviews)
{
    if (surfaceIDs.isEmpty())
        return std::nullopt;
    // With no journeys given, the fallback journey is rotated across the surfaces.
    const QList<QString> candidates = journeys.isEmpty() ? QList<QString>{fallbackJourney} : journeys;

    std::optional<Pick> best;
    std::optional<Date> bestDate; // absent: never reviewed, earlier than any date
    for (const QString& journey : candidates) {
        for (const QUuid& surfaceID : surfaceIDs) {
            std::optional<Date> latest;
            for (const ExperienceReview& review : reviews)
                if (review.journey == journey && review.surfaceID == surfaceID &&
                    (!latest || review.createdAt > *latest))
                    latest = review.createdAt;
            // A pair replaces the best only when it is strictly earlier. Once an unreviewed pair
            // is best (bestDate empty), nothing replaces it, and equal dates keep the pair met
            // first.
            const bool earlier = !best || (bestDate && (!latest || *latest < *bestDate));
            if (earlier) {
                best = Pick{journey, surfaceID};
                bestDate = latest;
            }
        }
    }
    return best;
}

} // namespace QSCore::JourneyRotation
