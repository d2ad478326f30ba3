#pragma once

#include "host/app_environment.h"
#include "host/product_tab.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QAction;
class QMainWindow;
class QMenu;

namespace Quillstar {

// The main window's menu bar: the work commands in File, the navigation in
// View, feedback, support and updates in Help. Each command's enabled state
// follows the stores, the router and the update host.
class MenuCommands : public QObject {
    Q_OBJECT

public:
    // "Settings…" and the work commands are the environment's; `quit` ends the application.
    MenuCommands(const AppEnvironment& environment, std::function<void()> quit, QMainWindow& window);

    QMenu* fileMenu() const { return m_file; }
    QMenu* viewMenu() const { return m_view; }
    QMenu* helpMenu() const { return m_help; }

    // The link that starts an e-mail to support, when the address makes one.
    static std::optional<QUrl> supportLink(const QString& address);

private:
    void updateEnabled();
    void about();

    AppEnvironment m_environment;
    std::function<void()> m_quit;
    QMainWindow& m_window;
    QMenu* m_file;
    QMenu* m_view;
    QMenu* m_help;
    QAction* m_exportWork = nullptr;
    QAction* m_exportReport = nullptr;
    QList<QAction*> m_tabs;
    QAction* m_checkForUpdates = nullptr;
};

} // namespace Quillstar
