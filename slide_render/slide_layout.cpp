/*
 * Lists a layout's placed rectangles and compares layouts exactly, field by field, including
 * whether each optional rectangle is present.
 */
#include "slide_layout.h"

namespace SlideRender {

namespace {

bool same(const QRectF& a, const QRectF& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

bool same(const std::optional<QRectF>& a, const std::optional<QRectF>& b)
{
    // Two unset rectangles are equal; a set one and an unset one never are.
    return a.has_value() == b.has_value() && (!a || same(*a, *b));
}

} // namespace

QList<QRectF> SlideLayout::placedRects() const
{
    QList<QRectF> rects;
    if (kicker)
        rects.append(*kicker);
    rects.append(headline);
    // Body, footer and image are optional and skipped when unset. The kicker comes before the
    // headline, which is always listed.
    for (const auto& rect : {body, footer, image})
        if (rect)
            rects.append(*rect);
    return rects;
}

bool SlideLayout::operator==(const SlideLayout& other) const
{
    return same(content, other.content) && same(kicker, other.kicker) && same(headline, other.headline)
        && same(body, other.body) && same(image, other.image) && same(footer, other.footer)
        && headlineSize == other.headlineSize && bodySize == other.bodySize && textFits == other.textFits;
}

} // namespace SlideRender
