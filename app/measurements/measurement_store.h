#pragma once

#include "data/json_store.h"
#include "measurement_data.h"

#include <optional>

namespace Quillstar {

// Goals, readings, results entered by hand and Search Console reports of
// every product, kept in measurements.json.
//
// Records added here are checked first; records loaded from the file or
// merged from an export are taken as they are. Every change builds the whole
// new content and publishes it only once it is written.
class MeasurementStore : public JsonStore {
    Q_OBJECT

public:
    static constexpr auto fileName = "measurements.json";

    static constexpr auto invalidGoal = "Enter a metric, a positive target and a valid date range.";
    static constexpr auto invalidReading = "Enter a nonnegative total, a source and a date within the goal period.";
    static constexpr auto invalidOutcome = "Enter a metric, a nonnegative value, a source and a valid date range.";

    explicit MeasurementStore(std::optional<QString> file = std::nullopt, QObject* parent = nullptr);

    const MeasurementData& data() const { return m_data; }

    bool addGoal(const MeasuredGoal& goal);
    // The reading's goal must be stored, and its date within the goal's period.
    bool addReading(const GoalReading& reading);
    bool addOutcome(const ManualOutcome& outcome);
    // Removes the goal and all its readings; rewrites the file even when none matched.
    bool deleteGoal(const QUuid& goalID);
    bool deleteOutcome(const QUuid& outcomeID);
    // Every fetch is kept: reports are never checked or replaced.
    bool addReport(const SearchReport& report);
    // Removes the product's goals with their readings, its results and its
    // reports; always rewrites the file.
    bool deleteAll(const QUuid& productID);
    // Adds the records whose ids are new (the first of a repeated id), and the
    // readings whose goal is stored afterwards; always rewrites the file.
    bool merge(const MeasurementData& incoming);

    // The reading with the latest `through`, then the later `recordedAt`,
    // then the one stored first; nothing when the goal has none.
    std::optional<GoalReading> latestReading(const MeasuredGoal& goal) const;

private:
    bool persist(MeasurementData next);

    MeasurementData m_data;
};

} // namespace Quillstar
