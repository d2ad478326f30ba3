#include "quillstar_app.h"

#include "application_views.h"

#include "feedback/feedback_sender.h"
#include "shell/main_window.h"
#include "shell/menu_bar_content.h"
#include "shell/settings_window.h"
#include "kit/symbol.h"
#include "kit/theme.h"
#include "work_export/work_export_panel.h"

#include "ai_settings/ai_settings_view.h"
#include "data/user_defaults.h"
#include "shell/data_settings_view.h"

#include <QApplication>
#include <QSystemTrayIcon>

namespace Quillstar {

namespace {

// The tray's megaphone, in the accent colour that reads on light and dark
// panels alike, at the sizes panels ask for.
QIcon trayIcon()
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(Symbol::pixmap(QStringLiteral("megaphone"), size, Theme::buttonAccent()));
    return icon;
}

} // namespace

QuillstarApp::QuillstarApp() : QuillstarApp(Options{}) {}

QuillstarApp::QuillstarApp(Options options)
    : m_ai(options.defaults ? *options.defaults : UserDefaults::standard()), m_updates(options.updates), m_views(applicationViews()),
      m_options(std::move(options))
{
    if (!m_options.defaults)
        m_options.defaults = &UserDefaults::standard();
    if (m_options.feedbackBase.isEmpty())
        m_options.feedbackBase = FeedbackSender::productionBase();
    if (!m_options.work.exportWork)
        m_options.work.exportWork = [this] { exportWork(); };

    m_updates.setActivation([this] {
        if (m_mainWindow) {
            m_mainWindow->raise();
            m_mainWindow->activateWindow();
        }
    });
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
    delete m_mainWindow.data();
    delete m_settingsWindow.data();
}

AppEnvironment QuillstarApp::environment()
{
    AppEnvironment environment;
    environment.store = &m_store;
    environment.actions = &m_actions;
    environment.ai = &m_ai;
    environment.usage = &m_usage;
    environment.router = &m_router;
    environment.updates = &m_updates;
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
        m_mainWindow = new MainWindow(environment(), [this] { quit(); }, [this] { startupTask(); });
        m_mainWindow->setAttribute(Qt::WA_DeleteOnClose);
        // A window reopened in the same run comes back where it was.
        if (!m_mainWindowGeometry.isEmpty())
            m_mainWindow->restoreGeometry(m_mainWindowGeometry);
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
    auto* window = new SettingsWindow(m_store, *m_options.defaults, aiTab);
    window->setObjectName(QStringLiteral("settingsWindow"));
    DataSettingsView* data = window->dataTab();
    data->onExport = m_options.work.exportWork;
    data->onImport = [this] { m_router.startImport(); };
    return window;
}

void QuillstarApp::exportWork()
{
    // The panel belongs to the window the command came from: the main
    // window's menu, or the settings window's Data tab.
    QWidget* parent = QApplication::activeWindow();
    if (!parent)
        parent = m_mainWindow;
    // One export at a time: the command again while one runs does nothing.
    if (m_exporting)
        return;
    m_exporting = true;
    WorkExportPanel::exportWork(this, parent, [this](std::optional<QString> failure) {
        m_exporting = false;
        if (failure)
            m_router.setErrorMessage(*failure);
    });
}

void QuillstarApp::startupTask()
{
    m_updates.start();
    // Importing missing product icons from Tessaryn and starting scheduled
    // research join here, in this order, with their stores.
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
        if (reason == QSystemTrayIcon::Trigger)
            openMainWindow();
    });
    m_trayIcon->show();
}

} // namespace Quillstar
