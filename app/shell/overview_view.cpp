#include "overview_view.h"

#include "kit/adaptive_grid_layout.h"
#include "add_product_card.h"
#include "kit/card.h"
#include "kit/divider.h"
#include "data/action_store.h"
#include "data/product_store.h"
#include "next_action_row.h"
#include "kit/next_step.h"
#include "overview_figures.h"
#include "kit/page.h"
#include "product_card.h"
#include "kit/prominent_button.h"
#include "kit/section_header.h"
#include "kit/stat_tile.h"
#include "kit/symbol.h"
#include "kit/text_label.h"

#include <QEvent>
#include <QFrame>
#include <QLocale>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

QWidget* section(QWidget* header)
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(header);
    return block;
}

// Dividers between rows start where the row's text starts.
constexpr int rowTextInset = 40;

QVBoxLayout* columnOf(QWidget* block)
{
    return static_cast<QVBoxLayout*>(block->layout());
}

} // namespace

OverviewView::OverviewView(ProductStore& products, ActionStore& actions, QWidget* parent)
    : QWidget(parent), m_products(products), m_actions(actions)
{
    setWindowTitle(QString::fromUtf8(title));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_page = new Page;
    layout->addWidget(m_page);
    connect(&m_products, &ProductStore::changed, this, [this] { m_rebuild.schedule(); });
    connect(&m_actions, &ActionStore::changed, this, [this] { m_rebuild.schedule(); });
    rebuild();
}

void OverviewView::showEvent(QShowEvent* event)
{
    // The timings depend on the clock: showing the overview again reads it afresh.
    m_rebuild.schedule();
    QWidget::showEvent(event);
}

void OverviewView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        m_rebuild.schedule();
    QWidget::changeEvent(event);
}

void OverviewView::openProduct(const QUuid& id, bool toPlan)
{
    if (onOpenProduct)
        onOpenProduct(id, toPlan);
}

void OverviewView::rebuild()
{
    const QSCore::Date now = QSCore::Date::now();
    m_page->setUpdatesEnabled(false);
    m_page->clear();
    auto* heading = new TextLabel(QString::fromUtf8(title), Theme::TextStyle::largeTitle);
    heading->setWeight(QFont::Bold);
    m_page->addWidget(heading);
    m_page->addWidget(figuresSection(now));
    m_page->addWidget(nextActionsSection(now));
    m_page->addWidget(productsSection());
    m_page->setUpdatesEnabled(true);
}

QWidget* OverviewView::figuresSection(QSCore::Date now)
{
    const QList<GrowthAction> open = OverviewFigures::openActions(m_products.products(), m_actions.actions());
    const OverviewFigures::Figures figures = OverviewFigures::figures(open, m_actions.actions(), now);
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("figures"));
    auto* layout = new AdaptiveGridLayout(170, 12, grid);
    layout->setSpreadsFewCells(true);
    layout->addWidget(new StatTile(QString::fromUtf8(openActionsTitle), figures.openActions, QStringLiteral("checklist")));
    layout->addWidget(new StatTile(QString::fromUtf8(dueNowTitle), figures.dueNow, QStringLiteral("calendar")));
    layout->addWidget(new StatTile(QString::fromUtf8(completedTitle), figures.completedInSevenDays, QStringLiteral("checkmark.circle")));
    return grid;
}

QWidget* OverviewView::nextActionsSection(QSCore::Date now)
{
    const QList<Product>& products = m_products.products();
    const QList<GrowthAction> open = OverviewFigures::openActions(products, m_actions.actions());
    QWidget* block = section(new SectionHeader(QString::fromUtf8(nextActionsTitle), int(open.size())));
    block->setObjectName(QStringLiteral("nextActions"));

    if (open.isEmpty() && !products.isEmpty()) {
        const Product first = products.first();
        columnOf(block)->addWidget(new NextStep(QString::fromUtf8(createPlanPrefix) + first.name,
                                                QString::fromUtf8(openPrefix) + first.name, false,
                                                [this, id = first.id] { openProduct(id, true); }));
        return block;
    }

    auto* list = new Card(4);
    list->setObjectName(QStringLiteral("nextActionList"));
    const QList<GrowthAction> next = OverviewFigures::nextActions(open, now);
    for (qsizetype i = 0; i < next.size() && i < OverviewFigures::nextActionLimit; ++i) {
        const GrowthAction& action = next[i];
        std::optional<Product> product;
        for (const Product& candidate : products) {
            if (candidate.id == action.productID) {
                product = candidate;
                break;
            }
        }
        if (i > 0)
            list->body()->addWidget(new Divider(rowTextInset));
        auto* row = new NextActionRow(action, product, now);
        row->onComplete = [this, action] { m_actions.setComplete(action, true); };
        row->onOpen = [this, id = action.productID] { openProduct(id, true); };
        list->body()->addWidget(row);
    }
    columnOf(block)->addWidget(list);
    if (open.size() > OverviewFigures::nextActionLimit) {
        auto* more = new TextLabel(QLocale().toString(qlonglong(open.size() - OverviewFigures::nextActionLimit))
                                       + QString::fromUtf8(moreSuffix),
                                   Theme::TextStyle::callout, Theme::Tone::secondary);
        more->setObjectName(QStringLiteral("more"));
        columnOf(block)->addWidget(more);
    }
    return block;
}

QWidget* OverviewView::productsSection()
{
    const QList<Product>& products = m_products.products();
    auto* add = new ProminentButton(QString::fromUtf8(addProductTitle));
    add->setObjectName(QStringLiteral("addProduct"));
    add->setIcon(Symbol::icon(QStringLiteral("plus"), Theme::Tone::onAccent));
    connect(add, &QPushButton::clicked, this, [this] {
        if (onNewProduct)
            onNewProduct();
    });
    QWidget* block = section(new SectionHeader(QString::fromUtf8(productsTitle), int(products.size()), add));
    block->setObjectName(QStringLiteral("products"));

    auto* grid = new QWidget;
    auto* layout = new AdaptiveGridLayout(280, 12, grid);
    for (const Product& product : products) {
        auto* card = new ProductCard(product, OverviewFigures::productCounts(m_actions.actions(), product.id));
        connect(card, &ProductCard::clicked, this, [this, id = product.id] { openProduct(id, false); });
        layout->addWidget(card);
    }
    auto* addCard = new AddProductCard;
    addCard->onNewProduct = [this] {
        if (onNewProduct)
            onNewProduct();
    };
    addCard->onImport = [this] {
        if (onImport)
            onImport();
    };
    layout->addWidget(addCard);
    columnOf(block)->addWidget(grid);
    return block;
}

} // namespace Quillstar
