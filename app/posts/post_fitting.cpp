/*
 * Decides which frames of a post a platform receives. strongest picks slides by rank but keeps
 * their original order. frames uses it to fill the room between the hook and the call to action
 * whenever the full sequence exceeds the limit. fitNote compares that choice with allFrames to
 * tell the user what changed.
 */
#include "post_fitting.h"

#include "unicode_text.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace Quillstar::PostFitting {

namespace {

bool usesSummary(const SocialPost& post)
{
    // Only spaces and tabs make a headline blank; a line break is content.
    return post.summary && !UnicodeText::trimmedSpacesAndTabs(post.summary->headline).isEmpty();
}

} // namespace

QList<PostFrame> allFrames(const SocialPost& post)
{
    QList<PostFrame> result;
    // Two extra slots, for the hook and the call to action.
    result.reserve(post.slides.size() + 2);
    result.append({PostFrame::Kind::hook, post.hook});
    for (const PostSlide& slide : post.slides)
        result.append({PostFrame::Kind::slide, slide});
    result.append({PostFrame::Kind::callToAction, post.callToAction});
    return result;
}

QList<PostFrame> frames(const SocialPost& post, qsizetype limit)
{
    QList<PostFrame> all = allFrames(post);
    if (limit >= all.size())
        return all;
    const PostFrame hook{PostFrame::Kind::hook, post.hook};
    // A limit of 1, 0 or less still yields the hook, so the result is never empty.
    if (limit <= 1)
        return {hook};
    if (limit == 2)
        return {hook, {PostFrame::Kind::slide, strongest(post.slides, 1).value(0)}};

    const bool summary = usesSummary(post);
    QList<PostFrame> result{hook};
    // Example: a limit of 5 with a summary keeps 2 slides (hook, 2 slides, summary, call to
    // action). A limit of 3 with a summary keeps none.
    for (const PostSlide& slide : strongest(post.slides, summary ? limit - 3 : limit - 2))
        result.append({PostFrame::Kind::slide, slide});
    if (summary)
        result.append({PostFrame::Kind::summary, *post.summary});
    result.append({PostFrame::Kind::callToAction, post.callToAction});
    return result;
}

QList<PostSlide> strongest(const QList<PostSlide>& slides, qsizetype count)
{
    if (count <= 0)
        return {};
    QList<qsizetype> order(slides.size());
    std::iota(order.begin(), order.end(), 0);
    // A missing rank becomes the largest qint64, which sorts unranked slides after every ranked
    // one.
    const auto strength = [&](qsizetype i) { return slides.at(i).rank.value_or(std::numeric_limits<qint64>::max()); };
    // stable_sort keeps equal ranks in slide order, so ties go to the earlier slide.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return strength(a) < strength(b); });
    order.resize(std::min(count, order.size()));
    // Sorting the kept indices restores their order in slides.
    std::sort(order.begin(), order.end());
    QList<PostSlide> result;
    result.reserve(order.size());
    for (qsizetype i : order)
        result.append(slides.at(i));
    return result;
}

std::optional<QString> fitNote(const SocialPost& post, const SocialPlatform& platform)
{
    const qsizetype total = allFrames(post).size();
    const QList<PostFrame> chosen = frames(post, platform.maxItems);
    // This check runs first, so a post too short for the platform gets this note.
    if (chosen.size() < platform.minItems)
        return QStringLiteral("%1 needs at least %2 slides. Add a slide.").arg(platform.name, QString::number(platform.minItems));
    if (chosen.size() >= total)
        return std::nullopt;
    // Counts kept slides only, leaving out the summary and the hook.
    const auto kept = std::count_if(chosen.begin(), chosen.end(), [](const PostFrame& frame) { return frame.kind == PostFrame::Kind::slide; });
    const bool summary = std::any_of(chosen.begin(), chosen.end(), [](const PostFrame& frame) { return frame.kind == PostFrame::Kind::summary; });
    return QStringLiteral("%1 takes %2: kept the %3 strongest slide%4%5.")
        .arg(platform.name, QString::number(platform.maxItems), QString::number(kept),
             kept == 1 ? QString() : QStringLiteral("s"), summary ? QStringLiteral(" and a summary of the rest") : QString());
}

} // namespace Quillstar::PostFitting
