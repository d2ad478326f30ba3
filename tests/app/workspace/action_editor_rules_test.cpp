#include "workspace/action_editor_rules.h"

#include "tests/app/workspace/workspace_fixture.h"

#include <gtest/gtest.h>

using namespace Quillstar;
using namespace WorkspaceTest;

namespace {

TEST(ActionEditorRules, TextsAndChoicesFollowTheSheetsConvention)
{
    EXPECT_EQ(ActionEditorRules::title(true), "New Action");
    EXPECT_EQ(ActionEditorRules::confirmText(true), "Add Action");
    EXPECT_EQ(ActionEditorRules::title(false), "Edit Action");
    EXPECT_EQ(ActionEditorRules::confirmText(false), "Save");

    QStringList weeks, priorities;
    for (const auto& choice : ActionEditorRules::weekChoices())
        weeks.append(choice.text);
    for (const auto& choice : ActionEditorRules::priorityChoices())
        priorities.append(choice.text);
    EXPECT_EQ(weeks, (QStringList{"Not set", "Week 1", "Week 2", "Week 3", "Week 4"}));
    EXPECT_EQ(priorities, (QStringList{"Not set", "High", "Medium", "Low"}));
    EXPECT_EQ(ActionEditorRules::priorityChoices()[1].value, 1);
    EXPECT_EQ(ActionEditorRules::priorityChoices()[3].value, 3);

    // A value no choice stands for (read from a file) selects nothing.
    struct Case {
        std::optional<qint64> value;
        std::optional<int> index;
    };
    for (const Case& c : {Case{std::nullopt, 0}, Case{2, 2}, Case{4, 4}, Case{7, std::nullopt}, Case{0, std::nullopt}})
        EXPECT_EQ(ActionEditorRules::choiceIndex(ActionEditorRules::weekChoices(), c.value), c.index);
}

TEST(ActionEditorRules, OnlyTheTitleIsCheckedAndTrimmed)
{
    GrowthAction a = action(QSCore::newUuid(), "");
    for (const char* blank : {"", " ", "\n\t "})
        EXPECT_FALSE(ActionEditorRules::canConfirm((a.title = QString::fromUtf8(blank), a)));
    a.title = QStringLiteral("  Post the tide table\n");
    a.channel = QStringLiteral("  Forum ");
    a.campaignURL = QStringLiteral(" not a link");
    a.draft = QString();
    EXPECT_TRUE(ActionEditorRules::canConfirm(a));
    const GrowthAction saved = ActionEditorRules::confirmed(a);
    EXPECT_EQ(saved.title, "Post the tide table");
    EXPECT_EQ(saved.channel, "  Forum ");
    EXPECT_EQ(saved.campaignURL, " not a link");
    EXPECT_EQ(saved.draft, QString());
}

} // namespace
