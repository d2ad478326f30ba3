#pragma once

#include "domain/code_location.h"

#include <QString>
#include <optional>

namespace QSCore {

// One planned hand-off of a brief into one code folder.
struct HandoffPlan {
    CodeLocation location;
    QString relativeFile; // below the folder, such as docs/briefs/onboarding-checklist-v2.md
    QString fileContent;
    QString prompt;

    QString absoluteFile() const { return location.normalizedPath() + relativeFile; }

    // Writes `fileContent` as a new file inside the location's folder. An
    // existing file is never replaced; the sentence says what went wrong.
    std::optional<QString> write() const;

    bool operator==(const HandoffPlan&) const = default;
};

} // namespace QSCore
