/*
 * Turns a strictly decoded post-ideas answer into the studio's own PostConcept values. `decode`
 * reads the provider's JSON into the Output structs and turns a decode failure into an
 * invalid-output agent error. `postConcept` then cleans one proposed concept on its own. It trims
 * every text, keeps headed slides up to `maxSlides` and renumbers their ranks, drops an emphasis
 * its headline lacks, fills the call to action from the product when the AI left it blank, and
 * maps angle, platforms, style and captions onto the program's tables. The helpers in the unnamed
 * namespace each do one of these checks.
 */
#include "post_ideas_output.h"

#include "core/json_codec.h"
#include "core/uuid.h"
#include "post_angle.h"
#include "post_caption.h"
#include "research/plan_request.h"
#include "social_platforms.h"
#include "unicode_text.h"

#include <algorithm>
#include <numeric>

namespace Quillstar::PostIdeas {

namespace {

using SlideRender::TextAnchor;
using UnicodeText::trimmed;

// Default call-to-action headline: this prefix followed by the product's name, used only when the
// AI's headline is blank after trimming.
constexpr auto tryPrefix = "Try ";

// Every slide made here starts centred (focus 0.5, 0.5) at zoom 1, because the AI's answer carries
// no framing to copy.
PostSlide slide(QString headline, QString body, PostLayout layout, TextAnchor position)
{
    PostSlide made;
    made.headline = std::move(headline);
    made.body = std::move(body);
    made.layout = layout;
    made.textPosition = position;
    made.focusX = 0.5;
    made.focusY = 0.5;
    made.zoom = 1.0;
    return made;
}

// The AI's highlight, trimmed, when the headline holds it in any letter case.
std::optional<QString> emphasis(const QString& proposed, const QString& headline)
{
    // The test is a case-insensitive substring match, and the AI's own casing is kept: " fast "
    // against the headline "Ship Fast" yields "fast". A blank highlight is always dropped.
    const QString word = trimmed(proposed);
    if (word.isEmpty() || !headline.contains(word, Qt::CaseInsensitive))
        return std::nullopt;
    return word;
}

// Each slide's place when ordered by the AI's rank, ties by position: 1 to n
// whatever the AI sent.
QList<qint64> ranks(const QList<const Output::Slide*>& slides)
{
    // Positions 0..n-1 are stable-sorted by rank, so equal ranks keep their slide order. For ranks
    // [5, 2, 5] the order becomes [1, 0, 2] and the result [2, 1, 3]: gaps, negatives and
    // duplicates all collapse into 1 to n.
    QList<qsizetype> order(slides.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return slides.at(a)->rank < slides.at(b)->rank; });
    QList<qint64> result(slides.size());
    for (qsizetype place = 0; place < order.size(); ++place)
        result[order.at(place)] = place + 1;
    return result;
}

// `limit` counts only the texts kept, so blank entries are skipped without using it up; passing
// the list's own size means no cap.
QList<QString> trimmedTexts(const QList<QString>& texts, qsizetype limit)
{
    QList<QString> kept;
    for (const QString& text : texts) {
        if (kept.size() >= limit)
            break;
        const QString clean = trimmed(text);
        if (!clean.isEmpty())
            kept.append(clean);
    }
    return kept;
}

// The AI's names are compared with platform ids after trimming and lower-casing, so display names
// or unknown ids are dropped. The result follows the table's order, and a name repeated by the AI
// still yields its id once.
QList<QString> platformIDs(const QList<QString>& named)
{
    QList<QString> wanted;
    for (const QString& name : named)
        wanted.append(UnicodeText::lowercased(trimmed(name)));
    QList<QString> ids;
    for (const SocialPlatform& platform : SocialPlatforms::all())
        if (wanted.contains(platform.id))
            ids.append(platform.id);
    return ids;
}

// An empty or unrecognised style name falls back to `ink` rather than failing the idea.
PostStyle styleNamed(const QString& name)
{
    return QSCore::Json::enumFromText<PostStyle>(UnicodeText::lowercased(trimmed(name))).value_or(PostStyle::ink);
}

} // namespace

// Only decode errors are caught and turned into an invalid-output result carrying the decoder's
// message; anything else thrown still propagates.
QSAgents::AgentResult<Output> Output::decode(const QByteArray& json)
{
    try {
        return QSCore::Json::decode<Output>(json);
    } catch (const QSCore::Json::DecodeError& error) {
        return QSAgents::AgentError::invalidOutput(error.message());
    }
}

