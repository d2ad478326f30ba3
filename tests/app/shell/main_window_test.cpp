/*
 * Tests the main window of an application started through the shell fixture: its size and minimum,
 * its title, the menus' entries, which commands are enabled, shortcuts, and what each command
 * triggers. Further tests cover reopening the window after the update settings appear, the stores
 * reading their files at start, and the buttons of an alert and of About. Others cover the support
 * mail link, the appearance override, tint and font, and the Tab order. Most tests write data
 * files, call start() and then look at app->mainWindow(). Those that change the application's
 * style, palette or information list put it back before they end.
 */
#include "shell/appearance.h"
#include "shell/error_alert.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "shell/root_view.h"
#include "info_list_scope.h"
#include "shell_app_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

using namespace Quillstar;
using namespace ShellTests;

namespace {

// Each action's text, then its shortcut after two spaces, as in "New Product  Ctrl+N"; a separator
// shows as an em dash.
QStringList entries(QMenu* menu)
{
    QStringList list;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            list.append(QStringLiteral("—"));
        else
            list.append(action->text() + (action->shortcut().isEmpty() ? QString() : QStringLiteral("  ") + action->shortcut().toString()));
    }
    return list;
}

} // namespace

using MainWindowTest = ShellAppTest;

TEST_F(MainWindowTest, OpensAtItsDefaultSizeAndKeepsItsMinimum)
{
    start();
    MainWindow* window = app->mainWindow();
    EXPECT_EQ(window->objectName(), QStringLiteral("main"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillstar"));
    // The window first opens at 1100 by 740.
    EXPECT_EQ(window->size(), QSize(1100, 740));
    // The minimum is the content's: the menu bar comes on top of it.
    window->resize(500, 300);
    settle();
    EXPECT_EQ(window->rootView()->size(), QSize(760, 500));
    EXPECT_EQ(window->size(), QSize(760, 500 + window->menuBar()->height()));
    // Asking for the main window again brings the same one forward.
    EXPECT_EQ(app->openMainWindow(), window);
    // Without a tray, closing the last window ends the application.
    EXPECT_FALSE(app->menuBarContent());
    EXPECT_TRUE(QApplication::quitOnLastWindowClosed());
}

TEST_F(MainWindowTest, TheTitleNamesTheOverviewWhileItShows)
{
    const Quillstar::Product inkwell = product(QStringLiteral("Inkwell"));
    storeProducts({inkwell});
    start();
    MainWindow* window = app->mainWindow();
    settle();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Overview"));

    // Another screen takes the title back (or gives its own).
    router().setSelection(Quillstar::SidebarItem::product(inkwell.id));
    settle();
    const QString productTitle = window->rootView()->detail()->windowTitle();
    // The product screen may give no title, in which case the application's name shows.
    EXPECT_EQ(window->windowTitle(), productTitle.isEmpty() ? QStringLiteral("Quillstar") : productTitle);

    router().setSelection(Quillstar::SidebarItem::overview());
    settle();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Overview"));
}

TEST_F(MainWindowTest, MenusHoldTheirCommandsInOrder)
{
    start();
    MenuCommands* commands = app->mainWindow()->commands();
    // File menu entries in order, with separators where groups change.
    EXPECT_EQ(entries(commands->fileMenu()),
        QStringList({QStringLiteral("New Product  Ctrl+N"), QStringLiteral("Import from Tessaryn…"), QStringLiteral("—"),
            QStringLiteral("Export Work…  Ctrl+Shift+E"), QStringLiteral("Export Report…"), QStringLiteral("Restore from Export…"),
            QStringLiteral("—"), QStringLiteral("Settings…  Ctrl+,"), QStringLiteral("—"), QStringLiteral("Close Window  Ctrl+W"),
            QStringLiteral("Quit Quillstar  Ctrl+Q")}));
    EXPECT_EQ(entries(commands->viewMenu()),
        QStringList({QStringLiteral("Overview  Ctrl+0"), QStringLiteral("Plan  Ctrl+1"), QStringLiteral("Channels  Ctrl+2"),
            QStringLiteral("Results  Ctrl+3"), QStringLiteral("Details  Ctrl+4")}));
    EXPECT_EQ(entries(commands->helpMenu()),
        QStringList({QStringLiteral("Send Feedback or Request a Feature…"), QStringLiteral("—"), QStringLiteral("Contact Support"),
            QStringLiteral("—"), QStringLiteral("Check for Updates…"), QStringLiteral("About Quillstar")}));
}

TEST_F(MainWindowTest, CommandsAreEnabledByProductsSelectionAndUpdates)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    // Exports should follow whether any product is stored; the tab commands follow whether the
    // selection is a product.
    struct Case {
        const char* name;
        bool hasProducts;
        std::optional<SidebarItem> selection;
        bool exports;
        bool tabs;
    };
    const Case cases[] = {
        {"no products, overview", false, SidebarItem::overview(), false, false},
        {"products, overview", true, SidebarItem::overview(), true, false},
        {"products, nothing selected", true, std::nullopt, true, false},
        {"products, a product", true, SidebarItem::product(inkwell.id), true, true},
        // A selection is a product selection even when the product has gone.
        {"no products, a stale product", false, SidebarItem::product(inkwell.id), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no products file, unless it stores one.
        QFile::remove(dataFile(QStringLiteral("products.json")));
        if (c.hasProducts)
            storeProducts({inkwell});
        start();
        router().setSelection(c.selection);
        MainWindow* window = app->mainWindow();
        for (const char* title : {"Export Work…", "Export Report…"})
            EXPECT_EQ(menuAction(window, QString::fromUtf8(title))->isEnabled(), c.exports) << title;
        for (const char* title : {"Plan", "Channels", "Results", "Details"})
            EXPECT_EQ(menuAction(window, QString::fromUtf8(title))->isEnabled(), c.tabs) << title;
        for (const char* title : {"New Product", "Import from Tessaryn…", "Restore from Export…", "Overview",
                 "Send Feedback or Request a Feature…", "Contact Support"})
            EXPECT_TRUE(menuAction(window, QString::fromUtf8(title))->isEnabled()) << title;
        // This build has no update feed, so checking stays unavailable.
        EXPECT_FALSE(menuAction(window, QStringLiteral("Check for Updates…"))->isEnabled());
        // The application ends after each case, so the next one starts fresh and reads its own
        // files.
        app.reset();
    }
}

TEST_F(MainWindowTest, ExportsBecomeAvailableWhenTheFirstProductArrives)
{
    start();
    QAction* exportWork = menuAction(app->mainWindow(), QStringLiteral("Export Work…"));
    EXPECT_FALSE(exportWork->isEnabled());
    // Saving a product through the running store enables the export at once, with no restart.
    ASSERT_TRUE(environment().store->save(product(QStringLiteral("Inkwell"))));
    EXPECT_TRUE(exportWork->isEnabled());
}

TEST_F(MainWindowTest, ShortcutsChangeTabsAndSelection)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    storeProducts({inkwell});
    start();
    MainWindow* window = app->mainWindow();
    window->activateWindow();
    // Shortcuts go to the active window, so the test waits until it is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    // On the overview the tab shortcuts do nothing.
    QTest::keyClick(window, Qt::Key_3, Qt::ControlModifier);
    // Ctrl+3 on the overview leaves the tab at plan.
    EXPECT_EQ(router().tab(), ProductTab::plan);

    router().setSelection(SidebarItem::product(inkwell.id));
    const struct {
        Qt::Key key;
        ProductTab tab;
    } tabs[] = {{Qt::Key_3, ProductTab::results}, {Qt::Key_2, ProductTab::channels}, {Qt::Key_4, ProductTab::details}, {Qt::Key_1, ProductTab::plan}};
    for (const auto& t : tabs) {
        QTest::keyClick(window, t.key, Qt::ControlModifier);
        EXPECT_EQ(router().tab(), t.tab);
        EXPECT_EQ(router().selection(), SidebarItem::product(inkwell.id));
    }

    // Ctrl+0 returns to the overview but keeps the tab last chosen, here results.
    QTest::keyClick(window, Qt::Key_3, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(router().selection(), SidebarItem::overview());
    EXPECT_EQ(router().tab(), ProductTab::results);

    // Each new product is a fresh one; the second replaces the first editor.
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(router().sheet());
    // The first new product's sheet id, compared with the second's below.
    const QString first = router().sheet()->id();
    router().setSheet(std::nullopt);
    settle();
    // The window is made active again after the sheet closes, so the next shortcut reaches it.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(router().sheet());
    EXPECT_NE(router().sheet()->id(), first);
}

TEST_F(MainWindowTest, CommandsActThroughTheRouterAndTheWorkHooks)
{
    storeProducts({product(QStringLiteral("Inkwell"))});
    int restores = 0;
    int reports = 0;
    QuillstarApp::Options options;
    // The hooks only count their calls, so each command's effect can be seen without any file
    // dialog.
    options.work.startRestore = [&] { ++restores; };
    options.work.exportReport = [&] { ++reports; };
    start(std::move(options));
    MainWindow* window = app->mainWindow();

    menuAction(window, QStringLiteral("Send Feedback or Request a Feature…"))->trigger();
    // Triggered twice, the feedback view is still shown.
    menuAction(window, QStringLiteral("Send Feedback or Request a Feature…"))->trigger();
    EXPECT_TRUE(router().feedbackShown());

    menuAction(window, QStringLiteral("Restore from Export…"))->trigger();
    EXPECT_EQ(restores, 1);
    // A command that ran its hook raises no error.
    EXPECT_FALSE(router().errorMessage());

    menuAction(window, QStringLiteral("Export Report…"))->trigger();
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(router().errorMessage());
}

TEST_F(MainWindowTest, SettingsOpenOnceFromTheMenu)
{
    start();
    menuAction(app->mainWindow(), QStringLiteral("Settings…"))->trigger();
    QWidget* settings = app->settingsWindow();
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->isVisible());
    menuAction(app->mainWindow(), QStringLiteral("Settings…"))->trigger();
    // A second trigger gives the same settings window rather than a new one.
    EXPECT_EQ(app->settingsWindow(), settings);
}

TEST_F(MainWindowTest, ReopeningTheWindowRunsTheStartupTaskAgainWithoutRepeatingIt)
{
    storeProducts({product(QStringLiteral("Inkwell"))});
    // The file's bytes, or empty when it cannot be opened.
    const auto productsFile = [&] {
        QFile file(dataFile(QStringLiteral("products.json")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray stored = productsFile();
    const auto reopen = [&] {
        // QPointer clears itself once the window is deleted, which the check below relies on.
        QPointer<MainWindow> old = app->mainWindow();
        old->close();
        settle();
        EXPECT_FALSE(old); // closing ends the window's content
        MainWindow* window = app->openMainWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        settle();
        return window;
    };

    // The first run finds no update settings; the host stays off.
    start();
    Updates* updates = environment().updates;
    // No update controller exists while the information list has no update settings.
    EXPECT_FALSE(updates->controller());

    // With settings, the next run of the start-up task switches it on.
    const SigningKey signer;
    InfoList list = InfoList::main();
    list.updateFeedURL = QStringLiteral("https://updates.example/appcast.xml");
    list.updatePublicKey = signer.publicKeyBase64();
    // The new list takes effect at the next start-up task, which runs when the window opens again.
    InfoList::setMain(list);
    MainWindow* window = reopen();
    UpdateController* controller = updates->controller();
    ASSERT_TRUE(controller);
    EXPECT_TRUE(menuAction(window, QStringLiteral("Check for Updates…"))->isEnabled());

    // Running it again repeats nothing.
    QSignalSpy canCheckChanges(updates, &Updates::canCheckChanged);
    window = reopen();
    EXPECT_EQ(updates->controller(), controller);
    EXPECT_EQ(canCheckChanges.count(), 0);
    EXPECT_TRUE(menuAction(window, QStringLiteral("Check for Updates…"))->isEnabled());
    EXPECT_EQ(environment().store->products().size(), 1);
    // Reopening read the products but wrote nothing back.
    EXPECT_EQ(productsFile(), stored);
    // No request went through the fixture's fetcher during the test.
    EXPECT_TRUE(fetch.requested.isEmpty());
}

TEST_F(MainWindowTest, StoresReadTheirFilesAtStart)
{
    storeProducts({product(QStringLiteral("Inkwell")), product(QStringLiteral("Lanternfish"))});
    // An actions file holding an empty list.
    writeFile(QStringLiteral("actions.json"), "[]");
    start();
    EXPECT_EQ(environment().store->products().size(), 2);
    EXPECT_TRUE(environment().actions->actions().isEmpty());
    EXPECT_TRUE(environment().store->canSave());
    EXPECT_EQ(environment().store->file(), dataFile(QStringLiteral("products.json")));
    EXPECT_EQ(environment().actions->file(), dataFile(QStringLiteral("actions.json")));
}

// A style that gives dialog buttons the stock icons, as some desktops' do.
class StockIconButtons : public QProxyStyle {
public:
    // Based on the Fusion style, whatever style the desktop uses.
    StockIconButtons() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returned) const override
    {
        // Tells dialog button boxes to give their buttons icons.
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override
    {
        // The OK button's stock icon is a plain green square, so any icon that reaches a button is
        // easy to see.
        QPixmap check(16, 16);
        check.fill(Qt::green);
        return icon == SP_DialogOkButton ? QIcon(check) : QProxyStyle::standardIcon(icon, option, widget);
    }
};

TEST_F(MainWindowTest, AlertsSayOKWithoutAStockIconAndAboutNamesTheBuild)
{
    // The style is saved by name and set back at the end.
    const QString styleName = QApplication::style()->name();
    QApplication::setStyle(new StockIconButtons);
    // The scope puts back the built information list when the test ends, including on a failed
    // assertion.
    InfoListScope scope;
    Quillstar::InfoList list = Quillstar::InfoList::built();
    list.version = QStringLiteral("2.3.1");
    list.build = QStringLiteral("57");
    Quillstar::InfoList::setMain(list);
    start();

    // Gathers the dialog's button texts and checks that no button carries an icon.
    const auto buttonsOf = [](QWidget* dialog) {
        QStringList texts;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            texts.append(button->text());
            EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
        }
        return texts;
    };
    ErrorAlert alert(app->mainWindow());
    alert.setFailure(QStringLiteral("Unable to save"), QStringLiteral("The disk is full."));
    EXPECT_EQ(buttonsOf(&alert), QStringList{"OK"});

    menuAction(app->mainWindow(), QStringLiteral("About Quillstar"))->trigger();
    settle();
    auto* about = app->mainWindow()->findChild<QMessageBox*>();
    ASSERT_TRUE(about);
    // The about text joins the name, the version and the build in brackets.
    EXPECT_EQ(about->text(), QStringLiteral("Quillstar 2.3.1 (57)"));
    EXPECT_EQ(buttonsOf(about), QStringList{"OK"});
    about->close();
    QApplication::setStyle(styleName);
}

TEST(MenuCommands, SupportLinkStartsAnEmailWithTheSubject)
{
    // The subject's space is encoded as %20 in the mailto link.
    EXPECT_EQ(MenuCommands::supportLink(QStringLiteral("support@quillstar.app")),
        QUrl(QStringLiteral("mailto:support@quillstar.app?subject=Quillstar%20support")));
    EXPECT_EQ(MenuCommands::supportLink(QStringLiteral("support@quillstar.app"))->toString(QUrl::FullyEncoded),
        QStringLiteral("mailto:support@quillstar.app?subject=Quillstar%20support"));
    // An empty address, one with a space and one with a broken percent escape give no link.
    for (const char* address : {"", "help desk@quillstar.app", "a%zz@quillstar.app"})
        EXPECT_FALSE(MenuCommands::supportLink(QString::fromLatin1(address))) << address;
}

TEST(Appearance, OverrideNeedsTheDevelopmentKeyAndAnExactValue)
{
    // An empty string that is present, as opposed to no key at all.
    const std::optional<QString> withKey = QString();
    // Only the exact lowercase words force a mode, and only when the development key is set.
    const struct {
        std::optional<QString> developmentKey;
        std::optional<QString> variable;
        std::optional<Appearance::Mode> mode;
    } cases[] = {
        {std::nullopt, QStringLiteral("dark"), std::nullopt},
        {withKey, QStringLiteral("dark"), Appearance::Mode::dark},
        {QStringLiteral("/home/maker/Quillstar Dev"), QStringLiteral("light"), Appearance::Mode::light},
        {withKey, QStringLiteral("Dark"), std::nullopt},
        {withKey, QStringLiteral("auto"), std::nullopt},
        {withKey, QString(), std::nullopt},
        {withKey, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        InfoList list;
        list.developmentDataDirectory = c.developmentKey;
        EXPECT_EQ(Appearance::forced(list, c.variable), c.mode) << c.variable.value_or(QStringLiteral("(unset)")).toStdString();
    }
}

TEST(Appearance, DarkAndLightChangeTheWholeApplication)
{
    const QPalette before = QApplication::palette();
    QStyle* style = QApplication::style();
    const QString styleName = style->name();
    Appearance::apply(Appearance::Mode::dark);
    // Dark mode: a dark window (lightness below 80) with light text (above 180).
    EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 80);
    EXPECT_GT(QApplication::palette().color(QPalette::WindowText).lightness(), 180);
    Appearance::apply(Appearance::Mode::light);
    EXPECT_GT(QApplication::palette().color(QPalette::Window).lightness(), 180);
    QApplication::setStyle(styleName);
    QApplication::setPalette(before);
}

TEST(Appearance, TheAccentTintsTheForcedAndTheDesktopsAppearance)
{
    const QPalette before = QApplication::palette();
    const QString styleName = QApplication::style()->name();
    // The two accents expected, one for light and one for dark.
    const QColor lightAccent = QColor::fromRgbF(0.78f, 0.28f, 0.08f);
    const QColor darkAccent = QColor::fromRgbF(0.86f, 0.34f, 0.13f);
    // Tinted means the active and inactive highlight and the active link all take the accent.
    const auto tinted = [](const QColor& accent) {
        const QPalette palette = QApplication::palette();
        return palette.color(QPalette::Active, QPalette::Highlight) == accent && palette.color(QPalette::Inactive, QPalette::Highlight) == accent
            && palette.color(QPalette::Active, QPalette::Link) == accent;
    };

    Appearance::apply(Appearance::Mode::dark);
    EXPECT_TRUE(tinted(darkAccent));
    Appearance::apply(Appearance::Mode::light);
    EXPECT_TRUE(tinted(lightAccent));

    // The desktop's own palette gets only the tint; the rest still follows it.
    QApplication::setPalette(QPalette());
    Appearance::tint();
    EXPECT_TRUE(tinted(lightAccent));
    EXPECT_FALSE(QApplication::palette().isBrushSet(QPalette::Active, QPalette::Window));

    // When the desktop turns dark, the tint follows.
    {
        // The follower lives only inside this block, and the tint follows palette changes only
        // while it exists.
        QObject follower;
        Appearance::followPaletteChanges(&follower);
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x22));
        dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
        // A dark window colour makes the tint follow with the dark accent, while the window colour
        // itself is kept.
        QApplication::setPalette(dark);
        EXPECT_TRUE(tinted(darkAccent));
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x20, 0x20, 0x22));
    }
    // Without a follower nothing re-tints.
    QApplication::setPalette(QPalette());
    EXPECT_FALSE(QApplication::palette().isBrushSet(QPalette::Active, QPalette::Highlight));

    QApplication::setStyle(styleName);
    QApplication::setPalette(before);
}

