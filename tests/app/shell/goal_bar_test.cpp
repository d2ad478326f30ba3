/*
 * Checks GoalBar::of against measurements written straight into a file, where targets may be zero
 * or negative. For a product it must take the product's first goal and that goal's reading, give a
 * fraction held between 0 and 1, and word the label with US English numbers. A product with no
 * goals at all gives nothing.
 */
#include "shell/goal_bar.h"

#include "core/json_codec.h"
#include "core/uuid.h"
#include "measurements/measurement_store.h"
#include "tests/app/data/store_test_support.h"
#include "tests/support/sample_records.h"

#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

TEST(GoalBar, ShowsTheFirstGoalWithItsLatestTotalAndAFractionWithinTheBar)
{
    // US English groups thousands with commas, as in "1,250.5".
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The halfway case works out as 1250.5 / 2500 = 0.5002.
    const struct Case {
        const char* name;
        double target;
        std::optional<double> value;
        double fraction;
        const char* label;
    } cases[] = {
        {"noReading", 100, std::nullopt, 0, "0 of 100 Signups"},
        {"halfway", 2500, 1250.5, 0.5002, "1,250.5 of 2,500 Signups"},
        {"pastTheTarget", 100, 150, 1, "150 of 100 Signups"},
        // Targets from a file are taken as they are; the bar stays within its ends.
        {"zeroTarget", 0, 5, 1, "5 of 0 Signups"},
        {"zeroOverZero", 0, 0, 0, "0 of 0 Signups"},
        {"negativeTarget", -10, 5, 0, "5 of -10 Signups"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder folder;
        const QUuid productID = QSCore::newUuid();
        const MeasuredGoal first = Samples::goal(productID, c.target);
        const MeasuredGoal second = Samples::goal(productID, 1, "Stars");
        // Another product's goal comes first, and the product's second goal has a reading of its
        // own, so only the right goal's reading may give the label.
        MeasurementData data{.goals = {Samples::goal(QSCore::newUuid(), 3), first, second}, .readings = {Samples::reading(second, 1)}};
        if (c.value)
            data.readings.append(Samples::reading(first, *c.value));
        // Written by hand: the store refuses such targets when they are typed.
        folder.write("measurements.json", QSCore::Json::encode(data));
        MeasurementStore store(folder.path("measurements.json"));
        // The store read the hand-written file without failing.
        ASSERT_TRUE(store.canSave());
        const auto progress = GoalBar::of(productID, store, english);
        ASSERT_TRUE(progress);
        EXPECT_NEAR(progress->fraction, c.fraction, 1e-4);
        EXPECT_EQ(progress->label, QString::fromLatin1(c.label));
    }
    DataFolder folder;
    // No file and no goals for the product give no progress.
    EXPECT_FALSE(GoalBar::of(QSCore::newUuid(), MeasurementStore(folder.path("measurements.json")), english));
}

} // namespace
