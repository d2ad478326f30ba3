#pragma once

#include "host/app_environment.h"
#include "host/router.h"
#include "host/view_table.h"
#include "host/work_commands.h"
#include "shell/main_window.h"
#include "shell/settings_window.h"
#include "updates/updates.h"

#include "ai_settings/ai_settings.h"
#include "ai_settings/ai_usage_store.h"
#include "companion/tessaryn_handoff_store.h"
#include "data/json_store.h"
#include "research/plan_store.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <future>
#include <memory>
#include <vector>

class QSystemTrayIcon;

namespace Quillstar {

class MenuBarContent;
class UserDefaults;

// The application: it owns every store for the life of the process, the main
// window, the settings window and the tray icon with its menu. The stores
// are created in a fixed order, each reading its own file: first the files
// of the user's work, as `workStores` lists them, then the members below.
class QuillstarApp : public QObject {
    Q_OBJECT

public:
    struct Options {
        Updates::Environment updates;
        bool trayIcon = true; // where the desktop has a tray
        // The work commands: the export, the report and the restore unless
        // replaced.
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
    // safe to repeat: the update host, the companion's missing product
    // icons and the research schedules' runner (started once).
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
    // "Export Report…": the readable report of the stores as they are now,
    // saved where the user says; a failure becomes the router's error.
    void exportReport();
    // "Restore from Export…": asks for an export and holds it for the
    // main window's confirmation.
    void startRestore();
    bool m_restoring = false;
    // The window a command's panel belongs to: the active one, else the main window.
    QWidget* panelParent() const;

    // Declaration order is start-up order.
    // The slide typefaces, loaded on a thread of their own beside the
    // stores' reading and the window, which draws no post; a post drawn
    // first waits for them. Its end is awaited last, while the
    // application's font database still exists.
    std::future<void> m_slideFonts;
    // The typed pointers to the work stores that `m_workStores` owns.
    AppEnvironment m_stores;
    std::vector<std::unique_ptr<JsonStore>> m_workStores;
    AISettings m_ai;
    PlanStore m_plans;
    AIUsageStore m_usage;
    Router m_router;
    Updates m_updates;
    TessarynHandoffStore m_handoffs;
    ViewTable m_views;

    Options m_options;
    QPointer<MainWindow> m_mainWindow;
    QByteArray m_mainWindowGeometry;
    QPointer<SettingsWindow> m_settingsWindow;
    std::unique_ptr<MenuBarContent> m_menuBarContent;
    std::unique_ptr<QSystemTrayIcon> m_trayIcon;
};

} // namespace Quillstar
