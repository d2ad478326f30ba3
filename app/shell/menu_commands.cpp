/*
 * Builds the main window's File, View and Help menus on its menu bar. Commands go to the router,
 * to callbacks in the environment or to the update host. `updateEnabled` keeps the exports, the
 * tab shortcuts and the update check in step with the product store, the selection and the update
 * host. The object is parented to the window, so it lives exactly as long as the window does.
 */
#include "menu_commands.h"

#include "error_alert.h"
#include "host/router.h"
#include "updates/updates.h"

#include "data/info_list.h"
#include "data/product_store.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

namespace Quillstar {

namespace {

// %1 takes the version and %2 the build.
const QString aboutText = QStringLiteral("Quillstar %1 (%2)");
const QString aboutDetail = QStringLiteral("Plan and carry out the launch marketing of your products with the AI connections you bring.");

// Runs the command when one is set.
std::function<void()> run(std::function<void()> command)
{
    // The callback is copied when the menu is built; an empty one makes the menu entry do nothing.
    return [command = std::move(command)] {
        if (command)
            command();
    };
}

} // namespace

MenuCommands::MenuCommands(const AppEnvironment& environment, std::function<void()> quit, QMainWindow& window)
    : QObject(&window), m_environment(environment), m_quit(std::move(quit)), m_window(window)
{
    Router* router = environment.router;
    QMenuBar* bar = window.menuBar();

    m_file = bar->addMenu(QStringLiteral("&File"));
    m_file->setObjectName(QStringLiteral("fileMenu"));
    m_file->addAction(QStringLiteral("New Product"), QKeySequence(Qt::CTRL | Qt::Key_N), router, &Router::newProduct);
    m_file->addAction(QStringLiteral("Import from Tessaryn…"), router, &Router::startImport);
    m_file->addSeparator();
    m_exportWork = m_file->addAction(QStringLiteral("Export Work…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), this,
        run(m_environment.work.exportWork));
    m_exportReport = m_file->addAction(QStringLiteral("Export Report…"), this, run(m_environment.work.exportReport));
    m_file->addAction(QStringLiteral("Restore from Export…"), this, run(m_environment.work.startRestore));
    m_file->addSeparator();
    QAction* settings = m_file->addAction(QStringLiteral("Settings…"), QKeySequence(Qt::CTRL | Qt::Key_Comma), this, [this] {
        // `showSettings` is read each time the action fires, not when the menu is built.
        if (m_environment.showSettings)
            m_environment.showSettings();
    });
    // The Preferences, Quit and About roles let Qt move these entries to where the platform
    // expects them.
    settings->setMenuRole(QAction::PreferencesRole);
    m_file->addSeparator();
    m_file->addAction(QStringLiteral("Close Window"), QKeySequence(Qt::CTRL | Qt::Key_W), &window, &QWidget::close);
    QAction* quitAction = m_file->addAction(QStringLiteral("Quit Quillstar"), QKeySequence(Qt::CTRL | Qt::Key_Q), this, [this] {
        if (m_quit)
            m_quit();
    });
    quitAction->setMenuRole(QAction::QuitRole);

    m_view = bar->addMenu(QStringLiteral("&View"));
    m_view->setObjectName(QStringLiteral("viewMenu"));
    m_view->addAction(QStringLiteral("Overview"), QKeySequence(Qt::CTRL | Qt::Key_0), this,
        [router] { router->setSelection(SidebarItem::overview()); });
    // Tabs take Ctrl+1 onward in `allProductTabs` order: the tab at index 2 gets Ctrl+3.
    for (size_t index = 0; index < allProductTabs.size(); ++index) {
        const ProductTab tab = allProductTabs[index];
        QAction* action = m_view->addAction(title(tab), QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + int(index))), this,
            [router, tab] { router->setTab(tab); });
        m_tabs.append(action);
    }

    m_help = bar->addMenu(QStringLiteral("&Help"));
    m_help->setObjectName(QStringLiteral("helpMenu"));
    // The feedback form is not opened here; the router's flag is set, and whoever watches it shows
    // the form.
    m_help->addAction(QStringLiteral("Send Feedback or Request a Feature…"), this, [router] {
        router->setFeedbackShown(true);
    });
    m_help->addSeparator();
    m_help->addAction(QStringLiteral("Contact Support"), this, [] {
        // When the info list's address makes no valid link, the action does nothing.
        if (const auto link = supportLink(InfoList::main().supportEmail))
            QDesktopServices::openUrl(*link);
    });
    // Where a Linux desktop looks for them: the update check and the
    // application's information close the Help menu.
    m_help->addSeparator();
    m_checkForUpdates = m_help->addAction(QStringLiteral("Check for Updates…"), environment.updates, &Updates::checkNow);
    QAction* aboutAction = m_help->addAction(QStringLiteral("About Quillstar"), this, &MenuCommands::about);
    aboutAction->setMenuRole(QAction::AboutRole);

    // These three signals cover every input of `updateEnabled`, and the call that follows sets the
    // starting state before any of them fires.
    connect(environment.store, &ProductStore::changed, this, &MenuCommands::updateEnabled);
    connect(router, &Router::selectionChanged, this, &MenuCommands::updateEnabled);
    connect(environment.updates, &Updates::canCheckChanged, this, &MenuCommands::updateEnabled);
    updateEnabled();
}

void MenuCommands::updateEnabled()
{
    // Both exports need at least one product.
    const bool hasProducts = !m_environment.store->products().isEmpty();
    m_exportWork->setEnabled(hasProducts);
    m_exportReport->setEnabled(hasProducts);
    // Tab shortcuts only make sense with a product selected; the Overview entry stays enabled.
    const bool productSelected = m_environment.router->selectedProductID().has_value();
    for (QAction* tab : m_tabs)
        tab->setEnabled(productSelected);
    m_checkForUpdates->setEnabled(m_environment.updates->canCheck());
}

std::optional<QUrl> MenuCommands::supportLink(const QString& address)
{
    // Strict mode makes a malformed address give an invalid URL, which returns nothing. The empty
    // address is rejected too, because "mailto:" plus the subject alone would still parse.
    const QUrl link(QStringLiteral("mailto:") + address + QStringLiteral("?subject=Quillstar%20support"), QUrl::StrictMode);
    if (address.isEmpty() || !link.isValid())
        return std::nullopt;
    return link;
}

void MenuCommands::about()
{
    // The box deletes itself when closed, and `open` shows it window-modal, so this function
    // returns at once.
    auto* box = new QMessageBox(&m_window);
    box->setObjectName(QStringLiteral("aboutBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QStringLiteral("About Quillstar"));
    // Plain text, so version and build strings are shown as written.
    box->setTextFormat(Qt::PlainText);
    box->setText(aboutText.arg(InfoList::main().version, InfoList::main().build));
    box->addButton(QString::fromUtf8(ErrorAlert::okTitle), QMessageBox::AcceptRole);
    box->setInformativeText(aboutDetail);
    box->setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    box->open();
}

} // namespace Quillstar
