#pragma once

#include "core/json_codec.h"
#include "core/url_parts.h"

#include <QString>
#include <optional>

namespace QSCore {

// A link as a web address: the text parses, its scheme is http or https in
// any case, and it has a host. Nothing otherwise.
std::optional<UrlParts> webAddress(QStringView text);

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
