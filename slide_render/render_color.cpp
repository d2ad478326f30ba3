/*
 * Parses a colour written as six hex digits, with an optional leading '#' and surrounding spaces
 * or tabs, into an opaque RenderColor whose channels run from 0 to 1.
 */
#include "render_color.h"

namespace SlideRender {

namespace {

// Spaces and tabs only: a line break around a colour is not forgiven.
bool isHorizontalSpace(QChar c)
{
    // Separator_Space also takes the non-breaking and other Unicode spaces.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

} // namespace

std::optional<RenderColor> RenderColor::fromHex(QStringView text)
{
    while (!text.isEmpty() && isHorizontalSpace(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && isHorizontalSpace(text.back()))
        text.chop(1);
    if (text.startsWith(u'#'))
        text = text.mid(1);
    // Exactly six digits after one '#': "#F80" and "##FF8000" are refused.
    if (text.size() != 6)
        return std::nullopt;
    unsigned value = 0;
    for (QChar c : text) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + unsigned(digit);
    }
    // "#FF8000" gives red 1, green 128/255 ≈ 0.502 and blue 0; alpha is always 1.
    return RenderColor{((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0, 1.0};
}

} // namespace SlideRender
