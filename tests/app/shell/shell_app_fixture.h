#pragma once

#include "application/quillstar_app.h"
#include "data/action_store.h"
#include "data/product_store.h"
#include "measurements/measurement_store.h"
#include "research/research_store.h"
#include "research/schedule_store.h"
#include "data/user_defaults.h"
#include "tests/app/updates/update_test_support.h"
#include "tests/support/sample_records.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class QAction;
class QMainWindow;

namespace ShellTests {

// The application on a temporary data folder and settings file of its own,
// with its main window open, offscreen, and no network: the update host
// fetches from a table of the test's own, and feedback goes to a local port
// where nothing answers unless the test says otherwise.
class ShellAppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes products through a real store into the data folder.
    void storeProducts(const QList<Quillstar::Product>& products);
    void writeFile(const QString& name, const QByteArray& bytes);
    QString dataFile(const QString& name) const;

    // Starts the application and shows its main window.
    Quillstar::QuillstarApp& start(Quillstar::QuillstarApp::Options options = {});
    Quillstar::AppEnvironment environment() { return app->environment(); }
    Quillstar::Router& router() { return *app->environment().router; }

    QTemporaryDir folder;
    std::unique_ptr<Quillstar::UserDefaults> defaults;
    FakeFetch fetch;
    QStringList updatesShown;
    std::unique_ptr<Quillstar::QuillstarApp> app;
};

// A product with a website made from its name, an audience and a goal.
using Samples::product;

// The menu-bar action with that title, in any menu of the window.
QAction* menuAction(QMainWindow* window, const QString& title);

// Lets queued work (timers of 0, deferred deletes) run.
void settle();

} // namespace ShellTests
