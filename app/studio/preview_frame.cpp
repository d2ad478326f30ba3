/*
 * Paints one rendered slide, scaled to fit the widget without distortion, over a soft layered
 * shadow. With safe zones on and a canvas of non-zero size, it shades the unsafe edge bands in
 * translucent red and outlines the renderer's content rectangle with a dashed line, both mapped
 * from canvas units onto the drawn image. A slide the platform does not use is dimmed and carries
 * a centered rounded label. show() stores every input and schedules a repaint, and paintEvent
 * places everything through imageRect().
 */
#include "preview_frame.h"

#include "kit/theme.h"
#include "slide_render/slide_renderer.h"

#include <QPainter>
#include <QPainterPath>

namespace Quillstar {

namespace {

// Applied to the shadow, the image and the overlays alike; the label is painted only after opacity
// is reset to full.
constexpr double unusedOpacity = 0.45;
constexpr double shadeOpacity = 0.22;
constexpr int labelPadding = 8;

} // namespace

PreviewFrame::PreviewFrame(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(120, 120);
}

void PreviewFrame::show(const QImage& image, const SlideRender::RenderCanvas& canvas, bool used, const QString& notUsedText,
                        bool safeZones)
{
    m_image = image;
    m_canvas = canvas;
    m_used = used;
    m_notUsedText = notUsedText;
    m_safeZones = safeZones;
    setAccessibleName(used ? QString() : notUsedText);
    update();
}

QRectF PreviewFrame::imageRect() const
{
    if (m_image.isNull())
        return {};
    // Insets 8 on the sides, 4 on top and 12 at the bottom, leaving room below for the shadow. For
    // a 400×300 widget and a 1080×1350 image, the area is 384×284, and the image scales to about
    // 227×284, centered at x≈86.
    const QRectF area = QRectF(rect()).adjusted(8, 4, -8, -12);
    QSizeF size = QSizeF(m_image.size());
    size.scale(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void PreviewFrame::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target = imageRect();
    const double w = target.width();
    const double h = target.height();

    painter.setOpacity(m_used ? 1.0 : unusedOpacity);
    // A soft shadow under the frame, 3 points down.
    for (int i = 8; i >= 1; i -= 2) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, int(0.18 * 255 / 4)));
        painter.drawRoundedRect(target.translated(0, 3).adjusted(-i / 2.0, -i / 2.0, i / 2.0, i / 2.0), i / 2.0, i / 2.0);
    }
    painter.drawImage(target, m_image);

    // The size check keeps the scale factors below from dividing by zero.
    if (m_safeZones && m_canvas.width > 0 && m_canvas.height > 0) {
        const SlideRender::EdgeFractions& safe = m_canvas.safe;
        const QColor shade(255, 0, 0, int(shadeOpacity * 255));
        const QPointF o = target.topLeft();
        painter.fillRect(QRectF(o.x(), o.y(), w, h * safe.top), shade);
        painter.fillRect(QRectF(o.x(), o.y() + h * (1 - safe.bottom), w, h * safe.bottom), shade);
        // The side bands span only the height between the top and bottom bands, so no corner is
        // shaded twice.
        painter.fillRect(QRectF(o.x(), o.y() + h * safe.top, w * safe.left, h * (1 - safe.top - safe.bottom)), shade);
        painter.fillRect(QRectF(o.x() + w * (1 - safe.right), o.y() + h * safe.top, w * safe.right, h * (1 - safe.top - safe.bottom)),
                         shade);
        // The content rectangle is in canvas units; sx and sy convert it to the drawn image's
        // scale.
        const QRectF content = SlideRender::SlideRenderer::contentRect(m_canvas);
        const double sx = w / m_canvas.width;
        const double sy = h / m_canvas.height;
        QPen dashed(QColor(255, 255, 255, int(0.7 * 255)), 1);
        dashed.setDashPattern({4, 3});
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(o.x() + content.x() * sx, o.y() + content.y() * sy, content.width() * sx, content.height() * sy));
    }

    if (!m_used) {
        painter.setOpacity(1.0);
        QFont font = Theme::font(Theme::TextStyle::headline, QFont::DemiBold);
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        const QSizeF size(metrics.horizontalAdvance(m_notUsedText) + 2 * labelPadding, metrics.height() + 2 * labelPadding);
        const QRectF capsule(target.center() - QPointF(size.width() / 2, size.height() / 2), size);
        painter.setPen(Qt::NoPen);
        QColor material = palette().color(QPalette::Window);
        material.setAlphaF(0.85);
        painter.setBrush(material);
        painter.drawRoundedRect(capsule, size.height() / 2, size.height() / 2);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(capsule, Qt::AlignCenter, m_notUsedText);
    }
}

} // namespace Quillstar
