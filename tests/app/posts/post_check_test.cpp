/*
 * Tests the post review: the word counter, and the ordered findings that PostCheck::findings gives
 * for a post and a list of platforms. Each case starts from goodPost, which must give no findings
 * for Instagram and X. It changes one thing and compares the whole list of level, message and
 * target against its expectation. review reduces findings to the three fields Expected compares,
 * and operator<< lets gtest print a mismatch.
 */
#include "posts/post_check.h"
#include "posts/social_platforms.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Quillstar;
using Level = PostCheck::Finding::Level;
using Kind = PostSelection::Kind;

namespace {

// Dereferences the lookup without a check, so the id must name a known platform. The copy it
// returns lets a test change limits such as minItems on its own value.
SocialPlatform platform(const char16_t* id)
{
    return *SocialPlatforms::platform(id);
}

// Sets only headline and body; every other field stays as a default-constructed PostSlide has it.
PostSlide slide(const QString& headline, const QString& body = {})
{
    PostSlide s;
    s.headline = headline;
    s.body = body;
    return s;
}

// Joins count copies of word with single spaces: wordsOf(3) is "word word word" and wordsOf(0) is
// empty. Cases use it to land exactly on word-count thresholds.
QString wordsOf(int count, const QString& word = QStringLiteral("word"))
{
    QStringList words;
    for (int i = 0; i < count; ++i)
        words.append(word);
    return words.join(u' ');
}

// A post that the review has nothing to say about on its own: a short hook
// that speaks to the viewer with a highlight, three slides with a
// screenshot, a summary, a call to action with a link, a caption and a
// first comment.
SocialPost goodPost()
{
    SocialPost post;
    post.hook = slide(QStringLiteral("Your week fits on one page"));
    post.hook.emphasis = QStringLiteral("one page");
    post.slides = {slide(QStringLiteral("Plan")), slide(QStringLiteral("Do")), slide(QStringLiteral("Review"))};
    // This screenshot is the post's only product picture. Removing it, as the two-slide case does,
    // brings back the advice to show the product.
    post.slides[1].image = PostImage{.source = PostImage::Source::screenshot, .fileName = QStringLiteral("a.png")};
    post.summary = slide(QStringLiteral("In short"));
    // The body carries the link. The case that blanks it to whitespace gets the advice to say
    // where to go.
    post.callToAction = slide(QStringLiteral("Try Tiny Planner"), QStringLiteral("tinyplanner.app"));
    post.caption = QStringLiteral("Plan the week in one view.");
    post.firstComment = QStringLiteral("Find it at tinyplanner.app");
    return post;
}

// A finding cut down to what the tests compare. The defaulted operator== compares level, message
// and target member by member, and QList equality also checks their order.
struct Expected {
    Level level;
    QString message;
    PostSelection target;
    bool operator==(const Expected&) const = default;
};

// Keeps findings in the order PostCheck returns them, so every expected list also pins down the
// sort order.
QList<Expected> review(const SocialPost& post, const QList<SocialPlatform>& platforms)
{
    QList<Expected> result;
    for (const PostCheck::Finding& f : PostCheck::findings(post, platforms))
        result.append({f.level, f.message, f.target});
    return result;
}

// Used by gtest for failure output. The target prints only as its kind number, so two slide
// targets with different ids look alike.
std::ostream& operator<<(std::ostream& out, const Expected& e)
{
    return out << (e.level == Level::fix ? "fix " : "improve ") << e.message.toStdString() << " -> " << int(e.target.kind);
}

} // namespace

