/*
 * Reviews a post as an editor would, collecting findings as a list. findings runs one check after
 * another: hook, slide count and each slide, product shown, call to action, summary, caption, each
 * platform, then first comment. Each check appends to a shared Review, whose sorted call moves
 * every fix ahead of every improve and keeps call order within a level. So the order of the review
 * calls in findings is the order the user reads within each level. Word counting (words and
 * pieces) is shared by the hook and body checks.
 */
#include "post_check.h"

#include "post_caption.h"
#include "post_fitting.h"
#include "unicode_text.h"

#include <QSet>

#include <unicode/uchar.h>

#include <algorithm>

namespace Quillstar::PostCheck {

namespace {

using Level = Finding::Level;
using Kind = PostSelection::Kind;

// A hook of 9 or 10 words gives an improve, and one of 11 or more gives a fix. Both messages quote
// this guide of 8.
constexpr qsizetype hookWordGuide = 8;     // a finding from 9 words
constexpr qsizetype hookWordsToFix = 11;   // a fix from 11
constexpr qsizetype fewestSlides = 3;      // fewer is advice
constexpr qsizetype mostSlides = 8;        // more is advice
constexpr qsizetype bodyWordLimit = 30;    // more words of body text is advice
constexpr qsizetype firstLineLimit = 125;  // characters of the caption's first line

// Compared against lowercased pieces of the hook split on anything but letters and the ASCII
// apostrophe, so "You're" matches and "you," matches as "you".
constexpr const char16_t* viewerWords[] = {u"you", u"your", u"you're"};
constexpr const char16_t* hashtagLimitedPlatforms[] = {u"instagram", u"threads", u"reddit"};

constexpr auto writeHook = "Write a hook. The first slide is all most people see.";
constexpr auto hookTooLong = "The hook has %1 words. As a guide, about %2 reads at a glance.";
constexpr auto hookLong = "The hook has %1 words. As a guide, try %2 or fewer.";
constexpr auto speakToViewer = "Make the hook about the viewer: speak to \"you\", ask a question or name the situation they're in. "
                               "Use a number only if the product's evidence supports it.";
constexpr auto highlightTension = "Highlight the word in the hook that carries the tension, so the eye lands on it first.";
constexpr auto tooManySlides = "There are %1 slides. Cut to the strongest six to eight before attention drops.";
constexpr auto addSlides = "Add slides. Three to six points give people a reason to swipe and a payoff at the end.";
constexpr auto noHeadline = "Slide %1 has no headline.";
constexpr auto repeatedHeadline = "Slide %1 repeats another slide's headline.";
constexpr auto longBody = "Slide %1 has %2 words of body text. Keep it under %3 or split it into two slides.";
constexpr auto showProduct = "Show the product. Add a screenshot or photo to at least one slide; people trust what they can see.";
constexpr auto sayWhatNext = "Say what to do next on the last slide.";
constexpr auto sayWhereToGo = "Tell people where to go: add the link, or \"Link in bio\" for platforms without clickable links.";
constexpr auto writeSummary = "Write a summary slide. Platforms that take fewer slides use it in place of the points they leave out.";
constexpr auto writeCaption = "Write a caption.";
constexpr auto shortFirstLine = "Start the caption with a short line. Feeds cut it after about %1 characters, so the first line has to work alone.";
// %4 is either asXCounts or empty, and %5 is exportStops or shortenedOnExport. For example: "The X
// caption is 300 of 280 characters as X counts them. It will be shortened on export; write one for
// X."
constexpr auto captionTooLong = "The %1 caption is %2 of %3 characters%4. %5; write one for %1.";
constexpr auto asXCounts = " as X counts them";
constexpr auto exportStops = "Export stops until it's shortened";
constexpr auto shortenedOnExport = "It will be shortened on export";
constexpr auto noHashtags = "%1 doesn't use hashtags; they'll be removed.";
constexpr auto fewerHashtags = "%1 takes %2 hashtag%3; extras will be removed.";
constexpr auto tooFewFrames = "%1 needs at least %2 slides.";
constexpr auto writeFirstComment = "Write a first comment to pin under the post, with where to find the product.";

QString text(const char* sentence)
{
    return QString::fromUtf8(sentence);
}

// Decodes to scalars first, so a surrogate pair is tested as one code point rather than as two
// halves.
bool any(QStringView text, bool (*test)(char32_t))
{
    const QList<uint> scalars = text.toUcs4();
    return std::any_of(scalars.begin(), scalars.end(), [test](uint c) { return test(char32_t(c)); });
}

bool isWhiteSpace(char32_t c)
{
    return u_isUWhiteSpace(UChar32(c));
}

bool isLetterOrDigit(char32_t c)
{
    // True for any letter category (L*) or number category (N*) in ICU's general category.
    return (U_GET_GC_MASK(UChar32(c)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

// The pieces of a text between the scalars that `separates` holds, empty ones dropped.
QList<QStringView> pieces(QStringView text, bool (*separates)(char32_t))
{
    // Walks code units and joins a well-formed surrogate pair into one scalar of width 2, while a
    // lone surrogate is tested as itself. start jumps past the separator, so runs of separators
    // yield no empty pieces: "a  b" gives "a" and "b".
    QList<QStringView> result;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text.at(i).unicode();
        qsizetype width = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            width = 2;
        }
        if (separates(c)) {
            if (i > start)
                result.append(text.sliced(start, i - start));
            start = i + width;
        }
        i += width;
    }
    if (start < text.size())
        result.append(text.sliced(start));
    return result;
}

bool speaksToViewer(const QString& hook)
{
    // Digits and punctuation separate words too, so "you2" yields "you" and matches.
    const auto separates = [](char32_t c) { return c != U'\'' && (U_GET_GC_MASK(UChar32(c)) & U_GC_L_MASK) == 0; };
    const QString lowered = UnicodeText::lowercased(hook);
    for (QStringView word : pieces(lowered, separates))
        for (const char16_t* viewer : viewerWords)
            if (word == QStringView(viewer))
                return true;
    // The caller passes a trimmed headline, so a trailing space does not hide the question mark.
    return hook.endsWith(u'?');
}

bool showsProduct(const PostSlide& slide)
{
    return slide.image && (slide.image->source == PostImage::Source::file || slide.image->source == PostImage::Source::screenshot);
}

// Collects findings in the order the checks add them. It is consumed once through sorted.
class Review {
public:
    void add(Level level, QString message, PostSelection target) { m_findings.append({level, std::move(message), target}); }

    // Fixes first; within a level, the order of the review.
    QList<Finding> sorted() &&
    {
        // stable_sort keeps review order among equal levels, and the comparison uses the enum
        // values, fix 0 before improve 1.
        std::stable_sort(m_findings.begin(), m_findings.end(), [](const Finding& a, const Finding& b) { return a.level < b.level; });
        return std::move(m_findings);
    }

private:
    QList<Finding> m_findings;
};

// An empty headline gives one fix and returns, since length, viewer and emphasis advice would only
// add noise.
void reviewHook(Review& review, const PostSlide& hook)
{
    const QString headline = UnicodeText::trimmed(hook.headline);
    if (headline.isEmpty()) {
        review.add(Level::fix, text(writeHook), {Kind::hook});
        return;
    }
    const qsizetype count = words(headline);
    if (count >= hookWordsToFix)
        review.add(Level::fix, text(hookTooLong).arg(count).arg(hookWordGuide), {Kind::hook});
    else if (count > hookWordGuide)
        review.add(Level::improve, text(hookLong).arg(count).arg(hookWordGuide), {Kind::hook});
    if (!speaksToViewer(headline))
        review.add(Level::improve, text(speakToViewer), {Kind::hook});
    // An emphasis that is absent and one that is an empty string count the same.
    if (!hook.emphasis || hook.emphasis->isEmpty())
        review.add(Level::improve, text(highlightTension), {Kind::hook});
}

void reviewSlides(Review& review, const QList<PostSlide>& slides)
{
    const qsizetype count = slides.size();
    // Index 8 is the ninth slide, the first one past the limit, so that is where the finding
    // points.
    if (count > mostSlides)
        review.add(Level::improve, text(tooManySlides).arg(count), PostSelection::slide(slides.at(mostSlides).id));
    else if (count < fewestSlides)
        review.add(Level::improve, text(addSlides), slides.isEmpty() ? PostSelection{Kind::hook} : PostSelection::slide(slides.last().id));

    // Keyed by the trimmed, lowercased headline. The first slide with a headline is never flagged,
    // and each later duplicate is.
    QSet<QString> seen;
    for (qsizetype i = 0; i < count; ++i) {
        const PostSlide& slide = slides.at(i);
        const PostSelection target = PostSelection::slide(slide.id);
        const QString headline = UnicodeText::trimmed(slide.headline);
        if (headline.isEmpty()) {
            // i + 1 numbers the middle slides from 1; the hook is not counted. A slide with no
            // headline skips the duplicate and body checks.
            review.add(Level::fix, text(noHeadline).arg(i + 1), target);
            continue;
        }
        const QString key = UnicodeText::lowercased(headline);
        if (seen.contains(key))
            review.add(Level::fix, text(repeatedHeadline).arg(i + 1), target);
        seen.insert(key);
        // The body is not trimmed first, but words ignores white space, so leading or trailing
        // space does not change the count.
        if (const qsizetype body = words(slide.body); body > bodyWordLimit)
            review.add(Level::improve, text(longBody).arg(i + 1).arg(body).arg(bodyWordLimit), target);
    }
}

void reviewProductShown(Review& review, const SocialPost& post)
{
    // Only the hook and middle slides count; the call to action and summary are not looked at. A
    // file or screenshot counts, while other sources do not.
    if (showsProduct(post.hook) || std::any_of(post.slides.begin(), post.slides.end(), showsProduct))
        return;
    // Points at the first slide that already has an image idea, else the first slide, else the
    // hook.
    const auto withIdea = std::find_if(post.slides.begin(), post.slides.end(), [](const PostSlide& s) { return s.imageIdea.has_value(); });
    PostSelection target{Kind::hook};
    if (withIdea != post.slides.end())
        target = PostSelection::slide(withIdea->id);
    else if (!post.slides.isEmpty())
        target = PostSelection::slide(post.slides.first().id);
    review.add(Level::improve, text(showProduct), target);
}

void reviewCallToAction(Review& review, const PostSlide& callToAction)
{
    // The body is only checked when a headline exists, so one finding at most comes from the call
    // to action.
    if (UnicodeText::trimmed(callToAction.headline).isEmpty())
        review.add(Level::fix, text(sayWhatNext), {Kind::callToAction});
    else if (UnicodeText::trimmed(callToAction.body).isEmpty())
        review.add(Level::improve, text(sayWhereToGo), {Kind::callToAction});
}

void reviewSummary(Review& review, const SocialPost& post, const QList<SocialPlatform>& platforms)
{
    // A summary counts only when its headline is non-empty after trimming spaces and tabs.
    if (post.summary && !UnicodeText::trimmedSpacesAndTabs(post.summary->headline).isEmpty())
        return;
    const qsizetype frames = PostFitting::allFrames(post).size();
    // Advice only when some chosen platform takes fewer items than the full post has frames, that
    // is, when some platform will leave points out. With no platforms nothing is added.
    if (std::any_of(platforms.begin(), platforms.end(), [frames](const SocialPlatform& p) { return p.maxItems < frames; }))
        review.add(Level::improve, text(writeSummary), {Kind::summary});
}

void reviewCaption(Review& review, const SocialPost& post, const QString& caption)
{
    // true for an empty map as well, so a post with no platform captions counts as having none of
    // its own.
    const bool noneOfItsOwn = std::all_of(post.captions.begin(), post.captions.end(),
                                          [](const QString& own) { return UnicodeText::trimmedSpacesAndTabs(own).isEmpty(); });
    if (caption.isEmpty() && noneOfItsOwn) {
        review.add(Level::fix, text(writeCaption), {Kind::captions});
        return;
    }
    // indexOf gives -1 without a line break, and left(-1) keeps the whole view, so a one-line
    // caption is measured whole. An empty shared caption, reached when platform captions exist,
    // has an empty first line and gives no finding.
    const QStringView firstLine = QStringView(caption).left(caption.indexOf(u'\n'));
    if (UnicodeText::characterCount(firstLine) > firstLineLimit)
        review.add(Level::improve, text(shortFirstLine).arg(firstLineLimit), {Kind::captions});
}

// The same three ids whose hashtags PostCaption::fit limits, so advice matches what export does.
bool limitsHashtags(const SocialPlatform& platform)
{
    return std::any_of(std::begin(hashtagLimitedPlatforms), std::end(hashtagLimitedPlatforms),
                       [&](const char16_t* id) { return platform.id == QStringView(id); });
}

void reviewPlatform(Review& review, const SocialPost& post, const QString& caption, const SocialPlatform& platform)
{
    // A platform's own caption, once trimmed, replaces the shared one. A blank own caption falls
    // back to the shared caption.
    const QString own = UnicodeText::trimmed(post.captions.value(platform.id));
    const QString& used = own.isEmpty() ? caption : own;
    const bool weighted = platform.counting == CaptionCounting::xWeighted;
    const qsizetype length = weighted ? PostCaption::xWeightedLength(used) : UnicodeText::characterCount(used);
    const bool threads = platform.id == u"threads";
    // Threads is not shortened on export, so an overlong caption there is a fix. Elsewhere it is
    // only advice.
    if (length > platform.captionLimit) {
        review.add(threads ? Level::fix : Level::improve,
                   text(captionTooLong)
                       .arg(platform.name)
                       .arg(length)
                       .arg(platform.captionLimit)
                       .arg(weighted ? text(asXCounts) : QString(), text(threads ? exportStops : shortenedOnExport)),
                   {Kind::captions});
    }
    // PostCaption::hashtags keeps repeats, so "#a #a" counts as two. A maximum of 0 gets its own
    // message, and a maximum of 1 drops the plural "s".
    if (limitsHashtags(platform) && platform.maxHashtags && PostCaption::hashtags(used).size() > *platform.maxHashtags) {
        const int most = *platform.maxHashtags;
        review.add(Level::improve,
                   most == 0 ? text(noHashtags).arg(platform.name)
                             : text(fewerHashtags).arg(platform.name).arg(most).arg(most == 1 ? QString() : QStringLiteral("s")),
                   {Kind::captions});
    }
    // The frames this platform would actually get under its item limit; too few of them is a fix
    // pointed at the hook.
    if (PostFitting::frames(post, platform.maxItems).size() < platform.minItems)
        review.add(Level::fix, text(tooFewFrames).arg(platform.name).arg(platform.minItems), {Kind::hook});
}

} // namespace

QList<Finding> findings(const SocialPost& post, const QList<SocialPlatform>& platforms)
{
    Review review;
    reviewHook(review, post.hook);
    reviewSlides(review, post.slides);
    reviewProductShown(review, post);
    reviewCallToAction(review, post.callToAction);
    reviewSummary(review, post, platforms);
    // Trimmed once here and shared by the caption check and every platform check.
    const QString caption = UnicodeText::trimmed(post.caption);
    reviewCaption(review, post, caption);
    for (const SocialPlatform& platform : platforms)
        reviewPlatform(review, post, caption, platform);
    // Asked only when platforms were chosen; a comment made only of spaces and tabs counts as
    // missing.
    if (!platforms.isEmpty() && UnicodeText::trimmedSpacesAndTabs(post.firstComment).isEmpty())
        review.add(Level::improve, text(writeFirstComment), {Kind::captions});
    // Moving the review out is the only way to call sorted, which is rvalue-qualified.
    return std::move(review).sorted();
}

qsizetype words(QStringView text)
{
    // For "a - b" the pieces are "a", "-" and "b". The "-" holds no letter or digit, so the count
    // is 2.
    const QList<QStringView> all = pieces(text, isWhiteSpace);
    return std::count_if(all.begin(), all.end(), [](QStringView piece) { return any(piece, isLetterOrDigit); });
}

} // namespace Quillstar::PostCheck
