#pragma once

#include "core/date.h"
#include "data/growth_action.h"
#include "data/product.h"
#include "host/product_tab.h"
#include "research/research_finding.h"

#include <QList>
#include <QString>
#include <optional>

namespace Quillstar {

// The one call to action under a product's header, chosen by the first rule
// that applies; some states show no card at all.
namespace ProductNextStep {

// What the card's button does; the product screen carries it out.
enum class Step { editProduct, researchChannels, reviewChannels, createPlan, restartPlan, makePost, addGoal };

struct Card {
    Step step = Step::editProduct;
    QString title;
    QString button;
    bool running = false;
    std::optional<GrowthAction> candidate; // the action a "Make the Post" card opens

    bool operator==(const Card&) const = default;
};

// Everything the rules read, for one product at one moment.
struct Inputs {
    Product product;
    QList<ResearchFinding> findings; // the product's, every status, in store order
    QList<GrowthAction> actions;     // the product's, completed ones included
    ProductTab tab = ProductTab::plan;
    bool researchRunning = false;
    bool planRunning = false;
    // Whether the product has a measured goal; nothing without a measurement
    // store, and then no goal card is offered.
    std::optional<bool> hasGoal;
    QSCore::Date now;
};

// The audience or the growth goal is blank.
bool needsProductDetails(const Product& product);

// The unfinished actions with a week whose week has ended at `now`.
int overdueCount(const QList<GrowthAction>& actions, const QUuid& productID, QSCore::Date now);

std::optional<Card> choose(const Inputs& inputs);

} // namespace ProductNextStep

} // namespace Quillstar
