#include "picture_completeness.h"

#include <algorithm>
#include <cstdlib>

namespace SlideRender::PictureCompleteness {

namespace {

// Reads little-endian numbers; past the end of the data, `ok` turns false.
class Bytes {
public:
    explicit Bytes(const QByteArray& data)
        : m_data(data)
    {
    }

    qint64 size() const { return m_data.size(); }
    bool has(qint64 at, qint64 length) const { return at >= 0 && length >= 0 && at + length <= size(); }
    int byte(qint64 at) const { return has(at, 1) ? uchar(m_data[qsizetype(at)]) : -1; }
    qint64 little(qint64 at, int length) const
    {
        if (!has(at, length))
            return -1;
        qint64 value = 0;
        for (int i = length - 1; i >= 0; --i)
            value = value << 8 | uchar(m_data[qsizetype(at + i)]);
        return value;
    }

private:
    const QByteArray& m_data;
};

constexpr qint64 fileHeaderBytes = 14;
constexpr qint64 coreHeaderBytes = 12; // the OS/2 header: 16-bit sides, no compression
constexpr int uncompressed = 0;
constexpr int runLength8 = 1;
constexpr int runLength4 = 2;
constexpr int bitFields = 3;
constexpr int alphaBitFields = 6;

// Runs of 8- or 4-bit pixels, row by row from the bottom: whole when they
// reach the end-of-picture code, or the last row, before the data ends.
bool runLengthReachesLastRow(const Bytes& bytes, qint64 at, qint64 height, int bitsPerPixel)
{
    qint64 row = 0;
    while (row < height) {
        const int count = bytes.byte(at);
        const int code = bytes.byte(at + 1);
        if (count < 0 || code < 0)
            return false;
        at += 2;
        if (count > 0)
            continue; // a run of `count` pixels of one value
        switch (code) {
        case 0: // end of row
            ++row;
            break;
        case 1: // end of picture
            return true;
        case 2: // move right and up
            if (!bytes.has(at, 2))
                return false;
            row += bytes.byte(at + 1);
            at += 2;
            break;
        default: { // `code` pixels written out, padded to a whole 16-bit word
            const qint64 length = bitsPerPixel == 8 ? code : (code + 1) / 2;
            const qint64 padded = length + (length & 1);
            if (!bytes.has(at, padded))
                return false;
            at += padded;
            break;
        }
        }
    }
    return true;
}

bool bmpReachesLastRow(const Bytes& bytes)
{
    const qint64 pixelsAt = bytes.little(10, 4);
    const qint64 headerBytes = bytes.little(14, 4);
    if (pixelsAt < 0 || headerBytes < coreHeaderBytes)
        return false;
    const bool core = headerBytes == coreHeaderBytes;
    const qint64 width = core ? bytes.little(18, 2) : qint64(qint32(bytes.little(18, 4)));
    const qint64 rawHeight = core ? bytes.little(20, 2) : qint64(qint32(bytes.little(22, 4)));
    const qint64 bitsPerPixel = bytes.little(core ? 24 : 28, 2);
    const qint64 compression = core ? uncompressed : bytes.little(30, 4);
    if (width <= 0 || rawHeight == 0 || bitsPerPixel <= 0 || compression < 0)
        return false;
    const qint64 height = std::abs(rawHeight);

    // Qt reads the pixels from where the file header says, unless that lies
    // within the headers and colour table before them.
    const qint64 colours = core ? 0 : bytes.little(46, 4);
    const qint64 tableEntries = bitsPerPixel <= 8 ? (colours > 0 ? colours : qint64(1) << bitsPerPixel) : 0;
    const qint64 masks = !core && headerBytes == 40 && compression == bitFields ? 12
        : !core && headerBytes == 40 && compression == alphaBitFields          ? 16
                                                                                : 0;
    const qint64 tableEnd = fileHeaderBytes + headerBytes + masks + tableEntries * (core ? 3 : 4);
    const qint64 start = std::max(pixelsAt, tableEnd);

    switch (compression) {
    case uncompressed:
    case bitFields:
    case alphaBitFields: {
        const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
        return bytes.has(start, rowBytes * height);
    }
    case runLength8:
    case runLength4:
        return runLengthReachesLastRow(bytes, start, height, compression == runLength8 ? 8 : 4);
    default:
        return true; // no form Qt reads
    }
}

// Past the headers and any extensions before it, the first frame's image
// data: sub-blocks of up to 255 bytes, ended by an empty one.
bool gifReachesLastRow(const Bytes& bytes)
{
    const auto tableBytes = [](int packed) { return packed & 0x80 ? 3 * (qint64(2) << (packed & 7)) : 0; };
    const auto skipBlocks = [&](qint64 at) {
        for (int length = bytes.byte(at); length > 0; length = bytes.byte(at))
            at += 1 + length;
        return bytes.byte(at) == 0 ? at + 1 : -1;
    };
    const int screen = bytes.byte(10);
    if (screen < 0)
        return false;
    qint64 at = 13 + tableBytes(screen);
    while (at >= 0) {
        switch (bytes.byte(at)) {
        case 0x21: // an extension: its label, then sub-blocks
            at = skipBlocks(at + 2);
            break;
        case 0x2C: { // the image: its descriptor, its own colours, the code size, then the data
            const int packed = bytes.byte(at + 9);
            if (packed < 0)
                return false;
            return skipBlocks(at + 10 + tableBytes(packed) + 1) >= 0;
        }
        default: // the end of the file, or none of the above
            return false;
        }
    }
    return false;
}

// The array of an XBM is closed only after its last byte.
bool xbmReachesLastRow(const QByteArray& data)
{
    const qsizetype open = data.indexOf('{');
    return open >= 0 && data.indexOf('}', open) >= 0;
}

} // namespace

bool reachesLastRow(const QByteArray& format, const QByteArray& data)
{
    if (format == "bmp")
        return bmpReachesLastRow(Bytes(data));
    if (format == "gif")
        return gifReachesLastRow(Bytes(data));
    if (format == "xbm")
        return xbmReachesLastRow(data);
    return true;
}

} // namespace SlideRender::PictureCompleteness
