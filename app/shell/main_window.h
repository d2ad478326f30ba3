#pragma once

#include "menu_commands.h"
#include "host/app_environment.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>

namespace Quillstar {

class RootView;

// The main window ("main"): the root view under the menu bar. Its content
// runs the start-up task each time it is shown anew.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr auto applicationTitle = "Quillstar";
    static constexpr int defaultWidth = 1100;
    static constexpr int defaultHeight = 740;
    static constexpr int minimumWidth = 760;
    static constexpr int minimumHeight = 500;

    MainWindow(const AppEnvironment& environment, std::function<void()> quit, std::function<void()> startupTask,
        QWidget* parent = nullptr);

    RootView* rootView() const { return m_root; }
    MenuCommands* commands() const { return m_commands; }

signals:
    // The window is about to close (and, as the main window, to go away).
    void closing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void followDetail();
    void updateTitle();

    RootView* m_root;
    QPointer<QWidget> m_titled;
    MenuCommands* m_commands;
    std::function<void()> m_startupTask;
};

} // namespace Quillstar
