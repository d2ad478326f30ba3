/*
 * Draws one slide onto a fresh opaque sRGB bitmap, using the rectangles from layout. render first
 * fills the theme background or gradient. A picture-only slide then gets its picture and stops.
 * Otherwise a background picture is drawn under a darkening shade, which switches the text to
 * white, or an inset picture is drawn rounded with a shadow. Kicker, headline, body and footer
 * follow in that order, each over what came before. drawPicture is the one path for every picture:
 * it crops to the visible part and resamples strong reductions before painting.
 */
#include "slide_renderer.h"

#include "drop_shadow.h"
#include "slide_text.h"

#include <QColorSpace>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace SlideRender::SlideRenderer {

namespace {

// The shade behind text over a background picture.
constexpr double shadeStrong = 0.88;
// The shade runs from 88% black at the anchored edge, through 72% at 45% of its length, to clear.
// It covers 70% of the canvas height. A centre anchor gets a flat 48% instead.
constexpr double shadeMiddle = 0.72;
constexpr double shadeMiddleAt = 0.45;
constexpr double shadeLength = 0.7;
constexpr double shadeFlat = 0.48;
// With a bottom anchor, a kicker at the top gets its own band of 55% black fading over the top 20%
// of the height.
constexpr double kickerShade = 0.55;
constexpr double kickerShadeLength = 0.2;
// Body and footer text over a picture are white at 88% opacity.
constexpr double secondaryOverPicture = 0.88;

// Inset pictures.
constexpr double photoRadius = 0.03;      // of the canvas's shorter side
constexpr double screenshotRadius = 0.045; // of the frame's shorter side
constexpr double iconRadius = 0.22;        // of the frame's width
// The shadow offset and blur are shares of the canvas's shorter side. The screenshot outline is
// white at 18% and at least 1 px wide.
constexpr double shadowOffset = 0.012;
constexpr double shadowBlur = 0.04;
constexpr double shadowAlpha = 0.35;
constexpr double outlineAlpha = 0.18;
constexpr double outlineWidth = 0.002;

// Kicker, footer and cue, as shares of their bands.
constexpr double kickerBarHeight = 0.12;
constexpr double kickerBarLength = 1.1;
constexpr double kickerTextHeight = 0.85;
constexpr double kickerTextSize = 0.62;
constexpr double smallLineHeight = 1.1;
constexpr double footerImageRadius = 0.22;
constexpr double footerImageGap = 0.35;
constexpr double footerTextSize = 0.46;
constexpr double cueSize = 0.5;
// A band's text box starts 0.62 font sizes above the band's centre and is 1.3 font sizes tall, so
// a single line sits about centred.
constexpr double bandTextRise = 0.62;
constexpr double bandTextHeight = 1.3;
constexpr double cuePadding = 0.1;

bool notEmpty(const QRectF& rect)
{
    // NaN sizes also give false, since comparisons with NaN fail.
    return rect.width() > 0 && rect.height() > 0;
}

double unitInterval(double value)
{
    // NaN falls to 0.
    return value > 0 ? std::min(value, 1.0) : 0.0;
}

QColor black(double alpha)
{
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}

// Draws the part of `image`, laid out over `placed`, that falls in `visible`,
// inside `shape` when one is given. A picture shrunk to no less than half is
// sampled as it is drawn; one shrunk further is first resampled smoothly (only
// its visible part) and then laid on whole pixels, which keeps fine detail
// such as a screenshot's text from shimmering and costs no transformed fill.
void drawPicture(QPainter& painter, const QImage& image, const QRectF& placed, const QRectF& visibleArea,
                 const QPainterPath* shape = nullptr)
{
    // A non-finite size would make the scale factors meaningless, so nothing is drawn.
    if (image.isNull() || !notEmpty(placed) || !std::isfinite(placed.width()) || !std::isfinite(placed.height()))
        return;
    const QRectF visible = placed & visibleArea;
    if (!notEmpty(visible))
        return;
    // Source pixels per target unit. E.g. a 4000 px wide image placed 1000 px wide gives sx = 4, a
    // shrink past the sampled limit.
    const double sx = image.width() / placed.width();
    const double sy = image.height() / placed.height();
    // The visible part, in the image's pixel coordinates.
    const QRectF shown((visible.left() - placed.left()) * sx, (visible.top() - placed.top()) * sy,
                       visible.width() * sx, visible.height() * sy);
    // The part is widened to whole pixels and clipped to the image. The target is then mapped back
    // from those pixels, so source and target match exactly.
    const QRect pixels = shown.toAlignedRect() & image.rect();
    if (pixels.isEmpty())
        return;
    const QRectF target(placed.left() + pixels.left() / sx, placed.top() + pixels.top() / sy, pixels.width() / sx,
                        pixels.height() / sy);
    constexpr double sampledShrink = 2;
    // A shaped draw never takes this direct path, even when enlarging, because it goes through a
    // brush.
    if (!shape && sx <= sampledShrink && sy <= sampledShrink) {
        painter.drawImage(target, image, QRectF(pixels));
        return;
    }
    // Rounding to whole pixels lets the resampled piece be laid without a transformed draw. Each
    // side is at least 1 px.
    const QPoint at(int(std::lround(target.left())), int(std::lround(target.top())));
    const QSize size(std::max(1, int(std::lround(target.width()))), std::max(1, int(std::lround(target.height()))));
    // A copy is made only when just part of the image is needed.
    QImage piece = pixels == image.rect() ? image : image.copy(pixels);
    if (piece.size() != size)
        piece = piece.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!shape) {
        painter.drawImage(at, piece);
        return;
    }
    // The brush's texture is moved so the piece's first pixel sits at the rounded target corner,
    // and the path clips it.
    QBrush brush(piece);
    brush.setTransform(QTransform::fromTranslate(at.x(), at.y()));
    painter.fillPath(*shape, brush);
}

