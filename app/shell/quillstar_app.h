#pragma once

#include "app_environment.h"
#include "router.h"
#include "updates.h"
#include "work_commands.h"

#include "data/action_store.h"
#include "data/product_store.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <memory>

class QSystemTrayIcon;

namespace Quillstar {

class MainWindow;
class MenuBarContent;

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
        WorkCommands work;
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
    void showSettings();
    QWidget* settingsWindow() const { return m_settingsWindow; }
    // The tray icon's menu; absent where the desktop has no tray.
    MenuBarContent* menuBarContent() const { return m_menuBarContent.get(); }

    // Steps that run each time the main window's content is shown; each is
    // safe to repeat.
    void startupTask();

    void quit();

private:
    void installTrayIcon();

    // Declaration order is start-up order.
    ProductStore m_store;
    ActionStore m_actions;
    Router m_router;
    Updates m_updates;

    Options m_options;
    QPointer<MainWindow> m_mainWindow;
    QByteArray m_mainWindowGeometry;
    QPointer<QWidget> m_settingsWindow;
    std::unique_ptr<MenuBarContent> m_menuBarContent;
    std::unique_ptr<QSystemTrayIcon> m_trayIcon;
};

} // namespace Quillstar
