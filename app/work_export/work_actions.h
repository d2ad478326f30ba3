#pragma once

#include "work_archive.h"
#include "work_store_set.h"

#include "data/product.h"

#include <QString>
#include <functional>

class QWidget;

namespace Quillstar {

class Router;
struct AppEnvironment;

// What the main window does with the whole of the user's work: deleting a
// product with everything that belongs to it, and restoring an export.
namespace WorkActions {

// Deletes a product with all its work and its remembered Search Console
// property, after the user confirmed it (ProductDeletion::run: the first
// store that fails stops it and shows its own error). The selection leaves
// a deleted product. True when the product was deleted.
bool deleteProduct(const AppEnvironment& environment, const Product& product);

// The stores of the user's work, as the work-wide flows take them.
WorkStoreSet workStores(const AppEnvironment& environment);

// Asks for an export with the open panel over `parent` and reads it on a
// worker, with the busy indicator meanwhile: the archive waits in the
// router's `restore` for the confirmation, a failure goes to the router's
// error; cancelling changes nothing. `finished` runs when that is settled.
void startRestore(Router& router, QWidget* parent = nullptr, std::function<void()> finished = {});
// The export waiting in the router for its confirmation, else null.
const WorkArchive* waitingRestore(const Router& router);

// The restore confirmation's message for the export waiting in the router.
QString restoreMessage(const AppEnvironment& environment, const WorkArchive& archive);
// Shown while a confirmed restore writes its pictures, when that takes a moment.
inline constexpr auto restoringLabel = "Restoring your work…";

// Adds what the export holds that this computer lacks, after the user
// confirmed it: its pictures go into the data folder's picture folder, the
// shell's own failure (nothing new, the pictures) to the router's error, a
// store's failure shows as that store's error. The first product added is
// selected. The pictures are written on a worker, with the busy indicator
// over `parent` meanwhile; the stores change on the main thread afterwards.
void restore(const AppEnvironment& environment, const WorkArchive& archive, QWidget* parent = nullptr);

} // namespace WorkActions

} // namespace Quillstar
