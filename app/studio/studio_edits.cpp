/*
 * Changes a `SocialPost` for the studio: adds, removes and reorders slides, which are found by id,
 * and works out the content origin after a hand edit. It also builds the platform choice in the
 * order of the platform table, and gives per-platform caption measures. Each function takes the
 * post or its values directly and keeps no state, so callers such as the slide list run these
 * inside the studio's post edit.
 */
#include "studio_edits.h"

#include "posts/post_caption.h"
#include "posts/social_platforms.h"
#include "posts/unicode_text.h"

#include <algorithm>

namespace Quillstar::StudioEdits {

namespace {

// The platforms whose hashtag limit the studio warns about, as the post check does.
constexpr const char16_t* hashtagLimitedPlatforms[] = {u"instagram", u"threads", u"reddit"};

// A linear search for the slide's position, or -1 when no slide has that id.
qsizetype slideIndex(const SocialPost& post, const QUuid& id)
{
    for (qsizetype i = 0; i < post.slides.size(); ++i)
        if (post.slides[i].id == id)
            return i;
    return -1;
}

} // namespace

// A missing origin counts as unknown and becomes human; an origin that involved AI keeps that and
// is marked as edited by hand.
ContentOrigin afterHandEdit(std::optional<ContentOrigin> origin)
{
    switch (origin.value_or(ContentOrigin::unknown)) {
    case ContentOrigin::unknown:
    case ContentOrigin::human:
        return ContentOrigin::human;
    case ContentOrigin::aiDrafted:
    case ContentOrigin::aiDraftedHumanEdited:
        return ContentOrigin::aiDraftedHumanEdited;
    case ContentOrigin::aiEdited:
    case ContentOrigin::aiEditedHumanEdited:
        return ContentOrigin::aiEditedHumanEdited;
    }
    // Reached only for a value outside the cases listed in the switch.
    return ContentOrigin::human;
}

// The new rank is one past the highest existing rank. For example, ranks 2 and 5 give 6, and three
// unranked slides give 4. The slide goes after the selected slide, or at the end when the
// selection is not a slide or its id is not found.
PostSelection addSlide(SocialPost& post, const PostSelection& selection)
{
    std::optional<qint64> highest;
    for (const PostSlide& slide : post.slides)
        if (slide.rank)
            highest = std::max(highest.value_or(*slide.rank), *slide.rank);
    PostSlide slide;
    slide.textPosition = SlideRender::TextAnchor::bottom;
    slide.rank = highest ? *highest + 1 : post.slides.size() + 1;
    const qsizetype after = selection.kind == PostSelection::Kind::slide ? slideIndex(post, selection.slideID) : -1;
    post.slides.insert(after >= 0 ? after + 1 : post.slides.size(), slide);
    return PostSelection::slide(slide.id);
}

// Needs at least two slides, so that one always remains after the removal.
bool canRemoveSlide(const SocialPost& post, const PostSelection& selection)
{
    return selection.kind == PostSelection::Kind::slide && post.slides.size() >= 2 && slideIndex(post, selection.slideID) >= 0;
}

std::optional<PostSelection> removeSlide(SocialPost& post, const PostSelection& selection)
{
    if (!canRemoveSlide(post, selection))
        return std::nullopt;
    const qsizetype at = slideIndex(post, selection.slideID);
    post.slides.removeAt(at);
    // The index is always valid, since at least one slide remains. For example, removing index 2
    // of three slides selects index min(2, 1) = 1, the new last slide.
    return PostSelection::slide(post.slides[std::min(at, post.slides.size() - 1)].id);
}

// Positions are sorted, duplicates are dropped and out-of-range positions are ignored. The moving
// slides stay in their order and are inserted as one block after the staying slides that came
// before `offset`. For example, A B C D with rows {0, 2} and offset 4 gives B D A C.
void moveSlides(SocialPost& post, QList<qsizetype> rows, qsizetype offset)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([&](qsizetype row) { return row < 0 || row >= post.slides.size(); });
    QList<PostSlide> moving;
    QList<PostSlide> staying;
    qsizetype insertAt = 0;
    for (qsizetype i = 0; i < post.slides.size(); ++i) {
        if (rows.contains(i)) {
            moving.append(post.slides[i]);
        } else {
            if (i < offset)
                ++insertAt;
            staying.append(post.slides[i]);
        }
    }
    for (qsizetype i = 0; i < moving.size(); ++i)
        staying.insert(insertAt + i, moving[i]);
    post.slides = staying;
}

// Unticking removes every copy of the id. Ticking rebuilds the list from the platform table, so
// the order follows the table, each id appears once, and ids the table does not know are dropped.
QList<QString> choosePlatform(const QList<QString>& selected, const QString& id, bool ticked)
{
    if (!ticked) {
        QList<QString> kept = selected;
        kept.removeAll(id);
        return kept;
    }
    QList<QString> chosen;
    for (const SocialPlatform& platform : SocialPlatforms::all())
        if (platform.id == id || selected.contains(platform.id))
            chosen.append(platform.id);
    return chosen;
}

qsizetype captionLength(const QString& caption, const SocialPlatform& platform)
{
    return platform.counting == CaptionCounting::xWeighted ? PostCaption::xWeightedLength(caption)
                                                           : UnicodeText::characterCount(caption);
}

// Counts only for the listed platforms that have a hashtag limit. For example, 7 hashtags against
// a limit of 5 gives 2, and a count below the limit gives 0.
int hashtagsOver(const QString& caption, const SocialPlatform& platform)
{
    const bool limited = std::any_of(std::begin(hashtagLimitedPlatforms), std::end(hashtagLimitedPlatforms),
                                     [&](const char16_t* id) { return platform.id == QStringView(id); });
    if (!limited || !platform.maxHashtags)
        return 0;
    return std::max<int>(0, int(PostCaption::hashtags(caption).size()) - *platform.maxHashtags);
}

} // namespace Quillstar::StudioEdits
