#pragma once

#include "domain/ai_connection.h"

#include <QString>
#include <optional>

namespace QSCore {

// One connection a job may run on, with the model meant for it.
struct JobDestination {
    AIConnection connection;
    std::optional<QString> modelName;    // none: the connection's default model
    std::optional<QString> lastRunModel; // the model that answered the last run, when known

    // The model named for this destination as it stands, or a description
    // of the default ("Claude Code's default (last run: m1)").
    QString modelDescription() const;

    bool operator==(const JobDestination&) const = default;
};

} // namespace QSCore
