#pragma once

namespace Quillstar {

struct ViewTable;

// The companion's sheets: sending an action to Tessaryn and importing its
// products. They replace the shell's notices for those kinds.
namespace CompanionViews {

void registerViews(ViewTable& table);

} // namespace CompanionViews

} // namespace Quillstar
