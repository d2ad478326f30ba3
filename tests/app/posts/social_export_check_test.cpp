/*
 * Tests SocialExportCheck, which builds a report with three sections for a post and its chosen
 * platforms. The sections hold blocking platform requirements, export changes such as omitted
 * frames, and editorial suggestions, and report.text() joins them with headings. Per-output
 * findings name the platform, the output number and the frame's headline. The last tests check
 * imageIssue, which judges encoded bytes one check at a time, and PostExport::encode, which picks
 * JPEG or PNG within a platform's byte limit.
 */
#include "post_picture_fixtures.h"

#include "posts/post_export_encoding.h"
#include "posts/social_export_check.h"
#include "posts/social_platforms.h"

#include <QBuffer>
#include <QColorSpace>
#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

// Must only be given ids the platform table holds, since the lookup is dereferenced unchecked.
SocialPlatform platform(const char16_t* id)
{
    return *SocialPlatforms::platform(id);
}

// Encodes the image in memory with Qt's image writer for the named format, so the checks get real
// file bytes.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Builds an opaque RGB32 image of one colour. It defaults to sRGB, so only cases that pass another
// colour space or none reach the sRGB finding.
QImage opaque(QSize size, QColorSpace space = QColorSpace(QColorSpace::SRgb))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.setColorSpace(space);
    return image;
}

} // namespace

TEST(SocialExportCheck, NoPlatformAsksForADestination)
{
    // An empty post with no platforms and no assets shows the text layout: each heading, a blank
    // line, then one finding per line, with a blank line between sections.
    const SocialExportCheck::Report report = SocialExportCheck::run(PostFixtures::post({}), {}, PostAssets{});
    // With no destination, the requirements section asks for one, and nothing is reported as
    // removed. The suggestions then list each editorial gap of the empty post in a fixed order.
    EXPECT_EQ(report.text(), QStringLiteral("Platform requirements\n\nChoose a destination.\n\nExport changes\n\n"
                                            "No text or slides removed.\n\nEditorial suggestions\n\n"
                                            "Write a caption.\n"
                                            "Make the hook about the viewer: speak to \"you\", ask a question or name the situation "
                                            "they're in. Use a number only if the product's evidence supports it.\n"
                                            "Highlight the word in the hook that carries the tension, so the eye lands on it first.\n"
                                            "Add slides. Three to six points give people a reason to swipe and a payoff at the end.\n"
                                            "Show the product. Add a screenshot or photo to at least one slide; people trust what "
                                            "they can see.\n"
                                            "Tell people where to go: add the link, or \"Link in bio\" for platforms without "
                                            "clickable links."));
}

TEST(SocialExportCheck, EditorialSuggestionsAreThePostsOwnNotThoseOfAPlatform)
{
    PostPictureFixtures::PicturedPost fixture;
    SocialPost post = fixture.post;
    // X gets a 300-character caption and the first comment and hook emphasis are cleared, so
    // platform-dependent findings and post-only findings are both provoked.
    post.captions.insert(QStringLiteral("x"), QString(300, u'a'));
    post.firstComment.clear();
    post.hook.emphasis.reset();
    const QList<QString> ownFindings{
        QStringLiteral("Make the hook about the viewer: speak to \"you\", ask a question or name the situation they're in. "
                       "Use a number only if the product's evidence supports it."),
        QStringLiteral("Highlight the word in the hook that carries the tension, so the eye lands on it first."),
    };
    // Runs once with Instagram alone and once with X added. The post's own findings must close the
    // list in the same order either way, and no platform adds its own copy of them.
    for (const QList<SocialPlatform>& platforms : {QList<SocialPlatform>{platform(u"instagram")},
                                                   QList<SocialPlatform>{platform(u"x"), platform(u"instagram")}}) {
        const auto report = SocialExportCheck::run(post, platforms, fixture.assets());
        // The post's own findings close the suggestions, in their order;
        // X's caption length and the first comment are not the post's alone.
        ASSERT_GE(report.suggestions.size(), ownFindings.size());
        // mid takes the tail of the suggestions that is as long as ownFindings.
        EXPECT_EQ(report.suggestions.mid(report.suggestions.size() - ownFindings.size()), ownFindings) << report.text().toStdString();
        EXPECT_FALSE(report.text().contains(QStringLiteral("The X caption is"))) << report.text().toStdString();
        EXPECT_FALSE(report.text().contains(QStringLiteral("first comment"))) << report.text().toStdString();
    }
}

