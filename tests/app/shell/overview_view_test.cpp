/*
 * Builds the overview screen over a test `Work` holding product and action stores, and checks what
 * it shows and what its controls report. `open` creates the view on those stores, routes its three
 * callbacks into `opened`, `newProduct` and `imports`, and shows it; the helpers then read rows,
 * stat tiles, section headers and the overflow line out of the widget tree. Stores may change
 * after `open`, and the view is expected to follow them once `settle` has run.
 */
#include "shell/add_product_card.h"
#include "shell/next_action_row.h"
#include "kit/next_step.h"
#include "shell/overview_view.h"
#include "kit/plain_button.h"
#include "shell/product_card.h"
#include "kit/section_header.h"
#include "kit/stat_tile.h"
#include "kit/text_label.h"
#include "shell_fixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace Quillstar {

namespace {

using namespace ShellTest;

// One call of `onOpenProduct`: the product, and whether the view asked to go straight to its plan.
struct Opened {
    QUuid id;
    bool toPlan;
    bool operator==(const Opened&) const = default;
};

struct OverviewTest : testing::Test {
    Work work;
    QList<Opened> opened;
    int newProduct = 0;
    int imports = 0;
    std::unique_ptr<OverviewView> view;
    // Weeks of a plan that started ten days ago: week 1 is overdue, week 2
    // is this week, weeks 3 and 4 are upcoming.
    const QSCore::Date planStart = QSCore::Date::now().addingSeconds(-10 * day);

    // Call after filling `work` with what should show first; later store changes reach the view
    // without calling this again.
    void open()
    {
        view = std::make_unique<OverviewView>(work.products, work.actions);
        view->onOpenProduct = [this](const QUuid& id, bool toPlan) { opened.append({id, toPlan}); };
        view->onNewProduct = [this] { ++newProduct; };
        view->onImport = [this] { ++imports; };
        // The view is shown before any check because the tests click its widgets.
        present(*view, {1000, 900});
    }

    QList<NextActionRow*> rows() const { return view->findChildren<NextActionRow*>(); }

    QStringList rowTitles() const
    {
        QStringList titles;
        for (NextActionRow* row : rows())
            titles.append(row->action().title);
        return titles;
    }

    // Keyed by title in a std::map, so comparisons ignore the order of the tiles.
    std::map<QString, int> tiles() const
    {
        std::map<QString, int> values;
        for (StatTile* tile : view->findChildren<StatTile*>())
            values[tile->title()] = tile->value();
        return values;
    }

    SectionHeader* header(const QString& title) const
    {
        for (SectionHeader* header : view->findChildren<SectionHeader*>()) {
            if (header->title() == title)
                return header;
        }
        return nullptr;
    }

