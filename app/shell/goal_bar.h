#pragma once

#include <QLocale>
#include <QString>
#include <QUuid>
#include <optional>

namespace Quillstar {

class MeasurementStore;

// The goal progress of a product card: the product's first stored goal
// against its latest reading.
namespace GoalBar {

struct Progress {
    double fraction = 0; // 0…1, for a bar of total 1
    QString label;       // "150 of 100 Signups": the real value, however far past the target

    bool operator==(const Progress&) const = default;
};

// Nothing when the product has no goal; a goal without readings counts from 0.
std::optional<Progress> of(const QUuid& productID, const MeasurementStore& measurements,
                           const QLocale& locale = QLocale());

} // namespace GoalBar

} // namespace Quillstar