TEST(SocialExportCheck, ReadyPostReportsOnlyAdvice)
{
    PostPictureFixtures::PicturedPost fixture;
    const auto report = SocialExportCheck::run(fixture.post, {platform(u"instagram"), platform(u"bluesky")},
                                               fixture.assets());
    // With nothing blocking, the requirements section reads "Ready." rather than being left out,
    // as the text check below shows.
    EXPECT_TRUE(report.requirements.isEmpty()) << report.text().toStdString();
    // Bluesky keeps four frames: the hook, the strongest slide, the summary
    // standing in for the rest, the call to action.
    ASSERT_EQ(report.changes.size(), 1) << report.text().toStdString();
    // The omitted frames are named as "output. headline" and joined with "; ", using their numbers
    // in the unshortened post.
    EXPECT_EQ(report.changes[0], QStringLiteral("Bluesky omits: 2. Point 1; 3. Point 2; 4. Point 3"));
    EXPECT_TRUE(report.suggestions.contains(
        QStringLiteral("Bluesky: check the shortened story still includes every essential point and next step.")));
    EXPECT_TRUE(report.suggestions.contains(
        QStringLiteral("Bluesky: export uses a conservative 1 MB image limit; live upload remains unverified.")));
    // Output numbers count the frames Bluesky receives, so the summary, third of its four, is
    // output 3 here.
    EXPECT_TRUE(report.suggestions.contains(QStringLiteral("Bluesky, output 3 (In short: three points): add an image description.")));
    EXPECT_TRUE(report.text().startsWith(QStringLiteral("Platform requirements\n\nReady.\n\nExport changes\n\n")));
    // The report text has no trailing newline.
    EXPECT_FALSE(report.text().endsWith(u'\n'));
}

TEST(SocialExportCheck, FindsMissingPicturesOverflowAndThreadsLength)
{
    PostPictureFixtures::PicturedPost fixture;
    SocialPost post = fixture.post;
    // Two slides point at missing files. Slide 3 shows text only, so only slide 2's picture counts
    // as missing.
    post.slides[2].image = PostImage{PostImage::Source::file, QStringLiteral("gone.jpg")};
    post.slides[3].image = PostImage{PostImage::Source::file, QStringLiteral("gone.jpg")};
    post.slides[3].layout = PostLayout::textOnly;
    // A 600-character headline cannot fit its frame, and a 501-unit caption is one over Threads'
    // 500-unit limit.
    post.slides[0].headline = QString(600, u'W');
    post.caption = QString(501, u'a');
    const auto report = SocialExportCheck::run(post, {platform(u"threads")}, fixture.assets());
    // The caption finding comes first, then per-output findings in output order. Output 2 is
    // slides[0], named by its whole headline, and output 4 is slides[2].
    EXPECT_EQ(report.requirements,
              (QList<QString>{
                  QStringLiteral("Threads: the caption exceeds its 500-unit limit even before accounting for emoji. "
                                 "Shorten it before export."),
                  QStringLiteral("Threads, output 2 (") + post.slides[0].headline
                      + QStringLiteral("): text overflows. Shorten it before export."),
                  QStringLiteral("Threads, output 4 (Point 3): missing picture."),
              }));
    // Threads captions are reported but never trimmed, unlike the truncation captionFor applies to
    // other platforms.
    EXPECT_TRUE(report.suggestions.contains(QStringLiteral(
        "Threads: captions aren't shortened automatically because Threads may count emoji differently. Check the "
        "length in Threads' own preview.")));
}

TEST(SocialExportCheck, APictureIsMissingOnlyWhenItWouldBeDrawn)
{
    // The renderer draws an icon the product lacks as no picture; files that
    // are gone are missing, unless the slide shows no picture anyway.
    struct Case {
        const char* name;
        std::optional<PostImage> image;
        PostLayout layout;
        bool productIcon;
        bool missing;
    };
    // Each case gives the call to action's picture source, its layout, whether the product has an
    // icon, and whether the check must report a missing picture.
    const Case cases[] = {
        {"icon", PostImage{PostImage::Source::icon}, PostLayout::inset, true, false},
        {"icon the product lacks", PostImage{PostImage::Source::icon}, PostLayout::inset, false, false},
        {"file that is gone", PostImage{PostImage::Source::file, QStringLiteral("gone.jpg")}, PostLayout::auto_, true, true},
        {"screenshot that is gone", PostImage{PostImage::Source::screenshot, QStringLiteral("gone.png")}, PostLayout::inset, false, true},
        {"file that is gone, text only", PostImage{PostImage::Source::file, QStringLiteral("gone.jpg")}, PostLayout::textOnly, true, false},
        {"no picture", std::nullopt, PostLayout::inset, false, false},
    };
    PostPictureFixtures::PicturedPost fixture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SocialPost post = fixture.post;
        // Only the call to action changes, and on Instagram it is output 6.
        post.callToAction.image = c.image;
        post.callToAction.layout = c.layout;
        PostAssets assets = fixture.assets();
        // Clearing the icon shows that an icon the product lacks is not a missing picture.
        if (!c.productIcon)
            assets.icon.reset();
        const auto report = SocialExportCheck::run(post, {platform(u"instagram")}, assets);
        const QList<QString> expected
            = c.missing ? QList<QString>{QStringLiteral("Instagram, output 6 (Try Quillstar): missing picture.")} : QList<QString>{};
        EXPECT_EQ(report.requirements, expected) << report.text().toStdString();
    }
}

