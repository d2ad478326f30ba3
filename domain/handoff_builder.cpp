/*
 * Turns a design brief into hand-off plans, one per chosen code folder, and reads back the
 * completion notes left in a written file. suggested() narrows the folders to those whose surfaces
 * match the platforms named in the brief's experience lines. plans() then builds, for each folder,
 * a file path, the Markdown content and a prompt for a coding agent. Each file ends with a
 * Completion notes section holding a Not started status and an instruction line. completion()
 * later finds the last such heading and returns the notes once the status says done, complete or
 * finished.
 */
#include "handoff_builder.h"

#include "domain/library_text.h"
#include "core/uuid.h"

#include <QStringList>

#include <algorithm>

namespace QSCore::HandoffBuilder {

namespace {

const QString briefsFolder = QStringLiteral("docs/briefs");
const QString fallbackSlug = QStringLiteral("brief");
const QString statusPrefix = QStringLiteral("status:");
const QString notStartedStatus = QStringLiteral("Status: Not started");
const QString instructionLine = QStringLiteral(
    "(When this work is finished, change the status above to Done, and list what changed and anything left untested.)");
const QString finishingParagraph = QStringLiteral(
    "When you finish, update the \"Completion notes\" section at the end of that file: change the status to Done, and "
    "list what changed and anything left untested. If this project has a PRODUCT.md, update it too, following the "
    "rules in its AGENTS.md or CLAUDE.md.");
// Longer titles are cut to their first eight words, so a ten-word title gives an eight-word slug.
constexpr qsizetype slugWords = 8;

// These are lower-case fragments looked for inside the brief's platform names. Matching is by
// substring, so "web" also matches a platform written as "Web app" or "website".
QStringList keywords(SurfaceKind kind)
{
    switch (kind) {
    case SurfaceKind::iPhone: return {QStringLiteral("iphone"), QStringLiteral("ios")};
    case SurfaceKind::android: return {QStringLiteral("android")};
    case SurfaceKind::mac: return {QStringLiteral("mac")};
    case SurfaceKind::webApp: return {QStringLiteral("web")};
    case SurfaceKind::website: return {QStringLiteral("web"), QStringLiteral("site")};
    }
    return {};
}

// Adds a subfolder named by the product's slug whenever a location of another product overlaps
// this one, which keeps briefs of different products in a shared folder apart. For example, title
// "Onboarding checklist" at version 2 gives docs/briefs/onboarding-checklist-v2.md.
QString relativeFile(const DesignBrief& brief, const CodeLocation& location, const QList<CodeLocation>& allLocations)
{
    QString folder = briefsFolder;
    for (const CodeLocation& other : allLocations) {
        if (other.productID != brief.productID && other.overlaps(location)) {
            folder += u'/' + slug(brief.productName);
            break;
        }
    }
    return folder + u'/' + slug(brief.content.title) + QStringLiteral("-v%1.md").arg(brief.version);
}

// Builds the file as four blocks separated by blank lines: an HTML comment with the lineage id and
// version, the quoted hand-off notes, the trimmed brief Markdown, and the completion section.
QString fileContent(const DesignBrief& brief, const CodeLocation& location, const QList<CodeLocation>& locations)
{
    QStringList others;
    for (const CodeLocation& other : locations)
        if (other.id != location.id)
            others << other.platformSummary() + QStringLiteral(" at `") + other.path + u'`';

    // The notes are joined by a line holding only ">", so they render as one Markdown block quote.
    QStringList notes{QStringLiteral("> **This handoff covers:** ") + location.platformSummary()
                      + QStringLiteral(", in this folder.")};
    // Other folders, and the brief's build order, are mentioned only when the brief goes to more
    // than one folder. An empty sequencing text is left out.
    if (!others.isEmpty()) {
        notes << QStringLiteral("> **Handed off separately:** ") + others.join(QStringLiteral("; "))
                     + QStringLiteral(". Keep anything shared between them consistent.");
        if (!brief.content.sequencing.isEmpty())
            notes << QStringLiteral("> **Build order:** ") + brief.content.sequencing;
    }

    const QString header = QStringLiteral("<!-- Tessaryn brief ") + uuidText(brief.lineageID)
                           + QStringLiteral(" v%1. Please keep the Completion notes section. -->").arg(brief.version);
    // completion() keys on this status line's "Status:" prefix and drops this exact instruction
    // line, so changing either constant affects both the writing and the reading side.
    const QString completionSection =
        QStringList{notesHeading, QString(), notStartedStatus, QString(), instructionLine}.join(u'\n');
    return QStringList{header, notes.join(QStringLiteral("\n>\n")), LibraryText::trimmed(brief.markdown()),
                       completionSection}
               .join(QStringLiteral("\n\n"))
           + u'\n';
}

// The prompt has three paragraphs. They name the product, platforms and folder, point at the file
// relative to that folder, and ask for the Completion notes to be updated.
QString prompt(const DesignBrief& brief, const CodeLocation& location, const QString& relativeFile)
{
    const QString first = QStringLiteral("Product: ") + brief.productName + QStringLiteral(". Platforms in this handoff: ")
                          + location.platformSummary() + QStringLiteral(". Folder: ") + location.path;
    const QString second = QStringLiteral("Implement the design brief at ") + relativeFile
                           + QStringLiteral(", and meet its acceptance criteria. Work only on ") + brief.productName
                           + QStringLiteral(", and only on what this handoff covers. Follow this project's AGENTS.md or "
                                            "CLAUDE.md if it has one. If anything in the brief conflicts with the code, "
                                            "stop and ask me.");
    return QStringList{first, second, finishingParagraph}.join(QStringLiteral("\n\n"));
}

} // namespace

// Falls back to "brief" when the text has no letters or digits, as with "!!!" or an empty title,
// so a file name never begins with "-v".
QString slug(QStringView text)
{
    const QStringList words = LibraryText::words(text);
    if (words.isEmpty())
        return fallbackSlug;
    return words.mid(0, slugWords).join(u'-');
}

// Collects each experience line's platform in lower case. A location is kept when any of its
// surfaces has a keyword found inside any of those platforms; for example, platform "iOS" keeps a
// location with an iPhone surface through "ios".
QList<CodeLocation> suggested(const DesignBrief& brief, const QList<CodeLocation>& locations)
{
    QStringList platforms;
    for (const BriefExperience& line : brief.content.experience)
        platforms << line.platform.toLower();

    QList<CodeLocation> result;
    for (const CodeLocation& location : locations) {
        const bool serves = std::any_of(location.surfaces.begin(), location.surfaces.end(), [&](SurfaceKind kind) {
            const QStringList words = keywords(kind);
            return std::any_of(platforms.begin(), platforms.end(), [&](const QString& platform) {
                return std::any_of(words.begin(), words.end(),
                                   [&](const QString& word) { return platform.contains(word); });
            });
        });
        if (serves)
            result << location;
    }
    // When nothing matches, for instance because no line names a known platform, all locations are
    // returned rather than none.
    return result.isEmpty() ? locations : result;
}

QList<HandoffPlan> plans(const DesignBrief& brief, const QList<CodeLocation>& locations,
                         const QList<CodeLocation>& allLocations)
{
    QList<HandoffPlan> result;
    // The other entries of `locations` are listed in each file as handed off separately, while
    // only `allLocations` decides the product subfolder.
    for (const CodeLocation& location : locations) {
        const QString file = relativeFile(brief, location, allLocations);
        result << HandoffPlan{location, file, fileContent(brief, location, locations), prompt(brief, location, file)};
    }
    return result;
}

std::optional<QString> completion(QStringView text)
{
    // The last heading is used, so a brief whose own Markdown quotes the heading still reads the
    // appended section.
    const qsizetype headingAt = text.lastIndexOf(notesHeading);
    if (headingAt < 0)
        return std::nullopt;

    QStringList lines;
    for (QStringView line : text.mid(headingAt + notesHeading.size()).split(u'\n'))
        lines << LibraryText::trimmedSpaces(line);

    qsizetype statusAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Only the first status line after the heading counts. Lines were already space-trimmed
        // and are compared in lower case, so "  STATUS: Done" matches.
        if (lines[i].toLower().startsWith(statusPrefix)) {
            statusAt = i;
            break;
        }
    }
    if (statusAt < 0)
        return std::nullopt;

    const QString status = LibraryText::trimmedSpaces(QStringView(lines[statusAt]).mid(statusPrefix.size())).toLower();
    // Prefix matching accepts wording such as "Done, with notes" or "Completed". The "Not started"
    // status written by fileContent returns nothing.
    if (!status.startsWith(u"done") && !status.startsWith(u"complete") && !status.startsWith(u"finished"))
        return std::nullopt;

    QStringList notes;
    // Lines above the status line are dropped, and so is the unchanged instruction line. The rest,
    // trimmed as a whole, form the notes, which may be empty.
    for (qsizetype i = statusAt + 1; i < lines.size(); ++i)
        if (lines[i] != instructionLine)
            notes << lines[i];
    return LibraryText::trimmed(notes.join(u'\n'));
}

} // namespace QSCore::HandoffBuilder
