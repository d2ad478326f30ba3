// The operations of the post records that rest on the post engine's rules:
// captions and titles per platform, the starter post, and applying an idea.
// They are declared with the records (data/social_post.h, data/post_concept.h)
// and built here, above the work data, because they need the platform table,
// the caption rules, the angle table and the product-link rule.

#include "data/growth_action.h"
#include "data/product.h"
#include "data/social_post.h"
#include "post_angle.h"
#include "post_caption.h"
#include "research/plan_request.h"
#include "social_platform.h"
#include "unicode_text.h"

namespace Quillstar {

namespace {

// Every starter slide centres the picture focus at 0.5, 0.5 with zoom 1, so a picture added later
// starts centred at zoom 1.
PostSlide starterSlide(QString headline, QString body, std::optional<PostImage> image, PostLayout layout, SlideRender::TextAnchor position)
{
    PostSlide slide;
    slide.headline = std::move(headline);
    slide.body = std::move(body);
    slide.image = std::move(image);
    slide.layout = layout;
    slide.textPosition = position;
    slide.focusX = 0.5;
    slide.focusY = 0.5;
    slide.zoom = 1.0;
    return slide;
}

// Marks each key of the text map as AI-drafted, so a platform with no caption or title of its own
// gets no origin entry.
QMap<QString, ContentOrigin> draftedByAI(const QMap<QString, QString>& texts)
{
    QMap<QString, ContentOrigin> origins;
    for (auto it = texts.constBegin(); it != texts.constEnd(); ++it)
        origins.insert(it.key(), ContentOrigin::aiDrafted);
    return origins;
}

} // namespace

QString SocialPost::captionFor(const SocialPlatform& platform) const
{
    // A platform's own caption is used only when it is non-blank after trimming; otherwise the
    // shared caption is fitted to the platform.
    const QString own = UnicodeText::trimmed(captions.value(platform.id));
    return PostCaption::fit(own.isEmpty() ? caption : own, platform);
}

std::optional<QString> SocialPost::titleFor(const SocialPlatform& platform) const
{
    // A platform with no title limit takes no title. Otherwise its own title, or else the hook
    // headline, is truncated to the limit, e.g. 90 for TikTok.
    if (!platform.titleLimit)
        return std::nullopt;
    const QString own = UnicodeText::trimmed(titles.value(platform.id));
    return PostCaption::truncate(own.isEmpty() ? hook.headline : own, *platform.titleLimit);
}

SocialPost SocialPost::blank(const Product& product, const GrowthAction& action)
{
    using SlideRender::TextAnchor;
    const auto link = PlanRequest::productLink(product);
    SocialPost post;
    post.hook = starterSlide(action.title, QString(), std::nullopt, PostLayout::auto_, TextAnchor::center);
    // A blank post starts with exactly one empty body slide anchored at the bottom. The call to
    // action shows the product link in display form, or stays empty without one, beside the
    // product icon.
    post.slides = {starterSlide(QString(), QString(), std::nullopt, PostLayout::auto_, TextAnchor::bottom)};
    post.callToAction = starterSlide(QStringLiteral("Try ") + product.name, link ? PostCaption::displayLink(*link) : QString(),
                                     PostImage{PostImage::Source::icon}, PostLayout::inset, TextAnchor::bottom);
    return post;
}

SocialPost PostConcept::applied(const SocialPost& post) const
{
    SocialPost result = post;
    result.hook = hook;
    result.slides = slides;
    result.summary = summary;

    // A picture the owner put on the call to action outlives the idea; the
    // product icon is the idea's to replace.
    PostSlide closing = callToAction;
    const PostSlide& old = post.callToAction;
    // Only a picture other than the icon is carried over, with its layout and description. When
    // the old slide has no picture or only the icon, the idea's closing slide is kept as it is.
    if (old.image && old.image->source != PostImage::Source::icon) {
        closing.image = old.image;
        closing.layout = old.layout;
        closing.imageDescription = old.imageDescription;
        closing.descriptionOrigin = old.descriptionOrigin;
    }
    result.callToAction = std::move(closing);

    // Every text the idea brings is marked AI-drafted, the summary included when the idea has one.
    result.hook.textOrigin = ContentOrigin::aiDrafted;
    for (PostSlide& slide : result.slides)
        slide.textOrigin = ContentOrigin::aiDrafted;
    if (result.summary)
        result.summary->textOrigin = ContentOrigin::aiDrafted;
    result.callToAction.textOrigin = ContentOrigin::aiDrafted;

    result.caption = caption;
    result.captions = captions;
    result.titles = titles;
    result.style = style;
    result.evidence = evidence;
    result.firstComment = firstComment;
    result.engagementTips = engagementTips;
    result.angle = angleTitle();

    result.captionOrigin = ContentOrigin::aiDrafted;
    result.firstCommentOrigin = ContentOrigin::aiDrafted;
    result.engagementTipsOrigin = ContentOrigin::aiDrafted;
    // Per-platform origins are rebuilt from the idea's own maps, so origins for platforms the idea
    // has no text for are dropped.
    result.captionOrigins = draftedByAI(captions);
    result.titleOrigins = draftedByAI(titles);

    // Platforms the owner already chose are kept; the idea's best platforms are used only when
    // none were chosen.
    if (result.platformIDs.isEmpty())
        result.platformIDs = bestPlatformIDs;
    result.updatedAt = QSCore::Date::now();
    return result;
}

SocialPost PostConcept::preview() const
{
    // A throwaway post for showing the idea: only the slides, caption and style are set, and every
    // other field keeps its default.
    SocialPost post;
    post.hook = hook;
    post.slides = slides;
    post.summary = summary;
    post.callToAction = callToAction;
    post.caption = caption;
    post.style = style;
    return post;
}

QString PostConcept::angleTitle() const
{
    if (const auto named = PostAngles::named(angle))
        return PostAngles::title(*named);
    return angle;
}

} // namespace Quillstar
