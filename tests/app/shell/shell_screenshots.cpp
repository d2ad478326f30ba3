// Pictures of the shell's windows for people to look at, made offscreen:
//   app_tests --child shell-screenshots <folder>
// scripts/screenshots runs it.

#include "app/shell/appearance.h"
#include "app/shell/error_alert.h"
#include "app/shell/main_window.h"
#include "app/shell/quillstar_app.h"
#include "app/shell/root_view.h"
#include "app/shell/update_window.h"
#include "core/uuid.h"
#include "tests/support/child_mode.h"
#include "update_test_support.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTemporaryDir>
#include <QTest>

using namespace Quillstar;

namespace {

// A product with a fresh id, the given name and site, and a fixed audience and goal.
Product sample(const QString& name, const QString& website)
{
    Product p;
    p.id = QSCore::newUuid();
    p.name = name;
    p.website = website;
    p.audience = QStringLiteral("Indie makers");
    p.goal = QStringLiteral("100 signups in 90 days");
    return p;
}

bool save(QWidget* widget, const QString& folder, const char* name)
{
    // Pending events run before grabbing so the picture shows the latest state; the result is
    // false when the PNG cannot be written.
    QCoreApplication::processEvents();
    return widget->grab().save(QDir(folder).filePath(QString::fromLatin1(name)), "PNG");
}

// The update window in each of its states, over a controller that fetches nothing.
bool updateWindows(const QString& folder)
{
    // A delegate that agrees to show every scheduled update and ignores every notice it gets.
    struct Quiet : UpdateController::Delegate {
        bool supportsGentleScheduledUpdateReminders() const override { return true; }
        bool shouldHandleShowingScheduledUpdate(const UpdateItem&, bool) override { return true; }
        void willHandleShowingUpdate(bool, const UpdateItem&) override {}
        void didReceiveUserAttention(const UpdateItem&) override {}
        void willFinishUpdateSession() override {}
    } delegate;
    // Filled in by the interface factory when the controller builds its window; the show calls
    // below rely on that having happened in the constructor.
    UpdateWindow* window = nullptr;
    // The fetcher never calls back, so no check ever gets an answer and the window stays in
    // whatever state it is set to.
    UpdateController controller({}, [](const QUrl&, qint64, std::function<void(FetchReply)>) {}, delegate,
        [&](UpdateController& c) {
            auto made = std::make_unique<UpdateWindow>(c);
            window = made.get();
            return made;
        });
    UpdateItem item;
    item.displayVersion = QStringLiteral("2.1");
    // Each save is combined with &=, so one failure fails the run while the other pictures are
    // still written.
    bool ok = true;
    window->showChecking();
    ok &= save(window, folder, "update-checking.png");
    window->showUpdate(item, QStringLiteral("2.0"));
    ok &= save(window, folder, "update-available.png");
    window->showDownloaded(QStringLiteral("/home/user/Downloads/quillstar_2.1_amd64.deb"));
    ok &= save(window, folder, "update-downloaded.png");
    window->showError(UpdateError(UpdateError::Case::signatureInvalid));
    ok &= save(window, folder, "update-error.png");
    return ok;
}

// Exit codes: 2 when the folder argument is missing or cannot be made or the temporary data folder
// is invalid, 1 when any picture failed, 0 otherwise.
const TestSupport::ChildMode screenshots("shell-screenshots", [](const QStringList& arguments) {
    const QString folder = arguments.value(0);
    QTemporaryDir data;
    if (folder.isEmpty() || !QDir().mkpath(folder) || !data.isValid())
        return 2;
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quillstar/quillstar.svg")));
    InfoList list = InfoList::built();
    list.developmentDataDirectory = data.path();
    InfoList::setMain(list);
    {
        ProductStore store;
        for (const auto& [name, site] : {std::pair{"Inkwell", "https://inkwell.app"}, {"Lanternfish", "https://lanternfish.io"},
                 {"Quokka Notes", "https://quokkanotes.com"}})
            store.save(sample(QString::fromLatin1(name), QString::fromLatin1(site)));
    }

    QuillstarApp::Options options;
    options.trayIcon = false;
    options.updates.firstScheduledCheck = std::nullopt;
    QuillstarApp app(options);
    MainWindow* window = app.openMainWindow();
    bool ok = QTest::qWaitForWindowExposed(window);
    ok &= save(window, folder, "main-overview.png");

    Router& router = *app.environment().router;
    // Selects the second product the store lists and shows its channels tab.
    router.setSelection(SidebarItem::product(app.environment().store->products().at(1).id));
    router.setTab(ProductTab::channels);
    ok &= save(window, folder, "main-product.png");

    router.setSheet(AppSheet::product(app.environment().store->products().at(1)));
    // A short wait so the sheet dialog is up before it is grabbed; the sheet is cleared afterwards
    // so it is not in later pictures.
    QTest::qWait(10);
    ok &= save(window->rootView()->sheetDialog(), folder, "sheet-placeholder.png");
    router.setSheet(std::nullopt);

    router.setErrorMessage(QStringLiteral("Tessaryn's database was not found on this computer."));
    QTest::qWait(10);
    // If there is no error alert, nothing is saved and the run is marked failed.
    ok &= window->rootView()->errorAlert() && save(window->rootView()->errorAlert(), folder, "error-alert.png");

    ok &= updateWindows(folder);

    // The dark look that a development build can be forced into.
    Appearance::apply(Appearance::Mode::dark);
    // Going back to the overview after the switch makes the last picture the overview in the dark
    // look.
    router.setSelection(SidebarItem::overview());
    ok &= save(window, folder, "main-dark.png");
    return ok ? 0 : 1;
});

} // namespace
