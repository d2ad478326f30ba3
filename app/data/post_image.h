#pragma once

#include "content_origin.h"
#include "core/json_codec.h"

#include <QString>
#include <optional>
#include <utility>

namespace Quillstar {

// The picture of a slide. `fileName` names a file directly inside the
// PostImages folder of the data folder; the product icon has none.
struct PostImage {
    enum class Source {
        file,       // a picture file the owner chose
        screenshot, // a product screenshot from the companion app's pictures
        icon,       // the product's icon
    };

    Source source = Source::file;
    std::optional<QString> fileName;
    std::optional<ContentOrigin> origin;
    std::optional<bool> synthetic; // made by an AI

    bool operator==(const PostImage&) const = default;
    static constexpr const char* jsonName = "PostImage";
    static void fields(auto& f, auto& r)
    {
        f("source", r.source);
        f("fileName", r.fileName);
        f("origin", r.origin);
        f("synthetic", r.synthetic);
    }
};

} // namespace Quillstar

template <>
struct QSCore::Json::EnumText<Quillstar::PostImage::Source> {
    static constexpr std::pair<Quillstar::PostImage::Source, const char*> items[] = {
        {Quillstar::PostImage::Source::file, "file"},
        {Quillstar::PostImage::Source::screenshot, "screenshot"},
        {Quillstar::PostImage::Source::icon, "icon"},
    };
};
