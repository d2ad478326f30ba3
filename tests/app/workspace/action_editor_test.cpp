#include "workspace/action_editor.h"

#include "kit/form_section.h"
#include "tests/app/workspace/view_pictures.h"
#include "tests/app/workspace/workspace_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Quillstar;
using namespace WorkspaceTest;

namespace {

struct Editor {
    explicit Editor(GrowthAction action, bool isNew)
    {
        ActionEditor::Arguments arguments;
        arguments.action = std::move(action);
        arguments.isNew = isNew;
        arguments.destination = QStringLiteral("https://tidepool.example");
        arguments.deleteAction = [this] { ++deletes; };
        arguments.save = [this](const GrowthAction& copy) { saved.append(copy); };
        arguments.openCampaignLink = [this](QWidget*, const QString& destination, const QString& source,
                                            std::function<void(QString)> use) {
            asked.append({destination, source});
            use(QStringLiteral("https://tidepool.example/?utm_source=") + source);
        };
        sheet = std::make_unique<ActionEditor>(std::move(arguments));
        sheet->show();
    }

    std::unique_ptr<ActionEditor> sheet;
    QList<GrowthAction> saved;
    QList<QPair<QString, QString>> asked;
    int deletes = 0;
};

TEST(ActionEditor, NewActionNeedsATitleAndSavesItTrimmedWithEverythingElseAsTyped)
{
    const GrowthAction fresh = action(QSCore::newUuid(), "");
    Editor e(fresh, true);
    EXPECT_EQ(e.sheet->confirmButton()->text(), "Add Action");
    EXPECT_FALSE(e.sheet->deleteButton() && e.sheet->deleteButton()->isVisible());
    EXPECT_FALSE(e.sheet->confirmButton()->isEnabled());

    QTest::keyClicks(e.sheet->titleField(), QStringLiteral("   "));
    EXPECT_FALSE(e.sheet->confirmButton()->isEnabled());
    QTest::keyClicks(e.sheet->titleField(), QStringLiteral("Post the tide table"));
    QTest::keyClick(e.sheet->titleField(), Qt::Key_Return);
    EXPECT_TRUE(e.sheet->confirmButton()->isEnabled());
    QTest::keyClicks(e.sheet->channelField(), QStringLiteral("  Forum"));
    e.sheet->weekPicker()->setFocus();
    QTest::keyClick(e.sheet->weekPicker(), Qt::Key_Down); // Week 1
    QTest::keyClick(e.sheet->priorityPicker(), Qt::Key_End); // Low
    QTest::keyClicks(e.sheet->draftField(), QStringLiteral("x"));
    QTest::keyClick(e.sheet->draftField(), Qt::Key_Backspace);

    QTest::mouseClick(e.sheet->confirmButton(), Qt::LeftButton);
    ASSERT_EQ(e.saved.size(), 1);
    const GrowthAction& saved = e.saved.front();
    EXPECT_EQ(saved.title, "Post the tide table");
    EXPECT_EQ(saved.channel, "  Forum");
    EXPECT_EQ(saved.week, 1);
    EXPECT_EQ(saved.priority, 3);
    EXPECT_EQ(saved.draft, QString());       // edited, then emptied: an empty text
    EXPECT_FALSE(saved.campaignURL);          // never edited: still absent
    EXPECT_EQ(saved.id, fresh.id);
    EXPECT_EQ(saved.createdAt, fresh.createdAt);
    // Confirming does not close the sheet; the presenter does.
    EXPECT_TRUE(e.sheet->isVisible());
}

TEST(ActionEditor, StoredActionCanBeClearedDeletedAndGivenACampaignLink)
{
    GrowthAction stored = withPriority(inWeek(action(QSCore::newUuid(), "Answer questions", "Forum"), 2), 1);
    stored.planStart = at("2025-03-01T00:00:00Z");
    Editor e(stored, false);
    EXPECT_EQ(e.sheet->confirmButton()->text(), "Save");
    EXPECT_EQ(e.sheet->weekPicker()->currentText(), "Week 2");
    EXPECT_EQ(e.sheet->priorityPicker()->currentText(), "High");

    QTest::keyClick(e.sheet->weekPicker(), Qt::Key_Home); // Not set
    // The link sheet gets the channel as edited, not as stored.
    e.sheet->channelField()->selectAll();
    QTest::keyClicks(e.sheet->channelField(), QStringLiteral("newsletter"));
    ASSERT_TRUE(e.sheet->createLinkButton());
    QTest::mouseClick(e.sheet->createLinkButton(), Qt::LeftButton);
    ASSERT_EQ(e.asked.size(), 1);
    EXPECT_EQ(e.asked.front(), qMakePair(QStringLiteral("https://tidepool.example"), QStringLiteral("newsletter")));
    EXPECT_EQ(e.sheet->campaignField()->text(), "https://tidepool.example/?utm_source=newsletter");

    QTest::mouseClick(e.sheet->confirmButton(), Qt::LeftButton);
    ASSERT_EQ(e.saved.size(), 1);
    EXPECT_FALSE(e.saved.front().week);
    EXPECT_EQ(e.saved.front().planStart, stored.planStart);
    EXPECT_EQ(e.saved.front().campaignURL, "https://tidepool.example/?utm_source=newsletter");

    // "Delete…" asks first.
    ASSERT_TRUE(e.sheet->deleteButton());
    QTest::mouseClick(e.sheet->deleteButton(), Qt::LeftButton);
    QMessageBox* question = e.sheet->deleteConfirmation();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text(), "Delete this action?");
    EXPECT_EQ(e.deletes, 0);
    for (QAbstractButton* button : question->buttons()) {
        if (button->text() == "Delete")
            QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(e.deletes, 1);
}

TEST(ActionEditor, AValueNoChoiceStandsForIsKeptUntilAChoiceIsPicked)
{
    Editor e(withPriority(inWeek(action(QSCore::newUuid(), "Odd"), 7), 9), false);
    EXPECT_EQ(e.sheet->weekPicker()->currentIndex(), -1);
    EXPECT_EQ(e.sheet->priorityPicker()->currentIndex(), -1);
    QTest::mouseClick(e.sheet->confirmButton(), Qt::LeftButton);
    ASSERT_EQ(e.saved.size(), 1);
    EXPECT_EQ(e.saved.front().week, 7);
    EXPECT_EQ(e.saved.front().priority, 9);
}

} // namespace

