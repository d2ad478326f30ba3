// The workspace and research sheets as the main window opens them through
// the router, over the application's own stores in a temporary data folder.

#include "research/research_store.h"
#include "host/root_actions.h"
#include "host/router.h"
#include "research/schedule_store.h"
#include "research/schedule_view.h"
#include "shell/error_alert.h"
#include "shell/main_window.h"
#include "shell/root_view.h"
#include "workspace/channel_groups.h"
#include "workspace/finding_editor.h"
#include "workspace/product_editor.h"

#include "kit/toggle_switch.h"
#include "research/finding_sheet.h"
#include "tests/app/shell/shell_app_fixture.h"
#include "work_export/work_actions.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace Quillstar;
using namespace ShellTests;

namespace {

// open settles pending events first, then casts the root view's sheet dialog. It returns null when
// no dialog is open or the dialog is of another type.
class WorkspaceSheets : public ShellAppTest {
protected:
    template <typename Sheet>
    Sheet* open()
    {
        settle();
        return qobject_cast<Sheet*>(app->mainWindow()->rootView()->sheetDialog());
    }

    // The field takes focus before the keys are sent, so the typed text lands in it.
    static void type(QWidget* field, const QString& text)
    {
        field->setFocus();
        QTest::keyClicks(field, text);
    }
};

} // namespace

// The name is typed with surrounding spaces and stored as "Tidepool", so saving trims it. Saving
// also closes the sheet, selects the new product and opens the plan tab. Reopening the sheet with
// the stored product switches the title and the confirm button to edit wording.
TEST_F(WorkspaceSheets, AddProductOpensTheEditorAndSavingSelectsTheNewProduct)
{
    start();
    router().newProduct();
    ProductEditor* editor = open<ProductEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "New Product");
    type(editor->nameField(), QStringLiteral("  Tidepool "));
    QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
    settle();

    ASSERT_EQ(environment().store->products().size(), 1);
    const Product stored = environment().store->products()[0];
    EXPECT_EQ(stored.name, "Tidepool");
    EXPECT_FALSE(router().sheet());
    EXPECT_EQ(router().selection(), SidebarItem::product(stored.id));
    EXPECT_EQ(router().tab(), ProductTab::plan);

    router().setSheet(AppSheet::product(stored));
    ProductEditor* again = open<ProductEditor>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->windowTitle(), "Edit Product");
    EXPECT_EQ(again->confirmButton()->text(), "Save");
}

TEST_F(WorkspaceSheets, ARefusedProductSaveKeepsTheEditorOpenWithItsEdits)
{
    // A damaged products.json is written before start, so the store loads in a failed state and
    // later refuses to save.
    writeFile(QStringLiteral("products.json"), "{ damaged");
    start();
    settle();
    // The alert raised by the failed load is accepted if it is there, so it does not sit over the
    // editor.
    if (ErrorAlert* alert = app->mainWindow()->rootView()->errorAlert())
        alert->accept();
    router().newProduct();
    ProductEditor* editor = open<ProductEditor>();
    ASSERT_NE(editor, nullptr);
    type(editor->nameField(), QStringLiteral("Tidepool"));
    QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
    settle();
    // After the refused save the sheet is still set, the editor is still shown and the typed name
    // is still in its field.
    EXPECT_TRUE(router().sheet());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->nameField()->text(), "Tidepool");
}

TEST_F(WorkspaceSheets, AChannelAddedByHandIsStoredInTheResearchStore)
{
    const Product tidepool = product(QStringLiteral("Tidepool"));
    storeProducts({tidepool});
    start();
    // The finding comes from ChannelGroups::newFinding, the same starting value the channels tab
    // uses for a channel added by hand.
    const ResearchFinding fresh = ChannelGroups::newFinding(tidepool.id, QSCore::Date::now());
    router().setSheet(FindingSheet::make(fresh));
    FindingEditor* editor = open<FindingEditor>();
    ASSERT_NE(editor, nullptr);
    type(editor->nameField(), QStringLiteral("Kayak Forum"));
    type(editor->sourceField(), QStringLiteral("https://forum.example.com"));
    QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(environment().research->findings().size(), 1);
    EXPECT_EQ(environment().research->findings()[0].name, "Kayak Forum");
    EXPECT_FALSE(router().sheet());
    // A second ResearchStore over the same file reads what was written to disk and must match the
    // live store's contents.
    EXPECT_EQ(ResearchStore(dataFile(QStringLiteral("research.json"))).findings(), environment().research->findings());

    // Deleting the product takes its findings with it.
    ASSERT_TRUE(WorkActions::deleteProduct(environment(), tidepool));
    // deleteProduct goes through the environment, so it also clears the research store.
    EXPECT_TRUE(environment().research->findings().isEmpty());
}

TEST_F(WorkspaceSheets, TheScheduleSheetSavesAfterConsentAndCloses)
{
    const Product tidepool = product(QStringLiteral("Tidepool"));
    storeProducts({tidepool});
    start();
    router().setSheet(AppSheet::schedule(tidepool));
    ScheduleView* sheet = open<ScheduleView>();
    ASSERT_NE(sheet, nullptr);
    // Turning the switch on and confirming raises a consent box instead of saving at once. Nothing
    // is stored until "Allow" is clicked.
    QTest::mouseClick(sheet->enabledSwitch(), Qt::LeftButton);
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    ASSERT_NE(sheet->consent(), nullptr);
    // The consent box's buttons are matched by their text, and only "Allow" is clicked.
    for (QAbstractButton* button : sheet->consent()->buttons())
        if (button->text() == "Allow")
            QTest::mouseClick(button, Qt::LeftButton);
    settle();
    // Exactly one schedule is stored, it is enabled, and the sheet has closed.
    ASSERT_EQ(environment().schedules->schedules().size(), 1);
    EXPECT_TRUE(environment().schedules->schedules()[0].enabled);
    EXPECT_FALSE(router().sheet());
}
