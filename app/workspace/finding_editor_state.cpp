/*
 * Holds the editor's save rule and delete question; only the name is trimmed, and the source link
 * is checked exactly as typed.
 */
#include "finding_editor_state.h"

namespace Quillstar::FindingEditorState {

bool invalid(const ResearchFinding& finding)
{
    return finding.name.trimmed().isEmpty() || !ResearchFinding::usableURL(finding.sourceURL);
}

QString deleteMessage(const QString& name)
{
    return QStringLiteral("Delete ") + name + QStringLiteral("?");
}

} // namespace Quillstar::FindingEditorState
