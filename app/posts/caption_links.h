#pragma once

#include <QList>
#include <QStringView>

namespace Quillstar {

// Where a caption holds links, as X sees them when it weighs a caption.
namespace CaptionLinks {

// A span of UTF-16 code units.
struct Range {
    qsizetype start = 0;
    qsizetype length = 0;

    qsizetype end() const { return start + length; }
    bool overlaps(const Range& other) const { return start < other.end() && other.start < end(); }
    bool operator==(const Range&) const = default;
};

// The links of a text, sorted by start and never overlapping: every "http"
// or "https" link whose address has a host, without the punctuation that
// ends a sentence or closes a parenthesis around it, and bare web addresses
// ("www.example.com", "example.app/path") on common top-level domains.
QList<Range> find(QStringView text);

} // namespace CaptionLinks

} // namespace Quillstar
