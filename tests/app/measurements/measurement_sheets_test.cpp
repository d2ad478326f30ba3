/*
 * Drives the goal, reading and outcome editor dialogs with simulated keys and clicks, on top of a
 * real MeasurementStore in a temporary folder. Each dialog gets a save callback into the store.
 * The tests check title, size, placeholders and date pickers, that the hint and the confirm button
 * follow the typed input, and what the store holds after confirming. A store opened on a malformed
 * file shows that a refused save keeps the dialog open with its input. Times are in UTC so the
 * picker days match the dates built by at.
 */
#include "core/locale_text.h"
#include "kit/form_row.h"
#include "measurements/editor_fields.h"
#include "measurements/goal_editor.h"
#include "measurements/measurement_store.h"
#include "measurements/outcome_editor.h"
#include "measurements/reading_editor.h"
#include "kit/text_label.h"
#include "tests/app/data/store_test_support.h"
#include "tests/app/shell/shell_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

const QUuid productID("{6B29FC40-CA47-1067-B31D-00DD010662DA}");
// UTC keeps picker days and stored moments on the same calendar day.
const QTimeZone utc(QTimeZone::utc());

// Builds a moment at a whole hour in UTC; the hour defaults to midnight.
QSCore::Date at(int year, int month, int day, int hour = 0)
{
    return QSCore::Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, 0), utc));
}

// A real store in a temporary folder; `locked` makes one whose file could not be read.
struct Stores {
    explicit Stores(bool locked = false)
    {
        // The "goals" entry is a number, so the file cannot be read as measurements.
        if (locked)
            folder.write("measurements.json", "{\"goals\":7}");
        // The store is built only after the file is written, so it opens on that content.
        store.emplace(folder.path("measurements.json"));
    }
    DataFolder folder;
    std::optional<MeasurementStore> store;
};

void type(QWidget* field, const QString& text)
{
    // keyClicks sends one key event per character, so the dialog reacts as it would to real
    // typing.
    QTest::keyClicks(field, text);
}

} // namespace

TEST(GoalEditor, TypedInputFollowsTheNumberRuleAndSavesIntoTheStore)
{
    Stores stores;
    // The callback returns the store's result; the refused-save test relies on a false result
    // keeping the sheet open.
    GoalEditor editor(productID, [&](const MeasuredGoal& goal) { return stores.store->addGoal(goal); }, nullptr,
                      at(2025, 2, 10, 15), utc);
    editor.show();
    EXPECT_EQ(editor.windowTitle(), "New Goal");
    EXPECT_EQ(editor.size(), QSize(480, 330));
    EXPECT_EQ(editor.confirmButton()->text(), "Add Goal");
    EXPECT_EQ(editor.targetField()->placeholderText(), "100");
    EXPECT_EQ(editor.metricField()->placeholderText(), "Signups");
    // The pickers open on the day of the given moment and on the day ninety calendar days later.
    EXPECT_EQ(editor.startPicker()->date(), QDate(2025, 2, 10));
    EXPECT_EQ(editor.endPicker()->date(), QDate(2025, 5, 11));
    EXPECT_FALSE(editor.showsHint());
    EXPECT_FALSE(editor.confirmButton()->isEnabled());

    type(editor.metricField(), "  Signups ");
    // Each refused text is typed into an emptied field and must show the hint and disable the
    // button.
    for (const char* refused : {"1,5", "1 000", "0", "-3", " 7"}) {
        editor.targetField()->clear();
        type(editor.targetField(), QString::fromUtf8(refused));
        EXPECT_TRUE(editor.showsHint()) << refused;
        EXPECT_FALSE(editor.confirmButton()->isEnabled()) << refused;
    }
    editor.targetField()->clear();
    // An emptied field drops the hint, because empty input asks for nothing yet.
    EXPECT_FALSE(editor.showsHint());
    type(editor.targetField(), "12.5");
    EXPECT_FALSE(editor.showsHint());
    EXPECT_TRUE(editor.confirmButton()->isEnabled());

    // An end before the start disables the button without a hint; equal days are fine.
    editor.endPicker()->setDate(QDate(2025, 2, 9));
    EXPECT_FALSE(editor.confirmButton()->isEnabled());
    EXPECT_FALSE(editor.showsHint());
    editor.endPicker()->setDate(QDate(2025, 2, 10));
    EXPECT_TRUE(editor.confirmButton()->isEnabled());

    QSignalSpy accepted(&editor, &QDialog::accepted);
    // Return in the target field confirms just as the button does, and accepted is emitted once.
    QTest::keyClick(editor.targetField(), Qt::Key_Return);
    EXPECT_EQ(accepted.size(), 1);
    ASSERT_EQ(stores.store->data().goals.size(), 1);
    const MeasuredGoal& goal = stores.store->data().goals.first();
    // The metric is saved with its padding, exactly as typed.
    EXPECT_EQ(goal.metric, "  Signups ");
    EXPECT_EQ(goal.target, 12.5);
    EXPECT_EQ(goal.start, at(2025, 2, 10));
    // Both pickers show 10 February, so the saved period starts and ends at the same midnight.
    EXPECT_EQ(goal.end, at(2025, 2, 10));
}

