/*
 * Tests MeasurementStore against real files in a temporary DataFolder. Each test builds a store on
 * a path and drives it through its add, delete and merge calls. It then checks the raw bytes, or a
 * second store built on the same path, to see what reached disk. The store's state is the loaded
 * data, a save permission (canSave) and an optional error sentence. A file that cannot be read
 * turns saving off, while a failed write leaves saving on. Validation runs before the save
 * permission is checked, so a rejected record reports its own sentence even on a store that cannot
 * save.
 */
#include "measurements/measurement_store.h"

#include "core/json_codec.h"
#include "tests/app/data/store_test_support.h"
#include "tests/support/sample_records.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Quillstar;

namespace {

// This is the sentence a store with an unreadable file gives for every change whose record has
// already passed validation.
const QString refused = QStringLiteral("Measurements could not be opened, so changes cannot be saved.");
// The validation sentences are taken from the store's own constants, so these tests follow any
// change to their wording.
const QString goalSentence = QString::fromLatin1(MeasurementStore::invalidGoal);
const QString readingSentence = QString::fromLatin1(MeasurementStore::invalidReading);
const QString outcomeSentence = QString::fromLatin1(MeasurementStore::invalidOutcome);

using Samples::day0;
using Samples::day;
// These non-finite values are fed to targets and values by the validation cases, which expect them
// to be refused.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Builds a reading through the shared sample helper and pins recordedAt, by default to 100 days
// after day0. Tests that order readings by recording time pass their own value.
GoalReading reading(const MeasuredGoal& goal, QSCore::Date through, double value = 10,
                    QSCore::Date recordedAt = day0.addingSeconds(100 * day))
{
    GoalReading r = Samples::reading(goal, value, through);
    r.recordedAt = recordedAt;
    return r;
}

// Builds an outcome with every optional field filled in: a channel, an end a week after day0, a
// note, and a recording the day after. Round trips and the empty-field cases therefore start from
// a full record.
ManualOutcome outcome(const QUuid& productID, double value = 40)
{
    ManualOutcome o = Samples::outcome(productID, QStringLiteral("Landing page visits"), value);
    o.channel = QStringLiteral("Reddit");
    o.end = day0.addingSeconds(7 * day);
    o.note = QStringLiteral("launch week");
    o.recordedAt = day0.addingSeconds(8 * day);
    return o;
}

// Builds a search report whose two days are listed newest first. The round-trip test reads days[0]
// back as the 2025-01-02 entry, which shows that stored day order is kept rather than sorted.
SearchReport report(const QUuid& productID)
{
    return {.id = QSCore::newUuid(), .productID = productID, .property = QStringLiteral("sc-domain:example.com"),
            .account = QStringLiteral("reader@project.iam.gserviceaccount.com"), .start = QStringLiteral("2025-01-01"),
            .end = QStringLiteral("2025-01-28"), .fetchedAt = day0.addingSeconds(29 * day),
            .days = {{QStringLiteral("2025-01-02"), 3, 140.5}, {QStringLiteral("2025-01-01"), 0, 12}}};
}

TEST(MeasurementStore, MissingFileIsEmptyAndTheFirstChangeWritesAllFourListsSorted)
{
    DataFolder folder;
    // None of the folders in this path exist yet. Building the store must not fail, and it must
    // not create them either.
    MeasurementStore store(folder.path("new/folder/measurements.json"));
    EXPECT_EQ(store.data(), MeasurementData{});
    EXPECT_TRUE(store.canSave());
    EXPECT_FALSE(store.errorMessage());
    EXPECT_FALSE(QFileInfo::exists(folder.path("new")));

    const QUuid productID = QSCore::newUuid();
    MeasuredGoal spaced = Samples::goal(productID);
    // Surrounding whitespace still passes the blank-metric check, because that check trims the
    // text first.
    spaced.metric = QStringLiteral("  Signups \n");
    QSignalSpy changed(&store, &MeasurementStore::changed);
    // One successful add emits changed exactly once.
    ASSERT_TRUE(store.addGoal(spaced));
    EXPECT_EQ(changed.count(), 1);

    // The first write creates every missing folder and writes all four lists, even the three that
    // are still empty.
    const QByteArray bytes = folder.read("new/folder/measurements.json");
    for (const char* key : {"\"goals\"", "\"outcomes\"", "\"readings\"", "\"searchReports\""})
        EXPECT_TRUE(bytes.contains(key)) << key;
    // Keys come out in alphabetical order, which keeps the file layout stable from one write to
    // the next.
    EXPECT_LT(bytes.indexOf("\"goals\""), bytes.indexOf("\"outcomes\""));
    EXPECT_LT(bytes.indexOf("\"readings\""), bytes.indexOf("\"searchReports\""));
    EXPECT_TRUE(bytes.contains(QSCore::uuidText(productID).toLatin1()));

    // The metric is checked trimmed but stored as typed.
    MeasurementStore reread(folder.path("new/folder/measurements.json"));
    EXPECT_EQ(reread.data().goals, (QList<MeasuredGoal>{spaced}));
}

TEST(MeasurementStore, RecordsRoundTripExactly)
{
    DataFolder folder;
    const QUuid productID = QSCore::newUuid();
    MeasuredGoal g = Samples::goal(productID);
    // A start with fractional seconds checks that dates come back through the JSON encoding equal
    // to what went in.
    g.start = QSCore::Date{757382400.123456};
    GoalReading r = reading(g, g.start.addingSeconds(day), 12.5);
    r.note = QStringLiteral("from the dashboard");
    {
        MeasurementStore store(folder.path("measurements.json"));
        ASSERT_TRUE(store.addGoal(g));
        ASSERT_TRUE(store.addReading(r));
        ASSERT_TRUE(store.addOutcome(outcome(productID)));
        ASSERT_TRUE(store.addReport(report(productID)));
    }
    // The first store only wrote records; this fresh store sees only what reached disk.
    MeasurementStore store(folder.path("measurements.json"));
    EXPECT_EQ(store.data().goals, QList<MeasuredGoal>{g});
    EXPECT_EQ(store.data().readings, QList<GoalReading>{r});
    ASSERT_EQ(store.data().outcomes.size(), 1);
    ASSERT_EQ(store.data().searchReports.size(), 1);
    EXPECT_EQ(store.data().searchReports[0].days.size(), 2);
    // days[0] is still the first-listed day, the one with 140.5, so the day list comes back
    // unsorted.
    EXPECT_EQ(store.data().searchReports[0].days[0].impressions, 140.5);
}

TEST(MeasurementStore, ListsMayBeMissingOrNullButABadRecordLocksTheWholeFile)
{
    const QUuid productID = QSCore::newUuid();
    const MeasuredGoal g = Samples::goal(productID);
    // Encodes a valid file and then strips the reading's empty note field. The result is valid
    // JSON that the store nonetheless refuses to load.
    QByteArray noNote = QSCore::Json::encode(MeasurementData{.goals = {g}, .readings = {reading(g, g.start)}});
    noNote.replace("\"note\" : \"\",", "");
    // Guards the replace: if the encoder's spacing differed, the case would quietly test a file
    // that still has its note.
    ASSERT_FALSE(noNote.contains("\"note\""));

    // Each case says whether the file loads and how many goals survive. An unreadable file keeps
    // nothing, not even its valid goals; a null list, a missing list or an unknown key is
    // accepted.
    const struct Case {
        const char* name;
        QByteArray bytes;
        bool readable;
        qsizetype goals;
    } cases[] = {
        {"emptyObject", "{}", true, 0},
        {"nullGoals", R"({"goals": null, "readings": [], "unknown": 3})", true, 0},
        {"oldFileWithoutReports", QSCore::Json::encode(MeasurementData{.goals = {g}}).replace("\"searchReports\"", "\"x\""), true, 1},
        {"readingWithoutNote", noNote, false, 0},
        {"notJSON", "{\"goals\": [", false, 0},
        {"goalsNotAList", R"({"goals": {}})", false, 0},
        {"topLevelList", "[]", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder folder;
        folder.write("measurements.json", c.bytes);
        MeasurementStore store(folder.path("measurements.json"));
        // canSave matches readability: a file that fails to load turns saving off.
        EXPECT_EQ(store.canSave(), c.readable);
        EXPECT_EQ(store.data().goals.size(), c.goals);
        if (c.readable) {
            EXPECT_FALSE(store.errorMessage());
            continue;
        }
        // An unreadable file leaves an error sentence with a fixed prefix, followed by details
        // that depend on the failure.
        ASSERT_TRUE(store.errorMessage());
        EXPECT_TRUE(store.errorMessage()->startsWith(u"Measurements could not be opened. No changes will be saved. "))
            << store.errorMessage()->toStdString();

        // Validation speaks first; every change that passes it is refused.
        MeasuredGoal blank = Samples::goal(productID);
        blank.metric = QStringLiteral(" ");
        // A blank metric is refused with the goal sentence even though the store cannot save,
        // because validation comes first.
        EXPECT_FALSE(store.addGoal(blank));
        EXPECT_EQ(store.errorMessage(), goalSentence);
        // A valid goal passes validation and then meets the refusal sentence.
        EXPECT_FALSE(store.addGoal(Samples::goal(productID)));
        EXPECT_EQ(store.errorMessage(), refused);
        // Clearing here makes the final check prove that the later calls set the refusal sentence
        // again.
        store.clearErrorMessage();
        EXPECT_FALSE(store.addOutcome(outcome(productID)));
        EXPECT_FALSE(store.addReport(report(productID)));
        // Deletes and merge are refused as well, even for ids that are not stored.
        EXPECT_FALSE(store.deleteGoal(g.id));
        EXPECT_FALSE(store.deleteOutcome(g.id));
        EXPECT_FALSE(store.deleteAll(productID));
        EXPECT_FALSE(store.merge(MeasurementData{.goals = {Samples::goal(productID)}}));
        EXPECT_EQ(store.errorMessage(), refused);
        // The original bytes remain on disk after every refused call.
        EXPECT_EQ(folder.read("measurements.json"), c.bytes);
    }
}

TEST(MeasurementStore, AddingChecksEveryRecordAndRefusesWithItsSentence)
{
    const QUuid productID = QSCore::newUuid();
    const MeasuredGoal stored = Samples::goal(productID);
    // Each helper copies a valid record and applies exactly one change, so each case isolates a
    // single rule.
    auto goalWith = [&](auto change) { MeasuredGoal g = Samples::goal(productID); change(g); return g; };
    auto readingWith = [&](auto change) { GoalReading r = reading(stored, stored.start); change(r); return r; };
    auto outcomeWith = [&](auto change) { ManualOutcome o = outcome(productID); change(o); return o; };

    // Goal rules: end may equal start but not precede it, the target must be finite and above
    // zero, and the metric must hold something besides whitespace.
    const struct GoalCase {
        const char* name;
        MeasuredGoal goal;
        bool accepted;
    } goals[] = {
        {"startEqualsEnd", goalWith([](MeasuredGoal& g) { g.end = g.start; }), true},
        {"endBeforeStart", goalWith([](MeasuredGoal& g) { g.end = g.start.addingSeconds(-1); }), false},
        {"zeroTarget", goalWith([](MeasuredGoal& g) { g.target = 0; }), false},
        {"negativeTarget", goalWith([](MeasuredGoal& g) { g.target = -5; }), false},
        {"nanTarget", goalWith([](MeasuredGoal& g) { g.target = nan; }), false},
        {"infiniteTarget", goalWith([](MeasuredGoal& g) { g.target = inf; }), false},
        {"blankMetric", goalWith([](MeasuredGoal& g) { g.metric = QStringLiteral(" \n\t"); }), false},
    };
    // Reading rules: through must lie within the goal's start..end range, both ends included. The
    // value must be non-negative and not NaN, the source non-blank, and goalID must name a stored
    // goal. Minus zero passes because -0.0 compares equal to 0.
    const struct ReadingCase {
        const char* name;
        GoalReading reading;
        bool accepted;
    } readings[] = {
        {"atStart", readingWith([&](GoalReading& r) { r.through = stored.start; }), true},
        {"atEnd", readingWith([&](GoalReading& r) { r.through = stored.end; }), true},
        {"zero", readingWith([](GoalReading& r) { r.value = 0; }), true},
        {"minusZero", readingWith([](GoalReading& r) { r.value = -0.0; }), true},
        {"beforeStart", readingWith([&](GoalReading& r) { r.through = stored.start.addingSeconds(-1); }), false},
        {"afterEnd", readingWith([&](GoalReading& r) { r.through = stored.end.addingSeconds(1); }), false},
        {"negative", readingWith([](GoalReading& r) { r.value = -1; }), false},
        {"nan", readingWith([](GoalReading& r) { r.value = nan; }), false},
        {"blankSource", readingWith([](GoalReading& r) { r.source = QStringLiteral("  "); }), false},
        {"unknownGoal", readingWith([](GoalReading& r) { r.goalID = QSCore::newUuid(); }), false},
    };
    // Outcome rules: the channel may be empty, but source and metric may not be blank. The value
    // must be finite and non-negative, and end may not precede start.
    const struct OutcomeCase {
        const char* name;
        ManualOutcome outcome;
        bool accepted;
    } outcomes[] = {
        {"emptyChannel", outcomeWith([](ManualOutcome& o) { o.channel.clear(); }), true},
        {"minusZero", outcomeWith([](ManualOutcome& o) { o.value = -0.0; }), true},
        {"emptySource", outcomeWith([](ManualOutcome& o) { o.source.clear(); }), false},
        {"blankMetric", outcomeWith([](ManualOutcome& o) { o.metric = QStringLiteral("\n"); }), false},
        {"negative", outcomeWith([](ManualOutcome& o) { o.value = -0.5; }), false},
        {"infinite", outcomeWith([](ManualOutcome& o) { o.value = inf; }), false},
        {"endBeforeStart", outcomeWith([](ManualOutcome& o) { o.end = o.start.addingSeconds(-1); }), false},
    };

    DataFolder folder;
    MeasurementStore store(folder.path("measurements.json"));
    // Readings are checked against this stored goal, so it has to be added before the reading
    // cases run.
    ASSERT_TRUE(store.addGoal(stored));
    // Checks one attempt. The result, and a list growth of exactly one record, must match the
    // expected acceptance. An accepted add leaves no sentence and a refused one leaves its list's
    // sentence. The sentence is then cleared so the next case starts fresh.
    auto check = [&](const char* name, bool accepted, bool result, const QString& sentence, qsizetype before,
                     qsizetype after) {
        SCOPED_TRACE(name);
        EXPECT_EQ(result, accepted);
        EXPECT_EQ(after, before + (accepted ? 1 : 0));
        EXPECT_EQ(store.errorMessage(), accepted ? std::nullopt : std::optional(sentence));
        store.clearErrorMessage();
    };
    for (const GoalCase& c : goals) {
        const auto before = store.data().goals.size();
        const bool result = store.addGoal(c.goal);
        check(c.name, c.accepted, result, goalSentence, before, store.data().goals.size());
    }
    for (const ReadingCase& c : readings) {
        const auto before = store.data().readings.size();
        const bool result = store.addReading(c.reading);
        check(c.name, c.accepted, result, readingSentence, before, store.data().readings.size());
    }
    for (const OutcomeCase& c : outcomes) {
        const auto before = store.data().outcomes.size();
        const bool result = store.addOutcome(c.outcome);
        check(c.name, c.accepted, result, outcomeSentence, before, store.data().outcomes.size());
    }
    // A fresh load equals the in-memory data, which shows that accepted records were written and
    // refused ones never were.
    EXPECT_EQ(MeasurementStore(folder.path("measurements.json")).data(), store.data());
}

TEST(MeasurementStore, LatestReadingPrefersLaterThroughThenLaterRecordingThenTheFirstStored)
{
    DataFolder folder;
    MeasurementStore store(folder.path("measurements.json"));
    const MeasuredGoal g = Samples::goal(QSCore::newUuid());
    const MeasuredGoal other = Samples::goal(QSCore::newUuid());
    ASSERT_TRUE(store.addGoal(g));
    ASSERT_TRUE(store.addGoal(other));
    // With no readings stored, latestReading gives an empty optional.
    EXPECT_FALSE(store.latestReading(g));

    const QSCore::Date through = day0.addingSeconds(10 * day);
    // early was recorded last (day 60) but covers an earlier through date, so it loses to the
    // day-10 readings.
    const GoalReading early = reading(g, day0.addingSeconds(5 * day), 50, day0.addingSeconds(60 * day));
    const GoalReading first = reading(g, through, 20, day0.addingSeconds(11 * day));
    // twin has the same through and recordedAt as first, and the tie goes to the reading stored
    // first.
    const GoalReading twin = reading(g, through, 21, day0.addingSeconds(11 * day));
    const GoalReading recordedLater = reading(g, through, 22, day0.addingSeconds(12 * day));
    // A later reading that belongs to another goal must not count for g.
    const GoalReading ofOther = reading(other, day0.addingSeconds(80 * day), 99);
    for (const GoalReading& r : {early, first, twin, ofOther})
        ASSERT_TRUE(store.addReading(r));
    EXPECT_EQ(store.latestReading(g), first);
    // recordedLater shares its through date with first but was recorded a day later, so it now
    // wins.
    ASSERT_TRUE(store.addReading(recordedLater));
    EXPECT_EQ(store.latestReading(g), recordedLater);

    // Only the goal's id counts.
    MeasuredGoal sameID = other;
    sameID.metric = QStringLiteral("Something else");
    EXPECT_EQ(store.latestReading(sameID), ofOther);
}

TEST(MeasurementStore, DeletingRemovesWhatBelongsAndAlwaysRewritesTheFile)
{
    DataFolder folder;
    MeasurementStore store(folder.path("measurements.json"));
    const QUuid product = QSCore::newUuid();
    const QUuid otherProduct = QSCore::newUuid();
    const MeasuredGoal g = Samples::goal(product);
    const MeasuredGoal kept = Samples::goal(otherProduct);
    const GoalReading gReading = reading(g, g.start);
    const GoalReading keptReading = reading(kept, kept.start);
    ASSERT_TRUE(store.addGoal(g));
    ASSERT_TRUE(store.addGoal(kept));
    ASSERT_TRUE(store.addReading(gReading));
    ASSERT_TRUE(store.addReading(keptReading));
    const ManualOutcome o = outcome(product);
    const ManualOutcome keptOutcome = outcome(otherProduct);
    ASSERT_TRUE(store.addOutcome(o));
    ASSERT_TRUE(store.addOutcome(keptOutcome));
    const SearchReport keptReport = report(otherProduct);
    ASSERT_TRUE(store.addReport(report(product)));
    ASSERT_TRUE(store.addReport(report(product))); // every fetch is kept
    ASSERT_TRUE(store.addReport(keptReport));
    EXPECT_EQ(store.data().searchReports.size(), 3);

    // A reading whose goal went missing before (merged from an export, say).
    const GoalReading orphan = reading(Samples::goal(product), day0);
    // merge drops the orphan because its goal is not stored, which leaves only the two added
    // readings.
    ASSERT_TRUE(store.merge(MeasurementData{.readings = {orphan}}));
    ASSERT_EQ(store.data().readings.size(), 2) << "a merged reading needs its goal";
    {
        // To get an orphan into a store anyway, it is written straight into the file and loaded by
        // a new store.
        MeasurementData planted = store.data();
        planted.readings.append(orphan);
        folder.write("measurements.json", QSCore::Json::encode(planted));
    }
    MeasurementStore reloaded(folder.path("measurements.json"));

    // Deleting an id that is not stored still rewrites the file.
    QFile::remove(folder.path("measurements.json"));
    // The file was just removed, so finding it again shows the call rewrote it even though no id
    // matched.
    EXPECT_TRUE(reloaded.deleteOutcome(QSCore::newUuid()));
    EXPECT_TRUE(QFileInfo::exists(folder.path("measurements.json")));
    QFile::remove(folder.path("measurements.json"));
    EXPECT_TRUE(reloaded.deleteGoal(QSCore::newUuid()));
    EXPECT_TRUE(QFileInfo::exists(folder.path("measurements.json")));

    // deleteAll removes the product's goal with its reading, its outcome and both of its reports.
    // The orphan survives because it does not belong to any stored goal of the product. The
    // remaining records keep their stored order.
    ASSERT_TRUE(reloaded.deleteAll(product));
    const MeasurementData expected{.goals = {kept}, .readings = {keptReading, orphan}, .outcomes = {keptOutcome},
                                   .searchReports = {keptReport}};
    EXPECT_EQ(reloaded.data(), expected);
    EXPECT_EQ(MeasurementStore(folder.path("measurements.json")).data(), expected);

    // Deleting a goal also deletes that goal's readings; the orphan belongs to no stored goal and
    // stays.
    ASSERT_TRUE(reloaded.deleteGoal(kept.id));
    EXPECT_EQ(reloaded.data().goals, QList<MeasuredGoal>{});
    EXPECT_EQ(reloaded.data().readings, QList<GoalReading>{orphan});
    ASSERT_TRUE(reloaded.deleteOutcome(keptOutcome.id));
    EXPECT_TRUE(reloaded.data().outcomes.isEmpty());
    // Deleting an outcome leaves the search reports alone.
    EXPECT_EQ(reloaded.data().searchReports.size(), 1);
}

TEST(MeasurementStore, MergeAddsNewIdsOnlyAndDropsReadingsWithoutAGoal)
{
    DataFolder folder;
    MeasurementStore store(folder.path("measurements.json"));
    const QUuid product = QSCore::newUuid();
    const MeasuredGoal storedGoal = Samples::goal(product);
    const GoalReading storedReading = reading(storedGoal, storedGoal.start);
    const ManualOutcome storedOutcome = outcome(product);
    ASSERT_TRUE(store.addGoal(storedGoal));
    ASSERT_TRUE(store.addReading(storedReading));
    ASSERT_TRUE(store.addOutcome(storedOutcome));

    // Everything already here: true, and the file is written again unchanged.
    const QByteArray before = folder.read("measurements.json");
    // Removing the file shows that merge writes even when it adds nothing, and the new bytes match
    // the earlier write exactly.
    QFile::remove(folder.path("measurements.json"));
    ASSERT_TRUE(store.merge(store.data()));
    EXPECT_EQ(folder.read("measurements.json"), before);

    const MeasuredGoal newGoal = Samples::goal(product, -3); // merged records are not checked
    // repeated reuses newGoal's id, so only the first record carrying that id is taken.
    MeasuredGoal repeated = newGoal;
    repeated.metric = QStringLiteral("second copy");
    // ofNewGoal has a through date before day0 and a value of -1, which would fail the add rules,
    // yet merge keeps it.
    const GoalReading ofNewGoal = reading(newGoal, day0.addingSeconds(-5 * day), -1);
    const GoalReading ofStoredGoal = reading(storedGoal, storedGoal.end);
    // homeless belongs to a goal that is not stored, so it is dropped.
    const GoalReading homeless = reading(Samples::goal(product), day0);
    GoalReading homelessTwin = ofStoredGoal;
    homelessTwin.id = homeless.id; // its id was claimed by the dropped reading
    const ManualOutcome newOutcome = outcome(product);
    const SearchReport newReport = report(product);
    // The incoming lists mix stored records, new ones and duplicates; records whose ids are
    // already stored are skipped.
    const MeasurementData incoming{
        .goals = {storedGoal, newGoal, repeated},
        .readings = {storedReading, homeless, ofNewGoal, homelessTwin, ofStoredGoal},
        .outcomes = {newOutcome, storedOutcome},
        .searchReports = {newReport, newReport},
    };
    ASSERT_TRUE(store.merge(incoming));
    // Existing records keep their place and new ones follow in incoming order, so newOutcome comes
    // after storedOutcome. ofNewGoal is kept because its goal arrives in the same merge, and the
    // doubled report collapses to one.
    const MeasurementData expected{
        .goals = {storedGoal, newGoal},
        .readings = {storedReading, ofNewGoal, ofStoredGoal},
        .outcomes = {storedOutcome, newOutcome},
        .searchReports = {newReport},
    };
    EXPECT_EQ(store.data(), expected);
    EXPECT_EQ(MeasurementStore(folder.path("measurements.json")).data(), expected);
}

TEST(MeasurementStore, FailedWriteKeepsTheDataAndTheNextChangeTriesAgain)
{
    DataFolder folder;
    // The store is built while the path is still free. A plain file is then put where the folder
    // must go, so the write cannot create that folder.
    MeasurementStore store(folder.path("blocked/measurements.json"));
    folder.write("blocked", "a file where the folder should be");
    const QUuid product = QSCore::newUuid();
    QSignalSpy changed(&store, &MeasurementStore::changed);
    // The failed write returns false, leaves the data as it was and emits no changed signal, but
    // saving stays on.
    EXPECT_FALSE(store.addGoal(Samples::goal(product)));
    ASSERT_TRUE(store.errorMessage());
    EXPECT_TRUE(store.errorMessage()->startsWith(u"Measurements could not be saved. ")) << store.errorMessage()->toStdString();
    EXPECT_TRUE(store.data().goals.isEmpty());
    EXPECT_TRUE(store.canSave());
    EXPECT_EQ(changed.count(), 0);

    // With the blocking file gone, the same call succeeds, so a failed write does not lock the
    // store.
    QFile::remove(folder.path("blocked"));
    ASSERT_TRUE(store.addGoal(Samples::goal(product)));
    EXPECT_EQ(store.data().goals.size(), 1);
    // A later success leaves the sentence for the main window to clear.
    EXPECT_TRUE(store.errorMessage()->startsWith(u"Measurements could not be saved. "));
}

} // namespace
