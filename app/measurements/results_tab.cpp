/*
 * Shows a product's goals, manual results and latest search report. The whole content is rebuilt
 * from the store's data whenever the store changes or the region is set. At most one sheet (goal,
 * reading, result or search) is open at a time, through present and m_sheet, and at most one
 * delete confirmation, through m_deleteDialog. The open goal histories and the daily figures'
 * disclosure state live in the tab, so they survive each rebuild. The show-goal flag lets the
 * product screen ask for the goal editor, which clears the flag when it closes.
 */
#include "results_tab.h"

#include "kit/disclosure_button.h"
#include "measurements/disclosure_group.h"
#include "measurements/goal_card.h"
#include "measurements/goal_editor.h"
#include "measurements/measurement_store.h"
#include "measurements/outcome_editor.h"
#include "measurements/outcome_list.h"
#include "measurements/reading_editor.h"
#include "measurements/results_selection.h"
#include "measurements/results_text.h"
#include "measurements/search_card.h"
#include "measurements/search_console_view.h"
#include "kit/section_header.h"
#include "kit/symbol.h"
#include "kit/symbol_view.h"
#include "kit/text_label.h"

#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

constexpr int sectionSpacing = 24;
constexpr int partSpacing = 10;
constexpr int emptySymbolSize = 36;

QString latin1(const char* text)
{
    return QString::fromUtf8(text);
}

// Auto-default is off, so the button does not become a default button when it takes focus inside a
// dialog.
QPushButton* addButton(const char* title)
{
    auto* button = new QPushButton(Symbol::icon(QStringLiteral("plus")), latin1(title));
    button->setAutoDefault(false);
    return button;
}

// Returns a block whose layout is a QVBoxLayout headed by the section header; count goes to that
// header, and trailing sits beside the title.
QWidget* section(const QString& title, std::optional<int> count, QWidget* trailing)
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(partSpacing);
    column->addWidget(new SectionHeader(title, count, trailing));
    return block;
}

QVBoxLayout* columnOf(QWidget* block)
{
    // The static cast holds only for blocks made by section, whose layout is a QVBoxLayout.
    return static_cast<QVBoxLayout*>(block->layout());
}

// The platform's empty state: a symbol, a title and a description, centred.
QWidget* emptyState(const QString& symbol, const QString& title, const QString& description)
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("emptyGoals"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 16, 0, 16);
    column->setSpacing(6);
    column->addWidget(new SymbolView(symbol, emptySymbolSize, Theme::Tone::secondary), 0, Qt::AlignHCenter);
    auto* heading = new TextLabel(title, Theme::TextStyle::title3);
    heading->setWeight(QFont::DemiBold);
    heading->setAlignment(Qt::AlignHCenter);
    column->addWidget(heading);
    auto* note = new TextLabel(description, Theme::TextStyle::body, Theme::Tone::secondary);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignHCenter);
    column->addWidget(note);
    return view;
}

} // namespace

ResultsTab::ResultsTab(const Product& product, Flag showGoal, SearchConsoleServices services, QWidget* parent)
    : QWidget(parent), m_product(product), m_showGoal(std::move(showGoal)), m_services(std::move(services)),
      m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    // Any store change rebuilds the whole tab.
    connect(m_services.store, &MeasurementStore::changed, this, &ResultsTab::rebuild);
    rebuild();
    // The product screen may have set the flag before this tab existed.
    QMetaObject::invokeMethod(this, &ResultsTab::showGoalChanged, Qt::QueuedConnection);
}

void ResultsTab::setRegion(const QLocale& locale, const QTimeZone& zone)
{
    m_locale = locale;
    m_zone = zone;
    rebuild();
}

