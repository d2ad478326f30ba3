#pragma once

#include "data/growth_action.h"
#include "data/product.h"
#include "measurements/measurement_data.h"
#include "research/product_schedule.h"
#include "research/research_finding.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace Quillstar {

// A work export read back into records, held until the user confirms or
// cancels adding it to this computer.
struct WorkArchive {
    QList<Product> products;
    QList<GrowthAction> actions;
    QList<ResearchFinding> research;
    MeasurementData measurements;
    QList<ProductSchedule> schedules;
    // Picture file name to the picture's bytes.
    QMap<QString, QByteArray> postImages;

    bool operator==(const WorkArchive&) const = default;
};

} // namespace Quillstar
