/*
 * Checks SlideRenderer geometry against numbers worked out from the canvas unit u, the shorter
 * canvas side. Each test builds a slide with textSlide and picture, then calls layout,
 * contentRect, fitText, fittedImageRect or highlightRange. It compares the resulting rectangles
 * and sizes with expectRect or near-equality. The expected values are fixed fractions of u:
 * margins of 0.065 u, a text gap of 0.7 × 0.035 u, a body size of at least 0.034 u, and headline
 * sizes from the ladder in triedSize. A few renders confirm that unusual text still yields an
 * image.
 */
#include "slide_fixtures.h"

#include "slide_render/slide_renderer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace SlideRender;

namespace {

// Tolerance for values derived in one or two steps; rectangles use the looser 1e-6 in expectRect.
constexpr double eps = 1e-9;

// Compares x, y, width and height each within 1e-6, and labels any failure with what.
void expectRect(const QRectF& actual, double x, double y, double w, double h, const char* what)
{
    EXPECT_NEAR(actual.x(), x, 1e-6) << what;
    EXPECT_NEAR(actual.y(), y, 1e-6) << what;
    EXPECT_NEAR(actual.width(), w, 1e-6) << what;
    EXPECT_NEAR(actual.height(), h, 1e-6) << what;
}

// Sets only the headline, body and anchor; every other field keeps RenderSlide's default.
RenderSlide textSlide(QString headline, QString body = {}, TextAnchor anchor = TextAnchor::center)
{
    RenderSlide slide;
    slide.headline = std::move(headline);
    slide.body = std::move(body);
    slide.anchor = anchor;
    return slide;
}

// Only the size of this solid grey picture matters to layout. The default 1170 × 2532 has
// phone-screenshot proportions.
RenderImage picture(ImageRole role, ImagePlacement placement, QSize size = {1170, 2532})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return RenderImage{image, role, placement};
}

// The headline sizes fitting tries on a canvas whose shorter side is u.
double triedSize(double u, int k)
{
    // Fourteen sizes, k from 0 to 13, each 6 % below the last. At u 1080, k 0 is 110.16 and k 13
    // is about 49.3.
    return 0.102 * u * std::pow(0.94, k);
}

// Fits no tried size in the areas used here, so fitting ends on the smallest size with fits false.
const QString longHeadline = QStringLiteral(
    "This headline goes on and on about every single feature the product has ever had, listing them one after "
    "another without pause, until no slide could hold it at any size at all, not even the smallest");

} // namespace

TEST(SlideLayout, BandsAndRegionFollowTheUnitOfThePortraitCanvas)
{
    // The 70.2 margin is 0.065 × 1080. That leaves 1080 − 140.4 = 939.6 of width and 1350 − 140.4
    // = 1209.6 of height.
    const RenderCanvas canvas{1080, 1350, EdgeFractions::zero()};
    RenderSlide slide = textSlide(QStringLiteral("Short"), {}, TextAnchor::top);
    expectRect(SlideRenderer::layout(slide, canvas).content, 70.2, 70.2, 939.6, 1209.6, "content");

    slide.footerText = QStringLiteral("Quillstar");
    SlideLayout layout = SlideRenderer::layout(slide, canvas);
    ASSERT_TRUE(layout.footer);
    // The footer band is 0.06 u = 64.8 high and rests on the content bottom: 1279.8 − 64.8 = 1215.
    expectRect(*layout.footer, 70.2, 1215, 939.6, 64.8, "footer");
    EXPECT_NEAR(layout.headline.y(), 70.2, eps);

    slide.kicker = QStringLiteral("2/7");
    slide.anchor = TextAnchor::bottom;
    layout = SlideRenderer::layout(slide, canvas);
    ASSERT_TRUE(layout.kicker);
    // The kicker band is 0.05 u = 54 high. The region then starts 0.021 u = 22.68 below it (124.2
    // + 22.68 = 146.88) and ends 0.035 u = 37.8 above the footer (1215 − 37.8 = 1177.2).
    expectRect(*layout.kicker, 70.2, 70.2, 939.6, 54, "kicker");
    // The region now runs from 146.88 for 1030.32 pixels: a bottom block ends there.
    EXPECT_NEAR(layout.headline.y() + layout.headline.height(), 146.88 + 1030.32, 1e-6);
    // A short headline takes the first ladder size, k 0.
    EXPECT_DOUBLE_EQ(layout.headlineSize, triedSize(1080, 0));
    EXPECT_TRUE(layout.textFits);
}

