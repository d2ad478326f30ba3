#pragma once

#include "data/product.h"
#include "measurements/manual_outcome.h"
#include "measurements/measured_goal.h"
#include "measurements/search_console_form.h"

#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTimeZone>
#include <QWidget>

#include <functional>

class QDialog;
class QPushButton;
class QVBoxLayout;

namespace Quillstar {

// The Results tab of a product: its goals with their progress, the results
// entered by hand and the latest Search Console report, each with the sheet
// that adds to it. It keeps no data: everything is read from the measurement
// store whenever it changes, and every change goes through the store, whose
// refusals the main window shows.
class ResultsTab : public QWidget {
    Q_OBJECT

public:
    static constexpr auto goalsTitle = "Goals";
    static constexpr auto addGoalTitle = "Add Goal";
    static constexpr auto noGoals = "No goals yet";
    static constexpr auto noGoalsDescription =
        "A goal has a number, a metric and a date range, such as 100 signups in 90 days.";
    static constexpr auto resultsTitle = "Results";
    static constexpr auto recordResultTitle = "Record Result";
    static constexpr auto noResults = "No results recorded";
    static constexpr auto searchTitle = "Google Search Console";
    static constexpr auto connectTitle = "Connect\u2026";
    static constexpr auto fetchAgainTitle = "Fetch Again\u2026";
    static constexpr auto notConnected = "Not connected";
    static constexpr auto deleteGoalTitle = "Delete this goal?";
    static constexpr auto deleteGoalButton = "Delete Goal";
    static constexpr auto deleteResultTitle = "Delete this result?";
    static constexpr auto deleteResultButton = "Delete Result";
    static constexpr auto cancelTitle = "Cancel";

    // The product screen's own flag for the goal editor, read and written
    // from both sides: the screen sets it to open the editor over this tab,
    // and the tab clears it when the editor closes.
    struct Flag {
        std::function<bool()> get;
        std::function<void(bool)> set;
    };

    // `services.store` is the application's measurement store.
    ResultsTab(const Product& product, Flag showGoal, SearchConsoleServices services, QWidget* parent = nullptr);

    // The owner changed the flag: the goal editor opens when it is set.
    void showGoalChanged();

    // The sheet or the delete confirmation shown over the tab, if any.
    QDialog* sheet() const { return m_sheet; }
    QMessageBox* deleteDialog() const { return m_deleteDialog; }

    // For another locale or time zone than the user's (tests).
    void setRegion(const QLocale& locale, const QTimeZone& zone);

private:
    void rebuild();
    QWidget* goalsSection();
    QWidget* resultsSection();
    QWidget* searchSection();

    void present(QDialog* sheet, std::function<void()> closed);
    void openGoalEditor();
    void openReadingEditor(const MeasuredGoal& goal);
    void openOutcomeEditor();
    void openSearch();
    void confirmDelete(const QString& title, const QString& message, const QString& button, std::function<void()> remove);

    Product m_product;
    Flag m_showGoal;
    SearchConsoleServices m_services;
    QLocale m_locale;
    QTimeZone m_zone = QTimeZone::systemTimeZone();

    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
    QPointer<QDialog> m_sheet;
    QPointer<QMessageBox> m_deleteDialog;
    QSet<QUuid> m_openHistories;
    bool m_dailyOpen = false;
};

} // namespace Quillstar
