/*
 * Renders a design brief as Markdown line by line: a title and version head, then headed blocks
 * that textBlock and listBlock skip when empty, then an evidence list whose items link each source
 * that has a web address. Lines gather in a list and are joined by newlines at the end.
 */
#include "design_brief.h"

namespace QSCore {

namespace {

// Paragraph block of heading, blank, text, blank; an empty text writes nothing, so the whole
// section disappears.
void textBlock(QStringList& lines, const QString& heading, const QString& text)
{
    if (text.isEmpty())
        return;
    lines << QStringLiteral("## ") + heading << QString() << text << QString();
}

void listBlock(QStringList& lines, const QString& heading, const QStringList& items)
{
    if (items.isEmpty())
        return;
    lines << QStringLiteral("## ") + heading << QString();
    for (const QString& item : items)
        lines << QStringLiteral("- ") + item;
    lines << QString();
}

// Sources without a web address are left out and a source with no title is labelled by its host;
// an item with no linkable source becomes just "- title".
QString evidenceLine(const BriefEvidence& item)
{
    QStringList links;
    for (const FindingSource& source : item.sources) {
        const auto url = source.webURL();
        if (!url)
            continue;
        const QString label = source.title.isEmpty() ? *url->host : source.title;
        links << u'[' + label + QStringLiteral("](") + url->text() + u')';
    }
    QString line = QStringLiteral("- ") + item.title;
    if (!links.isEmpty())
        line += QStringLiteral(": ") + links.join(QStringLiteral(", "));
    return line;
}

} // namespace

QString DesignBrief::markdown() const
{
    QStringList lines;
    lines << QStringLiteral("# ") + content.title << QString()
          << QStringLiteral("Design brief v%1 for ").arg(version) + productName << QString();

    QStringList experienceItems;
    for (const BriefExperience& item : content.experience)
        experienceItems << QStringLiteral("**") + item.platform + QStringLiteral(":** ") + item.description;

    textBlock(lines, QStringLiteral("Problem or opportunity"), content.problem);
    textBlock(lines, QStringLiteral("Goal"), content.goal);
    listBlock(lines, QStringLiteral("Included recommendations"), recommendationTitles);
    listBlock(lines, QStringLiteral("Scope"), content.scope);
    listBlock(lines, QStringLiteral("Non-goals"), content.nonGoals);
    listBlock(lines, QStringLiteral("Intended experience"), experienceItems);
    listBlock(lines, QStringLiteral("Functional requirements"), content.requirements);
    listBlock(lines, QStringLiteral("Affected parts of the product"), content.affectedAreas);
    listBlock(lines, QStringLiteral("Acceptance criteria"), content.acceptanceCriteria);
    // An absent optional list writes nothing, exactly as an empty one does.
    listBlock(lines, QStringLiteral("Build phases"), content.buildPhases.value_or(QStringList()));
    listBlock(lines, QStringLiteral("Test plan"), content.testPlan.value_or(QStringList()));
    listBlock(lines, QStringLiteral("Open questions"), content.openQuestions.value_or(QStringList()));
    textBlock(lines, QStringLiteral("Sequencing"), content.sequencing);
    listBlock(lines, QStringLiteral("After release"), content.afterRelease);

    // Evidence has its own loop because each item becomes a linked line rather than plain text.
    if (!evidence.isEmpty()) {
        lines << QStringLiteral("## Evidence") << QString();
        for (const BriefEvidence& item : evidence)
            lines << evidenceLine(item);
        lines << QString();
    }
    return lines.join(u'\n');
}

} // namespace QSCore
