/*
 * Reads a Markdown product file into a ProductFile record, one line at a time. parse rejects text
 * without the format marker. It then tracks the current section from "## " headings, takes the
 * name and last-updated lines wherever they appear, and sends every other line to its section:
 * summary lines are joined, platform and capability items are parsed, and gaps and improvements
 * are kept as items. Capability lines are matched against two ICU patterns compiled once into
 * function-local statics, and platform names are resolved by comparing them with display names.
 * Lines a section cannot use are counted in skippedLines.
 */
#include "product_file.h"

#include "core/icu_text.h"
#include "domain/library_text.h"

#include <unicode/regex.h>

#include <memory>

namespace QSCore {

namespace {

const QString formatMarker = QStringLiteral("tessaryn-format:");
const QString commentStart = QStringLiteral("<!--");
const QString nameLineStart = QStringLiteral("# Product:");
const QString lastUpdatedStart = QStringLiteral("last updated:");
const QString headingStart = QStringLiteral("## ");
const QString itemStart = QStringLiteral("- ");
const QString emptyMarker = QStringLiteral("none");
const QString filesMarker = QStringLiteral("Files:");

const QString summarySection = QStringLiteral("what this app does");
const QString platformsSection = QStringLiteral("platforms");
const QString capabilitiesSection = QStringLiteral("capabilities");
const QString knownGapsSection = QStringLiteral("known gaps");
const QString improvementsSection = QStringLiteral("improvements");

// These limits are the caps passed to LibraryText::prefix. fileLimit counts the files kept for one
// capability.
constexpr qsizetype summaryLimit = 600;
constexpr qsizetype itemLimit = 300;
constexpr qsizetype titleLimit = 120;
constexpr qsizetype fileLimit = 3;

// ICU's \s and \d are Unicode's, which is what the format means by them.
const char16_t capabilityWithPlatforms[] = u"^- \\[(built|partial)\\]\\s+(.+?)\\s*\\(([^()]*)\\):\\s+(.+)$";
// This pattern is tried only after the platforms pattern fails. For "- [partial] Export: CSV only"
// it gives partial, "Export" and "CSV only". The lazy title stops at the first colon that is
// followed by whitespace.
const char16_t capabilityPlain[] = u"^- \\[(built|partial)\\]\\s+(.+?):\\s+(.+)$";

// Compiled once; a compiled pattern may hand out matchers on any thread.
const icu::RegexPattern* compiled(const char16_t* pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::RegexPattern* result = icu::RegexPattern::compile(icu::UnicodeString(pattern), 0, status);
    // On failure the partial result is deleted and null is returned. match treats null as no
    // match, so every capability line would then be skipped.
    if (U_FAILURE(status)) {
        delete result;
        return nullptr;
    }
    return result;
}

// The groups of a whole-line match, or nothing; an engine error counts as no match.
std::optional<QStringList> match(const icu::RegexPattern* pattern, QStringView line)
{
    if (!pattern)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString input = toIcu(line);
    // The ICU matcher reads `input` by reference. Declaring `input` first keeps it alive for as
    // long as the matcher exists.
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(input, status));
    if (U_FAILURE(status) || !matcher)
        return std::nullopt;
    // find is enough here because both patterns are anchored with ^ and $, so a hit still covers
    // the whole line.
    const bool found = matcher->find(status);
    if (U_FAILURE(status) || !found)
        return std::nullopt;
    QStringList groups;
    // Groups start at 1, so the whole-match group 0 is left out and the list follows the capture
    // order.
    for (int32_t i = 1; i <= matcher->groupCount(); ++i) {
        const icu::UnicodeString group = matcher->group(i, status);
        if (U_FAILURE(status))
            return std::nullopt;
        groups << fromIcu(group);
    }
    return groups;
}

// The pieces of a comma-separated list, trimmed, without empty ones.
QStringList commaList(QStringView text)
{
    QStringList pieces;
    // SkipEmptyParts drops the gaps in ",,". Checking after the trim also drops pieces that were
    // only spaces, so "a, ,b" gives [a, b].
    for (QStringView piece : text.split(u',', Qt::SkipEmptyParts)) {
        const QString trimmedPiece = LibraryText::trimmedSpaces(piece);
        if (!trimmedPiece.isEmpty())
            pieces << trimmedPiece;
    }
    return pieces;
}

std::optional<SurfaceKind> kind(QStringView name)
{
    const QString trimmedName = LibraryText::trimmedSpaces(name);
    // The trimmed name is compared case-insensitively with each kind's display name, and the first
    // match wins. A name that matches none gives nothing.
    for (SurfaceKind candidate : allCases<SurfaceKind>)
        if (trimmedName.compare(displayName(candidate), Qt::CaseInsensitive) == 0)
            return candidate;
    return std::nullopt;
}

std::optional<ProductFile::Capability> capability(QStringView line)
{
    QString title;
    QString platformList;
    QString detail;
    QString status;
    // Function-local statics compile each pattern once, on the first call, and C++ makes that
    // first initialisation thread-safe.
    static const std::unique_ptr<const icu::RegexPattern> withPlatforms(compiled(capabilityWithPlatforms));
    static const std::unique_ptr<const icu::RegexPattern> plain(compiled(capabilityPlain));
    // "- [built] Sync (iOS, Web): Works offline" gives built, "Sync", "iOS, Web" and "Works
    // offline".
    if (const auto groups = match(withPlatforms.get(), line)) {
        status = groups->at(0);
        title = groups->at(1);
        platformList = groups->at(2);
        detail = groups->at(3);
    } else if (const auto groups = match(plain.get(), line)) {
        status = groups->at(0);
        title = groups->at(1);
        detail = groups->at(2);
    } else {
        return std::nullopt;
    }

    QStringList files;
    // lastIndexOf means that only the final "Files:" splits the text. "Fast. Files: a.cpp, b.cpp"
    // gives detail "Fast." and files [a.cpp, b.cpp].
    const qsizetype filesAt = detail.lastIndexOf(filesMarker);
    if (filesAt >= 0) {
        files = commaList(QStringView(detail).mid(filesAt + filesMarker.size()));
        detail = LibraryText::trimmedSpaces(QStringView(detail).left(filesAt));
    }

    ProductFile::Capability result;
    // The patterns only capture built or partial, so anything that is not "built" is partial.
    result.status = status == u"built" ? CapabilityStatus::built : CapabilityStatus::partial;
    result.title = LibraryText::prefix(title, titleLimit);
    // A platform name that resolves to no kind is dropped without counting as a skipped line.
    for (QStringView piece : QStringView(platformList).split(u',', Qt::SkipEmptyParts))
        if (const auto found = kind(piece))
            result.surfaces << *found;
    result.detail = LibraryText::prefix(detail, itemLimit);
    result.files = files.mid(0, fileLimit);
    return result;
}

} // namespace