TEST(SlideLayout, FooterBandComesWithAnyOfItsThreeParts)
{
    const RenderCanvas canvas{1080, 1080, EdgeFractions::zero()};
    RenderSlide slide = textSlide(QStringLiteral("Hello"));
    // With no footer text, cue or footer image, there is no band.
    EXPECT_FALSE(SlideRenderer::layout(slide, canvas).footer);
    slide.footerText = QString();
    slide.cue = QString();
    // Empty strings count as absent, not as a band with nothing in it.
    EXPECT_FALSE(SlideRenderer::layout(slide, canvas).footer) << "empty texts make no band";
    slide.cue = QStringLiteral("Swipe →");
    EXPECT_TRUE(SlideRenderer::layout(slide, canvas).footer);
    slide.cue.reset();
    // A footer image alone is enough, even an 8 × 8 one.
    slide.footerImage = QImage(8, 8, QImage::Format_RGB32);
    EXPECT_TRUE(SlideRenderer::layout(slide, canvas).footer);
}

TEST(SlideLayout, ContentIsInsideMarginsAndSafeArea)
{
    // The fractions are top, left, bottom and right. Content is the margin rect intersected with
    // the uncovered area, so the 240 top cover replaces the 70.2 margin and the right cover of 135
    // sets the right edge at 945.
    const RenderCanvas canvas{1080, 1920, {0.125, 0, 0.25, 0.125}};
    // Safe area x 0…945, y 240…1440; margins 70.2 on every side.
    expectRect(SlideRenderer::contentRect(canvas), 70.2, 240, 945 - 70.2, 1200, "content");
    // The 60 % top and bottom covers overlap, leaving no uncovered area, so the rectangle is null.
    EXPECT_TRUE(SlideRenderer::contentRect({1000, 1000, {0.6, 0, 0.6, 0}}).isNull());
}

TEST(SlideLayout, TooLongTextShrinksFourteenTimesThenGivesUp)
{
    // At u 1080 the gap is 0.7 × 37.8 = 26.46.
    const double u = 1080;
    const double gap = 0.7 * (0.035 * u);
    const auto fitted = SlideRenderer::fitText(longHeadline, QStringLiteral("A body too."), 600, 300, u);
    // All fourteen sizes fail, so the result keeps k 13 (about 49.3), which is already below 0.046
    // u = 49.68.
    EXPECT_FALSE(fitted.fits);
    EXPECT_NEAR(fitted.headlineSize, triedSize(u, 13), 1e-9);
    EXPECT_LT(fitted.headlineSize, 0.046 * u);
    // Body size is max(0.034 u, 0.48 × headline). Here 0.48 × 49.3 ≈ 23.7 is under 36.72, so the
    // floor wins.
    EXPECT_DOUBLE_EQ(fitted.bodySize, 0.034 * u);
    EXPECT_DOUBLE_EQ(fitted.headlineHeight, 300) << "clipped to the available height";
    EXPECT_DOUBLE_EQ(fitted.bodyHeight, 0) << "what remains, never negative";

    // With 100000 pixels of height, the long headline fits at some ladder size even in a 200-wide
    // column.
    const auto roomForBody = SlideRenderer::fitText(longHeadline, QStringLiteral("Body"), 200, 100000, u);
    EXPECT_TRUE(roomForBody.fits);

    // With only 120 pixels, the body gets what the headline and the 26.46 gap leave, and never
    // less than 0.
    const auto withBody = SlideRenderer::fitText(QStringLiteral("Word"), QStringLiteral("Body"), 900, 120, u);
    ASSERT_FALSE(withBody.fits);
    EXPECT_NEAR(withBody.bodyHeight, std::max(0.0, 120 - withBody.headlineHeight - gap), 1e-9);
}

