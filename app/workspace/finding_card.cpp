/*
 * Builds one card for a research finding. It shows a header with the name, chips and an action
 * menu, then optional audience, reason and approach or rules text, a source link with the research
 * date, and decision buttons. Which menu items and buttons appear depends on the finding's current
 * status, so a card offers only moves to other statuses. Every choice leaves through the Actions
 * callbacks; the card never changes the finding itself.
 */
#include "finding_card.h"

#include "core/locale_text.h"
#include "finding_card_rules.h"
#include "kit/chip.h"
#include "kit/prominent_button.h"
#include "kit/symbol.h"
#include "kit/text_label.h"
#include "kit/theme.h"
#include "kit/theme_colours.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

constexpr int cardPadding = 14;

// Builds a wrapping plain-text label that can be selected with mouse or keyboard, used for the
// longer free text.
QLabel* selectable(const QString& text, Theme::TextStyle style)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(Theme::font(style));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

QString text(const char* value)
{
    return QString::fromUtf8(value);
}

} // namespace

FindingCard::FindingCard(const ResearchFinding& finding, Actions actions, const QSCore::Calendar& calendar,
                         QWidget* parent)
    : Card(cardPadding, parent), m_finding(finding), m_actions(std::move(actions))
{
    QVBoxLayout* column = body();
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* name = new TextLabel(finding.name, Theme::TextStyle::headline);
    name->setWeight(QFont::DemiBold);
    header->addWidget(name);
    if (!finding.kind.isEmpty())
        header->addWidget(new Chip(finding.kind));
    // statusChip gives an optional, and no chip is added when it is empty.
    if (const auto chip = FindingCardRules::statusChip(finding.status))
        header->addWidget(new Chip(*chip));
    header->addStretch(1);
    header->addSpacing(8);
    m_menu = new QToolButton;
    m_menu->setIcon(Symbol::icon(QStringLiteral("ellipsis.circle"), Theme::Tone::secondary));
    m_menu->setAutoRaise(true);
    m_menu->setPopupMode(QToolButton::InstantPopup);
    // Hides the drop-down arrow so only the ellipsis icon shows.
    ThemeColours::setStyleSheet(m_menu, QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    m_menu->setAccessibleName(FindingCardRules::menuAccessibleName(finding.name));
    auto* menu = new QMenu(m_menu);
    // Edit checks for an empty callback, but the status actions here and below call setStatus
    // unchecked, so callers must set it.
    menu->addAction(text(FindingCardRules::editTitle), this, [this] {
        if (m_actions.edit)
            m_actions.edit();
    });
    // "Review again" is offered only once the finding has left the new status.
    if (finding.status != ResearchStatus::new_)
        menu->addAction(text(FindingCardRules::reviewAgainTitle), this, [this] { m_actions.setStatus(ResearchStatus::new_); });
    m_menu->setMenu(menu);
    header->addWidget(m_menu);
    column->addLayout(header);

    if (!finding.audience.isEmpty()) {
        auto* audience = new TextLabel(finding.audience, Theme::TextStyle::callout, Theme::Tone::secondary);
        audience->setWordWrap(true);
        column->addWidget(audience);
    }
    if (!finding.reason.isEmpty())
        column->addWidget(selectable(finding.reason, Theme::TextStyle::body));

    // The grid is built only when approach or rules has text. row counts up, so a lone rules entry
    // sits in row 0.
    if (!finding.approach.isEmpty() || !finding.rules.isEmpty()) {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(6);
        int row = 0;
        const auto detail = [&](const char* label, const QString& value) {
            auto* title = new TextLabel(text(label), Theme::TextStyle::callout, Theme::Tone::secondary);
            title->setWeight(QFont::DemiBold);
            grid->addWidget(title, row, 0, Qt::AlignLeft | Qt::AlignTop);
            grid->addWidget(selectable(value, Theme::TextStyle::callout), row, 1, Qt::AlignTop);
            ++row;
        };
        if (!finding.approach.isEmpty())
            detail(FindingCardRules::approachLabel, finding.approach);
        if (!finding.rules.isEmpty())
            detail(FindingCardRules::rulesLabel, finding.rules);
        grid->setColumnStretch(1, 1);
        column->addLayout(grid);
    }

    auto* sourceLine = new QHBoxLayout;
    sourceLine->setSpacing(10);
    // A source button appears only when sourceLink returns a link, with its URL as the tooltip.
    if (const auto link = FindingCardRules::sourceLink(finding)) {
        m_source = new QPushButton(Symbol::icon(QStringLiteral("arrow.up.right.square"), Theme::Tone::accent), link->title);
        m_source->setFlat(true);
        m_source->setAutoDefault(false);
        m_source->setCursor(Qt::PointingHandCursor);
        m_source->setFont(Theme::font(Theme::TextStyle::callout));
        ThemeColours::set(m_source, {QPalette::ButtonText}, Theme::link);
        m_source->setToolTip(link->url);
        // The URL is captured by value when the card is built.
        connect(m_source, &QPushButton::clicked, this, [this, url = link->url] {
            if (m_actions.openLink)
                m_actions.openLink(url);
        });
        sourceLine->addWidget(m_source);
    }
    // The date is formatted with the calendar passed in, the same one the tab uses.
    const QString found = QStringLiteral("Found ") + QSCore::LocaleText::abbreviatedDate(finding.researchedAt, calendar);
    sourceLine->addWidget(new TextLabel(found, Theme::TextStyle::caption, Theme::Tone::secondary));
    sourceLine->addStretch(1);
    column->addLayout(sourceLine);

    auto* buttons = new QHBoxLayout;
    // Each decision button's object name is its title, which is what button() looks up.
    const auto decision = [&](const char* title, ResearchStatus status) {
        auto* button = new QPushButton(text(title));
        button->setAutoDefault(false);
        button->setObjectName(text(title));
        button->setAccessibleName(FindingCardRules::accessibleName(text(title), finding.name));
        connect(button, &QPushButton::clicked, this, [this, status] { m_actions.setStatus(status); });
        buttons->addWidget(button);
    };
    // A finding that is not relevant gets only Consider later, a later one only Not relevant, and
    // Add to plan is missing only when planned; a new finding gets all three.
    if (finding.status != ResearchStatus::notRelevant)
        decision(FindingCardRules::notRelevantTitle, ResearchStatus::notRelevant);
    if (finding.status != ResearchStatus::later)
        decision(FindingCardRules::considerLaterTitle, ResearchStatus::later);
    buttons->addStretch(1);
    if (finding.status != ResearchStatus::planned) {
        auto* add = new ProminentButton(text(FindingCardRules::addToPlanTitle));
        add->setObjectName(text(FindingCardRules::addToPlanTitle));
        add->setToolTip(text(FindingCardRules::addToPlanHelp));
        add->setAccessibleName(FindingCardRules::accessibleName(text(FindingCardRules::addToPlanTitle), finding.name));
        connect(add, &QPushButton::clicked, this, [this] { m_actions.setStatus(ResearchStatus::planned); });
        buttons->addWidget(add);
    }
    column->addLayout(buttons);
}

QPushButton* FindingCard::button(const QString& title) const
{
    // A recursive search by object name; it returns null for a button that the current status left
    // out.
    return findChild<QPushButton*>(title);
}

} // namespace Quillstar
