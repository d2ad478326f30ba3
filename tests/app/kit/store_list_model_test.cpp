/*
 * Checks that a StoreListModel subclass keeps its rows in step with an ActionStore as actions are
 * saved and deleted. The subclass caches titles in loadRows and serves them from data. The test
 * expects the rows to be rebuilt after every store change, with no explicit reload after
 * construction. QAbstractItemModelTester watches every change to the rows.
 */
#include "kit/store_list_model.h"

#include "core/uuid.h"
#include "data/action_store.h"
#include "tests/support/sample_records.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

// The titles of every action, in store order.
class ActionTitles : public StoreListModel {
public:
    // reload runs in the constructor body, after m_store is bound, so loadRows can read the store.
    explicit ActionTitles(ActionStore& store) : StoreListModel(store), m_store(store) { reload(); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // checkIndex rejects invalid or out-of-range indexes, so at() only sees rows inside
        // m_titles.
        if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole)
            return {};
        return m_titles.at(index.row());
    }

private:
    // Rebuilds the cache from scratch and returns the new row count.
    int loadRows() override
    {
        m_titles.clear();
        for (const GrowthAction& action : m_store.actions())
            m_titles.append(action.title);
        return int(m_titles.size());
    }

    ActionStore& m_store;
    QStringList m_titles;
};

// Lists the display text of every top-level row in order.
QStringList shown(const QAbstractItemModel& model)
{
    QStringList titles;
    for (int row = 0; row < model.rowCount(); ++row)
        titles.append(model.index(row, 0).data().toString());
    return titles;
}

} // namespace

TEST(StoreListModel, FollowsEveryChangeOfItsStore)
{
    QTemporaryDir folder;
    ActionStore store(folder.filePath(QString::fromLatin1(ActionStore::fileName)));
    const QUuid product = QSCore::newUuid();
    const GrowthAction first = Samples::action(product, QStringLiteral("Write the launch post"));
    ASSERT_TRUE(store.save(first));

    ActionTitles model(store);
    // Aborts on any breach of the model contract while the rows change.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(shown(model), QStringList{QStringLiteral("Write the launch post")});

    ASSERT_TRUE(store.save(Samples::action(product, QStringLiteral("Answer the comments"))));
    EXPECT_EQ(model.rowCount(), 2);
    ASSERT_TRUE(store.delete_(first.id));
    EXPECT_EQ(shown(model), QStringList{QStringLiteral("Answer the comments")});
    ASSERT_TRUE(store.deleteAll(product));
    EXPECT_EQ(model.rowCount(), 0);
    // With no rows, index(0, 0) is invalid and stands for the root, which must also report no
    // rows.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
}
