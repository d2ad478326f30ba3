/*
 * Works out what a product's owner should look at. attention picks one of four states from the
 * active run, the goal, waiting recommendations and briefs in progress. attentionReason walks the
 * same checks, plus the schedule, to give one English line. make orders surfaces by kind, and has
 * tests whether any surface is of a kind.
 */
#include "portfolio_entry.h"

#include "core/json_codec.h"

#include <algorithm>

namespace QSCore {

namespace {

const QString startingResearch = QStringLiteral("Starting research");
const QString stepReason = QStringLiteral("%1, step %2 of %3");
const QString setGoal = QStringLiteral("Set this product's goal");
const QString confirmGoal = QStringLiteral("Confirm this product's goal");
const QString recommendationWaiting = QStringLiteral("%1 recommendation waiting for your decision");
const QString recommendationsWaiting = QStringLiteral("%1 recommendations waiting for your decision");
const QString briefBeingBuilt = QStringLiteral("%1 design brief being built");
const QString briefsBeingBuilt = QStringLiteral("%1 design briefs being built");
const QString chooseSchedule = QStringLiteral("Goal confirmed. Choose a research schedule");
const QString nothingNeeded = QStringLiteral("Nothing needs you right now");

} // namespace

// The raw text equals each enumerator's name, and attentionState below inverts it.
QString rawValue(AttentionState state)
{
    switch (state) {
    case AttentionState::needsYou: return QStringLiteral("needsYou");
    case AttentionState::researching: return QStringLiteral("researching");
    case AttentionState::beingBuilt: return QStringLiteral("beingBuilt");
    case AttentionState::quiet: return QStringLiteral("quiet");
    }
    return {};
}

// Compares against each state's raw text in turn, so only an exact, case-sensitive match counts;
// "Quiet" or an empty view gives nothing.
std::optional<AttentionState> attentionState(QStringView text)
{
    for (AttentionState state : allAttentionStates)
        if (text == rawValue(state))
            return state;
    return std::nullopt;
}

QString title(AttentionState state)
{
    switch (state) {
    case AttentionState::needsYou: return QStringLiteral("Your turn");
    case AttentionState::researching: return QStringLiteral("Researching");
    case AttentionState::beingBuilt: return QStringLiteral("Being built");
    case AttentionState::quiet: return QStringLiteral("Quiet");
    }
    return {};
}

PortfolioEntry PortfolioEntry::make(Product product, QList<Surface> surfaces, std::optional<ProductGoal> goal,
                                    std::optional<ProductProfile> profile, QList<CodeLocation> locations,
                                    QList<ProductCapability> capabilities, std::optional<InventoryState> knowledge,
                                    std::optional<RunSchedule> schedule, std::optional<ProductRun> activeRun,
                                    std::optional<ProductRun> lastRun, qint64 waitingRecommendations,
                                    qint64 briefsInProgress)
{
    // Stable, so surfaces of the same kind keep their input order; the comparison uses the enum's
    // underlying values.
    std::stable_sort(surfaces.begin(), surfaces.end(),
                     [](const Surface& a, const Surface& b) { return a.kind < b.kind; });
    return {std::move(product), std::move(surfaces), std::move(goal), std::move(profile), std::move(locations),
            std::move(capabilities), std::move(knowledge), std::move(schedule), std::move(activeRun),
            std::move(lastRun), waitingRecommendations, briefsInProgress};
}

bool PortfolioEntry::isGoalConfirmed() const
{
    // A goal that exists but has no confirmedAt counts as unconfirmed.
    return goal && goal->confirmedAt.has_value();
}

AttentionState PortfolioEntry::attention() const
{
    // Checked first: a running research run hides every other state, even a missing goal or
    // waiting recommendations.
    if (activeRun)
        return AttentionState::researching;
    if (!isGoalConfirmed() || waitingRecommendations > 0)
        return AttentionState::needsYou;
    if (briefsInProgress > 0)
        return AttentionState::beingBuilt;
    return AttentionState::quiet;
}

QString PortfolioEntry::attentionReason() const
{
    if (activeRun) {
        if (!activeRun->currentStep)
            return startingResearch;
        const RunStep step = *activeRun->currentStep;
        // For a step numbered 3 among 7 RunStep cases, this reads "<step title>, step 3 of 7".
        return stepReason.arg(title(step)).arg(number(step)).arg(allCases<RunStep>.size());
    }
    // Follows attention's order but splits the unconfirmed goal into a missing one and an
    // unconfirmed one, each with its own line.
    if (!goal)
        return setGoal;
    if (!goal->confirmedAt)
        return confirmGoal;
    // The singular text is used only for exactly one, so 2 reads "2 recommendations waiting for
    // your decision".
    if (waitingRecommendations > 0)
        return (waitingRecommendations == 1 ? recommendationWaiting : recommendationsWaiting).arg(waitingRecommendations);
    if (briefsInProgress > 0)
        return (briefsInProgress == 1 ? briefBeingBuilt : briefsBeingBuilt).arg(briefsInProgress);
    // Reached only in the quiet state; an absent or unconfirmed schedule still asks the owner to
    // choose one.
    if (!schedule || !schedule->confirmedAt)
        return chooseSchedule;
    return nothingNeeded;
}

bool PortfolioEntry::has(SurfaceKind kind) const
{
    return std::any_of(surfaces.begin(), surfaces.end(), [kind](const Surface& s) { return s.kind == kind; });
}

} // namespace QSCore
