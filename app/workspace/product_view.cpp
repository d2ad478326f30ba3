/*
 * Builds the working screen for one product from a ProductScreen, which holds the product and the
 * confirmation flags, and from the shared stores. Store, router and product-list signals all lead
 * to the deferred rebuild, which clears the page and adds the header, the next-step card and the
 * current tab in that order, keeping the scroll position. Buttons and menu entries call the screen
 * or the router rather than changing widgets themselves. The screen's flagsChanged drives
 * showAlerts, which opens one window-modal box for each raised confirmation and hands the answer
 * back. The Plan tab builds its rows in steps, and scrolling near the end asks it for more.
 */
#include "product_view.h"

#include "channels_tab.h"
#include "details_tab.h"
#include "companion/tessaryn_handoff_store.h"
#include "companion/tessaryn_status_line.h"
#include "data/action_store.h"
#include "data/product_store.h"
#include "host/router.h"
#include "kit/next_step.h"
#include "kit/page.h"
#include "kit/product_badge.h"
#include "kit/segmented_picker.h"
#include "kit/symbol.h"
#include "kit/text_label.h"
#include "kit/theme.h"
#include "kit/theme_colours.h"
#include "measurements/measurement_store.h"
#include "research/finding_sheet.h"
#include "research/plan_store.h"
#include "research/research_finding.h"
#include "research/research_store.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

const QString editProductText = QStringLiteral("Edit Product");
const QString moreText = QStringLiteral("More");
const QString moreHelpLeadIn = QStringLiteral("More actions for ");
const QString makePostText = QStringLiteral("Make a Post\u2026");
const QString restartText = QStringLiteral("Restart Plan from Today\u2026");
const QString deleteText = QStringLiteral("Delete Product\u2026");
const QString sectionLabel = QStringLiteral("Section");

// The segments appear in this order; Results is skipped when no resultsTab hook is given, so
// tabButton returns null for it then.
constexpr std::array<ProductTab, 4> shownTabs = {ProductTab::plan, ProductTab::channels, ProductTab::results,
                                                 ProductTab::details};

// A flat, link-coloured button with a pointing cursor, used for the website and for each product
// link in the header.
QToolButton* linkButton(const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(Theme::font(Theme::TextStyle::callout));
    ThemeColours::set(button, {QPalette::ButtonText}, Theme::link);
    return button;
}

} // namespace

