// Pictures of the product screen's tabs and sheets for people to look at,
// made offscreen with sample work, in the light and the dark appearance:
//   app_tests --child workspace-screenshots <folder>

#include "workspace/action_editor.h"
#include "workspace/action_row.h"
#include "workspace/product_view.h"

#include "data/action_store.h"
#include "data/product_store.h"
#include "host/router.h"
#include "research/plan_store.h"
#include "research/research_store.h"
#include "research/schedule_store.h"
#include "shell/appearance.h"

#include "tests/app/workspace/workspace_fixture.h"
#include "tests/support/child_mode.h"

#include <QApplication>
#include <QDir>

using namespace Quillstar;
using namespace WorkspaceTest;

namespace {

// The number of seconds in one day. add multiplies ages in days by it before calling
// addingSeconds.
constexpr double day = 86400;

struct SampleWork {
    // This body runs after every member below has been built, so the stores already exist. The
    // product is saved before any action that points at it.
    SampleWork()
    {
        // A single link with a fresh id, an empty second field and an App Store address.
        product.links = QList<ProductLink>{{QSCore::newUuid(), QString(), QStringLiteral("https://apps.apple.com/app/id1")}};
        product.details = QStringLiteral("Tide tables and trip plans for sea kayakers.");
        product.weeklyTime = QStringLiteral("3 hours");
        product.tessarynContext = QStringLiteral("Imported from Tessaryn.");
        products.save(product);
        const QSCore::Date now = QSCore::Date::now();
        // add makes an action created ageDays before now. For example, ageDays 12 gives now minus
        // 1,036,800 seconds. Every action gets a plan start ten days ago, so week numbers have a
        // fixed starting point.
        const auto add = [&](const char* title, const char* channel, std::optional<qint64> week, std::optional<qint64> priority,
                             double ageDays) {
            GrowthAction a = withPriority(action(product.id, title, channel, now.addingSeconds(-ageDays * day)), priority);
            a.week = week;
            a.planStart = now.addingSeconds(-10 * day);
            return a;
        };
        // The week-1, priority-1 action carries notes, a draft and a campaign link, which gives
        // the opened row and the editor content to draw.
        GrowthAction late = add("Answer three questions in the forum", "Sea Kayak Forum", 1, 1, 12);
        late.notes = QStringLiteral("Pick threads about tide planning.");
        late.draft = QStringLiteral("I built a tide planner after missing a slack tide twice.");
        late.campaignURL = QStringLiteral("https://tidepool.example/?utm_source=forum&utm_campaign=launch");
        actions.save(late);
        actions.save(add("Film a 20-second clip of the trip planner", "TikTok", 2, 2, 12));
        actions.save(add("Post the tide chart carousel", "Instagram", 3, std::nullopt, 12));
        actions.save(add("Write to the paddling club newsletter", "Email", std::nullopt, 3, 3));
        // Created 14 days ago and completed 2 days ago, so the plan shows one finished item next
        // to the open ones.
        GrowthAction done = add("Set up the landing page", "Website", 1, 2, 14);
        done.isComplete = true;
        done.completedAt = now.addingSeconds(-2 * day);
        actions.save(done);
        // One finding is planned and the other keeps its default status, so the channels tab shows
        // both states.
        research.save(ResearchTest::finding(product.id, "Sea Kayak Forum", ResearchStatus::planned));
        research.save(ResearchTest::finding(product.id, "Paddle Instagram"));
    }

    // route is declared first because members are built in declaration order, and the stores below
    // take file paths inside route.folder.
    ResearchTest::VendorRoute route;
    Product product = ResearchTest::product();
    Router router;
    ProductStore products{route.folder.path("products.json")};
    ActionStore actions{route.folder.path("actions.json")};
    ResearchStore research{route.folder.path("research.json")};
    // PlanStore is built without a file path, unlike the other stores.
    PlanStore plans;
    ScheduleStore schedules{route.folder.path("schedules.json")};
};

// Returns 2 when no folder argument is given, 1 if any picture fails to save, and 0 otherwise.
// Each of the two modes yields three tab pictures and one editor picture, for eight files.
const TestSupport::ChildMode screenshots("workspace-screenshots", [](const QStringList& arguments) {
    if (arguments.isEmpty())
        return 2;
    const QDir folder(arguments.front());
    // Appearance::start runs once before the per-mode calls to apply.
    Appearance::start();
    SampleWork work;
    bool ok = true;
    for (const Appearance::Mode mode : {Appearance::Mode::light, Appearance::Mode::dark}) {
        Appearance::apply(mode);
        const QString suffix = mode == Appearance::Mode::dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png");
        for (const ProductTab tab : {ProductTab::plan, ProductTab::channels, ProductTab::details}) {
            // The router's tab is changed before each new view is built, so every tab gets its own
            // freshly built view.
            work.router.setTab(tab);
            // The callbacks for opening a URL and for the string action do nothing. The clock is
            // Date::now.
            ProductView view(work.product,
                             {&work.router, &work.actions, &work.research, &work.plans, work.route.settings.get(), &work.route.usage,
                              &work.schedules},
                             work.products, {[](const QUrl&) {}, [](const QString&) {}, &QSCore::Date::now});
            // A fixed size gives every picture the same dimensions in both modes.
            view.resize(900, 820);
            view.show();
            QCoreApplication::processEvents();
            // The first row open, to show its details.
            if (auto* row = view.findChild<ActionRow*>(); row && tab == ProductTab::plan)
                row->open();
            // Several passes let work that opening the row queued run before the grab.
            for (int pass = 0; pass < 5; ++pass)
                QCoreApplication::processEvents();
            // Pictures are named "workspace-", then the lowercased tab title, then the mode
            // suffix. Using &= means one failed save marks the run failed while the remaining
            // pictures are still written.
            ok &= view.grab().save(folder.filePath(QStringLiteral("workspace-") + title(tab).toLower() + suffix), "PNG");
        }
        // The editor opens on whatever action the store lists first, with no-op callbacks, so it
        // only draws.
        ActionEditor editor({work.actions.actions().front(), false, work.product.website, [] {}, [](const GrowthAction&) {},
                             [](QWidget*, const QString&, const QString&, std::function<void(QString)>) {}});
        editor.show();
        QCoreApplication::processEvents();
        ok &= editor.grab().save(folder.filePath(QStringLiteral("workspace-action-editor") + suffix), "PNG");
    }
    return ok ? 0 : 1;
});

} // namespace
