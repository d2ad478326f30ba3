#pragma once

#include <QString>
#include <optional>

namespace QSCore {

// The five texts of a product goal as typed, before anything is saved.
struct GoalDraft {
    QString purpose;
    QString targetUsers;
    QString successLooksLike;
    QString longTermDirection;
    QString constraints;

    // A copy with all five texts trimmed of white space and line breaks.
    GoalDraft trimmed() const;
    // The first problem as a sentence, or nothing when the draft may be saved.
    std::optional<QString> validationMessage() const;

    bool operator==(const GoalDraft&) const = default;
};

} // namespace QSCore
