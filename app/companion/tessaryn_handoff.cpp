/*
 * Decides whether an action may be handed to the companion, pairs a product with one of the
 * companion's products, writes the hand-off record into the companion's inbox, and finds or starts
 * the installed companion. Matching first tries exact ids. suggestedMatch falls back to a name
 * that is unique after trimming and case folding, so a caller can offer that pairing as a separate
 * suggestion. Availability and launching both defer to the folder override: when it is set, only
 * the database in that folder counts and no launch is tried.
 */
#include "tessaryn_handoff.h"

#include "companion/companion_files.h"
#include "companion/tessaryn_import.h"
#include "core/uuid.h"

#include <QFileInfo>

namespace Quillstar::TessarynHandoff {

namespace {

// Kinds of work a coding agent can do, as they appear in titles and channels.
constexpr const char* delegatableKeywords[] = {
    "clip",          "video",        "trailer",           "screenshot",   "screen recording", "gif",
    "demo reel",     "landing page", "web page",          "webpage",      "product page",     "store listing",
    "app store listing", "press kit", "media kit",        "metadata",     "promo image",      "promotional image",
    "banner",        "graphic",      "utm",               "campaign link", "open graph",      "social card",
};

// Trimming and case folding make surrounding spaces and letter case irrelevant, so " Notes" and
// "notes" compare equal.
QString comparableName(const QString& name)
{
    return name.trimmed().toCaseFolded();
}

} // namespace

std::optional<QString> write(const TessarynHandoffFile& file, const QString& inboxFolder)
{
    // The name is our own upper-case form of the id, never text read from a file.
    const QString base = QSCore::uuidText(file.actionID) + u'.';
    // The earlier attempt's unmatched marker goes first, so an old verdict cannot sit beside the
    // new record. The removal's outcome is not checked, so a marker that is already absent is
    // fine.
    CompanionFiles::removeFile(inboxFolder, base + QString::fromLatin1(unmatchedExtension));
    return CompanionFiles::replaceFile(inboxFolder, base + QString::fromLatin1(fileExtension), file.encoded());
}

bool isDelegatable(const GrowthAction& action)
{
    if (action.delegatable)
        return *action.delegatable;
    // Keywords are matched as substrings of the lower-cased title and channel joined by one space.
    // A keyword can span the join: title "Press" with channel "kit" gives "press kit", which
    // matches.
    const QString text = (action.title + u' ' + action.channel).toLower();
    for (const char* keyword : delegatableKeywords)
        if (text.contains(QLatin1StringView(keyword)))
            return true;
    return false;
}

std::optional<TessarynProduct> match(const Product& product, const QList<TessarynProduct>& products)
{
    // The remembered id wins even when another candidate carries the product's own id. The own id
    // is only tried when nothing is remembered or the remembered one is no longer listed.
    if (product.tessarynID)
        for (const TessarynProduct& candidate : products)
            if (candidate.id == *product.tessarynID)
                return candidate;
    for (const TessarynProduct& candidate : products)
        if (candidate.id == product.id)
            return candidate;
    return std::nullopt;
}

std::optional<TessarynProduct> suggestedMatch(const Product& product, const QList<TessarynProduct>& products)
{
    const QString name = comparableName(product.name);
    std::optional<TessarynProduct> found;
    // A second candidate with the same name ends the search with nothing. For candidates "A", "a"
    // and "B" and a product named "a", the second hit returns empty.
    for (const TessarynProduct& candidate : products) {
        if (comparableName(candidate.name) != name)
            continue;
        if (found)
            return std::nullopt;
        found = candidate;
    }
    return found;
}

std::optional<DesktopEntry> appEntry()
{
    return DesktopEntry::find(QString::fromLatin1(desktopID));
}

bool isAvailable()
{
    const bool hasDatabase = QFileInfo::exists(TessarynImport::databaseFile());
    if (TessarynImport::hasFolderOverride())
        return hasDatabase;
    return hasDatabase || appEntry().has_value();
}

bool openTessaryn()
{
    // With the override set, false is returned without looking for an installed entry.
    if (TessarynImport::hasFolderOverride())
        return false;
    const auto entry = appEntry();
    // False both when no entry is found and when the entry reports that the launch failed.
    return entry && entry->launch();
}

} // namespace Quillstar::TessarynHandoff