    // No value when no label named "more" exists, which is the case while every open action has a
    // row.
    std::optional<QString> moreLine() const
    {
        if (auto* more = view->findChild<TextLabel*>(QStringLiteral("more")))
            return more->text();
        return std::nullopt;
    }
};

// With the plan ten days old, week 1 is overdue, week 2 this week and week 4 upcoming; the action
// given no week is unscheduled.
TEST_F(OverviewTest, ShowsTheFiguresOfAllProducts)
{
    const Product p = work.product(QStringLiteral("Lumen"));
    const Product gone = work.product(QStringLiteral("Gone"));
    work.action(p, QStringLiteral("overdue"), planStart, 1, 1);
    work.action(p, QStringLiteral("this week"), planStart, 2, 1);
    work.action(p, QStringLiteral("upcoming"), planStart, 4, 1);
    work.action(p, QStringLiteral("unscheduled"), planStart);
    work.completed(p, QStringLiteral("done yesterday"), QSCore::Date::now().addingSeconds(-1 * day));
    work.completed(p, QStringLiteral("done long ago"), QSCore::Date::now().addingSeconds(-30 * day));
    work.action(gone, QStringLiteral("orphan"), planStart, 1, 1);
    work.completed(gone, QStringLiteral("orphan done"), QSCore::Date::now().addingSeconds(-2 * day));
    // Deleting `gone` after its actions exist leaves them orphaned: its open action drops out of
    // the open count, the due figure and the rows, while its completion two days ago still counts
    // beside yesterday's for 2; the one thirty days ago is out of range.
    work.products.delete_(gone.id);
    open();

    EXPECT_EQ(tiles(), (std::map<QString, int>{{"Open actions", 4}, {"Due now", 2}, {"Completed in 7 days", 2}}));
    EXPECT_EQ(header(QStringLiteral("Next actions"))->countText(), QStringLiteral("4"));
    EXPECT_EQ(header(QStringLiteral("Products"))->countText(), QStringLiteral("1"));
    EXPECT_EQ(rowTitles(), (QStringList{"overdue", "this week", "unscheduled", "upcoming"}));
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Overview"));
}

// Rows stop at eight and the rest go into the overflow line, e.g. 20 open gives 20 - 8 = 12 more;
// the header always counts every open action.
TEST_F(OverviewTest, ListsAtMostEightActionsAndCountsTheRest)
{
    const Product p = work.product(QStringLiteral("Lumen"));
    const struct {
        int open;
        int rows;
        std::optional<QString> more;
    } cases[] = {
        {1, 1, std::nullopt},
        {8, 8, std::nullopt},
        {9, 8, QStringLiteral("1 more in your products")},
        {20, 8, QStringLiteral("12 more in your products")},
    };
    // The view is opened once and `added` carries over, so each case only adds what is missing to
    // reach its total and the view has to follow the store.
    int added = 0;
    open();
    for (const auto& c : cases) {
        while (added < c.open)
            work.action(p, QStringLiteral("Action %1").arg(++added), planStart, 3, 2);
        settle();
        EXPECT_EQ(rows().size(), c.rows) << c.open;
        EXPECT_EQ(moreLine(), c.more) << c.open;
        EXPECT_EQ(header(QStringLiteral("Next actions"))->countText(), QString::number(c.open)) << "the header counts all";
    }
}

// Chips appear only on overdue and this-week rows. The upcoming action has priority 1 yet follows
// the unscheduled one, since timing rank comes before priority.
TEST_F(OverviewTest, RowsCarryTimingChipsAndOpenThePlan)
{
    const Product p = work.product(QStringLiteral("Lumen"));
    work.action(p, QStringLiteral("overdue"), planStart, 1, 3);
    work.action(p, QStringLiteral("this week"), planStart, 2, 3);
    work.action(p, QStringLiteral("unscheduled"), planStart);
    work.action(p, QStringLiteral("upcoming"), planStart, 3, 1);
    open();
    const QList<NextActionRow*> shown = rows();
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0]->chipText(), QStringLiteral("Overdue"));
    EXPECT_EQ(shown[1]->chipText(), QStringLiteral("This week"));
    EXPECT_EQ(shown[2]->chipText(), std::nullopt);
    EXPECT_EQ(shown[3]->chipText(), std::nullopt);
    EXPECT_EQ(shown[0]->checkBox()->accessibleName(), QStringLiteral("Complete overdue"));

    // Clicking a row's body, not its box, opens the product on its plan.
    QTest::mouseClick(shown[2]->body(), Qt::LeftButton);
    EXPECT_EQ(opened, (QList<Opened>{{p.id, true}}));
}

// Ticking marks the action complete in the store without removing it; its row goes, the open and
// due figures drop to 1 and the completed figure rises to 1.
TEST_F(OverviewTest, TickingARowCompletesItsAction)
{
    const Product p = work.product(QStringLiteral("Lumen"));
    const GrowthAction first = work.action(p, QStringLiteral("first"), planStart, 1, 1);
    work.action(p, QStringLiteral("second"), planStart, 1, 2);
    open();
    ASSERT_EQ(rows().size(), 2);
    QCheckBox* box = rows().first()->checkBox();
    EXPECT_FALSE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    settle();

    ASSERT_EQ(work.actions.actions().size(), 2);
    EXPECT_TRUE(work.actions.actions().first().isComplete);
    EXPECT_EQ(work.actions.actions().first().id, first.id);
    EXPECT_EQ(rowTitles(), QStringList{"second"});
    EXPECT_EQ(tiles()[QStringLiteral("Open actions")], 1);
    EXPECT_EQ(tiles()[QStringLiteral("Due now")], 1);
    EXPECT_EQ(tiles()[QStringLiteral("Completed in 7 days")], 1);
    // The top row now belongs to another action, and its box must start unchecked.
    EXPECT_FALSE(rows().first()->checkBox()->isChecked());
}

