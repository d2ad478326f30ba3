/*
 * Records one finished AI job run, with default values and a fields list that pairs each member
 * with its JSON key.
 */
#pragma once

#include "domain/agent_job_status.h"
#include "domain/agent_job_type.h"
#include "core/date.h"
#include "core/json_codec.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace QSCore {

// One finished run of an AI job of the library's job routing.
struct AgentJob {
    QUuid id;
    AgentJobType type = AgentJobType::refineIdea;
    std::optional<QUuid> productID;
    QString connectionID;
    AgentJobStatus status = AgentJobStatus::succeeded;
    std::optional<QString> outputJSON;
    std::optional<QString> errorMessage;
    Date startedAt;
    Date finishedAt;

    bool operator==(const AgentJob&) const = default;
    static constexpr const char* jsonName = "AgentJob";
    // Calls f once per member, in declaration order, with its key and r's member; a member left
    // out of this list is never passed to f.
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("type", r.type);
        f("productID", r.productID);
        f("connectionID", r.connectionID);
        f("status", r.status);
        f("outputJSON", r.outputJSON);
        f("errorMessage", r.errorMessage);
        f("startedAt", r.startedAt);
        f("finishedAt", r.finishedAt);
    }
};

} // namespace QSCore