TEST(SlideLayout, FittingTriesOnlyTheSizesOfTheLadder)
{
    const double u = 1080;
    double last = 1e9;
    // Heights go from roomy to cramped, so the chosen size may stay the same or shrink but never
    // grow.
    for (double height : {2000.0, 700.0, 500.0, 380.0, 300.0, 220.0}) {
        const auto fitted = SlideRenderer::fitText(
            QStringLiteral("Ship a week of launch posts before lunch, then go home early"), QStringLiteral("Body"), 700,
            height, u);
        bool onLadder = false;
        // A size counts as on the ladder only if it matches one of the fourteen steps within 1e-9.
        for (int k = 0; k < 14; ++k)
            onLadder = onLadder || std::abs(fitted.headlineSize - triedSize(u, k)) < 1e-9;
        EXPECT_TRUE(onLadder) << fitted.headlineSize;
        EXPECT_LE(fitted.headlineSize, last) << "less room never gives larger text";
        EXPECT_DOUBLE_EQ(fitted.bodySize, std::max(0.034 * u, 0.48 * fitted.headlineSize));
        if (fitted.fits) {
            // A fitting result must stack the headline, the 26.46 gap and the body within the
            // given height.
            EXPECT_LE(fitted.headlineHeight + 0.7 * 0.035 * u + fitted.bodyHeight, height);
        }
        last = fitted.headlineSize;
    }
}

TEST(SlideLayout, MeasuresEveryKindOfText)
{
    struct Case {
        const char* name;
        QString headline;
    };
    // Each headline is a kind of text that measuring must survive: an unbreakable word, CJK,
    // joined and flag emoji, two right-to-left scripts, three kinds of line break, combining marks
    // and an unpaired surrogate.
    const Case cases[] = {
        {"long word", QStringLiteral("Supercalifragilisticexpialidociousnessfulnesslessness")},
        {"CJK", QStringLiteral("新しいアプリを今日公開しました。ぜひ試してください")},
        {"emoji", QStringLiteral("Launch day 🚀🎉 with family 👩‍👩‍👧 and flags 🇯🇵")},
        {"right to left", QStringLiteral("השקנו היום אפליקציה חדשה مرحبا بالعالم")},
        {"line breaks", QStringLiteral("One\nTwo\r\nThree\rFour")},
        {"combining marks", QStringLiteral("Ze\u0301ro cafe\u0301 n\u0303")},
        {"lone surrogate", QString(QChar(0xD800)) + QStringLiteral("x")},
    };
    const double u = 1080;
    for (const Case& c : cases) {
        // A height of 900 at width 800 leaves room for each of these, so all must fit.
        const auto fitted = SlideRenderer::fitText(c.headline, QStringLiteral("Body text"), 800, 900, u);
        EXPECT_TRUE(fitted.fits) << c.name;
        EXPECT_GT(fitted.headlineHeight, 0) << c.name;
        // Whole lines of 0.98 × size, rounded up, plus 0.08 × size.
        const double lines = (fitted.headlineHeight - 0.08 * fitted.headlineSize) / (0.98 * fitted.headlineSize);
        // Every headline has at least one line. For example, one line at size 110.16 gives
        // ceil(107.96) + 8.81 = 116.81.
        EXPECT_GE(lines, 1 - 1e-9) << c.name;
        // Rendering the same text into a 540 × 675 canvas must give an image, not only a
        // measurement.
        const QImage drawn = SlideRenderer::render(textSlide(c.headline, QStringLiteral("Body")),
                                                   {540, 675, EdgeFractions::zero()}, SlideFixtures::darkTheme());
        EXPECT_FALSE(drawn.isNull()) << c.name;
    }
    const auto lines4 = SlideRenderer::fitText(QStringLiteral("One\nTwo\r\nThree\rFour"), {}, 900, 2000, u);
    const double size = lines4.headlineSize;
    // \n, \r\n and \r give four lines, not five. The height is 4 × 0.98 × size rounded up once,
    // plus 0.08 × size.
    EXPECT_DOUBLE_EQ(lines4.headlineHeight, std::ceil(4 * 0.98 * size) + 0.08 * size) << "CR LF is one break";
}

