/*
 * Carries out a send in three steps. It first saves the companion product's id on the product when
 * that id is new, then hands the action over, then stamps the send time and a history event on the
 * action.
 */
#include "tessaryn_send_command.h"

#include "companion/tessaryn_handoff_store.h"
#include "core/uuid.h"
#include "data/action_store.h"
#include "data/product_store.h"

namespace Quillstar::TessarynSendCommand {

Outcome run(ProductStore& products, ActionStore& actions, TessarynHandoffStore& handoffs, const GrowthAction& action,
            const Product& product, const TessarynProduct& target, QSCore::Date now)
{
    // A product imported from the companion keeps the companion's id and
    // needs nothing remembered.
    if (target.id != product.id && product.tessarynID != target.id) {
        Product remembered = product;
        remembered.tessarynID = target.id;
        if (!products.save(remembered))
            return {Outcome::Kind::productNotSaved, {}};
    }
    // A returned message means the hand-off failed. The product change saved above stays in place.
    if (const auto failure = handoffs.send(action, product, target))
        return {Outcome::Kind::notSent, QString::fromUtf8(failureLeadIn) + *failure};

    GrowthAction stored = action;
    // Uses the store's current copy of the action when there is one, so fields changed since the
    // sheet opened are not overwritten.
    for (const GrowthAction& candidate : actions.actions()) {
        if (candidate.id == action.id) {
            stored = candidate;
            break;
        }
    }
    stored.tessarynSentAt = now;
    QList<ActionEvent> history = stored.history.value_or(QList<ActionEvent>());
    history.append({QSCore::newUuid(), now, QString::fromLatin1(ActionEventKind::sentToTessaryn), std::nullopt});
    stored.history = std::move(history);
    // The outcome is sent whatever this save returns.
    actions.save(stored);
    return {Outcome::Kind::sent, {}};
}

} // namespace Quillstar::TessarynSendCommand
