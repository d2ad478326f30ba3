#pragma once

namespace Quillstar {

struct ViewTable;

// The product workspace's screens and sheets, registered with the shell by
// kind: the product screen, the action, product and finding editors.
namespace WorkspaceViews {

void registerViews(ViewTable& table);

} // namespace WorkspaceViews

} // namespace Quillstar
