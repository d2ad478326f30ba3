/*
 * Tests the sidebar over real stores in a temporary folder. The fixture builds a sidebar on the
 * product and action stores, routes each callback into a Calls record, shows it, and reads the
 * list view's model back as rows of kind, title and open-action count. The tests cover row order,
 * rows that follow store changes, which clicks report a selection and which do not, the row
 * context menu, the toolbar and the feedback row. A last test checks the two buttons of the
 * welcome view.
 */
#include "kit/plain_button.h"
#include "shell/sidebar.h"
#include "shell/welcome_view.h"
#include "shell_fixture.h"

#include <QAction>
#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace Quillstar {

namespace {

using namespace ShellTest;

// One model row reduced to what the tests compare; the defaulted == lets EXPECT_EQ compare whole
// lists of rows.
struct Row {
    Sidebar::RowKind kind;
    QString title;
    int openCount;

    bool operator==(const Row&) const = default;
};

// Googletest finds this by name to print a Row in failure messages, with the kind as its integer
// value.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << int(row.kind) << " " << row.title.toStdString() << " " << row.openCount;
}

// What the callbacks of a sidebar received.
struct Calls {
    // Counters for callbacks without arguments, lists for those that pass an id or product, so
    // both how often and with what can be checked.
    int overview = 0;
    QList<QUuid> selected;
    int newProduct = 0;
    int import = 0;
    QList<Product> edited;
    QList<Product> deleting;
    int feedback = 0;
    int settings = 0;
};

struct SidebarTest : testing::Test {
    Work work;
    Calls calls;
    std::unique_ptr<Sidebar> sidebar;

    // Called after a test has stored what it needs, so the new sidebar starts from that data; the
    // callbacks are set before the sidebar is shown.
    void open()
    {
        sidebar = std::make_unique<Sidebar>(work.products, work.actions);
        sidebar->onSelectOverview = [this] { ++calls.overview; };
        sidebar->onSelectProduct = [this](const QUuid& id) { calls.selected.append(id); };
        sidebar->onNewProduct = [this] { ++calls.newProduct; };
        sidebar->onImport = [this] { ++calls.import; };
        sidebar->onEditProduct = [this](const Product& p) { calls.edited.append(p); };
        sidebar->onDeleteProduct = [this](const Product& p) { calls.deleting.append(p); };
        sidebar->onFeedback = [this] { ++calls.feedback; };
        sidebar->onOpenSettings = [this] { ++calls.settings; };
        present(*sidebar, {230, 600});
    }

    // The list is looked up by object name; the helpers below use it without a null check.
    QListView* list() const { return sidebar->findChild<QListView*>(QStringLiteral("sidebarList")); }

    // Reads each row's kind and count through the sidebar's own roles and its title through the
    // display role.
    QList<Row> rows() const
    {
        QList<Row> result;
        QAbstractItemModel* model = list()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            result.append({Sidebar::RowKind(index.data(Sidebar::kindRole).toInt()), index.data().toString(),
                           index.data(Sidebar::openCountRole).toInt()});
        }
        return result;
    }

    // Returns the first row with that title, or an invalid index when there is none, so with
    // duplicate titles only the first can be reached this way.
    QModelIndex rowTitled(const QString& title) const
    {
        QAbstractItemModel* model = list()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data().toString() == title)
                return model->index(row, 0);
        }
        return {};
    }

    QStringList selectedTitles() const
    {
        QStringList titles;
        for (const QModelIndex& index : list()->selectionModel()->selectedIndexes())
            titles.append(index.data().toString());
        return titles;
    }

    void click(const QModelIndex& index)
    {
        ASSERT_TRUE(index.isValid());
        // Clicks the middle of the row's rectangle, then lets queued work run so the sidebar's
        // reaction is visible.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(index).center());
        settle();
    }

    // Opens the context menu of a row and chooses one of its entries.
    void choose(const QModelIndex& index, const QString& entry)
    {
        ASSERT_TRUE(index.isValid());
        // The signal is emitted directly and the menu is read back as the active popup once emit
        // returns, so it must have opened without blocking.
        emit list()->customContextMenuRequested(list()->visualRect(index).center());
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        QStringList entries;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            entries.append(action->isSeparator() ? QStringLiteral("-") : action->text());
            if (action->text() == entry)
                chosen = action;
        }
        // Each product row's menu has exactly these entries, with separators written as "-".
        EXPECT_EQ(entries, (QStringList{"Edit Product", "-", "Delete Product…"}));
        ASSERT_TRUE(chosen);
        chosen->trigger();
        // The menu is closed so that no popup is left open for the next choice or for the popup
        // check at the end of the menu test.
        menu->close();
        settle();
    }
};

