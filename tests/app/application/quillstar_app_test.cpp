/*
 * Drives the whole Quillstar application through its real windows, menus and file panels, over the
 * ShellAppTest fixture. Each test seeds the data folder, calls start(), and then checks both the
 * stores and the bytes left on disk. Helpers answer the next modal file panel from a timer, wait
 * until a progress dialog vanishes, and read a file. The cases cover five things: damaged store
 * files reported one alert at a time, a deletion stopped by a damaged store, export and restore
 * into a second data folder, the Markdown report, and the overview in light and dark. app.reset()
 * closes the app, so the next start() reads the folder afresh.
 */
#include "application/quillstar_app.h"

#include "shell/appearance.h"
#include "shell/data_settings_view.h"
#include "shell/error_alert.h"
#include "shell/goal_progress_view.h"
#include "shell/product_card.h"
#include "shell/root_view.h"
#include "shell/settings_window.h"
#include "kit/stat_tile.h"
#include "work_export/work_restore.h"

#include "core/uuid.h"
#include "data/json_store.h"
#include "tests/app/shell/shell_app_fixture.h"
#include "tests/support/event_wait.h"
#include "tests/support/sample_records.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Quillstar;
using namespace ShellTests;

namespace {

// Not valid JSON, so every store given it fails to load; the tests then check that the file is
// left byte for byte.
constexpr auto damaged = "{ damaged";

// Answers the next file panel with `path` once it is up (it runs its own
// event loop, in which this timer fires).
void answerNextPanel(const QString& path)
{
    // A QFileDialog runs its own modal loop, so the answer must be armed before the menu command
    // or click that opens it. The timer is parented to qApp so it outlives any window.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, path] {
        auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Keeps polling with each turn of the loop until a visible file panel is the active modal
        // widget.
        if (!panel || !panel->isVisible())
            return;
        // Stopped and deleted on the first hit, so each call answers only one panel.
        poll->stop();
        poll->deleteLater();
        panel->selectFile(path);
        // QFileDialog declares accept as protected, so it is called through the public QDialog
        // slot, which still dispatches to the file dialog's override.
        static_cast<QDialog*>(panel)->accept();
    });
    poll->start(0);
}

// Runs the event loop until the work command under way is done, which is
// when its busy indicator goes.
bool workDone()
{
    // A running work command shows a QProgressDialog, so the command is over once no such widget
    // exists.
    return TestSupport::processEventsUntil([] {
        const QWidgetList widgets = QApplication::allWidgets();
        return std::none_of(widgets.cbegin(), widgets.cend(), [](QWidget* w) { return qobject_cast<QProgressDialog*>(w); });
    });
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty bytes, so a comparison fails instead of
    // throwing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class QuillstarAppTest : public ShellAppTest {
protected:
    RootView* root() { return app->mainWindow()->findChild<RootView*>(); }

    // Some work of the product in every store.
    void addWork(const Product& product)
    {
        // Adds one action, one finding with a source URL, a goal running from a day ago to thirty
        // days ahead with a reading of 40, and one schedule. The overview test relies on these:
        // the reading of 40 shows as "40 of 100 Signups".
        AppEnvironment env = environment();
        const QSCore::Date now = QSCore::Date::now();
        ASSERT_TRUE(env.actions->save(Samples::action(product.id, QStringLiteral("Show HN"), {.createdAt = now})));
        ResearchFinding finding = Samples::finding(product.id, QStringLiteral("Indie Hackers"));
        finding.sourceURL = QStringLiteral("https://www.indiehackers.com");
        ASSERT_TRUE(env.research->save(finding));
        MeasuredGoal goal = Samples::goal(product.id);
        goal.start = now.addingSeconds(-Samples::day);
        goal.end = now.addingSeconds(30 * Samples::day);
        ASSERT_TRUE(env.measurements->addGoal(goal));
        ASSERT_TRUE(env.measurements->addReading(Samples::reading(goal, 40, now)));
        ProductSchedule schedule{.productID = product.id, .weekdays = {2}, .hour = 9, .enabled = true};
        ASSERT_TRUE(env.schedules->save(schedule));
    }
};

