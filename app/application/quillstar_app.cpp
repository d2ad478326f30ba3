/*
 * Owns the application's long-lived parts (stores, AI settings, plans, usage, router, updates and
 * view table) and opens the main and settings windows over them. The constructor fills in any
 * option the caller left unset, sets up the import reader and update activation, and chooses
 * whether a tray icon keeps the application alive. environment() hands each window pointers into
 * these members, so the windows must not outlive this object. The export, report and restore
 * commands default to methods here; export and restore are each guarded by a flag so that only one
 * runs at a time.
 */
#include "quillstar_app.h"

#include "application_views.h"

#include "feedback/feedback_sender.h"
#include "kit/symbol.h"
#include "kit/theme.h"
#include "shell/main_window.h"
#include "shell/menu_bar_content.h"
#include "shell/settings_window.h"
#include "work_export/work_actions.h"
#include "work_export/work_export_panel.h"
#include "work_export/work_report_panel.h"
#include "work_export/work_stores.h"

#include "companion/tessaryn_ai_import_sheet.h"
#include "companion/tessaryn_import.h"
#include "slide_render/slide_renderer.h"

#include "ai_settings/ai_settings_view.h"
#include "data/product_store.h"
#include "data/user_defaults.h"
#include "research/research_store.h"
#include "research/schedule_store.h"
#include "shell/data_settings_view.h"

#include <QApplication>
#include <algorithm>
#include <QSystemTrayIcon>