// Beta has three open actions and two completed ones, which are not counted, so 3; the first Alpha
// has none and the second has 1; rows keep the order of saving, not of names.
TEST_F(SidebarTest, ListsTheOverviewAndTheProductsInStoreOrderWithTheirOpenActions)
{
    const Product b = work.product(QStringLiteral("Beta"));
    const Product a = work.product(QStringLiteral("Alpha"));
    const Product twin = work.product(QStringLiteral("Alpha"));
    for (int i = 0; i < 3; ++i)
        work.action(b, QStringLiteral("open"));
    work.completed(b, QStringLiteral("done"), QSCore::Date::now());
    work.completed(b, QStringLiteral("done"), QSCore::Date::now());
    work.action(twin, QStringLiteral("other product"));
    open();

    EXPECT_EQ(rows(), (QList<Row>{
                          {Sidebar::RowKind::overview, "Overview", 0},
                          {Sidebar::RowKind::header, "Products", 0},
                          {Sidebar::RowKind::product, "Beta", 3},
                          {Sidebar::RowKind::product, "Alpha", 0},
                          {Sidebar::RowKind::product, "Alpha", 1},
                          {Sidebar::RowKind::addProduct, "Add Product", 0},
                      }));
    // The two rows titled Alpha are told apart by the product id each carries.
    EXPECT_EQ(list()->model()->index(3, 0).data(Sidebar::productIDRole).toUuid(), a.id);
    EXPECT_EQ(list()->model()->index(4, 0).data(Sidebar::productIDRole).toUuid(), twin.id);
    EXPECT_EQ(rowTitled(QStringLiteral("Add Product")).data(Qt::ToolTipRole).toString(), QStringLiteral("Add a product"));
}

TEST_F(SidebarTest, FollowsTheStoresAsTheyChange)
{
    const Product p = work.product(QStringLiteral("Lumen"));
    open();
    const GrowthAction action = work.action(p, QStringLiteral("Post"));
    // The sidebar rebuilds only after queued work runs, so each store change is followed by
    // settle() before reading.
    settle();
    EXPECT_EQ(rowTitled(QStringLiteral("Lumen")).data(Sidebar::openCountRole).toInt(), 1);
    work.actions.setComplete(action, true);
    work.product(QStringLiteral("Harbor"));
    settle();
    EXPECT_EQ(rowTitled(QStringLiteral("Lumen")).data(Sidebar::openCountRole).toInt(), 0);
    EXPECT_TRUE(rowTitled(QStringLiteral("Harbor")).isValid());
}

TEST_F(SidebarTest, ChoosingRowsReportsTheSelection)
{
    const Product p = work.product(QStringLiteral("Lumen"));
    open();
    // With nothing chosen yet, the Overview row shows as selected.
    EXPECT_EQ(selectedTitles(), QStringList{"Overview"}) << "no selection shows the overview as chosen";

    click(rowTitled(QStringLiteral("Lumen")));
    EXPECT_EQ(calls.selected, QList<QUuid>{p.id});
    click(rowTitled(QStringLiteral("Overview")));
    EXPECT_EQ(calls.overview, 1);

    // The header and the add row choose nothing; the add row adds a product.
    click(rowTitled(QStringLiteral("Products")));
    click(rowTitled(QStringLiteral("Add Product")));
    EXPECT_EQ(calls.newProduct, 1);
    EXPECT_EQ(selectedTitles(), QStringList{"Overview"});
    EXPECT_EQ(calls.overview, 1);

    // setSelection only moves the highlight; an id with no row clears it, and neither reports
    // through onSelectProduct.
    sidebar->setSelection(p.id);
    EXPECT_EQ(selectedTitles(), QStringList{"Lumen"});
    sidebar->setSelection(QSCore::newUuid());
    EXPECT_TRUE(selectedTitles().isEmpty()) << "a product that is not listed leaves no row chosen";
    EXPECT_EQ(calls.selected.size(), 1) << "setting the selection reports nothing";
}