TEST_F(QuillstarAppTest, EveryStoresErrorReachesTheAlertInOrder)
{
    // All five store files are damaged before start, so each store reports a load error.
    for (const char* file : {"products.json", "actions.json", "research.json", "measurements.json", "schedules.json"})
        writeFile(QString::fromLatin1(file), damaged);
    start();
    // Two more errors, from the plan store and the shell, join the queue after start.
    environment().plans->reportError(QStringLiteral("No plan."));
    router().setErrorMessage(QStringLiteral("Shell."));

    QStringList titles;
    // Capped at ten so a queue that never empties still ends the loop; the loop stops at the first
    // turn with no alert.
    for (int shown = 0; shown < 10; ++shown) {
        settle();
        ErrorAlert* alert = root()->errorAlert();
        if (!alert)
            break;
        titles.append(alert->title());
        // Accepting the current alert lets the next queued error show.
        alert->accept();
    }
    settle();
    // The plan error, though reported last but one, appears between research and results, so the
    // order is fixed by source and not by the time of the report. The shell's error comes last.
    EXPECT_EQ(titles, (QStringList{"Unable to save", "Unable to save action", "Research", "Plan", "Results", "Schedule",
                                   "Quillstar"}));
    // Loading must never rewrite a damaged file.
    for (const char* file : {"products.json", "actions.json", "research.json", "measurements.json", "schedules.json"})
        EXPECT_EQ(readFile(dataFile(QString::fromLatin1(file))), QByteArray(damaged)) << file;
}

TEST_F(QuillstarAppTest, DeletingAProductWithADamagedStoreStopsWithItsSentenceAndLosesNothing)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    storeProducts({inkwell});
    start();
    addWork(inkwell);
    const QString propertyKey = QString::fromLatin1(searchPropertyKeyPrefix) + QSCore::uuidText(inkwell.id);
    // A stored search property for the product; deletion would remove it, so its survival at the
    // end shows that nothing was deleted.
    defaults->set(propertyKey, QStringLiteral("sc-domain:inkwell.example"));
    // Without a schedule, whose step runs before the actions', nothing goes.
    ASSERT_TRUE(environment().schedules->delete_(inkwell.id));
    // The app is closed before actions.json is damaged, so the next start reads the damaged file.
    app.reset();
    settle();
    writeFile(QStringLiteral("actions.json"), damaged);
    // Snapshots every JSON file to compare bytes after the failed deletion.
    QMap<QString, QByteArray> before;
    for (const QString& file : QDir(folder.path()).entryList({QStringLiteral("*.json")}, QDir::Files))
        before[file] = readFile(dataFile(file));

    start();
    // The load error is cleared, so the alert checked later can come only from the deletion.
    ASSERT_TRUE(environment().actions->errorMessage());
    environment().actions->clearErrorMessage();
    settle();
    router().setDeleting(inkwell);
    settle();
    auto* remove = app->mainWindow()->findChild<QPushButton*>(QStringLiteral("deleteProduct"));
    ASSERT_TRUE(remove);
    QTest::mouseClick(remove, Qt::LeftButton);
    settle();

    // The deletion stops at the actions step and shows that store's own sentence.
    ASSERT_TRUE(root()->errorAlert());
    EXPECT_EQ(root()->errorAlert()->title(), QStringLiteral("Unable to save action"));
    EXPECT_EQ(root()->errorAlert()->message(), environment().actions->errorMessage());
    // The product, its finding, its goal and its default all remain.
    EXPECT_EQ(environment().store->products(), QList<Product>{inkwell});
    EXPECT_EQ(environment().research->findings().size(), 1);
    EXPECT_EQ(environment().measurements->data().goals.size(), 1);
    EXPECT_TRUE(defaults->contains(propertyKey));
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // settings.json is left out of the comparison; every other JSON file must match its bytes
        // from before.
        if (it.key() != QStringLiteral("settings.json"))
            EXPECT_EQ(readFile(dataFile(it.key())), it.value()) << it.key().toStdString();
    }
}

