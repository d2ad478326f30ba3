/*
 * Drawing tests call SlideRenderer::render and SlideRenderer::layout on small synthetic canvases,
 * then sample the bitmap. Helpers build a flat grey theme with an orange accent, solid or
 * quartered pictures, and a slide holding one picture. near and countNear compare pixels channel
 * by channel within a tolerance. Several tests take a rect from layout and then count pixels
 * inside it in the rendered image, so both calls must place parts the same way for the same slide
 * and canvas.
 */
#include "slide_fixtures.h"

#include "slide_render/slide_renderer.h"

#include <QColorSpace>
#include <QPainter>
#include <gtest/gtest.h>

using namespace SlideRender;

namespace {

// A 400×400 canvas with no covered edges, so the safe rect is the whole bitmap.
const RenderCanvas square{400, 400, EdgeFractions::zero()};

RenderTheme flatTheme()
{
    // Mid grey everywhere, orange accent: any drawing shows against it.
    const RenderColor grey{0.5, 0.5, 0.5, 1};
    // The accent {1, 0.5, 0} is the QColor(255, 128, 0) that the emphasis test looks for.
    return {grey, RenderColor::black(), RenderColor::black(), RenderColor{1, 0.5, 0, 1}, std::nullopt};
}

QImage flat(QColor color, QSize size = {200, 200})
{
    // The picture is opaque RGB32 tagged as sRGB, the same colour space the rendered bitmap is
    // checked to have.
    QImage image(size, QImage::Format_RGB32);
    image.setColorSpace(QColorSpace::SRgb);
    image.fill(color);
    return image;
}

// Left half red, right half blue, top quarter adding green: each edge of a
// crop shows which part stayed.
QImage quartered(QSize size)
{
    QImage image = flat(Qt::red, size);
    QPainter painter(&image);
    // The width minus half the width covers the last column when the width is odd.
    painter.fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()), Qt::blue);
    // Green is painted last, so it overwrites the top quarter of both the red and the blue halves.
    painter.fillRect(QRect(0, 0, size.width(), size.height() / 4), QColor(0, 255, 0));
    return image;
}

RenderSlide pictureSlide(QImage image, ImagePlacement placement, TextAnchor anchor = TextAnchor::center)
{
    RenderSlide slide;
    slide.anchor = anchor;
    slide.image = RenderImage{std::move(image), ImageRole::photo, placement};
    return slide;
}

bool near(QRgb pixel, QColor expected, int tolerance = 3)
{
    // Alpha is ignored, and every channel must be within the tolerance.
    return std::abs(qRed(pixel) - expected.red()) <= tolerance && std::abs(qGreen(pixel) - expected.green()) <= tolerance
        && std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

int countNear(const QImage& image, const QRect& area, QColor color, int tolerance)
{
    int count = 0;
    // QRect's bottom() and right() are inclusive, so the loops use <= to cover exactly width ×
    // height pixels.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += near(image.pixel(x, y), color, tolerance) ? 1 : 0;
    return count;
}

} // namespace

TEST(SlideDrawing, BitmapIsOpaqueSrgbOfTheCanvasSize)
{
    // An empty slide draws only the background, and grey 0.5 shows up as 128.
    const QImage drawn = SlideRenderer::render({}, {123, 77, EdgeFractions::zero()}, flatTheme());
    EXPECT_EQ(drawn.size(), QSize(123, 77));
    EXPECT_FALSE(drawn.hasAlphaChannel());
    EXPECT_EQ(drawn.colorSpace(), QColorSpace(QColorSpace::SRgb));
    EXPECT_TRUE(near(drawn.pixel(60, 40), QColor(128, 128, 128), 1));
    // A zero-width canvas gives a null image instead of a bitmap.
    EXPECT_TRUE(SlideRenderer::render({}, {0, 10, EdgeFractions::zero()}, flatTheme()).isNull());
}

TEST(SlideDrawing, GradientRunsFromTopLeftToBottomRight)
{
    RenderTheme theme = flatTheme();
    theme.background = RenderColor::black();
    theme.backgroundEnd = RenderColor::white();
    const QImage drawn = SlideRenderer::render({}, square, theme);
    EXPECT_LT(qRed(drawn.pixel(2, 2)), 10);
    EXPECT_GT(qRed(drawn.pixel(397, 397)), 245);
    // The two off-diagonal corners match, which shows the gradient runs along the main diagonal.
    EXPECT_NEAR(qRed(drawn.pixel(0, 399)), qRed(drawn.pixel(399, 0)), 2);
}

