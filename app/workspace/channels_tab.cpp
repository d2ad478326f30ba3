/*
 * Builds a product's Channels tab from the research and schedule stores, and throws away and
 * rebuilds the whole body widget whenever either store emits changed. rebuild keeps this product's
 * findings, groups them with ChannelGroups and lays out a header with the add and research buttons
 * and then a schedule card. After that it shows either an empty state or a warning, the groups,
 * and a disclosure for not-relevant findings. Member widget pointers are replaced on each rebuild;
 * only m_showDismissed carries over. refreshRunning, also driven by runningChanged, updates just
 * the spinner and the research button.
 */
#include "channels_tab.h"

#include "kit/activity_indicator.h"
#include "channel_groups.h"
#include "finding_card.h"
#include "research/research_store.h"
#include "research/schedule_store.h"
#include "schedule_summary.h"
#include "kit/card.h"
#include "kit/disclosure_button.h"
#include "kit/section_header.h"
#include "kit/symbol.h"
#include "kit/symbol_view.h"
#include "kit/text_label.h"
#include "kit/theme.h"
#include "kit/theme_colours.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

// Turns the char* title constants, read as UTF-8, into QString.
QString text(const char* value)
{
    return QString::fromUtf8(value);
}

// Markers the read-only accessors search for: the property goes on each group widget, and the two
// names go on the warning row and the empty-state widget.
constexpr auto groupTitleProperty = "channelsGroupTitle";
constexpr auto warningName = "channelsWarning";
constexpr auto emptyName = "channelsEmpty";

} // namespace

ChannelsTab::ChannelsTab(const Product& product, ResearchStore& research, ScheduleStore& schedules, Actions actions,
                         QWidget* parent, ScheduleClock clock)
    : QWidget(parent), m_product(product), m_store(&research), m_schedules(&schedules), m_actions(std::move(actions)),
      m_clock(std::move(clock))
{
    // A default ScheduleClock has no calendar. Falling back to the current one lets the rest of
    // the code call m_clock.calendar() unconditionally.
    if (!m_clock.calendar)
        m_clock.calendar = &QSCore::Calendar::current;
    // m_column is the permanent outer layout; rebuild swaps only the m_body widget inside it.
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    // Any store change rebuilds everything. The running state has its own lighter slot that only
    // touches widgets that already exist.
    connect(&research, &JsonStore::changed, this, &ChannelsTab::rebuild);
    connect(&research, &ResearchStore::runningChanged, this, &ChannelsTab::refreshRunning);
    connect(&schedules, &JsonStore::changed, this, &ChannelsTab::rebuild);
    // The first body is built before the constructor returns, so the accessors return widgets
    // right after construction.
    rebuild();
}

