#include "../data/post_fixtures.h"

#include "posts/post_fitting.h"
#include "posts/social_platforms.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace Quillstar;
using Kind = PostFrame::Kind;
using PostFixtures::slide;

namespace {

QList<QString> headlines(const QList<PostFrame>& frames)
{
    QList<QString> result;
    for (const PostFrame& frame : frames)
        result.append(frame.slide.headline);
    return result;
}

QList<QString> headlines(const QList<PostSlide>& slides)
{
    QList<QString> result;
    for (const PostSlide& s : slides)
        result.append(s.headline);
    return result;
}

SocialPlatform platform(const char16_t* id)
{
    return *SocialPlatforms::platform(id);
}

// Five ranked slides: the strongest are C (1) and E (2).
SocialPost rankedPost(const QString& summaryHeadline = QStringLiteral("Summary"))
{
    return PostFixtures::post({slide(QStringLiteral("A"), 4), slide(QStringLiteral("B")), slide(QStringLiteral("C"), 1),
                               slide(QStringLiteral("D"), 3), slide(QStringLiteral("E"), 2)},
                              slide(summaryHeadline));
}

} // namespace

TEST(PostFitting, APostThatFitsKeepsEverySlideAndNoSummary)
{
    const SocialPost post = PostFixtures::post({slide(QStringLiteral("A")), slide(QStringLiteral("B")), slide(QStringLiteral("C"))},
                                               slide(QStringLiteral("Summary")));
    const QList<PostFrame> frames = PostFitting::frames(post, 10);
    EXPECT_EQ(frames, PostFitting::allFrames(post));
    EXPECT_EQ(headlines(frames), (QList<QString>{QStringLiteral("Hook"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("Try it")}));
    EXPECT_EQ(frames.first().kind, Kind::hook);
    EXPECT_EQ(frames.last().kind, Kind::callToAction);
    EXPECT_FALSE(PostFitting::fitNote(post, platform(u"instagram")));
}

TEST(PostFitting, LongerPostsKeepTheStrongestSlidesAndTheSummary)
{
    struct Case {
        const char* name;
        SocialPost post;
        qsizetype limit;
        QList<QString> frames;
        QList<Kind> kinds;
    };
    const QString H = QStringLiteral("Hook"), T = QStringLiteral("Try it"), S = QStringLiteral("Summary");
    const QString A = QStringLiteral("A"), C = QStringLiteral("C"), D = QStringLiteral("D"), E = QStringLiteral("E");
    const Case cases[] = {
        {"four frames", rankedPost(), 4, {H, C, S, T}, {Kind::hook, Kind::slide, Kind::summary, Kind::callToAction}},
        {"five frames keep slide order", rankedPost(), 5, {H, C, E, S, T}, {Kind::hook, Kind::slide, Kind::slide, Kind::summary, Kind::callToAction}},
        {"six frames", rankedPost(), 6, {H, C, D, E, S, T}, {Kind::hook, Kind::slide, Kind::slide, Kind::slide, Kind::summary, Kind::callToAction}},
        {"three frames: only the summary", rankedPost(), 3, {H, S, T}, {Kind::hook, Kind::summary, Kind::callToAction}},
        {"two frames: the strongest slide, never the summary", rankedPost(), 2, {H, C}, {Kind::hook, Kind::slide}},
        {"one frame", rankedPost(), 1, {H}, {Kind::hook}},
        {"no frames", rankedPost(), 0, {H}, {Kind::hook}},
        {"a negative limit", rankedPost(), -5, {H}, {Kind::hook}},
        {"a blank summary gives its place to a slide", rankedPost(QStringLiteral(" \t\u00a0")), 4, {H, C, E, T},
         {Kind::hook, Kind::slide, Kind::slide, Kind::callToAction}},
        {"a line break is not blank", rankedPost(QStringLiteral("\n")), 4, {H, C, QStringLiteral("\n"), T},
         {Kind::hook, Kind::slide, Kind::summary, Kind::callToAction}},
        {"no summary", PostFixtures::post(rankedPost().slides), 4, {H, C, E, T}, {Kind::hook, Kind::slide, Kind::slide, Kind::callToAction}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<PostFrame> frames = PostFitting::frames(c.post, c.limit);
        EXPECT_EQ(headlines(frames), c.frames);
        QList<Kind> kinds;
        for (const PostFrame& frame : frames)
            kinds.append(frame.kind);
        EXPECT_EQ(kinds, c.kinds);
    }
}

TEST(PostFitting, EveryPlatformGetsExactlyItsFrameLimitFromALongPost)
{
    QList<PostSlide> slides;
    auto* random = QRandomGenerator::global();
    for (int i = 0; i < 400; ++i)
        slides.append(slide(QString::number(i), random->bounded(3) == 0 ? std::nullopt : std::optional<qint64>(random->bounded(50))));
    const SocialPost post = PostFixtures::post(slides, slide(QStringLiteral("Summary")));
    const QList<PostSlide> order = PostFitting::strongest(post.slides, post.slides.size());

    for (const SocialPlatform& platform : SocialPlatforms::all()) {
        SCOPED_TRACE(platform.id.toStdString());
        const QList<PostFrame> frames = PostFitting::frames(post, platform.maxItems);
        ASSERT_EQ(frames.size(), platform.maxItems);
        EXPECT_EQ(frames.first().kind, Kind::hook);
        EXPECT_EQ(frames.last().kind, Kind::callToAction);
        EXPECT_EQ(frames.at(frames.size() - 2).kind, Kind::summary);

        QList<PostSlide> kept;
        for (const PostFrame& frame : frames)
            if (frame.kind == Kind::slide)
                kept.append(frame.slide);
        EXPECT_EQ(kept, PostFitting::strongest(post.slides, platform.maxItems - 3));
        // No slide left out is stronger than one kept.
        const auto rank = [](const PostSlide& s) { return s.rank.value_or(std::numeric_limits<qint64>::max()); };
        qint64 weakestKept = 0;
        for (const PostSlide& s : kept)
            weakestKept = std::max(weakestKept, rank(s));
        for (const PostSlide& s : post.slides) {
            if (!kept.contains(s)) {
                EXPECT_GE(rank(s), weakestKept);
            }
        }

        const auto note = PostFitting::fitNote(post, platform);
        ASSERT_TRUE(note);
        EXPECT_TRUE(note->startsWith(platform.name + QStringLiteral(" takes %1: kept the ").arg(platform.maxItems)));
        EXPECT_TRUE(note->endsWith(QStringLiteral(" and a summary of the rest.")));
    }
}

TEST(PostFitting, Strongest)
{
    const QList<PostSlide> slides{slide(QStringLiteral("3"), 3), slide(QStringLiteral("none")), slide(QStringLiteral("1"), 1), slide(QStringLiteral("2"), 2)};
    EXPECT_EQ(headlines(PostFitting::strongest(slides, 2)), (QList<QString>{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(headlines(PostFitting::strongest(slides, 3)), (QList<QString>{QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(PostFitting::strongest(slides, 10), slides);
    EXPECT_TRUE(PostFitting::strongest(slides, 0).isEmpty());
    EXPECT_TRUE(PostFitting::strongest(slides, -1).isEmpty());

    const QList<PostSlide> unranked{slide(QStringLiteral("a")), slide(QStringLiteral("b")), slide(QStringLiteral("c"))};
    EXPECT_EQ(headlines(PostFitting::strongest(unranked, 2)), (QList<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    const QList<PostSlide> tied{slide(QStringLiteral("a"), 2), slide(QStringLiteral("b"), 1), slide(QStringLiteral("c"), 1)};
    EXPECT_EQ(headlines(PostFitting::strongest(tied, 1)), (QList<QString>{QStringLiteral("b")}));
}

TEST(PostFitting, FitNotes)
{
    struct Case {
        const char* name;
        SocialPost post;
        SocialPlatform platform;
        std::optional<QString> note;
    };
    SocialPlatform three = platform(u"x");
    three.name = QStringLiteral("Three");
    three.maxItems = 3;
    SocialPlatform demanding = platform(u"instagram");
    demanding.minItems = 5;
    const Case cases[] = {
        {"X", rankedPost(), platform(u"x"), QStringLiteral("X takes 4: kept the 1 strongest slide and a summary of the rest.")},
        {"Pinterest", rankedPost(), platform(u"pinterest"), QStringLiteral("Pinterest takes 5: kept the 2 strongest slides and a summary of the rest.")},
        {"no summary clause without a summary", rankedPost(QStringLiteral("  ")), platform(u"x"), QStringLiteral("X takes 4: kept the 2 strongest slides.")},
        {"zero kept slides is plural", rankedPost(), three, QStringLiteral("Three takes 3: kept the 0 strongest slides and a summary of the rest.")},
        {"fits", rankedPost(), platform(u"instagram"), std::nullopt},
        {"too few frames", PostFixtures::post({slide(QStringLiteral("A"))}), demanding, QStringLiteral("Instagram needs at least 5 slides. Add a slide.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PostFitting::fitNote(c.post, c.platform), c.note) << c.name;
}
