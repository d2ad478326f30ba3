/*
 * Picks the single call to action for a product by testing rules in a fixed order and returning
 * the first card that applies, or none. The order is product details, then research, then channel
 * choice, then plan creation, overdue actions, a post to make, and last a missing goal. Card texts
 * are assembled from the constants here, with counts worded through PluralText.
 */
#include "product_next_step.h"

#include "data/action_store.h"
#include "make_post_entry.h"
#include "plural_text.h"

#include <algorithm>

namespace Quillstar::ProductNextStep {

namespace {

const QString describeTitle = QStringLiteral("Describe the audience and growth goal");
const QString reviewImportedTitle = QStringLiteral("Review imported details and the suggested growth goal");
const QString editProductButton = QStringLiteral("Edit Product");
const QString researchLeadIn = QStringLiteral("Find where ");
const QString researchTail = QStringLiteral("'s audience spends time");
const QString researchButton = QStringLiteral("Research Channels");
const QString reviewLeadIn = QStringLiteral("Review ");
const QString suggestedChannel = QStringLiteral("suggested channel");
const QString suggestedChannels = QStringLiteral("suggested channels");
const QString chooseChannelsTitle = QStringLiteral("Choose channels for your next plan");
const QString reviewButton = QStringLiteral("Review Channels");
const QString createPlanTitle = QStringLiteral("Turn your selected channels into a four-week plan");
const QString createPlanButton = QStringLiteral("Create Plan");
const QString actionIs = QStringLiteral("action is");
const QString actionsAre = QStringLiteral("actions are");
const QString overdueTail = QStringLiteral(" overdue. Pick up where you left off");
const QString restartButton = QStringLiteral("Restart from Today");
const QString postLeadIn = QStringLiteral("Turn \u201C");
const QString postMiddle = QStringLiteral("\u201D into a ready-to-post carousel for ");
const QString postButton = QStringLiteral("Make the Post");
const QString goalTitle = QStringLiteral("Set a goal to measure progress");
const QString goalButton = QStringLiteral("Add Goal");

// Counts the findings with exactly the given status.
qsizetype countWithStatus(const QList<ResearchFinding>& findings, ResearchStatus status)
{
    return std::count_if(findings.begin(), findings.end(), [status](const ResearchFinding& f) { return f.status == status; });
}

} // namespace

bool needsProductDetails(const Product& product)
{
    // Whitespace-only text counts as blank.
    return product.audience.trimmed().isEmpty() || product.goal.trimmed().isEmpty();
}

int overdueCount(const QList<GrowthAction>& actions, const QUuid& productID, QSCore::Date now)
{
    // Counts among the actions ActionStore::restartable returns for the product, each judged
    // against the same now.
    const QList<GrowthAction> scheduled = ActionStore::restartable(actions, productID);
    return int(std::count_if(scheduled.begin(), scheduled.end(),
                             [now](const GrowthAction& action) { return action.timing(now) == ActionTiming::overdue; }));
}

std::optional<Card> choose(const Inputs& in)
{
    // A product carrying a suggested goal asks for a review of the import instead of a
    // description.
    if (needsProductDetails(in.product))
        return Card{Step::editProduct, in.product.suggestedGoal ? reviewImportedTitle : describeTitle, editProductButton};
    if (in.findings.isEmpty())
        return Card{Step::researchChannels, researchLeadIn + in.product.name + researchTail, researchButton, in.researchRunning};
    if (countWithStatus(in.findings, ResearchStatus::planned) == 0) {
        // On the Channels tab this state shows no card.
        if (in.tab == ProductTab::channels)
            return std::nullopt;
        const qsizetype toReview = countWithStatus(in.findings, ResearchStatus::new_);
        // Example: 3 new findings give "Review 3 suggested channels"; none new gives the plain
        // choose title.
        const QString title = toReview > 0 ? reviewLeadIn + PluralText::counted(toReview, suggestedChannel, suggestedChannels)
                                           : chooseChannelsTitle;
        return Card{Step::reviewChannels, title, reviewButton};
    }
    if (in.actions.isEmpty())
        return Card{Step::createPlan, createPlanTitle, createPlanButton, in.planRunning};
    // Example: 1 overdue action gives "1 action is overdue. Pick up where you left off".
    if (const int overdue = overdueCount(in.actions, in.product.id, in.now); overdue > 0)
        return Card{Step::restartPlan, PluralText::counted(overdue, actionIs, actionsAre) + overdueTail, restartButton};
    if (const QList<GrowthAction> candidates = MakePostEntry::candidates(in.actions); !candidates.isEmpty()) {
        const GrowthAction& first = candidates.front();
        // The first candidate names the post and travels in the card, so running the step opens
        // that action.
        return Card{Step::makePost, postLeadIn + first.title + postMiddle + first.channel, postButton, false, first};
    }
    // No card when the goal state is unknown or the product already has a goal.
    if (in.hasGoal && !*in.hasGoal)
        return Card{Step::addGoal, goalTitle, goalButton};
    return std::nullopt;
}

} // namespace Quillstar::ProductNextStep
