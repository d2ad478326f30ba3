#pragma once

namespace Quillstar {

struct ViewTable;

// The product workspace's sheets, registered with the shell by kind.
namespace WorkspaceViews {

void registerViews(ViewTable& table);

} // namespace WorkspaceViews

} // namespace Quillstar
