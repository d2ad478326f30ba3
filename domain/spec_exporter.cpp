/*
 * Turns a design brief into Markdown files for the specKit or kiro format and writes them into a
 * new folder below the user's project. Each file text is assembled from small line-list helpers
 * and a Document that adds a headed section only when its body has lines. For kiro, acceptance
 * criteria and test-plan items are attached to the requirement or build phase sharing the most
 * keywords, and what matches nothing gets a closing block. Folder names come from an
 * ICU-transliterated slug and, for specKit, the next number after those already used in specs.
 * exportBrief lists specs, picks the subfolder, builds the texts and hands their UTF-8 bytes to
 * the folder writer.
 */
#include "spec_exporter.h"

#include "core/folder_writer.h"
#include "core/icu_text.h"
#include "domain/library_text.h"

#include <QDir>
#include <QSet>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace QSCore::SpecExporter {

namespace {

using Lines = QStringList;
using Group = std::pair<QString, QStringList>;

const QString specFileName = QStringLiteral("spec.md");
const QString requirementsFileName = QStringLiteral("requirements.md");
const QString designFileName = QStringLiteral("design.md");
const QString tasksFileName = QStringLiteral("tasks.md");
const QString specsFolder = QStringLiteral("specs");
const QString kiroFolder = QStringLiteral(".kiro/specs/");
const QString fallbackSlug = QStringLiteral("brief");
const QString overallAcceptance = QStringLiteral("Overall acceptance for this work.");
const QString buildTaskTitle = QStringLiteral("Build what the requirements describe");
const QString verificationTaskTitle = QStringLiteral("Verification");
constexpr qsizetype slugLimit = 60;
// Words shorter than this, as LibraryText::length counts them, never become keywords, so short
// filler words cannot make two items match.
constexpr qsizetype keywordMinimum = 4;

// Built once on first use; these words are dropped from keyword sets even when long enough, so two
// items sharing only "should" or "with" do not count as related.
const QSet<QString>& commonWords()
{
    static const QSet<QString> words = {
        "about", "after", "also", "been", "before", "brief", "each", "from", "have", "into", "must", "only",
        "phase", "product", "products", "should", "show", "shows", "test", "tests", "than", "that", "their", "them",
        "then", "they", "this", "unit", "verify", "when", "where", "which", "will", "with",
    };
    return words;
}

// --- line builders ---------------------------------------------------------

QString dayString(Date instant, const QTimeZone& timeZone)
{
    // The instant is moved into the given time zone before its calendar day is taken, so one
    // instant can give different dates in different zones.
    return instant.toDateTime().toTimeZone(timeZone).date().toString(QStringLiteral("yyyy-MM-dd"));
}

// Joins the text's non-empty lines with single spaces after trimming each one, so a multi-line
// item fits on one Markdown bullet or heading line.
QString oneLine(QStringView text)
{
    QStringList pieces;
    for (const QString& piece : LibraryText::lines(text))
        if (!piece.isEmpty())
            pieces << LibraryText::trimmedSpaces(piece);
    return LibraryText::trimmedSpaces(pieces.join(u' '));
}

// Flattens every item to one line and drops any that end up empty, so blank entries never become
// empty bullets or numbered requirements.
QStringList clean(const QStringList& items)
{
    QStringList result;
    for (const QString& item : items) {
        const QString line = oneLine(item);
        if (!line.isEmpty())
            result << line;
    }
    return result;
}

QStringList clean(const std::optional<QStringList>& items)
{
    return clean(items.value_or(QStringList()));
}

// Builders end each block with a blank line; removing only the final one keeps Document::section,
// which adds its own blank after a section, from leaving two in a row.
void dropLastBlank(Lines& lines)
{
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
}

Lines prefixed(const QStringList& items, const QString& prefix)
{
    Lines lines;
    for (const QString& item : items)
        lines << prefix + item;
    return lines;
}

Lines bullets(const QStringList& items)
{
    return prefixed(clean(items), QStringLiteral("- "));
}

Lines paragraph(const QString& text)
{
    const QString trimmed = LibraryText::trimmed(text);
    return trimmed.isEmpty() ? Lines() : Lines{trimmed};
}

// A heading whose text trims to empty is skipped together with its text, so a brief without a
// problem shows only the Goal subsection, and one with neither gives no section.
Lines subsections(const QList<std::pair<QString, QString>>& pairs)
{
    Lines lines;
    for (const auto& [heading, text] : pairs) {
        const QString trimmed = LibraryText::trimmed(text);
        if (!trimmed.isEmpty())
            lines << heading << QString() << trimmed << QString();
    }
    dropLastBlank(lines);
    return lines;
}

Lines experienceSections(const BriefContent& content)
{
    Lines lines;
    // An entry is kept only when its description is non-empty; its platform is flattened for the
    // heading and may itself be empty.
    for (const BriefExperience& entry : content.experience) {
        const QString description = LibraryText::trimmed(entry.description);
        if (!description.isEmpty())
            lines << QStringLiteral("### ") + oneLine(entry.platform) << QString() << description << QString();
    }
    dropLastBlank(lines);
    return lines;
}

// A group with no items is skipped along with its title; items are prefixed as given, so every
// caller passes lists it has already cleaned.
Lines groups(const QList<Group>& groups, const QString& itemPrefix)
{
    Lines lines;
    for (const auto& [title, items] : groups) {
        if (items.isEmpty())
            continue;
        lines << title << QString() << prefixed(items, itemPrefix) << QString();
    }
    dropLastBlank(lines);
    return lines;
}

Lines checklists(const QList<Group>& list) { return groups(list, QStringLiteral("- [ ] ")); }
Lines lists(const QList<Group>& list) { return groups(list, QStringLiteral("- ")); }

Lines overview(const BriefContent& content)
{
    return subsections({{QStringLiteral("### Problem"), content.problem}, {QStringLiteral("### Goal"), content.goal}});
}

Lines provenance(const DesignBrief& brief, const QString& day)
{
    return {QStringLiteral("- **Product**: ") + oneLine(brief.productName),
            QStringLiteral("- **Brief version**: ") + QString::number(brief.version),
            QStringLiteral("- **Date**: ") + day,
            QStringLiteral("- **Source**: Exported from Tessaryn"),
            QString()};
}

// Holds the lines of one Markdown file, starting from its head; section leaves out a heading whose
// body is empty, and text trims the joined lines and ends them with a single newline.
class Document {
public:
    explicit Document(Lines start) : m_lines(std::move(start)) {}

