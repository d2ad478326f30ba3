#pragma once

#include "core/date.h"
#include "core/uuid.h"
#include "search_day.h"

#include <QList>
#include <QString>
#include <QUuid>

namespace Quillstar {

// One fetch of Search Console figures for one product. Every fetch is a
// report of its own; older reports of a product stay stored.
struct SearchReport {
    QUuid id = QSCore::newUuid();
    QUuid productID;
    QString property; // the Search Console property that was read
    QString account;  // the service account's e-mail address
    QString start;    // requested period, "yyyy-MM-dd", Pacific-time days
    QString end;
    QSCore::Date fetchedAt = QSCore::Date::now();
    QList<SearchDay> days; // newest first; days without data are absent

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
