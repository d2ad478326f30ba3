/*
 * Drives the channel editor widget by typing and clicking, against a research store kept in a
 * temporary folder, and checks what reaches the file. The fixture builds each editor with delete
 * and save callbacks that call the store and count the results. It rereads the file through a
 * fresh store, so the assertions see what was written and not what the first store holds in
 * memory. One test adds a channel; the other edits one and then deletes it after its confirmation
 * box.
 */
#include "workspace/finding_editor.h"

#include "kit/growing_text_edit.h"
#include "research/research_store.h"
#include "workspace/channel_groups.h"

#include "tests/app/data/store_test_support.h"
#include "view_pictures.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

// The editor wired to a real research store the way the main window wires it.
struct FindingFixture {
    FindingEditor* open(const ResearchFinding& finding)
    {
        // A finding counts as new when no stored finding shares its id. The first test expects a
        // new finding to hide the delete button.
        const bool isNew = std::none_of(store.findings().begin(), store.findings().end(),
                                        [&](const ResearchFinding& stored) { return stored.id == finding.id; });
        const QUuid id = finding.id;
        // The id is captured by value, so the delete callback does not depend on the finding
        // reference outliving this call. Each callback adds the store's result to its counter, so
        // the tests can tell a completed call from a failed or missing one.
        editor = std::make_unique<FindingEditor>(
            finding, isNew, [this, id] { deleted += store.delete_(id); },
            [this](const ResearchFinding& edited) { saved += store.save(edited); });
        editor->show();
        return editor.get();
    }

    // Reads through a second store on the same file, so the check sees what was written to disk.
    QList<ResearchFinding> reread() const { return ResearchStore(folder.path("research.json")).findings(); }

    DataFolder folder;
    ResearchStore store{folder.path("research.json")};
    std::unique_ptr<FindingEditor> editor;
    int saved = 0;
    int deleted = 0;
};

// Gives the field focus before sending keys, so typing appends to its current text as a user's
// typing would.
void type(QWidget* field, const QString& text)
{
    field->setFocus();
    QTest::keyClicks(field, text);
}

} // namespace

TEST(FindingEditor, AddsAChannelOnceItHasANameAndAUsableLink)
{
    FindingFixture fixture;
    const ResearchFinding fresh = ChannelGroups::newFinding(QUuid::createUuid(), QSCore::Date::now());
    FindingEditor* editor = fixture.open(fresh);
    EXPECT_EQ(editor->windowTitle(), "New Channel");
    EXPECT_EQ(editor->confirmButton()->text(), "Add Channel");
    EXPECT_FALSE(editor->deleteButton()->isVisibleTo(editor));
    EXPECT_FALSE(editor->confirmButton()->isEnabled());
    EXPECT_EQ(editor->size(), QSize(540, 520));
    ViewPictures::take(*editor, QStringLiteral("finding-editor-new"));

    // The blanks around the name are kept on save, as the expected finding below shows; only the
    // scheme-less link blocks confirming.
    type(editor->nameField(), QStringLiteral("  Sea Kayak Forum "));
    type(editor->sourceField(), QStringLiteral("forum.example.com"));
    EXPECT_FALSE(editor->confirmButton()->isEnabled()); // no scheme
    // Typing appends, so without this clear the field would hold the old text followed by the new
    // address.
    editor->sourceField()->clear();
    type(editor->sourceField(), QStringLiteral("HTTPS://forum.example.com"));
    EXPECT_TRUE(editor->confirmButton()->isEnabled());
    type(editor->reasonField(), QStringLiteral("Paddlers ask for tide apps"));

    QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
    ASSERT_EQ(fixture.saved, 1);
    // Every field the user did not touch must come back exactly as newFinding made it.
    ResearchFinding expected = fresh;
    expected.name = QStringLiteral("  Sea Kayak Forum ");
    expected.sourceURL = QStringLiteral("HTTPS://forum.example.com");
    expected.reason = QStringLiteral("Paddlers ask for tide apps");
    EXPECT_EQ(fixture.reread(), QList<ResearchFinding>{expected});
}

TEST(FindingEditor, EditsAndDeletesAfterAskingWithTheTypedName)
{
    FindingFixture fixture;
    ResearchFinding stored = ChannelGroups::newFinding(QUuid::createUuid(), QSCore::Date::now());
    stored.name = QStringLiteral("Kayak Forum");
    stored.sourceURL = QStringLiteral("https://forum.example.com");
    stored.status = ResearchStatus::later;
    ASSERT_TRUE(fixture.store.save(stored));
    FindingEditor* editor = fixture.open(stored);
    EXPECT_EQ(editor->windowTitle(), "Edit Channel");
    EXPECT_EQ(editor->confirmButton()->text(), "Save");
    ViewPictures::take(*editor, QStringLiteral("finding-editor-edit"));

    // Typing appends to the stored name, so "Kayak Forum" becomes "Kayak Forums". Clearing the
    // rules checks that an emptied field is saved as empty.
    type(editor->nameField(), QStringLiteral("s"));
    editor->rulesField()->clear();
    QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
    ASSERT_EQ(fixture.reread().size(), 1);
    EXPECT_EQ(fixture.reread()[0].name, "Kayak Forums");
    EXPECT_EQ(fixture.reread()[0].rules, "");
    EXPECT_EQ(fixture.reread()[0].status, ResearchStatus::later); // kept as given

    QTest::mouseClick(editor->deleteButton(), Qt::LeftButton);
    // The question uses the name as just saved, not the name the editor opened with.
    QMessageBox* question = editor->deleteConfirmation();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), "Delete Kayak Forums?");
    ViewPictures::take(*question, QStringLiteral("finding-editor-delete"));
    QPushButton* remove = nullptr;
    // Picks the button labelled Delete from those the box offers.
    for (QAbstractButton* button : question->buttons())
        if (button->text() == "Delete")
            remove = qobject_cast<QPushButton*>(button);
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(fixture.deleted, 1);
    // The finding is gone from the file itself, not only from the store's memory.
    EXPECT_TRUE(fixture.reread().isEmpty());
}
