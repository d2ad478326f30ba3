#pragma once

namespace Quillstar {

// The studio's two modes: the ideas gallery, or the slide list, editor and
// preview of the chosen post.
enum class StudioMode {
    ideas,
    edit,
};

} // namespace Quillstar
