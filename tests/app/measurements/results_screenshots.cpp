// Pictures of the Results tab and its sheets for people to look at, made
// offscreen with sample measurements, in the light and the dark appearance:
//   app_tests --child results-screenshots <folder>

#include "agents/memory_secret_store.h"
#include "data/user_defaults.h"
#include "measurements/goal_card.h"
#include "measurements/goal_editor.h"
#include "measurements/measurement_store.h"
#include "measurements/outcome_editor.h"
#include "measurements/reading_editor.h"
#include "measurements/results_tab.h"
#include "measurements/search_card.h"
#include "measurements/search_console_view.h"
#include "measurements/disclosure_group.h"
#include "shell/appearance.h"
#include "tests/connectors/fake_service.h"
#include "tests/support/child_mode.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

using namespace Quillstar;

namespace {

// A fixed product id shared by every sample record and by the tab's product, so both appearance
// passes show the same product.
const QUuid productID("{6F1C2A4E-8B3D-4F2A-9C1E-2B7D5A8E9F01}");
// The number of seconds in one day, used to offset dates from now.
constexpr double day = 86400;

// Fills a store with two goals, two readings for the first goal, two outcomes and one search
// report. All dates are taken relative to the current time.
void writeSamples(MeasurementStore& store)
{
    const QSCore::Date now = QSCore::Date::now();
    const MeasuredGoal signups{.id = QSCore::newUuid(), .productID = productID, .metric = "signups", .target = 100,
                               .start = now.addingSeconds(-30 * day), .end = now.addingSeconds(60 * day)};
    const MeasuredGoal revenue{.id = QSCore::newUuid(), .productID = productID, .metric = "dollars of revenue",
                               .target = 2500, .start = now.addingSeconds(-10 * day), .end = now.addingSeconds(80 * day)};
    store.addGoal(signups);
    store.addGoal(revenue);
    store.addReading({QSCore::newUuid(), signups.id, now.addingSeconds(-20 * day), 18, "Stripe", "", now});
    store.addReading({QSCore::newUuid(), signups.id, now.addingSeconds(-2 * day), 47, "Stripe",
                      "After the Show HN post", now});
    store.addOutcome({QSCore::newUuid(), productID, "Landing page visits", 1840, "Hacker News", "Plausible",
                      now.addingSeconds(-9 * day), now.addingSeconds(-7 * day), "Front page for six hours", now});
    store.addOutcome({QSCore::newUuid(), productID, "Newsletter subscribers", 64, "", "Buttondown",
                      now.addingSeconds(-30 * day), now.addingSeconds(-1 * day), "", now});
    SearchReport report{.id = QSCore::newUuid(), .productID = productID, .property = "sc-domain:inkwell.app",
                        .account = "reader@inkwell-analytics.iam.gserviceaccount.com", .start = "2025-02-01",
                        .end = "2025-02-28", .fetchedAt = now, .days = {}};
    // Walks the report days from the 28th down to the 1st. Each count comes from a fixed formula:
    // for day 28, (28*37)%23 + 28/2 gives 1 + 14 = 15, and (28*53)%140 + 60 + 168 gives 84 + 228 =
    // 312.
    for (int d = 28; d >= 1; --d) {
        if (d == 9 || d == 10)
            continue; // days without data
        report.days.append({QDate(2025, 2, d).toString(Qt::ISODate), double((d * 37) % 23 + d / 2),
                            double((d * 53) % 140 + 60 + d * 6)});
    }
    store.addReport(report);
}

class Camera {
public:
    Camera(QString folder, QString suffix) : m_folder(std::move(folder)), m_suffix(std::move(suffix)) {}

