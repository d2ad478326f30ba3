/*
 * Builds the Plan tab for one product: a header with the plan controls, an empty state when there
 * are no actions, and a flat list of section titles, a completed toggle and action rows. The rows
 * are created in batches. The constructor first flattens the grouping into items, then builds
 * batches until it reaches the row count saved in the shared State, so a redrawn tab shows as many
 * rows as before. State also holds which rows are expanded and whether completed actions show;
 * changing either writes State and asks the owner to redraw through requestRebuild. Every user
 * request leaves through Callbacks.
 */
#include "plan_tab.h"

#include "action_row.h"
#include "companion/tessaryn_handoff.h"
#include "core/uuid.h"
#include "kit/activity_indicator.h"
#include "kit/disclosure_button.h"
#include "kit/menu_button.h"
#include "kit/section_header.h"
#include "kit/symbol.h"
#include "kit/symbol_view.h"
#include "kit/text_label.h"
#include "kit/theme.h"
#include "kit/theme_colours.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

// Icon-and-text button used for each header control except Make a Post.
QPushButton* button(const QString& symbol, const QString& text, QWidget* parent)
{
    auto* made = new QPushButton(text, parent);
    made->setIcon(Symbol::icon(symbol));
    return made;
}

const QString planTitle = QStringLiteral("Plan");
const QString emptyTitle = QStringLiteral("No actions yet");
const QString emptyDescription =
    QStringLiteral("Create a four-week plan from your selected channels, or add an action yourself.");
const QString makingTitle = QStringLiteral("Making a plan\u2026");
const QString makingDescription =
    QStringLiteral("A four-week plan is being made from the selected channels. You review its actions before they are added.");
const QString restartText = QStringLiteral("Restart from Today");
const QString restartHelp = QStringLiteral("Reschedule unfinished actions so the plan picks up today");
const QString addActionText = QStringLiteral("Add Action");
const QString makePostText = QStringLiteral("Make a Post");
const QString makePostHelp = QStringLiteral("Make finished slide posts for TikTok, Instagram, LinkedIn and more from an action");
const QString socialSection = QStringLiteral("For a social action");
const QString otherSection = QStringLiteral("From another action");
const QString newPostText = QStringLiteral("New Post\u2026");
const QString createPlanText = QStringLiteral("Create Plan");

} // namespace

