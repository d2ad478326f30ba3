#include "product_deletion.h"

#include "core/uuid.h"
#include "data/action_store.h"
#include "data/product_store.h"
#include "data/user_defaults.h"
#include "measurements/measurement_store.h"
#include "research/research_store.h"
#include "research/schedule_store.h"

namespace Quillstar::ProductDeletion {

namespace {

const QString titleFormat = QStringLiteral("Delete %1?");
const QString unnamed = QStringLiteral("product");

} // namespace

QString confirmationTitle(const std::optional<QString>& productName)
{
    return titleFormat.arg(productName.value_or(unnamed));
}

bool run(const QUuid& productID, const WorkStoreSet& stores, UserDefaults& defaults)
{
    if (!stores.schedules.delete_(productID) || !stores.actions.deleteAll(productID)
        || !stores.research.deleteAll(productID) || !stores.measurements.deleteAll(productID)
        || !stores.products.delete_(productID))
        return false;
    defaults.remove(QString::fromLatin1(searchPropertyPrefix) + QSCore::uuidText(productID));
    return true;
}

} // namespace Quillstar::ProductDeletion