    // Shows the widget, runs pending events and deferred deletes so the layout settles, then saves
    // a grab as name plus suffix. Any failed save leaves ok false for the rest of the run.
    void take(QWidget& widget, const char* name)
    {
        widget.show();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_ok &= widget.grab().save(QDir(m_folder).filePath(QString::fromLatin1(name) + m_suffix));
    }
    bool ok() const { return m_ok; }

private:
    QString m_folder;
    QString m_suffix;
    bool m_ok = true;
};

void takeAll(Camera& camera, const QString& scratch)
{
    // This store's file is never written, so the tab in its pass shows the empty state.
    MeasurementStore empty(QDir(scratch).filePath(QStringLiteral("empty.json")));
    MeasurementStore store(QDir(scratch).filePath(QStringLiteral("measurements.json")));
    // Both appearance passes share one scratch folder, so samples are written only on the first
    // pass. The second pass reuses them instead of adding copies with new ids.
    if (store.data().goals.isEmpty())
        writeSamples(store);
    UserDefaults defaults(QDir(scratch).filePath(QStringLiteral("defaults.json")));
    const auto secrets = std::make_shared<QSAgents::MemorySecretStore>();
    // Builds a services bundle around whichever store is being pictured. Every bundle shares the
    // same secret store and defaults.
    const auto services = [&](MeasurementStore& measurements) {
        return SearchConsoleServices{QSAgents::APIKeyStore(QStringLiteral("screenshots"), secrets), &defaults,
                                     &measurements};
    };
    Product product;
    product.id = productID;
    bool showGoal = false;
    // The show-goal flag reads and writes the local bool.
    const ResultsTab::Flag flag{[&] { return showGoal; }, [&](bool v) { showGoal = v; }};

    for (MeasurementStore* measurements : {&empty, &store}) {
        QScrollArea page;
        page.setWidgetResizable(true);
        // The empty page is shorter (520) than the filled one (1250), which has room for the cards
        // and the report.
        page.resize(760, measurements == &empty ? 520 : 1250);
        auto* tab = new ResultsTab(product, flag, services(*measurements));
        tab->setContentsMargins(24, 24, 24, 24);
        page.setWidget(tab);
        if (measurements == &store) {
            // Expands each goal card's history before the picture, so the readings are visible.
            for (GoalCard* card : tab->findChildren<GoalCard*>())
                if (card->history())
                    card->history()->setExpanded(true);
        }
        camera.take(page, measurements == &empty ? "results-empty" : "results");
    }

    // The editors get a save callback that returns false; only the typed field text matters for
    // the picture.
    GoalEditor goal(productID, [](const MeasuredGoal&) { return false; });
    QTest::keyClicks(goal.targetField(), "1,5");
    QTest::keyClicks(goal.metricField(), "Signups");
    camera.take(goal, "goal-editor");

    ReadingEditor reading(store.data().goals.first(), [](const GoalReading&) { return false; });
    QTest::keyClicks(reading.valueField(), "52");
    camera.take(reading, "reading-editor");

    OutcomeEditor outcome(productID, [](const ManualOutcome&) { return false; });
    QTest::keyClicks(outcome.valueField(), "-4");
    camera.take(outcome, "outcome-editor");

    TestSupport::FakeService service;
    QTemporaryDir keyFolder;
    const QString keyPath = QDir(keyFolder.path()).filePath(QStringLiteral("key.json"));
    QFile key(keyPath);
    key.open(QIODevice::WriteOnly);
    key.write(TestSupport::serviceAccountJSON().toUtf8());
    key.close();
    // The file picker callback returns the temporary key path, so the choose button gets a file
    // without opening a dialog.
    SearchConsoleView search(productID, services(store), nullptr, [&](QWidget*) { return std::optional(keyPath); });
    search.show();
    QTest::keyClicks(search.propertyField(), "sc-domain:inkwell.app");
    QTest::mouseClick(search.useSavedButton(), Qt::LeftButton);
    QTest::mouseClick(search.chooseButton(), Qt::LeftButton);
    search.form().loadSaved(); // no saved key: the sheet shows its sentence
    camera.take(search, "search-console");
}

// Runs as a child mode whose first argument is the output folder. It returns 2 if the folder is
// missing or cannot be made, 1 if any picture failed to save, and 0 otherwise.
const TestSupport::ChildMode resultsScreenshots("results-screenshots", [](const QStringList& arguments) {
    const QString folder = arguments.value(0);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return 2;
    Appearance::start();
    QTemporaryDir scratch;
    bool ok = true;
    // Each mode gets its own camera suffix, so the light and dark pictures of the same sheet sit
    // side by side in one folder.
    for (const Appearance::Mode mode : {Appearance::Mode::light, Appearance::Mode::dark}) {
        Appearance::apply(mode);
        Camera camera(folder, mode == Appearance::Mode::dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png"));
        takeAll(camera, scratch.path());
        ok &= camera.ok();
    }
    return ok ? 0 : 1;
});

} // namespace
