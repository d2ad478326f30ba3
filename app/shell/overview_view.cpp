/*
 * Builds the overview page from the four stores and keeps it current. Any store change, a palette
 * change, or a showing after the clock has moved asks the deferred rebuild to clear and refill the
 * page. rebuild reads the clock once and hands that time to both the figures and the next-actions
 * list, so they agree. Product cards after the first twelve start as CardSlot cells, and
 * scheduleCardBuild and buildCardsInView make the ones within a screenful of the view as the
 * viewport scrolls, resizes or shows. Clicks leave the view through the onOpenProduct,
 * onNewProduct and onImport callbacks.
 */
#include "overview_view.h"

#include "kit/adaptive_grid_layout.h"
#include "add_product_card.h"
#include "kit/card.h"
#include "kit/divider.h"
#include "data/action_store.h"
#include "data/product_store.h"
#include "measurements/measurement_store.h"
#include "research/research_store.h"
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

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLocale>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace Quillstar {

namespace {

// Returns a block whose layout is a zero-margin column with the header first. Callers add content
// below it through columnOf.
QWidget* section(QWidget* header)
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(header);
    return block;
}

// Product cards made with the page; the rest wait until they come near the view.
constexpr int eagerCards = 12;

// Dividers between rows start where the row's text starts.
constexpr int rowTextInset = 40;

// Valid only for blocks made by section, whose layout is a QVBoxLayout.
QVBoxLayout* columnOf(QWidget* block)
{
    return static_cast<QVBoxLayout*>(block->layout());
}

// A grid cell that makes its card when asked, as tall as the card is
// expected to be until then.
class CardSlot : public QWidget {
public:
    // `shown` hears when the cell is first shown, and so can be placed.
    CardSlot(std::function<QWidget*()> make, int expectedHeight, std::function<void()> shown)
        : m_make(std::move(make)), m_shown(std::move(shown))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The reserved height keeps the grid and the scroll range close to their final size before
        // any card is made.
        setMinimumHeight(expectedHeight);
    }

    // The maker is dropped once used, so an empty m_make means the card exists.
    bool built() const { return !m_make; }
    void build()
    {
        if (!m_make)
            return;
        // std::exchange empties m_make before the maker runs. Any later call, including builds
        // queued by paintEvent, then returns at the check above.
        QWidget* card = std::exchange(m_make, nullptr)();
        // Dropping the reserved height lets the cell take the card's own height.
        setMinimumHeight(0);
        layout()->addWidget(card);
    }

protected:
    void showEvent(QShowEvent*) override
    {
        // Only a cell still waiting for its card asks for a placement pass.
        if (m_make && m_shown)
            m_shown();
    }

    // Drawn means in view: the card comes at the next turn.
    void paintEvent(QPaintEvent*) override
    {
        // Every paint of an unbuilt cell queues a build, and the extra builds find m_make empty
        // and return. The cell is the timer's context, so the lambda does not run if the cell is
        // deleted first.
        if (m_make)
            QTimer::singleShot(0, this, [this] { build(); });
    }

private:
    std::function<QWidget*()> m_make;
    std::function<void()> m_shown;
};

} // namespace

// Card building is triggered by the event filter and the scroll bar connection below. Every store
// change goes through m_rebuild instead of rebuilding at once.
OverviewView::OverviewView(ProductStore& products, ActionStore& actions, ResearchStore& research,
                           MeasurementStore& measurements, QWidget* parent)
    : QWidget(parent), m_products(products), m_actions(actions), m_research(research), m_measurements(measurements)
{
    setWindowTitle(QString::fromUtf8(title));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_page = new Page;
    layout->addWidget(m_page);
    m_page->viewport()->installEventFilter(this);
    connect(m_page->verticalScrollBar(), &QScrollBar::valueChanged, this, &OverviewView::scheduleCardBuild);
    connect(&m_products, &ProductStore::changed, this, [this] { m_rebuild.schedule(); });
    connect(&m_actions, &ActionStore::changed, this, [this] { m_rebuild.schedule(); });
    connect(&m_research, &ResearchStore::changed, this, [this] { m_rebuild.schedule(); });
    connect(&m_measurements, &MeasurementStore::changed, this, [this] { m_rebuild.schedule(); });
    // The first build runs straight away, so the page has content before it is first shown.
    rebuild();
}