TEST_F(QuillstarAppTest, ExportThenRestoreIntoAnotherFolderThroughTheCommands)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    storeProducts({inkwell});
    start();
    addWork(inkwell);
    const AppEnvironment source = environment();
    const QList<GrowthAction> actions = source.actions->actions();
    const QList<ResearchFinding> findings = source.research->findings();
    const MeasurementData measurements = source.measurements->data();
    // Copied, because a restore switches schedules off and the expected value is changed at the
    // end.
    ProductSchedule schedule = source.schedules->schedules().first();

    QTemporaryDir elsewhere;
    const QString exported = QDir(elsewhere.path()).filePath(QStringLiteral("Quillstar.json"));
    // Armed before the command, because the export panel blocks until it is answered.
    answerNextPanel(exported);
    menuAction(app->mainWindow(), QStringLiteral("Export Work…"))->trigger();
    // Waits for either outcome, so a failed export ends the wait too.
    ASSERT_TRUE(TestSupport::processEventsUntil([&] { return QFile::exists(exported) || router().errorMessage(); }));
    ASSERT_FALSE(router().errorMessage()) << router().errorMessage()->toStdString();
    // The export's data object must embed all five stores.
    const QJsonObject archive = QJsonDocument::fromJson(readFile(exported)).object().value(QStringLiteral("data")).toObject();
    for (const char* embedded : {"products", "actions", "research", "measurements", "schedules"})
        EXPECT_TRUE(archive.contains(QLatin1StringView(embedded))) << embedded;

    // Another data folder: a fresh start there, then the restore from the Data tab.
    app.reset();
    settle();
    // Points the development data directory at an empty folder, so the next start begins with no
    // products.
    QTemporaryDir other;
    InfoList list = InfoList::main();
    list.developmentDataDirectory = other.path();
    InfoList::setMain(list);
    start();
    ASSERT_TRUE(environment().store->products().isEmpty());
    app->showSettings();
    settle();
    DataSettingsView* data = app->settingsWindow()->dataTab();
    // With no products, there is nothing to report.
    EXPECT_FALSE(data->reportButton()->isEnabled());
    answerNextPanel(exported);
    QTest::mouseClick(data->restoreButton(), Qt::LeftButton);
    ASSERT_TRUE(workDone());
    settle();
    // The settings window is gone before the restore confirmation shows on the main window.
    EXPECT_FALSE(app->settingsWindow() && app->settingsWindow()->isVisible());
    ASSERT_TRUE(router().restore());
    QDialog* confirmation = root()->restoreConfirmation();
    ASSERT_TRUE(confirmation);
    auto* box = qobject_cast<QMessageBox*>(confirmation);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QString::fromUtf8(WorkRestore::confirmationTitle));
    EXPECT_TRUE(box->informativeText().endsWith(
        QStringLiteral(" will be added. Everything already on this computer is kept as it is. "
                       "Restored research schedules are switched off.")));
    QTest::mouseClick(confirmation->findChild<QPushButton*>(QStringLiteral("restore")), Qt::LeftButton);
    ASSERT_TRUE(workDone());
    settle();

    EXPECT_FALSE(router().restore());
    EXPECT_FALSE(root()->restoreConfirmation());
    EXPECT_FALSE(router().errorMessage());
    EXPECT_EQ(environment().store->products(), QList<Product>{inkwell});
    EXPECT_EQ(environment().actions->actions(), actions);
    EXPECT_EQ(environment().research->findings(), findings);
    EXPECT_EQ(environment().measurements->data(), measurements);
    // A restore switches schedules off, so the expected schedule differs from the source only in
    // enabled.
    schedule.enabled = false;
    EXPECT_EQ(environment().schedules->schedules(), QList<ProductSchedule>{schedule});
    // After the restore the sidebar selects the restored product.
    EXPECT_EQ(router().selection(), SidebarItem::product(inkwell.id));

    // The same export again adds nothing, and says so; cancelling the
    // confirmation changes nothing either.
    answerNextPanel(exported);
    // Cancelling the confirmation leaves no pending restore and no error.
    menuAction(app->mainWindow(), QStringLiteral("Restore from Export…"))->trigger();
    ASSERT_TRUE(workDone());
    settle();
    ASSERT_TRUE(root()->restoreConfirmation());
    root()->restoreConfirmation()->reject();
    settle();
    EXPECT_FALSE(router().restore());
    EXPECT_FALSE(router().errorMessage());
    answerNextPanel(exported);
    menuAction(app->mainWindow(), QStringLiteral("Restore from Export…"))->trigger();
    ASSERT_TRUE(workDone());
    settle();
    QTest::mouseClick(root()->restoreConfirmation()->findChild<QPushButton*>(QStringLiteral("restore")), Qt::LeftButton);
    ASSERT_TRUE(workDone());
    settle();
    // A second restore of the same export adds nothing and reports WorkRestore::nothingNew; the
    // actions stay as they were.
    EXPECT_EQ(router().errorMessage(), QString::fromUtf8(WorkRestore::nothingNew));
    EXPECT_EQ(environment().actions->actions(), actions);

    // A file that is no export: its sentence, and no confirmation.
    router().setErrorMessage(std::nullopt);
    const QString notAnExport = QDir(elsewhere.path()).filePath(QStringLiteral("notes.json"));
    QFile notes(notAnExport);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not json");
    notes.close();
    answerNextPanel(notAnExport);
    menuAction(app->mainWindow(), QStringLiteral("Restore from Export…"))->trigger();
    ASSERT_TRUE(workDone());
    settle();
    EXPECT_TRUE(router().errorMessage());
    EXPECT_FALSE(router().restore());
    EXPECT_FALSE(root()->restoreConfirmation());
    // The app closes while the temporary folders still exist; they are removed when the test's
    // scope ends.
    app.reset();
}

