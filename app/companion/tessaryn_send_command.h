#pragma once

#include "companion/tessaryn_product.h"
#include "core/date.h"
#include "data/growth_action.h"
#include "data/product.h"

#include <QString>

namespace Quillstar {

class ActionStore;
class ProductStore;
class TessarynHandoffStore;

// The send sheet's confirm: remembers the chosen companion product on the
// product, hands the action over and records that on the action. The stores
// are called in turn, with no roll-back.
namespace TessarynSendCommand {

inline constexpr auto failureLeadIn = "The action could not be sent to Tessaryn. ";

struct Outcome {
    enum class Kind {
        productNotSaved, // the product store's own error says why; nothing was sent
        notSent,         // `errorMessage` goes to the main window; the sheet stays open
        sent,            // the sheet closes (a failed save of the action shows its own error)
    };
    Kind kind = Kind::sent;
    QString errorMessage;

    bool operator==(const Outcome&) const = default;
};

Outcome run(ProductStore& products, ActionStore& actions, TessarynHandoffStore& handoffs, const GrowthAction& action,
            const Product& product, const TessarynProduct& target, QSCore::Date now = QSCore::Date::now());

} // namespace TessarynSendCommand

} // namespace Quillstar