// The hint reads at 4.5:1 in either appearance, and the days show in the
// form the Results tab writes them in.
TEST(GoalEditor, TheHintIsReadableAndDaysReadAsOnTheResults)
{
    Stores stores;
    GoalEditor editor(productID, [&](const MeasuredGoal& goal) { return stores.store->addGoal(goal); }, nullptr,
                      at(2025, 2, 10, 15), utc);
    editor.show();
    type(editor.targetField(), "0");
    ASSERT_TRUE(editor.showsHint());
    const auto* hint = editor.findChild<EditorFields::RedText*>();
    ASSERT_TRUE(hint);
    for (const auto mode : {Appearance::Mode::light, Appearance::Mode::dark}) {
        const ShellTest::AppearanceScope appearance(mode);
        QCoreApplication::processEvents();
        // Grabs only the hint's rectangle, mapped into the editor's coordinates.
        const QImage picture = editor.grab(QRect(hint->mapTo(&editor, QPoint(0, 0)), hint->size())).toImage();
        EXPECT_GE(ShellTest::inkContrast(picture), 4.5) << (mode == Appearance::Mode::dark ? "dark" : "light");
    }
    // The picker text must match LocaleText::date for the picker's own locale.
    EXPECT_EQ(editor.startPicker()->text(), QSCore::LocaleText::date(at(2025, 2, 10), editor.startPicker()->locale(), utc));
    EXPECT_EQ(editor.endPicker()->text(), QSCore::LocaleText::date(at(2025, 5, 11), editor.endPicker()->locale(), utc));
}

TEST(GoalEditor, ARefusedSaveKeepsTheSheetOpenWithItsInput)
{
    Stores locked(true);
    GoalEditor editor(productID, [&](const MeasuredGoal& goal) { return locked.store->addGoal(goal); });
    editor.show();
    type(editor.targetField(), "100");
    type(editor.metricField(), "Signups");
    QSignalSpy accepted(&editor, &QDialog::accepted);
    QTest::mouseClick(editor.confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(accepted.isEmpty());
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.targetField()->text(), "100");
    EXPECT_EQ(editor.metricField()->text(), "Signups");
    // The store's error text is what the dialog left in place of closing.
    EXPECT_EQ(locked.store->errorMessage(), "Measurements could not be opened, so changes cannot be saved.");
}