// m_screen reads m_hooks.now in the initialiser list, which works because m_hooks is declared, and
// so initialised, before m_screen.
ProductView::ProductView(const Product& product, ProductScreen::Shared shared, ProductStore& products, Hooks hooks,
                         QWidget* parent)
    : QWidget(parent), m_shared(shared), m_products(products), m_hooks(std::move(hooks)),
      m_screen(new ProductScreen(product, shared, m_hooks.now, this)), m_deferred(this, [this] { rebuild(); })
{
    setObjectName(QStringLiteral("productScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(8);

    // The segmented picker of the sections, centred above the page.
    auto* picker = new SegmentedPicker(this);
    picker->setAccessibleName(sectionLabel);
    m_tabs = picker->group();
    for (ProductTab tab : shownTabs) {
        if (tab == ProductTab::results && !m_hooks.resultsTab)
            continue;
        QAbstractButton* button = picker->addSegment(title(tab));
        button->setObjectName(QStringLiteral("tab") + title(tab));
        m_tabButtons[tab] = button;
        Router* router = m_shared.router;
        // A click only tells the router; the checked segment follows when tabChanged leads to a
        // rebuild, which checks the router's tab.
        connect(button, &QAbstractButton::clicked, this, [router, tab] { router->setTab(tab); });
    }
    column->addWidget(picker, 0, Qt::AlignHCenter);

    m_page = new Page(this);
    column->addWidget(m_page, 1);
    // Range changes are watched as well as scrolling, because a rebuild or newly built rows change
    // the range without the user moving, and the next rows may still be needed.
    const auto scrolled = [this] { buildVisibleRows(); };
    connect(m_page->verticalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
    connect(m_page->verticalScrollBar(), &QScrollBar::rangeChanged, this, scrolled);

    // Every store and router signal below goes through m_deferred, so the page is rebuilt later
    // from the event loop rather than inside the store's own signal.
    const auto later = [this] { m_deferred.schedule(); };
    connect(m_shared.actions, &ActionStore::changed, this, later);
    connect(m_shared.research, &ResearchStore::changed, this, later);
    connect(m_shared.research, &ResearchStore::runningChanged, this, later);
    connect(m_shared.plans, &PlanStore::runningChanged, this, later);
    connect(m_shared.router, &Router::tabChanged, this, later);
    // The list is searched for the entry with this screen's id and that newer value is handed to
    // the screen; if the product is no longer stored, the screen keeps its old value and the page
    // is still rebuilt.
    connect(&m_products, &ProductStore::changed, this, [this, later] {
        for (const Product& stored : m_products.products()) {
            if (stored.id == m_screen->product().id)
                m_screen->setProduct(stored);
        }
        later();
    });
    if (m_shared.measurements)
        // The Results tab follows the store itself; only the next step's goal rule needs this screen rebuilt.
        connect(m_shared.measurements, &MeasurementStore::changed, this, [this, later] {
            // m_hadGoal is what the last rebuild saw, so measurement changes that leave the goal
            // answer as it was cost no rebuild.
            if (m_screen->hasGoal() != m_hadGoal)
                later();
        });
    if (m_shared.handoffs) {
        // The status lines follow the store themselves; the rows' hand-off
        // buttons are drawn from it, so the Plan tab is drawn again.
        const auto handoffsMoved = [this, later] {
            // m_planTab is null unless the Plan tab is on the page, so hand-off changes while
            // another tab is shown rebuild nothing.
            if (m_planTab)
                later();
        };
        connect(m_shared.handoffs, &TessarynHandoffStore::statusesChanged, this, handoffsMoved);
        connect(m_shared.handoffs, &TessarynHandoffStore::availabilityChanged, this, handoffsMoved);
    }
    connect(m_screen, &ProductScreen::flagsChanged, this, &ProductView::showAlerts);
    // The Results tab reads the flag through its getter; it only needs to hear that it moved.
    connect(m_screen, &ProductScreen::flagsChanged, this, [this] {
        // m_shownGoal holds the last value passed on, so a flagsChanged raised only by a
        // confirmation opening or closing leaves the Results tab alone.
        if (m_resultsTab && m_screen->showGoal() != m_shownGoal) {
            m_shownGoal = m_screen->showGoal();
            m_resultsTab->showGoalChanged();
        }
    });
    rebuild();
}

void ProductView::rebuildNow() { rebuild(); }

QAbstractButton* ProductView::tabButton(ProductTab tab) const
{
    const auto it = m_tabButtons.find(tab);
    return it == m_tabButtons.end() ? nullptr : it->second;
}

QMessageBox* ProductView::alert(ProductScreen::Confirmation confirmation) const
{
    const auto it = m_alerts.find(confirmation);
    // The map holds QPointers and each box deletes itself on close, so a closed confirmation reads
    // as null here and showAlerts can open it again.
    return it == m_alerts.end() ? nullptr : it->second.data();
}

void ProductView::rebuild()
{
    const ProductTab tab = m_shared.router->tab();
    // When the router's tab has no segment, as with Results and no hook, exclusivity is lifted for
    // a moment, since an exclusive QButtonGroup does not let its checked button be unchecked.
    if (QAbstractButton* current = tabButton(tab)) {
        current->setChecked(true);
    } else {
        m_tabs->setExclusive(false);
        for (auto& [kind, button] : m_tabButtons)
            button->setChecked(false);
        m_tabs->setExclusive(true);
    }

    // The scroll value is taken before the page is cleared and put back after the new widgets are
    // added, so a rebuild caused by a store change does not send the page back to the top.
    const int scroll = m_page->verticalScrollBar()->value();
    m_page->clear();
    // Both tab pointers start null on each rebuild; only the case in makeTab that builds that tab
    // sets one again, and the hand-off, scroll and flag handlers all test them first.
    m_planTab = nullptr;
    m_resultsTab = nullptr;
    // Recorded at drawing time so the measurement handler can tell whether the goal answer has
    // moved since.
    m_hadGoal = m_screen->hasGoal();
    m_page->addWidget(makeHeader());
    if (const std::optional<ProductNextStep::Card> card = m_screen->nextStep()) {
        // The card's button calls runNextStep, which acts on the card the screen works out at
        // click time, not on the one captured here.
        auto* next = new NextStep(card->title, card->button, card->running, [this] { m_screen->runNextStep(); });
        next->setObjectName(QStringLiteral("nextStep"));
        m_page->addWidget(next);
    }
    if (QWidget* content = makeTab())
        m_page->addWidget(content);
    m_page->verticalScrollBar()->setValue(scroll);
}

QWidget* ProductView::makeHeader()
{
    const Product& product = m_screen->product();
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("productHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new ProductBadge(product, 44, header), 0, Qt::AlignVCenter);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* name = new TextLabel(product.name, Theme::TextStyle::largeTitle, Theme::Tone::primary, header);
    name->setObjectName(QStringLiteral("productName"));
    name->setWeight(QFont::Bold);
    name->setWordWrap(true);
    name->setMaximumLines(2);
    titles->addWidget(name);
    auto* links = new QHBoxLayout;
    links->setSpacing(12);
    // The website gets a link only if it parses in strict mode and passes usableURL; the host is
    // shown when there is one, else the whole stored text.
    const QUrl website(product.website, QUrl::StrictMode);
    if (website.isValid() && ResearchFinding::usableURL(product.website)) {
        auto* site = linkButton(website.host().isEmpty() ? product.website : website.host(), header);
        site->setObjectName(QStringLiteral("websiteLink"));
        connect(site, &QToolButton::clicked, this, [this, website] { m_hooks.openLink(website); });
        links->addWidget(site);
    }
    // Each usable link becomes a button named by its label with the address as tooltip; links that
    // do not parse strictly are left out without notice.
    for (const ProductLink& link : product.usableLinks()) {
        const QUrl url(link.url, QUrl::StrictMode);
        if (!url.isValid())
            continue;
        auto* button = linkButton(link.label, header);
        button->setObjectName(QStringLiteral("productLink"));
        button->setToolTip(link.url);
        connect(button, &QToolButton::clicked, this, [this, url] { m_hooks.openLink(url); });
        links->addWidget(button);
    }
    links->addStretch(1);
    titles->addLayout(links);
    row->addLayout(titles, 1);

    // The header's Edit button appears only when needsProductDetails is false; the More menu
    // always has its own Edit entry.
    if (!ProductNextStep::needsProductDetails(product)) {
        auto* edit = new QPushButton(editProductText, header);
        edit->setObjectName(QStringLiteral("editProduct"));
        connect(edit, &QPushButton::clicked, this, [this] { m_screen->editProduct(); });
        row->addWidget(edit, 0, Qt::AlignVCenter);
    }

    // The header is made afresh on every rebuild, so m_more and m_moreMenu point to new widgets
    // each time.
    m_more = new QToolButton(header);
    m_more->setObjectName(QStringLiteral("moreButton"));
    m_more->setAccessibleName(moreText);
    m_more->setToolTip(moreHelpLeadIn + product.name);
    // Falls back to a text glyph when no ellipsis symbol is known.
    if (Symbol::known(QStringLiteral("ellipsis"))) {
        m_more->setIcon(Symbol::icon(QStringLiteral("ellipsis")));
        m_more->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
        m_more->setText(QStringLiteral("\u22EF"));
    }
    m_more->setPopupMode(QToolButton::InstantPopup);
    // InstantPopup would draw a drop-down arrow beside the glyph; the style sheet hides it.
    ThemeColours::setStyleSheet(m_more, QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    m_moreMenu = new QMenu(m_more);
    m_moreMenu->setObjectName(QStringLiteral("moreMenu"));
    // Entries are built on aboutToShow, so the Restart entry reflects the actions as they are when
    // the menu opens.
    connect(m_moreMenu, &QMenu::aboutToShow, this, &ProductView::fillMoreMenu);
    m_more->setMenu(m_moreMenu);
    row->addWidget(m_more, 0, Qt::AlignVCenter);
    return header;
}

QMenu* ProductView::moreMenu()
{
    // Filled here as well so a caller sees the same entries the user would get on opening it.
    fillMoreMenu();
    return m_moreMenu;
}

void ProductView::fillMoreMenu()
{
    // Cleared first so that repeated openings do not pile up duplicate entries.
    m_moreMenu->clear();
    m_moreMenu->addAction(editProductText, this, [this] { m_screen->editProduct(); });
    m_moreMenu->addAction(makePostText, this, [this] { m_screen->makePostFromMenu(); });
    // Offered only when restartableCount is above zero, that is when some unfinished action has a
    // week.
    if (m_screen->offersRestart())
        m_moreMenu->addAction(restartText, this, [this] { m_screen->ask(ProductScreen::Confirmation::restart); });
    m_moreMenu->addSeparator();
    m_moreMenu->addAction(deleteText, this, [this] { m_screen->deleteProduct(); });
}

QWidget* ProductView::makeTab()
{
    const Product& product = m_screen->product();
    switch (m_shared.router->tab()) {
    case ProductTab::plan: {
        PlanTab::Callbacks callbacks;
        callbacks.restart = [this] { m_screen->ask(ProductScreen::Confirmation::restart); };
        callbacks.makePost = [this](const std::optional<GrowthAction>& action) { m_screen->makePost(action); };
        callbacks.createPlan = [this] { m_screen->ask(ProductScreen::Confirmation::plan); };
        callbacks.edit = [this](const GrowthAction& action) { m_shared.router->setSheet(AppSheet::action(action)); };
        callbacks.setComplete = [this](const GrowthAction& action, bool complete) {
            m_shared.actions->setComplete(action, complete, m_hooks.now());
        };
        callbacks.openLink = m_hooks.openLink;
        callbacks.copy = m_hooks.copy;
        callbacks.now = m_hooks.now;
        if (TessarynHandoffStore* handoffs = m_shared.handoffs) {
            Router* router = m_shared.router;
            const auto send = [router](const GrowthAction& action) { router->setSheet(AppSheet::sendToTessaryn(action)); };
            callbacks.sendToTessaryn = send;
            callbacks.tessarynStatus = [handoffs](const GrowthAction& action) { return handoffs->status(action); };
            callbacks.statusLine = [handoffs, send](const GrowthAction& action, QWidget* parent) -> QWidget* {
                return new TessarynStatusLine(*handoffs, action, [send, action] { send(action); }, {}, {}, parent);
            };
            callbacks.tessarynAvailable = [handoffs] { return handoffs->isAvailable(); };
        }
        // Rows ask for a rebuild through requestRebuild, which takes the same deferred path as
        // store changes.
        auto* tab = new PlanTab(product, m_screen->actions(), m_shared.plans->running(), m_planState, std::move(callbacks));
        tab->requestRebuild = [this] { m_deferred.schedule(); };
        m_planTab = tab;
        return tab;
    }
    case ProductTab::channels: {
        ChannelsTab::Actions actions;
        actions.research = [this] { m_screen->ask(ProductScreen::Confirmation::research); };
        actions.openFinding = [this](const ResearchFinding& finding) { m_shared.router->setSheet(FindingSheet::make(finding)); };
        actions.openSchedule = [this] { m_shared.router->setSheet(AppSheet::schedule(m_screen->product())); };
        // Finding links are opened only when they pass the same strict parse and usableURL test as
        // the header's website.
        actions.openLink = [this](const QString& link) {
            const QUrl url(link, QUrl::StrictMode);
            if (url.isValid() && ResearchFinding::usableURL(link))
                m_hooks.openLink(url);
        };
        ScheduleClock clock;
        clock.now = m_hooks.now;
        return new ChannelsTab(product, *m_shared.research, *m_shared.schedules, std::move(actions), nullptr, clock);
    }
    case ProductTab::results: {
        if (!m_hooks.resultsTab)
            return nullptr;
        // The flag reads and writes through the screen, which keeps the one value; m_shownGoal
        // starts at what the new tab sees, so only later moves are passed on.
        ResultsTab::Flag showGoal{[this] { return m_screen->showGoal(); }, [this](bool show) { m_screen->setShowGoal(show); }};
        m_shownGoal = m_screen->showGoal();
        m_resultsTab = m_hooks.resultsTab(product, std::move(showGoal)); // opens the goal editor itself if asked
        return m_resultsTab;
    }
    case ProductTab::details: return new DetailsTab(product, [this] { m_screen->deleteProduct(); });
    }
    // Reached only for a tab value the switch does not list.
    return nullptr;
}

void ProductView::buildVisibleRows()
{
    if (!m_planTab)
        return;
    // Builds ahead once the view is within a viewport's height of the end: with a maximum of 2000
    // and a 600-pixel viewport, buildMore runs from a value of 1400 on.
    const QScrollBar* bar = m_page->verticalScrollBar();
    // Build ahead while the end of what is built is within a screenful of view.
    if (bar->value() >= bar->maximum() - m_page->viewport()->height())
        m_planTab->buildMore();
}

void ProductView::showAlerts()
{
    using Confirmation = ProductScreen::Confirmation;
    // A box is opened only for a raised confirmation with none already open, so repeated
    // flagsChanged signals do not stack duplicates.
    for (Confirmation confirmation : {Confirmation::research, Confirmation::plan, Confirmation::restart}) {
        if (!m_screen->asking(confirmation) || alert(confirmation))
            continue;
        const ProductScreen::Alert texts = m_screen->alert(confirmation);
        // The title serves as both window title and main text; plain text keeps names inside it
        // from being read as markup.
        auto* box = new QMessageBox(QMessageBox::NoIcon, texts.title, texts.title, QMessageBox::NoButton, this);
        box->setObjectName(QStringLiteral("confirmation"));
        box->setTextFormat(Qt::PlainText);
        box->setInformativeText(texts.message);
        // Window-modal and opened with open(), so the event loop keeps running and the answer
        // arrives through finished.
        box->setWindowModality(Qt::WindowModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->addButton(ProductScreen::cancelText, QMessageBox::RejectRole);
        QPushButton* confirm = box->addButton(texts.confirm, QMessageBox::AcceptRole);
        box->setDefaultButton(confirm);
        // Anything but the confirm button, Escape or closing the window included, is passed on as
        // a refusal.
        connect(box, &QMessageBox::finished, this, [this, box, confirm, confirmation] {
            m_screen->answer(confirmation, box->clickedButton() == confirm);
        });
        m_alerts[confirmation] = box;
        box->open();
    }
}

} // namespace Quillstar
