/*
 * Tests that `ProductDeletion::run` removes one product's records from the schedule, action,
 * research, measurement and product stores, plus its per-product search property default, while
 * the other product's records stay. `TwoProducts` seeds both products into every store;
 * `doomedWork` reports, per store, whether anything of the doomed product remains, in the order
 * schedule, actions, findings, goals, product. That order is also the order of the tested store
 * array and of each case's expected vector, so the two can be compared item by item.
 */
#include "work_export/product_deletion.h"

#include "core/uuid.h"
#include "data/user_defaults.h"
#include "tests/app/work_export/work_folder_fixture.h"
#include "tests/support/sample_records.h"

#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

// A folder holding two products with some work in every store.
struct TwoProducts {
    WorkFolder folder;
    Product doomed = Samples::product(QStringLiteral("Doomed"));
    Product kept = Samples::product(QStringLiteral("Kept"));

    // One record per product in each store, so every store holds two before the deletion and is
    // expected to hold one after.
    TwoProducts()
    {
        for (const Product& p : {doomed, kept}) {
            EXPECT_TRUE(folder.products->save(p));
            EXPECT_TRUE(folder.actions->save(Samples::action(p.id, QStringLiteral("Write a post"))));
            EXPECT_TRUE(folder.research().save(Samples::finding(p.id, QStringLiteral("Forum"))));
            EXPECT_TRUE(folder.measurements->addGoal(Samples::goal(p.id, 10)));
            ProductSchedule s;
            s.productID = p.id;
            s.weekdays = {2};
            s.hour = 9;
            EXPECT_TRUE(folder.schedules().save(s));
        }
    }

    // What each store still holds of the doomed product.
    std::vector<bool> doomedWork() const
    {
        // True when any item's owner, as the given function reads it, is the doomed product's id.
        auto has = [&](const auto& items, auto owner) {
            return std::any_of(items.begin(), items.end(), [&](const auto& item) { return owner(item) == doomed.id; });
        };
        const auto productID = [](const auto& item) { return item.productID; };
        return {has(folder.schedules().schedules(), productID), has(folder.actions->actions(), productID),
                has(folder.research().findings(), productID), has(folder.measurements->data().goals, productID),
                has(folder.products->products(), [](const Product& p) { return p.id; })};
    }
};

TEST(ProductDeletion, RemovesEverythingOfTheProductAndNothingElse)
{
    TwoProducts work;
    UserDefaults defaults(work.folder.file(QStringLiteral("defaults.json")));
    // Both products get a key; keeping the other product's key shows that only the doomed one is
    // removed.
    const QString doomedKey = QStringLiteral("search.property.") + QSCore::uuidText(work.doomed.id);
    const QString keptKey = QStringLiteral("search.property.") + QSCore::uuidText(work.kept.id);
    defaults.set(doomedKey, QStringLiteral("sc-domain:doomed.example"));
    defaults.set(keptKey, QStringLiteral("sc-domain:kept.example"));

    EXPECT_TRUE(ProductDeletion::run(work.doomed.id, work.folder.stores(), defaults));
    // Reopening makes the checks read what was written to the files, not what the stores hold in
    // memory.
    work.folder.reopen();
    EXPECT_EQ(work.doomedWork(), std::vector<bool>(5, false));
    EXPECT_EQ(work.folder.products->products(), QList<Product>{work.kept});
    EXPECT_EQ(work.folder.actions->actions().size(), 1);
    EXPECT_EQ(work.folder.research().findings().size(), 1);
    EXPECT_EQ(work.folder.measurements->data().goals.size(), 1);
    EXPECT_EQ(work.folder.schedules().schedules().size(), 1);
    EXPECT_FALSE(defaults.contains(doomedKey));
    EXPECT_TRUE(defaults.contains(keptKey));

    // With a name the title names the product; with none it falls back to a generic question.
    EXPECT_EQ(ProductDeletion::confirmationTitle(work.doomed.name), QStringLiteral("Delete Doomed?"));
    EXPECT_EQ(ProductDeletion::confirmationTitle(std::nullopt), QStringLiteral("Delete product?"));
}

// The stores are deleted from in the order schedule, actions, research, measurements, product. A
// store that cannot save stops the run there: stores before it have already lost the doomed work
// and stores after it keep it. For example, damaged research.json leaves findings, goals and
// product. A damaged schedules file stops nothing, and its store reports no error.
TEST(ProductDeletion, AStoreThatCannotSaveStopsTheDeletionWithItsSentence)
{
    const struct Case {
        const char* file;
        std::vector<bool> left; // schedule, actions, findings, goals, product
        const char* sentence;
    } cases[] = {
        // A schedule store that could not read its file has no schedule to delete.
        {"schedules.json", {true, false, false, false, false}, nullptr},
        {"actions.json", {false, true, true, true, true}, "Your actions could not be opened, so changes cannot be saved."},
        {"research.json", {false, false, true, true, true}, "Research could not be opened, so changes cannot be saved."},
        {"measurements.json", {false, false, false, true, true},
         "Measurements could not be opened, so changes cannot be saved."},
        {"products.json", {false, false, false, false, true},
         "Your products could not be opened, so changes cannot be saved."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TwoProducts work;
        const QString damaged = QString::fromLatin1(c.file);
        // The file is damaged before reopening, so the store loads from the broken file.
        work.folder.write(damaged, "{ damaged");
        work.folder.reopen();
        UserDefaults defaults(work.folder.file(QStringLiteral("defaults.json")));
        const QString key = QStringLiteral("search.property.") + QSCore::uuidText(work.doomed.id);
        defaults.set(key, QStringLiteral("sc-domain:doomed.example"));

        const WorkStoreSet stores = work.folder.stores();
        JsonStore* const all[] = {&stores.schedules, &stores.actions, &stores.research, &stores.measurements,
                                  &stores.products};
        // Clears the errors from loading, so each error read after the run was set by the run
        // itself.
        for (JsonStore* store : all)
            store->clearErrorMessage();

        // The run succeeds, and the default is removed, only in the case with no sentence.
        EXPECT_EQ(ProductDeletion::run(work.doomed.id, stores, defaults), c.sentence == nullptr);
        EXPECT_EQ(defaults.contains(key), c.sentence != nullptr);
        // The published records are what the files hold; the damaged file is untouched.
        std::vector<bool> left = work.doomedWork();
        // A damaged file reads as holding nothing, so its entry is set true to stand for the
        // untouched file, whose bytes are checked after the loop.
        for (size_t i = 0; i < std::size(all); ++i) {
            const bool isDamaged = all[i]->file().endsWith(damaged);
            if (isDamaged)
                left[i] = true;
            // Only the damaged store carries an error, and only when the case gives a sentence.
            const auto expected = isDamaged && c.sentence ? std::optional(QString::fromLatin1(c.sentence)) : std::nullopt;
            EXPECT_EQ(all[i]->errorMessage(), expected) << all[i]->file().toStdString();
        }
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(work.folder.read(damaged), QByteArray("{ damaged"));
    }
}

} // namespace
