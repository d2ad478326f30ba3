#pragma once

#include "work_archive.h"

#include <QLocale>
#include <QString>

namespace Quillstar {

// What an export would add to this computer: its records whose ids are not
// here yet and whose product is here or comes with them. Nothing that is
// here is ever replaced.
struct WorkAdditions {
    QList<Product> products;
    QList<GrowthAction> actions;
    QList<ResearchFinding> findings;
    MeasurementData measurements;

    // Compared against the stores' records as they are now.
    static WorkAdditions of(const WorkArchive& archive, const QList<Product>& products,
                            const QList<GrowthAction>& actions, const QList<ResearchFinding>& findings,
                            const MeasurementData& measurements);

    // The counts for the confirmation, as a list in the user's language
    // ("1 product, 2 actions, and 2 results"), or "Nothing new".
    QString description(const QLocale& locale = QLocale()) const;
    bool isEmpty() const;
    // The archive's research schedules of the added products, in archive order.
    QList<ProductSchedule> schedules(const WorkArchive& archive) const;

    bool operator==(const WorkAdditions&) const = default;
};

} // namespace Quillstar
