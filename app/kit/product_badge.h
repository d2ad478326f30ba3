#pragma once

#include "data/product.h"

#include <QImage>
#include <QWidget>

namespace Quillstar {

// The square icon of a product: its own picture when it has one, otherwise a
// tile in one of eight colours (chosen by the id, so it never changes) with
// the first letter of its name.
class ProductBadge : public QWidget {
    Q_OBJECT

public:
    // What a badge of that size shows for the product.
    struct Look {
        QImage icon;          // null for the letter tile
        qreal cornerRadius;   // 0.22 × size for an icon, 0.28 × size for a tile
        int paletteIndex;     // the tile's colour
        QString letter;       // the name's first character, upper-cased; may be empty
        qreal letterSize;     // 0.52 × size

        bool showsIcon() const { return !icon.isNull(); }
    };

    ProductBadge(const Product& product, int size, QWidget* parent = nullptr);

    static Look look(const Product& product, int size);
    static void paint(QPainter& painter, const QRectF& rect, const Look& look, const QPalette& palette);
    static QPixmap pixmap(const Product& product, int size, const QPalette& palette, qreal devicePixelRatio);

    const Look& currentLook() const { return m_look; }
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_size;
    Look m_look;
};

} // namespace Quillstar
