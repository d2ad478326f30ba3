#pragma once

#include <QString>

namespace Quillstar {

// The Search Console figures of one day of a report; `date` ("yyyy-MM-dd", a
// Pacific-time day) is the day's identity within its report.
struct SearchDay {
    QString date;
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
