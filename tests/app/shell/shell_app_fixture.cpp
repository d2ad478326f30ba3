/*
 * Runs each shell test against an application whose data, settings and companion folder all live
 * in one temporary folder. SetUp points the built InfoList at that folder and installs it as the
 * main one, and start() then builds the app, opens its main window and waits for it to be shown.
 * TearDown destroys the app, lets its deferred deletions run, and only then restores the built
 * InfoList and removes the companion override. The free helpers find menu-bar entries by title and
 * drain queued work.
 */
#include "shell_app_fixture.h"

#include "shell/main_window.h"
#include "companion/tessaryn_import.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace ShellTests {

using namespace Quillstar;

void ShellAppTest::SetUp()
{
    ASSERT_TRUE(folder.isValid());
    InfoList list = InfoList::built();
    list.developmentDataDirectory = folder.path();
    list.updateFeedURL.clear();
    list.updatePublicKey.clear();
    InfoList::setMain(list);
    defaults = std::make_unique<UserDefaults>(dataFile(QStringLiteral("settings.json")));
    // The companion's folder is the test's own, empty unless a test fills it.
    qputenv(TessarynImport::folderOverrideVariable, dataFile(QStringLiteral("Tessaryn")).toUtf8());
}

void ShellAppTest::TearDown()
{
    // The app goes first so that settle() can run the deletions it queues, while InfoList still
    // points at the test folder.
    app.reset();
    settle();
    InfoList::setMain(InfoList::built());
    qunsetenv(TessarynImport::folderOverrideVariable);
}

void ShellAppTest::storeProducts(const QList<Product>& products)
{
    ProductStore store;
    for (const Product& p : products)
        ASSERT_TRUE(store.save(p));
}

void ShellAppTest::writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(dataFile(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString ShellAppTest::dataFile(const QString& name) const
{
    return QDir(folder.path()).filePath(name);
}

QuillstarApp& ShellAppTest::start(QuillstarApp::Options options)
{
    // These four options are always overwritten, whatever the caller passed; the defaults and the
    // feedback base below are filled in only when left empty.
    options.trayIcon = false;
    options.updates.fetch = fetch.function();
    options.updates.userInterface = [this](UpdateController&) { return std::make_unique<RecordingInterface>(updatesShown); };
    options.updates.firstScheduledCheck = std::nullopt;
    options.updates.downloadFolder = folder.path();
    if (!options.defaults)
        options.defaults = defaults.get();
    if (options.feedbackBase.isEmpty())
        options.feedbackBase = QUrl(QStringLiteral("http://127.0.0.1:1"));
    app = std::make_unique<QuillstarApp>(std::move(options));
    MainWindow* window = app->openMainWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    settle();
    return *app;
}

QAction* menuAction(QMainWindow* window, const QString& title)
{
    for (QAction* menu : window->menuBar()->actions()) {
        for (QAction* action : menu->menu()->actions()) {
            if (action->text() == title)
                return action;
        }
    }
    // The failure is recorded but the test carries on, so a caller that uses the result must cope
    // with nullptr.
    ADD_FAILURE() << "no menu entry " << title.toStdString();
    return nullptr;
}

void settle()
{
    // Three rounds, because a deletion or a processed event can post more work; deferred deletes
    // are sent first in each round.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace ShellTests