TEST(PostCheck, Words)
{
    struct Case {
        const char16_t* text;
        qsizetype words;
    };
    // Punctuation-only runs such as "-", "..." and "---", and an emoji followed by "!", count as
    // zero words. An apostrophe keeps "don't" as one word, and digits count, including
    // Arabic-Indic ones. A no-break space, a line separator and a newline split words as a plain
    // space does.
    const Case cases[] = {
        {u"a - b", 2},        {u"\U0001F680!", 0},           {u"", 0},          {u"  one\ntwo\u00a0three\u2028four ", 4},
        {u"don't stop", 2},   {u"\u4e2d\u6587 \u0661\u0662", 2}, {u"--- ... 42", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PostCheck::words(c.text), c.words) << QString::fromUtf16(c.text).toStdString();
}

TEST(PostCheck, FindingsForPostsAndPlatforms)
{
    SocialPost empty;
    // A call to action with an empty headline still counts as missing: the expected list below
    // asks for one.
    empty.callToAction = slide(QString());

    // Slide targets carry the slide's id, so expectations for slide findings are built from the
    // changed post and not written up front.
    const auto ids = [](const SocialPost& p, int index) { return PostSelection::slide(p.slides.at(index).id); };
    const QString viewer = QStringLiteral("Make the hook about the viewer: speak to \"you\", ask a question or name the situation they're in. "
                                          "Use a number only if the product's evidence supports it.");
    const QString highlight = QStringLiteral("Highlight the word in the hook that carries the tension, so the eye lands on it first.");
    const QString addSlides = QStringLiteral("Add slides. Three to six points give people a reason to swipe and a payoff at the end.");
    const QString showProduct =
        QStringLiteral("Show the product. Add a screenshot or photo to at least one slide; people trust what they can see.");
    const QString firstComment = QStringLiteral("Write a first comment to pin under the post, with where to find the product.");
    const QString summary =
        QStringLiteral("Write a summary slide. Platforms that take fewer slides use it in place of the points they leave out.");

    // The empty post of the review's own example.
    EXPECT_EQ(review(empty, {}), (QList<Expected>{
                                     {Level::fix, QStringLiteral("Write a hook. The first slide is all most people see."), {Kind::hook}},
                                     {Level::fix, QStringLiteral("Say what to do next on the last slide."), {Kind::callToAction}},
                                     {Level::fix, QStringLiteral("Write a caption."), {Kind::captions}},
                                     {Level::improve, addSlides, {Kind::hook}},
                                     {Level::improve, showProduct, {Kind::hook}},
                                 }));
    // The empty post above shows fixes listed before improvements, and slide advice aimed at the
    // hook when there are no slides. goodPost must give nothing for Instagram and X, and it is the
    // baseline every case below starts from.
    EXPECT_EQ(review(goodPost(), {platform(u"instagram"), platform(u"x")}), QList<Expected>{});

    // An empty platform list reviews the post alone. Whitespace is not treated alike everywhere: a
    // summary or first comment of just a line break counts as written, but a first comment of a
    // space and a tab does not.
    struct PostCase {
        const char* name;
        std::function<void(SocialPost&)> change;
        QList<SocialPlatform> platforms;
        std::function<QList<Expected>(const SocialPost&)> expected;
    };
    const PostCase cases[] = {
        {"eight hook words", [](SocialPost& p) { p.hook.headline = QStringLiteral("You ") + wordsOf(7); }, {},
         [](const SocialPost&) { return QList<Expected>{}; }},
        {"nine hook words", [](SocialPost& p) { p.hook.headline = QStringLiteral("You ") + wordsOf(8); }, {},
         [](const SocialPost&) {
             // "You" plus eight words makes nine, one past the guide of eight, so it is only an
             // improvement; "You" plus seven passes. At eleven words the same advice becomes a
             // fix.
             return QList<Expected>{{Level::improve, QStringLiteral("The hook has 9 words. As a guide, try 8 or fewer."), {Kind::hook}}};
         }},
        {"eleven hook words sort before earlier advice", [](SocialPost& p) {
             // Dropping "You" and the emphasis adds the viewer and highlight advice. The
             // word-count fix still comes first because fixes sort ahead of improvements.
             p.hook.headline = wordsOf(11);
             p.hook.emphasis = QString();
         },
         {},
         [&](const SocialPost&) {
             return QList<Expected>{
                 {Level::fix, QStringLiteral("The hook has 11 words. As a guide, about 8 reads at a glance."), {Kind::hook}},
                 {Level::improve, viewer, {Kind::hook}},
                 {Level::improve, highlight, {Kind::hook}},
             };
         }},
        {"a question passes", [](SocialPost& p) { p.hook.headline = QStringLiteral("Ship faster?"); }, {},
         [](const SocialPost&) { return QList<Expected>{}; }},
        {"a typographic apostrophe still finds you", [](SocialPost& p) { p.hook.headline = QStringLiteral("You\u2019re late"); }, {},
         [](const SocialPost&) { return QList<Expected>{}; }},
        {"yourself is not you", [](SocialPost& p) { p.hook.headline = QStringLiteral("Yourself first"); }, {},
         [&](const SocialPost&) { return QList<Expected>{{Level::improve, viewer, {Kind::hook}}}; }},
        {"a blank emphasis counts", [](SocialPost& p) { p.hook.emphasis = QStringLiteral(" "); }, {},
         [](const SocialPost&) { return QList<Expected>{}; }},
        {"repeated headlines", [](SocialPost& p) {
             // Headlines match after trimming and case folding, so slides 2 and 3 repeat slide 1,
             // while slide 1 itself is not flagged. A headline of spaces counts as none. The file
             // image on slide 1 keeps the show-the-product advice away.
             p.slides = {slide(QStringLiteral("Pricing")), slide(QStringLiteral("pricing ")), slide(QStringLiteral("PRICING")),
                         slide(QStringLiteral("  "), wordsOf(40))};
             p.slides[0].image = PostImage{.source = PostImage::Source::file};
         },
         {},
         [&](const SocialPost& p) {
             return QList<Expected>{
                 {Level::fix, QStringLiteral("Slide 2 repeats another slide's headline."), ids(p, 1)},
                 {Level::fix, QStringLiteral("Slide 3 repeats another slide's headline."), ids(p, 2)},
                 {Level::fix, QStringLiteral("Slide 4 has no headline."), ids(p, 3)},
             };
         }},
        {"ten slides and a long body", [](SocialPost& p) {
             // Adds Point 4 through Point 10, giving ten slides. The too-many advice targets index
             // 8, the ninth slide, the first one past eight.
             for (int i = 4; i <= 10; ++i)
                 p.slides.append(slide(QStringLiteral("Point %1").arg(i)));
             // Thirty-one words is one over the stated body limit. In the expected list this
             // finding follows the slide-count advice, although slide 3 comes before slide 9.
             p.slides[2].body = wordsOf(31);
         },
         {},
         [](const SocialPost& p) {
             return QList<Expected>{
                 {Level::improve, QStringLiteral("There are 10 slides. Cut to the strongest six to eight before attention drops."),
                  PostSelection::slide(p.slides.at(8).id)},
                 {Level::improve, QStringLiteral("Slide 3 has 31 words of body text. Keep it under 30 or split it into two slides."),
                  PostSelection::slide(p.slides.at(2).id)},
             };
         }},
        {"two slides and only the icon", [](SocialPost& p) {
             // Two slides remain and the only picture is an icon on the hook, which does not count
             // as showing the product. Both improvements now point at the second slide, not the
             // hook.
             p.slides.removeLast();
             p.slides[1].image.reset();
             p.hook.image = PostImage{.source = PostImage::Source::icon};
             p.slides[1].imageIdea = QString();
         },
         {},
         [&](const SocialPost& p) {
             return QList<Expected>{{Level::improve, addSlides, ids(p, 1)}, {Level::improve, showProduct, ids(p, 1)}};
         }},
        {"a call to action without a link", [](SocialPost& p) { p.callToAction.body = QStringLiteral(" \n"); }, {},
         [](const SocialPost&) {
             // A body of only a space and a line break counts as having no link.
             return QList<Expected>{{Level::improve,
                                     QStringLiteral("Tell people where to go: add the link, or \"Link in bio\" for platforms without "
                                                    "clickable links."),
                                     {Kind::callToAction}}};
         }},
        {"no summary for a platform that takes fewer frames", [](SocialPost& p) { p.summary.reset(); },
         {platform(u"x"), platform(u"instagram"), platform(u"reddit")},
         [&](const SocialPost&) { return QList<Expected>{{Level::improve, summary, {Kind::summary}}}; }},
        {"a summary of a line break is written", [](SocialPost& p) { p.summary = slide(QStringLiteral("\n")); }, {platform(u"x")},
         [](const SocialPost&) { return QList<Expected>{}; }},
        {"only a platform caption", [](SocialPost& p) {
             // A blank main caption raises no "Write a caption" fix here, because one platform has
             // its own caption.
             p.caption = QStringLiteral(" ");
             p.captions.insert(QStringLiteral("pinterest"), QStringLiteral("Pins"));
         },
         {},
         [](const SocialPost&) { return QList<Expected>{}; }},
        {"a first line of 125 characters", [](SocialPost& p) { p.caption = QString(125, u'a') + QStringLiteral("\nmore"); }, {},
         [](const SocialPost&) { return QList<Expected>{}; }},
        {"a first line of 126 characters", [](SocialPost& p) { p.caption = QString(126, u'a'); }, {},
         [](const SocialPost&) {
             // One line of 126 characters is one past limit; 125 characters followed by a line
             // break pass.
             return QList<Expected>{{Level::improve,
                                     QStringLiteral("Start the caption with a short line. Feeds cut it after about 125 characters, so "
                                                    "the first line has to work alone."),
                                     {Kind::captions}}};
         }},
        {"captions over their limits", [](SocialPost& p) {
             // X is one over 280 and Threads one over 500. Threads is a fix because export stops,
             // while X is only an improvement because it is shortened on export. The first-line
             // advice also appears, since 281 characters have no break.
             p.caption = QString(281, u'a');
             p.captions.insert(QStringLiteral("threads"), QString(501, u'b'));
         },
         {platform(u"x"), platform(u"threads")},
         [](const SocialPost&) {
             return QList<Expected>{
                 {Level::fix, QStringLiteral("The Threads caption is 501 of 500 characters. Export stops until it's shortened; write one for Threads."),
                  {Kind::captions}},
                 {Level::improve, QStringLiteral("Start the caption with a short line. Feeds cut it after about 125 characters, so the "
                                                 "first line has to work alone."),
                  {Kind::captions}},
                 {Level::improve,
                  QStringLiteral("The X caption is 281 of 280 characters as X counts them. It will be shortened on export; write one for X."),
                  {Kind::captions}},
             };
         }},
        {"hashtags over the limits", [](SocialPost& p) {
             // Three hashtags are over Threads' one. Instagram's own caption has 31, one over its
             // 30. Reddit takes none, and LinkedIn raises nothing at three.
             p.caption = QStringLiteral("Go #a #b, #c");
             p.captions.insert(QStringLiteral("instagram"), QStringLiteral("Go") + QString(QStringLiteral(" #x")).repeated(31));
         },
         {platform(u"instagram"), platform(u"threads"), platform(u"reddit"), platform(u"linkedin")},
         [](const SocialPost&) {
             return QList<Expected>{
                 {Level::improve, QStringLiteral("Instagram takes 30 hashtags; extras will be removed."), {Kind::captions}},
                 {Level::improve, QStringLiteral("Threads takes 1 hashtag; extras will be removed."), {Kind::captions}},
                 {Level::improve, QStringLiteral("Reddit doesn't use hashtags; they'll be removed."), {Kind::captions}},
             };
         }},
        {"no first comment", [](SocialPost& p) { p.firstComment = QStringLiteral(" \t"); }, {platform(u"linkedin")},
         [&](const SocialPost&) { return QList<Expected>{{Level::improve, firstComment, {Kind::captions}}}; }},
        {"a first comment of a line break", [](SocialPost& p) { p.firstComment = QStringLiteral("\n"); }, {platform(u"linkedin")},
         [](const SocialPost&) { return QList<Expected>{}; }},
    };
    for (const PostCase& c : cases) {
        // Adds the case name to any failure inside this iteration.
        SCOPED_TRACE(c.name);
        // Each case edits a fresh copy, so no change leaks into the next case.
        SocialPost post = goodPost();
        c.change(post);
        // The expectation is built from the post after the change, so slide ids match.
        EXPECT_EQ(review(post, c.platforms), c.expected(post));
    }

    // A platform that needs more frames than the post can give: the fix points at the hook.
    SocialPlatform demanding = platform(u"instagram");
    // No goodPost layout reaches nine frames. The unmet minimum is a fix aimed at the hook.
    demanding.minItems = 9;
    EXPECT_EQ(review(goodPost(), {demanding}),
              (QList<Expected>{{Level::fix, QStringLiteral("Instagram needs at least 9 slides."), {Kind::hook}}}));
}
