/*
 * Normalises and checks a typed product goal: trimmed() rebuilds the draft with each of its texts
 * trimmed, and validationMessage() applies the only rule, that the purpose must hold more than
 * white space.
 */
#include "goal_draft.h"

#include "domain/library_text.h"

namespace QSCore {

namespace {
const QString missingPurposeMessage = QStringLiteral("Describe what this product is trying to achieve.");
}

GoalDraft GoalDraft::trimmed() const
{
    return {LibraryText::trimmed(purpose), LibraryText::trimmed(targetUsers), LibraryText::trimmed(successLooksLike),
            LibraryText::trimmed(longTermDirection), LibraryText::trimmed(constraints)};
}

std::optional<QString> GoalDraft::validationMessage() const
{
    if (LibraryText::trimmed(purpose).isEmpty())
        return missingPurposeMessage;
    return std::nullopt;
}

} // namespace QSCore
