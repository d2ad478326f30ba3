#pragma once

#include "core/calendar.h"
#include "domain/agent_job_type.h"
#include "domain/ai_connection.h"
#include "domain/connection_limit.h"
#include "domain/routing_settings.h"
#include "domain/usage_summary.h"

#include <QList>
#include <QMap>
#include <optional>

namespace QSCore::RoutePlanner {

// The first instant of the month holding the date: the start of the period
// whose spending counts against the monthly budgets.
Date startOfMonth(Date date, const Calendar& calendar);

// The enabled connections whose monthly budget, if any, is above this
// month's spending, in input order.
QList<AIConnection> permitted(const QList<AIConnection>& connections, const QMap<QString, UsageSummary>& usage);

// When every permitted connection is held by its first listed limit, the
// earliest moment one is free again; otherwise nothing.
std::optional<Date> heldUntil(const QList<AIConnection>& permitted, const QList<ConnectionLimit>& limits, Date now);

// The connections to try for a job, first to last: held ones dropped, the
// rest ranked by the strategy, and a pinned connection put in front.
QList<AIConnection> order(const QList<AIConnection>& permitted, AgentJobType job, RoutingStrategy strategy,
                          const std::optional<JobRoute>& route, const QList<ConnectionLimit>& limits,
                          const RoutingHistory& history, Date now);

} // namespace QSCore::RoutePlanner