TEST(Appearance, TheScreensFaceLoadsFromItsPackage)
{
    // The font loaded from the package is named by its family, "Inter".
    EXPECT_EQ(Appearance::loadFont(), QStringLiteral("Inter"));
}

// The window opens with no control chosen, so Tab goes through it as it
// reads: the sidebar's toolbar from left to right ("Settings", then "+"),
// its list, "Send Feedback", then the screen; Shift+Tab goes back.
TEST_F(MainWindowTest, TabFollowsReadingOrderThroughTheSidebar)
{
    storeProducts({product(QStringLiteral("Inkwell"))});
    start();
    MainWindow* window = app->mainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    settle();
    QWidget* settings = window->findChild<QWidget*>(QStringLiteral("settings"));
    QWidget* add = window->findChild<QWidget*>(QStringLiteral("addMenu"));
    QWidget* list = window->findChild<QWidget*>(QStringLiteral("sidebarList"));
    QWidget* feedback = window->findChild<QWidget*>(QStringLiteral("feedback"));
    ASSERT_TRUE(settings && add && list && feedback);
    ASSERT_TRUE(QApplication::focusWidget());
    // Whatever holds focus at the start does not take focus from Tab.
    EXPECT_FALSE(QApplication::focusWidget()->focusPolicy() & Qt::TabFocus) << "a control has the keyboard at start";

    QList<QWidget*> visited;
    // Four Tabs should reach settings, the add menu, the list and feedback in that order.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget());
    }
    EXPECT_EQ(visited, (QList<QWidget*>{settings, add, list, feedback}));
    // Three Shift+Tabs from feedback lead back to settings.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), settings);
}
