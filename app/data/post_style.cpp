/*
 * Maps each post style to its slide theme, built from fixed hex colours and a few colours given as
 * fractions.
 */
#include "post_style.h"

namespace Quillstar {

namespace {

using SlideRender::RenderColor;

// Every colour of the table is a valid six-digit colour.
RenderColor hex(const char16_t* text)
{
    // The optional is dereferenced unchecked, so any colour added to the table must parse as a hex
    // colour.
    return *RenderColor::fromHex(text);
}

} // namespace

SlideRender::RenderTheme theme(PostStyle style)
{
    switch (style) {
    case PostStyle::ink:
        return {hex(u"#14213D"), RenderColor::white(), RenderColor{0.86, 0.89, 0.95, 1}, hex(u"#FCA311")};
    case PostStyle::paper:
        return {hex(u"#F6F1E7"), hex(u"#1D1D1F"), hex(u"#4A4A4F"), hex(u"#D9480F")};
    case PostStyle::signal:
        return {hex(u"#E8590C"), RenderColor::white(), RenderColor{1.0, 0.94, 0.88, 1}, hex(u"#1D1D1F")};
    case PostStyle::forest:
        return {hex(u"#1B4332"), hex(u"#F1FAEE"), hex(u"#B7E4C7"), hex(u"#95D5B2")};
    }
    // Reached only for a value outside the four named styles, which then gets ink's colours.
    return theme(PostStyle::ink);
}

} // namespace Quillstar
