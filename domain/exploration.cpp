/*
 * Builds explorations from a niche draft and names each evidence kind for display.
 */
#include "exploration.h"

namespace QSCore {

// Only category, niche and description are trimmed; the product list is moved in unchanged, with
// no check for duplicates or emptiness.
Exploration Exploration::make(QUuid id, const NicheDraft& draft, QList<QUuid> productIDs, bool isShared,
                              Date createdAt)
{
    return {id,
            draft.category.trimmed(),
            draft.niche.trimmed(),
            draft.description.trimmed(),
            std::move(productIDs),
            isShared,
            createdAt};
}

QString displayName(EvidenceKind kind)
{
    switch (kind) {
    case EvidenceKind::official: return QStringLiteral("Official");
    case EvidenceKind::listing: return QStringLiteral("Store listing");
    case EvidenceKind::reviews: return QStringLiteral("User reviews");
    case EvidenceKind::community: return QStringLiteral("Community");
    case EvidenceKind::press: return QStringLiteral("Press");
    case EvidenceKind::other: return QStringLiteral("Other");
    }
    // Reached only by a value outside the enum; gives empty text.
    return {};
}

} // namespace QSCore
