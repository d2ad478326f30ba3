#pragma once

#include "shell/app_environment.h"
#include "shell/main_window.h"
#include "shell/router.h"
#include "shell/settings_window.h"
#include "updates/updates.h"
#include "shell/view_table.h"
#include "shell/work_commands.h"

#include "ai_settings/ai_settings.h"
#include "ai_settings/ai_usage_store.h"
#include "data/action_store.h"
#include "data/product_store.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <memory>

class QSystemTrayIcon;

namespace Quillstar {

class MenuBarContent;
class UserDefaults;

// The application: it owns every store for the life of the process, the main
// window, the settings window and the tray icon with its menu. The stores
// are created in this fixed order, each reading its own file; a store that
// joins the application is one more member, in its place in the order.
class QuillstarApp : public QObject {
    Q_OBJECT

public:
    struct Options {
        Updates::Environment updates;
        bool trayIcon = true; // where the desktop has a tray
        // A command left unset is one this build does not have, except
        // "Export Work…", which is the work export unless replaced.
        WorkCommands work;
        // The user's settings; the application's own file when absent.
        UserDefaults* defaults = nullptr;
        // Where feedback goes; the maker's site when empty.
        QUrl feedbackBase;
    };

    QuillstarApp();
    explicit QuillstarApp(Options options);
    ~QuillstarApp() override;

    // The same instances for every window and view.
    AppEnvironment environment();

    // Opens the main window, or brings the open one forward, and makes the
    // application active.
    MainWindow* openMainWindow();
    MainWindow* mainWindow() const { return m_mainWindow; }
    // Opens the settings window on the tab chosen last, or brings it forward.
    void showSettings();
    SettingsWindow* settingsWindow() const { return m_settingsWindow; }
    // The tray icon's menu; absent where the desktop has no tray.
    MenuBarContent* menuBarContent() const { return m_menuBarContent.get(); }

    // Steps that run each time the main window's content is shown; each is
    // safe to repeat.
    void startupTask();

    void quit();

private:
    void installTrayIcon();
    // The settings window with the tabs of every subsystem.
    SettingsWindow* makeSettingsWindow();
    // "Export Work…": the export of the data folder, saved where the user
    // says; a failure becomes the router's error.
    void exportWork();
    bool m_exporting = false;

    // Declaration order is start-up order.
    ProductStore m_store;
    ActionStore m_actions;
    AISettings m_ai;
    AIUsageStore m_usage;
    Router m_router;
    Updates m_updates;
    ViewTable m_views;

    Options m_options;
    QPointer<MainWindow> m_mainWindow;
    QByteArray m_mainWindowGeometry;
    QPointer<SettingsWindow> m_settingsWindow;
    std::unique_ptr<MenuBarContent> m_menuBarContent;
    std::unique_ptr<QSystemTrayIcon> m_trayIcon;
};

} // namespace Quillstar
