/*
 * Builds posts and actions for tests. Headline-only slides and posts come from the shared samples.
 * fullSlide, fullConcept and fullPost fill every field and pick enumeration values by their index
 * argument. fullPost holds four concepts, and each concept holds slides, so one post covers every
 * nested type. action wraps an optional post in a growth action with a fixed creation date.
 */
#pragma once

// Posts for tests: small ones built from headlines, and a full one that sets
// every field and uses every value of every enumeration it holds.

#include "core/uuid.h"
#include "data/growth_action.h"
#include "data/social_post.h"
#include "tests/support/sample_records.h"

#include <QStringList>

namespace PostFixtures {

using namespace Quillstar;

// A slide of that headline, and a post with these body slides between the
// hook "Hook" and the call to action "Try it".
using Samples::post;
using Samples::slide;

// A slide with every optional field set; `n` picks the enumeration values so
// that a handful of slides covers them all.
inline PostSlide fullSlide(int n)
{
    PostSlide s;
    // Mixes an em dash, accented letters and an emoji outside the Basic Multilingual Plane, which
    // takes a UTF-16 surrogate pair in a QString.
    s.headline = QStringLiteral("Headline %1 \u2014 \u00e9t\u00e9 \U0001F680").arg(n);
    s.body = QStringLiteral("Body %1\nsecond line \"quoted\" / slashed").arg(n);
    // The source cycles by n % 3. The third value gets no file name, and the others get a name
    // built from a new UUID, so that name differs on every call.
    s.image = PostImage{
        static_cast<PostImage::Source>(n % 3),
        n % 3 == 2 ? std::nullopt : std::optional<QString>(QStringLiteral("%1.jpg").arg(QSCore::uuidText(QSCore::newUuid()))),
        allContentOrigins[(n + 1) % 6],
        n % 2 == 0,
    };
    // The offsets +1 and +3 keep the image, text and description origins apart for the same n.
    s.layout = allPostLayouts[n % 4];
    s.textPosition = SlideRender::allTextAnchors[n % 3];
    // 0.125 and 0.0625 are powers of two, so the focus values are exact in binary for each n used
    // here; the largest is 8, giving focusX 1.0 and focusY 0.5.
    s.focusX = 0.125 * n;
    s.focusY = 1 - 0.0625 * n;
    s.zoom = 1 + 0.3 * n;
    s.rank = n;
    s.imageIdea = QStringLiteral("A desk at dawn");
    s.emphasis = QStringLiteral("Headline");
    s.imageDescription = QStringLiteral("Picture %1").arg(n);
    s.textOrigin = allContentOrigins[n % 6];
    s.descriptionOrigin = allContentOrigins[(n + 3) % 6];
    return s;
}

inline PostConcept fullConcept(int n)
{
    PostConcept c;
    c.angle = QStringLiteral("myth");
    c.title = QStringLiteral("Idea %1").arg(n);
    c.whyItWorks = QStringLiteral("It meets the moment.");
    c.bestPlatformIDs = {QStringLiteral("instagram"), QStringLiteral("x")};
    c.hook = fullSlide(n);
    c.slides = {fullSlide(n + 1), fullSlide(n + 2)};
    // Only even n gets a summary, so fullConcept(0) to fullConcept(3) cover both the set and the
    // unset case.
    c.summary = n % 2 == 0 ? std::optional<PostSlide>(fullSlide(n + 3)) : std::nullopt;
    c.callToAction = fullSlide(n + 4);
    c.caption = QStringLiteral("Caption #one #two");
    c.captions = {{QStringLiteral("x"), QStringLiteral("Short")}};
    c.titles = {{QStringLiteral("tiktok"), QStringLiteral("Title")}};
    c.style = allPostStyles[n % 4];
    c.evidence = {QStringLiteral("Fact")};
    c.firstComment = QStringLiteral("Link in bio");
    c.engagementTips = {QStringLiteral("Reply fast")};
    // Refers to the first body slide by its own id, so the list names a slide that exists in this
    // concept.
    c.screenshotSlideIDs = {c.slides.first().id};
    return c;
}

inline SocialPost fullPost(PostStyle style)
{
    SocialPost p;
    p.hook = fullSlide(0);
    // The hook uses 0, the body slides 1 to 6, the summary 7 and the call to action 8, so one post
    // runs n from 0 to 8 through every modulus.
    for (int n = 1; n <= 6; ++n)
        p.slides.append(fullSlide(n));
    p.summary = fullSlide(7);
    p.callToAction = fullSlide(8);
    p.caption = QStringLiteral("Main caption with a link https://example.com/a?b=c and \u4e2d\u6587");
    p.captions = {{QStringLiteral("x"), QStringLiteral("For X")}, {QStringLiteral("reddit"), QStringLiteral("For Reddit")}};
    p.titles = {{QStringLiteral("youtube"), QStringLiteral("A title")}};
    // Adds an unknown platform id here, and an empty evidence entry below, into otherwise ordinary
    // data.
    p.platformIDs = {QStringLiteral("x"), QStringLiteral("reddit"), QStringLiteral("not-a-platform")};
    p.style = style;
    p.evidence = {QStringLiteral("Saves 3 hours a week"), QString()};
    p.angle = QStringLiteral("Myth versus fact");
    p.firstComment = QStringLiteral("Find it at example.com");
    p.engagementTips = {QStringLiteral("Answer every comment")};
    p.concepts = {fullConcept(0), fullConcept(1), fullConcept(2), fullConcept(3)};
    p.reactions = {
        {QStringLiteral("myth"), QStringLiteral("Idea 0"), QStringLiteral("Hook"), true, QStringLiteral("Chosen"), QSCore::Date{757382400.123456}},
        {QStringLiteral("howTo"), QStringLiteral("Idea 1"), QStringLiteral("Hook"), false, QString(), QSCore::Date{-1.5}},
    };
    p.locale = QStringLiteral("en-US");
    p.captionOrigin = ContentOrigin::aiDraftedHumanEdited;
    p.captionOrigins = QMap<QString, ContentOrigin>{{QStringLiteral("x"), ContentOrigin::human}, {QStringLiteral("reddit"), ContentOrigin::aiEditedHumanEdited}};
    p.titleOrigins = QMap<QString, ContentOrigin>{{QStringLiteral("youtube"), ContentOrigin::aiEdited}};
    p.firstCommentOrigin = ContentOrigin::unknown;
    p.engagementTipsOrigin = ContentOrigin::aiDrafted;
    p.createdAt = QSCore::Date{757382400.123456};
    p.updatedAt = QSCore::Date{757382401.5};
    return p;
}

inline GrowthAction action(std::optional<SocialPost> post = std::nullopt)
{
    // With no argument the action carries no post.
    GrowthAction a = Samples::action(QSCore::newUuid(), QStringLiteral("Share the launch"), {.createdAt = QSCore::Date{757000000}});
    a.post = std::move(post);
    return a;
}

} // namespace PostFixtures
