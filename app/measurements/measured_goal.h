#pragma once

#include "core/date.h"
#include "core/uuid.h"

#include <QString>
#include <QUuid>

namespace Quillstar {

// A goal of one product, such as 100 signups in 90 days.
struct MeasuredGoal {
    QUuid id = QSCore::newUuid();
    QUuid productID;
    QString metric; // what is counted, such as "Signups"
    double target = 0;
    QSCore::Date start; // first moment of the goal period
    QSCore::Date end;   // last moment of the goal period

    bool operator==(const MeasuredGoal&) const = default;
    static constexpr const char* jsonName = "MeasuredGoal";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("productID", r.productID);
        f("metric", r.metric);
        f("target", r.target);
        f("start", r.start);
        f("end", r.end);
    }
};

} // namespace Quillstar
