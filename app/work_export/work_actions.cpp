#include "work_actions.h"

#include "product_deletion.h"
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
    if (environment.router->selectedProductID() == id)
        environment.router->setSelection(SidebarItem::overview());
    return true;
}

WorkStoreSet workStores(const AppEnvironment& environment)
{
    return {*environment.store, *environment.actions, *environment.research, *environment.measurements,
            *environment.schedules};
}

void startRestore(Router& router, QWidget* parent)
{
    auto result = WorkImportPanel::startRestore(parent);
    if (result.archive)
        router.setRestore(Payload::of(std::move(*result.archive)));
    else if (result.errorMessage)
        router.setErrorMessage(std::move(result.errorMessage));
}

const WorkArchive* waitingRestore(const Router& router)
{
    return router.restore() ? router.restore()->get<WorkArchive>() : nullptr;
}

QString restoreMessage(const AppEnvironment& environment, const WorkArchive& archive)
{
    return WorkRestore::confirmationMessage(WorkRestore::additions(archive, workStores(environment)));
}

void restore(const AppEnvironment& environment, const WorkArchive& archive)
{
    const QString pictures = QDir(AppData::directory()).filePath(QString::fromLatin1(WorkPictures::folderName));
    const WorkRestore::Outcome outcome = WorkRestore::restore(archive, workStores(environment), pictures);
    if (outcome.errorMessage)
        environment.router->setErrorMessage(outcome.errorMessage);
    if (outcome.selection)
        environment.router->setSelection(SidebarItem::product(*outcome.selection));
}

} // namespace Quillstar::WorkActions
