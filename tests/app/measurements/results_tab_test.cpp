/*
 * Drives a ResultsTab for one product through its real measurement store and user defaults in a
 * temporary folder, and checks what it shows: goal cards, the results list and the search card
 * with its chart. The fixture builds the tab only when a test calls open(), so each test seeds the
 * store first and then reads the widgets. settle() runs posted events and deferred deletes after
 * each click, so closed sheets and dialogs are really gone before the next check. texts() and
 * shown<T>() see only widgets visible inside the tab, which is how collapsed sections are told
 * apart from open ones.
 */
#include "agents/memory_secret_store.h"
#include "data/user_defaults.h"
#include "measurements/goal_card.h"
#include "measurements/goal_editor.h"
#include "measurements/measurement_store.h"
#include "measurements/outcome_editor.h"
#include "measurements/outcome_list.h"
#include "measurements/reading_editor.h"
#include "measurements/results_tab.h"
#include "measurements/results_text.h"
#include "measurements/search_card.h"
#include "measurements/search_chart.h"
#include "measurements/search_console_view.h"
#include "kit/disclosure_button.h"
#include "measurements/disclosure_group.h"
#include "measurements/editor_fields.h"
#include "kit/text_label.h"
#include "kit/theme.h"
#include "tests/app/data/store_test_support.h"
#include "tests/app/shell/shell_fixture.h"
#include "tests/support/sample_records.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

// The second product's records are seeded to prove they never reach this product's tab.
const QUuid mine("{6B29FC40-CA47-1067-B31D-00DD010662DA}");
const QUuid theirs("{1D7C8C6E-5C2D-4B0B-9B5A-3C0D6F1E2A11}");
const QTimeZone utc(QTimeZone::utc());

// Builds a date at the given hour in UTC. The tab is also set to UTC, so the shown dates match
// these calendar days.
QSCore::Date at(int year, int month, int day, int hour = 0)
{
    return QSCore::Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, 0), utc));
}

// Every goal runs from 3 March to 1 June 2025. The reading editor's date picker starts at the
// goal's start.
MeasuredGoal goalOf(const QUuid& productID, const char* metric = "Signups", double target = 100)
{
    MeasuredGoal goal = Samples::goal(productID, target, QString::fromUtf8(metric));
    goal.start = at(2025, 3, 3);
    goal.end = at(2025, 6, 1);
    return goal;
}

// The reading counts for the given March day, but is recorded at noon of that day.
GoalReading readingOf(const MeasuredGoal& goal, int day, double value, const char* source, const char* note = "")
{
    GoalReading reading = Samples::reading(goal, value, at(2025, 3, day));
    reading.source = QString::fromUtf8(source);
    reading.note = QString::fromUtf8(note);
    reading.recordedAt = at(2025, 3, day, 12);
    return reading;
}

// Every outcome starts on 1 March and is recorded at its end. The tab sorts outcomes by end, so
// endDay alone sets their order.
ManualOutcome outcomeOf(const QUuid& productID, const char* metric, double value, int endDay, const char* channel = "")
{
    ManualOutcome outcome = Samples::outcome(productID, QString::fromUtf8(metric), value);
    outcome.channel = QString::fromUtf8(channel);
    outcome.start = at(2025, 3, 1);
    outcome.end = at(2025, 3, endDay);
    outcome.recordedAt = outcome.end;
    return outcome;
}

// 28 days, newest first as the reader stores them.
SearchReport reportOf(const QUuid& productID, int days = 28)
{
    // The report covers February 2025 and was fetched on 3 March at 14:00 UTC.
    SearchReport report{.id = QSCore::newUuid(), .productID = productID, .property = "sc-domain:example.com",
                        .account = "reader@example-project.iam.gserviceaccount.com", .start = "2025-02-01",
                        .end = "2025-02-28", .fetchedAt = at(2025, 3, 3, 14), .days = {}};
    // Day d gets d % 7 + 1 clicks and 40 + 3d impressions, so 28 February has 1 click and 124
    // impressions. With days = 0 the loop never runs, and the report has no days.
    for (int d = days; d >= 1; --d)
        report.days.append({QDate(2025, 2, d).toString(Qt::ISODate), double(d % 7 + 1), double(40 + d * 3)});
    return report;
}