std::optional<PostConcept> Output::Concept::postConcept(const Product& product) const
{
    // Slides with a blank headline are skipped without counting toward the cap of 8; once 8 are
    // kept, later slides are ignored. The pointers refer into `slides` and are used only within
    // this call.
    QList<const Slide*> usable;
    for (const Slide& proposed : slides)
        if (usable.size() < maxSlides && !trimmed(proposed.headline).isEmpty())
            usable.append(&proposed);
    const QString hookHeadline = trimmed(hook.headline);
    if (hookHeadline.isEmpty() || usable.isEmpty())
        return std::nullopt;

    PostConcept idea;
    // A fresh id is drawn on each call, so converting the same concept twice gives two distinct
    // ideas.
    idea.id = QSCore::newUuid();

    idea.hook = slide(hookHeadline, trimmed(hook.body), PostLayout::auto_, TextAnchor::center);
    idea.hook.emphasis = emphasis(hook.emphasis, idea.hook.headline);

    // Ranks are computed over the usable slides only, so a dropped slide leaves no gap in the 1 to
    // n numbering.
    const QList<qint64> ranked = ranks(usable);
    for (qsizetype i = 0; i < usable.size(); ++i) {
        const Slide& proposed = *usable.at(i);
        PostSlide made = slide(trimmed(proposed.headline), trimmed(proposed.body), PostLayout::auto_, TextAnchor::bottom);
        made.rank = ranked.at(i);
        if (const QString picture = trimmed(proposed.imageIdea); !picture.isEmpty())
            made.imageIdea = picture;
        made.emphasis = emphasis(proposed.emphasis, made.headline);
        // The id recorded is that of the slide appended just below, so it names a slide of this
        // idea.
        if (proposed.useScreenshot)
            idea.screenshotSlideIDs.append(made.id);
        idea.slides.append(made);
    }

    // The summary is set only when its headline is non-blank; otherwise the PostConcept's own
    // default stays.
    if (const QString headline = trimmed(summary.headline); !headline.isEmpty())
        idea.summary = slide(headline, trimmed(summary.body), PostLayout::auto_, TextAnchor::center);

    QString actionHeadline = trimmed(callToAction.headline);
    if (actionHeadline.isEmpty())
        actionHeadline = QString::fromLatin1(tryPrefix) + product.name;
    QString actionBody = trimmed(callToAction.body);
    // With no body from the AI, the product's link is shown as its display form, or an empty
    // string is passed when the product has none.
    if (actionBody.isEmpty())
        actionBody = PostCaption::displayLink(PlanRequest::productLink(product).value_or(QString()));
    idea.callToAction = slide(actionHeadline, actionBody, PostLayout::inset, TextAnchor::bottom);
    idea.callToAction.image = PostImage{.source = PostImage::Source::icon};
    idea.callToAction.emphasis = emphasis(callToAction.emphasis, idea.callToAction.headline);

    const QString angleText = trimmed(angle);
    const auto knownAngle = PostAngles::named(angleText);
    // A recognised angle is stored as its canonical id; an unrecognised one keeps the AI's trimmed
    // text as it is.
    idea.angle = knownAngle ? PostAngles::id(*knownAngle) : angleText;
    idea.title = trimmed(title);
    if (idea.title.isEmpty())
        idea.title = hookHeadline;
    idea.whyItWorks = trimmed(whyItWorks);
    idea.bestPlatformIDs = platformIDs(bestPlatforms);
    idea.style = styleNamed(style);
    idea.caption = trimmed(caption);

    // Entries naming an unknown platform are skipped. A later entry for the same platform replaces
    // the earlier one, since QMap::insert overwrites. A title is kept only for platforms that
    // define a title limit, cut to that limit.
    for (const Caption& entry : captions) {
        const auto platform = SocialPlatforms::platform(UnicodeText::lowercased(trimmed(entry.platform)));
        if (!platform)
            continue;
        if (const QString text = trimmed(entry.caption); !text.isEmpty())
            idea.captions.insert(platform->id, PostCaption::fit(text, *platform));
        if (const QString text = trimmed(entry.title); platform->titleLimit && !text.isEmpty())
            idea.titles.insert(platform->id, PostCaption::truncate(text, *platform->titleLimit));
    }

    idea.evidence = trimmedTexts(evidence, evidence.size());
    idea.engagementTips = trimmedTexts(engagementTips, maxEngagementTips);
    idea.firstComment = trimmed(firstComment);
    return idea;
}

} // namespace Quillstar::PostIdeas