TEST(SlideLayout, BlankBodyAndEmptyHeadline)
{
    const RenderCanvas canvas{1080, 1350, EdgeFractions::zero()};
    // A body of only whitespace counts as absent, so the headline is the only placed rect.
    SlideLayout layout = SlideRenderer::layout(textSlide(QStringLiteral("Headline"), QStringLiteral(" \n\t ")), canvas);
    EXPECT_FALSE(layout.body);
    EXPECT_EQ(layout.placedRects().size(), 1);

    layout = SlideRenderer::layout(textSlide(QString(), QStringLiteral("Only a body"), TextAnchor::top), canvas);
    // An empty headline has height 0 at the region top, and the body still starts one gap (26.46)
    // below it.
    EXPECT_EQ(layout.headline.height(), 0);
    ASSERT_TRUE(layout.body);
    EXPECT_NEAR(layout.body->y(), layout.headline.y() + 0.7 * (0.035 * 1080), 1e-9);
}

TEST(SlideLayout, WideCanvasPutsAnInsetPictureBesideTheText)
{
    struct Case {
        int width, height;
        bool wide;
    };
    // A width-to-height ratio above 1.2 counts as wide. 1200 × 1000 is exactly 1.2 and stays
    // upright, while 1202 × 1001 is about 1.2008.
    const Case cases[] = {{1200, 1000, false}, {1202, 1001, true}, {1920, 1080, true}, {1080, 1080, false}};
    for (const Case& c : cases) {
        RenderSlide slide = textSlide(QStringLiteral("Beside or below"), {}, TextAnchor::center);
        slide.image = picture(ImageRole::screenshot, ImagePlacement::inset);
        const RenderCanvas canvas{c.width, c.height, EdgeFractions::zero()};
        const SlideLayout layout = SlideRenderer::layout(slide, canvas);
        const QRectF content = layout.content;
        ASSERT_TRUE(layout.image);
        if (c.wide) {
            // Side by side: the text column takes 36 % of the content width and the picture starts
            // at 41 %, leaving 5 % between them.
            EXPECT_NEAR(layout.headline.width(), 0.36 * content.width(), 1e-9) << c.width;
            EXPECT_GE(layout.image->left(), content.left() + 0.41 * content.width() - 1e-9) << c.width;
        } else {
            EXPECT_NEAR(layout.headline.width(), content.width(), 1e-9) << c.width;
            // Centre places the text at the top and the picture below it, as top does.
            EXPECT_NEAR(layout.headline.y(), content.top(), 1e-9) << c.width;
            EXPECT_GT(layout.image->top(), layout.headline.bottom()) << c.width;
            slide.anchor = TextAnchor::top;
            // On an upright canvas with an inset picture, the centre anchor must give exactly the
            // same layout as top.
            EXPECT_EQ(SlideRenderer::layout(slide, canvas), layout) << c.width;
        }
    }
}

TEST(SlideLayout, BottomTextPutsTheInsetPictureAbove)
{
    RenderSlide slide = textSlide(QStringLiteral("Below the picture"), QStringLiteral("Body"), TextAnchor::bottom);
    // Bottom text puts its block at the content bottom and the picture above the headline.
    slide.image = picture(ImageRole::screenshot, ImagePlacement::inset, {1000, 500});
    const SlideLayout layout = SlideRenderer::layout(slide, {1080, 1350, EdgeFractions::zero()});
    ASSERT_TRUE(layout.image && layout.body);
    EXPECT_NEAR(layout.body->bottom(), layout.content.bottom(), 1e-9);
    EXPECT_LT(layout.image->bottom(), layout.headline.top());
    // A 2:1 screenshot keeps its proportions, centred in its area.
    EXPECT_NEAR(layout.image->width() / layout.image->height(), 2, 1e-9);
    EXPECT_NEAR(layout.image->center().x(), layout.content.center().x(), 1e-9);
}

TEST(SlideLayout, InsetPictureWithoutRoomGetsNoHeight)
{
    RenderSlide slide = textSlide(longHeadline, {}, TextAnchor::top);
    slide.image = picture(ImageRole::photo, ImagePlacement::inset);
    // An upright canvas whose uncovered band is 80 pixels high: the text may
    // take 46 % of it, and the gap before the picture (49) is more than the rest.
    const SlideLayout layout = SlideRenderer::layout(slide, {1000, 1000, {0.46, 0, 0.46, 0}});
    ASSERT_TRUE(layout.image);
    // Of the 80-pixel band, 80 × 0.54 = 43.2 remains after the text. That is less than the 49 gap,
    // so the picture height is 0 rather than negative.
    EXPECT_EQ(layout.image->height(), 0);
    EXPECT_FALSE(layout.textFits);
}

