#pragma once

#include "domain/code_location.h"
#include "domain/inventory_state.h"
#include "domain/product.h"
#include "domain/product_capability.h"
#include "domain/product_goal.h"
#include "domain/product_profile.h"
#include "domain/product_run.h"
#include "domain/run_schedule.h"
#include "domain/surface.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace QSCore {

// Whether a product waits for its owner, is being researched, built, or is quiet.
enum class AttentionState { needsYou, researching, beingBuilt, quiet };
inline constexpr std::array<AttentionState, 4> allAttentionStates = {
    AttentionState::needsYou, AttentionState::researching, AttentionState::beingBuilt, AttentionState::quiet};

QString rawValue(AttentionState state);
std::optional<AttentionState> attentionState(QStringView rawValue);
QString title(AttentionState state);

// Everything the library holds about one product at one moment.
struct PortfolioEntry {
    Product product;
    QList<Surface> surfaces; // in kind order when built through `make`
    std::optional<ProductGoal> goal;
    std::optional<ProductProfile> profile;
    QList<CodeLocation> locations;
    QList<ProductCapability> capabilities;
    std::optional<InventoryState> knowledge;
    std::optional<RunSchedule> schedule;
    std::optional<ProductRun> activeRun;
    std::optional<ProductRun> lastRun;
    qint64 waitingRecommendations = 0;
    qint64 briefsInProgress = 0;

    // An entry whose surfaces are sorted stably by kind.
    static PortfolioEntry make(Product product, QList<Surface> surfaces, std::optional<ProductGoal> goal,
                               std::optional<ProductProfile> profile, QList<CodeLocation> locations,
                               QList<ProductCapability> capabilities, std::optional<InventoryState> knowledge,
                               std::optional<RunSchedule> schedule, std::optional<ProductRun> activeRun,
                               std::optional<ProductRun> lastRun, qint64 waitingRecommendations,
                               qint64 briefsInProgress);

    const QUuid& id() const { return product.id; }
    bool isGoalConfirmed() const;
    AttentionState attention() const;
    // One line in plain English saying why the entry has its attention state.
    QString attentionReason() const;
    bool has(SurfaceKind kind) const;

    bool operator==(const PortfolioEntry&) const = default;
};

} // namespace QSCore
