/*
 * Packs a finding into an AppSheet payload and reads it back.
 */
#include "finding_sheet.h"

namespace Quillstar::FindingSheet {

AppSheet make(ResearchFinding finding)
{
    // The id is copied first because the finding is moved into the payload on the next line.
    const QUuid id = finding.id;
    return AppSheet::of(AppSheet::Kind::finding, id, Payload::of(std::move(finding)));
}

const ResearchFinding& subject(const AppSheet& sheet)
{
    return *sheet.payload().get<ResearchFinding>();
}

} // namespace Quillstar::FindingSheet
