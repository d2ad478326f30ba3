#pragma once

#include "work_additions.h"
#include "work_archive.h"
#include "work_store_set.h"

#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

class QObject;

namespace Quillstar {

// Adding what an export holds to this computer's stores, once the user has
// confirmed. There is no transaction across stores: the steps run in a fixed
// order and stop at the first failure, whose store keeps its sentence.
namespace WorkRestore {

inline constexpr auto confirmationTitle = "Restore from this export?";
inline constexpr auto restoreButton = "Restore";
inline constexpr auto nothingNew = "Everything in this export is already on this computer.";

// The archive's additions against the stores as they are now.
WorkAdditions additions(const WorkArchive& archive, const WorkStoreSet& stores);

// The confirmation's message: what will be added, and that nothing here changes.
QString confirmationMessage(const WorkAdditions& additions, const QLocale& locale = QLocale());

struct Outcome {
    // For the main window's own error: nothing new, or the pictures could not
    // be restored. A store's failure is in that store's `errorMessage`.
    std::optional<QString> errorMessage;
    // The product to select afterwards: the first one added.
    std::optional<QUuid> selection;

    bool operator==(const Outcome&) const = default;
};

// Works the additions out again, writes their pictures under fresh names in
// `pictureFolder`, then adds the products, actions, findings, measurements
// and switched-off schedules, in this order. A store that fails stops it;
// when that happens before the actions are stored, their pictures are
// removed again, so no picture stays that no added action refers to.
Outcome restore(const WorkArchive& archive, const WorkStoreSet& stores, const QString& pictureFolder);

// The same restore as the window runs it. The additions are worked out and
// added to the stores on the main thread, and the pictures are written on a
// worker in between, so the window never waits for the files; nothing is
// added before they are all written. `finished` hears the outcome on the main
// thread (at once when there is nothing new), unless `receiver` was destroyed
// by then; the stores must outlive `receiver`. Call on the main thread.
using Finished = std::function<void(Outcome)>;
void start(QObject* receiver, const WorkArchive& archive, const WorkStoreSet& stores, const QString& pictureFolder,
           Finished finished);

} // namespace WorkRestore

} // namespace Quillstar