// Where a picture cropped to fill an area of w × h is laid: enlarged by the
// zoom, shifted so the focus point's side stays in view.
QRectF croppedPlacement(const RenderImage& picture, const QRectF& area)
{
    // A zero-height picture is treated as height 1.
    const double ratio = double(picture.image.width()) / (picture.image.height() == 0 ? 1.0 : picture.image.height());
    // A zoom below 1, or NaN, acts as 1, so the area is always covered.
    const double z = picture.zoom > 1 ? picture.zoom : 1.0;
    double dw = area.width() * z;
    double dh = dw / ratio;
    // The picture grows until both sides reach the zoomed area's. E.g. a 2:1 picture over a 1000 ×
    // 1000 area at zoom 1 becomes 2000 × 1000.
    if (area.height() * z > dh) {
        dh = area.height() * z;
        dw = ratio * dh;
    }
    const double fx = unitInterval(picture.focusX);
    const double fy = unitInterval(picture.focusY);
    // The overflow is shifted by the focus share. In that example, focus 0.5 starts the picture at
    // x = −500, centring it, and focus 0 keeps the left edge.
    return QRectF(area.left() - (dw - area.width()) * fx, area.top() - (dh - area.height()) * fy, dw, dh);
}

using GradientStops = std::initializer_list<std::pair<double, QColor>>;

// Fills `area` with a linear gradient, its end colours extended beyond the
// two points; only `area` is painted.
void fillGradient(QPainter& painter, const QRectF& area, QPointF from, QPointF to, GradientStops stops)
{
    QLinearGradient gradient(from, to);
    for (const auto& [at, color] : stops)
        gradient.setColorAt(at, color);
    gradient.setSpread(QGradient::PadSpread);
    painter.fillRect(area, gradient);
}

void drawInsetPicture(QPainter& painter, const RenderImage& picture, const QRectF& frame, double s)
{
    // Photo corners scale with the canvas; screenshot and icon corners scale with their frame.
    double radius = 0;
    switch (picture.role) {
    case ImageRole::photo:
        radius = photoRadius * s;
        break;
    case ImageRole::screenshot:
        radius = screenshotRadius * std::min(frame.width(), frame.height());
        break;
    case ImageRole::icon:
        radius = iconRadius * frame.width();
        break;
    }
    QPainterPath path;
    path.addRoundedRect(frame, radius, radius);

    // The shadow goes first. The black fill under the picture shows through any transparent pixels
    // instead of the shadow or the background.
    drawDropShadow(painter, path, QPointF(0, shadowOffset * s), shadowBlur * s, shadowAlpha);
    painter.fillPath(path, Qt::black);

    // Photos are cropped to fill the frame by focus and zoom. Screenshots and icons are stretched
    // to the frame as laid out.
    if (picture.role == ImageRole::photo)
        drawPicture(painter, picture.image, croppedPlacement(picture, frame), frame, &path);
    else
        drawPicture(painter, picture.image, frame, frame, &path);

    if (picture.role == ImageRole::screenshot) {
        painter.save();
        // save and restore keep the outline pen and brush from leaking into later drawing.
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, float(outlineAlpha)), std::max(1.0, outlineWidth * s)));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.restore();
    }
}