namespace Quillstar {

namespace {

// The tray's megaphone, in the accent colour that reads on light and dark
// panels alike, at the sizes panels ask for.
QIcon trayIcon()
{
    QIcon icon;
    // Several sizes are added so the panel can pick the nearest one instead of scaling a single
    // pixmap.
    for (const int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(Symbol::pixmap(QStringLiteral("megaphone"), size, Theme::buttonAccent()));
    return icon;
}

} // namespace

QuillstarApp::QuillstarApp() : QuillstarApp(Options{}) {}

QuillstarApp::QuillstarApp(Options options)
    : m_slideFonts(std::async(std::launch::async, &SlideRender::SlideRenderer::loadFonts)),
      m_workStores(createWorkStores(m_stores)), m_ai(options.defaults ? *options.defaults : UserDefaults::standard()),
      m_plans([this](const QUuid& productID) {
          // The store is read on every call, so products added or removed later count.
          const QList<Product>& products = m_stores.store->products();
          return std::any_of(products.begin(), products.end(), [&](const Product& p) { return p.id == productID; });
      }),
      m_updates(options.updates), m_views(applicationViews()), m_options(std::move(options))
{
    // The fallbacks are filled after m_options is moved in, so environment() and the settings
    // window always get a defaults pointer and a feedback base.
    if (!m_options.defaults)
        m_options.defaults = &UserDefaults::standard();
    if (m_options.feedbackBase.isEmpty())
        m_options.feedbackBase = FeedbackSender::productionBase();
    // Unset work commands point back at this object's methods. The menu and the settings window's
    // Data tab then run the same commands.
    if (!m_options.work.exportWork)
        m_options.work.exportWork = [this] { exportWork(); };
    if (!m_options.work.exportReport)
        m_options.work.exportReport = [this] { exportReport(); };
    if (!m_options.work.startRestore)
        m_options.work.startRestore = [this] { startRestore(); };
    // The reader reduces the import's result to either the products or a readable error
    // description for the router.
    m_router.setImportReader([]() -> Router::ImportReader::result_type {
        auto result = TessarynImport::read(TessarynImport::databaseFile());
        if (auto* products = std::get_if<QList<Product>>(&result))
            return std::move(*products);
        return std::get<TessarynImportError>(result).description();
    });

    m_updates.setActivation([this] {
        if (m_mainWindow) {
            m_mainWindow->raise();
            m_mainWindow->activateWindow();
        }
    });
    // Without a tray, closing the last window quits, since nothing else could bring the
    // application back.
    if (m_options.trayIcon && QSystemTrayIcon::isSystemTrayAvailable()) {
        installTrayIcon();
        // The tray keeps the application reachable after its last window closes.
        QApplication::setQuitOnLastWindowClosed(false);
    } else {
        QApplication::setQuitOnLastWindowClosed(true);
    }
}

QuillstarApp::~QuillstarApp()
{
    // The windows hold pointers into this object's members, so they are deleted before those
    // members go away. A window already closed reads null here, and deleting null does nothing.
    delete m_mainWindow.data();
    delete m_settingsWindow.data();
}

AppEnvironment QuillstarApp::environment()
{
    // Starts from the stores and adds pointers to members, so an environment stays valid only
    // while this object lives.
    AppEnvironment environment = m_stores;
    environment.ai = &m_ai;
    environment.plans = &m_plans;
    environment.usage = &m_usage;
    environment.router = &m_router;
    environment.updates = &m_updates;
    environment.handoffs = &m_handoffs;
    environment.defaults = m_options.defaults;
    environment.views = &m_views;
    environment.showSettings = [this] { showSettings(); };
    environment.work = m_options.work;
    environment.feedbackBase = m_options.feedbackBase;
    return environment;
}

MainWindow* QuillstarApp::openMainWindow()
{
    if (!m_mainWindow) {
        // The window deletes itself on close and the guarded pointer then reads null, so the next
        // call builds a fresh window.
        m_mainWindow = new MainWindow(environment(), [this] { quit(); }, [this] { startupTask(); });
        m_mainWindow->setAttribute(Qt::WA_DeleteOnClose);
        // A window reopened in the same run comes back where it was.
        if (!m_mainWindowGeometry.isEmpty())
            m_mainWindow->restoreGeometry(m_mainWindowGeometry);
        // Geometry is taken on closing, before the window is deleted, so that a reopened window
        // can restore it.
        connect(m_mainWindow.data(), &MainWindow::closing, this, [this] { m_mainWindowGeometry = m_mainWindow->saveGeometry(); });
    }
    MainWindow* window = m_mainWindow;
    if (window->isVisible()) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
    } else {
        window->show();
    }
    window->activateWindow();
    return window;
}

void QuillstarApp::showSettings()
{
    if (!m_settingsWindow) {
        m_settingsWindow = makeSettingsWindow();
        m_settingsWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_settingsWindow->present();
}

SettingsWindow* QuillstarApp::makeSettingsWindow()
{
    auto* aiTab = new AISettingsView(m_ai, m_usage);
    aiTab->setImportSheet(&TessarynAIImportSheet::start);
    auto* window = new SettingsWindow(*m_stores.store, *m_options.defaults, aiTab);
    window->setObjectName(QStringLiteral("settingsWindow"));
    DataSettingsView* data = window->dataTab();
    data->onExport = m_options.work.exportWork;
    data->onImport = [this] { m_router.startImport(); };
    data->onRestore = m_options.work.startRestore;
    data->onReport = m_options.work.exportReport;
    return window;
}

QWidget* QuillstarApp::panelParent() const
{
    // The panel belongs to the window the command came from: the main
    // window's menu, or the settings window's Data tab.
    QWidget* parent = QApplication::activeWindow();
    // With no active window, for example when the command comes from the tray, the main window is
    // the parent, and it may itself be null.
    return parent ? parent : m_mainWindow.data();
}

void QuillstarApp::exportWork()
{
    // One export at a time: the command again while one runs does nothing.
    if (m_exporting)
        return;
    m_exporting = true;
    // The flag clears only when the panel reports back, so a second export is ignored until the
    // first ends, whether it succeeded or failed.
    WorkExportPanel::exportWork(this, panelParent(), [this](std::optional<QString> failure) {
        m_exporting = false;
        if (failure)
            m_router.setErrorMessage(*failure);
    });
}

void QuillstarApp::exportReport()
{
    if (auto failure = WorkReportPanel::exportReport(panelParent(), *m_stores.store, *m_stores.actions, *m_stores.research,
                                                       *m_stores.measurements))
        m_router.setErrorMessage(std::move(failure));
}

void QuillstarApp::startRestore()
{
    // One at a time: the command again while an export is read does nothing.
    if (m_restoring)
        return;
    m_restoring = true;
    // The flag clears only when the restore reports back.
    WorkActions::startRestore(m_router, panelParent(), [this] { m_restoring = false; });
}

void QuillstarApp::startupTask()
{
    // Update checks start, missing product icons are filled in, and then the schedules start with
    // the stores, AI settings and usage they read.
    m_updates.start();
    TessarynImport::importMissingIcons(*m_stores.store);
    m_stores.schedules->start(*m_stores.store, *m_stores.research, m_ai, m_usage);
}

void QuillstarApp::quit()
{
    QApplication::quit();
}

void QuillstarApp::installTrayIcon()
{
    m_menuBarContent = std::make_unique<MenuBarContent>(m_updates, [this] { openMainWindow(); }, [this] { quit(); });
    m_trayIcon = std::make_unique<QSystemTrayIcon>(trayIcon());
    m_trayIcon->setToolTip(QStringLiteral("Quillstar"));
    m_trayIcon->setContextMenu(m_menuBarContent.get());
    connect(m_trayIcon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only a plain click opens the window; other activations are left alone.
        if (reason == QSystemTrayIcon::Trigger)
            openMainWindow();
    });
    m_trayIcon->show();
}

} // namespace Quillstar