void OverviewView::showEvent(QShowEvent* event)
{
    // The timings depend on the clock: showing the overview again reads it
    // afresh. A page shown as it is made (the window opening) already has it.
    if (std::abs(QSCore::Date::now().secondsSince(m_builtAt)) >= clockStep)
        m_rebuild.schedule();
    QWidget::showEvent(event);
}

bool OverviewView::eventFilter(QObject* watched, QEvent* event)
{
    // Resizing or showing the viewport can bring more cells into view.
    if (watched == m_page->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        scheduleCardBuild();
    return QWidget::eventFilter(watched, event);
}

void OverviewView::scheduleCardBuild()
{
    // Scroll, resize and show notifications are merged into one pass per event-loop turn.
    if (m_cardBuildScheduled)
        return;
    m_cardBuildScheduled = true;
    // Once the layouts have placed the cells.
    QTimer::singleShot(0, this, [this] {
        // The flag is cleared before the pass, so a pass that makes cards can schedule the next
        // one.
        m_cardBuildScheduled = false;
        buildCardsInView();
    });
}

void OverviewView::buildCardsInView()
{
    QWidget* viewport = m_page->viewport();
    // A hidden or zero-height viewport has nothing in view. The next Show or Resize reaches the
    // event filter and schedules another pass.
    if (!viewport->isVisible() || viewport->height() <= 0)
        return;
    // Pending layout requests are run first, so the cell positions measured below are current.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // What is in view and one more screenful below, so scrolling finds cards ready.
    const QRect near = viewport->rect().adjusted(0, 0, 0, viewport->height());
    bool again = false;
    // m_cardSlots holds QPointers, so a cell that has been deleted reads as null and is skipped.
    for (const QPointer<QWidget>& slot : std::as_const(m_cardSlots)) {
        auto* cell = static_cast<CardSlot*>(slot.data());
        if (!cell || cell->built())
            continue;
        // A cell just added is shown, and placed, a turn later; it asks for
        // its card itself when it is drawn.
        if (!cell->isVisible())
            continue;
        // The cell's top-left corner is mapped into viewport coordinates and its rectangle is
        // tested against near.
        if (QRect(cell->mapTo(viewport, QPoint(0, 0)), cell->size()).intersects(near)) {
            cell->build();
            again = true;
        }
    }
    // The cards made may be shorter than expected and bring more into view.
    if (again)
        scheduleCardBuild();
}

void OverviewView::changeEvent(QEvent* event)
{
    // A palette change rebuilds the page, so every widget is made again under the new palette.
    if (event->type() == QEvent::PaletteChange)
        m_rebuild.schedule();
    QWidget::changeEvent(event);
}

void OverviewView::openProduct(const QUuid& id, bool toPlan)
{
    // Does nothing when no handler is set.
    if (onOpenProduct)
        onOpenProduct(id, toPlan);
}

void OverviewView::rebuild()
{
    // This one clock reading serves every timing on the page. It is also kept in m_builtAt for the
    // check in showEvent.
    const QSCore::Date now = QSCore::Date::now();
    m_builtAt = now;
    // Updates stay off while the page is cleared and refilled, so it is never drawn half built.
    m_page->setUpdatesEnabled(false);
    m_page->clear();
    auto* heading = new TextLabel(QString::fromUtf8(title), Theme::TextStyle::largeTitle);
    heading->setWeight(QFont::Bold);
    m_page->addWidget(heading);
    // Pointers into the action store's list, which cannot change while this runs.
    const OverviewFigures::ActionRefs open = OverviewFigures::openActions(m_products.products(), m_actions.actions());
    m_page->addWidget(figuresSection(open, now));
    m_page->addWidget(nextActionsSection(open, now));
    m_page->addWidget(productsSection());
    m_page->setUpdatesEnabled(true);
    // The new cells are placed only later, and this queued pass finds them once they are.
    scheduleCardBuild();
}

QWidget* OverviewView::figuresSection(const OverviewFigures::ActionRefs& open, QSCore::Date now)
{
    const OverviewFigures::Figures figures = OverviewFigures::figures(open, m_actions.actions(), m_research.findings(), now);
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("figures"));
    auto* layout = new AdaptiveGridLayout(170, 12, grid);
    layout->setSpreadsFewCells(true);
    layout->addWidget(new StatTile(QString::fromUtf8(openActionsTitle), figures.openActions, QStringLiteral("checklist")));
    layout->addWidget(new StatTile(QString::fromUtf8(dueNowTitle), figures.dueNow, QStringLiteral("calendar")));
    layout->addWidget(new StatTile(QString::fromUtf8(channelsToReviewTitle), figures.channelsToReview, QStringLiteral("tray.full")));
    layout->addWidget(new StatTile(QString::fromUtf8(completedTitle), figures.completedInSevenDays, QStringLiteral("checkmark.circle")));
    return grid;
}

