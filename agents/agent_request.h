#pragma once

#include "agents/agent_image.h"
#include "domain/agent_job_type.h"

#include <QList>
#include <QString>

namespace QSAgents {

// One AI job. Never stored.
struct AgentRequest {
    QSCore::AgentJobType type = QSCore::AgentJobType::findGrowthIdeas;
    QString system;     // the standing instructions (system prompt)
    QString prompt;     // the job's input (user message)
    QString schemaName; // names the answer's shape, such as "channel_research"
    QString schema;     // a JSON Schema document, as text, that the answer follows
    bool webAccess = false;
    QList<AgentImage> images;

    bool operator==(const AgentRequest&) const = default;
};

} // namespace QSAgents