// The tab of one product over real stores in a temporary folder.
class ResultsTabTest : public testing::Test {
protected:
    // The member folder is built before this body runs, so both stores get files inside it.
    ResultsTabTest()
    {
        store.emplace(folder.path("measurements.json"));
        defaults.emplace(folder.path("defaults.json"));
        product.id = mine;
        product.name = QStringLiteral("Quill");
    }

    ResultsTab& open()
    {
        // The services hold raw pointers to defaults and store. The tab is the last member, so it
        // is destroyed first and never outlives them.
        SearchConsoleServices services{QSAgents::APIKeyStore(QStringLiteral("test.search"), secrets), &*defaults, &*store};
        // The flag's getter and setter read and write showGoal. This lets a test set the screen's
        // flag before opening the tab and see the tab clear it.
        tab = std::make_unique<ResultsTab>(product, ResultsTab::Flag{[this] { return showGoal; }, [this](bool v) { showGoal = v; }},
                                           services);
        // A fixed English (US) locale and UTC make numbers such as 1,234.5 and dates such as Mar
        // 1, 2025 come out the same on any machine.
        tab->setRegion(QLocale(QLocale::English, QLocale::UnitedStates), utc);
        tab->resize(720, 900);
        tab->show();
        settle();
        return *tab;
    }

    // Deferred deletes are sent after the event pass so that widgets closed with deleteLater are
    // destroyed. Only then do tab->sheet() and deleteDialog() go back to null.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The texts the tab shows now.
    QStringList texts() const
    {
        QStringList shown;
        // isVisibleTo the tab skips labels inside collapsed groups, even though they exist as
        // children.
        for (const TextLabel* label : tab->findChildren<TextLabel*>())
            if (label->isVisibleTo(tab.get()))
                shown << label->text();
        return shown;
    }

    template <class T>
    QList<T*> shown() const
    {
        QList<T*> widgets;
        for (T* widget : tab->findChildren<T*>())
            if (widget->isVisibleTo(tab.get()))
                widgets << widget;
        return widgets;
    }

    // Returns null when no visible button has that object name.
    QPushButton* button(const char* objectName) const
    {
        for (QPushButton* b : shown<QPushButton>())
            if (b->objectName() == QLatin1String(objectName))
                return b;
        return nullptr;
    }

    template <class Sheet>
    Sheet* sheet() const
    {
        // qobject_cast gives null both when no sheet is open and when the open sheet is of another
        // type.
        return qobject_cast<Sheet*>(tab->sheet());
    }

    // Clicks the delete dialog's button whose text matches exactly, then settles. A failed ASSERT
    // or a missing button ends the test.
    void answer(const char* buttonText)
    {
        QMessageBox* dialog = tab->deleteDialog();
        ASSERT_TRUE(dialog);
        for (QAbstractButton* b : dialog->buttons())
            if (b->text() == QLatin1String(buttonText))
                return QTest::mouseClick(b, Qt::LeftButton), settle();
        FAIL() << "no button " << buttonText;
    }

    DataFolder folder;
    std::optional<MeasurementStore> store;
    std::optional<UserDefaults> defaults;
    // An in-memory secret store, so no test reads or writes the real keyring.
    std::shared_ptr<QSAgents::MemorySecretStore> secrets = std::make_shared<QSAgents::MemorySecretStore>();
    Product product;
    bool showGoal = false;
    std::unique_ptr<ResultsTab> tab;
};

} // namespace

