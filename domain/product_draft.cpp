/*
 * Turns what a product form holds into trimmed values and a single sentence that says whether the
 * draft can be saved. fromEntry seeds a draft from a saved entry. trimmedIdentifier normalises the
 * text of each chosen platform. validationMessage checks the name, then whether any platform is
 * chosen, then the web app and website addresses in that order, and returns the first failure.
 */
#include "product_draft.h"

#include "domain/library_text.h"
#include "domain/portfolio_entry.h"
#include "domain/finding_source.h"

namespace QSCore {

namespace {

const QString missingName = QStringLiteral("Enter a product name.");
const QString missingPlatform = QStringLiteral("Choose at least one platform.");
const QString invalidAddress = QStringLiteral("Enter a valid %1 address, like %2.");
const QString webAppExample = QStringLiteral("app.example.com");
const QString websiteExample = QStringLiteral("www.example.com");
const QString defaultScheme = QStringLiteral("https://");

bool validAddress(const QString& address)
{
    const auto parts = webAddress(address);
    return parts && (parts->host->contains(u'.') || *parts->host == u"localhost");
}

} // namespace

ProductDraft ProductDraft::fromEntry(const PortfolioEntry& entry)
{
    ProductDraft draft{entry.product.name, entry.product.summary, {}};
    // The contains check keeps the earliest surface of each kind, because a later insert for the
    // same key would replace it.
    for (const Surface& surface : entry.surfaces)
        if (!draft.identifiers.contains(surface.kind))
            draft.identifiers.insert(surface.kind, surface.identifier);
    return draft;
}

QString ProductDraft::trimmedName() const
{
    return LibraryText::trimmed(name);
}

QString ProductDraft::trimmedSummary() const
{
    return LibraryText::trimmed(summary);
}

std::optional<QString> ProductDraft::trimmedIdentifier(SurfaceKind kind) const
{
    const auto it = identifiers.constFind(kind);
    if (it == identifiers.constEnd())
        return std::nullopt;
    const QString trimmed = LibraryText::trimmed(*it);
    if (usesURL(kind) && !trimmed.isEmpty() && !trimmed.contains(QStringLiteral("://")))
        return defaultScheme + trimmed;
    return trimmed;
}

std::optional<QString> ProductDraft::validationMessage() const
{
    if (trimmedName().isEmpty())
        return missingName;
    // A platform with an entry counts as chosen even when its text is blank.
    if (identifiers.isEmpty())
        return missingPlatform;
    for (SurfaceKind kind : {SurfaceKind::webApp, SurfaceKind::website}) {
        const auto address = trimmedIdentifier(kind);
        // An unchosen or blank address is passed over; only non-empty text that fails validAddress
        // produces a message.
        if (!address || address->isEmpty() || validAddress(*address))
            continue;
        return invalidAddress.arg(displayName(kind).toLower(),
                                  kind == SurfaceKind::webApp ? webAppExample : websiteExample);
    }
    return std::nullopt;
}

} // namespace QSCore
