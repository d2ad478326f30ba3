/*
 * Tests SocialPost and PostConcept rules. captionFor and titleFor pick, trim and shorten text for
 * a platform, and SocialPost::blank builds a starter post from a product and an action.
 * PostConcept::applied merges an idea into an existing post, keeping the post's identity and some
 * owner choices, and preview makes a throw-away post from an idea.
 */
#include "../data/post_fixtures.h"

#include "data/product.h"
#include "posts/social_platforms.h"
#include "tests/support/sample_records.h"

#include <gtest/gtest.h>

using namespace Quillstar;
using PostFixtures::slide;

namespace {

// Must only be given ids the table holds, since the lookup is dereferenced unchecked.
SocialPlatform platform(const char16_t* id)
{
    return *SocialPlatforms::platform(id);
}

// Replaces the sample product's website. It replaces the links only when some are given, so an
// empty list keeps the sample's own links.
Product product(const QString& website, QList<ProductLink> links = {})
{
    Product p = Samples::product(QStringLiteral("Quillstar"));
    p.website = website;
    if (!links.isEmpty())
        p.links = links;
    return p;
}

} // namespace

// A per-platform caption wins unless it is blank, and the result is trimmed. Hashtags beyond the
// platform's cap are dropped: Threads keeps one, Reddit none, and Facebook, with no cap, keeps
// both.
TEST(SocialPostRules, CaptionForAPlatform)
{
    SocialPost post = PostFixtures::post({});
    post.caption = QStringLiteral("  Main caption #a #b  ");
    post.captions.insert(QStringLiteral("reddit"), QStringLiteral(" \n\t "));
    post.captions.insert(QStringLiteral("threads"), QStringLiteral("  Own words #x #y "));
    post.captions.insert(QStringLiteral("x"), QStringLiteral("Short"));

    EXPECT_EQ(post.captionFor(platform(u"reddit")), QStringLiteral("Main caption"));
    EXPECT_EQ(post.captionFor(platform(u"threads")), QStringLiteral("Own words #x"));
    EXPECT_EQ(post.captionFor(platform(u"x")), QStringLiteral("Short"));
    EXPECT_EQ(post.captionFor(platform(u"facebook")), QStringLiteral("Main caption #a #b"));

    post.caption = QString(300, u'z');
    // X keeps its own caption whatever the main caption becomes.
    EXPECT_EQ(post.captionFor(platform(u"x")), QStringLiteral("Short"));
    EXPECT_EQ(post.captionFor(platform(u"bluesky")).size(), 300);
    post.caption += u'z';
    // Bluesky takes 300 characters whole. At 301, the text is cut to 299 characters plus an
    // ellipsis, so the result stays at 300.
    EXPECT_EQ(post.captionFor(platform(u"bluesky")), QString(299, u'z') + QStringLiteral("\u2026"));
}

TEST(SocialPostRules, TitleForAPlatform)
{
    SocialPost post = PostFixtures::post({});
    post.hook.headline = QStringLiteral("Five habits that quietly cost small app makers their first hundred users and what to do instead");
    post.titles.insert(QStringLiteral("instagram"), QStringLiteral("Never used"));
    post.titles.insert(QStringLiteral("pinterest"), QStringLiteral("  Pin title  "));
    post.titles.insert(QStringLiteral("youtube"), QStringLiteral("   "));

    // Instagram gets no title even when one is stored for it.
    EXPECT_FALSE(post.titleFor(platform(u"instagram")));
    EXPECT_EQ(post.titleFor(platform(u"pinterest")), QStringLiteral("Pin title"));
    // A blank YouTube title falls back to the hook headline, which it returns whole.
    EXPECT_EQ(post.titleFor(platform(u"youtube")), post.hook.headline);
    // The 95-character headline is over TikTok's 90. It is cut after the last whole word that
    // still fits with the ellipsis, "do" at 87 characters, then "…" is added.
    EXPECT_EQ(post.titleFor(platform(u"tiktok")),
              QStringLiteral("Five habits that quietly cost small app makers their first hundred users and what to do\u2026"));
}

