// The studio's edits as plain functions, and the frame its preview shows.
#include "posts/social_platforms.h"
#include "studio/studio_edits.h"
#include "studio/studio_frames.h"

#include "tests/app/data/post_fixtures.h"

#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

// Builds a post whose slides have headlines "1", "2", … and the given ranks in order, where an
// empty optional leaves that slide unranked.
SocialPost ranked(const QList<std::optional<qint64>>& ranks)
{
    QList<PostSlide> slides;
    for (qsizetype i = 0; i < ranks.size(); ++i)
        slides.append(PostFixtures::slide(QString::number(i + 1), ranks[i]));
    return PostFixtures::post(slides);
}

// Renders each slide as its headline plus "#rank" when it has a rank, joined by spaces, so a newly
// added empty slide with rank 4 shows as "#4".
QString headlines(const SocialPost& post)
{
    QStringList all;
    for (const PostSlide& slide : post.slides)
        all.append(slide.headline + (slide.rank ? QStringLiteral("#%1").arg(*slide.rank) : QString()));
    return all.join(u' ');
}

SocialPlatform platform(QStringView id)
{
    // The lookup result is dereferenced unchecked, so only platform ids the table knows may be
    // passed here.
    return *SocialPlatforms::platform(id);
}

} // namespace

TEST(StudioEdits, AddedSlidesTakeTheNextRankAndFollowTheSelection)
{
    struct Case {
        const char* name;
        QList<std::optional<qint64>> ranks;
        int selected; // -1: the hook
        const char* expected;
    };
    // The new slide's rank comes from the existing ones. With ranks 2 and 7 it gets 8, with five
    // unranked slides it gets 6, and after the second of ranks 1 to 3 it is placed third but still
    // takes 4.
    const Case cases[] = {
        {"ranks 1 to 3, after the last", {1, 2, 3}, -1, "1#1 2#2 3#3 #4"},
        {"ranks 2 and 7", {2, 7}, -1, "1#2 2#7 #8"},
        {"five unranked", {{}, {}, {}, {}, {}}, -1, "1 2 3 4 5 #6"},
        {"some ranked", {1, {}, {}, 5, {}, {}}, -1, "1#1 2 3 4#5 5 6 #6"},
        {"after the second of three", {1, 2, 3}, 1, "1#1 2#2 #4 3#3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SocialPost post = ranked(c.ranks);
        // A negative index maps to a default-constructed selection rather than a slide selection.
        const PostSelection selection = c.selected < 0 ? PostSelection{} : PostSelection::slide(post.slides[c.selected].id);
        const PostSelection added = StudioEdits::addSlide(post, selection);
        EXPECT_EQ(headlines(post), QString::fromLatin1(c.expected));
        ASSERT_EQ(added.kind, PostSelection::Kind::slide);
        // The returned selection must name a slide with an empty headline, which identifies the
        // slide just added.
        EXPECT_TRUE(std::any_of(post.slides.cbegin(), post.slides.cend(),
                                [&](const PostSlide& s) { return s.id == added.slideID && s.headline.isEmpty(); }));
    }
}

TEST(StudioEdits, RemovingSelectsTheNeighbourAndKeepsOneSlide)
{
    SocialPost post = ranked({1, 2, 3});
    const QUuid first = post.slides[0].id;
    const QUuid second = post.slides[1].id;
    const QUuid last = post.slides[2].id;
    EXPECT_FALSE(StudioEdits::canRemoveSlide(post, {PostSelection::Kind::hook}));
    // Removing the last slide selects the one before it, while removing the first selects the one
    // after, which here is again the middle slide.
    EXPECT_EQ(StudioEdits::removeSlide(post, PostSelection::slide(last)), PostSelection::slide(second));
    EXPECT_EQ(StudioEdits::removeSlide(post, PostSelection::slide(first)), PostSelection::slide(second));
    EXPECT_FALSE(StudioEdits::canRemoveSlide(post, PostSelection::slide(second)));
    // With one slide left the removal is refused, and its result tests false while the post keeps
    // that slide.
    EXPECT_FALSE(StudioEdits::removeSlide(post, PostSelection::slide(second)));
    EXPECT_EQ(post.slides.size(), 1);
}

TEST(StudioEdits, MovingKeepsRanks)
{
    struct Case {
        const char* name;
        QList<qsizetype> rows;
        qsizetype offset;
        const char* expected;
    };
    // The offset counts positions in the list before the move. Moving row 0 to offset 3 puts it
    // after the last slide, and moving rows 0 and 2 to offset 2 gives "2 1 3". Ranks travel with
    // their slides.
    const Case cases[] = {
        {"first below the last", {0}, 3, "2#2 3#3 1#1"},
        {"last to the top", {2}, 0, "3#3 1#1 2#2"},
        {"two together", {0, 2}, 2, "2#2 1#1 3#3"},
        {"onto itself", {1}, 1, "1#1 2#2 3#3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SocialPost post = ranked({1, 2, 3});
        StudioEdits::moveSlides(post, c.rows, c.offset);
        EXPECT_EQ(headlines(post), QString::fromLatin1(c.expected));
    }
}

TEST(StudioEdits, OriginsAfterAHandEdit)
{
    using O = ContentOrigin;
    // Each pair maps an origin before a hand edit to the origin after it, with a missing origin
    // treated like unknown.
    const std::pair<std::optional<O>, O> cases[] = {
        {std::nullopt, O::human}, {O::unknown, O::human}, {O::human, O::human}, {O::aiDrafted, O::aiDraftedHumanEdited},
        {O::aiEdited, O::aiEditedHumanEdited}, {O::aiDraftedHumanEdited, O::aiDraftedHumanEdited},
        {O::aiEditedHumanEdited, O::aiEditedHumanEdited},
    };
    for (const auto& [before, after] : cases) {
        EXPECT_EQ(StudioEdits::afterHandEdit(before), after);
        // Applying the edit a second time must give the same origin, so the mapping settles after
        // one hand edit.
        EXPECT_EQ(StudioEdits::afterHandEdit(StudioEdits::afterHandEdit(before)), after);
    }
}

TEST(StudioEdits, PlatformChoiceKeepsTableOrder)
{
    // The added id is placed by the platform table's order, not appended, so instagram lands
    // between tiktok and reddit.
    EXPECT_EQ(StudioEdits::choosePlatform({u"reddit"_qs, u"tiktok"_qs}, u"instagram"_qs, true),
              (QList<QString>{u"tiktok"_qs, u"instagram"_qs, u"reddit"_qs}));
    // An unknown id such as "gone" survives when another id is removed, but it is dropped from the
    // result when an id is added.
    EXPECT_EQ(StudioEdits::choosePlatform({u"gone"_qs, u"x"_qs}, u"x"_qs, false), QList<QString>{u"gone"_qs});
    EXPECT_EQ(StudioEdits::choosePlatform({u"gone"_qs}, u"x"_qs, true), QList<QString>{u"x"_qs});
    EXPECT_TRUE(StudioEdits::choosePlatform({u"x"_qs}, u"x"_qs, false).isEmpty());
}

TEST(StudioEdits, CaptionCountersCountAsThePlatformDoes)
{
    const QString link = u"See https://example.com/a/very/long/path/that/goes/on"_qs;
    // On x the link counts as 23 whatever its length, plus 4 for "See ".
    EXPECT_EQ(StudioEdits::captionLength(link, platform(u"x")), 4 + 23);
    EXPECT_EQ(StudioEdits::captionLength(link, platform(u"instagram")), link.size());
    // The emoji joined by a zero-width joiner counts as one character, plus the space and "ok",
    // giving 4.
    EXPECT_EQ(StudioEdits::captionLength(u"\U0001F469\u200D\U0001F4BB ok"_qs, platform(u"instagram")), 4);
    // Two tags are one over on threads, a single tag is one over on reddit, and five tags are
    // within x's limit.
    EXPECT_EQ(StudioEdits::hashtagsOver(u"#a #b"_qs, platform(u"threads")), 1);
    EXPECT_EQ(StudioEdits::hashtagsOver(u"#a"_qs, platform(u"reddit")), 1);
    EXPECT_EQ(StudioEdits::hashtagsOver(u"#a #b #c #d #e"_qs, platform(u"x")), 0);
}

TEST(StudioFrames, ThePreviewShowsTheSelectedPartWhereItWouldStand)
{
    QList<PostSlide> slides;
    for (int n = 1; n <= 6; ++n)
        slides.append(PostFixtures::slide(QStringLiteral("S%1").arg(n), n));
    const SocialPost post = PostFixtures::post(slides, PostFixtures::slide(u"Sum"_qs));
    const SocialPlatform x = platform(u"x");
    // On x the sixth slide stands at frame 1 and is not among the frames the platform uses.
    const auto frames = StudioFrames::current(post, PostSelection::slide(slides[5].id), x);
    ASSERT_TRUE(frames);
    EXPECT_FALSE(frames->used);
    EXPECT_EQ(frames->index, 1);
    EXPECT_EQ(frames->frame.slide.headline, u"S6"_qs);

    const auto hook = StudioFrames::current(post, {PostSelection::Kind::hook}, x);
    EXPECT_TRUE(hook->used);
    EXPECT_EQ(hook->index, 0);
    const auto captions = StudioFrames::current(post, {PostSelection::Kind::captions}, x);
    // Selecting the captions previews the hook frame.
    EXPECT_EQ(captions->frame.kind, PostFrame::Kind::hook);
    EXPECT_TRUE(captions->used);
    const auto summary = StudioFrames::current(post, {PostSelection::Kind::summary}, platform(u"instagram"));
    EXPECT_FALSE(summary->used);
    EXPECT_EQ(summary->index, 6); // count − 2 of eight frames

    // Drawn by the rasteriser at the preview's scale.
    const QImage image = StudioFrames::render(hook->frame, 0, 4, x, {}, PostStyle::ink, StudioFrames::previewScale,
                                              StudioFrames::Cue::byCount);
    // The preview scale halves each side of the platform's pixel size.
    EXPECT_EQ(image.size(), QSize(x.pixelWidth / 2, x.pixelHeight / 2));
}
