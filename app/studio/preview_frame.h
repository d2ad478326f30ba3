#pragma once

#include "slide_render/render_canvas.h"

#include <QImage>
#include <QString>
#include <QWidget>

namespace Quillstar {

// The large frame of the preview: the drawn slide fitted in its aspect
// ratio, dimmed with a label when the platform does not receive it, and the
// platform's safe zones shaded over it on request.
class PreviewFrame : public QWidget {
    Q_OBJECT

public:
    explicit PreviewFrame(QWidget* parent = nullptr);

    void show(const QImage& image, const SlideRender::RenderCanvas& canvas, bool used, const QString& notUsedText, bool safeZones);
    const QImage& image() const { return m_image; }
    bool used() const { return m_used; }
    bool safeZones() const { return m_safeZones; }
    // Where the slide is drawn inside the widget.
    QRectF imageRect() const;

    QSize sizeHint() const override { return {360, 420}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    SlideRender::RenderCanvas m_canvas;
    bool m_used = true;
    QString m_notUsedText;
    bool m_safeZones = true;
};

} // namespace Quillstar
