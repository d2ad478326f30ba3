#pragma once

#include "research/research_finding.h"

#include <QString>
#include <optional>

namespace Quillstar {

// What a finding card offers for a finding, without the card's widgets.
namespace FindingCardRules {

inline constexpr auto editTitle = "Edit";
inline constexpr auto reviewAgainTitle = "Review Again";
inline constexpr auto notRelevantTitle = "Not Relevant";
inline constexpr auto considerLaterTitle = "Consider Later";
inline constexpr auto addToPlanTitle = "Add to Plan";
inline constexpr auto addToPlanHelp = "Include this channel in the next generated plan";
inline constexpr auto openSourceTitle = "Open source";
inline constexpr auto approachLabel = "Approach";
inline constexpr auto rulesLabel = "Rules";

// The status chip: none for a finding still to review.
std::optional<QString> statusChip(ResearchStatus status);

// The card's link: the address and its host ("Open source" without one), only
// for an address that passes the usable-link test.
struct SourceLink {
    QString url;
    QString title;
};
std::optional<SourceLink> sourceLink(const ResearchFinding& finding);

// Accessible names that tell the cards apart: "Add to Plan: " and the name.
QString accessibleName(const QString& action, const QString& name);
QString menuAccessibleName(const QString& name);

} // namespace FindingCardRules

} // namespace Quillstar
