#pragma once

#include "domain/brief_step.h"
#include "core/date.h"

#include <QString>
#include <optional>

namespace QSCore {

// The progress of writing one design brief. Nothing here reads the clock:
// the current instant is always passed in.
struct BriefProgress {
    BriefStep step = BriefStep::gathering;
    Date stepStartedAt;
    std::optional<double> typicalSeconds; // the usual length of the writing step

    // "Writing the brief, step 2 of 3".
    QString stepLabel() const;

    // How far the writing step has come against its usual length, 0 to 0.95
    // (it never shows as done before it is); nothing in the other steps or
    // without a usual length.
    std::optional<double> writingFraction(Date now) const;

    // "About 2 min left", "Less than a minute left", "Taking longer than
    // usual", or without a usual length the time so far ("2m 5s so far");
    // nothing outside the writing step.
    std::optional<QString> timing(Date now) const;

    bool operator==(const BriefProgress&) const = default;
};

} // namespace QSCore
