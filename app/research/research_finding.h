#pragma once

#include "core/date.h"
#include "core/json_codec.h"

#include <QString>
#include <QUuid>
#include <array>
#include <utility>

namespace Quillstar {

// The user's decision on a researched channel. `planned` is stored as
// "saved" and `notRelevant` as "dismissed", the texts files have always held.
enum class ResearchStatus { new_, planned, later, notRelevant };

inline constexpr std::array<ResearchStatus, 4> allResearchStatuses = {
    ResearchStatus::new_, ResearchStatus::planned, ResearchStatus::later, ResearchStatus::notRelevant,
};

// How the status is shown: "To review", "Selected for plan", …
QString researchStatusTitle(ResearchStatus status);

// One researched channel of a product.
struct ResearchFinding {
    QUuid id;
    QUuid productID;
    QString name;
    QString kind;
    QString audience;
    QString reason;
    QString approach;
    QString rules;
    QString sourceURL; // kept exactly as supplied
    QSCore::Date researchedAt;
    ResearchStatus status = ResearchStatus::new_;

    // The usable-link test every feature applies before it trusts an address:
    // http or https, a host, no user name or password; the text is not trimmed.
    static bool usableURL(const QString& text);

    bool operator==(const ResearchFinding&) const = default;
    static constexpr const char* jsonName = "ResearchFinding";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("productID", r.productID);
        f("name", r.name);
        f("kind", r.kind);
        f("audience", r.audience);
        f("reason", r.reason);
        f("approach", r.approach);
        f("rules", r.rules);
        f("sourceURL", r.sourceURL);
        f("researchedAt", r.researchedAt);
        f("status", r.status);
    }
};

} // namespace Quillstar

template <>
struct QSCore::Json::EnumText<Quillstar::ResearchStatus> {
    static constexpr std::pair<Quillstar::ResearchStatus, const char*> items[] = {
        {Quillstar::ResearchStatus::new_, "new"},
        {Quillstar::ResearchStatus::planned, "saved"},
        {Quillstar::ResearchStatus::later, "later"},
        {Quillstar::ResearchStatus::notRelevant, "dismissed"},
    };
};
