/*
 * Chooses which AI connections a job may use and in what order to try them. permitted drops
 * disabled connections and those at or over their monthly budget. heldUntil says when the earliest
 * connection frees up if every permitted one is held, and order drops held ones, ranks the rest by
 * the routing strategy and moves a pinned connection to the front. Ranking puts plan connections
 * before key connections, with the cheapest keys first, and every sort keeps list position as its
 * tie-break.
 */
#include "route_planner.h"

#include "core/wall_clock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QSCore::RoutePlanner {

namespace {

// Infinity sorts after every real number, so connections with an unknown price or speed go last.
constexpr double unknown = std::numeric_limits<double>::infinity();

// NaN would make the sort's comparison meaningless; it counts as unknown.
double known(double value)
{
    return std::isnan(value) ? unknown : value;
}

// A key's price is input plus output per million tokens: 3 and 15 give 18. If either price is
// missing, the connection sorts as unknown.
double price(const AIConnection& connection)
{
    if (!connection.inputPricePerMTok || !connection.outputPricePerMTok)
        return unknown;
    return known(*connection.inputPricePerMTok + *connection.outputPricePerMTok);
}

// Sorts by a key; equal keys keep their order in the list, which is the
// position tie-break every step of the ranking asks for.
template <class Key>
void sortBy(QList<AIConnection>& connections, Key key)
{
    // Storing each item's first position and breaking ties on it makes std::sort behave stably;
    // value takes whatever type the key returns.
    struct Keyed {
        decltype(key(connections.front())) value;
        qsizetype position;
        AIConnection connection;
    };
    QList<Keyed> keyed;
    keyed.reserve(connections.size());
    for (qsizetype i = 0; i < connections.size(); ++i)
        keyed.push_back({key(connections[i]), i, connections[i]});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.value != b.value ? a.value < b.value : a.position < b.position;
    });
    connections.clear();
    for (Keyed& item : keyed)
        connections.push_back(std::move(item.connection));
}

// A connection is held if any listed limit for it ends after now; a limit ending exactly at now no
// longer holds it.
bool isHeld(const AIConnection& connection, const QList<ConnectionLimit>& limits, Date now)
{
    return std::any_of(limits.begin(), limits.end(), [&](const ConnectionLimit& limit) {
        return limit.connectionID == connection.id && limit.availableAfter > now;
    });
}

QList<AIConnection> rank(const QList<AIConnection>& connections, AgentJobType job, RoutingStrategy strategy,
                         const RoutingHistory& history)
{
    QList<AIConnection> plans;
    QList<AIConnection> keys;
    for (const AIConnection& connection : connections)
        (connection.mode == ConnectionMode::plan ? plans : keys).push_back(connection);
    sortBy(keys, price);

    // spreadPlans puts the plan with the fewest recent tokens first, and a plan missing from the
    // history counts as 0: plans with 500, none and 200 order as none, 200, 500.
    if (strategy == RoutingStrategy::spreadPlans)
        sortBy(plans, [&](const AIConnection& c) { return history.recentTokens.value(c.id, 0); });

    QList<AIConnection> ranked = plans + keys;
    // fastest re-sorts the combined list by typical seconds for this job, so a quick key can beat
    // a plan; ties and unknowns keep the plans-then-cheapest order.
    if (strategy == RoutingStrategy::fastest) {
        sortBy(ranked, [&](const AIConnection& c) {
            const auto perConnection = history.typicalSeconds.constFind(c.id);
            if (perConnection == history.typicalSeconds.constEnd())
                return unknown;
            const auto seconds = perConnection->constFind(job);
            return seconds == perConnection->constEnd() ? unknown : known(*seconds);
        });
    }
    return ranked;
}

} // namespace

Date startOfMonth(Date date, const Calendar& calendar)
{
    return WallClock::startOfMonth(date, calendar);
}

QList<AIConnection> permitted(const QList<AIConnection>& connections, const QMap<QString, UsageSummary>& usage)
{
    QList<AIConnection> result;
    for (const AIConnection& connection : connections) {
        if (!connection.isEnabled)
            continue;
        // The budget must be strictly above spending: with 10 budgeted and 10 spent, the
        // connection is dropped. With no usage entry, spending is 0, so any positive budget
        // passes; a NaN on either side also drops it.
        if (connection.monthlyBudgetUSD) {
            const auto spent = usage.constFind(connection.id);
            const double spending = spent == usage.constEnd() ? 0.0 : spent->costUSD;
            if (!(*connection.monthlyBudgetUSD > spending))
                continue;
        }
        result.push_back(connection);
    }
    return result;
}

std::optional<Date> heldUntil(const QList<AIConnection>& permitted, const QList<ConnectionLimit>& limits, Date now)
{
    std::optional<Date> earliest;
    for (const AIConnection& connection : permitted) {
        // Only the first limit listed for each connection is consulted here, whereas isHeld checks
        // all of them.
        const auto limit = std::find_if(limits.begin(), limits.end(),
                                        [&](const ConnectionLimit& l) { return l.connectionID == connection.id; });
        // If any connection has no limit or a lapsed one, something can run now and nothing is
        // returned; an empty list also returns nothing.
        if (limit == limits.end() || !(limit->availableAfter > now))
            return std::nullopt;
        if (!earliest || limit->availableAfter < *earliest)
            earliest = limit->availableAfter;
    }
    return earliest;
}

QList<AIConnection> order(const QList<AIConnection>& permitted, AgentJobType job, RoutingStrategy strategy,
                          const std::optional<JobRoute>& route, const QList<ConnectionLimit>& limits,
                          const RoutingHistory& history, Date now)
{
    QList<AIConnection> free;
    for (const AIConnection& connection : permitted)
        if (!isHeld(connection, limits, now))
            free.push_back(connection);

    QList<AIConnection> ranked = rank(free, job, strategy, history);
    // The pin goes first only if it survived filtering, so a held, disabled or over-budget pin is
    // not added back; the route's model replaces the connection's only when it is set.
    if (route) {
        const auto pinned = std::find_if(ranked.begin(), ranked.end(),
                                         [&](const AIConnection& c) { return c.id == route->connectionID; });
        if (pinned != ranked.end()) {
            AIConnection connection = *pinned;
            ranked.erase(pinned);
            if (!route->model.isEmpty())
                connection.model = route->model;
            ranked.prepend(connection);
        }
    }
    return ranked;
}

} // namespace QSCore::RoutePlanner
