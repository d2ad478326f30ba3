/*
 * Builds repeatable inputs for the slide renderer tests and compares rendered images. Three
 * painters draw a landscape, an icon and a window-like screenshot from gradients and shapes at any
 * requested size. Two themes and four canvas shapes supply the rest of a render call, and post()
 * assembles six named slides from these parts. Tests then measure a drawn image against another
 * with differingShare, which counts pixels beyond a per-channel tolerance, or meanDifference,
 * which averages the absolute channel differences. artifactPath gives a place in the temp folder
 * to keep a drawn image.
 */
#include "slide_fixtures.h"

#include <QColorSpace>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStandardPaths>

#include <algorithm>
#include <cstdlib>

using namespace SlideRender;

namespace SlideFixtures {

namespace {

// Opaque RGB32 canvas tagged as sRGB. Its pixels start uninitialised, so each caller paints the
// whole rect first.
QImage canvasImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.setColorSpace(QColorSpace::SRgb);
    return image;
}

// Parses a literal such as u"#111318" with RenderColor::fromHex and dereferences the result
// directly, so only literals that parse belong here.
RenderColor hex(const char16_t* text)
{
    return *RenderColor::fromHex(QString::fromUtf16(text));
}

} // namespace

QImage photo(int width, int height)
{
    QImage image = canvasImage(width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Vertical sky: blue at the top, orange at 60 % of the height and dark brown at the bottom.
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(40, 90, 160));
    sky.setColorAt(0.6, QColor(240, 170, 90));
    sky.setColorAt(1, QColor(60, 40, 30));
    painter.fillRect(image.rect(), sky);
    // Glow centred 70 % across and 45 % down, with a radius of 12 % of the width. Its outer stop
    // has alpha 0, so filling the whole rect leaves the sky visible beyond the glow.
    QRadialGradient sun(width * 0.7, height * 0.45, width * 0.12);
    sun.setColorAt(0, QColor(255, 240, 200));
    sun.setColorAt(1, QColor(255, 200, 120, 0));
    painter.fillRect(image.rect(), sun);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 50, 40));
    // The hill edge is one cubic curve from 75 % of the height on the left to 70 % on the right,
    // closed along the bottom. For 1600 × 1200 it runs from y 900 to y 840.
    QPainterPath hills;
    hills.moveTo(0, height * 0.75);
    hills.cubicTo(width * 0.3, height * 0.6, width * 0.6, height * 0.9, width, height * 0.7);
    hills.lineTo(width, height);
    hills.lineTo(0, height);
    painter.drawPath(hills);
    return image;
}

QImage icon(int side)
{
    // Filled transparent first, so the corners outside the rounded square stay see-through when
    // the icon is drawn over a slide.
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.setColorSpace(QColorSpace::SRgb);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, side, side);
    fill.setColorAt(0, QColor(255, 120, 40));
    fill.setColorAt(1, QColor(200, 40, 90));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // Corner radius is 20 % of the side, which is 102.4 pixels for the 512-pixel icon used by
    // post().
    painter.drawRoundedRect(QRectF(0, 0, side, side), side * 0.2, side * 0.2);
    painter.setBrush(Qt::white);
    // Ten vertices alternate between outer points and inner corners to make a five-pointed star.
    // Every vertex is a fraction of the side, so the star scales with the icon.
    QPainterPath star;
    star.moveTo(side * 0.5, side * 0.18);
    star.lineTo(side * 0.6, side * 0.42);
    star.lineTo(side * 0.84, side * 0.44);
    star.lineTo(side * 0.64, side * 0.6);
    star.lineTo(side * 0.72, side * 0.84);
    star.lineTo(side * 0.5, side * 0.7);
    star.lineTo(side * 0.28, side * 0.84);
    star.lineTo(side * 0.36, side * 0.6);
    star.lineTo(side * 0.16, side * 0.44);
    star.lineTo(side * 0.4, side * 0.42);
    star.closeSubpath();
    painter.drawPath(star);
    return image;
}

QImage screenshot(int width, int height)
{
    QImage image = canvasImage(width, height);
    QPainter painter(&image);
    // Layout: a light background, a top bar 8 % high, a sidebar 25 % wide below it, six rows of
    // dark and grey bars, and an orange button near the bottom right.
    painter.fillRect(image.rect(), QColor(246, 246, 248));
    painter.fillRect(QRectF(0, 0, width, height * 0.08), QColor(225, 225, 230));
    painter.fillRect(QRectF(0, height * 0.08, width * 0.25, height * 0.92), QColor(236, 236, 240));
    for (int row = 0; row < 6; ++row) {
        // Rows start at 14 % of the height and step by 13 %, so the sixth starts at 79 %. For a
        // height of 2532 that is y 354.48 through y 2000.28.
        const double y = height * (0.14 + row * 0.13);
        painter.fillRect(QRectF(width * 0.3, y, width * 0.62, height * 0.035), QColor(60, 60, 70));
        painter.fillRect(QRectF(width * 0.3, y + height * 0.05, width * 0.45, height * 0.025), QColor(160, 160, 170));
    }
    painter.fillRect(QRectF(width * 0.72, height * 0.86, width * 0.2, height * 0.07), QColor(217, 72, 15));
    return image;
}

RenderTheme darkTheme()
{
    // The fifth value is empty here but holds a colour in lightGradientTheme. The golden test uses
    // the light theme only for the summary and screenshot slides.
    return {hex(u"#111318"), RenderColor::white(), hex(u"#C9CDD6"), hex(u"#FF7A3D"), std::nullopt};
}

