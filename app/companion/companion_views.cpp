/*
 * Fills the view table's sheet entries for sending an action to Tessaryn and for importing
 * products, each building its dialog from the shared environment. The send entry keeps the entry
 * it replaces and falls back to it, so registerViews must run after that entry is registered.
 */
#include "companion_views.h"

#include "companion/import_sheet.h"
#include "companion/tessaryn_handoff.h"
#include "companion/tessaryn_send_command.h"
#include "companion/tessaryn_send_sheet.h"
#include "host/app_environment.h"
#include "host/root_actions.h"
#include "host/router.h"
#include "host/view_table.h"

#include <QDesktopServices>
#include <QUrl>

namespace Quillstar::CompanionViews {

namespace {

QDialog* sendSheet(const AppEnvironment& env, const GrowthAction& action, const Product& product, QWidget* parent)
{
    // The lambda copies the environment, action and product, so the sheet's callback can run after
    // this function returns; a sent action closes the sheet through the router and a refused one
    // becomes the router's error.
    const auto send = [env, action, product](const TessarynProduct& target) {
        const auto outcome = TessarynSendCommand::run(*env.store, *env.actions, *env.handoffs, action, product, target);
        switch (outcome.kind) {
        case TessarynSendCommand::Outcome::Kind::sent: env.router->setSheet(std::nullopt); break;
        case TessarynSendCommand::Outcome::Kind::notSent: env.router->setErrorMessage(outcome.errorMessage); break;
        // The product store reports its own failure to save.
        case TessarynSendCommand::Outcome::Kind::productNotSaved: break;
        }
    };
    const auto openWebsite = [] { QDesktopServices::openUrl(QUrl(QString::fromUtf8(TessarynHandoff::website))); };
    auto* sheet = new TessarynSendSheet(action, product, *env.handoffs, send, openWebsite, parent);
    sheet->setObjectName(QStringLiteral("sendToTessarynSheet"));
    return sheet;
}

} // namespace

void registerViews(ViewTable& table)
{
    using Kind = AppSheet::Kind;

    // Without the hand-off store, or without the action's product, the
    // shell's own view of the kind stays.
    auto shellSend = table.sheets[Kind::sendToTessaryn];
    // Falls back when there is no hand-off store or the action's product cannot be found; with no
    // earlier entry the result is a null dialog.
    table.sheets[Kind::sendToTessaryn] = [shellSend](const AppEnvironment& env, const AppSheet& sheet, QWidget* parent) {
        const GrowthAction& action = sheet.actionSubject();
        const auto product = RootActions::productOf(env, action);
        if (!env.handoffs || !product)
            return shellSend ? shellSend(env, sheet, parent) : nullptr;
        return sendSheet(env, action, *product, parent);
    };

    // Unlike the send entry, this one keeps no fallback; the products the user picks go to
    // RootActions::importProducts.
    table.sheets[Kind::importing] = [](const AppEnvironment& env, const AppSheet& sheet, QWidget* parent) -> QDialog* {
        auto* view = new ImportSheet(sheet.candidates(), RootActions::existingProductIDs(env),
                                     [env](const QList<Product>& chosen) { RootActions::importProducts(env, chosen); },
                                     parent);
        view->setObjectName(QStringLiteral("importSheet"));
        return view;
    };
}

} // namespace Quillstar::CompanionViews
