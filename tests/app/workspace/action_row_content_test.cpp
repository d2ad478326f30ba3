#include "workspace/action_row_content.h"

#include "tests/app/workspace/workspace_fixture.h"

#include <gtest/gtest.h>

using namespace Quillstar;
using namespace WorkspaceTest;

namespace {

const QUuid productID = QSCore::newUuid();

TEST(ActionRowContent, ListsOnlyUsableLinksInTheirFixedOrder)
{
    struct Case {
        const char* campaign;
        bool listed;
    };
    const Case cases[] = {
        {"https://tidepool.example/?utm_source=forum", true},
        {"HTTPS://tidepool.example/", true},
        {"ftp://tidepool.example/", false},
        {"https://me:secret@tidepool.example/", false},
        {"https://me@tidepool.example/", false},
        {" https://tidepool.example/", false}, // tested untrimmed
        {"tidepool.example", false},
    };
    for (const Case& c : cases) {
        GrowthAction a = action(productID, "Post");
        a.campaignURL = QString::fromUtf8(c.campaign);
        EXPECT_EQ(ActionRowContent::links(a).size(), c.listed ? 1 : 0) << c.campaign;
        EXPECT_EQ(ActionRowContent::hasDetails(a), c.listed) << c.campaign;
    }

    GrowthAction all = action(productID, "Post");
    all.sourceURL = QStringLiteral("https://forum.example/t/1");
    all.publishedURL = QStringLiteral("https://forum.example/t/2");
    all.campaignURL = QStringLiteral("https://tidepool.example/?utm_source=forum");
    const QList<ActionRowContent::Link> links = ActionRowContent::links(all);
    ASSERT_EQ(links.size(), 3);
    EXPECT_EQ(links[0].label, "Campaign link");
    EXPECT_EQ(links[1].label, "Published work");
    EXPECT_EQ(links[2].label, "Research source");
}

TEST(ActionRowContent, DetailsPostOfferAndChips)
{
    GrowthAction plain = action(productID, "Write a newsletter", "Email");
    EXPECT_FALSE(ActionRowContent::hasDetails(plain));
    EXPECT_EQ(ActionRowContent::mainHelp(false, true), "Edit to add notes or a draft");
    EXPECT_EQ(ActionRowContent::mainHint(false, false), "Opens the action editor");

    GrowthAction blankNotes = plain;
    blankNotes.notes = QStringLiteral(" ");
    EXPECT_TRUE(ActionRowContent::hasDetails(blankNotes));
    GrowthAction emptyDraft = plain;
    emptyDraft.draft = QString();
    emptyDraft.history = QList<ActionEvent>{};
    EXPECT_FALSE(ActionRowContent::hasDetails(emptyDraft));

    struct Case {
        GrowthAction action;
        bool offers;
        bool fromDetails;
        const char* button;
    };
    const Case cases[] = {
        {action(productID, "Film it", "Tik Tok creators"), true, false, "Make the Post"},
        {action(productID, "Share ideas", "Pinning tips"), false, true, "Make the Post"},
        {action(productID, "Share the clip on X", "Forum"), true, false, "Make the Post"},
        {completed(action(productID, "Share", "Instagram"), std::nullopt), false, false, "Make the Post"},
        {withPost(completed(action(productID, "Share", "Forum"), std::nullopt)), true, false, "Open Post"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ActionRowContent::offersPost(c.action), c.offers) << c.action.channel.toStdString();
        EXPECT_EQ(ActionRowContent::offersPostFromDetails(c.action), c.fromDetails) << c.action.channel.toStdString();
        EXPECT_EQ(ActionRowContent::postButtonText(c.action), c.button);
    }
    EXPECT_EQ(ActionRowContent::postMenuText(plain), "Make the Post\u2026");
    EXPECT_EQ(ActionRowContent::postButtonName(withPost(plain)), "Open the post for Write a newsletter");

    EXPECT_EQ(ActionRowContent::priorityChip(1)->text, "High");
    EXPECT_EQ(ActionRowContent::priorityChip(2)->dot, ActionRowContent::Dot::orange);
    for (std::optional<qint64> none : {std::optional<qint64>(), std::optional<qint64>(0), std::optional<qint64>(4)})
        EXPECT_FALSE(ActionRowContent::priorityChip(none));
}

TEST(ActionRowContent, DatesForDueWeeksCompletionAndHistory)
{
    GrowthAction a = inWeek(action(productID, "Post", "", at("2025-03-02T10:00:00Z")), 1);
    EXPECT_EQ(ActionRowContent::dueText(a), "Mar 2 \u2013 Mar 9");
    EXPECT_FALSE(ActionRowContent::dueText(action(productID, "No week")));
    EXPECT_FALSE(ActionRowContent::dueText(completed(a, at("2025-03-04T10:00:00Z"))));
    EXPECT_EQ(ActionRowContent::completedText(completed(a, at("2025-03-04T10:00:00Z"))), "Completed Mar 4, 2025");
    EXPECT_FALSE(ActionRowContent::completedText(completed(a, std::nullopt)));

    a.history = QList<ActionEvent>{{QSCore::newUuid(), at("2025-03-04T10:00:00Z"), QStringLiteral("Completed"), {}},
                                   {QSCore::newUuid(), at("2025-03-01T09:00:00Z"), QStringLiteral("Rescheduled"), {}}};
    const QList<QString> lines = ActionRowContent::historyLines(a);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(u"Completed \u00B7 Mar 4, 2025")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(u"Rescheduled \u00B7 Mar 1, 2025")) << lines[1].toStdString();
}

} // namespace
