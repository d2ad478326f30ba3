#pragma once

#include "domain/agent_job_type.h"
#include "core/json_codec.h"

#include <QMap>
#include <QString>
#include <utility>

namespace QSCore {

// How the connections for an AI job are ordered.
enum class RoutingStrategy { plansFirst, spreadPlans, fastest };

QString displayName(RoutingStrategy strategy);
QString explanation(RoutingStrategy strategy);

} // namespace QSCore

template <>
struct QSCore::Json::EnumText<QSCore::RoutingStrategy> {
    using T = QSCore::RoutingStrategy;
    static constexpr std::pair<T, const char*> items[] = {
        {T::plansFirst, "plansFirst"},
        {T::spreadPlans, "spreadPlans"},
        {T::fastest, "fastest"},
    };
};

namespace QSCore {

// The user's routing choice; a single record whose id is always 1 when made.
struct RoutingSettings {
    qint64 id = 1;
    RoutingStrategy strategy = RoutingStrategy::plansFirst;

    static RoutingSettings make(RoutingStrategy strategy) { return {1, strategy}; }

    bool operator==(const RoutingSettings&) const = default;
    static constexpr const char* jsonName = "RoutingSettings";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("strategy", r.strategy);
    }
};

// A connection pinned to one kind of job.
struct JobRoute {
    AgentJobType jobType = AgentJobType::draftGoalAndProfile;
    QString connectionID;
    QString model; // empty: the connection's own model

    AgentJobType id() const { return jobType; }

    bool operator==(const JobRoute&) const = default;
    static constexpr const char* jsonName = "JobRoute";
    static void fields(auto& f, auto& r)
    {
        f("jobType", r.jobType);
        f("connectionID", r.connectionID);
        f("model", r.model);
    }
};

// What the caller knows of past use. Never stored.
struct RoutingHistory {
    QMap<QString, qint64> recentTokens;                          // missing: 0
    QMap<QString, QMap<AgentJobType, double>> typicalSeconds;    // missing: unknown

    bool operator==(const RoutingHistory&) const = default;
};

} // namespace QSCore
