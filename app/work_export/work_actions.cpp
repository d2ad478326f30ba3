/*
 * Connects the main window's work commands to the router and the stores: deleting a product,
 * opening an export that then waits in the router for confirmation, and carrying out a confirmed
 * restore. Outcomes of the background steps reach the router through callbacks. Those callbacks
 * set its error, its waiting restore or its selection.
 */
#include "work_actions.h"

#include "product_deletion.h"
#include "work_busy_indicator.h"
#include "work_import_panel.h"
#include "work_pictures.h"
#include "work_restore.h"

#include "data/app_data.h"
#include "host/app_environment.h"
#include "host/router.h"

#include <QDir>

namespace Quillstar::WorkActions {

bool deleteProduct(const AppEnvironment& environment, const Product& product)
{
    const QUuid id = product.id;
    if (!ProductDeletion::run(id, environment))
        return false;
    // The selection goes back to the overview only when it showed the deleted product; any other
    // selection stays as it is.
    if (environment.router->selectedProductID() == id)
        environment.router->setSelection(SidebarItem::overview());
    return true;
}

WorkStoreSet workStores(const AppEnvironment& environment)
{
    // Every store pointer in the environment is dereferenced here, so all five must be set before
    // a work-wide flow runs.
    return {*environment.store, *environment.actions, *environment.research, *environment.measurements,
            *environment.schedules};
}

void startRestore(Router& router, QWidget* parent, std::function<void()> finished)
{
    // The router receives the outcome: it lives as long as the application.
    WorkImportPanel::startRestore(&router, parent,
                                  [router = &router, finished = std::move(finished)](WorkImport::Opened opened) {
                                      // An archive wins over an error. With neither, the user
                                      // cancelled and the router is left as it was, yet `finished`
                                      // still runs in all three cases.
                                      if (opened.archive)
                                          router->setRestore(Payload::of(std::move(*opened.archive)));
                                      else if (opened.errorMessage)
                                          router->setErrorMessage(std::move(opened.errorMessage));
                                      if (finished)
                                          finished();
                                  });
}

const WorkArchive* waitingRestore(const Router& router)
{
    return router.restore() ? router.restore()->get<WorkArchive>() : nullptr;
}

QString restoreMessage(const AppEnvironment& environment, const WorkArchive& archive)
{
    return WorkRestore::confirmationMessage(WorkRestore::additions(archive, workStores(environment)));
}

void restore(const AppEnvironment& environment, const WorkArchive& archive, QWidget* parent)
{
    const QString pictures = QDir(AppData::directory()).filePath(QString::fromLatin1(WorkPictures::folderName));
    Router* router = environment.router;
    QPointer<QProgressDialog> progress = WorkBusyIndicator::open(parent, WorkImportPanel::title, restoringLabel);
    // The router receives the outcome: the stores outlive it.
    WorkRestore::start(router, archive, workStores(environment), pictures, [router, progress](WorkRestore::Outcome outcome) {
        // The QPointer is null if the dialog was already destroyed along with its parent, and
        // deleting null does nothing.
        delete progress.data();
        if (outcome.errorMessage)
            router->setErrorMessage(outcome.errorMessage);
        if (outcome.selection)
            router->setSelection(SidebarItem::product(*outcome.selection));
    });
}

} // namespace Quillstar::WorkActions