// With no open action anywhere, the suggestion names the first stored product, even though the
// second has completed work, and its button opens that product on its plan.
TEST_F(OverviewTest, WithoutOpenActionsItSuggestsPlanningTheFirstProduct)
{
    const Product first = work.product(QStringLiteral("Lumen"));
    const Product second = work.product(QStringLiteral("Harbor"));
    work.completed(second, QStringLiteral("done"), QSCore::Date::now());
    open();
    EXPECT_TRUE(rows().isEmpty());
    auto* step = view->findChild<NextStep*>();
    ASSERT_TRUE(step);
    EXPECT_TRUE(step->findChild<TextLabel*>() && step->findChild<TextLabel*>()->text() == QStringLiteral("Create a plan for Lumen"));
    EXPECT_EQ(step->button()->text(), QStringLiteral("Open Lumen"));
    EXPECT_FALSE(step->running());
    QTest::mouseClick(step->button(), Qt::LeftButton);
    EXPECT_EQ(opened, (QList<Opened>{{first.id, true}}));
    EXPECT_EQ(header(QStringLiteral("Next actions"))->countText(), QStringLiteral("0"));
}

// Cards follow product order. A host shows only for a website with a scheme, so "bare.example" and
// an empty website give none; the first card counts its two open actions and one completion.
TEST_F(OverviewTest, ProductCardsCountTheirWorkAndOpenTheProductAsItWas)
{
    const Product lumen = work.product(QStringLiteral("Lumen"), QStringLiteral("https://lumennotes.app/about"));
    const Product bare = work.product(QStringLiteral("Bare"), QStringLiteral("bare.example"));
    work.product(QStringLiteral("Empty"));
    work.action(lumen, QStringLiteral("a"), planStart, 1, 1);
    work.action(lumen, QStringLiteral("b"), planStart);
    work.completed(lumen, QStringLiteral("c"), QSCore::Date::now());
    open();

    const QList<ProductCard*> cards = view->findChildren<ProductCard*>();
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(cards[0]->accessibleName(), QStringLiteral("Open Lumen"));
    EXPECT_EQ(cards[0]->host(), QStringLiteral("lumennotes.app"));
    EXPECT_EQ(cards[1]->host(), std::nullopt);
    EXPECT_EQ(cards[2]->host(), std::nullopt);
    using Figures = QList<std::pair<QString, QString>>;
    EXPECT_EQ(cards[0]->figures(), (Figures{{"Open", "2"}, {"Done", "1"}}));
    EXPECT_EQ(cards[1]->figures(), (Figures{{"Open", "0"}, {"Done", "0"}}));

    // Unlike a row, a card asks for the product with the plan flag false.
    QTest::mouseClick(cards[1], Qt::LeftButton);
    EXPECT_EQ(opened, (QList<Opened>{{bare.id, false}})) << "a card leaves the tab as it was";
}

// The header's add button and the card's add button both reach `onNewProduct`, so it fires twice;
// import is clicked once.
TEST_F(OverviewTest, AddAndImportControls)
{
    work.product(QStringLiteral("Lumen"));
    open();
    auto* add = view->findChild<QPushButton*>(QStringLiteral("addProduct"));
    ASSERT_TRUE(add);
    EXPECT_EQ(add->text(), QStringLiteral("Add Product"));
    QTest::mouseClick(add, Qt::LeftButton);

    auto* card = view->findChild<AddProductCard*>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->addButton()->accessibleName(), QStringLiteral("Add a product"));
    QTest::mouseClick(card->addButton(), Qt::LeftButton);
    EXPECT_EQ(card->importButton()->text(), QStringLiteral("Import from Tessaryn…"));
    QTest::mouseClick(card->importButton(), Qt::LeftButton);
    EXPECT_EQ(newProduct, 2);
    EXPECT_EQ(imports, 1);
}

} // namespace

} // namespace Quillstar