// The sheet is laid out as the workspace's other sheets: its sections 20
// from the sheet's edges and every field starting at the same edge.
TEST(ActionEditor, FieldsLineUpAndSectionsKeepTheSheetsMargin)
{
    GrowthAction stored = action(QSCore::newUuid(), "Answer questions", "Forum");
    stored.notes = QStringLiteral("Members ask for tide tables.");
    Editor e(stored, false);
    QCoreApplication::processEvents();
    ViewPictures::take(*e.sheet, QStringLiteral("action-editor-edit"));
    ActionEditor& sheet = *e.sheet;
    const auto left = [&](const QWidget* widget) { return widget->mapTo(&sheet, QPoint(0, 0)).x(); };
    const QList<QWidget*> fields = {sheet.titleField(), sheet.channelField(), sheet.weekPicker(), sheet.priorityPicker(),
                                    sheet.notesField(), sheet.draftField(), sheet.campaignField(), sheet.publishedField()};
    for (const QWidget* field : fields)
        EXPECT_EQ(left(field), left(sheet.titleField())) << field->accessibleName().toStdString();
    const QList<FormSection*> sections = sheet.findChildren<FormSection*>();
    ASSERT_EQ(sections.size(), 3);
    for (const FormSection* section : sections) {
        EXPECT_EQ(left(section), 20);
        EXPECT_EQ(sheet.width() - left(section) - section->width(), 20);
    }
}
