#pragma once

#include <QImage>
#include <QImageIOHandler>

#include <vector>

namespace SlideRender {

// Shrinks a picture as its rows arrive, each result pixel the average of the
// area it covers, so that a picture is never held whole to be made smaller.
// The result is premultiplied ARGB32, or RGB32 for an opaque picture, turned
// as the transformation says (mirrored or flipped first, then turned 90°
// clockwise, as Qt reads it).
class PictureScaler {
public:
    // The size of the result for a picture of `source` pixels: at most
    // `maxPixels` on its longer side, and smaller still when the result would
    // not fit in the picture budget beside `heldBytes` that the decoding holds
    // anyway. Invalid when nothing fits.
    static QSize resultSize(QSize source, int maxPixels, qint64 heldBytes);

    // Whether a picture of these sides has pixels, and no more than full
    // resolution allows; any other is refused from its header.
    static bool fitsFullResolution(qint64 width, qint64 height);

    // Rows of `source` pixels in `rowFormat` (ARGB32, premultiplied or not,
    // or RGB32) make a result of `result` pixels before it is turned.
    PictureScaler(QSize source, QSize result, QImage::Format rowFormat,
                  QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone);

    // False when the result could not be allocated.
    bool isValid() const { return !m_result.isNull(); }

    // The next row of `source.width()` pixels.
    void addRow(const QRgb* row);
    // Every row of an image of `source` pixels, in any format.
    void addRows(const QImage& image);

    // Null until every row has been added.
    QImage result() const;

private:
    void emitRow();
    void store(int x, int y, QRgb pixel);

    QSize m_source;
    QSize m_size; // the result before it is turned
    QImage::Format m_rowFormat;
    QImageIOHandler::Transformations m_transformation;
    QImage m_result;
    uchar* m_bits = nullptr;
    qsizetype m_bytesPerLine = 0;
    // For each source column, the result column it starts in and its weight
    // there; the rest of its weight goes to the next column.
    std::vector<int> m_column;
    std::vector<qint64> m_columnWeight;
    std::vector<double> m_line;    // the current source row, shrunk across
    std::vector<double> m_current; // the result row being filled
    std::vector<double> m_next;    // what the current source row leaves for the row after
    int m_sourceRow = 0;
    int m_resultRow = 0;
};

} // namespace SlideRender
