/*
 * Shrinks a picture by averaging areas while its rows stream in. resultSize picks the target size
 * under the side limit and the picture budget. The constructor precomputes the result column each
 * source column starts in. Each addRow folds one source row across into m_line, then down into
 * m_current and m_next. emitRow normalises a finished result row, and store writes it, mirrored,
 * flipped or turned, into the result's bits. Rows must arrive top to bottom, exactly the source
 * height of them, before result returns anything.
 */
#include "picture_scaler.h"

#include "render_output.h"

#include <algorithm>
#include <cmath>

namespace SlideRender {

namespace {

constexpr qint64 bytesPerPixel = 4;

// Keeps the aspect ratio, rounding each side and never going below one pixel; for 4000×3000 with a
// limit of 1000 the scale is 0.25, giving 1000×750.
QSize boundedSize(QSize size, int maxPixels)
{
    const int longer = std::max(size.width(), size.height());
    if (longer <= maxPixels)
        return size;
    const double scale = double(maxPixels) / longer;
    return QSize(std::max(1, int(std::lround(size.width() * scale))), std::max(1, int(std::lround(size.height() * scale))));
}

QSize turned(QSize size, QImageIOHandler::Transformations transformation)
{
    return transformation & QImageIOHandler::TransformationRotate90 ? size.transposed() : size;
}

} // namespace

QSize PictureScaler::resultSize(QSize source, int maxPixels, qint64 heldBytes)
{
    if (source.isEmpty() || maxPixels <= 0)
        return {};
    // room is negative when the decoding already holds more than the budget; the clamp below then
    // makes the scale zero and the size empty, so the answer is invalid.
    const qint64 room = RenderOutput::pictureBudget - heldBytes;
    QSize size = boundedSize(source, maxPixels);
    const qint64 bytes = qint64(size.width()) * size.height() * bytesPerPixel;
    if (bytes > room) {
        // Bytes grow with area, so each side scales by the square root; 1000×750 (3,000,000 bytes)
        // with 750,000 bytes of room scales by 0.5 to 500×375. Flooring keeps it from rounding
        // back over.
        const double scale = std::sqrt(double(std::max<qint64>(room, 0)) / double(bytes));
        size = QSize(int(std::floor(size.width() * scale)), int(std::floor(size.height() * scale)));
    }
    if (size.isEmpty() || qint64(size.width()) * size.height() * bytesPerPixel > room)
        return {};
    return size;
}

bool PictureScaler::fitsFullResolution(qint64 width, qint64 height)
{
    constexpr qint64 largestArea = qint64(RenderOutput::fullResolution) * RenderOutput::fullResolution;
    return width > 0 && height > 0 && width * height <= largestArea;
}

PictureScaler::PictureScaler(QSize source, QSize result, QImage::Format rowFormat,
                             QImageIOHandler::Transformations transformation)
    : m_source(source)
    , m_size(result)
    , m_rowFormat(rowFormat)
    , m_transformation(transformation)
{
    // Only shrinking is handled: an empty side, or a result wider or taller than the source,
    // leaves m_result null, and addRow then ignores every row.
    if (source.isEmpty() || result.isEmpty() || result.width() > source.width() || result.height() > source.height())
        return;
    // The image is allocated turned, so a quarter turn swaps its sides, while m_size keeps the
    // unturned size that the row arithmetic uses.
    m_result = QImage(turned(result, transformation),
                      rowFormat == QImage::Format_RGB32 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (m_result.isNull())
        return;
    m_bits = m_result.bits();
    m_bytesPerLine = m_result.bytesPerLine();
    const qint64 sourceWidth = source.width();
    const qint64 width = result.width();
    m_column.resize(size_t(sourceWidth));
    m_columnWeight.resize(size_t(sourceWidth));
    for (qint64 x = 0; x < sourceWidth; ++x) {
        // In units of 1/sourceWidth of a result column, a source column is
        // `width` long and a result column `sourceWidth`.
        const qint64 start = x * width;
        const qint64 column = start / sourceWidth;
        m_column[size_t(x)] = int(column);
        // A result no wider than the source means a source column spans at most two result
        // columns; for a source 3 wide and a result 2 wide, columns 0, 1 and 2 weigh 2, 1 and 2
        // where they start, and column 1 carries 1 on, so each result column gathers 3.
        m_columnWeight[size_t(x)] = std::min(start + width, (column + 1) * sourceWidth) - start;
    }
    m_line.assign(size_t(width) * 4, 0.0); // every column is written for each row
    m_current.assign(size_t(width) * 4, 0.0);
    m_next.assign(size_t(width) * 4, 0.0);
}

void PictureScaler::addRow(const QRgb* row)
{
    if (m_result.isNull() || m_sourceRow >= m_source.height())
        return;
    const qint64 width = m_size.width();
    const bool straight = m_rowFormat == QImage::Format_ARGB32;
    // Source columns come in order, each adding to its result column and
    // carrying the rest of its weight to the next one.
    double sum[4] = {};
    double carried[4] = {};
    qint64 column = 0;
    for (int x = 0; x < m_source.width(); ++x) {
        // A new result column stores the finished sum and starts from what the previous source
        // column carried; no result column is skipped, since each holds the start of some source
        // column.
        if (m_column[size_t(x)] != column) {
            std::copy(sum, sum + 4, m_line.begin() + column * 4);
            std::copy(carried, carried + 4, sum);
            std::fill(carried, carried + 4, 0.0);
            column = m_column[size_t(x)];
        }
        // Averaging premultiplied values keeps fully transparent pixels from adding colour to
        // their neighbours.
        const QRgb pixel = straight ? qPremultiply(row[x]) : row[x];
        const double channels[4] = {double(qRed(pixel)), double(qGreen(pixel)), double(qBlue(pixel)), double(qAlpha(pixel))};
        const double weight = double(m_columnWeight[size_t(x)]);
        const double rest = double(width) - weight;
        for (int k = 0; k < 4; ++k) {
            sum[k] += channels[k] * weight;
            carried[k] += channels[k] * rest;
        }
    }
    std::copy(sum, sum + 4, m_line.begin() + column * 4);

    // The same in the other direction, a source row at a time.
    const qint64 sourceHeight = m_source.height();
    const qint64 height = m_size.height();
    const qint64 start = qint64(m_sourceRow) * height;
    const qint64 resultRow = start / sourceHeight;
    // The result row advances by at most one per source row, so the finished row is emitted and
    // the share carried down becomes the new current row.
    if (resultRow > m_resultRow) {
        emitRow();
        std::swap(m_current, m_next);
        std::fill(m_next.begin(), m_next.end(), 0.0);
        m_resultRow = int(resultRow);
    }
    const double here = double(std::min(start + height, (resultRow + 1) * sourceHeight) - start);
    const double below = double(height) - here;
    for (size_t i = 0; i < m_line.size(); ++i) {
        m_current[i] += m_line[i] * here;
        if (below > 0)
            m_next[i] += m_line[i] * below;
    }
    // The last source row carries nothing below, so the final result row is complete here.
    if (++m_sourceRow == m_source.height())
        emitRow();
}

void PictureScaler::addRows(const QImage& image)
{
    if (image.size() != m_source)
        return;
    const QList<QRgb> colors = image.colorTable();
    for (int y = 0; y < image.height(); ++y) {
        if (image.format() == m_rowFormat) {
            addRow(reinterpret_cast<const QRgb*>(image.constScanLine(y)));
            continue;
        }
        // One row at a time, so that a picture of another format is never
        // converted whole.
        QImage row(image.constScanLine(y), image.width(), 1, image.bytesPerLine(), image.format());
        if (!colors.isEmpty())
            row.setColorTable(colors);
        const QImage converted = row.convertToFormat(m_rowFormat);
        if (converted.isNull())
            return;
        addRow(reinterpret_cast<const QRgb*>(converted.constScanLine(0)));
    }
}

QImage PictureScaler::result() const
{
    if (m_sourceRow != m_source.height())
        return {};
    return m_result;
}

void PictureScaler::emitRow()
{
    // Every result pixel gathers sourceWidth × sourceHeight units of weight.
    const double whole = double(m_source.width()) * double(m_source.height());
    const bool opaque = m_result.format() == QImage::Format_RGB32;
    for (int x = 0; x < m_size.width(); ++x) {
        const double* sum = m_current.data() + size_t(x) * 4;
        int channel[4];
        for (int k = 0; k < 4; ++k)
            channel[k] = std::clamp(int(sum[k] / whole + 0.5), 0, 255);
        // Adding 0.5 rounds to nearest; each colour is then held at or below alpha so the pixel
        // stays valid premultiplied, and an opaque result forces alpha to 255.
        const int alpha = opaque ? 255 : channel[3];
        store(x, m_resultRow, qRgba(std::min(channel[0], alpha), std::min(channel[1], alpha), std::min(channel[2], alpha), alpha));
    }
}

void PictureScaler::store(int x, int y, QRgb pixel)
{
    if (m_transformation == QImageIOHandler::TransformationNone) {
        reinterpret_cast<QRgb*>(m_bits + qsizetype(y) * m_bytesPerLine)[x] = pixel;
        return;
    }
    if (m_transformation & QImageIOHandler::TransformationMirror)
        x = m_size.width() - 1 - x;
    if (m_transformation & QImageIOHandler::TransformationFlip)
        y = m_size.height() - 1 - y;
    // Mirror and flip act on unturned coordinates, then the clockwise quarter turn maps (x, y) to
    // (h − 1 − y, x): in a 4×2 result the top-left pixel lands at (1, 0), the top right of the 2×4
    // image.
    if (m_transformation & QImageIOHandler::TransformationRotate90) {
        const int turnedX = m_size.height() - 1 - y;
        y = x;
        x = turnedX;
    }
    reinterpret_cast<QRgb*>(m_bits + qsizetype(y) * m_bytesPerLine)[x] = pixel;
}

} // namespace SlideRender
