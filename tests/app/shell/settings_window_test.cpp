#include "shell/data_settings_view.h"
#include "shell/settings_window.h"
#include "kit/settings_window_expansion.h"
#include "shell_fixture.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace Quillstar {

namespace {

using namespace ShellTest;

// A stand-in for the AI tab: a page with the expansion behind its content.
struct AITab {
    QWidget* page = new QWidget;
    SettingsWindowExpansion* expansion = new SettingsWindowExpansion(page);
};

TEST(SettingsWindow, RemembersTheChosenTab)
{
    Work work;
    {
        AITab ai;
        SettingsWindow window(work.products, work.defaults, ai.page);
        present(window, {560, 500});
        EXPECT_EQ(window.tags(), (QStringList{"ai", "data"}));
        EXPECT_EQ(window.currentTag(), QStringLiteral("ai")) << "the AI tab comes first on a first visit";
        QTest::mouseClick(window.tabButton(QStringLiteral("data")), Qt::LeftButton);
        EXPECT_EQ(window.currentTag(), QStringLiteral("data"));
        EXPECT_EQ(work.defaults.string(QStringLiteral("settings.tab")), QStringLiteral("data"));
    }
    {
        // Opened again (or after a restart: the settings are read from their file).
        UserDefaults reread(work.defaults.file());
        AITab ai;
        SettingsWindow window(work.products, reread, ai.page);
        EXPECT_EQ(window.currentTag(), QStringLiteral("data"));
        QTest::mouseClick(window.tabButton(QStringLiteral("ai")), Qt::LeftButton);
        EXPECT_EQ(reread.string(QStringLiteral("settings.tab")), QStringLiteral("ai"));
        EXPECT_TRUE(window.tabButton(QStringLiteral("ai"))->isChecked());
        EXPECT_FALSE(window.tabButton(QStringLiteral("data"))->isChecked());
    }
    {
        work.defaults.set(QStringLiteral("settings.tab"), QStringLiteral("appearance"));
        AITab ai;
        SettingsWindow window(work.products, work.defaults, ai.page);
        EXPECT_EQ(window.currentTag(), QStringLiteral("ai")) << "a tag that names no tab shows the first";
        work.defaults.set(QStringLiteral("settings.tab"), QStringLiteral("data"));
        window.present();
        EXPECT_EQ(window.currentTag(), QStringLiteral("data")) << "presenting shows the tab chosen last";
    }
}

TEST(SettingsWindow, DataTabButtonsFollowTheProducts)
{
    Work work;
    SettingsWindow window(work.products, work.defaults);
    present(window, {560, 500});
    DataSettingsView* data = window.dataTab();
    EXPECT_EQ(window.currentTag(), QStringLiteral("data")) << "without an AI tab the Data tab shows";
    EXPECT_EQ(data->exportButton()->text(), QStringLiteral("Export…"));
    EXPECT_EQ(data->importButton()->text(), QStringLiteral("Import Products…"));
    EXPECT_EQ(data->revealButton()->text(), QStringLiteral("Show in File Manager"));

    EXPECT_FALSE(data->exportButton()->isEnabled());
    EXPECT_TRUE(data->importButton()->isEnabled());
    EXPECT_TRUE(data->revealButton()->isEnabled());

    const Product product = work.product(QStringLiteral("Lumen"));
    EXPECT_TRUE(data->exportButton()->isEnabled()) << "enabled as soon as the first product exists";
    work.products.delete_(product.id);
    EXPECT_FALSE(data->exportButton()->isEnabled());
}

TEST(SettingsWindow, ExportKeepsTheWindowOpenImportClosesItAfterwards)
{
    Work work;
    work.product(QStringLiteral("Lumen"));
    SettingsWindow window(work.products, work.defaults);
    present(window, {560, 500});
    DataSettingsView* data = window.dataTab();
    QStringList calls;
    data->onExport = [&] { calls.append(QStringLiteral("export while ") + (window.isVisible() ? "open" : "closed")); };
    data->onImport = [&] { calls.append(QStringLiteral("import while ") + (window.isVisible() ? "open" : "closed")); };

    QTest::mouseClick(data->exportButton(), Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    QTest::mouseClick(data->importButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(calls, (QStringList{"export while open", "import while open"}));
}

TEST(SettingsWindowExpansion, GrownFrame)
{
    const struct {
        const char* name;
        QRect frame;
        QRect visible;
        int target;
        std::optional<QRect> grown;
    } cases[] = {
        {"grows down from its top", {100, 100, 560, 500}, {0, 25, 1920, 1000}, 800, QRect(100, 100, 560, 800)},
        {"moves up only as far as it must", {100, 400, 560, 500}, {0, 0, 1920, 1000}, 800, QRect(100, 200, 560, 800)},
        {"a short screen: exactly the usable height, bottom on the usable bottom",
         {50, 100, 560, 500}, {0, 25, 1280, 700}, 800, QRect(50, 25, 560, 700)},
        {"a top above the usable area comes down to it", {0, -20, 560, 500}, {0, 25, 1920, 1000}, 800, QRect(0, 25, 560, 800)},
        {"within the tolerance: left alone", {0, 100, 560, 799}, {0, 0, 1920, 1000}, 800, std::nullopt},
        {"two short: grown", {0, 100, 560, 798}, {0, 0, 1920, 1000}, 800, QRect(0, 100, 560, 800)},
        {"never made smaller", {0, 100, 560, 900}, {0, 0, 1920, 1000}, 800, std::nullopt},
        {"already the usable height", {0, 25, 560, 700}, {0, 25, 1280, 700}, 800, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsWindowExpansion::grownFrame(c.frame, c.visible, c.target), c.grown) << c.name;
}

TEST(SettingsWindowExpansion, GrowsTheSettingsWindowWithinTheScreen)
{
    Work work;
    AITab ai;
    SettingsWindow window(work.products, work.defaults, ai.page);
    present(window, {560, 500});
    const QRect usable = window.screen()->availableGeometry();
    window.move(usable.left() + 40, usable.top() + 60);
    settle();
    const QRect before = window.frameGeometry();

    ai.expansion->setExpanded(false);
    settle();
    EXPECT_EQ(window.frameGeometry(), before) << "not expanded: nothing happens";

    // 700 points of tab content plus the rest of the window, within the screen.
    const int wanted = qMin(SettingsWindowExpansion::contentHeight + before.height() - ai.page->height(), usable.height());
    ASSERT_GT(wanted, before.height());
    ai.expansion->setExpanded(true);
    settle();
    const QRect grown = window.frameGeometry();
    EXPECT_EQ(grown.height(), wanted);
    EXPECT_TRUE(usable.contains(grown)) << "the grown window stays inside the usable area";
    EXPECT_EQ(grown.left(), before.left());
    EXPECT_EQ(grown.width(), before.width());

    ai.expansion->setExpanded(false);
    settle();
    EXPECT_EQ(window.frameGeometry(), grown) << "turning it off leaves the window grown";
}

} // namespace

} // namespace Quillstar
