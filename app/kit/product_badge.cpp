/*
 * Draws a product's square badge in two steps. look() works out once, from the product and a size,
 * what to show: the icon's thumbnail when there is one, otherwise a palette index and the name's
 * first character. paint() draws such a Look into any rectangle. The widget keeps the Look made
 * when it was built and paints that each time, while pixmap() makes a fresh Look and paints it
 * into a transparent image.
 */
#include "product_badge.h"

#include "data/product_artwork.h"
#include "kit/theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

namespace Quillstar {

namespace {

// Takes the first grapheme whole, so an accented letter or a surrogate pair isn't split, and
// upper-cases it. An empty name gives an empty string, and a missing boundary falls back to one
// code unit.
QString firstCharacter(const QString& name)
{
    if (name.isEmpty())
        return {};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = graphemes.toNextBoundary();
    return name.left(end > 0 ? end : 1).toUpper();
}

} // namespace

ProductBadge::ProductBadge(const Product& product, int size, QWidget* parent)
    : QWidget(parent), m_size(size), m_look(look(product, size))
{
    setFixedSize(size, size);
    // Decorative: the product's name always stands next to it.
    setAccessibleName(QString());
}

ProductBadge::Look ProductBadge::look(const Product& product, int size)
{
    Look look{};
    if (product.iconPNG)
        look.icon = ProductArtwork::thumbnail(*product.iconPNG);
    // For a size of 40, the corner is 8.8 for an icon and 11.2 for a tile, and the letter is 20.8,
    // drawn at 21 pixels.
    look.cornerRadius = (look.showsIcon() ? 0.22 : 0.28) * size;
    // The first byte of the id: the first two hexadecimal digits of its text.
    look.paletteIndex = int(product.id.data1 >> 24) % 8;
    look.letter = firstCharacter(product.name);
    look.letterSize = 0.52 * size;
    return look;
}

void ProductBadge::paint(QPainter& painter, const QRectF& rect, const Look& look, const QPalette& palette)
{
    // The painter may be the caller's, so the clip, hints, pen and font set here are undone at the
    // end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(rect, look.cornerRadius, look.cornerRadius);
    if (look.showsIcon()) {
        painter.setClipPath(shape);
        // The icon keeps its proportions and is centred: 64 by 32 in a 40 square becomes 40 by 20
        // at a top of 10.
        const QSizeF fitted = QSizeF(look.icon.size()).scaled(rect.size(), Qt::KeepAspectRatio);
        const QRectF target(rect.center().x() - fitted.width() / 2, rect.center().y() - fitted.height() / 2, fitted.width(),
                            fitted.height());
        painter.drawImage(target, look.icon);
    } else {
        const QColor color = Theme::badgePalette(palette).value(look.paletteIndex);
        QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
        // The tile runs from 18% lighter at the top to the plain colour at the bottom.
        gradient.setColorAt(0, color.lighter(118));
        gradient.setColorAt(1, color);
        painter.fillPath(shape, gradient);
        if (!look.letter.isEmpty()) {
            QFont font = Theme::font(Theme::TextStyle::body, QFont::DemiBold);
            // A size of 0 would round to a pixel size of 0, which a font can't take.
            font.setPixelSize(qMax(1, qRound(look.letterSize)));
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(rect, Qt::AlignCenter, look.letter);
        }
    }
    painter.restore();
}

QPixmap ProductBadge::pixmap(const Product& product, int size, const QPalette& palette, qreal devicePixelRatio)
{
    // A size of 32 at ratio 2 makes 64 by 64 device pixels, drawn in 32 by 32 coordinates.
    QPixmap result(QSize(size, size) * devicePixelRatio);
    result.setDevicePixelRatio(devicePixelRatio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    paint(painter, QRectF(0, 0, size, size), look(product, size), palette);
    return result;
}

void ProductBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_look, palette());
}

} // namespace Quillstar
