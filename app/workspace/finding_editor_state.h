#pragma once

#include "research/research_finding.h"

#include <QString>

namespace Quillstar {

// The finding editor without its widgets: its texts and the one rule that
// decides whether the edited finding may be saved.
namespace FindingEditorState {

inline constexpr auto newTitle = "New Channel";
inline constexpr auto editTitle = "Edit Channel";
inline constexpr auto addTitle = "Add Channel";
inline constexpr auto saveTitle = "Save";
inline constexpr int width = 540;
inline constexpr int height = 520;

inline constexpr auto nameLabel = "Name";
inline constexpr auto kindLabel = "Type";
inline constexpr auto kindPlaceholder = "Community, newsletter, directory";
inline constexpr auto sourceLabel = "Source link";
inline constexpr auto sourcePlaceholder = "https://";
inline constexpr auto audienceLabel = "Audience";
inline constexpr auto reasonLabel = "Why it fits";
inline constexpr auto approachLabel = "Approach";
inline constexpr auto rulesLabel = "Rules";

inline QString title(bool isNew) { return isNew ? newTitle : editTitle; }
inline QString confirmTitle(bool isNew) { return isNew ? addTitle : saveTitle; }

// A blank name, or a source link that fails the usable-link test as typed.
bool invalid(const ResearchFinding& finding);
// "Delete " and the name in the form, untrimmed, and "?".
QString deleteMessage(const QString& name);

} // namespace FindingEditorState

} // namespace Quillstar
