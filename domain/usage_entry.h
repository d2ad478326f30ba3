#pragma once

#include "core/date.h"
#include "core/json_codec.h"
#include "domain/usage_accuracy.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace QSCore {

// The token usage of one run of the library's job routing.
struct UsageEntry {
    QUuid id;
    QUuid jobID;
    QString connectionID;
    QString model;
    qint64 inputTokens = 0;
    qint64 outputTokens = 0;
    std::optional<double> costUSD; // none when the run has no price
    UsageAccuracy accuracy = UsageAccuracy::exact;
    Date createdAt;

    bool operator==(const UsageEntry&) const = default;
    static constexpr const char* jsonName = "UsageEntry";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("jobID", r.jobID);
        f("connectionID", r.connectionID);
        f("model", r.model);
        f("inputTokens", r.inputTokens);
        f("outputTokens", r.outputTokens);
        f("costUSD", r.costUSD);
        f("accuracy", r.accuracy);
        f("createdAt", r.createdAt);
    }
};

} // namespace QSCore
