/*
 * Writes a plan's file into its folder as UTF-8 through FolderWriter.
 */
#include "handoff_plan.h"

#include "core/folder_writer.h"

namespace QSCore {

std::optional<QString> HandoffPlan::write() const
{
    return FolderWriter::writeFile(location.path, relativeFile, fileContent.toUtf8());
}

} // namespace QSCore