    void section(const QString& title, const Lines& lines)
    {
        if (lines.isEmpty())
            return;
        m_lines << title << QString() << lines << QString();
    }

    QString text() const { return LibraryText::trimmed(m_lines.join(u'\n')) + u'\n'; }

private:
    Lines m_lines;
};

// Every file begins with its title, a blank line and the provenance bullets, which themselves end
// with a blank line.
Lines head(const QString& title, const DesignBrief& brief, const QString& day)
{
    return Lines{title, QString()} + provenance(brief, day);
}

// --- keyword matching ------------------------------------------------------

QSet<QString> keywords(QStringView text)
{
    QSet<QString> result;
    for (const QString& word : LibraryText::words(text))
        if (LibraryText::length(word) >= keywordMinimum && !commonWords().contains(word))
            result.insert(word);
    return result;
}

// Scores each candidate by how many keywords it shares with the text and returns the index of the
// first with the highest score that reaches minimum. Ties need a strictly higher count, so the
// earlier candidate wins: counts 2, 3, 3 pick index 1. A zero count is never chosen, so a text
// without keywords matches nothing.
std::optional<qsizetype> bestMatch(QStringView text, const QStringList& candidates, qsizetype minimum)
{
    const QSet<QString> wanted = keywords(text);
    std::optional<qsizetype> best;
    qsizetype bestCount = 0;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        // The copy keeps wanted whole for the next candidate, since intersect changes the set it
        // is called on.
        const qsizetype count = QSet<QString>(wanted).intersect(keywords(candidates[i])).size();
        if (count == 0 || count < minimum || count <= bestCount)
            continue;
        best = i;
        bestCount = count;
    }
    return best;
}

// Cuts the platform at its first en dash, em dash, hyphen, colon or opening parenthesis, so "Web:
// desktop browsers" keeps only the part before the colon; with none of these the whole text is
// used.
QString shortPlatform(QStringView platform)
{
    qsizetype end = platform.size();
    for (qsizetype i = 0; i < platform.size(); ++i) {
        const char16_t c = platform[i].unicode();
        if (c == u'\u2013' || c == u'\u2014' || c == u'-' || c == u':' || c == u'(') {
            end = i;
            break;
        }
    }
    return oneLine(platform.left(end));
}