void ResultsTab::rebuild()
{
    // The new content is built in full before the old is removed, so the layout is never left
    // without a content widget.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(sectionSpacing);
    column->addWidget(goalsSection());
    column->addWidget(resultsSection());
    column->addWidget(searchSection());
    column->addStretch(1);
    if (m_content) {
        m_column->removeWidget(m_content);
        // The old content is hidden at once but deleted later, so a widget of it that is still
        // running a handler is not destroyed under that handler.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    m_column->addWidget(content);
}

QWidget* ResultsTab::goalsSection()
{
    const ResultsText text(m_locale, m_zone);
    const QList<MeasuredGoal> goals = ResultsSelection::goals(m_services.store->data(), m_product.id);
    QPushButton* add = addButton(addGoalTitle);
    add->setObjectName(QStringLiteral("addGoal"));
    // Sets the flag as the product screen would, then goes through showGoalChanged, which opens
    // the editor only when no sheet is up.
    connect(add, &QPushButton::clicked, this, [this] {
        m_showGoal.set(true);
        showGoalChanged();
    });
    // The header shows the goal count, zero included.
    QWidget* block = section(latin1(goalsTitle), int(goals.size()), add);
    if (goals.isEmpty())
        columnOf(block)->addWidget(emptyState(QStringLiteral("target"), latin1(noGoals), latin1(noGoalsDescription)));
    for (const MeasuredGoal& goal : goals) {
        auto* card = new GoalCard(
            goal, *m_services.store, text, [this, goal] { openReadingEditor(goal); },
            [this, goal, text] {
                confirmDelete(latin1(deleteGoalTitle), text.deleteGoalMessage(goal), latin1(deleteGoalButton),
                              [this, id = goal.id] { m_services.store->deleteGoal(id); });
            });
        // What the user opened stays open when the store changes and the cards are built anew.
        if (DisclosureGroup* history = card->history()) {
            history->setExpanded(m_openHistories.contains(goal.id));
            // Ids of deleted goals stay in the set; they simply match no card.
            connect(history->toggle(), &QToolButton::toggled, this, [this, id = goal.id](bool open) {
                if (open)
                    m_openHistories.insert(id);
                else
                    m_openHistories.remove(id);
            });
        }
        columnOf(block)->addWidget(card);
    }
    return block;
}

QWidget* ResultsTab::resultsSection()
{
    const ResultsText text(m_locale, m_zone);
    const QList<ManualOutcome> outcomes = ResultsSelection::outcomes(m_services.store->data(), m_product.id);
    QPushButton* add = addButton(recordResultTitle);
    add->setObjectName(QStringLiteral("recordResult"));
    connect(add, &QPushButton::clicked, this, &ResultsTab::openOutcomeEditor);
    QWidget* block = section(latin1(resultsTitle), int(outcomes.size()), add);
    // With no results, the section ends with a one-line note and no list card is made.
    if (outcomes.isEmpty()) {
        columnOf(block)->addWidget(new TextLabel(latin1(noResults), Theme::TextStyle::body, Theme::Tone::secondary));
        return block;
    }
    // Each row's delete button goes through the confirmation dialog; only the outcome's id reaches
    // the store.
    columnOf(block)->addWidget(new OutcomeList(outcomes, text, [this, text](const ManualOutcome& outcome) {
        confirmDelete(latin1(deleteResultTitle), text.deleteOutcomeMessage(outcome), latin1(deleteResultButton),
                      [this, id = outcome.id] { m_services.store->deleteOutcome(id); });
    }));
    return block;
}

QWidget* ResultsTab::searchSection()
{
    const auto report = ResultsSelection::report(m_services.store->data(), m_product.id);
    // The button reads as fetch again when a report exists and as connect otherwise; both open the
    // search sheet.
    auto* fetch = new QPushButton(latin1(report ? fetchAgainTitle : connectTitle));
    fetch->setAutoDefault(false);
    fetch->setObjectName(QStringLiteral("searchButton"));
    connect(fetch, &QPushButton::clicked, this, &ResultsTab::openSearch);
    QWidget* block = section(latin1(searchTitle), std::nullopt, fetch);
    if (report) {
        auto* card = new SearchCard(*report, ResultsText(m_locale, m_zone), m_zone, m_locale);
        if (DisclosureGroup* daily = card->dailyFigures()) {
            // The daily figures' open state is one flag for the whole tab, restored on every
            // rebuild.
            daily->setExpanded(m_dailyOpen);
            connect(daily->toggle(), &QToolButton::toggled, this, [this](bool open) { m_dailyOpen = open; });
        }
        columnOf(block)->addWidget(card);
    } else
        columnOf(block)->addWidget(new TextLabel(latin1(notConnected), Theme::TextStyle::body, Theme::Tone::secondary));
    return block;
}

void ResultsTab::present(QDialog* sheet, std::function<void()> closed)
{
    // m_sheet blocks other sheets until this one finishes.
    m_sheet = sheet;
    // The sheet deletes itself on close and is window-modal. open() returns at once, so results
    // arrive through finished.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    // finished fires for both save and cancel: m_sheet is cleared first, then the caller's closed
    // runs.
    connect(sheet, &QDialog::finished, this, [this, closed = std::move(closed)] {
        m_sheet = nullptr;
        closed();
    });
    sheet->open();
}

void ResultsTab::showGoalChanged()
{
    // Opens the goal editor only when the flag has a getter that reports true and no sheet is
    // open; otherwise the request waits until this is called again.
    if (m_showGoal.get && m_showGoal.get() && !m_sheet)
        openGoalEditor();
}

void ResultsTab::openGoalEditor()
{
    MeasurementStore* store = m_services.store;
    // Closing the goal editor, saved or cancelled, clears the flag so the next check does not
    // reopen it.
    present(new GoalEditor(m_product.id, [store](const MeasuredGoal& goal) { return store->addGoal(goal); }, this),
            [this] { m_showGoal.set(false); });
}

void ResultsTab::openReadingEditor(const MeasuredGoal& goal)
{
    // A sheet request made while another sheet is open is ignored.
    if (m_sheet)
        return;
    MeasurementStore* store = m_services.store;
    present(new ReadingEditor(goal, [store](const GoalReading& reading) { return store->addReading(reading); }, this,
                              QSCore::Date::now(), m_zone, m_locale),
            [] {});
}

void ResultsTab::openOutcomeEditor()
{
    if (m_sheet)
        return;
    MeasurementStore* store = m_services.store;
    present(new OutcomeEditor(m_product.id, [store](const ManualOutcome& outcome) { return store->addOutcome(outcome); },
                              this, QSCore::Date::now(), m_zone),
            [] {});
}

void ResultsTab::openSearch()
{
    if (m_sheet)
        return;
    // The search sheet gets the whole services bundle.
    present(new SearchConsoleView(m_product.id, m_services, this), [] {});
}

void ResultsTab::confirmDelete(const QString& title, const QString& message, const QString& button,
                               std::function<void()> remove)
{
    // Only one delete confirmation exists at a time; requests made while it is open are dropped.
    if (m_deleteDialog)
        return;
    // The title serves as both the window title and the main text, with the message as informative
    // text.
    auto* dialog = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::NoButton, this);
    // Plain text keeps the title from being read as rich text.
    dialog->setTextFormat(Qt::PlainText);
    dialog->setInformativeText(message);
    QPushButton* confirm = dialog->addButton(button, QMessageBox::DestructiveRole);
    dialog->addButton(latin1(cancelTitle), QMessageBox::RejectRole);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Whatever closes the dialog clears the pending item; only the
    // destructive button deletes, and the store reports its own failure.
    connect(dialog, &QMessageBox::finished, this, [this, dialog, confirm, remove = std::move(remove)] {
        m_deleteDialog = nullptr;
        if (dialog->clickedButton() == confirm)
            remove();
    });
    m_deleteDialog = dialog;
    dialog->open();
}

} // namespace Quillstar
