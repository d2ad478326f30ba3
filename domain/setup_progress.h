#pragma once

#include "domain/portfolio_entry.h"

#include <QSet>
#include <QString>
#include <array>
#include <optional>

namespace QSCore {

// The steps of a new user's setup checklist, in its order.
enum class SetupStep { privacy = 0, ai = 1, product = 2, code = 3, goal = 4, schedule = 5, firstRun = 6 };

inline constexpr std::array<SetupStep, 7> allSetupSteps = {SetupStep::privacy, SetupStep::ai,   SetupStep::product,
                                                           SetupStep::code,    SetupStep::goal, SetupStep::schedule,
                                                           SetupStep::firstRun};

std::optional<SetupStep> setupStep(int value); // nothing outside 0…6
QString title(SetupStep step);
bool isOptional(SetupStep step);

// Which setup steps are done, computed afresh from the current facts.
class SetupProgress {
public:
    // `entry` is the user's product, when there is one.
    SetupProgress(bool acknowledged, bool hasReadyAI, const std::optional<PortfolioEntry>& entry);

    const QSet<SetupStep>& done() const { return m_done; }
    bool hasProduct() const { return m_hasProduct; }
    bool hasReadyAI() const { return m_hasReadyAI; }
    bool isGoalConfirmed() const { return m_isGoalConfirmed; }

    bool isDone(SetupStep step) const { return m_done.contains(step); }
    // The next required step to do; the optional step is never next.
    std::optional<SetupStep> next() const;
    bool isComplete() const { return !next().has_value(); }
    static constexpr int requiredCount = 6;
    int requiredDone() const;
    // What must come first before the step can be done, or nothing.
    std::optional<QString> blocker(SetupStep step) const;

    bool operator==(const SetupProgress&) const = default;

private:
    QSet<SetupStep> m_done;
    bool m_hasProduct = false;
    bool m_hasReadyAI = false;
    bool m_isGoalConfirmed = false;
};

} // namespace QSCore
