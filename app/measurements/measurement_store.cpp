/*
 * Keeps the measurement data in memory and writes it through JsonStore. Each change copies m_data,
 * edits the copy and passes it to persist, which hands JsonStore::persist the current data, the
 * copy and the two failure texts. Goals, readings and outcomes are validated before they are
 * added. Deletes, reports and merges are not validated. A merge deduplicates each list by id and
 * keeps only readings whose goal is present.
 */
#include "measurement_store.h"

#include <QSet>

#include <cmath>

namespace Quillstar {

namespace {

const QString openFailure = QStringLiteral("Measurements could not be opened. No changes will be saved. ");
const QString refusedChange = QStringLiteral("Measurements could not be opened, so changes cannot be saved.");
const QString writeFailure = QStringLiteral("Measurements could not be saved. ");

// Same rule as MeasurementInput::isBlank, so a goal the editor accepts is not refused here.
bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// Zero of either sign, or a finite positive number.
bool isNonnegative(double value)
{
    // isfinite rules out NaN and both infinities, and −0.0 >= 0 holds, so negative zero passes.
    return std::isfinite(value) && value >= 0;
}

bool isValid(const MeasuredGoal& goal)
{
    // A NaN target fails both isfinite and the comparison.
    return !isBlank(goal.metric) && std::isfinite(goal.target) && goal.target > 0 && goal.start <= goal.end;
}

bool isValid(const ManualOutcome& outcome)
{
    return !isBlank(outcome.metric) && !isBlank(outcome.source) && isNonnegative(outcome.value)
        && outcome.start <= outcome.end;
}

// Appends the items whose ids are not in `ids` yet, claiming each id as it
// goes, so that of a repeated id only the first is added.
template <class T>
void appendNew(QList<T>& target, const QList<T>& incoming, QSet<QUuid>& ids)
{
    for (const T& item : incoming) {
        if (ids.contains(item.id))
            continue;
        ids.insert(item.id);
        target.append(item);
    }
}

template <class T>
QSet<QUuid> idsOf(const QList<T>& items)
{
    QSet<QUuid> ids;
    ids.reserve(items.size());
    for (const T& item : items)
        ids.insert(item.id);
    return ids;
}

} // namespace

MeasurementStore::MeasurementStore(std::optional<QString> file, QObject* parent)
    : JsonStore(storeFile(file, QString::fromLatin1(fileName)), parent)
{
    if (auto data = readFile<MeasurementData>(openFailure))
        m_data = std::move(*data);
}

bool MeasurementStore::persist(MeasurementData next)
{
    return JsonStore::persist(m_data, std::move(next), {refusedChange, writeFailure});
}

bool MeasurementStore::addGoal(const MeasuredGoal& goal)
{
    if (!isValid(goal))
        return refuse(QString::fromLatin1(invalidGoal));
    // Working on a copy leaves m_data as it was when refuse is not reached but the write fails.
    MeasurementData next = m_data;
    next.goals.append(goal);
    return persist(std::move(next));
}

bool MeasurementStore::addReading(const GoalReading& reading)
{
    const auto goal = std::find_if(m_data.goals.cbegin(), m_data.goals.cend(),
                                   [&](const MeasuredGoal& g) { return g.id == reading.goalID; });
    // The goal is looked up among stored goals only. The `through` date must lie within the goal's
    // start and end, both included.
    const bool valid = goal != m_data.goals.cend() && isNonnegative(reading.value) && reading.through >= goal->start
        && reading.through <= goal->end && !isBlank(reading.source);
    if (!valid)
        return refuse(QString::fromLatin1(invalidReading));
    MeasurementData next = m_data;
    next.readings.append(reading);
    return persist(std::move(next));
}

bool MeasurementStore::addOutcome(const ManualOutcome& outcome)
{
    if (!isValid(outcome))
        return refuse(QString::fromLatin1(invalidOutcome));
    MeasurementData next = m_data;
    next.outcomes.append(outcome);
    return persist(std::move(next));
}

bool MeasurementStore::deleteGoal(const QUuid& goalID)
{
    MeasurementData next = m_data;
    next.goals.removeIf([&](const MeasuredGoal& g) { return g.id == goalID; });
    // Readings go by goalID, so none is left pointing at the removed goal.
    next.readings.removeIf([&](const GoalReading& r) { return r.goalID == goalID; });
    return persist(std::move(next));
}

bool MeasurementStore::deleteOutcome(const QUuid& outcomeID)
{
    MeasurementData next = m_data;
    next.outcomes.removeIf([&](const ManualOutcome& o) { return o.id == outcomeID; });
    return persist(std::move(next));
}

bool MeasurementStore::addReport(const SearchReport& report)
{
    MeasurementData next = m_data;
    next.searchReports.append(report);
    return persist(std::move(next));
}

bool MeasurementStore::deleteAll(const QUuid& productID)
{
    MeasurementData next = m_data;
    // The ids are collected before the goals go, because readings hold only a goalID, not a
    // productID.
    QSet<QUuid> goalIDs;
    for (const MeasuredGoal& goal : next.goals) {
        if (goal.productID == productID)
            goalIDs.insert(goal.id);
    }
    next.goals.removeIf([&](const MeasuredGoal& g) { return g.productID == productID; });
    // Readings whose goal was already gone belong to no product we know of: they stay.
    next.readings.removeIf([&](const GoalReading& r) { return goalIDs.contains(r.goalID); });
    next.outcomes.removeIf([&](const ManualOutcome& o) { return o.productID == productID; });
    next.searchReports.removeIf([&](const SearchReport& s) { return s.productID == productID; });
    return persist(std::move(next));
}

bool MeasurementStore::merge(const MeasurementData& incoming)
{
    MeasurementData next = m_data;

    // The sets start from stored ids, so an incoming record whose id is already stored is skipped.
    // Within the incoming list, the first record with a given id wins.
    QSet<QUuid> goalIDs = idsOf(next.goals);
    appendNew(next.goals, incoming.goals, goalIDs);

    // A reading whose goal is nowhere is dropped, but its id stays claimed.
    QSet<QUuid> readingIDs = idsOf(next.readings);
    for (const GoalReading& reading : incoming.readings) {
        if (readingIDs.contains(reading.id))
            continue;
        readingIDs.insert(reading.id);
        // A later incoming reading with the same id is skipped even when its goal is known.
        if (goalIDs.contains(reading.goalID))
            next.readings.append(reading);
    }

    // Outcomes and reports are added without checking their productID against anything.
    QSet<QUuid> outcomeIDs = idsOf(next.outcomes);
    appendNew(next.outcomes, incoming.outcomes, outcomeIDs);
    QSet<QUuid> reportIDs = idsOf(next.searchReports);
    appendNew(next.searchReports, incoming.searchReports, reportIDs);

    return persist(std::move(next));
}

std::optional<GoalReading> MeasurementStore::latestReading(const MeasuredGoal& goal) const
{
    // Points into m_data's list while searching; a copy is returned.
    const GoalReading* latest = nullptr;
    for (const GoalReading& reading : m_data.readings) {
        if (reading.goalID != goal.id)
            continue;
        // Strictly later only, so that of two equal readings the first stored wins.
        if (!latest || reading.through > latest->through
            || (reading.through == latest->through && reading.recordedAt > latest->recordedAt))
            latest = &reading;
    }
    return latest ? std::optional(*latest) : std::nullopt;
}

} // namespace Quillstar
