#pragma once

#include "domain/job_destination.h"

#include <QList>
#include <QString>
#include <optional>

namespace QSCore {

// Where a job would go: the destinations in the order they would be tried.
struct JobPreview {
    QList<JobDestination> destinations;
    std::optional<QString> problem; // why no destination is ready

    // Two lines naming the first destination and its model, and a third
    // naming the second destination when there is one; without destinations,
    // the problem or a sentence saying no connection is ready.
    QString description() const;

    bool operator==(const JobPreview&) const = default;
};

} // namespace QSCore
