#pragma once

#include "core/json_codec.h"

#include <QString>

namespace Quillstar {

// The search figures of one Pacific-time day of a report.
struct SearchDay {
    QString date; // "yyyy-MM-dd"; the day's identity within its report
    double clicks = 0;
    double impressions = 0;

    bool operator==(const SearchDay&) const = default;
    static constexpr const char* jsonName = "SearchDay";
    static void fields(auto& f, auto& r)
    {
        f("date", r.date);
        f("clicks", r.clicks);
        f("impressions", r.impressions);
    }
};

} // namespace Quillstar