TEST(SocialPostRules, StarterPost)
{
    GrowthAction action = PostFixtures::action();
    action.title = QStringLiteral("Show the new export");
    struct Case {
        const char* name;
        Product product;
        QString body;
    };
    const Case cases[] = {
        {"no website and no links", product(QString()), QString()},
        {"website with scheme, www and slash", product(QStringLiteral("https://www.quillstar.app/")), QStringLiteral("quillstar.app")},
        {"website without a scheme", product(QStringLiteral(" quillstar.app/download ")), QStringLiteral("quillstar.app/download")},
        {"unusable website, first usable link",
         product(QStringLiteral("not a site"), {{QSCore::newUuid(), QStringLiteral("Bad"), QStringLiteral("ftp://x.org")},
                                               {QSCore::newUuid(), QString(), QStringLiteral("http://www.example.org/app/")}}),
         QStringLiteral("example.org/app")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Timestamps are taken during blank(), so they are no earlier than this moment, and
        // updatedAt is never before createdAt.
        const QSCore::Date before = QSCore::Date::now();
        const SocialPost post = SocialPost::blank(c.product, action);
        EXPECT_GE(post.createdAt, before);
        EXPECT_GE(post.updatedAt, post.createdAt);

        EXPECT_EQ(post.hook.headline, action.title);
        EXPECT_EQ(post.hook.layout, PostLayout::auto_);
        EXPECT_EQ(post.hook.textPosition, SlideRender::TextAnchor::center);
        EXPECT_FALSE(post.hook.image);
        ASSERT_EQ(post.slides.size(), 1);
        EXPECT_TRUE(post.slides[0].headline.isEmpty() && post.slides[0].body.isEmpty());
        EXPECT_EQ(post.slides[0].textPosition, SlideRender::TextAnchor::bottom);
        EXPECT_FALSE(post.summary);
        EXPECT_EQ(post.callToAction.headline, QStringLiteral("Try Quillstar"));
        EXPECT_EQ(post.callToAction.body, c.body);
        EXPECT_EQ(post.callToAction.image, PostImage{PostImage::Source::icon});
        EXPECT_EQ(post.callToAction.layout, PostLayout::inset);
        EXPECT_EQ(post.callToAction.textPosition, SlideRender::TextAnchor::bottom);
        // Every starter slide is centred on the picture at zoom 1, with all optional fields empty.
        for (const PostSlide& s : {post.hook, post.slides[0], post.callToAction}) {
            EXPECT_EQ(s.focusX, 0.5);
            EXPECT_EQ(s.focusY, 0.5);
            EXPECT_EQ(s.zoom, 1.0);
            EXPECT_FALSE(s.rank || s.imageIdea || s.emphasis || s.imageDescription || s.textOrigin || s.descriptionOrigin);
        }
        EXPECT_NE(post.hook.id, post.callToAction.id);
        EXPECT_EQ(post.style, PostStyle::ink);
        EXPECT_TRUE(post.caption.isEmpty() && post.captions.isEmpty() && post.platformIDs.isEmpty() && post.concepts.isEmpty());
        EXPECT_FALSE(post.locale || post.captionOrigin || post.captionOrigins);
    }
}

TEST(SocialPostRules, ApplyingAnIdea)
{
    PostConcept idea = PostFixtures::fullConcept(0);
    // Angle keys match regardless of case, so "MYTH" gets the myth title.
    idea.angle = QStringLiteral("MYTH");
    idea.callToAction.image = std::nullopt;

    SocialPost post = SocialPost::blank(product(QStringLiteral("quillstar.app")), PostFixtures::action());
    post.concepts = {idea};
    post.reactions = {{QStringLiteral("myth"), idea.title, QStringLiteral("Hook"), true, QStringLiteral("Chosen"), QSCore::Date{5}}};
    post.locale = QStringLiteral("de-DE");
    post.createdAt = QSCore::Date{100};
    post.updatedAt = QSCore::Date{200};

    // The result keeps the post's id, ideas, reactions, locale and creation time, and gets a newer
    // update time. Its content comes from the idea.
    const SocialPost applied = idea.applied(post);
    EXPECT_EQ(applied.id, post.id);
    EXPECT_EQ(applied.concepts, post.concepts);
    EXPECT_EQ(applied.reactions, post.reactions);
    EXPECT_EQ(applied.locale, post.locale);
    EXPECT_EQ(applied.createdAt, post.createdAt);
    EXPECT_GT(applied.updatedAt, post.updatedAt);

    EXPECT_EQ(applied.angle, QStringLiteral("Myth versus fact"));
    // The blank post has no platforms, so the idea's best platforms are taken.
    EXPECT_EQ(applied.platformIDs, idea.bestPlatformIDs);
    EXPECT_EQ(applied.caption, idea.caption);
    EXPECT_EQ(applied.captions, idea.captions);
    EXPECT_EQ(applied.titles, idea.titles);
    EXPECT_EQ(applied.style, idea.style);
    EXPECT_EQ(applied.evidence, idea.evidence);
    EXPECT_EQ(applied.firstComment, idea.firstComment);
    EXPECT_EQ(applied.engagementTips, idea.engagementTips);

    // The icon on the old call to action gives way to the idea's slide whole.
    PostSlide expectedClosing = idea.callToAction;
    expectedClosing.textOrigin = ContentOrigin::aiDrafted;
    EXPECT_EQ(applied.callToAction, expectedClosing);
    ASSERT_EQ(applied.slides.size(), idea.slides.size());
    for (qsizetype i = 0; i < idea.slides.size(); ++i) {
        EXPECT_EQ(applied.slides[i].id, idea.slides[i].id);
        // Slide text is marked as drafted by AI, while image-description origins and pictures come
        // from the idea unchanged.
        EXPECT_EQ(applied.slides[i].textOrigin, ContentOrigin::aiDrafted);
        EXPECT_EQ(applied.slides[i].descriptionOrigin, idea.slides[i].descriptionOrigin);
        EXPECT_EQ(applied.slides[i].image, idea.slides[i].image); // a picture's own origin stays
    }
    EXPECT_EQ(applied.hook.textOrigin, ContentOrigin::aiDrafted);
    ASSERT_TRUE(applied.summary);
    EXPECT_EQ(applied.summary->textOrigin, ContentOrigin::aiDrafted);

    EXPECT_EQ(applied.captionOrigin, ContentOrigin::aiDrafted);
    EXPECT_EQ(applied.firstCommentOrigin, ContentOrigin::aiDrafted);
    EXPECT_EQ(applied.engagementTipsOrigin, ContentOrigin::aiDrafted);
    // Origins are recorded only for the platforms the idea has its own caption or title for.
    EXPECT_EQ(applied.captionOrigins, (QMap<QString, ContentOrigin>{{QStringLiteral("x"), ContentOrigin::aiDrafted}}));
    EXPECT_EQ(applied.titleOrigins, (QMap<QString, ContentOrigin>{{QStringLiteral("tiktok"), ContentOrigin::aiDrafted}}));
}

TEST(SocialPostRules, ApplyingKeepsTheOwnersChoices)
{
    PostConcept idea = PostFixtures::fullConcept(1); // no summary
    idea.angle = QStringLiteral("a fresh angle");

    SocialPost post = PostFixtures::post({slide(QStringLiteral("Old"))}, slide(QStringLiteral("Old summary")));
    post.platformIDs = {QStringLiteral("reddit")};
    // The old call to action carries a file picture of human origin, a background layout and a
    // human description. Unlike the blank post's icon in the test above, these survive the idea's
    // slide.
    post.callToAction.image = PostImage{PostImage::Source::file, QStringLiteral("A.jpg"), ContentOrigin::human, false};
    post.callToAction.layout = PostLayout::background;
    post.callToAction.imageDescription = QStringLiteral("The owner's photo");
    post.callToAction.descriptionOrigin = ContentOrigin::human;

    const SocialPost applied = idea.applied(post);
    EXPECT_EQ(applied.platformIDs, (QList<QString>{QStringLiteral("reddit")}));
    // The old summary goes because the idea has none, and the owner's Reddit choice stays over the
    // idea's platforms.
    EXPECT_FALSE(applied.summary);
    // An angle that matches no known key is stored as written.
    EXPECT_EQ(applied.angle, QStringLiteral("a fresh angle"));

    EXPECT_EQ(applied.callToAction.image, post.callToAction.image);
    EXPECT_EQ(applied.callToAction.layout, PostLayout::background);
    EXPECT_EQ(applied.callToAction.imageDescription, QStringLiteral("The owner's photo"));
    EXPECT_EQ(applied.callToAction.descriptionOrigin, ContentOrigin::human);
    EXPECT_EQ(applied.callToAction.id, idea.callToAction.id);
    EXPECT_EQ(applied.callToAction.headline, idea.callToAction.headline);
    EXPECT_EQ(applied.callToAction.body, idea.callToAction.body);
    EXPECT_EQ(applied.callToAction.textPosition, idea.callToAction.textPosition);
    EXPECT_EQ(applied.callToAction.zoom, idea.callToAction.zoom);

    idea.captions.clear();
    // With no idea captions, no caption origins are recorded.
    EXPECT_EQ(idea.applied(post).captionOrigins, (QMap<QString, ContentOrigin>{}));
}

TEST(SocialPostRules, AngleTitle)
{
    struct Case {
        const char16_t* angle;
        const char16_t* title;
    };
    // Keys are matched ignoring case but without trimming, so " myth" stays as written, like any
    // unknown angle.
    const Case cases[] = {
        {u"myth", u"Myth versus fact"},
        {u"MYTH", u"Myth versus fact"},
        {u"step by step", u"Step by step"},
        {u" myth", u" myth"},
        {u"Something new", u"Something new"},
    };
    for (const Case& c : cases) {
        PostConcept idea;
        idea.angle = QString::fromUtf16(c.angle);
        EXPECT_EQ(idea.angleTitle(), QString::fromUtf16(c.title));
    }
}

TEST(SocialPostRules, PreviewIsAThrowAwayPost)
{
    const PostConcept idea = PostFixtures::fullConcept(2);
    const SocialPost first = idea.preview();
    const SocialPost second = idea.preview();
    // Each preview gets a fresh id. It copies the slides, caption and style but leaves the
    // per-platform maps, platforms, evidence, angle, first comment, caption origin and locale
    // empty.
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(first.hook, idea.hook);
    EXPECT_EQ(first.slides, idea.slides);
    EXPECT_EQ(first.summary, idea.summary);
    EXPECT_EQ(first.callToAction, idea.callToAction);
    EXPECT_EQ(first.caption, idea.caption);
    EXPECT_EQ(first.style, idea.style);
    EXPECT_TRUE(first.captions.isEmpty() && first.titles.isEmpty() && first.platformIDs.isEmpty());
    EXPECT_TRUE(first.evidence.isEmpty() && first.angle.isEmpty() && first.firstComment.isEmpty());
    EXPECT_FALSE(first.captionOrigin || first.locale);
}
