/*
 * Tests the fixed platform table: its order, selected limits, lookup by exact id, the labels shown
 * for limits and sizes, and how free text is matched to platforms. namedPlatforms runs each row's
 * matches() over one text and collects the ids that hit.
 */
#include "posts/social_platforms.h"

#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

// Results follow table order, not the order names appear in the text. For example, "fb😀ig" yields
// instagram before facebook.
QList<QString> namedPlatforms(const QString& text)
{
    QList<QString> ids;
    for (const SocialPlatform& platform : SocialPlatforms::all())
        if (platform.matches(text))
            ids.append(platform.id);
    return ids;
}

} // namespace

TEST(SocialPlatforms, TheTableHoldsTenRowsInOrder)
{
    QList<QString> ids;
    for (const SocialPlatform& platform : SocialPlatforms::all())
        ids.append(platform.id);
    // Other code and tests index the table by position, such as at(1) for Instagram, so this order
    // is fixed.
    EXPECT_EQ(ids, (QList<QString>{QStringLiteral("tiktok"), QStringLiteral("instagram"), QStringLiteral("facebook"), QStringLiteral("threads"),
                                   QStringLiteral("linkedin"), QStringLiteral("pinterest"), QStringLiteral("youtube"), QStringLiteral("x"),
                                   QStringLiteral("bluesky"), QStringLiteral("reddit")}));

    const SocialPlatform instagram = SocialPlatforms::all().at(1);
    EXPECT_EQ(instagram.safe, (SlideRender::EdgeFractions{0.04, 0.07, 0.05, 0.07}));
    EXPECT_EQ(instagram.maxHashtags, 30);
    EXPECT_EQ(instagram.maxImageBytes, 8000000);
    EXPECT_EQ(SocialPlatforms::platform(u"facebook")->captionLimit, 63206);
    // Reddit's zero cap allows no hashtags. Facebook has no cap at all, which is held as an empty
    // value, not as zero.
    EXPECT_EQ(SocialPlatforms::platform(u"reddit")->maxHashtags, 0);
    EXPECT_FALSE(SocialPlatforms::platform(u"facebook")->maxHashtags);
    EXPECT_EQ(SocialPlatforms::platform(u"x")->counting, CaptionCounting::xWeighted);
    EXPECT_EQ(SocialPlatforms::platform(u"linkedin")->output, PlatformOutput::pdf);
    EXPECT_EQ(SocialPlatforms::platform(u"youtube")->output, PlatformOutput::videoFrames);
    EXPECT_EQ(SocialPlatforms::platform(u"tiktok")->titleLimit, 90);
    EXPECT_EQ(SocialPlatforms::platform(u"x")->postingNote,
              QStringLiteral("Up to four images per post. Posting through X's API is paid, so this is for posting by hand."));

    // Equality compares every field, the posting note included, and a fresh copy from the table
    // equals the one read earlier.
    SocialPlatform changed = instagram;
    changed.postingNote += u' ';
    EXPECT_FALSE(changed == instagram);
    EXPECT_TRUE(SocialPlatforms::all().at(1) == instagram);
}

TEST(SocialPlatforms, PlatformIsFoundByItsExactId)
{
    EXPECT_TRUE(SocialPlatforms::platform(u"instagram") == SocialPlatforms::all().at(1));
    // Lookup takes no other case, no surrounding spaces, no short alias and no unknown name; only
    // the exact lowercase id matches.
    for (const char16_t* id : {u"Instagram", u" instagram", u"instagram ", u"ig", u"", u"mastodon"})
        EXPECT_FALSE(SocialPlatforms::platform(id)) << QString::fromUtf16(id).toStdString();
}