std::optional<ProductFile> ProductFile::parse(const QString& text)
{
    // The marker may appear anywhere in the text, not only on the first line.
    if (!text.contains(formatMarker))
        return std::nullopt;

    ProductFile file;
    QString section;
    QStringList summaryLines;
    for (const QString& rawLine : LibraryText::lines(text)) {
        const QString line = LibraryText::trimmedSpaces(rawLine);
        // Blank lines and lines that begin an HTML comment are dropped before any other check.
        if (line.isEmpty() || line.startsWith(commentStart))
            continue;
        // The name prefix is matched case-sensitively, while the last-updated check lowercases the
        // line first. A later name line replaces an earlier one.
        if (line.startsWith(nameLineStart)) {
            file.name = LibraryText::trimmedSpaces(QStringView(line).mid(nameLineStart.size()));
            continue;
        }
        if (line.toLower().startsWith(lastUpdatedStart)) {
            file.lastUpdated = LibraryText::trimmedSpaces(QStringView(line).mid(lastUpdatedStart.size()));
            continue;
        }
        if (line.startsWith(headingStart)) {
            // The heading is stored lowercased so it can match the section constants whatever its
            // case. Under an unknown heading, later lines are ignored without being counted.
            section = line.mid(headingStart.size()).toLower();
            continue;
        }
        // A "none" line is skipped in every section, so an empty section adds nothing and skips
        // nothing.
        if (line.compare(emptyMarker, Qt::CaseInsensitive) == 0)
            continue;

        // item holds the text after "- ", or nothing when the line is not a list item.
        const std::optional<QString> item =
            line.startsWith(itemStart) ? std::optional<QString>(line.mid(itemStart.size())) : std::nullopt;
        // Summary lines are kept whole, including any "- ", whether or not they are items.
        if (section == summarySection) {
            summaryLines << line;
        } else if (section == platformsSection) {
            // For "- iOS: App/, Sources/ios" the kind comes from "iOS" and the paths from after
            // the colon. A line with no colon, or one that is not an item, is counted as skipped.
            const qsizetype colon = item ? item->indexOf(u':') : -1;
            if (colon < 0) {
                ++file.skippedLines;
                continue;
            }
            Platform platform;
            platform.kind = kind(QStringView(*item).left(colon));
            // Paths that contain "://" are dropped, so web addresses never appear among the paths.
            // A platform with an unknown kind is still recorded.
            for (const QString& path : commaList(QStringView(*item).mid(colon + 1)))
                if (!path.contains(QStringLiteral("://")))
                    platform.paths << path;
            file.platforms << platform;
        } else if (section == capabilitiesSection) {
            // The whole line is passed on, because both patterns expect the leading "- ".
            if (const auto found = capability(line))
                file.capabilities << *found;
            else
                ++file.skippedLines;
        } else if (section == knownGapsSection || section == improvementsSection) {
            // Gap and improvement lines must be items; anything else is counted as skipped.
            if (!item) {
                ++file.skippedLines;
                continue;
            }
            (section == knownGapsSection ? file.knownGaps : file.improvements) << LibraryText::prefix(*item, itemLimit);
        }
    }
    // Summary lines are joined with single spaces and then capped at summaryLimit.
    file.summary = LibraryText::prefix(summaryLines.join(u' '), summaryLimit);
    return file;
}

} // namespace QSCore
