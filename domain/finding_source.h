#pragma once

#include "core/json_codec.h"
#include "core/url_parts.h"

#include <QString>
#include <optional>

namespace QSCore {

// One cited source of a finding, a design brief's evidence, a re-exploration
// or a competitor.
struct FindingSource {
    QString title;
    QString url; // as written, never normalised
    std::optional<bool> isOfficial;

    std::optional<UrlParts> webURL() const { return webAddress(url); }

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