void drawFooter(QPainter& painter, const RenderSlide& slide, const QRectF& band, const RenderColor& secondary,
                const RenderColor& cueColor)
{
    double x = band.left();
    // The footer picture is a rounded square of band height at the left. The text starts 0.35 band
    // heights after it.
    if (slide.footerImage) {
        const double side = band.height();
        const QRectF square(band.left(), band.top(), side, side);
        QPainterPath path;
        path.addRoundedRect(square, footerImageRadius * side, footerImageRadius * side);
        drawPicture(painter, *slide.footerImage, square, square, &path);
        x = band.left() + (footerImageGap * band.height() + side);
    }
    if (slide.footerText) {
        const double f = footerTextSize * band.height();
        // E.g. a 60 px band gives a 27.6 px font, a box starting 17.1 px above the centre and 35.9
        // px tall.
        const QRectF rect(x, band.center().y() - bandTextRise * f, band.right() - x, bandTextHeight * f);
        if (!slide.footerText->isEmpty() && notEmpty(rect))
            drawTextBlock(painter, attributed(*slide.footerText, f, Weight::bold, secondary, smallLineHeight * f), rect);
    }
    if (slide.cue && !slide.cue->isEmpty()) {
        const double c = cueSize * band.height();
        const StyledText cue = attributed(*slide.cue, c, Weight::bold, cueColor, smallLineHeight * c);
        // The cue is measured as one line and right-aligned with padding of 0.1 font size. E.g. a
        // 100 px wide cue at size 30 starts 103 px from the band's right edge.
        const double w = singleLineWidth(cue);
        const QRectF rect(band.right() - (w + cuePadding * c), band.center().y() - bandTextRise * c,
                          w + cuePadding * c, bandTextHeight * c);
        if (notEmpty(rect))
            drawTextBlock(painter, cue, rect);
    }
}

} // namespace

void drawShade(TextAnchor anchor, QPainter& painter, const QSizeF& size)
{
    const double W = size.width();
    const double H = size.height();
    const double length = shadeLength * H;
    const GradientStops stops = {{0.0, black(shadeStrong)}, {shadeMiddleAt, black(shadeMiddle)}, {1.0, black(0)}};
    switch (anchor) {
    case TextAnchor::center:
        // Centred text may sit anywhere, so the whole canvas is darkened evenly.
        painter.fillRect(QRectF(0, 0, W, H), black(shadeFlat));
        break;
    case TextAnchor::bottom: // darkest at the bottom edge
        // The gradient starts at the bottom edge, so stop 0 (the darkest) lies there and it fades
        // upward.
        fillGradient(painter, QRectF(0, H - length, W, length), QPointF(0, H), QPointF(0, H - length), stops);
        break;
    case TextAnchor::top: // darkest at the top edge
        fillGradient(painter, QRectF(0, 0, W, length), QPointF(0, 0), QPointF(0, length), stops);
        break;
    }
}