TEST_F(SidebarTest, ContextMenuEditsOrAsksToDeleteThatRowsProduct)
{
    const Product lumen = work.product(QStringLiteral("Lumen"));
    const Product harbor = work.product(QStringLiteral("Harbor"));
    open();
    // Lumen is selected first so the test can show that acting on Harbor's menu does not move the
    // selection.
    sidebar->setSelection(lumen.id);

    choose(rowTitled(QStringLiteral("Harbor")), QStringLiteral("Edit Product"));
    ASSERT_EQ(calls.edited.size(), 1);
    EXPECT_EQ(calls.edited.first(), harbor);
    EXPECT_EQ(selectedTitles(), QStringList{"Lumen"}) << "editing does not change the selection";

    choose(rowTitled(QStringLiteral("Harbor")), QStringLiteral("Delete Product…"));
    ASSERT_EQ(calls.deleting.size(), 1);
    EXPECT_EQ(calls.deleting.first(), harbor);
    // Delete only passes the product to the callback; both products are still in the store.
    EXPECT_EQ(work.products.products().size(), 2) << "nothing is deleted before the confirmation";

    emit list()->customContextMenuRequested(list()->visualRect(rowTitled(QStringLiteral("Overview"))).center());
    EXPECT_FALSE(QApplication::activePopupWidget()) << "only product rows have a context menu";
}

TEST_F(SidebarTest, ToolbarAndFeedbackRow)
{
    // Forty products make the list taller than the 600-pixel sidebar, so the feedback row must
    // stay pinned to the bottom edge.
    for (int i = 0; i < 40; ++i)
        work.product(QStringLiteral("Product %1").arg(i));
    open();

    auto* feedback = sidebar->findChild<PlainButton*>(QStringLiteral("feedback"));
    ASSERT_TRUE(feedback);
    EXPECT_EQ(feedback->toolTip(), QStringLiteral("Request a feature, report a problem or tell us what you think"));
    // However long the list, the feedback row stays at the bottom of the sidebar.
    EXPECT_TRUE(feedback->isVisible());
    EXPECT_EQ(feedback->geometry().bottom(), sidebar->rect().bottom());
    QTest::mouseClick(feedback, Qt::LeftButton);
    EXPECT_EQ(calls.feedback, 1);

    auto* settings = sidebar->findChild<QToolButton*>(QStringLiteral("settings"));
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->toolTip(), QStringLiteral("Open settings"));
    QTest::mouseClick(settings, Qt::LeftButton);
    EXPECT_EQ(calls.settings, 1);

    // The add button's menu offers a new product or an import, and each entry fires its own
    // callback once.
    auto* add = sidebar->findChild<QToolButton*>(QStringLiteral("addMenu"));
    ASSERT_TRUE(add && add->menu());
    EXPECT_EQ(add->toolTip(), QStringLiteral("Add a product"));
    const QList<QAction*> entries = add->menu()->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("New Product"));
    EXPECT_EQ(entries[1]->text(), QStringLiteral("Import from Tessaryn…"));
    entries[0]->trigger();
    entries[1]->trigger();
    EXPECT_EQ(calls.newProduct, 1);
    EXPECT_EQ(calls.import, 1);
}

TEST(WelcomeView, OffersToImportOrAddAProduct)
{
    // The welcome view stands alone, with no stores, and is checked through its two named buttons.
    WelcomeView welcome;
    int imports = 0, additions = 0;
    welcome.onImport = [&] { ++imports; };
    welcome.onNewProduct = [&] { ++additions; };
    present(welcome, {800, 600});
    auto* import = welcome.findChild<QPushButton*>(QStringLiteral("import"));
    auto* add = welcome.findChild<QPushButton*>(QStringLiteral("addProduct"));
    ASSERT_TRUE(import && add);
    EXPECT_EQ(import->text(), QStringLiteral("Import from Tessaryn…"));
    EXPECT_EQ(add->text(), QStringLiteral("Add Product"));
    QTest::mouseClick(import, Qt::LeftButton);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(imports, 1);
    EXPECT_EQ(additions, 1);
    // Import must sit entirely to the left of add.
    EXPECT_LT(import->geometry().right(), add->geometry().left()) << "import first, then add";
}

} // namespace

} // namespace Quillstar
