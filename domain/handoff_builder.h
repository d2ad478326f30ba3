#pragma once

#include "domain/code_location.h"
#include "domain/design_brief.h"
#include "domain/handoff_plan.h"

#include <QList>
#include <QString>
#include <optional>

namespace QSCore::HandoffBuilder {

inline const QString notesHeading = QStringLiteral("## Completion notes");

// The file-name form of a title: its first eight lower-cased words of letters
// and numbers joined by "-", or "brief" when there are none.
QString slug(QStringView text);

// The locations that serve a platform the brief describes; all of them when none does.
QList<CodeLocation> suggested(const DesignBrief& brief, const QList<CodeLocation>& locations);

// One plan per location, in order. `allLocations` (of every product) decide
// whether a folder is shared with another product.
QList<HandoffPlan> plans(const DesignBrief& brief, const QList<CodeLocation>& locations,
                         const QList<CodeLocation>& allLocations);

// The completion notes of a hand-off file whose status says it is finished.
std::optional<QString> completion(QStringView text);

} // namespace QSCore::HandoffBuilder