// The persona comes from the experience entry sharing at least one keyword with the requirement,
// else from the first entry; with no entries, or an empty short name, it stays "a user".
QString userStory(QStringView requirement, const DesignBrief& brief)
{
    const QList<BriefExperience>& entries = brief.content.experience;
    QStringList texts;
    for (const BriefExperience& entry : entries)
        texts << entry.platform + u' ' + entry.description;
    std::optional<QString> platform;
    if (const auto match = bestMatch(requirement, texts, 1))
        platform = entries[*match].platform;
    else if (!entries.isEmpty())
        platform = entries.first().platform;

    const QString shortName = shortPlatform(platform.value_or(QString()));
    QString person = QStringLiteral("a user");
    if (!shortName.isEmpty()) {
        // Only the first letter, lower-cased and compared with five vowels, picks the article, so
        // "iOS" gives "an iOS user" and "Web" gives "a Web user".
        const bool vowel = QStringView(u"aeiou").contains(shortName.left(1).toLower());
        person = (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + shortName + QStringLiteral(" user");
    }

    QString goal = oneLine(brief.content.goal);
    // Only the goal's first sentence is kept: "Faster checkout. Fewer drops." is cut at the first
    // ". " to "Faster checkout" and given back its full stop.
    const qsizetype sentenceEnd = goal.indexOf(QStringLiteral(". "));
    if (sentenceEnd >= 0)
        goal = goal.left(sentenceEnd) + u'.';
    // With no goal the story simply ends with a full stop instead of the so-that clause.
    const QString ending = goal.isEmpty() ? QStringLiteral(".") : QStringLiteral(", so that I can reach this goal: ") + goal;

    return QStringLiteral("**User Story:** As ") + person + QStringLiteral(" of ") + oneLine(brief.productName)
           + QStringLiteral(", I want this requirement met") + ending;
}

// Each item goes to the candidate it shares the most keywords with (at least
// two), or to the returned list of unmatched items.
QStringList distribute(const QStringList& items, const QStringList& candidates, QList<QStringList>& matched)
{
    // matched is replaced with one empty list per candidate, so its indices line up with
    // candidates whatever it held before.
    matched = QList<QStringList>(candidates.size());
    QStringList unmatched;
    for (const QString& item : items) {
        if (const auto match = bestMatch(item, candidates, 2))
            matched[*match] << item;
        else
            unmatched << item;
    }
    return unmatched;
}

// --- the file texts --------------------------------------------------------

QString specKit(const DesignBrief& brief, const QString& day)
{
    const BriefContent& content = brief.content;
    Document document(head(QStringLiteral("# Feature Specification: ") + oneLine(content.title), brief, day));
    document.section(QStringLiteral("## Overview"), overview(content));
    document.section(QStringLiteral("## User Scenarios"), experienceSections(content));
    Lines requirements;
    const QStringList cleanRequirements = clean(content.requirements);
    // Requirements are numbered from FR-001 with at least three zero-padded digits, in their
    // cleaned order, so dropped blank entries leave no gaps.
    for (qsizetype i = 0; i < cleanRequirements.size(); ++i)
        requirements << QStringLiteral("- **FR-%1**: ").arg(i + 1, 3, 10, QLatin1Char('0')) + cleanRequirements[i];
    document.section(QStringLiteral("## Functional Requirements"), requirements);
    document.section(QStringLiteral("## Success Criteria and Acceptance Criteria"),
                     checklists({{QStringLiteral("### Acceptance criteria"), clean(content.acceptanceCriteria)},
                                 {QStringLiteral("### After release"), clean(content.afterRelease)}}));
    document.section(QStringLiteral("## Out of Scope"), bullets(content.nonGoals));
    // Open questions are optional in the brief; an absent list cleans to nothing and the section
    // is left out.
    document.section(QStringLiteral("## Open Questions"),
                     prefixed(clean(content.openQuestions), QStringLiteral("- [NEEDS CLARIFICATION] ")));
    document.section(QStringLiteral("## Appendix: Notes for planning"),
                     lists({{QStringLiteral("### Build phases"), clean(content.buildPhases)},
                            {QStringLiteral("### Test plan"), clean(content.testPlan)}}));
    return document.text();
}

QString kiroDesign(const DesignBrief& brief, const QString& day)
{
    const BriefContent& content = brief.content;
    Document document(head(QStringLiteral("# Design Document"), brief, day));
    document.section(QStringLiteral("## Overview"), overview(content));
    document.section(QStringLiteral("## Experience"), experienceSections(content));
    document.section(QStringLiteral("## Affected Areas"), bullets(content.affectedAreas));
    document.section(QStringLiteral("## Sequencing"), paragraph(content.sequencing));
    document.section(QStringLiteral("## Open Questions"), bullets(content.openQuestions.value_or(QStringList())));
    document.section(QStringLiteral("## Out of Scope"), bullets(content.nonGoals));
    return document.text();
}

// Writes one requirement with its text, user story and criteria numbered from 1, ending with a
// blank line that the caller removes after the last block.
void requirementBlock(Lines& lines, qsizetype number, const QString& text, const QString& story,
                      const QStringList& criteria)
{
    lines << QStringLiteral("### Requirement %1").arg(number) << QString() << text << QString() << story << QString()
          << QStringLiteral("#### Acceptance Criteria") << QString();
    for (qsizetype i = 0; i < criteria.size(); ++i)
        lines << QStringLiteral("%1. ").arg(i + 1) + criteria[i];
    lines << QString();
}

QString kiroRequirements(const DesignBrief& brief, const QString& day)
{
    const BriefContent& content = brief.content;
    const QStringList requirements = clean(content.requirements);
    QList<QStringList> criteria;
    // Each acceptance criterion goes to the requirement it shares at least two keywords with;
    // criteria matching none are collected for a closing block.
    const QStringList unmatched = distribute(clean(content.acceptanceCriteria), requirements, criteria);

    Document document(head(QStringLiteral("# Requirements Document"), brief, day));
    document.section(QStringLiteral("## Introduction"), overview(content));

    Lines lines;
    for (qsizetype i = 0; i < requirements.size(); ++i) {
        const QString& requirement = requirements[i];
        requirementBlock(lines, i + 1, requirement, userStory(requirement, brief),
                         criteria[i].isEmpty() ? QStringList{requirement} : criteria[i]);
    }
    // Leftover criteria form one extra requirement numbered after the last; its story comes from
    // an empty text, which has no keywords and so falls back to the first experience entry.
    if (!unmatched.isEmpty())
        requirementBlock(lines, requirements.size() + 1, overallAcceptance, userStory(QString(), brief), unmatched);
    dropLastBlank(lines);
    document.section(QStringLiteral("## Requirements"), lines);
    return document.text();
}

QString kiroTasks(const DesignBrief& brief, const QString& day)
{
    const BriefContent& content = brief.content;
    const QStringList phases = clean(content.buildPhases);
    QList<QStringList> tests;
    // Test-plan items are attached to the build phase they share at least two keywords with; the
    // rest go into a final verification task.
    const QStringList unmatched = distribute(clean(content.testPlan), phases, tests);

    Lines lines;
    qsizetype number = 0;
    // Numbers tasks in the order it is called and indents each detail as a sub-bullet below its
    // checkbox.
    const auto task = [&](const QString& title, const QStringList& details) {
        lines << QStringLiteral("- [ ] %1. ").arg(++number) + title << prefixed(details, QStringLiteral("  - "));
    };
    // With no build phases the single task lists the cleaned requirements; every test item is then
    // unmatched, since distribute has no candidate to give it to.
    if (phases.isEmpty()) {
        task(buildTaskTitle, clean(content.requirements));
    } else {
        for (qsizetype i = 0; i < phases.size(); ++i)
            task(phases[i], tests[i]);
    }
    if (!unmatched.isEmpty())
        task(verificationTaskTitle, unmatched);

    Document document(head(QStringLiteral("# Implementation Plan"), brief, day));
    document.section(QStringLiteral("## Tasks"), lines);
    return document.text();
}

// --- folder names ----------------------------------------------------------

QString transformed(const QString& text, const char* rules)
{
    // If the transliterator cannot be created from the rules, or its output is empty, the input
    // comes back unchanged, so slug always has text to split.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> transform(
        icu::Transliterator::createInstance(icu::UnicodeString::fromUTF8(rules), UTRANS_FORWARD, status));
    if (U_FAILURE(status) || !transform)
        return text;
    icu::UnicodeString value = toIcu(text);
    transform->transliterate(value);
    return value.isEmpty() ? text : fromIcu(value);
}

