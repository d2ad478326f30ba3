#pragma once

#include <QMenu>
#include <functional>

class QAction;

namespace Quillstar {

class Updates;

// The menu of the tray icon: open the main window, the update entry, quit.
// It sees only the update host.
class MenuBarContent : public QMenu {
    Q_OBJECT

public:
    MenuBarContent(Updates& updates, std::function<void()> openWindow, std::function<void()> quit, QWidget* parent = nullptr);

    QAction* updateEntry() const { return m_update; }

    // "Update Available: <version>…" while a release waits to be announced,
    // else "Check for Updates…".
    static QString updateTitle(const std::optional<QString>& availableVersion);

private:
    void refresh();

    Updates& m_updates;
    QAction* m_update;
};

} // namespace Quillstar
