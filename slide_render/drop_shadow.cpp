#include "drop_shadow.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace SlideRender {

namespace {

// A soft edge holds no detail, so the mask is blurred at a quarter of the
// canvas's resolution and scaled back up: a sixteenth of the work.
constexpr double maskScale = 0.25;
constexpr int boxPasses = 3;

// One pass of a box filter of 2 r + 1 samples along rows (or columns, with
// the strides swapped); samples beyond the edges count as transparent.
void boxPass(uchar* data, int length, int lines, qsizetype step, qsizetype lineStride, int r, std::vector<int>& line)
{
    const int window = 2 * r + 1;
    line.resize(size_t(length));
    for (int l = 0; l < lines; ++l) {
        uchar* base = data + qsizetype(l) * lineStride;
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = base[qsizetype(i) * step];
        int sum = 0;
        for (int i = 0; i <= std::min(r, length - 1); ++i)
            sum += line[size_t(i)];
        for (int i = 0; i < length; ++i) {
            base[qsizetype(i) * step] = uchar((sum + window / 2) / window);
            const int enter = i + r + 1;
            const int leave = i - r;
            if (enter < length)
                sum += line[size_t(enter)];
            if (leave >= 0)
                sum -= line[size_t(leave)];
        }
    }
}

void blur(QImage& mask, double sigma)
{
    // Three box passes of width w approach a Gaussian of variance (w² − 1) / 4.
    const int width = int(std::lround(std::sqrt(4 * sigma * sigma + 1)));
    const int r = std::max(0, (width - 1) / 2);
    if (r == 0)
        return;
    std::vector<int> line;
    uchar* bits = mask.bits();
    const qsizetype stride = mask.bytesPerLine();
    for (int pass = 0; pass < boxPasses; ++pass) {
        boxPass(bits, mask.width(), mask.height(), 1, stride, r, line);
        boxPass(bits, mask.height(), mask.width(), stride, 1, r, line);
    }
}

} // namespace

void drawDropShadow(QPainter& painter, const QPainterPath& path, QPointF offset, double blurAmount, double alpha)
{
    const double sigma = std::max(0.0, blurAmount / 2);
    const double margin = 3 * sigma + 2;
    const QRectF area = path.boundingRect().translated(offset).adjusted(-margin, -margin, margin, margin);
    if (!(area.width() > 0 && area.height() > 0))
        return;
    const int maskWidth = std::max(1, int(std::ceil(area.width() * maskScale)));
    const int maskHeight = std::max(1, int(std::ceil(area.height() * maskScale)));
    QImage mask(maskWidth, maskHeight, QImage::Format_Alpha8);
    if (mask.isNull())
        return;
    mask.fill(0);
    {
        QPainter maskPainter(&mask);
        maskPainter.setRenderHint(QPainter::Antialiasing);
        maskPainter.scale(double(maskWidth) / area.width(), double(maskHeight) / area.height());
        maskPainter.translate(-area.topLeft() + offset);
        maskPainter.fillPath(path, Qt::black);
    }
    blur(mask, sigma * maskScale);

    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(painter.opacity() * alpha);
    painter.drawImage(area, mask);
    painter.restore();
}

} // namespace SlideRender
