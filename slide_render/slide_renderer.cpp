/*
 * Computes where each part of a slide goes, with every length a share of the canvas's shorter side
 * u. layout takes the content rectangle, cuts the footer band from its bottom and the kicker band
 * from its top, sizes the text with fitText and places it by the slide's anchor. An inset picture
 * shares the remaining space beside the text on wide canvases and above or below it otherwise.
 * fitText shrinks the headline step by step until the text fits. fittedImageRect then shapes the
 * picture's area by its role.
 */
#include "slide_renderer.h"

#include "slide_text.h"

#include <algorithm>
#include <cmath>

namespace SlideRender::SlideRenderer {

namespace {

// Lengths as multiples of the canvas's shorter side u.
constexpr double marginUnits = 0.065;
constexpr double footerUnits = 0.06;
constexpr double spacingUnits = 0.035; // spacing between blocks, scaled per use below
constexpr double kickerUnits = 0.05;
constexpr double kickerSpacingShare = 0.6;
constexpr double textGapShare = 0.7;
constexpr double pictureGapShare = 1.4;
// A canvas is wide when its width exceeds 1.2 times its height. On a wide canvas the text column
// takes 36% of the content width, the gutter 5% and the picture the rest.
constexpr double wideRatio = 1.2;
constexpr double wideTextShare = 0.36;
constexpr double wideGutterShare = 0.05;
// On other canvases the text may fill at most this share of the height above or below an inset
// picture, and a larger share beside an icon.
constexpr double uprightTextShare = 0.46;
constexpr double uprightIconTextShare = 0.55;
constexpr double iconUnits = 0.42;
// The headline starts at 0.102 u and is multiplied by 0.94 on each try until it fits or reaches
// 0.046 u.
constexpr double firstHeadlineUnits = 0.102;
constexpr double lastHeadlineUnits = 0.046;
constexpr double shrinkFactor = 0.94;
// The body is 48% of the headline size, never below 0.034 u.
constexpr double smallestBodyUnits = 0.034;
constexpr double bodyShare = 0.48;
constexpr double blockPadding = 0.08;

double unitOf(const RenderCanvas& canvas)
{
    // E.g. a 1080 × 1920 canvas gives u = 1080, the same as a 1920 × 1080 one.
    return double(std::min(canvas.width, canvas.height));
}

double textGap(double u)
{
    return textGapShare * (spacingUnits * u);
}

bool isWide(const RenderCanvas& canvas)
{
    // E.g. 1920 × 1080 is wide because 1920 > 1296; a square canvas is not.
    return canvas.width > qint64(wideRatio * double(canvas.height));
}

// The height a block takes: its wrapped lines, rounded up to a whole pixel,
// and a little room for descenders and accents.
double blockHeight(const QString& text, double size, Weight weight, double lineHeight, double width)
{
    // Colour plays no part in measuring, so black is passed.
    const StyledText styled = attributed(text, size, weight, RenderColor::black(), lineHeight);
    // E.g. 30 px of wrapped lines at size 40 gives 30 + 0.08 × 40 = 33.2 px.
    return std::ceil(laidOutHeight(styled, width)) + blockPadding * size;
}

} // namespace

QRectF contentRect(const RenderCanvas& canvas)
{
    // E.g. u = 1080 gives a 70.2 px margin on each side.
    const double margin = marginUnits * unitOf(canvas);
    const QRectF inset = QRectF(0, 0, canvas.width, canvas.height).adjusted(margin, margin, -margin, -margin);
    const QRectF safe = canvas.safeRect();
    // On each side the tighter of the margin and the safe area wins, so both are kept.
    const double left = std::max(inset.left(), safe.left());
    const double top = std::max(inset.top(), safe.top());
    const double right = std::min(inset.right(), safe.right());
    const double bottom = std::min(inset.bottom(), safe.bottom());
    if (!(right > left && bottom > top))
        return QRectF();
    return QRectF(left, top, right - left, bottom - top);
}

FittedText fitText(const QString& headline, const QString& body, double width, double maxHeight, double unit)
{
    // A body made only of whitespace counts as none, so it takes neither space nor the gap.
    const bool hasBody = !body.trimmed().isEmpty();
    const double gap = textGap(unit);
    double h = firstHeadlineUnits * unit;
    for (;;) {
        // E.g. u = 1000: h starts at 102 and b = max(34, 48.96) = 48.96. Once h drops below about
        // 70.8, b stays at 34.
        const double b = std::max(smallestBodyUnits * unit, bodyShare * h);
        // An empty headline takes no height, but the loop still shrinks h, which sets the body
        // size.
        const double headlineHeight
            = headline.isEmpty() ? 0 : blockHeight(headline, h, Weight::heavy, headlineLineHeight * h, width);
        const double bodyHeight = hasBody ? blockHeight(body, b, Weight::regular, bodyLineHeight * b, width) : 0;
        // The gap is counted only when there is a body.
        const double total = hasBody ? gap + bodyHeight + headlineHeight : headlineHeight;
        if (maxHeight >= total)
            return {h, b, headlineHeight, bodyHeight, true};
        // The floor is tested after the fit, so the last size tried is the first at or below 0.046
        // u: 13 shrinks bring 0.102 u to about 0.0456 u.
        if (h <= lastHeadlineUnits * unit) {
            // When nothing fits, the headline is clipped to the height first. The body gets what
            // remains after the gap, possibly zero, and fits is false.
            const double clipped = std::min(maxHeight, headlineHeight);
            return {h, b, clipped, hasBody ? std::max(0.0, maxHeight - clipped - gap) : 0.0, false};
        }
        h *= shrinkFactor;
    }
}

QRectF aspectFit(const QImage& image, const QRectF& rect)
{
    // A zero-height image is treated as height 1 so the ratio needs no division by zero.
    const double ratio = double(image.width()) / (image.height() == 0 ? 1.0 : double(image.height()));
    double w = rect.width();
    double h = w / ratio;
    // The image is fitted to the width first and then to the height if too tall. E.g. a 2:1 image
    // in a 400 × 300 rectangle becomes 400 × 200, centred 50 px down.
    if (rect.height() < h) {
        h = rect.height();
        w = ratio * h;
    }
    const QPointF center = rect.center();
    return QRectF(center.x() - w / 2, center.y() - h / 2, w, h);
}

QRectF fittedImageRect(const RenderImage& image, const QRectF& area, double unit)
{
    // An empty or inverted area is returned unchanged, so no picture size is derived from it.
    if (!(area.width() > 0 && area.height() > 0))
        return area;
    switch (image.role) {
    case ImageRole::icon: {
        // The icon is a square of at most 0.42 u, set at the area's left edge and centred
        // vertically.
        const double side = std::min({iconUnits * unit, area.width(), area.height()});
        return QRectF(area.left(), area.center().y() - side / 2, side, side);
    }
    case ImageRole::screenshot:
        return aspectFit(image.image, area);
    case ImageRole::photo:
        break;
    }
    // A photo takes the whole area; it is cropped to fill that area when drawn.
    return area;
}

SlideLayout layout(const RenderSlide& slide, const RenderCanvas& canvas)
{
    const double W = canvas.width;
    const double H = canvas.height;
    const double u = unitOf(canvas);
    SlideLayout result;

    // A picture-only slide uses the whole canvas, ignoring the margins and the safe area. Its
    // picture is fitted uncropped whatever its placement.
    if (slide.imageOnly) {
        result.content = QRectF(0, 0, W, H);
        if (slide.image)
            result.image = aspectFit(slide.image->image, result.content);
        result.headline = QRectF(0, 0, 0, 0);
        result.headlineSize = result.bodySize = 0;
        result.textFits = true;
        return result;
    }

    result.content = contentRect(canvas);
    double left = result.content.left();
    double top = result.content.top();
    const double width = result.content.width();
    double height = result.content.height();

    // A footer band exists when any of text, picture or cue is present; an empty string does not
    // count.
    const bool hasFooter = (slide.footerText && !slide.footerText->isEmpty()) || slide.footerImage
        || (slide.cue && !slide.cue->isEmpty());
    if (hasFooter) {
        const double band = footerUnits * u;
        result.footer = QRectF(left, top + height - band, width, band);
        // The text region loses the band plus one spacing above it.
        height -= band + spacingUnits * u;
    }
    if (slide.kicker && !slide.kicker->isEmpty()) {
        const double band = kickerUnits * u;
        result.kicker = QRectF(left, top, width, band);
        // The text starts below the band and a 0.6 spacing.
        const double drop = kickerSpacingShare * (spacingUnits * u) + band;
        top += drop;
        height -= drop;
    }

    const double gap = textGap(u);
    // A body height of 0 means there is no body, so no gap is added.
    const auto totalOf = [gap](const FittedText& fitted) {
        return fitted.headlineHeight + (fitted.bodyHeight > 0 ? gap + fitted.bodyHeight : 0);
    };
    // The block's top for an anchor when the block may sit anywhere in the region.
    const auto anchoredTop = [&](double total) {
        switch (slide.anchor) {
        case TextAnchor::top:
            break;
        case TextAnchor::center:
            return top + height / 2 - total / 2;
        case TextAnchor::bottom:
            return top + height - total;
        }
        // The top anchor, and any other value, keeps the block at the region's top.
        return top;
    };

    const bool inset = slide.image && slide.image->placement == ImagePlacement::inset;
    double textWidth = width;
    double y = top;
    FittedText fitted;
    std::optional<QRectF> pictureArea;
    // Wide canvas: the text sits in a left column anchored as asked, and the picture fills the
    // full region height to its right.
    if (inset && isWide(canvas)) {
        textWidth = wideTextShare * width;
        const double gutter = wideGutterShare * width;
        fitted = fitText(slide.headline, slide.body, textWidth, height, u);
        y = anchoredTop(totalOf(fitted));
        pictureArea = QRectF(left + textWidth + gutter, top, width - textWidth - gutter, height);
    } else if (inset) {
        const double share = slide.image->role == ImageRole::icon ? uprightIconTextShare : uprightTextShare;
        fitted = fitText(slide.headline, slide.body, width, height * share, u);
        const double total = totalOf(fitted);
        const double pictureGap = pictureGapShare * (spacingUnits * u);
        // E.g. height 1000, text 300 and gap 49 leave a 651 px picture area. The area never goes
        // below zero.
        const double space = std::max(0.0, height - total - pictureGap);
        if (slide.anchor == TextAnchor::bottom) {
            y = top + height - total;
            pictureArea = QRectF(left, top, width, space);
        } else {
            y = top;
            pictureArea = QRectF(left, top + total + pictureGap, width, space);
        }
    } else {
        // No inset picture: the text gets the whole region and the full width.
        fitted = fitText(slide.headline, slide.body, width, height, u);
        y = anchoredTop(totalOf(fitted));
    }

    // The headline rectangle is always set, even when its height is zero.
    result.headline = QRectF(left, y, textWidth, fitted.headlineHeight);
    if (fitted.bodyHeight > 0)
        result.body = QRectF(left, y + fitted.headlineHeight + gap, textWidth, fitted.bodyHeight);
    if (pictureArea)
        result.image = fittedImageRect(*slide.image, *pictureArea, u);
    result.headlineSize = fitted.headlineSize;
    result.bodySize = fitted.bodySize;
    result.textFits = fitted.fits;
    return result;
}

std::optional<TextRange> highlightRange(const QString& emphasis, const QString& text)
{
    // Trimming stops spaces around the emphasis from blocking a match.
    const QString needle = emphasis.trimmed();
    if (needle.isEmpty())
        return std::nullopt;
    // Only the first occurrence counts; the range's length is the trimmed emphasis's length.
    const qsizetype at = text.indexOf(needle, 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    return TextRange{at, needle.size()};
}

} // namespace SlideRender::SlideRenderer
