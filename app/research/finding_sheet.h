#pragma once

#include "research_finding.h"

#include "host/app_sheet.h"

namespace Quillstar {

// The finding editor's sheet: its subject is a finding, which the host
// carries without knowing it.
namespace FindingSheet {

// The sheet of kind `finding` for this finding, with the id "finding-" and the finding's id.
AppSheet make(ResearchFinding finding);
// The finding of a sheet made by `make`.
const ResearchFinding& subject(const AppSheet& sheet);

} // namespace FindingSheet

} // namespace Quillstar