TEST(ReadingEditor, OffersTheGoalPeriodAndSavesTheTotal)
{
    Stores stores;
    // The goal runs from 3 March to 30 April, which is before the given now of 15 June.
    const MeasuredGoal goal{.id = QSCore::newUuid(), .productID = productID, .metric = "Signups", .target = 100,
                            .start = at(2025, 3, 3), .end = at(2025, 4, 30)};
    ASSERT_TRUE(stores.store->addGoal(goal));
    // The goal ended before today: the sheet opens on its last day.
    ReadingEditor editor(goal, [&](const GoalReading& r) { return stores.store->addReading(r); }, nullptr,
                         at(2025, 6, 15, 9), utc, QLocale(QLocale::English, QLocale::UnitedStates));
    editor.show();
    EXPECT_EQ(editor.windowTitle(), "Record Progress");
    EXPECT_EQ(editor.size(), QSize(480, 370));
    EXPECT_EQ(editor.valueRow()->label()->text(), "Total Signups");
    EXPECT_EQ(editor.footer(), "Enter the total since Mar 3, 2025, not the change since the last entry.");
    EXPECT_EQ(editor.datePicker()->date(), QDate(2025, 4, 30));
    // The picker is limited to the goal's period.
    EXPECT_EQ(editor.datePicker()->minimumDate(), QDate(2025, 3, 3));
    EXPECT_EQ(editor.datePicker()->maximumDate(), QDate(2025, 4, 30));

    type(editor.valueField(), "-1");
    EXPECT_TRUE(editor.showsHint());
    editor.valueField()->clear();
    type(editor.valueField(), "0");
    EXPECT_FALSE(editor.showsHint());
    // A whitespace-only source keeps the button disabled.
    type(editor.sourceField(), "   ");
    EXPECT_FALSE(editor.confirmButton()->isEnabled());
    editor.sourceField()->clear();
    type(editor.sourceField(), "Stripe");
    editor.datePicker()->setDate(QDate(2025, 3, 20));
    type(editor.noteField(), "first week");
    ASSERT_TRUE(editor.confirmButton()->isEnabled());
    QTest::mouseClick(editor.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    ASSERT_EQ(stores.store->data().readings.size(), 1);
    const GoalReading& reading = stores.store->data().readings.first();
    // through is midnight of the picked day.
    EXPECT_EQ(reading.through, at(2025, 3, 20));
    EXPECT_EQ(reading.value, 0);
    EXPECT_EQ(reading.note, "first week");
}

TEST(OutcomeEditor, SavesWithEmptyChannelAndNoteButNotABackwardPeriod)
{
    Stores stores;
    OutcomeEditor editor(productID, [&](const ManualOutcome& o) { return stores.store->addOutcome(o); }, nullptr,
                         at(2025, 6, 10, 11), utc);
    editor.show();
    EXPECT_EQ(editor.windowTitle(), "Record Result");
    EXPECT_EQ(editor.size(), QSize(480, 440));
    EXPECT_EQ(editor.metricField()->placeholderText(), "Landing page visits");
    EXPECT_EQ(editor.sourceField()->placeholderText(), "Where the number comes from");
    // A comma in the value shows the hint.
    type(editor.valueField(), "2,5");
    EXPECT_TRUE(editor.showsHint());
    editor.valueField()->clear();
    type(editor.valueField(), "250");
    type(editor.metricField(), "Landing page visits");
    type(editor.sourceField(), "Plausible");
    // Both days start on 10 June, so a start of 11 June makes the period backward and disables the
    // button.
    editor.startPicker()->setDate(QDate(2025, 6, 11));
    EXPECT_FALSE(editor.confirmButton()->isEnabled());
    editor.startPicker()->setDate(QDate(2025, 6, 1));
    ASSERT_TRUE(editor.confirmButton()->isEnabled());
    QTest::mouseClick(editor.confirmButton(), Qt::LeftButton);
    ASSERT_EQ(stores.store->data().outcomes.size(), 1);
    const ManualOutcome& outcome = stores.store->data().outcomes.first();
    EXPECT_EQ(outcome.value, 250);
    EXPECT_EQ(outcome.start, at(2025, 6, 1));
    // The end stays on the day the editor opened.
    EXPECT_EQ(outcome.end, at(2025, 6, 10));
    EXPECT_EQ(outcome.channel, QString());
    EXPECT_EQ(outcome.note, QString());
}
