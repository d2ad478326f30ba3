/*
 * Tidies a profile draft and builds stored profile versions from drafts. The trimming happens only
 * in ProfileDraft::trimmed, and fromDraft copies whatever draft it is given.
 */
#include "product_profile.h"

#include "domain/library_text.h"

namespace QSCore {

namespace {

// Whitespace-only entries trim to empty and are dropped. [" a ", "", "  "] gives ["a"].
QStringList trimmedEntries(const QStringList& entries)
{
    QStringList result;
    for (const QString& entry : entries) {
        const QString trimmed = LibraryText::trimmed(entry);
        if (!trimmed.isEmpty())
            result << trimmed;
    }
    return result;
}

} // namespace

ProfileDraft ProfileDraft::trimmed() const
{
    return {LibraryText::trimmed(positioning), trimmedEntries(features), trimmedEntries(keyJourneys)};
}

ProductProfile ProductProfile::fromDraft(const QUuid& id, const QUuid& productID, qint64 version,
                                         const ProfileDraft& draft, ProfileSource source, Date createdAt)
{
    return {id, productID, version, draft.positioning, draft.features, draft.keyJourneys, source, createdAt};
}

} // namespace QSCore
