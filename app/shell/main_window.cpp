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
    // The minimum belongs to the content; the menu bar comes on top of it.
    m_root->setMinimumSize(minimumWidth, minimumHeight);
    resize(defaultWidth, defaultHeight);
    setCentralWidget(m_root);
    // The window opens with no control chosen. Otherwise the first control
    // of the sidebar would hold the keyboard unseen, and the first Tab would
    // leave it for the next one, as if the window started there.
    m_root->setFocus(Qt::OtherFocusReason);
    m_commands = new MenuCommands(environment, std::move(quit), *this);
    connect(m_root, &RootView::detailChanged, this, &MainWindow::followDetail);
    followDetail();
}

void MainWindow::followDetail()
{
    if (m_titled)
        m_titled->removeEventFilter(this);
    m_titled = m_root->detail();
    if (m_titled)
        m_titled->installEventFilter(this);
    updateTitle();
}

void MainWindow::updateTitle()
{
    // The screen shown names the window ("Overview", a product's name);
    // a screen without a title of its own leaves the application's.
    const QString title = m_titled ? m_titled->windowTitle() : QString();
    setWindowTitle(title.isEmpty() ? QString::fromUtf8(applicationTitle) : title);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_titled && event->type() == QEvent::WindowTitleChange)
        updateTitle();
    return QMainWindow::eventFilter(watched, event);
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
