#pragma once

namespace Quillstar {

struct ViewTable;

// The product workspace's screens and sheets: the product screen and the
// action editor.
namespace WorkspaceViews {

void registerViews(ViewTable& table);

} // namespace WorkspaceViews

} // namespace Quillstar
