/*
 * Lays out manual outcomes on one card, one row each, in the order given. Each row shows the
 * number on the left, then the metric, an optional channel chip, a caption line, an optional note,
 * and a delete button on the right. A delete button only calls the remove callback with its row's
 * outcome; the deleting itself is left to that callback.
 */
#include "outcome_list.h"

#include "measurements/goal_card.h"
#include "measurements/results_text.h"
#include "kit/chip.h"
#include "kit/text_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

constexpr int cardPadding = 4;
constexpr int valueWidth = 56;
const QString deleteHelp = QStringLiteral("Delete this result");
const QString deleteLabelLead = QStringLiteral("Delete result: ");

QWidget* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

} // namespace

OutcomeList::OutcomeList(const QList<ManualOutcome>& outcomes, const ResultsText& text,
                         std::function<void(const ManualOutcome&)> remove, QWidget* parent)
    : Card(cardPadding, parent)
{
    body()->setSpacing(0);
    for (const ManualOutcome& outcome : outcomes) {
        // A button is appended once per finished row, so a non-empty list means a row is already
        // above and needs a divider; the first row gets none.
        if (!m_deleteButtons.isEmpty())
            body()->addWidget(divider());
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("outcomeRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 10, 12, 10);
        line->setSpacing(12);

        auto* value = new TextLabel(text.number(outcome.value), Theme::TextStyle::title3);
        value->setWeight(QFont::DemiBold);
        value->setAlignment(Qt::AlignRight);
        // The minimum width keeps the right-aligned numbers lined up across rows.
        value->setMinimumWidth(valueWidth);
        line->addWidget(value, 0, Qt::AlignTop);

        auto* details = new QVBoxLayout;
        details->setSpacing(3);
        auto* metricLine = new QHBoxLayout;
        metricLine->setSpacing(6);
        metricLine->addWidget(new TextLabel(outcome.metric, Theme::TextStyle::body));
        if (!outcome.channel.isEmpty())
            metricLine->addWidget(new Chip(outcome.channel));
        metricLine->addStretch(1);
        details->addLayout(metricLine);
        auto* caption = new TextLabel(text.outcomeLine(outcome), Theme::TextStyle::caption, Theme::Tone::secondary);
        caption->setWordWrap(true);
        details->addWidget(caption);
        if (!outcome.note.isEmpty()) {
            auto* note = new TextLabel(outcome.note, Theme::TextStyle::callout, Theme::Tone::secondary);
            note->setWordWrap(true);
            details->addWidget(note);
        }
        line->addLayout(details, 1);

        // The accessible label appends the outcome's title to the lead text, so each button names
        // the result it deletes.
        QToolButton* button = trashButton(deleteHelp, deleteLabelLead + text.title(outcome));
        // The outcome is captured by value, so the handler keeps its own copy after the list
        // passed in is gone.
        connect(button, &QToolButton::clicked, this, [remove, outcome] { remove(outcome); });
        line->addWidget(button, 0, Qt::AlignTop);
        m_deleteButtons.append(button);
        body()->addWidget(row);
    }
}

} // namespace Quillstar
