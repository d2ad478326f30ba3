#pragma once

#include <QUuid>
#include <array>

namespace Quillstar {

class JsonStore;
struct AppEnvironment;

// A file of the user's work and what the application does with it.
struct WorkStore {
    const char* fileName;
    // The title of the main window's alert when the store fails to save.
    const char* alertTitle;
    // The live store of the file; nullptr for a file this build exports but
    // keeps no store for yet (its errors and deletions join with its store).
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
// this order, and product deletion runs their steps. A store that joins the
// application is one entry here (see work_stores.cpp), plus its member in
// QuillstarApp and AppEnvironment, which give the views its type.
extern const std::array<WorkStore, 5> workStores;

// Runs every store's part of deleting the product, in step order; false as
// soon as one fails.
bool deleteProductFromWorkStores(const AppEnvironment& environment, const QUuid& productID);

} // namespace Quillstar