QWidget* OverviewView::nextActionsSection(const OverviewFigures::ActionRefs& open, QSCore::Date now)
{
    const QList<Product>& products = m_products.products();
    QWidget* block = section(new SectionHeader(QString::fromUtf8(nextActionsTitle), int(open.size())));
    block->setObjectName(QStringLiteral("nextActions"));

    // With no open actions but at least one product, a single prompt to plan the store's first
    // product replaces the list. With no products at all, an empty card is shown instead.
    if (open.isEmpty() && !products.isEmpty()) {
        const Product first = products.first();
        columnOf(block)->addWidget(new NextStep(QString::fromUtf8(createPlanPrefix) + first.name,
                                                QString::fromUtf8(openPrefix) + first.name, false,
                                                [this, id = first.id] { openProduct(id, true); }));
        return block;
    }

    auto* list = new Card(4);
    list->setObjectName(QStringLiteral("nextActionList"));
    const OverviewFigures::ActionRefs next = OverviewFigures::nextActions(open, now);
    // At most nextActionLimit (8) rows are made, though next holds every open action.
    for (qsizetype i = 0; i < next.size() && i < OverviewFigures::nextActionLimit; ++i) {
        const GrowthAction& action = *next[i];
        std::optional<Product> product;
        // Each row does a linear search of the products, so at most eight passes. A product that
        // is not found leaves product empty.
        for (const Product& candidate : products) {
            if (candidate.id == action.productID) {
                product = candidate;
                break;
            }
        }
        // Dividers go between rows, never above the first.
        if (i > 0)
            list->body()->addWidget(new Divider(rowTextInset));
        auto* row = new NextActionRow(action, product, now);
        // The lambda holds its own copy of the action, not a pointer into the store's list, so it
        // stays usable after that list changes.
        row->onComplete = [this, action] { m_actions.setComplete(action, true); };
        row->onOpen = [this, id = action.productID] { openProduct(id, true); };
        list->body()->addWidget(row);
    }
    columnOf(block)->addWidget(list);
    // Example: with 11 open actions, 8 rows are shown followed by "3 more in your products".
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
    const auto counts = OverviewFigures::productCounts(m_actions.actions(), m_research.findings());
    // Pointers from the previous page are dropped before the new cells are listed.
    m_cardSlots.clear();
    std::optional<int> expectedHeight;
    for (const Product& product : products) {
        // Each card's inputs are worked out now and captured by value. A card made later therefore
        // shows the figures from this rebuild.
        auto make = [this, product, shown = counts.value(product.id), goal = GoalBar::of(product.id, m_measurements)] {
            auto* card = new ProductCard(product, shown, goal);
            connect(card, &ProductCard::clicked, this, [this, id = product.id] { openProduct(id, false); });
            return card;
        };
        // The cards a large window shows at once are made now; the first
        // sets the height the others expect.
        if (layout->count() < eagerCards) {
            QWidget* card = make();
            if (!expectedHeight)
                expectedHeight = card->sizeHint().height();
            layout->addWidget(card);
            continue;
        }
        // From the thirteenth product on, cells are placeholders. The callback lets a cell shown
        // for the first time trigger a placement pass.
        auto* cell = new CardSlot(std::move(make), *expectedHeight, [this] { scheduleCardBuild(); });
        m_cardSlots.append(cell);
        layout->addWidget(cell);
    }
    // The add card goes last, after every product cell.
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
