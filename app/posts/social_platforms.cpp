/*
 * Builds the fixed platform table once, on first use, and looks rows up by exact id. Each row is
 * aggregate-initialised in SocialPlatform's member order, so every positional value lands in the
 * field at that position. `all` keeps the table in a function-local static and hands out a
 * reference to it. `platform` scans that table in order and returns a copy of the first row whose
 * id matches.
 */
#include "social_platforms.h"

namespace Quillstar::SocialPlatforms {

namespace {

using SlideRender::EdgeFractions;

// Safe fractions are listed top, left, bottom, right.
constexpr EdgeFractions commonSafe{0.04, 0.05, 0.04, 0.05};

// Values follow the struct's member order: id, name, aliases, format, shape, width, height,
// output, minItems, maxItems, safe, captionLimit, titleLimit, maxHashtags, maxImageBytes,
// counting, then the hashtag, link and posting notes. Reordering the struct's members would shift
// these values into other fields without an error wherever the types still fit.
QList<SocialPlatform> makeTable()
{
    // Instagram, Threads and Pinterest need at least two frames. Reddit's maxHashtags of 0 means
    // no hashtags. LinkedIn alone outputs a PDF, YouTube alone outputs video frames, and X alone
    // uses xWeighted counting. Aliases are lower case, and their form decides how `matches` reads
    // them. "x.com" and "bsky.app" match as hosts, and "tik tok" and "r/" match anywhere in the
    // text. Every other alias matches only as a whole word, so "x" or "ig" match only when they
    // stand alone. TikTok's bottom fraction of 0.21 keeps about 403 of its 1920 pixels clear.
    return {
        {
            QStringLiteral("tiktok"), QStringLiteral("TikTok"), {QStringLiteral("tiktok"), QStringLiteral("tik tok")},
            QStringLiteral("Photo post"), SlideShape::portrait916, 1080, 1920, PlatformOutput::images, 1, 35,
            {0.09, 0.05, 0.21, 0.14}, 4000, 90, std::nullopt, std::nullopt, CaptionCounting::characters,
            QStringLiteral("Three to five specific hashtags help discovery more than many broad ones."),
            QStringLiteral("Links in descriptions are not clickable. Point people to the link in your profile."),
            QStringLiteral("Add music in TikTok after uploading. The title (up to 90 characters) shows above the description."),
        },
        {
            QStringLiteral("instagram"), QStringLiteral("Instagram"),
            {QStringLiteral("instagram"), QStringLiteral("insta"), QStringLiteral("ig"), QStringLiteral("reels")},
            QStringLiteral("Carousel"), SlideShape::portrait45, 1080, 1350, PlatformOutput::images, 2, 20,
            {0.04, 0.07, 0.05, 0.07}, 2200, std::nullopt, 30, 8000000, CaptionCounting::characters,
            QStringLiteral("Up to 30 hashtags are allowed; three to five relevant ones usually read better."),
            QStringLiteral("Links in captions are not clickable. Use the link in your bio."),
            QStringLiteral("A carousel takes up to 20 images, all the same shape. Posting tools that use Instagram's API need JPEG files of 8 MB or less."),
        },
        {
            QStringLiteral("facebook"), QStringLiteral("Facebook Page"), {QStringLiteral("facebook"), QStringLiteral("fb")},
            QStringLiteral("Multi-photo post"), SlideShape::portrait45, 1080, 1350, PlatformOutput::images, 1, 10,
            commonSafe, 63206, std::nullopt, std::nullopt, std::nullopt, CaptionCounting::characters,
            QStringLiteral("Hashtags are optional; one or two at most."),
            QStringLiteral("Links in the post text are clickable."),
            QStringLiteral("Post from the Page, not a personal profile. Photos appear as a grid, so the first slide carries the post."),
        },
        {
            QStringLiteral("threads"), QStringLiteral("Threads"), {QStringLiteral("threads")},
            QStringLiteral("Carousel"), SlideShape::portrait45, 1080, 1350, PlatformOutput::images, 2, 20,
            commonSafe, 500, std::nullopt, 1, std::nullopt, CaptionCounting::characters,
            QStringLiteral("Threads uses one topic tag per post."),
            QStringLiteral("One link in the text is clickable and shows a preview."),
            QStringLiteral("A carousel needs at least two images."),
        },
        {
            QStringLiteral("linkedin"), QStringLiteral("LinkedIn"), {QStringLiteral("linkedin")},
            QStringLiteral("Document carousel (PDF)"), SlideShape::portrait45, 1080, 1350, PlatformOutput::pdf, 1, 300,
            commonSafe, 3000, std::nullopt, 3, std::nullopt, CaptionCounting::characters,
            QStringLiteral("Up to three professional hashtags."),
            QStringLiteral("Links in the post text are clickable but may reach fewer people; some put the link in the first comment."),
            QStringLiteral("Add the PDF as a document and give it a title. Keep the tone professional."),
        },
        {
            QStringLiteral("pinterest"), QStringLiteral("Pinterest"), {QStringLiteral("pinterest"), QStringLiteral("pin")},
            QStringLiteral("Carousel pin"), SlideShape::pin23, 1000, 1500, PlatformOutput::images, 2, 5,
            {0.04, 0.05, 0.07, 0.05}, 500, 100, std::nullopt, std::nullopt, CaptionCounting::characters,
            QStringLiteral("Pinterest searches words, not hashtags. Use plain descriptive keywords."),
            QStringLiteral("Each pin can carry one destination link; add the product link there."),
            QStringLiteral("Carousel pins take two to five images of the same size. The title can be up to 100 characters."),
        },
        {
            QStringLiteral("youtube"), QStringLiteral("YouTube Shorts"),
            {QStringLiteral("youtube"), QStringLiteral("shorts"), QStringLiteral("yt")},
            QStringLiteral("Shorts frames"), SlideShape::portrait916, 1080, 1920, PlatformOutput::videoFrames, 1, 20,
            {0.10, 0.05, 0.25, 0.15}, 5000, 100, 3, std::nullopt, CaptionCounting::characters,
            QStringLiteral("Up to three hashtags show above the title."),
            QStringLiteral("Links in Shorts descriptions are not clickable. Link a related video or use your channel page."),
            QStringLiteral("Shorts are videos. These 9:16 frames are ready to place in a video editor or YouTube's Shorts camera; Quillstar doesn't make the video yet."),
        },
        {
            QStringLiteral("x"), QStringLiteral("X"),
            {QStringLiteral("x"), QStringLiteral("twitter"), QStringLiteral("x.com"), QStringLiteral("tweet")},
            QStringLiteral("Image post"), SlideShape::square, 1080, 1080, PlatformOutput::images, 1, 4,
            commonSafe, 280, std::nullopt, 2, 5000000, CaptionCounting::xWeighted,
            QStringLiteral("One or two hashtags at most."),
            QStringLiteral("A link counts as 23 characters and can reduce reach. Emoji and most non-Latin characters count as 2."),
            QStringLiteral("Up to four images per post. Posting through X's API is paid, so this is for posting by hand."),
        },
        {
            QStringLiteral("bluesky"), QStringLiteral("Bluesky"),
            {QStringLiteral("bluesky"), QStringLiteral("bsky"), QStringLiteral("bsky.app")},
            QStringLiteral("Image post"), SlideShape::portrait45, 1080, 1350, PlatformOutput::images, 1, 4,
            commonSafe, 300, std::nullopt, 2, 1000000, CaptionCounting::characters,
            QStringLiteral("Hashtags work but are used sparingly."),
            QStringLiteral("Links are clickable and count toward the 300 characters."),
            QStringLiteral("Up to four images. Images are kept under 1 MB, the limit in Bluesky's older documentation. Add alt text for each image when posting."),
        },
        {
            QStringLiteral("reddit"), QStringLiteral("Reddit"),
            {QStringLiteral("reddit"), QStringLiteral("subreddit"), QStringLiteral("r/")},
            QStringLiteral("Gallery post"), SlideShape::portrait45, 1080, 1350, PlatformOutput::images, 1, 20,
            commonSafe, 40000, 300, 0, 20000000, CaptionCounting::characters,
            QStringLiteral("Reddit doesn't use hashtags."),
            QStringLiteral("Many communities remove self-promotion and links. Read the community's rules first."),
            QStringLiteral("Each community sets its own rules. Lead with something useful, say you made it, and avoid sales language."),
        },
    };
}

} // namespace

const QList<SocialPlatform>& all()
{
    // The function-local static is initialised once, on the first call, even with concurrent
    // callers, and lasts until the program exits, so the returned reference stays valid.
    static const QList<SocialPlatform> table = makeTable();
    return table;
}

std::optional<SocialPlatform> platform(QStringView id)
{
    // A linear scan with an exact comparison, so "X" or " x" finds nothing; a match is returned as
    // a copy of the row.
    for (const SocialPlatform& row : all())
        if (row.id == id)
            return row;
    // An unknown id gives nullopt rather than a default row.
    return std::nullopt;
}

} // namespace Quillstar::SocialPlatforms