TEST(SocialPlatforms, Labels)
{
    struct Case {
        const char16_t* id;
        const char16_t* limit;
        const char16_t* size;
    };
    // Platforms with a minimum label their limit as a "min–max" range with an en dash, the others
    // as "Up to max". Sizes show the ratio, then width×height.
    const Case cases[] = {
        {u"tiktok", u"Up to 35 slides", u"9:16, 1080\u00d71920"},
        {u"instagram", u"2\u201320 slides", u"4:5, 1080\u00d71350"},
        {u"facebook", u"Up to 10 slides", u"4:5, 1080\u00d71350"},
        {u"threads", u"2\u201320 slides", u"4:5, 1080\u00d71350"},
        {u"linkedin", u"Up to 300 slides", u"4:5, 1080\u00d71350"},
        {u"pinterest", u"2\u20135 slides", u"2:3, 1000\u00d71500"},
        {u"youtube", u"Up to 20 slides", u"9:16, 1080\u00d71920"},
        {u"x", u"Up to 4 slides", u"1:1, 1080\u00d71080"},
        {u"bluesky", u"Up to 4 slides", u"4:5, 1080\u00d71350"},
        {u"reddit", u"Up to 20 slides", u"4:5, 1080\u00d71350"},
    };
    for (const Case& c : cases) {
        const auto platform = SocialPlatforms::platform(c.id);
        ASSERT_TRUE(platform);
        EXPECT_EQ(platform->limitLabel(), QString::fromUtf16(c.limit));
        EXPECT_EQ(platform->sizeLabel(), QString::fromUtf16(c.size));
    }
    // The range label follows the maximum field directly, with no upper bound of its own.
    SocialPlatform large = *SocialPlatforms::platform(u"threads");
    large.maxItems = 1000;
    EXPECT_EQ(large.limitLabel(), QStringLiteral("2\u20131000 slides"));
}

TEST(SocialPlatforms, FreeTextNamesPlatformsByWholeWordsAndWholeHosts)
{
    struct Case {
        const char16_t* text;
        QList<QString> ids;
    };
    const QString x = QStringLiteral("x");
    // Matching ignores case and the space in "Tik Tok", accepts aliases such as IG and fb, and
    // finds names after "#" or before "'s". It takes whole words only, so "thread" and "xbox"
    // miss. Hosts must match whole or as a subdomain, so "mobile.x.com" hits while "fox.com" and
    // "notbsky.app" miss. "r/" counts anywhere, so "AR/VR" names Reddit.
    const Case cases[] = {
        {u"", {}},
        {u"TikTok", {QStringLiteral("tiktok")}},
        {u"Tik Tok", {QStringLiteral("tiktok")}},
        {u"TIKTOK", {QStringLiteral("tiktok")}},
        {u"IG", {QStringLiteral("instagram")}},
        {u"Instagram Reels", {QStringLiteral("instagram")}},
        {u"Instagram's", {QStringLiteral("instagram")}},
        {u"#instagram", {QStringLiteral("instagram")}},
        {u"fb\U0001F600ig", {QStringLiteral("instagram"), QStringLiteral("facebook")}},
        {u"thread", {}},
        {u"X launch thread", {x}},
        {u"xbox", {}},
        {u"Product X", {x}},
        {u"twitter/x", {x, QStringLiteral("reddit")}}, // "r/" may stand anywhere
        {u"Post on X.", {x}},
        {u"pin the comment", {QStringLiteral("pinterest")}},
        {u"r/SideProject", {QStringLiteral("reddit")}},
        {u"AR/VR developers", {QStringLiteral("reddit")}},
        {u"YOUTUBE SHORTS", {QStringLiteral("youtube")}},
        {u"Stra\u00dfe to LinkedIn", {QStringLiteral("linkedin")}},
        {u"https://x.com/quillstar", {x}},
        {u"X.COM/quillstar", {x}},
        {u"mobile.x.com", {x}},
        {u"netflix.com", {}},
        {u"https://fox.com/news", {}},
        {u"see bsky.app/profile/me", {QStringLiteral("bluesky")}},
        {u"notbsky.app", {}},
        {u"Hacker News", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(namedPlatforms(QString::fromUtf16(c.text)), c.ids) << QString::fromUtf16(c.text).toStdString();
}
