/*
 * Tests that PostRenderer turns fitted post frames into slide descriptions and images. Frames come
 * from PostFitting for a platform's item cap; renderSlide needs each frame's index and the frame
 * total to pick the counter kicker, footer, swipe cue and image placement. The last test checks
 * that the whole-post render matches drawing each frame on its own at the same scale.
 */
#include "post_picture_fixtures.h"

#include "posts/post_fitting.h"
#include "posts/post_renderer.h"
#include "posts/social_platforms.h"

#include "data/post_style.h"
#include "slide_render/slide_renderer.h"

#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

// Dereferences the lookup result without a check, so it must only be given ids the platform table
// holds.
SocialPlatform platform(const char16_t* id)
{
    return *SocialPlatforms::platform(id);
}

} // namespace

TEST(PostRenderer, FramesGetCounterFooterAndCue)
{
    PostPictureFixtures::PicturedPost fixture;
    const PostAssets assets = fixture.assets();
    const SocialPlatform instagram = platform(u"instagram");
    // Instagram's item cap lets the picture fixture through as six frames, with the hook first and
    // the call to action last.
    const QList<PostFrame> frames = PostFitting::frames(fixture.post, instagram.maxItems);
    ASSERT_EQ(frames.size(), 6);
    QList<QString> kickers;
    for (qsizetype i = 0; i < frames.size(); ++i)
        kickers.append(PostRenderer::renderSlide(frames[i], i, frames.size(), instagram, assets).kicker.value_or(QString()));
    // The kicker is an "index+1/total" counter on inner frames only; for example, frame index 1 of
    // 6 gives "2/6". The first and last frames get none, so value_or turns their missing kicker
    // into an empty string.
    EXPECT_EQ(kickers, (QList<QString>{"", "2/6", "3/6", "4/6", "5/6", ""}));

    const auto hook = PostRenderer::renderSlide(frames[0], 0, frames.size(), instagram, assets);
    EXPECT_EQ(hook.footerText, QStringLiteral("Quillstar"));
    EXPECT_TRUE(hook.footerImage);
    EXPECT_EQ(hook.cue, QStringLiteral("Swipe →"));
    // Same hook frame and total, but on YouTube the cue is absent however many frames follow.
    EXPECT_FALSE(PostRenderer::renderSlide(frames[0], 0, frames.size(), platform(u"youtube"), assets).cue)
        << "video frames never show a cue";
    // A total of one means the hook is the only frame, so it gets no cue even on Instagram.
    EXPECT_FALSE(PostRenderer::renderSlide(frames[0], 0, 1, instagram, assets).cue) << "nothing to swipe to";

    // The fixture gives frame 1 a photo drawn behind the text, frame 2 a screenshot drawn inset,
    // and the last frame the product icon.
    const auto photo = PostRenderer::renderSlide(frames[1], 1, frames.size(), instagram, assets);
    ASSERT_TRUE(photo.image);
    EXPECT_EQ(photo.image->placement, SlideRender::ImagePlacement::background);
    EXPECT_EQ(photo.image->role, SlideRender::ImageRole::photo);
    const auto screenshot = PostRenderer::renderSlide(frames[2], 2, frames.size(), instagram, assets);
    ASSERT_TRUE(screenshot.image);
    EXPECT_EQ(screenshot.image->placement, SlideRender::ImagePlacement::inset);
    const auto callToAction = PostRenderer::renderSlide(frames[5], 5, frames.size(), instagram, assets);
    ASSERT_TRUE(callToAction.image);
    EXPECT_EQ(callToAction.image->role, SlideRender::ImageRole::icon);
    // The closing frame carries no counter, footer or cue.
    EXPECT_FALSE(callToAction.kicker || callToAction.footerText || callToAction.cue);
}

TEST(PostRenderer, PicturesThatDoNotResolveOrAreTurnedOffAreLeftOut)
{
    PostPictureFixtures::PicturedPost fixture;
    SocialPost post = fixture.post;
    // Switching the first slide to text only must drop its picture, even though the slide still
    // holds one.
    post.slides[0].layout = PostLayout::textOnly;
    const PostFrame textOnly{PostFrame::Kind::slide, post.slides[0]};
    EXPECT_FALSE(PostRenderer::renderSlide(textOnly, 1, 6, platform(u"x"), fixture.assets()).image);

    PostAssets withoutIcon = fixture.assets();
    // Without a product icon, the call to action that asks for the icon draws no picture. The hook
    // keeps its footer text but loses the footer image.
    withoutIcon.icon.reset();
    const PostFrame callToAction{PostFrame::Kind::callToAction, post.callToAction};
    EXPECT_FALSE(PostRenderer::renderSlide(callToAction, 5, 6, platform(u"x"), withoutIcon).image);
    const PostFrame hook{PostFrame::Kind::hook, post.hook};
    const auto drawnHook = PostRenderer::renderSlide(hook, 0, 6, platform(u"x"), withoutIcon);
    EXPECT_EQ(drawnHook.footerText, QStringLiteral("Quillstar"));
    EXPECT_FALSE(drawnHook.footerImage);
}

TEST(PostRenderer, RendersEveryFrameInOrderAtTheScale)
{
    PostPictureFixtures::PicturedPost fixture;
    const PostAssets assets = fixture.assets();
    // Scale 0.5 on Pinterest's 1000×1500 canvas gives 500×750 images. The five images are one per
    // frame, within Pinterest's cap.
    const QList<QImage> pinterest = PostRenderer::render(fixture.post, platform(u"pinterest"), assets, 0.5);
    ASSERT_EQ(pinterest.size(), 5);
    for (const QImage& image : pinterest)
        EXPECT_EQ(image.size(), QSize(500, 750));
    // Frames are drawn in parallel; each must still be its own frame.
    const QList<QImage> again = PostRenderer::render(fixture.post, platform(u"pinterest"), assets, 0.5);
    // Five is Pinterest's item cap, so these are the same frames that render fitted above.
    const auto frames = PostFitting::frames(fixture.post, 5);
    for (qsizetype i = 0; i < frames.size(); ++i) {
        // Rebuilds each frame alone on the platform canvas with its safe-edge fractions, halved
        // and drawn with the post's theme. Pixel equality with the batch output shows that
        // parallel drawing kept the frames apart and in order.
        const QImage single = SlideRender::SlideRenderer::render(
            PostRenderer::renderSlide(frames[i], i, frames.size(), platform(u"pinterest"), assets),
            SlideRender::RenderCanvas{1000, 1500, platform(u"pinterest").safe}.scaled(0.5), theme(fixture.post.style));
        EXPECT_EQ(again[i], single) << i;
    }
}
