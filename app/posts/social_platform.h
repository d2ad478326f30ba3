#pragma once

#include "caption_counting.h"
#include "platform_output.h"
#include "slide_render/edge_fractions.h"
#include "slide_shape.h"

#include <QList>
#include <QString>
#include <optional>

namespace Quillstar {

// One row of the platform table: everything that differs between the social
// platforms a post is made for. Posts store platforms by `id`.
struct SocialPlatform {
    QString id; // lower case
    QString name;
    QList<QString> aliases; // lower-case words and phrases naming the platform in free text
    QString format;         // the kind of post made for it
    SlideShape shape = SlideShape::portrait45;
    int pixelWidth = 0;
    int pixelHeight = 0;
    PlatformOutput output = PlatformOutput::images;
    int minItems = 1; // fewest frames
    int maxItems = 1; // most frames
    SlideRender::EdgeFractions safe; // covered by the platform's own controls
    int captionLimit = 0;             // measured by `counting`
    std::optional<int> titleLimit;    // characters; unset when it takes no title
    std::optional<int> maxHashtags;   // unset: no limit; 0: no hashtags
    std::optional<qint64> maxImageBytes;
    CaptionCounting counting = CaptionCounting::characters;
    QString hashtagNote;
    QString linkNote;
    QString postingNote;

    // "Up to 4 slides", or "2–20 slides" when the platform needs two or more.
    QString limitLabel() const;
    // "4:5, 1080×1350".
    QString sizeLabel() const;
    // Whether a free text (an action's channel, a finding's name) names this
    // platform: a word alias must be a whole word, a web-domain alias a whole
    // host name (or a subdomain of it), and an alias holding a space or a
    // slash may stand anywhere.
    bool matches(QStringView text) const;

    bool operator==(const SocialPlatform&) const = default;
};

} // namespace Quillstar
