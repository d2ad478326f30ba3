#pragma once

namespace Quillstar {

struct ViewTable;

// The research sheets, registered with the shell by kind.
namespace ResearchViews {

void registerViews(ViewTable& table);

} // namespace ResearchViews

} // namespace Quillstar
