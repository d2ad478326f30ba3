#pragma once

#include "content_origin.h"
#include "core/date.h"
#include "core/uuid.h"
#include "post_concept.h"
#include "post_reaction.h"
#include "post_slide.h"
#include "post_style.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>
#include <optional>

namespace Quillstar {

struct GrowthAction;
struct Product;
struct SocialPlatform;

// The slide post of one growth action, stored whole inside the action: a
// hook, body slides, an optional summary (only for platforms that take fewer
// slides than the post has) and a call to action, with captions, titles,
// chosen platforms, a style, provenance marks and the AI ideas and reactions
// that shaped it.
//
// Unlike every other record it is read leniently: only `id`, `hook`,
// `slides` and `callToAction` are required; the rest falls back to empty
// values, a style that cannot be read to `ink`, and missing dates to the
// time of reading, so that older posts keep opening. What is present must
// still be right: a wrong type, an unknown origin or a bad slide, idea or
// reaction fails the post, and with it the action that holds it.
struct SocialPost {
    QUuid id = QSCore::newUuid();
    PostSlide hook;
    QList<PostSlide> slides;
    std::optional<PostSlide> summary;
    PostSlide callToAction;
    QString caption;                 // used on every platform without its own
    QMap<QString, QString> captions; // by platform id
    QMap<QString, QString> titles;   // by platform id; only for platforms with a title limit
    QList<QString> platformIDs;
    PostStyle style = PostStyle::ink;
    QList<QString> evidence; // the facts the post's claims rest on
    QString angle;           // the display title of the idea's angle
    QString firstComment;
    QList<QString> engagementTips;
    QList<PostConcept> concepts;
    QList<PostReaction> reactions; // in the order they were given
    std::optional<QString> locale; // a language code typed by the owner
    std::optional<ContentOrigin> captionOrigin;
    std::optional<QMap<QString, ContentOrigin>> captionOrigins;
    std::optional<QMap<QString, ContentOrigin>> titleOrigins;
    std::optional<ContentOrigin> firstCommentOrigin;
    std::optional<ContentOrigin> engagementTipsOrigin;
    QSCore::Date createdAt = QSCore::Date::now();
    QSCore::Date updatedAt = QSCore::Date::now(); // set on every save

    // These three are the post engine's (posts/social_post_rules.cpp): they
    // apply its caption rules and product link.

    // The caption to publish on the platform, fitted to its rules: the
    // platform's own caption when it holds more than white space, else the
    // main caption.
    QString captionFor(const SocialPlatform& platform) const;
    // The title to publish on the platform, cut to its title limit; nothing
    // for a platform that takes no title.
    std::optional<QString> titleFor(const SocialPlatform& platform) const;
    // The starter post of an action: its title on the hook, one empty slide,
    // and a call to action naming the product with its link and icon.
    static SocialPost blank(const Product& product, const GrowthAction& action);

    bool operator==(const SocialPost&) const = default;
    static constexpr const char* jsonName = "SocialPost";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("hook", r.hook);
        f("slides", r.slides);
        f("summary", r.summary);
        f("callToAction", r.callToAction);
        f.defaulted("caption", r.caption);
        f.defaulted("captions", r.captions);
        f.defaulted("titles", r.titles);
        f.defaulted("platformIDs", r.platformIDs);
        f.lenient("style", r.style);
        f.defaulted("evidence", r.evidence);
        f.defaulted("angle", r.angle);
        f.defaulted("firstComment", r.firstComment);
        f.defaulted("engagementTips", r.engagementTips);
        f.defaulted("concepts", r.concepts);
        f.defaulted("reactions", r.reactions);
        f("locale", r.locale);
        f("captionOrigin", r.captionOrigin);
        f("captionOrigins", r.captionOrigins);
        f("titleOrigins", r.titleOrigins);
        f("firstCommentOrigin", r.firstCommentOrigin);
        f("engagementTipsOrigin", r.engagementTipsOrigin);
        f.defaulted("createdAt", r.createdAt);
        f.defaulted("updatedAt", r.updatedAt);
    }
};

} // namespace Quillstar
