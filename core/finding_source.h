#pragma once

#include "core/json_codec.h"

#include <QString>
#include <optional>

namespace QSCore {

// A cited source of a finding.
struct FindingSource {
    QString title; // may be empty
    QString url;   // the link as given
    std::optional<bool> isOfficial;

    // The link when it is a web address with a host; never fails.
    std::optional<QString> webURL() const;

    bool operator==(const FindingSource&) const = default;
    static constexpr const char* jsonName = "FindingSource";
    static void fields(auto& f, auto& r)
    {
        f("title", r.title);
        f("url", r.url);
        f("isOfficial", r.isOfficial);
    }
};

} // namespace QSCore
