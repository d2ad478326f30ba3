#include "work_restore.h"

#include "work_import_error.h"
#include "work_picture_restore.h"

#include "data/action_store.h"
#include "data/product_store.h"
#include "measurements/measurement_store.h"
#include "research/research_store.h"
#include "research/schedule_store.h"

namespace Quillstar::WorkRestore {

namespace {

const QString confirmationTail =
    QStringLiteral(" will be added. Everything already on this computer is kept as it is. "
                   "Restored research schedules are switched off.");

} // namespace

WorkAdditions additions(const WorkArchive& archive, const WorkStoreSet& stores)
{
    return WorkAdditions::of(archive, stores.products.products(), stores.actions.actions(), stores.research.findings(),
                             stores.measurements.data());
}

QString confirmationMessage(const WorkAdditions& additions, const QLocale& locale)
{
    return additions.description(locale) + confirmationTail;
}

Outcome restore(const WorkArchive& archive, const WorkStoreSet& stores, const QString& pictureFolder)
{
    const WorkAdditions adding = additions(archive, stores);
    if (adding.isEmpty())
        return {QString::fromLatin1(nothingNew), std::nullopt};

    QList<GrowthAction> actions;
    try {
        actions = WorkPictures::restore(archive, adding.actions, pictureFolder);
    } catch (const WorkImportError& error) {
        return {error.message(), std::nullopt};
    }

    // Every step runs, even with nothing to add: a store that could not read
    // its file stops the restore here rather than letting it look complete.
    if (!stores.products.importProducts(adding.products))
        return {};
    if (!stores.actions.merge(actions))
        return {};
    if (!stores.research.merge(adding.findings))
        return {};
    if (!stores.measurements.merge(adding.measurements))
        return {};
    if (!stores.schedules.mergeDisabled(adding.schedules(archive)))
        return {};
    if (adding.products.isEmpty())
        return {};
    return {std::nullopt, adding.products.first().id};
}

} // namespace Quillstar::WorkRestore
