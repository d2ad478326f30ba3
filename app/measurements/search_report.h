#pragma once

#include "core/date.h"
#include "core/json_codec.h"
#include "core/uuid.h"
#include "measurements/search_day.h"

#include <QList>
#include <QString>
#include <QUuid>

namespace Quillstar {

// One fetch of Search Console figures for one product. The reader that
// builds it guarantees the days newest first, each date once, within
// start...end, with finite non-negative figures; days without data are absent.
struct SearchReport {
    QUuid id = QSCore::newUuid();
    QUuid productID;
    QString property;
    QString account; // the service account's e-mail address
    QString start;   // "yyyy-MM-dd", Pacific time
    QString end;     // "yyyy-MM-dd", Pacific time
    QSCore::Date fetchedAt = QSCore::Date::now();
    QList<SearchDay> days;

    bool operator==(const SearchReport&) const = default;
    static constexpr const char* jsonName = "SearchReport";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("productID", r.productID);
        f("property", r.property);
        f("account", r.account);
        f("start", r.start);
        f("end", r.end);
        f("fetchedAt", r.fetchedAt);
        f("days", r.days);
    }
};

} // namespace Quillstar