TEST(SocialExportCheck, TooFewSlidesAndTooSmallALimit)
{
    // A post with no slides fits as two frames: the hook and the call to action.
    SocialPost post = PostFixtures::post({});
    SocialPlatform pinterest = platform(u"pinterest");
    // Hook and call to action only: Pinterest needs two, which it has.
    EXPECT_TRUE(SocialExportCheck::run(post, {pinterest}, PostAssets{}).requirements.isEmpty());
    // Raising the minimum to three makes two frames too few. A 1000-byte cap is too small for
    // either encoded frame.
    pinterest.minItems = 3;
    pinterest.maxImageBytes = 1000;
    const auto report = SocialExportCheck::run(post, {pinterest}, PostAssets{});
    // The count finding gives the allowed range with an en dash, then one byte-limit finding
    // follows per output in order.
    EXPECT_EQ(report.requirements,
              (QList<QString>{QStringLiteral("Pinterest: needs 3–5 slides."),
                              QStringLiteral("Pinterest, output 1 (Hook): cannot fit the image byte limit."),
                              QStringLiteral("Pinterest, output 2 (Try it): cannot fit the image byte limit.")}));
}

// imageIssue runs its checks in a fixed order and returns only the first failure, or nothing when
// the bytes pass.
TEST(SocialExportCheck, ImageIssueTestsInOrder)
{
    const SocialPlatform x = platform(u"x");
    const SocialPlatform instagram = platform(u"instagram");
    SocialPlatform capped = x;
    capped.maxImageBytes = 100;
    // A fully transparent ARGB image that is tagged sRGB fails only the opacity check at X's
    // 1080×1080 size.
    QImage alpha(1080, 1080, QImage::Format_ARGB32);
    alpha.fill(Qt::transparent);
    alpha.setColorSpace(QColorSpace::SRgb);
    struct Case {
        const char* name;
        QByteArray bytes;
        SocialPlatform platform;
        std::optional<QString> issue;
    };
    // The order shown by the cases: the bytes must be readable PNG or JPEG, then match the output
    // size, be opaque, use sRGB (an untagged image fails too), be JPEG for Instagram, and stay
    // under the byte cap. The 10×10 transparent case reports the size, not the alpha, because the
    // size is checked first.
    const Case cases[] = {
        {"text", QByteArray("not an image"), x, QStringLiteral("Use a readable PNG or JPEG.")},
        {"gif", encoded(opaque({1080, 1080}), "gif"), x, QStringLiteral("Use a readable PNG or JPEG.")},
        {"wrong size and alpha", encoded(QImage(alpha).scaled(10, 10), "png"), x,
         QStringLiteral("Image dimensions do not match the selected output.")},
        {"alpha", encoded(alpha, "png"), x, QStringLiteral("Output must be opaque.")},
        {"P3", encoded(opaque({1080, 1080}, QColorSpace(QColorSpace::DisplayP3)), "png"), x,
         QStringLiteral("Output must use sRGB.")},
        {"no profile", encoded(opaque({1080, 1080}, QColorSpace()), "png"), x, QStringLiteral("Output must use sRGB.")},
        {"Instagram PNG", encoded(opaque({1080, 1350}), "png"), instagram,
         QStringLiteral("Instagram export requires JPEG.")},
        {"Instagram JPEG", encoded(opaque({1080, 1350}), "jpeg"), instagram, std::nullopt},
        {"over the limit", encoded(opaque({1080, 1080}), "png"), capped, QStringLiteral("Image exceeds 100 bytes.")},
        {"fine", encoded(opaque({1080, 1080}), "png"), x, std::nullopt},
    };
    // std::nullopt in a case means imageIssue must find nothing wrong.
    for (const Case& c : cases)
        EXPECT_EQ(SocialExportCheck::imageIssue(c.bytes, c.platform), c.issue) << c.name;
}

TEST(PostExportEncoding, InstagramIsJpegOthersPreferPng)
{
    const QImage slide = opaque({1080, 1350});
    const auto instagram = PostExport::encode(slide, platform(u"instagram"));
    ASSERT_TRUE(instagram);
    EXPECT_EQ(instagram->fileExtension, QStringLiteral("jpg"));
    // Instagram is always JPEG at quality 0.94, byte for byte what RenderOutput::jpeg gives.
    EXPECT_EQ(instagram->data, *SlideRender::RenderOutput::jpeg(slide, 0.94));
    const auto facebook = PostExport::encode(slide, platform(u"facebook"));
    ASSERT_TRUE(facebook);
    EXPECT_EQ(facebook->fileExtension, QStringLiteral("png"));
    SocialPlatform tiny = platform(u"instagram");
    tiny.maxImageBytes = 10;
    // When no encoding fits the cap, encode returns nothing rather than an oversized file.
    EXPECT_FALSE(PostExport::encode(slide, tiny));
}