TEST(SlideLayout, IconIsASquareAtTheLeftOfItsArea)
{
    const RenderImage icon = picture(ImageRole::icon, ImagePlacement::inset, {512, 512});
    // The icon side is the area height, capped at 0.42 u = 453.6. Since 300 is below the cap, the
    // icon is a 300 square at the left edge.
    expectRect(SlideRenderer::fittedImageRect(icon, {10, 20, 1000, 300}, 1080), 10, 20, 300, 300, "short area");
    // In an 800-high area the 453.6 square is centred vertically: 20 + 400 − 226.8 = 193.2.
    expectRect(SlideRenderer::fittedImageRect(icon, {10, 20, 1000, 800}, 1080), 10, 20 + 400 - 226.8, 453.6, 453.6,
               "tall area");
    const RenderImage photo = picture(ImageRole::photo, ImagePlacement::inset);
    // A photo inset takes the whole area. An icon in an area with negative height gets that area
    // back unchanged.
    expectRect(SlideRenderer::fittedImageRect(photo, {10, 20, 500, 300}, 1080), 10, 20, 500, 300, "photo fills");
    expectRect(SlideRenderer::fittedImageRect(icon, {10, 20, 500, -3}, 1080), 10, 20, 500, -3, "degenerate area");
}

TEST(SlideLayout, BackgroundPictureTakesNoArea)
{
    RenderSlide slide = textSlide(QStringLiteral("Over a photo"), {}, TextAnchor::bottom);
    slide.image = picture(ImageRole::photo, ImagePlacement::background);
    // A background picture gets no rect and does not push the text, so a bottom headline still
    // ends at the content bottom.
    const SlideLayout layout = SlideRenderer::layout(slide, {1080, 1350, EdgeFractions::zero()});
    EXPECT_FALSE(layout.image);
    EXPECT_NEAR(layout.headline.bottom(), layout.content.bottom(), 1e-9);
}

TEST(SlideLayout, PictureOnlySlideIsTheWholeCanvas)
{
    RenderSlide slide;
    slide.headline = QStringLiteral("Not shown");
    slide.imageOnly = true;
    // With imageOnly, the content is the whole canvas and the headline rect is empty even though a
    // headline is set. Without a picture there is no image rect, and textFits stays true.
    SlideLayout layout = SlideRenderer::layout(slide, {1080, 1350, EdgeFractions::zero()});
    expectRect(layout.content, 0, 0, 1080, 1350, "content");
    EXPECT_FALSE(layout.image);
    EXPECT_TRUE(layout.textFits);
    EXPECT_EQ(layout.headline, QRectF(0, 0, 0, 0));

    slide.image = picture(ImageRole::photo, ImagePlacement::background, {2000, 1000});
    layout = SlideRenderer::layout(slide, {1080, 1350, EdgeFractions::zero()});
    ASSERT_TRUE(layout.image);
    // Fitting 2000 × 1000 into 1080 × 1350 uses a scale of 0.54, giving 1080 × 540 centred at 675
    // − 270 = 405.
    expectRect(*layout.image, 0, 675 - 270, 1080, 540, "aspect fit");
}

TEST(SlideLayout, HighlightRangeIgnoresCaseAndSurroundingSpace)
{
    struct Case {
        QString emphasis;
        QString text;
        std::optional<TextRange> range;
    };
    // Ranges count UTF-16 units. Each rocket is a surrogate pair, so "launch" starts at 5.
    // Emphasis is trimmed and matched regardless of case, and blank or unmatched emphasis gives no
    // range.
    const Case cases[] = {
        {QStringLiteral("  SHIP \n"), QStringLiteral("Dont ship it yet"), TextRange{5, 4}},
        {QStringLiteral("   "), QStringLiteral("Anything"), std::nullopt},
        {QStringLiteral("absent"), QStringLiteral("Anything"), std::nullopt},
        {QStringLiteral("launch"), QStringLiteral("🚀🚀 launch"), TextRange{5, 6}},
        {QStringLiteral("é"), QStringLiteral("Café"), TextRange{3, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlideRenderer::highlightRange(c.emphasis, c.text), c.range) << c.text.toStdString();
}
