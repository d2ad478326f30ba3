#pragma once

#include <QHashFunctions>
#include <QUuid>

namespace Quillstar {

// The part of a post the studio is looking at, and the part an editorial
// finding leads to.
struct PostSelection {
    enum class Kind {
        hook,
        slide, // one of the post's slides, by `slideID`
        summary,
        callToAction,
        captions, // the captions and titles
        check,    // the editorial suggestions
    };

    Kind kind = Kind::hook;
    QUuid slideID; // only for `slide`; it may name a slide that was removed since

    static PostSelection slide(const QUuid& id) { return {Kind::slide, id}; }

    bool operator==(const PostSelection&) const = default;
};

inline size_t qHash(const PostSelection& selection, size_t seed = 0)
{
    return qHashMulti(seed, int(selection.kind), selection.slideID);
}

} // namespace Quillstar