QImage render(const RenderSlide& slide, const RenderCanvas& canvas, const RenderTheme& theme)
{
    // Sizes of zero or below give a null image without trying an allocation.
    if (canvas.width <= 0 || canvas.height <= 0)
        return {};
    // RGB32 means the result never carries an alpha channel.
    QImage bitmap(canvas.width, canvas.height, QImage::Format_RGB32);
    if (bitmap.isNull())
        return {};
    bitmap.setColorSpace(QColorSpace::SRgb);
    bitmap.setDotsPerMeterX(dotsPerMeterAt72Dpi);
    bitmap.setDotsPerMeterY(dotsPerMeterAt72Dpi);

    const double W = canvas.width;
    const double H = canvas.height;
    const double s = std::min(W, H);
    const QRectF whole(0, 0, W, H);
    const SlideLayout L = layout(slide, canvas);

    QPainter painter(&bitmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    painter.fillRect(whole, Qt::black); // what a translucent background is laid over
    // The gradient covers the whole canvas, so this plain fill shows only through the gradient's
    // translucent parts.
    painter.fillRect(whole, toQColor(theme.background));
    if (theme.backgroundEnd)
        fillGradient(painter, whole, QPointF(0, 0), QPointF(W, H),
                     {{0.0, toQColor(theme.background)}, {1.0, toQColor(*theme.backgroundEnd)}});

    if (slide.imageOnly) {
        // Picture-only slides get no shade, text or footer.
        if (slide.image && L.image)
            drawPicture(painter, slide.image->image, *L.image, *L.image);
        painter.end();
        return bitmap;
    }

    RenderColor headlineColor = theme.text;
    RenderColor secondaryColor = theme.secondaryText;
    RenderColor kickerColor = theme.accent;
    RenderColor cueColor = theme.accent;

    // A background picture is cropped to cover the canvas and darkened by the shade. Kicker,
    // headline and cue turn white so they read on it, while the bar and the emphasis keep the
    // theme's accent.
    if (slide.image && slide.image->placement == ImagePlacement::background) {
        drawPicture(painter, slide.image->image, croppedPlacement(*slide.image, whole), whole);
        drawShade(slide.anchor, painter, QSizeF(W, H));
        if (slide.kicker && !slide.kicker->isEmpty() && slide.anchor == TextAnchor::bottom) {
            const double length = kickerShadeLength * H;
            fillGradient(painter, QRectF(0, 0, W, length), QPointF(0, 0), QPointF(0, length),
                         {{0.0, black(kickerShade)}, {1.0, black(0)}});
        }
        headlineColor = kickerColor = cueColor = RenderColor::white();
        secondaryColor = RenderColor{1, 1, 1, secondaryOverPicture};
    } else if (slide.image && L.image && L.image->width() > 1 && L.image->height() > 1) {
        drawInsetPicture(painter, *slide.image, *L.image, s);
    }

    if (L.kicker && slide.kicker) {
        const QRectF& K = *L.kicker;
        // The accent bar lies along the kicker band's bottom, under the text box that takes the
        // band's top 85%.
        painter.fillRect(QRectF(K.left(), K.bottom() - kickerBarHeight * K.height(), kickerBarLength * K.height(),
                                kickerBarHeight * K.height()),
                         toQColor(theme.accent));
        const QRectF text(K.left(), K.top(), K.width(), kickerTextHeight * K.height());
        const double size = kickerTextSize * K.height();
        if (!slide.kicker->isEmpty() && notEmpty(text))
            drawTextBlock(painter, attributed(*slide.kicker, size, Weight::bold, kickerColor, smallLineHeight * size),
                          text);
    }

    if (!slide.headline.isEmpty() && notEmpty(L.headline)) {
        StyledText headline = attributed(slide.headline, L.headlineSize, Weight::heavy, headlineColor,
                                         headlineLineHeight * L.headlineSize);
        // Only the first case-insensitive occurrence of the emphasis is coloured.
        if (slide.emphasis) {
            if (const auto range = highlightRange(*slide.emphasis, slide.headline)) {
                headline.accentRange = std::pair{range->location, range->length};
                headline.accentColor = toQColor(theme.accent);
            }
        }
        drawTextBlock(painter, headline, L.headline);
    }

    if (L.body && !slide.body.isEmpty() && notEmpty(*L.body))
        drawTextBlock(painter,
                      attributed(slide.body, L.bodySize, Weight::regular, secondaryColor, bodyLineHeight * L.bodySize),
                      *L.body);

    // The footer text may run under the cue; nothing keeps them apart.
    if (L.footer)
        drawFooter(painter, slide, *L.footer, secondaryColor, cueColor);

    // Painting ends before the bitmap is returned, so all drawing has reached it.
    painter.end();
    return bitmap;
}

} // namespace SlideRender::SlideRenderer
