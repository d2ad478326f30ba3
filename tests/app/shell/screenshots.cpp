// Pictures of the application's windows for people to look at, made
// offscreen with sample work, in the light and the dark appearance:
//   app_tests --child screenshots <folder>
// scripts/screenshots runs it.

#include "ai_settings/ai_settings_form.h"
#include "ai_settings/ai_settings_view.h"
#include "shell/appearance.h"
#include "shell/error_alert.h"
#include "feedback/feedback_sheet.h"
#include "feedback/feedback_sheet_model.h"
#include "shell/main_window.h"
#include "application/quillstar_app.h"
#include "data/action_store.h"
#include "data/product_store.h"
#include "shell/root_view.h"
#include "shell/settings_window.h"
#include "kit/sheet_scaffold.h"
#include "kit/symbol.h"
#include "updates/update_window.h"
#include "core/uuid.h"
#include "data/user_defaults.h"
#include "tests/support/event_wait.h"
#include "tests/app/ai_settings/ai_settings_view_fixture.h"
#include "tests/support/child_mode.h"
#include "tests/app/updates/update_test_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QIcon>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Quillstar;

namespace {

constexpr double day = 86400;

QByteArray sampleIcon()
{
    QImage image(128, 128, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 128, 128);
    gradient.setColorAt(0, QColor(0x1F, 0x2A, 0x44));
    gradient.setColorAt(1, QColor(0x3B, 0x5B, 0x92));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(0xFF, 0xC8, 0x57));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(64, 58), 26, 26);
    painter.setBrush(QColor(0x8F, 0xD3, 0xFF));
    painter.drawRect(0, 88, 128, 40);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Four products, one with its own icon, and a plan under way: some actions
// overdue, some due this week, some later, two done.
void writeSampleWork(const QString& folder)
{
    ProductStore products(QDir(folder).filePath(QStringLiteral("products.json")));
    ActionStore actions(QDir(folder).filePath(QStringLiteral("actions.json")));
    const QSCore::Date now = QSCore::Date::now();
    auto product = [&](const char* name, const char* website, std::optional<QByteArray> icon = std::nullopt) {
        Product p{QSCore::newUuid(), QString::fromUtf8(name), QString::fromUtf8(website), QStringLiteral("Indie makers"),
            QStringLiteral("100 signups in 90 days")};
        p.iconPNG = icon;
        products.save(p);
        return p;
    };
    const Product lumen = product("Lumen Notes", "https://lumennotes.app");
    const Product harbor = product("Harbor", "https://harbor.dev/app", sampleIcon());
    const Product ledger = product("Pocket Ledger", "");
    product("Tide Timer", "tidetimer.com");

    const QSCore::Date planStart = now.addingSeconds(-9 * day);
    auto action = [&](const Product& p, const char* title, const char* channel, std::optional<qint64> week,
                      std::optional<qint64> priority, bool done = false) {
        GrowthAction a{QSCore::newUuid(), p.id, QString::fromUtf8(title), QString::fromUtf8(channel), {}, done, planStart};
        a.week = week;
        a.priority = priority;
        if (done)
            a.completedAt = now.addingSeconds(-2 * day);
        actions.save(a);
    };
    action(lumen, "Post a launch thread with three screenshots of the quick capture flow", "Mastodon", 1, 1);
    action(lumen, "Answer five questions about note-taking on a Q&A site", "Stack Exchange", 2, 2);
    action(harbor, "Write a tutorial about self-hosting previews", "Dev.to", 2, 1);
    action(harbor, "Submit to a weekly newsletter about developer tools", "Newsletters", std::nullopt, 2);
    action(ledger, "Share the budgeting template in a personal finance community", "Reddit", 1, 3);
    action(ledger, "Record a 60-second walkthrough", "YouTube Shorts", 3, 1);
    action(lumen, "Ask early users for a short testimonial", "", 4, std::nullopt);
    action(harbor, "Reply to every comment on the launch post", "Hacker News", std::nullopt, std::nullopt);
    action(lumen, "Pitch a guest post to a productivity blog", "Blogs", 3, 2);
    action(ledger, "Set up the landing page analytics", "Website", 1, 1, true);
    action(lumen, "Write the launch announcement", "Blog", 1, 1, true);
}

class Camera {
public:
    Camera(QString folder, QString suffix) : m_folder(std::move(folder)), m_suffix(std::move(suffix)) {}

    void take(QWidget* widget, const char* name)
    {
        if (!widget) {
            m_ok = false;
            std::fprintf(stderr, "screenshots: nothing to take for %s\n", name);
            return;
        }
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        const QString path = QDir(m_folder).filePath(QString::fromLatin1(name) + m_suffix);
        m_ok &= widget->grab().save(path, "PNG");
    }

    bool ok() const { return m_ok; }

private:
    QString m_folder;
    QString m_suffix;
    bool m_ok = true;
};

