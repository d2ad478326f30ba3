#pragma once

#include "data/content_origin.h"
#include "data/social_post.h"
#include "posts/post_selection.h"
#include "posts/social_platform.h"

#include <QList>
#include <QString>
#include <optional>

namespace Quillstar {

// The edits the studio's panes make to a post, as plain functions.
namespace StudioEdits {

// The origin of a text after a person changed it: their own when it had
// none, else the AI's marked as edited by hand.
ContentOrigin afterHandEdit(std::optional<ContentOrigin> origin);

// Adds an empty slide after the selected one (or after the last) ranked
// after every ranked slide; returns the new slide's selection.
PostSelection addSlide(SocialPost& post, const PostSelection& selection);
// Whether the selection is a slide that may be removed (one always stays).
bool canRemoveSlide(const SocialPost& post, const PostSelection& selection);
// Removes the selected slide; returns the slide that took its place, or the
// new last one. Nothing when it cannot be removed.
std::optional<PostSelection> removeSlide(SocialPost& post, const PostSelection& selection);
// Moves the slides at `rows` (positions in the list) before the slide at
// `offset` counted in the list as it was; ranks stay.
void moveSlides(SocialPost& post, QList<qsizetype> rows, qsizetype offset);

// The chosen platforms after ticking or unticking one: in table order,
// each once, only ids the table knows when ticking.
QList<QString> choosePlatform(const QList<QString>& selected, const QString& id, bool ticked);

// The length a platform counts in a caption, and how many hashtags it has
// beyond the platform's limit (only where hashtags are limited).
qsizetype captionLength(const QString& caption, const SocialPlatform& platform);
int hashtagsOver(const QString& caption, const SocialPlatform& platform);

} // namespace StudioEdits

} // namespace Quillstar
