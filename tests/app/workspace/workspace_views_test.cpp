#include "workspace/action_editor.h"
#include "workspace/product_view.h"

#include "data/action_store.h"
#include "shell/main_window.h"
#include "shell/root_view.h"

#include "tests/app/shell/shell_app_fixture.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Quillstar;
using namespace ShellTests;

namespace {

class WorkspaceViewsTest : public ShellAppTest {
protected:
    RootView* root() { return app->mainWindow()->rootView(); }

    // Opens the product's screen and adds an action through the editor.
    ActionEditor* addAction(const Product& inkwell)
    {
        router().setSelection(SidebarItem::product(inkwell.id));
        settle();
        auto* screen = qobject_cast<ProductView*>(root()->detail());
        EXPECT_TRUE(screen);
        if (!screen)
            return nullptr;
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("addActionButton")), Qt::LeftButton);
        settle();
        auto* editor = qobject_cast<ActionEditor*>(root()->sheetDialog());
        EXPECT_TRUE(editor);
        if (editor)
            QTest::keyClicks(editor->titleField(), QStringLiteral("Post the tide table"));
        return editor;
    }
};

TEST_F(WorkspaceViewsTest, TheActionEditorClosesOnlyOnceTheStoreSaved)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    storeProducts({inkwell});
    start();
    ActionEditor* editor = addAction(inkwell);
    ASSERT_TRUE(editor);
    QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(environment().actions->actions().size(), 1);
    EXPECT_EQ(environment().actions->actions().front().title, "Post the tide table");
    EXPECT_FALSE(router().sheet());
    EXPECT_FALSE(root()->sheetDialog());
}

TEST_F(WorkspaceViewsTest, AFailedSaveKeepsTheEditorOpenWithItsEdits)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    storeProducts({inkwell});
    writeFile(QStringLiteral("actions.json"), "not actions");
    start();
    ActionEditor* editor = addAction(inkwell);
    ASSERT_TRUE(editor);
    QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(router().sheet());
    EXPECT_EQ(root()->sheetDialog(), editor);
    EXPECT_EQ(editor->titleField()->toPlainText(), "Post the tide table");
    EXPECT_TRUE(environment().actions->errorMessage());
}

} // namespace