TEST(SlideDrawing, PictureOnlySlideShowsThePictureCentredAndNothingElse)
{
    // A 2:1 picture fitted across the 400-wide canvas covers rows 100–299. The samples at rows 50
    // and 350 therefore land on background.
    RenderSlide slide = pictureSlide(flat(Qt::red, {400, 200}), ImagePlacement::background);
    slide.imageOnly = true;
    slide.headline = QStringLiteral("Never drawn");
    slide.kicker = QStringLiteral("1/2");
    slide.footerText = QStringLiteral("Footer");
    const QImage drawn = SlideRenderer::render(slide, square, flatTheme());
    EXPECT_TRUE(near(drawn.pixel(200, 50), QColor(128, 128, 128), 1)) << "background above";
    EXPECT_TRUE(near(drawn.pixel(200, 350), QColor(128, 128, 128), 1)) << "background below";
    // Rows 101–298 stay clear of the picture's edge rows. An exact all-red count proves that no
    // shade and no headline, kicker or footer was drawn.
    EXPECT_EQ(countNear(drawn, QRect(0, 101, 400, 198), Qt::red, 1), 400 * 198) << "no shade, no text";
}

TEST(SlideDrawing, ShadeFollowsTheAnchor)
{
    const QColor white(255, 255, 255);
    const auto shaded = [&](TextAnchor anchor, bool kicker) {
        RenderSlide slide = pictureSlide(flat(white), ImagePlacement::background, anchor);
        if (kicker)
            slide.kicker = QStringLiteral(" ");
        return SlideRenderer::render(slide, square, flatTheme());
    };
    // Centre: the whole picture evenly at 1 − 0.48.
    const QImage center = shaded(TextAnchor::center, false);
    EXPECT_TRUE(near(center.pixel(5, 5), QColor(133, 133, 133), 2));
    EXPECT_TRUE(near(center.pixel(395, 395), QColor(133, 133, 133), 2));
    // Bottom: darkest at the bottom edge (1 − 0.88), untouched above 70 %.
    const QImage bottom = shaded(TextAnchor::bottom, false);
    // 255 × 0.12 is about 31, and 255 × 0.52 in the centre case is about 133.
    EXPECT_TRUE(near(bottom.pixel(200, 399), QColor(31, 31, 31), 4));
    EXPECT_TRUE(near(bottom.pixel(200, 100), white, 1));
    // Top: the mirror image.
    const QImage top = shaded(TextAnchor::top, false);
    EXPECT_TRUE(near(top.pixel(200, 0), QColor(31, 31, 31), 4));
    EXPECT_TRUE(near(top.pixel(200, 300), white, 1));
    // A kicker over a bottom-anchored picture darkens the top fifth as well.
    const QImage kicker = shaded(TextAnchor::bottom, true);
    // 115 is about 255 × 0.45, which is lighter than the bottom edge. Row 85 sits just past the
    // top fifth of 400 (80), so it stays white.
    EXPECT_TRUE(near(kicker.pixel(200, 0), QColor(115, 115, 115), 3));
    EXPECT_TRUE(near(kicker.pixel(200, 85), white, 1));
    EXPECT_TRUE(near(shaded(TextAnchor::top, true).pixel(200, 0), top.pixel(200, 0), 1)) << "only with bottom text";
}

TEST(SlideDrawing, FocusChoosesTheVisibleSideOfACroppedPicture)
{
    struct Case {
        double focusX, focusY;
        QColor topLeft, bottomRight;
    };
    const QColor red(255, 0, 0), blue(0, 0, 255), green(0, 255, 0);
    // A 2:1 picture on a square canvas: focusX picks the half shown.
    const Case wide[] = {
        {0, 0.5, green, red},
        {1, 0.5, green, blue},
        {-3, 0.5, green, red},
        {7, 0.5, green, blue},
    };
    // The 800×400 picture fills the square at 800×400 and is cropped to 400 columns. Focus 0 keeps
    // the red left half and focus 1 keeps the blue right half. The -3 and 7 cases behave like 0
    // and 1.
    for (const Case& c : wide) {
        RenderSlide slide = pictureSlide(quartered({800, 400}), ImagePlacement::background);
        slide.anchor = TextAnchor::top; // leaves the bottom unshaded
        slide.image->focusX = c.focusX;
        slide.image->focusY = c.focusY;
        const QImage drawn = SlideRenderer::render(slide, square, flatTheme());
        EXPECT_TRUE(near(drawn.pixel(399, 399), c.bottomRight, 2)) << c.focusX;
    }
    // A 1:2 picture: focusY 0 keeps the green top, 1 the bottom.
    for (const auto& [focusY, expectGreen] : {std::pair{0.0, true}, std::pair{1.0, false}}) {
        // The 400×800 picture is cropped to 400 of its rows, and its green band takes rows 0–199.
        // Focus 0 keeps that band at the top, and focus 1 shows rows 400–799, which have no green.
        RenderSlide slide = pictureSlide(quartered({400, 800}), ImagePlacement::background, TextAnchor::bottom);
        slide.image->focusY = focusY;
        const QImage drawn = SlideRenderer::render(slide, square, flatTheme());
        EXPECT_EQ(near(drawn.pixel(100, 2), green, 2), expectGreen) << focusY;
    }
    // Zoom below 1 counts as 1.
    RenderSlide half = pictureSlide(quartered({800, 400}), ImagePlacement::background);
    half.image->zoom = 0.5;
    RenderSlide one = half;
    one.image->zoom = 1;
    // The whole bitmaps are compared, so a zoom of 0.5 must give exactly the same pixels as a zoom
    // of 1.
    EXPECT_EQ(SlideRenderer::render(half, square, flatTheme()), SlideRenderer::render(one, square, flatTheme()));
}

