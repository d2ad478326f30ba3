/*
 * Gives capability statuses their display names and reduces a title to a match key by joining
 * LibraryText's words with nothing between them.
 */
#include "product_capability.h"

#include "domain/library_text.h"

namespace QSCore {

QString displayName(CapabilityStatus status)
{
    switch (status) {
    case CapabilityStatus::built: return QStringLiteral("Built");
    case CapabilityStatus::partial: return QStringLiteral("Partly built");
    }
    return {};
}

QString ProductCapability::matchKey(QStringView title)
{
    return LibraryText::words(title).join(QString());
}

} // namespace QSCore