TEST_F(ResultsTabTest, AnEmptyProductShowsTheThreeEmptyStates)
{
    // Another product's records never show, nor count.
    const MeasuredGoal other = goalOf(theirs);
    ASSERT_TRUE(store->addGoal(other));
    ASSERT_TRUE(store->addReading(readingOf(other, 5, 10, "Stripe")));
    ASSERT_TRUE(store->addOutcome(outcomeOf(theirs, "Visits", 5, 9)));
    ASSERT_TRUE(store->addReport(reportOf(theirs)));
    open();
    const QStringList shownTexts = texts();
    // "0" is the goal count in the empty Goals header.
    for (const char* text : {"Goals", "0", "No goals yet",
                             "A goal has a number, a metric and a date range, such as 100 signups in 90 days.",
                             "Results", "No results recorded", "Google Search Console", "Not connected"})
        EXPECT_TRUE(shownTexts.contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(shown<GoalCard>().isEmpty());
    EXPECT_TRUE(shown<SearchCard>().isEmpty());
    EXPECT_EQ(button("searchButton")->text(), "Connect\u2026");
    EXPECT_EQ(button("addGoal")->text(), "Add Goal");
    EXPECT_EQ(button("recordResult")->text(), "Record Result");
}

TEST_F(ResultsTabTest, GoalsAreAddedRecordedAndDeletedThroughTheirSheets)
{
    open();
    QTest::mouseClick(button("addGoal"), Qt::LeftButton);
    EXPECT_TRUE(showGoal);
    auto* goalEditor = sheet<GoalEditor>();
    ASSERT_TRUE(goalEditor);
    // Typing into the fields, rather than setting them directly, also exercises the editor's input
    // handling.
    QTest::keyClicks(goalEditor->targetField(), "100");
    QTest::keyClicks(goalEditor->metricField(), "Signups");
    QTest::mouseClick(goalEditor->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(showGoal); // closing the editor clears the screen's flag
    EXPECT_FALSE(tab->sheet());
    ASSERT_EQ(shown<GoalCard>().size(), 1);
    EXPECT_TRUE(texts().contains("100 Signups"));
    EXPECT_TRUE(texts().contains("No progress recorded"));
    EXPECT_TRUE(texts().contains("0%"));
    EXPECT_FALSE(shown<GoalCard>().first()->history());

    // Two readings: the latest (150 of 100) fills the bar, and the history opens.
    const MeasuredGoal goal = store->data().goals.first();
    for (const auto& [day, value, note] : {std::tuple{3, "40", ""}, std::tuple{4, "150", "launch day"}}) {
        GoalCard* card = shown<GoalCard>().first();
        EXPECT_EQ(card->recordButton()->accessibleName(), "Record progress for 100 Signups");
        QTest::mouseClick(card->recordButton(), Qt::LeftButton);
        auto* readingEditor = sheet<ReadingEditor>();
        ASSERT_TRUE(readingEditor);
        // The picker's minimum date is the goal's start, 3 March, so day 3 keeps the start and day
        // 4 moves one day later.
        readingEditor->datePicker()->setDate(readingEditor->datePicker()->minimumDate().addDays(day - 3));
        QTest::keyClicks(readingEditor->valueField(), QString::fromLatin1(value));
        QTest::keyClicks(readingEditor->sourceField(), "Stripe");
        QTest::keyClicks(readingEditor->noteField(), QString::fromLatin1(note));
        QTest::mouseClick(readingEditor->confirmButton(), Qt::LeftButton);
        settle();
    }
    ASSERT_EQ(store->data().readings.size(), 2);
    GoalCard* card = shown<GoalCard>().first();
    // The latest reading, 150 against a target of 100, is capped at full progress, which shows as
    // 100%.
    EXPECT_EQ(card->progress(), 1.0);
    const QStringList shownTexts = texts();
    EXPECT_TRUE(shownTexts.contains("150"));
    EXPECT_TRUE(shownTexts.contains("of 100"));
    EXPECT_TRUE(shownTexts.contains("100%"));
    EXPECT_TRUE(shownTexts.contains("launch day"));
    ASSERT_TRUE(card->history());
    // The first history entry is built with the same formatter and region as the tab, so the date
    // text matches whatever format it uses.
    const QString firstEntry = "40 \u00b7 " + ResultsText(QLocale(QLocale::English, QLocale::UnitedStates), utc).shortDate(goal.start)
        + " \u00b7 Stripe";
    EXPECT_FALSE(shownTexts.contains(firstEntry)); // collapsed
    card->history()->setExpanded(true);
    EXPECT_TRUE(texts().contains(firstEntry));
    // An open history stays open when the store changes.
    ASSERT_TRUE(store->addOutcome(outcomeOf(mine, "Visits", 5, 9)));
    settle();
    EXPECT_TRUE(texts().contains(firstEntry));
    card = shown<GoalCard>().first();

    // Deleting asks first; Cancel keeps everything.
    EXPECT_EQ(card->deleteButton()->accessibleName(), "Delete goal: 100 Signups");
    EXPECT_EQ(card->deleteButton()->toolTip(), "Delete this goal");
    QTest::mouseClick(card->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(tab->deleteDialog());
    EXPECT_EQ(tab->deleteDialog()->text(), "Delete this goal?");
    EXPECT_EQ(tab->deleteDialog()->informativeText(),
              "100 Signups and its recorded progress will be deleted. This cannot be undone.");
    answer("Cancel");
    EXPECT_FALSE(tab->deleteDialog());
    EXPECT_EQ(store->data().goals.size(), 1);
    // Cancel left the goal in place, so a fresh card's delete button is clicked the second time.
    QTest::mouseClick(shown<GoalCard>().first()->deleteButton(), Qt::LeftButton);
    answer("Delete Goal");
    EXPECT_TRUE(store->data().goals.isEmpty());
    // Deleting a goal also deletes its readings.
    EXPECT_TRUE(store->data().readings.isEmpty());
    EXPECT_TRUE(shown<GoalCard>().isEmpty());
    EXPECT_TRUE(texts().contains("No goals yet"));
}

TEST_F(ResultsTabTest, TheScreensFlagOpensTheGoalEditor)
{
    // With the flag already true when the tab opens, the tab opens the goal editor on its own.
    showGoal = true;
    open();
    ASSERT_TRUE(sheet<GoalEditor>());
    // Rejecting the sheet goes through the flag's setter and clears showGoal.
    tab->sheet()->reject();
    settle();
    EXPECT_FALSE(showGoal);
    showGoal = true;
    // showGoalChanged makes the tab read the flag again and open the editor a second time.
    tab->showGoalChanged();
    EXPECT_TRUE(sheet<GoalEditor>());
}

TEST_F(ResultsTabTest, ResultsAreListedLatestFirstAndDeletedAfterAsking)
{
    // The ends are 9, 20 and 9 March. Visits and Trials tie, so their stored order decides.
    ASSERT_TRUE(store->addOutcome(outcomeOf(mine, "Landing page visits", 1234.5, 9, "Reddit")));
    ASSERT_TRUE(store->addOutcome(outcomeOf(mine, "Signups", 12, 20)));
    ASSERT_TRUE(store->addOutcome(outcomeOf(mine, "Trials", 3, 9)));
    open();
    QTest::mouseClick(button("recordResult"), Qt::LeftButton);
    auto* editor = sheet<OutcomeEditor>();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor->valueField(), "7");
    QTest::keyClicks(editor->metricField(), "Mentions");
    QTest::keyClicks(editor->sourceField(), "Hand count");
    QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(store->data().outcomes.size(), 4);

    const QStringList shownTexts = texts();
    // Latest end first, equal ends in stored order; the new one ends today.
    const qsizetype mentions = shownTexts.indexOf("Mentions");
    const qsizetype signups = shownTexts.indexOf("Signups");
    const qsizetype visits = shownTexts.indexOf("Landing page visits");
    const qsizetype trials = shownTexts.indexOf("Trials");
    EXPECT_LT(mentions, signups);
    EXPECT_LT(signups, visits);
    EXPECT_LT(visits, trials);
    EXPECT_TRUE(shownTexts.contains("1,234.5"));
    EXPECT_TRUE(shownTexts.contains("Mar 1, 2025 \u2013 Mar 9, 2025 \u00b7 Entered by hand \u00b7 Plausible"));
    // "4" is the count of results after the new one is added.
    EXPECT_TRUE(shownTexts.contains("4"));

    OutcomeList* list = shown<OutcomeList>().first();
    // Index 2 follows the shown order: Mentions, Signups, then Landing page visits.
    QToolButton* visitsDelete = list->deleteButtons().at(2);
    EXPECT_EQ(visitsDelete->accessibleName(), "Delete result: 1,234.5 Landing page visits");
    EXPECT_EQ(visitsDelete->toolTip(), "Delete this result");
    QTest::mouseClick(visitsDelete, Qt::LeftButton);
    EXPECT_EQ(tab->deleteDialog()->text(), "Delete this result?");
    EXPECT_EQ(tab->deleteDialog()->informativeText(),
              "1,234.5 Landing page visits will be deleted. This cannot be undone.");
    answer("Delete Result");
    EXPECT_EQ(store->data().outcomes.size(), 3);
    EXPECT_FALSE(texts().contains("Landing page visits"));
}

TEST_F(ResultsTabTest, TheNewestReportIsChartedWithItsFigures)
{
    // The older report has an earlier fetchedAt, so the card must chart only the newer one.
    SearchReport older = reportOf(mine, 3);
    older.fetchedAt = at(2025, 2, 1);
    ASSERT_TRUE(store->addReport(older));
    ASSERT_TRUE(store->addReport(reportOf(mine)));
    open();
    EXPECT_EQ(button("searchButton")->text(), "Fetch Again\u2026");
    ASSERT_EQ(shown<SearchCard>().size(), 1);
    SearchCard* card = shown<SearchCard>().first();
    const QStringList shownTexts = texts();
    // Clicks: four weeks of 1…7 is 112; impressions 28×40 + 3×(1+…+28) = 2,338.
    const QString twoPM = QLocale(QLocale::English, QLocale::UnitedStates).toString(QTime(14, 0), QLocale::ShortFormat);
    EXPECT_TRUE(shownTexts.contains("sc-domain:example.com \u00b7 2025-02-01 to 2025-02-28, Pacific time \u00b7 Fetched Mar 3, 2025, "
                                    + twoPM));
    for (const char* text : {"112", "Clicks", "2,338", "Impressions", "28", "Days with data",
                             "Search traffic is not linked to individual campaigns. Days without data are left out, not "
                             "counted as zero."})
        EXPECT_TRUE(shownTexts.contains(QString::fromUtf8(text))) << text;

    SearchChart* chart = card->chart();
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->accessibleName(), "Search clicks by day");
    EXPECT_EQ(chart->height(), 140);
    ASSERT_EQ(chart->clicks().size(), 28);
    EXPECT_EQ(chart->clicks().first(), 2); // 1 February, oldest on the left
    EXPECT_EQ(chart->dayTexts().first(), "Feb 1");
    EXPECT_EQ(chart->dayTexts().last(), "Feb 28");

    // The bars are drawn in the accent colour.
    const QImage picture = chart->grab().toImage();

    // A pixel counts when each channel is within 5 of the accent. This allows for rounding when
    // painting.
    const QColor accent = Theme::accent(chart->palette());
    int accentPixels = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (const QColor pixel(picture.pixel(x, y)); std::abs(pixel.red() - accent.red()) < 6
                && std::abs(pixel.green() - accent.green()) < 6 && std::abs(pixel.blue() - accent.blue()) < 6)
                ++accentPixels;
    // More than 560 matching pixels means roughly 20 or more per bar for the 28 bars.
    EXPECT_GT(accentPixels, 28 * 20);

    ASSERT_TRUE(card->dailyFigures());
    EXPECT_FALSE(texts().contains("2025-02-28: 1 clicks \u00b7 124 impressions"));
    QWidget* toggle = card->dailyFigures()->toggle();
    const auto toggleLook = [&] {
        // Takes the most common colour in the region of the tab grab that lies under the toggle.
        // This compares the toggle's look while closed and while open.
        return ShellTest::mostCommonColour(tab->grab(QRect(toggle->mapTo(tab.get(), QPoint(0, 0)), toggle->size())).toImage());
    };
    const QColor closed = toggleLook();
    card->dailyFigures()->setExpanded(true);
    EXPECT_TRUE(texts().contains("2025-02-28: 1 clicks \u00b7 124 impressions"));
    // Open, the control keeps its flat look (as every disclosure does); only its arrow turns.
    EXPECT_EQ(toggleLook(), closed);
}

TEST_F(ResultsTabTest, AReportWithoutDaysSaysSo)
{
    // With 0 days, reportOf's loop adds nothing, so the report is stored with an empty day list.
    SearchReport empty = reportOf(mine, 0);
    ASSERT_TRUE(store->addReport(empty));
    open();
    SearchCard* card = shown<SearchCard>().first();
    EXPECT_FALSE(card->chart());
    EXPECT_FALSE(card->dailyFigures());
    EXPECT_TRUE(texts().contains("No search data was returned for this period."));
    EXPECT_FALSE(texts().contains("Clicks"));
    EXPECT_EQ(button("searchButton")->text(), "Fetch Again\u2026");
    // A report is still stored, so the button offers to fetch again and opens the Search Console
    // sheet.
    QTest::mouseClick(button("searchButton"), Qt::LeftButton);
    EXPECT_TRUE(sheet<SearchConsoleView>());
}
