/*
 * Builds the card that shows one goal on the Results tab. The constructor asks the store for the
 * goal's latest reading and total, turns the total into a share capped at 0…1 with GoalProgress,
 * and stacks four parts: a heading with the Record and Delete buttons, a row of figures, a bar,
 * and the latest reading with its note. From two readings on, a collapsed history follows. The two
 * callbacks are connected with the card as context, so Qt drops those connections when the card is
 * destroyed.
 */
#include "goal_card.h"

#include "measurements/disclosure_group.h"
#include "measurements/goal_progress.h"
#include "measurements/measurement_store.h"
#include "measurements/results_selection.h"
#include "measurements/results_text.h"
#include "kit/progress_bar.h"
#include "kit/symbol.h"
#include "kit/text_label.h"
#include "kit/theme.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

constexpr int cardPadding = 16;
const QString recordLabelLead = QStringLiteral("Record progress for ");
const QString deleteHelp = QStringLiteral("Delete this goal");
const QString deleteLabelLead = QStringLiteral("Delete goal: ");
const QString progressLabelLead = QStringLiteral("Progress toward ");
const QString ofLead = QStringLiteral("of ");

// Every text on the card wraps, so a long title or note adds lines instead of widening the card.
TextLabel* label(const QString& text, Theme::TextStyle style, Theme::Tone tone = Theme::Tone::primary)
{
    auto* label = new TextLabel(text, style, tone);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Only the icon is drawn. The help text goes to the tooltip and the label to the accessible name,
// which callers make name the record being deleted.
QToolButton* trashButton(const QString& help, const QString& accessibleLabel)
{
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setIcon(Symbol::icon(QStringLiteral("trash"), Theme::Tone::secondary));
    button->setText(QStringLiteral("Delete"));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setToolTip(help);
    button->setAccessibleName(accessibleLabel);
    return button;
}

GoalCard::GoalCard(const MeasuredGoal& goal, const MeasurementStore& store, const ResultsText& text,
                   std::function<void()> recordProgress, std::function<void()> remove, QWidget* parent)
    : Card(cardPadding, parent), m_goal(goal)
{
    const QString title = text.title(goal);
    const auto latest = store.latestReading(goal);
    const double value = ResultsSelection::latestValue(store, goal);
    // Capped share that both the bar and the percent use. A total of 40 of 100 gives 0.4, 150 of
    // 100 gives 1, and a zero or negative target gives at most 1 and never less than 0.
    m_progress = GoalProgress::fraction(value, goal.target);

    body()->setSpacing(10);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(label(title, Theme::TextStyle::headline), 0, Qt::AlignBaseline);
    heading->addWidget(label(text.period(goal.start, goal.end), Theme::TextStyle::caption, Theme::Tone::secondary), 0,
                       Qt::AlignBaseline);
    heading->addStretch(1);
    m_record = new QPushButton(QString::fromLatin1(recordProgressTitle));
    // Not an auto-default button, so Enter in an enclosing dialog does not record progress.
    m_record->setAutoDefault(false);
    m_record->setAccessibleName(recordLabelLead + title);
    connect(m_record, &QPushButton::clicked, this, std::move(recordProgress));
    heading->addWidget(m_record);
    m_delete = trashButton(deleteHelp, deleteLabelLead + title);
    connect(m_delete, &QToolButton::clicked, this, std::move(remove));
    heading->addWidget(m_delete);
    body()->addLayout(heading);

    auto* figures = new QHBoxLayout;
    figures->setSpacing(6);
    auto* total = label(text.number(value), Theme::TextStyle::title, Theme::Tone::primary);
    total->setWeight(QFont::DemiBold);
    // The object names let the total and percent labels be found with findChild.
    total->setObjectName(QStringLiteral("latestValue"));
    figures->addWidget(total, 0, Qt::AlignBaseline);
    figures->addWidget(label(ofLead + text.number(goal.target), Theme::TextStyle::body, Theme::Tone::secondary), 0,
                       Qt::AlignBaseline);
    figures->addStretch(1);
    // The percent is given the capped share, so 150 of 100 shows the same as 100 of 100.
    auto* percent = label(text.percent(m_progress), Theme::TextStyle::callout, Theme::Tone::secondary);
    percent->setWeight(QFont::Medium);
    percent->setObjectName(QStringLiteral("percent"));
    figures->addWidget(percent, 0, Qt::AlignBaseline);
    body()->addLayout(figures);

    auto* bar = new ProgressBar(m_progress);
    bar->setAccessibleName(progressLabelLead + title);
    body()->addWidget(bar);

    // With no reading, one line stands in place of both the latest-reading line and its note.
    if (!latest) {
        body()->addWidget(label(QString::fromLatin1(noProgress), Theme::TextStyle::callout, Theme::Tone::secondary));
    } else {
        body()->addWidget(label(text.latestLine(*latest), Theme::TextStyle::caption, Theme::Tone::secondary));
        if (!latest->note.isEmpty())
            body()->addWidget(label(latest->note, Theme::TextStyle::callout));
    }

    // A single reading is already shown as the latest, so the history only appears from two on.
    // Otherwise m_history stays null, which history() reports.
    const QList<GoalReading> readings = ResultsSelection::history(store.data(), goal);
    if (readings.size() >= 2) {
        auto* entries = new QWidget;
        auto* list = new QVBoxLayout(entries);
        list->setContentsMargins(0, 4, 0, 0);
        list->setSpacing(4);
        // Each entry is followed by its own note, and only when the note has text.
        for (const GoalReading& reading : readings) {
            list->addWidget(label(text.historyEntry(reading), Theme::TextStyle::callout));
            if (!reading.note.isEmpty())
                list->addWidget(label(reading.note, Theme::TextStyle::caption, Theme::Tone::secondary));
        }
        m_history = new DisclosureGroup(QString::fromLatin1(historyTitle), entries);
        body()->addWidget(m_history);
    }
}

} // namespace Quillstar
