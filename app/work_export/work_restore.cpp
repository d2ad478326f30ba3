#include "work_restore.h"

#include "work_import_error.h"
#include "work_picture_restore.h"
#include "work_pictures.h"

#include "core/background_task.h"

#include "data/action_store.h"
#include "data/product_store.h"
#include "measurements/measurement_store.h"
#include "research/research_store.h"
#include "research/schedule_store.h"

#include <QSet>

#include <variant>

namespace Quillstar::WorkRestore {

namespace {

const QString confirmationTail =
    QStringLiteral(" will be added. Everything already on this computer is kept as it is. "
                   "Restored research schedules are switched off.");

// The store steps, once the pictures are written: each store in turn, the
// first that fails stopping the rest.
Outcome apply(const WorkArchive& archive, const WorkAdditions& adding, const WorkStoreSet& stores,
              WorkPictures::RestoredPictures pictures)
{
    // Every step runs, even with nothing to add: a store that could not read
    // its file stops the restore here rather than letting it look complete.
    // Until the actions are stored, a failure removes their pictures again.
    if (!stores.products.importProducts(adding.products))
        return {};
    const qsizetype before = stores.actions.actions().size();
    if (!stores.actions.merge(pictures.actions))
        return {};
    if (stores.actions.actions().size() - before == pictures.actions.size()) {
        pictures.files.keep();
    } else {
        // Some were stored meanwhile by another way (another restore of the
        // same export): only the pictures that stored actions refer to stay.
        // The new names are fresh, so only actions stored here refer to them.
        QSet<QUuid> restored;
        for (const GrowthAction& action : std::as_const(pictures.actions))
            restored.insert(action.id);
        QList<GrowthAction> stored;
        for (const GrowthAction& action : stores.actions.actions()) {
            if (restored.contains(action.id))
                stored.append(action);
        }
        pictures.files.keepOnly(WorkPictures::references(stored));
    }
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
    try {
        return apply(archive, adding, stores, WorkPictures::restore(archive, adding.actions, pictureFolder));
    } catch (const WorkImportError& error) {
        return {error.message(), std::nullopt};
    }
}

void start(QObject* receiver, const WorkArchive& archive, const WorkStoreSet& stores, const QString& pictureFolder,
           Finished finished)
{
    WorkAdditions adding = additions(archive, stores);
    if (adding.isEmpty())
        return finished({QString::fromLatin1(nothingNew), std::nullopt});

    // The written pictures, or the sentence that says why they could not be.
    using Pictures = std::variant<WorkPictures::RestoredPictures, QString>;
    QList<GrowthAction> actions = adding.actions; // before `adding` moves on
    QSCore::startBackgroundTask(
        receiver,
        [archive, actions = std::move(actions), pictureFolder](const QSCore::CancelToken&) -> Pictures {
            try {
                return WorkPictures::restore(archive, actions, pictureFolder);
            } catch (const WorkImportError& error) {
                return error.message();
            }
        },
        // Should the receiver go first, the pictures are dropped with this,
        // and removed: no store has heard of them.
        [archive, adding = std::move(adding), stores, finished = std::move(finished)](Pictures pictures) {
            if (const auto* failure = std::get_if<QString>(&pictures))
                return finished({*failure, std::nullopt});
            finished(apply(archive, adding, stores, std::get<WorkPictures::RestoredPictures>(std::move(pictures))));
        });
}

} // namespace Quillstar::WorkRestore
