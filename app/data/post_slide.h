#pragma once

#include "content_origin.h"
#include "core/uuid.h"
#include "post_image.h"
#include "post_layout.h"
#include "slide_render/image_placement.h"
#include "slide_render/text_anchor.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace Quillstar {

// One slide of a post or of an AI idea.
struct PostSlide {
    QUuid id = QSCore::newUuid();
    QString headline;
    QString body;
    std::optional<PostImage> image;
    PostLayout layout = PostLayout::auto_;
    SlideRender::TextAnchor textPosition = SlideRender::TextAnchor::center;
    double focusX = 0.5; // the picture's point of focus, 0 left to 1 right
    double focusY = 0.5; // 0 top to 1 bottom
    double zoom = 1;
    std::optional<qint64> rank; // 1 is the strongest
    std::optional<QString> imageIdea;
    std::optional<QString> emphasis; // highlights only when it occurs in the headline
    std::optional<QString> imageDescription;
    std::optional<ContentOrigin> textOrigin;
    std::optional<ContentOrigin> descriptionOrigin;

    // Where the renderer puts the picture; nothing when the slide shows none.
    std::optional<SlideRender::ImagePlacement> placement() const;

    bool operator==(const PostSlide&) const = default;
    static constexpr const char* jsonName = "PostSlide";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("headline", r.headline);
        f("body", r.body);
        f("image", r.image);
        f("layout", r.layout);
        f("textPosition", r.textPosition);
        f("focusX", r.focusX);
        f("focusY", r.focusY);
        f("zoom", r.zoom);
        f("rank", r.rank);
        f("imageIdea", r.imageIdea);
        f("emphasis", r.emphasis);
        f("imageDescription", r.imageDescription);
        f("textOrigin", r.textOrigin);
        f("descriptionOrigin", r.descriptionOrigin);
    }
};

} // namespace Quillstar
