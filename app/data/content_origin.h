/*
 * Names who made a post's text or picture and pairs each origin with the word written in JSON. The
 * array lists all six values in declaration order for code that walks them. The `EnumText`
 * specialisation gives the codec each value's text.
 */
#pragma once

#include "core/json_codec.h"

#include <array>
#include <utility>

namespace Quillstar {

// Who made a text or a picture of a post; the export's provenance manifest
// records it.
enum class ContentOrigin { unknown, human, aiDrafted, aiEdited, aiDraftedHumanEdited, aiEditedHumanEdited };

inline constexpr std::array<ContentOrigin, 6> allContentOrigins = {
    ContentOrigin::unknown,  ContentOrigin::human,   ContentOrigin::aiDrafted,
    ContentOrigin::aiEdited, ContentOrigin::aiDraftedHumanEdited, ContentOrigin::aiEditedHumanEdited,
};

} // namespace Quillstar

template <>
struct QSCore::Json::EnumText<Quillstar::ContentOrigin> {
    // One entry per enumerator; these words are what the files hold, so changing one changes what
    // an existing file reads as.
    static constexpr std::pair<Quillstar::ContentOrigin, const char*> items[] = {
        {Quillstar::ContentOrigin::unknown, "unknown"},
        {Quillstar::ContentOrigin::human, "human"},
        {Quillstar::ContentOrigin::aiDrafted, "aiDrafted"},
        {Quillstar::ContentOrigin::aiEdited, "aiEdited"},
        {Quillstar::ContentOrigin::aiDraftedHumanEdited, "aiDraftedHumanEdited"},
        {Quillstar::ContentOrigin::aiEditedHumanEdited, "aiEditedHumanEdited"},
    };
};