TEST(SlideDrawing, TextOverAPictureIsWhiteWhateverTheTheme)
{
    RenderSlide slide = pictureSlide(flat(QColor(0, 0, 0)), ImagePlacement::background, TextAnchor::center);
    // Full-block glyphs give solid ink. On a black picture with black theme text, white pixels can
    // only come from text drawn white.
    slide.headline = QStringLiteral("█████");
    const SlideLayout layout = SlideRenderer::layout(slide, square);
    const QImage drawn = SlideRenderer::render(slide, square, flatTheme()); // theme text is black
    // The headline rect is clipped to the bitmap before counting, since it may reach past the
    // canvas.
    EXPECT_GT(countNear(drawn, layout.headline.toAlignedRect() & drawn.rect(), Qt::white, 8), 200);
}

TEST(SlideDrawing, EmphasisIsDrawnInTheAccentWhenFound)
{
    const QColor accent(255, 128, 0);
    for (const auto& [emphasis, found] :
         {std::pair{QStringLiteral(" BLOCKS "), true}, std::pair{QStringLiteral("absent"), false}}) {
        RenderSlide slide;
        slide.anchor = TextAnchor::center;
        slide.headline = QStringLiteral("Solid blocks here");
        slide.emphasis = emphasis;
        const SlideLayout layout = SlideRenderer::layout(slide, square);
        const QImage drawn = SlideRenderer::render(slide, square, flatTheme());
        const int accentPixels = countNear(drawn, layout.headline.toAlignedRect() & drawn.rect(), accent, 10);
        EXPECT_EQ(accentPixels > 50, found) << emphasis.toStdString() << " " << accentPixels;
    }
}

TEST(SlideDrawing, InsetScreenshotCastsAShadowAndIsFramed)
{
    RenderSlide slide = pictureSlide(flat(QColor(255, 255, 255), {300, 600}), ImagePlacement::inset, TextAnchor::top);
    slide.image->role = ImageRole::screenshot;
    slide.headline = QStringLiteral("Look");
    const RenderCanvas canvas{1080, 1350, EdgeFractions::zero()};
    const SlideLayout layout = SlideRenderer::layout(slide, canvas);
    ASSERT_TRUE(layout.image);
    const QImage drawn = SlideRenderer::render(slide, canvas, flatTheme());
    const QRect frame = layout.image->toAlignedRect();
    // The white screenshot keeps its colour at the frame centre, so no shade covers the inset.
    EXPECT_TRUE(near(drawn.pixel(frame.center()), Qt::white, 1));
    // Below the frame the shadow darkens the grey background; far away it does not.
    const QRgb underneath = drawn.pixel(frame.center().x(), frame.bottom() + 8);
    EXPECT_LT(qRed(underneath), 120);
    EXPECT_TRUE(near(drawn.pixel(frame.right() + 150, frame.center().y()), QColor(128, 128, 128), 1));
    // The rounded corner shows background (with some shadow), not picture.
    EXPECT_LT(qRed(drawn.pixel(frame.topLeft() + QPoint(1, 1))), 200);
}

TEST(SlideDrawing, FooterTextMakesRoomForTheFooterPicture)
{
    // Scans column by column from fromX and returns the first x in the band whose red is under
    // 100, meaning dark text over the grey background. It returns -1 if there is no such column.
    const auto firstInk = [](const QImage& image, const QRectF& band, int fromX) {
        const int y0 = int(band.top()), y1 = int(band.bottom());
        for (int x = fromX; x < int(band.right()); ++x)
            for (int y = y0; y < y1; ++y)
                if (qRed(image.pixel(x, y)) < 100)
                    return x;
        return -1;
    };
    const RenderCanvas canvas{1080, 1080, EdgeFractions::zero()};
    RenderSlide slide;
    slide.anchor = TextAnchor::top;
    slide.footerText = QStringLiteral("Quillstar");
    const SlideLayout layout = SlideRenderer::layout(slide, canvas);
    ASSERT_TRUE(layout.footer);
    const QRectF band = *layout.footer;
    const int plain = firstInk(SlideRenderer::render(slide, canvas, flatTheme()), band, 0);
    EXPECT_NEAR(plain, band.left(), 8);

    slide.footerImage = flat(QColor(255, 255, 255), {64, 64});
    const QImage withPicture = SlideRenderer::render(slide, canvas, flatTheme());
    // The search starts past a square as wide as the band is tall, where the footer picture sits.
    // The text should then begin 1.35 band heights from the left edge.
    const int textStart = firstInk(withPicture, band, int(band.left() + band.height()) + 1);
    EXPECT_NEAR(textStart, band.left() + 1.35 * band.height(), 8);
    // The sample is half a band height in from the band's left edge, at mid-height, which is the
    // centre of the white footer picture.
    EXPECT_TRUE(near(withPicture.pixel(band.center().x() - band.width() / 2 + band.height() / 2, band.center().y()),
                     Qt::white, 1));
}
