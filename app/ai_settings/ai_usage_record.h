#pragma once

#include "core/date.h"
#include "core/json_codec.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace Quillstar {

// One AI request that passed the budget gate, as kept in ai-usage.json.
struct AIUsageRecord {
    QUuid id;
    QSCore::Date date; // when the request ended
    QString connectionID;
    QString model; // as the answer named it; for a failed request, the connection's model
    qint64 inputTokens = 0;
    qint64 outputTokens = 0;
    // In US dollars; nothing when the request could not be priced, which
    // makes a budget uncheckable for the rest of the month.
    std::optional<double> estimatedTokenCost;

    bool operator==(const AIUsageRecord&) const = default;
    static constexpr const char* jsonName = "AIUsageRecord";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("date", r.date);
        f("connectionID", r.connectionID);
        f("model", r.model);
        f("inputTokens", r.inputTokens);
        f("outputTokens", r.outputTokens);
        f("estimatedTokenCost", r.estimatedTokenCost);
    }
};

} // namespace Quillstar