void ChannelsTab::rebuild()
{
    // The old body is detached and hidden at once but deleted later. The signal that led here may
    // come from a widget inside it: a card's status button calls the store, which emits changed.
    // Deleting that sender while it is still emitting would destroy it mid-call.
    if (m_body) {
        m_column->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    // Every member widget pointer set below points into this new body, which the tab owns once it
    // is added to m_column.
    m_body = new QWidget;
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    m_column->addWidget(m_body);

    QList<ResearchFinding> findings;
    // The store holds every product's findings; only those whose productID matches this product
    // are kept.
    for (const ResearchFinding& finding : m_store->findings())
        if (finding.productID == m_product.id)
            findings.append(finding);
    const ChannelGroups groups = ChannelGroups::make(findings);

    // Header: the count is the findings chosen for the plan.
    auto* trailing = new QWidget;
    auto* controls = new QHBoxLayout(trailing);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(8);
    m_progress = new ActivityIndicator(14);
    controls->addWidget(m_progress);
    m_addChannel = new QPushButton(Symbol::icon(QStringLiteral("plus")), text(addChannelTitle));
    m_addChannel->setAutoDefault(false);
    m_research = new QPushButton(Symbol::icon(QStringLiteral("magnifyingglass")), text(researchTitle));
    m_research->setAutoDefault(false);
    controls->addWidget(m_addChannel);
    controls->addWidget(m_research);
    m_header = new SectionHeader(text(title), int(groups.planned.size()), trailing);
    column->addWidget(m_header);
    // The lambdas read m_actions at click time, so an empty action makes its button do nothing.
    // Add Channel hands over a new planned finding stamped with the clock's current time.
    connect(m_addChannel, &QPushButton::clicked, this, [this] {
        if (m_actions.openFinding)
            m_actions.openFinding(ChannelGroups::newFinding(m_product.id, m_clock.now()));
    });
    connect(m_research, &QPushButton::clicked, this, [this] {
        if (m_actions.research)
            m_actions.research();
    });

    // The schedule summary.
    const ScheduleSummary summary =
        ScheduleSummary::make(m_schedules->schedules(), m_product.id, m_clock.now(), m_clock.calendar());
    auto* scheduleCard = new Card(12);
    auto* scheduleRow = new QHBoxLayout;
    scheduleRow->setSpacing(10);
    scheduleRow->addWidget(new SymbolView(QStringLiteral("clock"), 16, Theme::Tone::secondary), 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    m_scheduleLine = new TextLabel(summary.status, Theme::TextStyle::body);
    lines->addWidget(m_scheduleLine);
    // This is reset on each rebuild, so scheduleError() returns null when there is no error
    // instead of a pointer into the deleted body.
    m_scheduleError = nullptr;
    if (summary.lastError) {
        m_scheduleError = new TextLabel(*summary.lastError, Theme::TextStyle::callout);
        m_scheduleError->setWordWrap(true);
        ThemeColours::set(m_scheduleError, {QPalette::WindowText}, Theme::red);
        lines->addWidget(m_scheduleError);
    }
    scheduleRow->addLayout(lines, 1);
    m_scheduleButton = new QPushButton(summary.button);
    m_scheduleButton->setAutoDefault(false);
    connect(m_scheduleButton, &QPushButton::clicked, this, [this] {
        if (m_actions.openSchedule)
            m_actions.openSchedule();
    });
    scheduleRow->addWidget(m_scheduleButton, 0, Qt::AlignVCenter);
    scheduleCard->body()->addLayout(scheduleRow);
    column->addWidget(scheduleCard);

    // Likewise it stays null unless the not-relevant section is built below.
    m_notRelevantToggle = nullptr;
    // The empty state shows only when all four groups are empty. It then replaces the warning row
    // and the groups, so showsWarning and showsEmptyState are never true together.
    if (groups.isEmpty()) {
        auto* empty = new QWidget;
        empty->setObjectName(text(emptyName));
        auto* emptyColumn = new QVBoxLayout(empty);
        emptyColumn->setContentsMargins(0, 24, 0, 24);
        emptyColumn->setSpacing(8);
        emptyColumn->addWidget(new SymbolView(QStringLiteral("person.3"), 36, Theme::Tone::secondary), 0, Qt::AlignHCenter);
        auto* emptyTitleLabel = new TextLabel(text(emptyTitle), Theme::TextStyle::title3);
        emptyTitleLabel->setWeight(QFont::DemiBold);
        emptyTitleLabel->setAlignment(Qt::AlignHCenter);
        emptyColumn->addWidget(emptyTitleLabel);
        auto* description = new TextLabel(text(emptyDescription), Theme::TextStyle::body, Theme::Tone::secondary);
        description->setWordWrap(true);
        description->setAlignment(Qt::AlignHCenter);
        emptyColumn->addWidget(description);
        column->addWidget(empty);
    } else {
        auto* warningRow = new QWidget;
        warningRow->setObjectName(text(warningName));
        auto* warningLine = new QHBoxLayout(warningRow);
        warningLine->setContentsMargins(0, 0, 0, 0);
        warningLine->setSpacing(6);
        warningLine->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle"), 14, Theme::Tone::secondary), 0,
                               Qt::AlignTop);
        auto* warningText = new TextLabel(text(warning), Theme::TextStyle::callout, Theme::Tone::secondary);
        warningText->setWordWrap(true);
        warningLine->addWidget(warningText, 1);
        column->addWidget(warningRow);

        // The order of these calls sets the top-to-bottom order that groupTitles reports; addGroup
        // skips empty lists.
        addGroup(column, text(ChannelGroups::toReviewTitle), groups.toReview);
        addGroup(column, text(ChannelGroups::plannedTitle), groups.planned);
        addGroup(column, text(ChannelGroups::laterTitle), groups.later);
        // Not-relevant findings bypass addGroup and carry no group-title property, so groupTitles
        // never lists them.
        if (!groups.notRelevant.isEmpty()) {
            auto* disclosure = new QWidget;
            auto* disclosureColumn = new QVBoxLayout(disclosure);
            disclosureColumn->setContentsMargins(0, 0, 0, 0);
            disclosureColumn->setSpacing(8);
            auto* toggle = new DisclosureButton(ChannelGroups::notRelevantTitle(groups.notRelevant.size()));
            toggle->setFont(Theme::font(Theme::TextStyle::headline, QFont::DemiBold));
            // m_showDismissed restores the open or closed state after a rebuild, for both the
            // toggle and the hidden card list.
            toggle->setExpanded(m_showDismissed);
            m_notRelevantToggle = toggle;
            disclosureColumn->addWidget(m_notRelevantToggle, 0, Qt::AlignLeft);
            auto* dismissed = new QWidget;
            auto* dismissedColumn = new QVBoxLayout(dismissed);
            dismissedColumn->setContentsMargins(0, 0, 0, 0);
            dismissedColumn->setSpacing(8);
            for (const ResearchFinding& finding : groups.notRelevant)
                dismissedColumn->addWidget(card(finding));
            dismissed->setVisible(m_showDismissed);
            disclosureColumn->addWidget(dismissed);
            // The raw dismissed pointer is a child of the body. The toggle, which sends this
            // signal, is deleted along with the body, which ends the connection.
            connect(toggle, &QToolButton::toggled, this, [this, dismissed](bool open) {
                m_showDismissed = open;
                dismissed->setVisible(open);
            });
            column->addWidget(disclosure);
        }
    }
    column->addStretch(1);
    // Shown at once, not at the next turn of the event loop, so whoever
    // changed the store sees the new state straight away.
    m_body->setVisible(true);
    // The new spinner and research button need the current running state; otherwise a rebuild
    // during research would show an enabled button and no spinner.
    refreshRunning();
}

void ChannelsTab::refreshRunning()
{
    // m_store is a QPointer, so once the store is destroyed it reads as null and the tab shows not
    // running.
    const bool running = m_store && m_store->running();
    m_progress->setVisible(running);
    m_research->setEnabled(!running);
}

void ChannelsTab::addGroup(QVBoxLayout* column, const QString& groupTitle, const QList<ResearchFinding>& findings)
{
    // An empty group gets no widget at all, and so no heading and no entry in groupTitles.
    if (findings.isEmpty())
        return;
    auto* group = new QWidget;
    // Stores the bare title without the count, e.g. "To review" while the heading reads "To review
    // (3)".
    group->setProperty(groupTitleProperty, groupTitle);
    auto* groupColumn = new QVBoxLayout(group);
    groupColumn->setContentsMargins(0, 0, 0, 0);
    groupColumn->setSpacing(8);
    auto* heading = new TextLabel(ChannelGroups::groupTitle(groupTitle, findings.size()), Theme::TextStyle::headline);
    heading->setWeight(QFont::DemiBold);
    groupColumn->addWidget(heading);
    for (const ResearchFinding& finding : findings)
        groupColumn->addWidget(card(finding));
    column->addWidget(group);
}

FindingCard* ChannelsTab::card(const ResearchFinding& finding)
{
    FindingCard::Actions actions;
    // Each card's callbacks capture their own copy of its finding. A status change goes to the
    // store, whose changed signal then rebuilds the tab.
    actions.setStatus = [this, finding](ResearchStatus status) {
        if (m_store)
            m_store->setStatus(finding, status);
    };
    actions.edit = [this, finding] {
        if (m_actions.openFinding)
            m_actions.openFinding(finding);
    };
    actions.openLink = m_actions.openLink;
    return new FindingCard(finding, std::move(actions), m_clock.calendar());
}

QList<FindingCard*> ChannelsTab::cards() const
{
    // findChildren searches the whole tree, so cards in every group, including the not-relevant
    // list, are returned whether or not they are visible.
    return m_body ? m_body->findChildren<FindingCard*>() : QList<FindingCard*>{};
}

QStringList ChannelsTab::groupTitles() const
{
    QStringList titles;
    if (!m_body)
        return titles;
    // Only the body's direct children are checked, which is where addGroup puts group widgets.
    // Children of other widgets are never looked at.
    for (const QWidget* child : m_body->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QVariant groupTitle = child->property(groupTitleProperty);
        if (groupTitle.isValid())
            titles.append(groupTitle.toString());
    }
    return titles;
}

bool ChannelsTab::showsWarning() const
{
    // findChild searches recursively by object name and is true only while the current body holds
    // the warning row.
    return m_body && m_body->findChild<QWidget*>(text(warningName));
}

bool ChannelsTab::showsEmptyState() const
{
    return m_body && m_body->findChild<QWidget*>(text(emptyName));
}

} // namespace Quillstar
