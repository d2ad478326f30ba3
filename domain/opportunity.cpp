/*
 * Renders an Opportunity as text. ideaText joins its stored fields into one paragraph.
 * briefMarkdown builds a Markdown document from the brief as blocks separated by blank lines: a
 * title, the summary, headed sections and bulleted lists.
 */
#include "opportunity.h"

#include <QStringList>

namespace QSCore {

namespace {

// Separates a heading from its body as well as each block from the next, so every heading stands
// on its own paragraph.
const QString blockSeparator = QStringLiteral("\n\n");

QString section(const char* heading, const QString& text)
{
    return QStringLiteral("## ") + QString::fromUtf8(heading) + blockSeparator + text;
}

// Left out whole when the list is empty.
void addList(QStringList& blocks, const char* heading, const QList<QString>& items)
{
    // An empty list adds no heading at all, so the brief never shows a bare section; for example,
    // risks = {} leaves out the Risks block entirely.
    if (items.isEmpty())
        return;
    QStringList lines;
    for (const QString& item : items)
        lines << QStringLiteral("- ") + item;
    blocks << section(heading, lines.join(QLatin1Char('\n')));
}

} // namespace

QString displayName(OpportunityKind kind)
{
    switch (kind) {
    case OpportunityKind::expand: return QStringLiteral("Expand");
    case OpportunityKind::complementary: return QStringLiteral("Complementary app");
    }
    // Reached only for a value outside the enumerators, which then gets an empty name.
    return {};
}

QString Opportunity::ideaText() const
{
    return title + QStringLiteral(". ") + proposal + QStringLiteral(" It's for ") + whoItsFor +
           QStringLiteral(". The unmet need: ") + unmetNeed + QStringLiteral(" Cheapest test first: ") + cheapestTest;
}

std::optional<QString> Opportunity::briefMarkdown() const
{
    if (!brief)
        return std::nullopt;
    QStringList blocks;
    blocks << QStringLiteral("# ") + title;
    blocks << brief->summary;
    blocks << section("Who it's for", brief->audience);
    blocks << section("Positioning", brief->positioning);
    blocks << section("What makes it different", brief->differentiator);
    addList(blocks, "First version", brief->firstVersion);
    addList(blocks, "Not in the first version", brief->notInFirstVersion);
    blocks << section("Business model", brief->businessModel);
    blocks << section("Cheapest test", cheapestTest);
    addList(blocks, "How to validate it", brief->validationPlan);
    addList(blocks, "Risks", brief->risks);
    return blocks.join(blockSeparator);
}

} // namespace QSCore
