/*
 * Turns a recommendation into a Markdown document and moves its fields to and from a refined idea.
 * markdown stacks a title, a meta line, the optional sections, a ratings line and an optional view
 * as blocks joined by blank lines, and evidenceEntry formats each evidence item with its web
 * sources as a nested list. RefinedIdea::from copies a recommendation into the refinement form.
 * adjusted applies a refined idea back onto a copy of a recommendation.
 * RefinedIdea::recommendation builds a new owner-idea recommendation from a refined idea.
 */
#include "recommendation_text.h"

#include "core/uuid.h"

#include <QStringList>

namespace QSCore {

namespace {

// Every block of the document and every part of the view is joined by this blank line, so Markdown
// keeps headings, paragraphs and lists apart.
const QString blockSeparator = QStringLiteral("\n\n");
const QString metaSeparator = QStringLiteral(" \u00b7 ");
const QString speculativeMark = QStringLiteral("Speculative");
const QString originalIdeaHeading = QStringLiteral("## Original idea\n\n");
const QString problemHeading = QStringLiteral("## Why this matters\n\n");
const QString goalHeading = QStringLiteral("## Serves the goal\n\n");
const QString changeHeading = QStringLiteral("## Proposed change\n\n");
const QString notesHeading = QStringLiteral("## Your notes\n\n");
const QString suggestionHeading = QStringLiteral("## Original suggestion\n\n");
const QString evidenceHeading = QStringLiteral("## Evidence\n\n");
const QString testHeading = QStringLiteral("## Cheapest test\n\n");
const QString measureHeading = QStringLiteral("## How to measure it\n\n");
const QString viewHeading = QStringLiteral("## Tessaryn's view\n\n");
const QString officialMark = QStringLiteral(" (official)");

// An absent optional and one holding an empty string both count as empty, so neither produces a
// heading with no body.
bool nonEmpty(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

QString evidenceEntry(const RecommendationEvidence& item)
{
    // With title "Crash rate", label "metric" and detail "up 4%", the entry reads "- **Crash
    // rate** (metric): up 4%"; an empty detail drops the colon part.
    QString entry = QStringLiteral("- **") + item.title + QStringLiteral("** (") + item.label + QLatin1Char(')');
    if (!item.detail.isEmpty())
        entry += QStringLiteral(": ") + item.detail;
    for (const FindingSource& source : item.sources) {
        // Only sources for which webURL() yields a value get a link line; the link itself is built
        // from the url field.
        if (!source.webURL())
            continue;
        // Each link is indented two spaces under its entry so Markdown nests it as a sub-list; an
        // empty title falls back to the bare url as link text.
        entry += QStringLiteral("\n  - [") + (source.title.isEmpty() ? source.url : source.title) +
                 QStringLiteral("](") + source.url + QLatin1Char(')');
        // An unset isOfficial counts as not official.
        if (source.isOfficial.value_or(false))
            entry += officialMark;
    }
    return entry;
}

} // namespace

QString markdown(const Recommendation& r, const QString& productName, const QList<RecommendationEvidence>& evidence)
{
    QStringList blocks;
    blocks << QStringLiteral("# ") + r.title;

    // The product name and the three display names always appear, joined by a middle dot, and
    // "Speculative" is appended as a fifth part when set.
    QStringList meta{productName, displayName(r.kind), displayName(r.horizon), displayName(r.origin)};
    if (r.isSpeculative)
        meta << speculativeMark;
    blocks << meta.join(metaSeparator);

    // Sections follow this fixed order, each only when it has text; the evidence section sits
    // between the original suggestion and the cheapest test.
    if (nonEmpty(r.ownerIdea))
        blocks << originalIdeaHeading + *r.ownerIdea;
    if (!r.problem.isEmpty())
        blocks << problemHeading + r.problem;
    if (!r.goalLink.isEmpty())
        blocks << goalHeading + r.goalLink;
    if (!r.proposedChange.isEmpty())
        blocks << changeHeading + r.proposedChange;
    if (nonEmpty(r.ownerContext))
        blocks << notesHeading + *r.ownerContext;
    if (nonEmpty(r.originalSuggestion))
        blocks << suggestionHeading + *r.originalSuggestion;
    if (!evidence.isEmpty()) {
        QStringList entries;
        for (const RecommendationEvidence& item : evidence)
            entries << evidenceEntry(item);
        // Evidence entries are joined by single newlines so they form one list under one heading
        // rather than separate paragraphs.
        blocks << evidenceHeading + entries.join(QLatin1Char('\n'));
    }
    if (nonEmpty(r.cheapestTest))
        blocks << testHeading + *r.cheapestTest;
    if (nonEmpty(r.howToMeasure))
        blocks << measureHeading + *r.howToMeasure;

    // The ratings line is always present, even when every optional section above is skipped.
    blocks << QStringLiteral("Impact: ") + displayName(r.userImpact) + QStringLiteral(" \u00b7 Confidence: ") +
                  displayName(r.confidence) + QStringLiteral(" \u00b7 Effort: ") + displayName(r.effort);

    // The view block needs both fit and risk; an assessment or risks list without them is not
    // shown.
    if (r.ideaFit && r.ideaRisk) {
        QString view = viewHeading + fitLabel(*r.ideaFit) + metaSeparator + riskLabel(*r.ideaRisk);
        // Here presence alone decides, unlike the sections above: a present but empty assessment
        // still adds a separator.
        if (r.ideaAssessment)
            view += blockSeparator + *r.ideaAssessment;
        if (r.ideaRisks) {
            QStringList lines;
            for (const QString& risk : *r.ideaRisks)
                lines << QStringLiteral("- ") + risk;
            view += blockSeparator + lines.join(QLatin1Char('\n'));
        }
        blocks << view;
    }
    return blocks.join(blockSeparator);
}

// The trailing empty string fills overlapsWith, which a recommendation does not carry; absent
// assessment and risks become empty values, which recommendation() and adjusted() turn back into
// absent ones.
RefinedIdea RefinedIdea::from(const Recommendation& r)
{
    // Fields are initialised by position, so this list must follow the declaration order in
    // RefinedIdea.
    return {r.title,
            r.kind,
            r.horizon,
            r.isSpeculative,
            r.goalLink,
            r.problem,
            r.proposedChange,
            r.evidenceIDs,
            r.userImpact,
            r.confidence,
            r.effort,
            r.ideaFit,
            r.ideaRisk,
            r.ideaAssessment.value_or(QString()),
            r.ideaRisks.value_or(QList<QString>()),
            QString()};
}

Recommendation RefinedIdea::recommendation(const QUuid& productID, const QString& ownerIdea,
                                           RecommendationStatus status, std::optional<RatingLevel> parkedPriority,
                                           Date now) const
{
    // The origin is fixed to ownerIdea and the third argument is passed as nullopt; all text
    // fields are trimmed before they are stored.
    Recommendation r = Recommendation::make(newUuid(), productID, std::nullopt, title.trimmed(), kind, horizon,
                                            RecommendationOrigin::ownerIdea, isSpeculative, goalLink.trimmed(),
                                            problem.trimmed(), proposedChange.trimmed(), evidenceIDs, userImpact,
                                            confidence, effort, status, now);
    r.ownerIdea = ownerIdea.trimmed();
    // fit and risk are copied as they are, even when absent, while an empty assessment or risks
    // list leaves its optional unset.
    r.ideaFit = fit;
    r.ideaRisk = risk;
    if (!assessment.isEmpty())
        r.ideaAssessment = assessment;
    if (!risks.isEmpty())
        r.ideaRisks = risks;
    // Only a parked recommendation gets a parking priority, defaulting to medium, and a parked
    // time equal to its creation time.
    if (status == RecommendationStatus::parked) {
        r.parkedPriority = parkedPriority.value_or(RatingLevel::medium);
        r.parkedAt = now;
    }
    return r;
}

Recommendation adjusted(const Recommendation& recommendation, const RefinedIdea& idea, const QString& context,
                        Date now)
{
    Recommendation r = recommendation;
    // The original suggestion is captured once, from title and change before they are overwritten,
    // so later adjustments keep the first text; title "A" and change "B" give "A\n\nB".
    if (!r.originalSuggestion) {
        QStringList parts;
        if (!r.title.isEmpty())
            parts << r.title;
        if (!r.proposedChange.isEmpty())
            parts << r.proposedChange;
        r.originalSuggestion = parts.join(blockSeparator);
    }
    // An empty refined title or change keeps the current one, while goalLink and problem are
    // overwritten even when empty.
    if (const QString title = idea.title.trimmed(); !title.isEmpty())
        r.title = title;
    r.kind = idea.kind;
    r.horizon = idea.horizon;
    r.isSpeculative = idea.isSpeculative;
    r.goalLink = idea.goalLink.trimmed();
    r.problem = idea.problem.trimmed();
    if (const QString change = idea.proposedChange.trimmed(); !change.isEmpty())
        r.proposedChange = change;
    // Evidence ids are merged, not replaced: new ids are appended in order, ids already present
    // are skipped, and none are removed.
    for (const QUuid& id : idea.evidenceIDs)
        if (!r.evidenceIDs.contains(id))
            r.evidenceIDs << id;
    r.userImpact = idea.userImpact;
    r.confidence = idea.confidence;
    r.effort = idea.effort;
    // The assessment is replaced as a whole only when the idea has both fit and risk; otherwise
    // the previous assessment stays.
    if (idea.fit && idea.risk) {
        r.ideaFit = idea.fit;
        r.ideaRisk = idea.risk;
        r.ideaAssessment = idea.assessment.isEmpty() ? std::nullopt : std::optional(idea.assessment);
        r.ideaRisks = idea.risks.isEmpty() ? std::nullopt : std::optional(idea.risks);
    }
    const QString trimmedContext = context.trimmed();
    // The context is always replaced, so a blank one clears any earlier notes.
    r.ownerContext = trimmedContext.isEmpty() ? std::nullopt : std::optional(trimmedContext);
    r.adjustedAt = now;
    return r;
}

} // namespace QSCore
