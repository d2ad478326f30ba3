#pragma once

#include "data/social_post.h"
#include "post_selection.h"
#include "social_platform.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace Quillstar {

// The post reviewed the way an editor would: what must be fixed before it
// works and what would make it better, each with the part of the post to
// open. Pure functions over values; they may run on any thread.
namespace PostCheck {

struct Finding {
    // Ordered: every `fix` comes before every `improve`.
    enum class Level {
        fix = 0,     // the post is incomplete, or will be refused or cut
        improve = 1, // advice
    };

    Level level = Level::improve;
    QString message; // one sentence; no two findings of one review share it
    PostSelection target;

    bool operator==(const Finding&) const = default;
};

// The findings for a post and the platforms chosen for it, fixes first and
// otherwise in the order of the review: hook, slide count, each slide,
// product shown, call to action, summary, caption, each platform in the
// given order, first comment.
QList<Finding> findings(const SocialPost& post, const QList<SocialPlatform>& platforms);

// The words of a text: the pieces between white space (line breaks
// included) that hold at least one letter or digit, so "a - b" has two.
qsizetype words(QStringView text);

} // namespace PostCheck

} // namespace Quillstar