RenderTheme lightGradientTheme()
{
    return {hex(u"#FBF7EF"), hex(u"#1B1B1F"), hex(u"#4A4A55"), hex(u"#D9480F"), hex(u"#EFE3CC")};
}

QList<NamedCanvas> canvases()
{
    // Each entry holds a width, a height and four edge fractions. Its name is the canvas
    // proportion (1080 × 1920 is "916") and forms the first half of golden file names such as
    // 916-hook.png.
    return {
        {"916", {1080, 1920, {0.09, 0.05, 0.21, 0.14}}},
        {"45", {1080, 1350, {0.04, 0.07, 0.05, 0.07}}},
        {"11", {1080, 1080, {0.04, 0.05, 0.04, 0.05}}},
        {"23", {1000, 1500, {0.04, 0.05, 0.07, 0.05}}},
    };
}

QList<NamedSlide> post()
{
    // A single icon is used twice: in the hook's footer and as the closing slide's inset picture.
    const QImage appIcon = icon(512);
    QList<NamedSlide> slides;

    RenderSlide hook;
    hook.headline = QStringLiteral("Ship a week of launch posts before lunch");
    hook.body = QStringLiteral("What we learned drafting 40 carousels for a tiny app.");
    hook.anchor = TextAnchor::center;
    hook.footerText = QStringLiteral("Quillstar");
    hook.footerImage = appIcon;
    hook.cue = QStringLiteral("Swipe →");
    hook.emphasis = QStringLiteral("launch posts");
    // Slide names pair with canvas names to form golden file names. Renaming a slide makes the
    // golden test look for files that do not exist yet.
    slides.append({"hook", hook});

    RenderSlide overPhoto;
    overPhoto.headline = QStringLiteral("Lead with the moment, not the feature");
    overPhoto.body = QStringLiteral("People stop for a scene they know. Show the evening you gave back.");
    overPhoto.image = RenderImage{photo(1600, 1200), ImageRole::photo, ImagePlacement::background, 0.7, 0.5, 1.2};
    overPhoto.anchor = TextAnchor::bottom;
    overPhoto.kicker = QStringLiteral("2/6");
    overPhoto.emphasis = QStringLiteral("MOMENT");
    slides.append({"photo", overPhoto});

    RenderSlide withScreenshot;
    withScreenshot.headline = QStringLiteral("One screen, one promise");
    withScreenshot.body = QStringLiteral("Crop to the part that proves it.");
    // A tall 1170 × 2532 screenshot placed as an inset, so the layout must scale it down into its
    // area.
    withScreenshot.image = RenderImage{screenshot(1170, 2532), ImageRole::screenshot, ImagePlacement::inset};
    withScreenshot.anchor = TextAnchor::top;
    withScreenshot.kicker = QStringLiteral("3/6");
    slides.append({"screenshot", withScreenshot});

    RenderSlide ranked;
    // The longest headline of the post, plus a body with an explicit line break, gives the fitter
    // the most text to place.
    ranked.headline = QStringLiteral("Rank your slides and cut the weakest three — every platform keeps the strongest first");
    ranked.body = QStringLiteral("Shorter carousels keep the hook, the best points and the call to action.\n"
                                 "The rest waits for the platforms that take more.");
    ranked.anchor = TextAnchor::bottom;
    ranked.kicker = QStringLiteral("4/6");
    slides.append({"ranked", ranked});

    // Headline only: no body, picture or footer.
    RenderSlide summary;
    summary.headline = QStringLiteral("In short: hook, proof, one ask");
    summary.anchor = TextAnchor::center;
    summary.kicker = QStringLiteral("5/6");
    slides.append({"summary", summary});

    RenderSlide callToAction;
    callToAction.headline = QStringLiteral("Try Quillstar");
    callToAction.body = QStringLiteral("quillstar.app");
    callToAction.image = RenderImage{appIcon, ImageRole::icon, ImagePlacement::inset};
    callToAction.anchor = TextAnchor::bottom;
    slides.append({"cta", callToAction});
    return slides;
}

double differingShare(const QImage& a, const QImage& b, int tolerance)
{
    // Images of different sizes count as wholly different (1) before any pixel is read.
    if (a.size() != b.size())
        return 1;
    // Converting to RGB32 drops alpha and gives one QRgb per pixel, which the scan-line casts
    // below rely on.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            // Takes the largest of the three channel gaps. For example, (10, 20, 30) against (40,
            // 25, 30) gives 30, which counts with tolerance 24 because only values strictly above
            // the tolerance count.
            const int d = std::max({std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                                    std::abs(qBlue(p[col]) - qBlue(q[col]))});
            if (d > tolerance)
                ++differing;
        }
    }
    // Returns a fraction from 0 to 1. For example, 48 differing pixels in a 64 × 48 image give 48
    // / 3072 = 0.015625.
    return double(differing) / (double(x.width()) * x.height());
}

double meanDifference(const QImage& a, const QImage& b)
{
    // A null first image or a size mismatch returns the maximum, 255, instead of dividing by zero
    // pixels.
    if (a.size() != b.size() || a.isNull())
        return 255;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double total = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        // Adds the absolute gaps of all three channels for each pixel.
        for (int col = 0; col < x.width(); ++col)
            total += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col]))
                + std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    // Averages over channels and pixels. A 2 × 1 image with one pixel off by 30 in a single
    // channel gives 30 / 6 = 5.
    return total / (3.0 * x.width() * x.height());
}

QString artifactPath(const QString& name)
{
    // A fixed subfolder of the system temp folder, created if absent on every call, so each run
    // overwrites earlier files of the same name.
    const QString folder = QDir::temp().filePath(QStringLiteral("slide-render-tests"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(name);
}

} // namespace SlideFixtures