PlanTab::PlanTab(const Product& product, const QList<GrowthAction>& actions, bool planRunning, State& state,
                 Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_state(state), m_callbacks(std::move(callbacks)), m_actions(actions)
{
    setObjectName(QStringLiteral("planTab"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);

    // One drawing time for every timing decision of this drawing.
    const PlanSections::Grouping grouping = PlanSections::group(actions, m_callbacks.now());
    m_column->addWidget(makeHeader(product, grouping, planRunning));
    m_column->addSpacing(12);
    // The empty state appears only when there are no actions at all; the header still sits above
    // it.
    if (actions.isEmpty())
        m_column->addWidget(makeEmptyState(planRunning));

    // Titles and rows first go into one flat item list, so buildMore can create widgets in batches
    // in this order. Only the overdue title is flagged to be drawn red.
    for (const PlanSections::Section& section : grouping.open) {
        m_items.append({Item::Kind::title, section.title, section.timing == ActionTiming::overdue, {}});
        for (const GrowthAction& action : section.actions)
            m_items.append({Item::Kind::row, {}, false, action});
    }
    // The toggle appears whenever anything is completed, but the completed rows follow it only
    // while showCompleted is on.
    if (!grouping.completed.isEmpty()) {
        m_items.append({Item::Kind::completedToggle, PlanSections::completedTitle(grouping.completed.size()), false, {}});
        if (m_state.showCompleted) {
            for (const GrowthAction& action : grouping.completed)
                m_items.append({Item::Kind::row, {}, false, action});
        }
    }
    // At least one batch is built. If an earlier drawing had built more rows, the loop keeps
    // building batches until it reaches that count or runs out of items. The loop body is empty
    // because buildMore does the work and returns false when nothing is left.
    const int wanted = std::max(m_state.builtRows, int(rowBatch));
    while (m_built < wanted && buildMore()) {
    }
    m_column->addStretch(1);
}

bool PlanTab::buildMore()
{
    // False tells the constructor's loop that every item is already built.
    if (m_built >= m_items.size())
        return false;
    // The end is clamped to the item count, so the last batch may be shorter than rowBatch.
    const int end = std::min(int(m_items.size()), m_built + rowBatch);
    // Rows go before the closing stretch once it is there.
    const int stretch = m_column->count() > 0 && m_column->itemAt(m_column->count() - 1)->spacerItem() ? 1 : 0;
    for (; m_built < end; ++m_built)
        m_column->insertWidget(m_column->count() - stretch, makeItem(m_items[m_built]));
    // The saved count only grows, so a redraw never builds fewer rows than the user had reached.
    m_state.builtRows = std::max(m_state.builtRows, m_built);
    return true;
}

QWidget* PlanTab::makeHeader(const Product& product, const PlanSections::Grouping& grouping, bool planRunning)
{
    auto* controls = new QWidget;
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (planRunning)
        row->addWidget(new ActivityIndicator(14, controls));
    // Restart is offered only while some action is overdue.
    if (grouping.hasOverdue) {
        auto* restart = button(QStringLiteral("arrow.counterclockwise"), restartText, controls);
        restart->setObjectName(QStringLiteral("restartButton"));
        restart->setToolTip(restartHelp);
        connect(restart, &QPushButton::clicked, this, [this] { m_callbacks.restart(); });
        row->addWidget(restart);
    }
    auto* add = button(QStringLiteral("plus"), addActionText, controls);
    add->setObjectName(QStringLiteral("addActionButton"));
    // The id is copied into the handler because the Product reference is only a constructor
    // parameter.
    const QUuid productID = product.id;
    connect(add, &QPushButton::clicked, this, [this, productID] {
        // Add Action opens the editor on a fresh, unsaved action with a new id, this product's id
        // and the current time as its creation time; nothing is stored here.
        GrowthAction fresh;
        fresh.id = QSCore::newUuid();
        fresh.productID = productID;
        fresh.createdAt = m_callbacks.now();
        m_callbacks.edit(fresh);
    });
    row->addWidget(add);

    auto* post = new MenuButton(makePostText, controls);
    post->setObjectName(QStringLiteral("makePostMenu"));
    post->setIcon(Symbol::icon(QStringLiteral("rectangle.stack.badge.plus")));
    post->setToolTip(makePostHelp);
    // The menu is parented to its button, so Qt destroys it with the button.
    m_postMenu = new QMenu(post);
    m_postMenu->setObjectName(QStringLiteral("makePostEntries"));
    post->setMenu(m_postMenu);
    // The entries are built when the menu opens.
    connect(m_postMenu, &QMenu::aboutToShow, this, [this] { fillPostMenu(); });
    row->addWidget(post);

    m_createPlan = button(QStringLiteral("sparkles"), createPlanText, controls);
    m_createPlan->setObjectName(QStringLiteral("createPlanButton"));
    // Create Plan is disabled while a plan is already being made.
    m_createPlan->setEnabled(!planRunning);
    connect(m_createPlan, &QPushButton::clicked, this, [this] { m_callbacks.createPlan(); });
    row->addWidget(m_createPlan);

    // The header count is the number of open actions; completed ones are not included.
    return new SectionHeader(planTitle, grouping.openCount, controls, this);
}

// Fills the menu on demand and returns it, so callers get current entries without opening the
// menu.
QMenu* PlanTab::postMenu()
{
    fillPostMenu();
    return m_postMenu;
}

void PlanTab::fillPostMenu()
{
    // Clearing first makes each opening rebuild the entries from m_actions instead of adding to
    // the old ones.
    m_postMenu->clear();
    const PlanSections::PostMenu entries = PlanSections::postMenu(m_actions);
    const auto addSection = [this](const QString& title, const QList<PlanSections::MenuEntry>& list) {
        if (list.isEmpty())
            return;
        m_postMenu->addSection(title);
        for (const PlanSections::MenuEntry& entry : list) {
            // Each handler captures its own copy of the action, because the entry list is local to
            // this call.
            const GrowthAction action = entry.action;
            m_postMenu->addAction(entry.text, this, [this, action] { m_callbacks.makePost(action); });
        }
    };
    addSection(socialSection, entries.social);
    addSection(otherSection, entries.other);
    // The separator and the New Post entry are always added, even when both sections are empty;
    // New Post passes no action.
    m_postMenu->addSeparator();
    m_postMenu->addAction(newPostText, this, [this] { m_callbacks.makePost(std::nullopt); });
}

QWidget* PlanTab::makeEmptyState(bool planRunning)
{
    auto* empty = new QWidget(this);
    empty->setObjectName(QStringLiteral("emptyState"));
    auto* column = new QVBoxLayout(empty);
    column->setContentsMargins(0, 24, 0, 24);
    column->setSpacing(8);
    column->addWidget(new SymbolView(QStringLiteral("checklist"), 36, Theme::Tone::secondary, empty), 0, Qt::AlignHCenter);
    // While a plan is being made the empty page says so, where the user waits for it.
    auto* title = new TextLabel(planRunning ? makingTitle : emptyTitle, Theme::TextStyle::title3, Theme::Tone::primary, empty);
    title->setWeight(QFont::Bold);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    auto* description = new TextLabel(planRunning ? makingDescription : emptyDescription, Theme::TextStyle::body,
                                      Theme::Tone::secondary, empty);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignHCenter);
    column->addWidget(description);
    return empty;
}

QWidget* PlanTab::makeItem(const Item& item)
{
    // Titles and the completed toggle return from inside the switch; only rows continue past it.
    switch (item.kind) {
    case Item::Kind::title: {
        auto* title = new TextLabel(item.text, Theme::TextStyle::headline, Theme::Tone::primary, this);
        title->setObjectName(QStringLiteral("sectionTitle"));
        title->setWeight(QFont::DemiBold);
        if (item.red)
            ThemeColours::set(title, {QPalette::WindowText}, Theme::red);
        return title;
    }
    case Item::Kind::completedToggle: {
        auto* toggle = new DisclosureButton(item.text, this);
        toggle->setObjectName(QStringLiteral("completedToggle"));
        toggle->setFont(Theme::font(Theme::TextStyle::headline, QFont::DemiBold));
        toggle->setExpanded(m_state.showCompleted);
        // Flipping showCompleted changes only State; the tab shows the change once the owner
        // redraws it.
        connect(toggle, &QToolButton::clicked, this, [this] {
            m_state.showCompleted = !m_state.showCompleted;
            if (requestRebuild)
                requestRebuild();
        });
        return toggle;
    }
    case Item::Kind::row: break;
    }
    // Each row callback captures a copy of the action and forwards it to the matching tab
    // callback.
    const GrowthAction action = item.action;
    ActionRow::Callbacks row;
    row.toggle = [this, action](bool complete) { m_callbacks.setComplete(action, complete); };
    row.edit = [this, action] { m_callbacks.edit(action); };
    row.makePost = [this, action] { m_callbacks.makePost(action); };
    // Expansion is kept in State by id, so it carries over when the tab is redrawn; each change
    // asks for a redraw.
    row.setExpanded = [this, id = action.id](bool expanded) {
        if (expanded)
            m_state.expanded.insert(id);
        else
            m_state.expanded.remove(id);
        if (requestRebuild)
            requestRebuild();
    };
    row.openLink = m_callbacks.openLink;
    row.copy = m_callbacks.copy;
    ActionRow::Handoff handoff{};
    // The handoff callbacks are wired only when sendToTessaryn is set. Otherwise the row gets a
    // default handoff.
    if (m_callbacks.sendToTessaryn) {
        row.sendToTessaryn = [this, action] { m_callbacks.sendToTessaryn(action); };
        row.tessarynStatus = [this, action] { return m_callbacks.tessarynStatus(action); };
        row.statusLine = [this, action](QWidget* parent) { return m_callbacks.statusLine(action, parent); };
        handoff.delegatable = TessarynHandoff::isDelegatable(action);
        // Tessaryn counts as available only when its callback is set and returns true.
        handoff.tessarynAvailable = m_callbacks.tessarynAvailable && m_callbacks.tessarynAvailable();
    }
    // The row starts expanded when its id is in the saved expanded set.
    return new ActionRow(action, m_state.expanded.contains(action.id), std::move(row), handoff, this);
}

} // namespace Quillstar