// The decimal number of a whole text (digits after an optional "+"), when it
// has a successor in 64 bits.
std::optional<qint64> specNumber(QStringView text)
{
    // A leading plus is dropped; any other character that is not an ASCII digit, a minus sign or
    // space included, rejects the whole text.
    if (text.startsWith(u'+'))
        text = text.mid(1);
    if (text.isEmpty())
        return std::nullopt;
    // The overflow check keeps the value at most one below the 64-bit maximum: with value
    // 922337203685477580, digit 6 passes since (max - 1 - 6) / 10 equals it, while digit 7 is
    // rejected.
    qint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // A folder already at the largest number leaves no next one: it is passed over.
        if (value > (std::numeric_limits<qint64>::max() - 1 - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

QList<SpecFile> files(const DesignBrief& brief, SpecFormat format, Date exportedOn, const QTimeZone& timeZone)
{
    // The day is computed once, so all files of one export carry the same date; a format outside
    // the switch gives no files.
    const QString day = dayString(exportedOn, timeZone);
    switch (format) {
    case SpecFormat::specKit: return {{specFileName, specKit(brief, day)}};
    case SpecFormat::kiro:
        return {{requirementsFileName, kiroRequirements(brief, day)},
                {designFileName, kiroDesign(brief, day)},
                {tasksFileName, kiroTasks(brief, day)}};
    }
    return {};
}

QString slug(QStringView title)
{
    // Any script is first turned into Latin, then decomposed, stripped of nonspacing marks and
    // recomposed before lower-casing, so "Café" becomes "cafe".
    QString text = transformed(title.toString(), "Any-Latin");
    text = transformed(text, "NFD; [:Nonspacing Mark:] Remove; NFC").toLower();

    QStringList words;
    QString word;
    // Only ASCII letters and digits build words; every other character, including a letter the
    // transforms left outside ASCII, ends the current word.
    for (QChar c : text) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) {
            word += c;
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word;
    if (words.isEmpty())
        return fallbackSlug;

    // The first word is cut to 60 characters; each further word joins with a hyphen only while the
    // current length plus the word stays under 60, which keeps the slug at most 60 long: a
    // 55-character slug takes a 4-letter word for 60 but not a 5-letter one. The first word that
    // does not fit ends the loop, so later shorter words are not tried.
    QString result = words.first().left(slugLimit);
    for (qsizetype i = 1; i < words.size(); ++i) {
        if (result.size() + words[i].size() >= slugLimit)
            break;
        result += u'-' + words[i];
    }
    return result;
}

qint64 nextSpecNumber(const QStringList& existing)
{
    std::optional<qint64> largest;
    for (const QString& name : existing) {
        // Only the part before the first hyphen is read, so "012-login" counts as 12, and names
        // without a hyphen or with a non-numeric start are ignored; "003-a" and "010-b" give 11.
        const qsizetype hyphen = name.indexOf(u'-');
        if (hyphen < 0)
            continue;
        const auto number = specNumber(QStringView(name).left(hyphen));
        if (number && (!largest || *number > *largest))
            largest = number;
    }
    return largest ? *largest + 1 : 1;
}

QString suggestedSubfolder(SpecFormat format, QStringView title, const QStringList& existingSpecFolders)
{
    switch (format) {
    // The kiro path uses no number and ignores the listed folders, so briefs with the same title
    // map to the same subfolder.
    case SpecFormat::kiro: return kiroFolder + slug(title);
    case SpecFormat::specKit:
        // The number is zero-padded to at least three digits, so 7 gives "specs/007-" before the
        // slug while 1234 stays as it is.
        return specsFolder + u'/' + QStringLiteral("%1").arg(nextSpecNumber(existingSpecFolders), 3, 10, QLatin1Char('0'))
               + u'-' + slug(title);
    }
    return {};
}

ExportResult exportBrief(const QString& projectFolder, const DesignBrief& brief, SpecFormat format, Date exportedOn,
                         const QTimeZone& timeZone)
{
    // Hidden folders are listed too, and a missing specs folder gives an empty list, so the first
    // specKit export is numbered 1; the kiro format lists them as well but does not use them.
    const QStringList existing =
        QDir(projectFolder + u'/' + specsFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    ExportResult result;
    result.subfolder = suggestedSubfolder(format, brief.content.title, existing);
    QList<FolderWriter::NamedBytes> named;
    // Each text is handed to the folder writer as UTF-8 bytes; the chosen subfolder is returned
    // even when writing fails, next to the error.
    for (const SpecFile& file : files(brief, format, exportedOn, timeZone))
        named.append({file.name, file.text.toUtf8()});
    result.error = FolderWriter::writeFolder(projectFolder, result.subfolder, named);
    return result;
}

} // namespace QSCore::SpecExporter
