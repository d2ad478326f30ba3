/*
 * Builds the identity string that tells the presenter whether two sheets are the same. Each kind
 * adds its own prefix to its subject's id, so the product editor and the schedule of the same
 * product stay distinct sheets.
 */
#include "app_sheet.h"

#include "core/uuid.h"

namespace Quillstar {

QString AppSheet::id() const
{
    switch (m_kind) {
    case Kind::product:
        return QStringLiteral("product-") + QSCore::uuidText(productSubject().id);
    case Kind::action:
        return QStringLiteral("action-") + QSCore::uuidText(actionSubject().id);
    case Kind::finding:
        // A finding keeps its id beside its payload, so it is read from `Keyed` directly.
        return QStringLiteral("finding-") + QSCore::uuidText(std::get<Keyed>(m_subject).id);
    case Kind::importing:
        return QStringLiteral("import");
    case Kind::schedule:
        return QStringLiteral("schedule-") + QSCore::uuidText(productSubject().id);
    case Kind::sendToTessaryn:
        return QStringLiteral("tessaryn-") + QSCore::uuidText(actionSubject().id);
    case Kind::post:
        return QStringLiteral("post-") + QSCore::uuidText(actionSubject().id);
    }
    // Reached only for a value outside the enum.
    return {};
}

} // namespace Quillstar
