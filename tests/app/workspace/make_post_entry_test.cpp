/*
 * Checks which growth actions are offered for making a post, and in what order. A candidate must
 * be unfinished, have no post yet, and name a platform in its channel or its title. Candidates
 * come out by ascending priority, then by creation time. Actions without a priority come last, and
 * equal keys keep their input order.
 */
#include "workspace/make_post_entry.h"

#include "tests/app/workspace/workspace_fixture.h"

#include <gtest/gtest.h>

using namespace Quillstar;
using namespace WorkspaceTest;

namespace {

// One product id shared by every action built here.
const QUuid productID = QSCore::newUuid();

TEST(MakePostEntry, KeepsUnfinishedActionsWithoutPostThatNameAPlatform)
{
    struct Case {
        const char* title;
        const char* channel;
        bool complete;
        bool post;
        bool candidate;
    };
    // "Tik Tok" written with a space still counts as a platform, while "Email" names none.
    const Case cases[] = {
        {"Share a clip", "Instagram", false, false, true},
        {"Share a clip", "Instagram", true, false, false},          // finished
        {"Share a clip", "Instagram", false, true, false},          // post made
        {"Answer questions and cross-post to LinkedIn", "Paddling forum", false, false, true}, // through the title
        {"Reach fans", "Pinball and fans", false, false, false},    // "pin" is a whole-word alias
        {"Reach fans", "Pin boards", false, false, true},
        {"Start a thread", "r/seakayaking", false, false, true},    // "r/" matches anywhere
        {"Show the Tik Tok creators", "Creators", false, false, true},
        {"Write a newsletter", "Email", false, false, false},
    };
    for (const Case& c : cases) {
        GrowthAction a = action(productID, c.title, c.channel);
        if (c.complete)
            a = completed(a, at("2025-03-02T10:00:00Z"));
        if (c.post)
            a = withPost(a);
        EXPECT_EQ(MakePostEntry::candidates({a}).size(), c.candidate ? 1 : 0) << c.title << " / " << c.channel;
    }
    // An empty list yields no candidates.
    EXPECT_TRUE(MakePostEntry::candidates({}).isEmpty());
}

TEST(MakePostEntry, OrdersByPriorityThenCreationTimeAndKeepsTies)
{
    const QList<GrowthAction> actions{
        withPriority(action(productID, "none early", "TikTok", at("2025-01-01T00:00:00Z")), std::nullopt),
        withPriority(action(productID, "two late", "TikTok", at("2025-03-05T00:00:00Z")), 2),
        withPriority(action(productID, "three", "TikTok", at("2025-03-09T00:00:00Z")), 3),
        withPriority(action(productID, "two early", "TikTok", at("2025-03-01T00:00:00Z")), 2),
        withPriority(action(productID, "tie a", "TikTok", at("2025-02-01T00:00:00Z")), 1),
        withPriority(action(productID, "tie b", "TikTok", at("2025-02-01T00:00:00Z")), 1),
    };
    // Priority 1 comes before 2 and 3, and the two priority 2 actions go by date. The equal "tie
    // a" and "tie b" keep their list order, and "none early" comes last although it is the oldest.
    EXPECT_EQ(titles(MakePostEntry::candidates(actions)),
              (QStringList{"tie a", "tie b", "two early", "two late", "three", "none early"}));
}

} // namespace
