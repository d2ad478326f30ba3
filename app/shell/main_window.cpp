#include "main_window.h"

#include "root_view.h"

#include <QCloseEvent>
#include <QShowEvent>

namespace Quillstar {

MainWindow::MainWindow(const AppEnvironment& environment, std::function<void()> quit, std::function<void()> startupTask,
    QWidget* parent)
    : QMainWindow(parent), m_root(new RootView(environment, this)), m_startupTask(std::move(startupTask))
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Quillstar"));
    setMinimumSize(minimumWidth, minimumHeight);
    resize(defaultWidth, defaultHeight);
    setCentralWidget(m_root);
    m_commands = new MenuCommands(environment, std::move(quit), *this);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Once per window: its content is shown once, however often it is
    // raised, and a reopened window is a new one.
    if (!event->spontaneous() && m_startupTask)
        std::exchange(m_startupTask, nullptr)();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    emit closing();
    QMainWindow::closeEvent(event);
}

} // namespace Quillstar