// The application on a data folder of its own, as a user would start it.
struct RunningApp {
    explicit RunningApp(const QString& folder) : defaults(QDir(folder).filePath(QStringLiteral("settings.json")))
    {
        InfoList list = InfoList::built();
        list.developmentDataDirectory = folder;
        list.updateFeedURL.clear();
        InfoList::setMain(list);
        QuillstarApp::Options options;
        options.trayIcon = false;
        options.updates.firstScheduledCheck = std::nullopt;
        options.defaults = &defaults;
        // Nothing answers here: the feedback sheet shows its form.
        options.feedbackBase = QUrl(QStringLiteral("http://127.0.0.1:1"));
        app = std::make_unique<QuillstarApp>(options);
        window = app->openMainWindow();
        exposed = QTest::qWaitForWindowExposed(window);
    }
    ~RunningApp()
    {
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Router& router() { return *app->environment().router; }
    RootView* root() { return window->rootView(); }

    UserDefaults defaults;
    std::unique_ptr<QuillstarApp> app;
    MainWindow* window = nullptr;
    bool exposed = false;
};

void firstRun(Camera& camera)
{
    QTemporaryDir folder;
    RunningApp running(folder.path());
    camera.take(running.exposed ? running.window : nullptr, "main-welcome");
}

void withWork(Camera& camera)
{
    QTemporaryDir folder;
    writeSampleWork(folder.path());
    RunningApp running(folder.path());
    Router& router = running.router();
    const QList<Product> products = running.app->environment().store->products();
    camera.take(running.window, "main-overview");

    // The whole overview, as it scrolls.
    running.window->resize(1100, 1400);
    camera.take(running.window, "main-overview-full");
    running.window->resize(MainWindow::defaultWidth, MainWindow::defaultHeight);

    router.setSelection(SidebarItem::product(products.at(1).id));
    camera.take(running.window, "main-product");
    router.setSelection(SidebarItem::overview());

    router.setSheet(AppSheet::product(products.at(1)));
    camera.take(running.root()->sheetDialog(), "sheet-not-available");
    router.setSheet(std::nullopt);

    router.setFeedbackShown(true);
    auto* feedback = running.window->findChild<FeedbackSheet*>();
    if (feedback) {
        if (auto* message = feedback->findChild<QPlainTextEdit*>())
            message->setPlainText(QStringLiteral("It would help to export a single product's plan as a checklist."));
    }
    camera.take(feedback, "feedback");
    router.setFeedbackShown(false);

    router.setDeleting(products.at(0));
    camera.take(running.window->findChild<QMessageBox*>(QStringLiteral("deleteConfirmation")), "delete-confirmation");
    router.setDeleting(std::nullopt);

    router.setErrorMessage(QStringLiteral("Tessaryn's database was not found on this computer."));
    camera.take(running.root()->errorAlert(), "error-alert");
    if (ErrorAlert* alert = running.root()->errorAlert())
        alert->accept();

    running.app->showSettings();
    camera.take(running.app->settingsWindow(), "settings");
    running.app->settingsWindow()->close();
}

// The AI tab with an API-key connection for research, a command-line agent
// for planning, and a connection test that has run: as it opens, after the
// test (the window grown), and the whole form before it.
void aiSettings(Camera& camera)
{
    using AISettingsTest::at;
    const QList<AIUsageRecord> records = {
        {QSCore::newUuid(), at("2025-03-03T09:00:00Z"), QStringLiteral("anthropic.apiKey"), QStringLiteral("claude-test-model"),
         182000, 24000, 0.906},
        {QSCore::newUuid(), at("2025-03-12T15:30:00Z"), QStringLiteral("anthropic.apiKey"), QStringLiteral("claude-test-model"),
         240000, 31000, 1.185},
    };
    AISettingsViewTest::Bench bench(QSCore::Json::encode(records));
    bench.saveKey("anthropic", "sk-ant-screenshot");
    const bool saved = !bench.settings.save({QStringLiteral("anthropic.apiKey"), QStringLiteral("claude-test-model"), {}, 20.0, 3.0, 15.0},
                                            QStringLiteral("anthropic.plan"))
        && !bench.settings.savePlanning({QStringLiteral("openAI.plan"), QStringLiteral("gpt-test"), {}, {}, {}, {}});
    ProductStore products(bench.folder.filePath(QStringLiteral("products.json")));
    auto* view = new AISettingsView(bench.settings, bench.usage);
    SettingsWindow window(products, bench.defaults, view);
    window.present();
    const auto listsLoaded = [view] {
        return view->researchPicker() && !view->researchPicker()->model()->loading() && view->planningPicker()
            && !view->planningPicker()->model()->loading();
    };
    const bool ready = saved && QTest::qWaitForWindowExposed(&window) && TestSupport::processEventsUntil(listsLoaded);
    camera.take(ready ? &window : nullptr, "settings-ai");
    window.resize(SettingsWindow::width, 1100);
    camera.take(&window, "settings-ai-full");
    window.resize(SettingsWindow::width, SettingsWindow::minimumHeight);

    // The connection chooser open, with its group titles.
    QComboBox* chooser = view->connectionChooser();
    chooser->showPopup();
    camera.take(QTest::qWaitForWindowExposed(chooser->view()->window()) ? chooser->view()->window() : nullptr,
                "settings-ai-connections");
    chooser->hidePopup();

    const auto good = TestSupport::HttpAnswer::json(AISettingsViewTest::messagesAnswer());
    bench.vendor.answerNextJobs({good, good,
        TestSupport::HttpAnswer::json(R"({"type":"error","error":{"type":"rate_limit_error","message":"Rate limited"}})", 429)});
    view->testButton()->click();
    const bool tested = TestSupport::processEventsUntil([view] { return !view->form()->testing(); });
    camera.take(tested ? &window : nullptr, "settings-ai-tested");

}

// The frame of the editing sheets, with a small form inside.
void sheetFrame(Camera& camera)
{
    SheetScaffold sheet(QStringLiteral("Edit Action"), 520, 380, QStringLiteral("Save"));
    sheet.setOnDelete([] {});
    auto* form = new QFormLayout;
    form->setContentsMargins(24, 16, 24, 16);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(10);
    form->addRow(QStringLiteral("Title"), new QLineEdit(QStringLiteral("Write a tutorial about self-hosting previews")));
    form->addRow(QStringLiteral("Channel"), new QLineEdit(QStringLiteral("Dev.to")));
    form->addRow(QStringLiteral("Notes"), new QPlainTextEdit);
    sheet.content()->addLayout(form);
    sheet.show();
    camera.take(&sheet, "sheet-frame");
}

// The update window in each of its states, over a controller that fetches nothing.
void updateWindows(Camera& camera)
{
    struct Quiet : UpdateController::Delegate {
        bool supportsGentleScheduledUpdateReminders() const override { return true; }
        bool shouldHandleShowingScheduledUpdate(const UpdateItem&, bool) override { return true; }
        void willHandleShowingUpdate(bool, const UpdateItem&) override {}
        void didReceiveUserAttention(const UpdateItem&) override {}
        void willFinishUpdateSession() override {}
    } delegate;
    UpdateWindow* window = nullptr;
    UpdateController controller({}, [](const QUrl&, qint64, std::function<void(FetchReply)>) {}, delegate,
        [&](UpdateController& c) {
            auto made = std::make_unique<UpdateWindow>(c);
            window = made.get();
            return made;
        });
    UpdateItem item;
    item.displayVersion = QStringLiteral("2.1");
    window->showChecking();
    camera.take(window, "update-checking");
    window->showUpdate(item, QStringLiteral("2.0"));
    camera.take(window, "update-available");
    window->showDownloaded(QStringLiteral("/home/user/Downloads/quillstar_2.1_amd64.deb"));
    camera.take(window, "update-downloaded");
    window->showError(UpdateError(UpdateError::Case::signatureInvalid));
    camera.take(window, "update-error");
}

// Every bundled symbol, large and at the sizes the screens use.
bool symbols(const QString& path)
{
    const QStringList names = QDir(QStringLiteral(":/symbols")).entryList();
    QImage sheet(16 + 64 * int(names.size()), 112, QImage::Format_ARGB32);
    sheet.fill(QApplication::palette().color(QPalette::Window));
    QPainter painter(&sheet);
    const QColor color = QApplication::palette().color(QPalette::WindowText);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString symbol = names[i].chopped(4);
        const int x = 16 + 64 * int(i);
        painter.drawPixmap(x, 16, Symbol::pixmap(symbol, 48, color));
        painter.drawPixmap(x, 76, Symbol::pixmap(symbol, 18, color));
        painter.drawPixmap(x + 24, 78, Symbol::pixmap(symbol, 14, color));
    }
    painter.end();
    return sheet.save(path);
}

const TestSupport::ChildMode screenshots("screenshots", [](const QStringList& arguments) {
    const QString folder = arguments.value(0);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return 2;
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quillstar/quillstar.svg")));
    // The program's own start-up look: its face and tint.
    Appearance::start();

    bool ok = true;
    for (const Appearance::Mode mode : {Appearance::Mode::light, Appearance::Mode::dark}) {
        Appearance::apply(mode);
        const QString suffix = mode == Appearance::Mode::dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png");
        Camera camera(folder, suffix);
        firstRun(camera);
        withWork(camera);
        sheetFrame(camera);
        aiSettings(camera);
        updateWindows(camera);
        ok &= camera.ok();
        ok &= symbols(QDir(folder).filePath(QStringLiteral("symbols") + suffix));
    }
    InfoList::setMain(InfoList::built());
    return ok ? 0 : 1;
});

} // namespace
