/*
 * Owns the application's long-lived objects: the store, actions, router and update service, handed
 * to windows together as one environment. The main and settings windows are made on demand and
 * delete themselves on close. They are held through guarded pointers that become null then, so the
 * next request makes a new window. Whether the app quits when its last window closes depends on
 * whether a tray icon was installed.
 */
#include "quillstar_app.h"

#include "main_window.h"
#include "menu_bar_content.h"
#include "view_slots.h"

#include <QApplication>
#include <QSystemTrayIcon>

namespace Quillstar {

QuillstarApp::QuillstarApp() : QuillstarApp(Options{}) {}

QuillstarApp::QuillstarApp(Options options) : m_updates(options.updates), m_options(std::move(options))
{
    // Activation from the update service brings an existing main window forward. With no window it
    // does nothing.
    m_updates.setActivation([this] {
        if (m_mainWindow) {
            m_mainWindow->raise();
            m_mainWindow->activateWindow();
        }
    });
    // The tray is used only when the options ask for it and the system offers one.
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
    // Windows still open are deleted here. Closed ones are already null, and deleting null does
    // nothing.
    delete m_mainWindow.data();
    delete m_settingsWindow.data();
}

AppEnvironment QuillstarApp::environment()
{
    return {&m_store, &m_actions, &m_router, &m_updates};
}

MainWindow* QuillstarApp::openMainWindow()
{
    if (!m_mainWindow) {
        MenuCommands::Callbacks commands{[this] { showSettings(); }, [this] { quit(); }, m_options.work};
        // The new window receives startupTask to call, along with the settings and quit commands
        // for its menus.
        m_mainWindow = new MainWindow(environment(), std::move(commands), [this] { startupTask(); });
        m_mainWindow->setAttribute(Qt::WA_DeleteOnClose);
        // A window reopened in the same run comes back where it was.
        if (!m_mainWindowGeometry.isEmpty())
            m_mainWindow->restoreGeometry(m_mainWindowGeometry);
        // Geometry is saved on every close, so the next window in this run can restore it.
        connect(m_mainWindow.data(), &MainWindow::closing, this, [this] { m_mainWindowGeometry = m_mainWindow->saveGeometry(); });
    }
    MainWindow* window = m_mainWindow;
    // A visible window is un-minimised and raised. A hidden or new window is shown.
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
        m_settingsWindow = ViewSlots::settingsWindow(environment());
        m_settingsWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_settingsWindow->show();
    m_settingsWindow->raise();
    m_settingsWindow->activateWindow();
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
    m_trayIcon = std::make_unique<QSystemTrayIcon>(QApplication::windowIcon());
    m_trayIcon->setToolTip(QStringLiteral("Quillstar"));
    m_trayIcon->setContextMenu(m_menuBarContent.get());
    // Only a plain click (Trigger) on the tray icon opens the main window. Other activation
    // reasons do nothing here.
    connect(m_trayIcon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            openMainWindow();
    });
    m_trayIcon->show();
}

} // namespace Quillstar
