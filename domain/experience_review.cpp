#include "experience_review.h"

#include <algorithm>
#include <cmath>

namespace QSCore {

namespace {

// NaN has no place in the picture; it pins to the first edge.
double fraction(double value)
{
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

} // namespace

ExperienceFinding ExperienceFinding::make(QUuid id, QString title, QString detail, QString suggestion,
                                          ExperienceSeverity severity, QUuid screenID, double x, double y)
{
    return {id, std::move(title), std::move(detail), std::move(suggestion), severity, screenID, fraction(x),
            fraction(y)};
}

} // namespace QSCore
