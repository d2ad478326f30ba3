#pragma once

#include "domain/usage_accuracy.h"

#include <QByteArray>
#include <QString>

namespace QSAgents {

// A provider's answer to one job.
struct AgentResponse {
    QByteArray json; // UTF-8 text of the one JSON object that answers the job
    QString model;   // as the provider reports it; may be empty
    qint64 inputTokens = 0;
    qint64 outputTokens = 0;
    QSCore::UsageAccuracy accuracy = QSCore::UsageAccuracy::exact;

    bool operator==(const AgentResponse&) const = default;
};

} // namespace QSAgents
