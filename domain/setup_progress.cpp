/*
 * Works out a new user's setup checklist from three facts: the privacy acknowledgement, whether an
 * AI account is ready, and the user's product entry, if any. The constructor records each step
 * whose condition holds, and next, requiredDone and blocker read only that set and three flags
 * kept from the same facts. Nothing changes after construction, so a new SetupProgress is built
 * whenever a fact changes.
 */
#include "setup_progress.h"

#include <algorithm>

namespace QSCore {

namespace {

const QString addProductFirst = QStringLiteral("Add a product first.");
const QString confirmGoalFirst = QStringLiteral("Confirm the product's goal first.");
const QString connectAIFirst = QStringLiteral("Connect an AI account first.");

} // namespace

// Accepts exactly the enum's underlying values, so 7 or -1 give nothing rather than an unnamed
// step.
std::optional<SetupStep> setupStep(int value)
{
    if (value < 0 || value > 6)
        return std::nullopt;
    return SetupStep(value);
}

QString title(SetupStep step)
{
    switch (step) {
    case SetupStep::privacy: return QStringLiteral("Know what leaves your computer");
    case SetupStep::ai: return QStringLiteral("Connect an AI account");
    case SetupStep::product: return QStringLiteral("Add your first product");
    case SetupStep::code: return QStringLiteral("Point to its code");
    case SetupStep::goal: return QStringLiteral("Confirm its goal");
    case SetupStep::schedule: return QStringLiteral("Choose when it's researched");
    case SetupStep::firstRun: return QStringLiteral("Run the first research");
    }
    return {};
}

bool isOptional(SetupStep step)
{
    return step == SetupStep::code;
}

SetupProgress::SetupProgress(bool acknowledged, bool hasReadyAI, const std::optional<PortfolioEntry>& entry)
    : m_hasProduct(entry.has_value()), m_hasReadyAI(hasReadyAI), m_isGoalConfirmed(entry && entry->isGoalConfirmed())
{
    // The privacy and AI steps are recorded before the product check, so they count even when
    // there is no product.
    if (acknowledged)
        m_done.insert(SetupStep::privacy);
    if (hasReadyAI)
        m_done.insert(SetupStep::ai);
    if (!entry)
        return;
    m_done.insert(SetupStep::product);
    // The code step is recorded like the others but is optional, so requiredDone never counts it
    // and next never returns it.
    if (!entry->locations.isEmpty())
        m_done.insert(SetupStep::code);
    if (m_isGoalConfirmed)
        m_done.insert(SetupStep::goal);
    if (entry->schedule && entry->schedule->confirmedAt)
        m_done.insert(SetupStep::schedule);
    // The first run counts as done either when a run is recorded or when recommendations are
    // already waiting.
    if (entry->lastRun || entry->waitingRecommendations > 0)
        m_done.insert(SetupStep::firstRun);
}

std::optional<SetupStep> SetupProgress::next() const
{
    // Steps are tried in the order of allSetupSteps, so the earliest required step not yet done is
    // returned even if later ones are done.
    for (SetupStep step : allSetupSteps)
        if (!isOptional(step) && !isDone(step))
            return step;
    return std::nullopt;
}

int SetupProgress::requiredDone() const
{
    // Counts only required steps in the set, so with all seven done this gives 6, matching
    // requiredCount.
    return int(std::count_if(m_done.begin(), m_done.end(), [](SetupStep step) { return !isOptional(step); }));
}

std::optional<QString> SetupProgress::blocker(SetupStep step) const
{
    switch (step) {
    case SetupStep::privacy:
    case SetupStep::ai:
    case SetupStep::product: return std::nullopt;
    case SetupStep::code:
    case SetupStep::goal:
    case SetupStep::schedule: return m_hasProduct ? std::nullopt : std::optional(addProductFirst);
    case SetupStep::firstRun:
        // Checked in this order, so a user with no product and no AI account is told to add a
        // product, not to connect an AI.
        if (!m_hasProduct)
            return addProductFirst;
        if (!m_isGoalConfirmed)
            return confirmGoalFirst;
        if (!m_hasReadyAI)
            return connectAIFirst;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace QSCore
