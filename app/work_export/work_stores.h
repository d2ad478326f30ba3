#pragma once

#include <QUuid>
#include <array>
#include <memory>
#include <vector>

namespace Quillstar {

class JsonStore;
struct AppEnvironment;

// A file of the user's work and what the application does with it.
struct WorkStore {
    const char* fileName;
    // The title of the main window's alert when the store fails to save.
    const char* alertTitle;
    // Creates the store on its file in the data folder and makes it the
    // environment's member of its type; the caller owns it.
    std::unique_ptr<JsonStore> (*create)(AppEnvironment& environment);
    // The live store of the file.
    JsonStore* (*store)(const AppEnvironment& environment);
    // Removes what the store keeps for a deleted product; false when that
    // failed (the deletion stops there). nullptr: it keeps nothing per product.
    bool (*deleteProduct)(const AppEnvironment& environment, const QUuid& productID);
    // When in a product's deletion it runs, lowest first: what refers to the
    // product goes before the product itself.
    int deletionStep;
};

// Every file of the user's work, in start-up order. The main window's alert
// shows their errors in this order, the work export embeds their files in
// this order, and product deletion (ProductDeletion::run) runs their steps.
// A store that joins the application is one entry here (see
// work_stores.cpp) naming its typed pointer in AppEnvironment, through which
// the views reach it; the application creates the stores from this list.
extern const std::array<WorkStore, 5> workStores;

// Creates every store of `workStores` in order and fills their members of
// `environment`.
std::vector<std::unique_ptr<JsonStore>> createWorkStores(AppEnvironment& environment);

} // namespace Quillstar
