#pragma once

#include "core/date.h"
#include "core/uuid.h"

#include <QString>
#include <QUuid>

namespace Quillstar {

// A result the user entered by hand for one product.
struct ManualOutcome {
    QUuid id = QSCore::newUuid();
    QUuid productID;
    QString metric; // such as "Landing page visits"
    double value = 0;
    QString channel; // may be empty
    QString source;
    QSCore::Date start; // first day of the measured period
    QSCore::Date end;   // last day of the measured period
    QString note;       // may be empty
    QSCore::Date recordedAt = QSCore::Date::now();

    bool operator==(const ManualOutcome&) const = default;
    static constexpr const char* jsonName = "ManualOutcome";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("productID", r.productID);
        f("metric", r.metric);
        f("value", r.value);
        f("channel", r.channel);
        f("source", r.source);
        f("start", r.start);
        f("end", r.end);
        f("note", r.note);
        f("recordedAt", r.recordedAt);
    }
};

} // namespace Quillstar
