/*
 * Tests the measurement form models without any widgets. It covers MeasurementInput's number
 * parsing and day arithmetic, and the goal, reading and outcome forms that turn typed strings and
 * dates into records. Each form comes from a make factory given a product or goal, the current
 * moment and a time zone. Its fields are then set directly, and canConfirm, the hint checks and
 * the record builders are checked to agree. Times are built in Berlin so that periods cross its
 * spring clock change.
 */
#include "measurements/goal_editor_form.h"
#include "measurements/measurement_input.h"
#include "measurements/outcome_editor_form.h"
#include "measurements/reading_editor_form.h"
#include "tests/support/sample_records.h"

#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

// Berlin is used because the 2025 periods below cross its change to summer time.
const QTimeZone berlin("Europe/Berlin");
// A fixed product id lets records be compared against it.
const QUuid productID("{6B29FC40-CA47-1067-B31D-00DD010662DA}");

// Builds a moment from Berlin wall-clock time; the hour and minute default to midnight.
QSCore::Date at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QSCore::Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), berlin));
}

// A sample goal with its period replaced.
MeasuredGoal goalFrom(QSCore::Date start, QSCore::Date end)
{
    MeasuredGoal goal = Samples::goal(productID);
    goal.start = start;
    goal.end = end;
    return goal;
}

// The hint is expected exactly when the text is not valid for that role.
struct NumberCase {
    const char* text;
    bool target; // a valid target
    bool value;  // a valid value
};

} // namespace

TEST(MeasurementInput, ReadsNumbersTheSameWayWhateverTheLanguage)
{
    // "0" and "-0" are valid values but not targets, because a target must be positive. Negatives,
    // commas, spaces anywhere including a no-break space, nan, inf and 1e400 (too large for a
    // double) are refused for both roles.
    const NumberCase cases[] = {
        {"100", true, true},     {"12.5", true, true},    {"1e3", true, true},    {"0", false, true},
        {"-0", false, true},     {"0.0", false, true},    {"-5", false, false},   {"-0.5", false, false},
        {"1,5", false, false},   {"1.000,5", false, false}, {"1 000", false, false}, {" 5", false, false},
        {"5 ", false, false},    {"5\n", false, false},   {"\u00a05", false, false}, {"nan", false, false},
        {"inf", false, false},   {"1e400", false, false}, {"abc", false, false},  {"5%", false, false},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(MeasurementInput::target(text).has_value(), c.target);
        EXPECT_EQ(MeasurementInput::value(text).has_value(), c.value);
        EXPECT_EQ(MeasurementInput::showsTargetHint(text), !c.target);
        EXPECT_EQ(MeasurementInput::showsValueHint(text), !c.value);
    }
    // An empty field is not a number but asks for nothing yet.
    EXPECT_FALSE(MeasurementInput::target(QString()));
    EXPECT_FALSE(MeasurementInput::showsTargetHint(QString()));
    EXPECT_FALSE(MeasurementInput::showsValueHint(QString()));
    // Exponent notation with a negative exponent parses to exactly 0.001.
    EXPECT_EQ(MeasurementInput::value(QStringLiteral("1e-3")), 0.001);
}

TEST(MeasurementInput, MovingToAnotherDayKeepsTheTimeOfDayAndWhatLiesBelowAMillisecond)
{
    // Adding 123 microseconds puts part of the moment below millisecond resolution, which onDay
    // must carry over.
    const QSCore::Date moment = at(2025, 3, 3, 10, 30).addingSeconds(0.000123);
    // Moving to the same day returns the moment unchanged.
    EXPECT_EQ(MeasurementInput::onDay(moment, QDate(2025, 3, 3), berlin), moment);
    const QSCore::Date moved = MeasurementInput::onDay(moment, QDate(2025, 4, 1), berlin);
    // Across the change to summer time: the same wall time, 23 hours fewer one day.
    EXPECT_NEAR(moved.secondsSince(at(2025, 4, 1, 10, 30)), 0.000123, 1e-6);
    EXPECT_EQ(MeasurementInput::day(moved, berlin), QDate(2025, 4, 1));
}

