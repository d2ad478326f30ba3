/*
 * Runs the whole app shell through ShellAppTest to see the measurement store from the outside. A
 * malformed measurements file at startup surfaces as an alert titled Results, and accepting that
 * alert clears the store's error. Deleting a product through the work actions removes its goals
 * from the store and from the file on disk. The Results tab is built from the same environment.
 */
#include "measurements/measurements_views.h"

#include "host/root_actions.h"
#include "measurements/measurement_store.h"
#include "shell/error_alert.h"
#include "shell/main_window.h"
#include "shell/root_view.h"
#include "tests/app/shell/shell_app_fixture.h"
#include "tests/support/sample_records.h"
#include "work_export/work_actions.h"

using namespace Quillstar;
using namespace ShellTests;

namespace {

class MeasurementsJoinTest : public ShellAppTest {};

// Builds a goal for the product that starts now and ends one day later.
MeasuredGoal goalOf(const Product& product)
{
    MeasuredGoal goal = Samples::goal(product.id);
    goal.start = QSCore::Date::now();
    goal.end = goal.start.addingSeconds(Samples::day);
    return goal;
}

} // namespace

TEST_F(MeasurementsJoinTest, TheStoreErrorsShowUnderResults)
{
    // goals holds a number instead of a list, so the store loads the file as unreadable.
    writeFile(QStringLiteral("measurements.json"), "{\"goals\": 3}");
    start();
    ASSERT_TRUE(environment().measurements);
    EXPECT_FALSE(environment().measurements->canSave());
    settle();
    ErrorAlert* alert = app->mainWindow()->rootView()->errorAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Results");
    EXPECT_TRUE(alert->message().startsWith("Measurements could not be opened. No changes will be saved. "));
    // Accepting the alert is what clears the store's error message.
    alert->accept();
    settle();
    EXPECT_FALSE(environment().measurements->errorMessage());
}

TEST_F(MeasurementsJoinTest, DeletingAProductDeletesItsMeasurementsAndTheTabReadsTheStore)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    const Product other = product(QStringLiteral("Lanternfish"));
    storeProducts({inkwell, other});
    start();
    MeasurementStore& store = *environment().measurements;
    ASSERT_TRUE(store.addGoal(goalOf(inkwell)));
    ASSERT_TRUE(store.addGoal(goalOf(other)));

    bool showGoal = false;
    // The tab is built before the product is deleted, and its show-goal flag reads and writes the
    // local bool.
    std::unique_ptr<ResultsTab> tab(MeasurementsViews::resultsTab(
        environment(), inkwell, {[&] { return showGoal; }, [&](bool v) { showGoal = v; }}));
    EXPECT_EQ(tab->objectName(), "resultsTab");

    ASSERT_TRUE(WorkActions::deleteProduct(environment(), inkwell));
    ASSERT_EQ(store.data().goals.size(), 1);
    EXPECT_EQ(store.data().goals.first().productID, other.id);
    QFile file(dataFile(QStringLiteral("measurements.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The deleted product's id appears nowhere in the rewritten file.
    EXPECT_FALSE(file.readAll().contains(QSCore::uuidText(inkwell.id).toLatin1()));
}