TEST_F(QuillstarAppTest, TheReportIsSavedFromTheMenuAndAFailureReachesTheAlert)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    storeProducts({inkwell});
    start();
    addWork(inkwell);
    QTemporaryDir elsewhere;
    const QString report = QDir(elsewhere.path()).filePath(QStringLiteral("report.md"));
    answerNextPanel(report);
    menuAction(app->mainWindow(), QStringLiteral("Export Report…"))->trigger();
    // The report is saved without a progress dialog, so settle() is enough here.
    settle();
    EXPECT_FALSE(router().errorMessage());
    const QByteArray text = readFile(report);
    // The report names the product and the finding's title.
    EXPECT_TRUE(text.contains("Inkwell")) << text.constData();
    EXPECT_TRUE(text.contains("Indie Hackers")) << text.constData();

    // A folder that does not exist cannot take the report.
    answerNextPanel(QDir(elsewhere.path()).filePath(QStringLiteral("missing/report.md")));
    app->showSettings();
    settle();
    DataSettingsView* data = app->settingsWindow()->dataTab();
    // Enabled now that a product exists, unlike the empty folder in the restore test.
    ASSERT_TRUE(data->reportButton()->isEnabled());
    QTest::mouseClick(data->reportButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(router().errorMessage());
    // On a failed report the settings window stays open, unlike a restore.
    EXPECT_TRUE(app->settingsWindow()->isVisible());
}

TEST_F(QuillstarAppTest, TheOverviewShowsChannelsToReviewAndGoalBars)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    const Product lantern = product(QStringLiteral("Lanternfish"));
    storeProducts({inkwell, lantern});
    start();
    addWork(inkwell);
    settle();
    QWidget* overview = root()->detail();
    ASSERT_EQ(overview->objectName(), QStringLiteral("overview"));
    bool tileShown = false;
    for (StatTile* tile : overview->findChildren<StatTile*>()) {
        if (tile->title() == QStringLiteral("Channels to review")) {
            tileShown = true;
            // Only Inkwell has work, and its single finding gives a count of 1.
            EXPECT_EQ(tile->value(), 1);
        }
    }
    EXPECT_TRUE(tileShown);
    QStringList cards;
    for (ProductCard* card : overview->findChildren<ProductCard*>())
        cards.append(card->accessibleName());
    // The cards follow the stored product order, and each is named "Open" plus the product name.
    EXPECT_EQ(cards, (QStringList{"Open Inkwell", "Open Lanternfish"}));
    const QList<GoalProgressView*> bars = overview->findChildren<GoalProgressView*>();
    // Only Inkwell has a goal, so there is one bar; its reading of 40 out of 100 gives 0.4.
    ASSERT_EQ(bars.size(), 1);
    EXPECT_DOUBLE_EQ(bars.first()->fraction(), 0.4);
    EXPECT_EQ(bars.first()->label(), QStringLiteral("40 of 100 Signups"));

    // Appearance::apply changes the application palette and style, so both are saved and put back
    // for later tests.
    const QPalette before = QApplication::palette();
    const QString styleName = QApplication::style()->name();
    // Set QUILLSTAR_SCREENSHOTS to a folder to keep the pictures.
    const QString shots = qEnvironmentVariable("QUILLSTAR_SCREENSHOTS");
    for (const Appearance::Mode mode : {Appearance::Mode::light, Appearance::Mode::dark}) {
        Appearance::apply(mode);
        settle();
        // Each mode must render to a non-null image; it is saved only when QUILLSTAR_SCREENSHOTS
        // names a folder.
        const QImage image = app->mainWindow()->grab().toImage();
        EXPECT_FALSE(image.isNull());
        if (!shots.isEmpty())
            image.save(QDir(shots).filePath(mode == Appearance::Mode::light ? QStringLiteral("overview-light.png")
                                                                            : QStringLiteral("overview-dark.png")));
    }
    QApplication::setStyle(styleName);
    QApplication::setPalette(before);
}

} // namespace
