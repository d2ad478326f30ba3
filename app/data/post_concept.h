#pragma once

#include "core/uuid.h"
#include "post_slide.h"
#include "post_style.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>
#include <optional>

namespace Quillstar {

struct SocialPost;

// One AI post idea: a complete draft post with its angle, its reasons and
// the platforms it suits best. Read strictly: every key but `summary` is
// required, and the style must be one of the four.
struct PostConcept {
    QUuid id = QSCore::newUuid();
    QString angle; // normally the id of a post angle, but any text the AI gave
    QString title;
    QString whyItWorks;
    QList<QString> bestPlatformIDs;
    PostSlide hook;
    QList<PostSlide> slides;
    std::optional<PostSlide> summary;
    PostSlide callToAction;
    QString caption;
    QMap<QString, QString> captions; // by platform id
    QMap<QString, QString> titles;   // by platform id
    PostStyle style = PostStyle::ink;
    QList<QString> evidence;
    QString firstComment;
    QList<QString> engagementTips;
    QList<QUuid> screenshotSlideIDs; // slides a product screenshot shows best

    // These three are the post engine's (posts/social_post_rules.cpp): they
    // rest on its angle table.

    // The post turned into this idea. The post keeps its id, ideas,
    // reactions, locale, creation time and chosen platforms (it takes the
    // idea's best platforms only when it has none), and a picture the owner
    // put on the call to action; every text is marked as drafted by an AI.
    SocialPost applied(const SocialPost& post) const;
    // A throw-away post of this idea, for drawing its card.
    SocialPost preview() const;
    // The display title of the idea's angle, or the angle text itself when
    // it names no angle.
    QString angleTitle() const;

    bool operator==(const PostConcept&) const = default;
    static constexpr const char* jsonName = "PostConcept";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("angle", r.angle);
        f("title", r.title);
        f("whyItWorks", r.whyItWorks);
        f("bestPlatformIDs", r.bestPlatformIDs);
        f("hook", r.hook);
        f("slides", r.slides);
        f("summary", r.summary);
        f("callToAction", r.callToAction);
        f("caption", r.caption);
        f("captions", r.captions);
        f("titles", r.titles);
        f("style", r.style);
        f("evidence", r.evidence);
        f("firstComment", r.firstComment);
        f("engagementTips", r.engagementTips);
        f("screenshotSlideIDs", r.screenshotSlideIDs);
    }
};

} // namespace Quillstar
