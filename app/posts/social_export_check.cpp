/*
 * Checks a post against each chosen platform before export and gathers blocking requirements,
 * changes the export makes by itself, and suggestions into one report. `run` calls `checkPlatform`
 * for each platform in turn. That function compares frame counts, omitted slides, fitted captions
 * and titles, adds fixed per-platform advice, then draws and encodes every frame in parallel
 * through `checkFrame`. Per-frame findings are kept in frame-indexed slots and appended in order
 * afterwards. `imageIssue` decodes the encoded bytes and tests size, opacity, colour space, format
 * and byte limit, returning the first problem found.
 */
#include "social_export_check.h"

#include "post_check.h"
#include "post_export_encoding.h"
#include "post_fitting.h"
#include "post_renderer.h"
#include "unicode_text.h"

#include "data/post_style.h"
#include "slide_render/parallel_for.h"
#include "slide_render/slide_renderer.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QSet>

#include <vector>

namespace Quillstar::SocialExportCheck {

namespace {

// Fixed messages: Threads and Bluesky advice is added on every check of those platforms, while the
// Threads over-limit message is added only when the counted caption exceeds the limit.
constexpr const char* chooseDestination = "Choose a destination.";
constexpr const char* threadsOverLimit = "Threads: the caption exceeds its 500-unit limit even before accounting "
                                         "for emoji. Shorten it before export.";
constexpr const char* threadsAdvice = "Threads: captions aren't shortened automatically because Threads may count "
                                      "emoji differently. Check the length in Threads' own preview.";
constexpr const char* blueskyAdvice = "Bluesky: export uses a conservative 1 MB image limit; live upload remains "
                                      "unverified.";

// What one frame adds to the report, gathered apart so that frames can be
// checked at once and still be reported in order.
struct FrameFindings {
    QList<QString> requirements;
    QList<QString> suggestions;
};

// A picture file that is gone blocks the export. The product icon does not:
// a product made in the app has none, and the renderer then draws the slide
// without a picture, as the preview shows it.
bool resolves(const PostSlide& slide, const PostAssets& assets)
{
    // Called only after the caller has seen that the slide has an image. An icon source counts as
    // resolved whether or not an icon exists.
    return slide.image->source == PostImage::Source::icon || assets.image(slide.image).has_value();
}

FrameFindings checkFrame(const SocialPost& post, const SocialPlatform& platform, const PostAssets& assets,
                         const QList<PostFrame>& frames, qsizetype i)
{
    const PostSlide& slide = frames[i].slide;
    // The label holds the platform name, the one-based output number and the headline, e.g.
    // "Threads, output 2 (Why it works)".
    const QString label = QStringLiteral("%1, output %2 (%3)").arg(platform.name).arg(i + 1).arg(slide.headline);
    FrameFindings found;
    // A text-only layout never draws its picture, so a missing file there does not block the
    // export.
    if (slide.image && slide.layout != PostLayout::textOnly && !resolves(slide, assets))
        found.requirements.append(label + QStringLiteral(": missing picture."));
    // A description that is unset and one that is blank after trimming both lead to the
    // suggestion.
    if (UnicodeText::trimmed(slide.imageDescription.value_or(QString())).isEmpty())
        found.suggestions.append(label + QStringLiteral(": add an image description."));

    const SlideRender::RenderSlide toDraw = PostRenderer::renderSlide(frames[i], i, frames.size(), platform, assets);
    // Unlike `render`, this canvas is not scaled, so layout, drawing and encoding are tested at
    // the platform's full pixel size.
    const SlideRender::RenderCanvas canvas{platform.pixelWidth, platform.pixelHeight, platform.safe};
    // An overflow is recorded but drawing still goes ahead, so one frame can report both an
    // overflow and an encoding problem.
    if (!SlideRender::SlideRenderer::layout(toDraw, canvas).textFits)
        found.requirements.append(label + QStringLiteral(": text overflows. Shorten it before export."));
    const QImage drawn = SlideRender::SlideRenderer::render(toDraw, canvas, theme(post.style));
    // With no image there is nothing to encode, so the check of this frame stops here.
    if (drawn.isNull()) {
        found.requirements.append(label + QStringLiteral(": couldn't render."));
        return found;
    }
    // PDF output skips image encoding, so its pages face no byte, format or colour-space checks
    // here.
    if (platform.output == PlatformOutput::pdf)
        return found;
    const auto encoded = PostExport::encode(drawn, platform);
    // An empty result from encode becomes the byte-limit requirement; otherwise the encoded bytes
    // go through `imageIssue`.
    if (!encoded)
        found.requirements.append(label + QStringLiteral(": cannot fit the image byte limit."));
    else if (const auto issue = imageIssue(encoded->data, platform))
        found.requirements.append(label + QStringLiteral(": ") + *issue);
    return found;
}

void checkPlatform(const SocialPost& post, const SocialPlatform& platform, const PostAssets& assets, Report& report)
{
    const QString& name = platform.name;
    const QList<PostFrame> frames = PostFitting::frames(post, platform.maxItems);
    // A fitted frame count outside the platform's range blocks the export, e.g. a single frame
    // where minItems is 2.
    if (frames.size() < platform.minItems || frames.size() > platform.maxItems)
        report.requirements.append(name + QStringLiteral(": needs ") + platform.limitLabel() + u'.');

    // Frames are matched by id. Any frame of the full list whose id is not among the fitted frames
    // is reported as omitted, numbered by its one-based position in the full list.
    QSet<QUuid> kept;
    for (const PostFrame& frame : frames)
        kept.insert(frame.id());
    QList<QString> leftOut;
    const QList<PostFrame> all = PostFitting::allFrames(post);
    for (qsizetype n = 0; n < all.size(); ++n)
        if (!kept.contains(all[n].id()))
            leftOut.append(QStringLiteral("%1. %2").arg(n + 1).arg(all[n].slide.headline));
    if (!leftOut.isEmpty()) {
        report.changes.append(name + QStringLiteral(" omits: ") + leftOut.join(QStringLiteral("; ")));
        report.suggestions.append(
            name + QStringLiteral(": check the shortened story still includes every essential point and next step."));
    }

    // The caption as given is the platform's own, trimmed, or else the shared caption, trimmed.
    // Any difference from the fitted caption is reported as an export change.
    const QString fitted = post.captionFor(platform);
    QString given = UnicodeText::trimmed(post.captions.value(platform.id));
    if (given.isEmpty())
        given = UnicodeText::trimmed(post.caption);
    if (given != fitted)
        report.changes.append(name + QStringLiteral(" caption after shortening or hashtag removal:\n") + fitted);

    // Only platforms with a title limit yield a title. The title as given falls back to the hook
    // headline, mirroring `titleFor`.
    if (const auto title = post.titleFor(platform)) {
        QString givenTitle = UnicodeText::trimmed(post.titles.value(platform.id));
        if (givenTitle.isEmpty())
            givenTitle = post.hook.headline;
        if (givenTitle != *title)
            report.changes.append(name + QStringLiteral(" title after shortening:\n") + *title);
    }

    // Threads is measured with `characterCount`, and its advice is added whether or not the
    // caption is over the limit.
    if (platform.id == QLatin1String("threads")) {
        if (UnicodeText::characterCount(fitted) > platform.captionLimit)
            report.requirements.append(QString::fromUtf8(threadsOverLimit));
        report.suggestions.append(QString::fromUtf8(threadsAdvice));
    }
    if (platform.id == QLatin1String("bluesky"))
        report.suggestions.append(QString::fromUtf8(blueskyAdvice));
    if (platform.id == QLatin1String("facebook") || platform.id == QLatin1String("youtube"))
        report.suggestions.append(name + QStringLiteral(": slide count is an export default; verify the current posting interface."));

    // Each frame is drawn and encoded at full size; they are independent.
    std::vector<FrameFindings> perFrame(size_t(frames.size()));
    // Each task fills only its own slot. Appending afterwards keeps the report in frame order,
    // whatever order the tasks finish in.
    SlideRender::forEachInParallel(frames.size(), [&](qsizetype i) {
        perFrame[size_t(i)] = checkFrame(post, platform, assets, frames, i);
    });
    for (const FrameFindings& found : perFrame) {
        report.requirements.append(found.requirements);
        report.suggestions.append(found.suggestions);
    }
}

} // namespace

QString Report::text() const
{
    // There are three headed sections separated by blank lines. Empty requirements read "Ready."
    // and empty changes get a default line, but empty suggestions leave that section's body blank.
    // Changes are separated by blank lines because one change can span several lines.
    return QStringList{
        QStringLiteral("Platform requirements"),
        requirements.isEmpty() ? QStringLiteral("Ready.") : requirements.join(u'\n'),
        QStringLiteral("Export changes"),
        changes.isEmpty() ? QStringLiteral("No text or slides removed.") : changes.join(QStringLiteral("\n\n")),
        QStringLiteral("Editorial suggestions"),
        suggestions.join(u'\n'),
    }
        .join(QStringLiteral("\n\n"));
}

Report run(const SocialPost& post, const QList<SocialPlatform>& platforms, const PostAssets& assets)
{
    Report report;
    // An empty platform list is itself a blocking requirement, and the post's editorial findings
    // are still added afterwards.
    if (platforms.isEmpty())
        report.requirements.append(QString::fromLatin1(chooseDestination));
    for (const SocialPlatform& platform : platforms)
        checkPlatform(post, platform, assets, report);
    // The editorial findings are gathered once, with an empty second argument, and appended after
    // every platform's own messages.
    for (const PostCheck::Finding& finding : PostCheck::findings(post, {}))
        report.suggestions.append(finding.message);
    return report;
}

std::optional<QString> imageIssue(const QByteArray& bytes, const SocialPlatform& platform)
{
    // The format is taken from the leading PNG or JPEG signature bytes, and only those two are
    // decoded; any other bytes leave the image null.
    const bool isPng = bytes.startsWith("\x89PNG\r\n\x1a\n");
    const bool isJpeg = bytes.startsWith("\xFF\xD8\xFF");
    QImage image;
    if (isPng || isJpeg) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        image = QImageReader(&buffer, isPng ? "png" : "jpeg").read();
    }
    // The checks run in a fixed order and only the first failure is returned, e.g. a PNG of the
    // wrong size reports its dimensions, not the Instagram JPEG rule.
    if (image.isNull())
        return QStringLiteral("Use a readable PNG or JPEG.");
    if (image.width() != platform.pixelWidth || image.height() != platform.pixelHeight)
        return QStringLiteral("Image dimensions do not match the selected output.");
    if (image.hasAlphaChannel())
        return QStringLiteral("Output must be opaque.");
    // An image with no valid colour space fails here, as does one tagged with any space other than
    // sRGB.
    if (!image.colorSpace().isValid() || image.colorSpace() != QColorSpace(QColorSpace::SRgb))
        return QStringLiteral("Output must use sRGB.");
    if (platform.id == QLatin1String("instagram") && !isJpeg)
        return QStringLiteral("Instagram export requires JPEG.");
    // No byte limit applies when maxImageBytes is unset. With Bluesky's 1000000, an image of
    // 1000001 bytes fails.
    if (platform.maxImageBytes && bytes.size() > *platform.maxImageBytes)
        return QStringLiteral("Image exceeds %1 bytes.").arg(*platform.maxImageBytes);
    return std::nullopt;
}

} // namespace Quillstar::SocialExportCheck
