#pragma once

#include "caption_counting.h"
#include "social_platform.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace Quillstar {

// Text rules for captions, titles and links of social posts. Lengths are in
// user-perceived characters, except under X's weighted count.
namespace PostCaption {

// The length X gives a caption: every link 23, emoji and most characters
// outside Latin scripts 2, everything else 1.
qsizetype xWeightedLength(QStringView text);

// The text unchanged when it has at most `limit` characters; otherwise cut
// at a word boundary in its second half where there is one, trimmed of white
// space and punctuation, and ended with "…", at most `limit` characters in
// all. Below a limit of 2 the first `limit` characters, without an ellipsis.
QString truncate(QStringView text, qsizetype limit);
// The same under a platform's counting rule; under X's weighted count the
// ellipsis weighs 2 and a text that cannot fit at all becomes empty.
QString truncate(QStringView text, qsizetype limit, CaptionCounting counting);

// The text with every hashtag after the first `max` removed, counting across
// lines; without a maximum the text is returned untouched.
QString limitHashtags(QStringView text, std::optional<int> max);

// The caption as one platform gets it: trimmed, its hashtags limited on
// Instagram, Threads and Reddit, and shortened to the platform's caption
// limit except on Threads (whose export check reports an overlong caption).
QString fit(QStringView caption, const SocialPlatform& platform);

// The hashtags of a text in reading order, repeats kept, each taken whole
// up to the next white space (so trailing punctuation stays on).
QList<QString> hashtags(QStringView text);

// A link as a slide shows it: without "https://" or "http://", a leading
// "www." and one trailing "/".
QString displayLink(QStringView link);

} // namespace PostCaption

} // namespace Quillstar