TEST(GoalEditorForm, ProposesMidnightTodayToMidnightNinetyCalendarDaysLater)
{
    // Afternoon of 10 February; the period crosses the change to summer time.
    const GoalEditorForm form = GoalEditorForm::make(productID, at(2025, 2, 10, 15, 45), berlin);
    // The start is truncated to midnight of the day of the given moment in the zone.
    EXPECT_EQ(form.start, at(2025, 2, 10));
    EXPECT_EQ(form.end, at(2025, 5, 11));
    // Ninety calendar days hold 90 × 86400 seconds less the hour lost at the spring change.
    EXPECT_EQ(form.end.secondsSince(form.start), 90 * 86400.0 - 3600);
    // With no metric or target the form cannot confirm, and an empty target gets no hint.
    EXPECT_FALSE(form.canConfirm());
    EXPECT_FALSE(form.showsTargetHint());
    // A little after midnight UTC is still the evening before further west.
    const QTimeZone chicago("America/Chicago");
    // 01:00 UTC on 10 February is 19:00 on 9 February in Chicago, so the start is Chicago midnight
    // on 9 February.
    const QSCore::Date utcMorning = QSCore::Date::fromDateTime(QDateTime(QDate(2025, 2, 10), QTime(1, 0), Qt::UTC));
    EXPECT_EQ(GoalEditorForm::make(productID, utcMorning, chicago).start,
              QSCore::Date::fromDateTime(QDateTime(QDate(2025, 2, 9), QTime(0, 0), chicago)));
}

TEST(GoalEditorForm, AddsOnlyAGoalTheStoreWouldTake)
{
    GoalEditorForm form = GoalEditorForm::make(productID, at(2025, 2, 10, 9), berlin);
    // The padded metric is accepted and stored without trimming.
    form.metric = QStringLiteral("  Signups \n");
    form.target = QStringLiteral("100");
    ASSERT_TRUE(form.canConfirm());
    const auto goal = form.goal();
    ASSERT_TRUE(goal);
    EXPECT_EQ(goal->metric, QStringLiteral("  Signups \n")); // stored as typed
    EXPECT_EQ(goal->target, 100);
    EXPECT_EQ(goal->productID, productID);
    EXPECT_EQ(goal->start, form.start);
    EXPECT_EQ(goal->end, form.end);
    // Each call to goal() mints a fresh id.
    EXPECT_NE(form.goal()->id, goal->id); // every confirm makes a new goal

    // A period of zero days is accepted and an end one day before the start is refused without a
    // hint. A blank metric or an empty target is also refused without a hint, while a malformed
    // target always shows one.
    const struct {
        const char* metric;
        const char* target;
        int endDays; // from the start
        bool accepted;
        bool hint;
    } cases[] = {
        {"Signups", "12.5", 0, true, false},   {"Signups", "0", 90, false, true},   {"Signups", "-5", 90, false, true},
        {"Signups", "1,5", 90, false, true},   {"Signups", " 100", 90, false, true}, {"Signups", "100 ", 90, false, true},
        {"Signups", "", 90, false, false},     {" \n ", "100", 90, false, false},  {"Signups", "100", -1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.metric) + "|" + c.target + "|" + std::to_string(c.endDays));
        form.metric = QString::fromUtf8(c.metric);
        form.target = QString::fromUtf8(c.target);
        // The end is moved by calendar days in Berlin, counted from the form's start.
        form.end = MeasurementInput::addingDays(form.start, c.endDays, berlin);
        EXPECT_EQ(form.canConfirm(), c.accepted);
        EXPECT_EQ(form.goal().has_value(), c.accepted);
        EXPECT_EQ(form.showsTargetHint(), c.hint);
    }
}

TEST(ReadingEditorForm, OpensOnADateWithinTheGoalPeriod)
{
    const QSCore::Date now = at(2025, 6, 15, 14);
    // A running goal opens on midnight of today. An ended goal opens on its exact end, and a
    // future goal on its exact start. A goal ending at noon today still opens on midnight, which
    // lies inside its period. A backwards goal opens on its end.
    const struct {
        const char* name;
        QSCore::Date start;
        QSCore::Date end;
        QSCore::Date expected;
    } cases[] = {
        {"running", at(2025, 6, 1), at(2025, 8, 30), at(2025, 6, 15)},
        {"ended last month", at(2025, 3, 1), at(2025, 5, 20, 18), at(2025, 5, 20, 18)},
        {"starts next week", at(2025, 6, 22, 9), at(2025, 9, 20), at(2025, 6, 22, 9)},
        {"ends today at noon", at(2025, 6, 1), at(2025, 6, 15, 12), at(2025, 6, 15)},
        {"ends before it starts", at(2025, 7, 1), at(2025, 6, 1), at(2025, 6, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadingEditorForm form = ReadingEditorForm::make(goalFrom(c.start, c.end), now, berlin);
        EXPECT_EQ(form.date, c.expected);
    }
}

TEST(ReadingEditorForm, PickerOffersOnlyTheGoalDaysAndEveryOfferedDayIsAccepted)
{
    // A goal that starts and ends in the middle of a day, as a file from
    // another time zone may hold it.
    const MeasuredGoal goal = goalFrom(at(2025, 6, 1, 9, 30), at(2025, 6, 20, 17));
    ReadingEditorForm form = ReadingEditorForm::make(goal, at(2025, 6, 10, 11), berlin);
    // days returns an optional first and last date, present only when the period is ordered.
    const auto days = form.days(berlin);
    ASSERT_TRUE(days);
    EXPECT_EQ(days->first, QDate(2025, 6, 1));
    EXPECT_EQ(days->last, QDate(2025, 6, 20));

    // On 1 June, midnight would fall before the 09:30 start, yet every picked date must stay
    // inside the period.
    for (QDate day = days->first; day <= days->last; day = day.addDays(1)) {
        form.pickDay(day, berlin);
        EXPECT_EQ(MeasurementInput::day(form.date, berlin), day);
        EXPECT_GE(form.date, goal.start);
        EXPECT_LE(form.date, goal.end);
    }
    // A day past the range is clamped to the goal's exact end.
    form.pickDay(QDate(2025, 7, 4), berlin);
    EXPECT_EQ(form.date, goal.end);

    // A goal read from a file that ends before it starts: no range, no failure.
    ReadingEditorForm backwards = ReadingEditorForm::make(goalFrom(at(2025, 7, 1), at(2025, 6, 1)), at(2025, 6, 10), berlin);
    EXPECT_FALSE(backwards.days(berlin));
    backwards.pickDay(QDate(2025, 6, 15), berlin);
    // With no range, picking leaves the date where make put it, on the goal's end.
    EXPECT_EQ(backwards.date, at(2025, 6, 1));
}

TEST(ReadingEditorForm, SavesZeroAndTextsAsTypedButNeedsASource)
{
    const MeasuredGoal goal = goalFrom(at(2025, 6, 1), at(2025, 8, 30));
    ReadingEditorForm form = ReadingEditorForm::make(goal, at(2025, 6, 10, 11), berlin);
    EXPECT_EQ(form.valueLabel(), QStringLiteral("Total Signups"));
    form.value = QStringLiteral("0");
    // The value "0" is valid, so only the blank source blocks confirming.
    form.source = QStringLiteral("   ");
    EXPECT_FALSE(form.canConfirm());
    EXPECT_FALSE(form.showsValueHint()); // a blank source gets no hint
    form.source = QStringLiteral(" Stripe ");
    form.note = QStringLiteral("after the launch");
    const QSCore::Date now = at(2025, 6, 10, 11, 5);
    const auto reading = form.reading(now);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->goalID, goal.id);
    EXPECT_EQ(reading->value, 0);
    // through is midnight of the form's date, the day of the moment given to make.
    EXPECT_EQ(reading->through, at(2025, 6, 10));
    EXPECT_EQ(reading->source, QStringLiteral(" Stripe "));
    EXPECT_EQ(reading->note, QStringLiteral("after the launch"));
    // recordedAt comes from the moment passed to reading, not from the form's date.
    EXPECT_EQ(reading->recordedAt, now);

    // Each malformed value shows the hint and yields no reading.
    for (const char* text : {"-1", "12,5", "1 200", " 3"}) {
        form.value = QString::fromUtf8(text);
        EXPECT_TRUE(form.showsValueHint()) << text;
        EXPECT_FALSE(form.reading(now)) << text;
    }
}

TEST(OutcomeEditorForm, SavesWithoutChannelOrNoteAndNeedsAnOrderedPeriod)
{
    OutcomeEditorForm form = OutcomeEditorForm::make(productID, at(2025, 6, 10, 11), berlin);
    // make opens a one-day period: start and end are both midnight of the current day.
    EXPECT_EQ(form.start, at(2025, 6, 10));
    EXPECT_EQ(form.end, at(2025, 6, 10));
    form.value = QStringLiteral("250");
    form.metric = QStringLiteral("Landing page visits");
    EXPECT_FALSE(form.canConfirm()); // no source yet
    form.source = QStringLiteral("Plausible");
    const QSCore::Date now = at(2025, 6, 10, 12);
    const auto outcome = form.outcome(now);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->value, 250);
    // Channel and note were never set and are saved empty.
    EXPECT_EQ(outcome->channel, QString());
    EXPECT_EQ(outcome->note, QString());
    EXPECT_EQ(outcome->productID, productID);
    EXPECT_EQ(outcome->recordedAt, now);

    // Moving the start to 11 June puts it after the 10 June end.
    form.start = MeasurementInput::onDay(form.start, QDate(2025, 6, 11), berlin);
    EXPECT_FALSE(form.canConfirm()); // "Through" before "From"
    // The hint concerns only the value, and "250" is valid.
    EXPECT_FALSE(form.showsValueHint());
    // Restoring an ordered period leaves the malformed "2,5" as the only fault.
    form.start = form.end;
    form.value = QStringLiteral("2,5");
    EXPECT_TRUE(form.showsValueHint());
    EXPECT_FALSE(form.outcome(now));
}
